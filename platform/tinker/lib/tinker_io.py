"""Tinker file formats of the stand-in: coordinate (XYZ), PDB, key and parameter files.

File naming follows Tinker: a result is named after the base name of its input
(the name without its last extension) and takes the next free version
(`x.xyz`, then `x.xyz_2`, `x.xyz_3`, ...). Results are written to a temporary
file beside the target and then linked into place, so a failed run never leaves
a partial file.
"""

import math
import os

import rna_topology as rna

ION_TYPE_RESIDUE = "Sodium Ion"


class TinkerError(Exception):
    """A fault in the input: the message names the file and line where it can."""


# ---------------------------------------------------------------- file names

def base_name(path):
    """The path without the extension of its last component (Tinker's base file)."""
    head, tail = os.path.split(path)
    dot = tail.rfind(".")
    if dot > 0:
        tail = tail[:dot]
    return os.path.join(head, tail)


def next_version(path):
    """`path` when it is free, else the first free `path_2`, `path_3`, ..."""
    if not os.path.lexists(path):
        return path
    n = 2
    while os.path.lexists("%s_%d" % (path, n)):
        n += 1
    return "%s_%d" % (path, n)


def write_new_version(path, text):
    """Writes `text` as the next free version of `path`; returns the name used.

    The file appears whole or not at all to the programs that read it next.
    It is not forced to disk: a job's files are its scratch work, and a
    forced write costs a tenth of a second or more on a busy disk, several
    times per job."""
    directory = os.path.dirname(path) or "."
    tmp = os.path.join(directory, ".%s.%d.tmp" % (os.path.basename(path), os.getpid()))
    try:
        with open(tmp, "w") as f:
            f.write(text)
        while True:
            target = next_version(path)
            try:
                os.link(tmp, target)  # fails rather than replace a file made meanwhile
                break
            except FileExistsError:
                continue
            except OSError:
                os.rename(tmp, target)  # file systems without hard links
                return target
        return target
    except OSError as e:
        raise TinkerError("cannot write '%s': %s" % (path, e.strerror))
    finally:
        if os.path.lexists(tmp):
            os.unlink(tmp)


def find_input(name, extension):
    """The coordinate file `name`, or `name.<extension>` when `name` has no extension."""
    if os.path.isfile(name):
        return name
    if "." not in os.path.basename(name):
        alt = name + "." + extension
        if os.path.isfile(alt):
            return alt
    raise TinkerError("cannot open the file '%s'" % name)


def read_lines(path):
    try:
        with open(path, "r", errors="replace") as f:
            return f.read().splitlines()
    except OSError as e:
        raise TinkerError("cannot read '%s': %s" % (path, e.strerror))


def _number(text, path, line_no, what):
    try:
        v = float(text)
    except ValueError:
        raise TinkerError("%s:%d: %s '%s' is not a number" % (path, line_no, what, text))
    if not math.isfinite(v):
        raise TinkerError("%s:%d: %s '%s' is not finite" % (path, line_no, what, text))
    return v


def _integer(text, path, line_no, what):
    try:
        return int(text)
    except ValueError:
        raise TinkerError("%s:%d: %s '%s' is not an integer" % (path, line_no, what, text))


# ---------------------------------------------------------------- parameter file

class AtomType:
    def __init__(self, number, atom_class, symbol, description, atomic_number, mass, valence):
        self.number = number
        self.atom_class = atom_class
        self.symbol = symbol
        self.description = description
        self.atomic_number = atomic_number
        self.mass = mass
        self.valence = valence


class Parameters:
    """Atom types and biotypes of a parameter file.

    `biotype[(residue, atom name)]` gives the atom type; `residue_atom[type]`
    gives (base letter or None for an ion, canonical atom name).
    """

    def __init__(self, path):
        self.path = path
        self.types = {}
        self.biotype = {}
        self.residue_atom = {}


def _quoted_fields(line):
    """Splits a parameter line into words, a double-quoted text counting as one."""
    words, i, n = [], 0, len(line)
    while i < n:
        if line[i].isspace():
            i += 1
        elif line[i] == '"':
            j = line.find('"', i + 1)
            if j < 0:
                return None
            words.append(line[i + 1:j])
            i = j + 1
        else:
            j = i
            while j < n and not line[j].isspace():
                j += 1
            words.append(line[i:j])
            i = j
    return words


# Parameter files read by this process, by their real path and the state of
# the file (the job server reads the installation's once for every program).
_parameters = {}


def read_parameters(path):
    if not os.path.isfile(path):
        if not path.endswith(".prm") and os.path.isfile(path + ".prm"):
            path = path + ".prm"
        else:
            raise TinkerError("cannot open the parameter file '%s'" % path)
    try:
        st = os.stat(path)
        stamp = (os.path.realpath(path), st.st_size, st.st_mtime_ns, st.st_ino)
    except OSError as e:
        raise TinkerError("cannot read '%s': %s" % (path, e.strerror))
    cached = _parameters.get(stamp)
    if cached is None:
        cached = _parameters[stamp] = _read_parameters(path)
    if cached.path == path:
        return cached
    params = Parameters(path)  # the same file by another name: messages use the name given
    params.types, params.biotype, params.residue_atom = \
        cached.types, cached.biotype, cached.residue_atom
    return params


def _read_parameters(path):
    params = Parameters(path)
    residue_of_name = {v: k for k, v in rna.RESIDUE_NAMES.items()}
    pending = []
    for no, line in enumerate(read_lines(path), 1):
        text = line.split("#", 1)[0] if line.lstrip().startswith("#") else line
        words = _quoted_fields(text)
        if not words:
            if words is None:
                raise TinkerError("%s:%d: unbalanced quote" % (path, no))
            continue
        key = words[0].lower()
        if key == "atom":
            if len(words) != 8:
                raise TinkerError("%s:%d: an atom line needs 7 fields" % (path, no))
            t = _integer(words[1], path, no, "atom type")
            params.types[t] = AtomType(t, _integer(words[2], path, no, "atom class"),
                                       words[3], words[4],
                                       _integer(words[5], path, no, "atomic number"),
                                       _number(words[6], path, no, "mass"),
                                       _integer(words[7], path, no, "valence"))
        elif key == "biotype":
            if len(words) != 5:
                raise TinkerError("%s:%d: a biotype line needs 4 fields" % (path, no))
            pending.append((no, words[2], words[3], _integer(words[4], path, no, "atom type")))
    for no, atom, residue, t in pending:
        if t not in params.types:
            raise TinkerError("%s:%d: biotype names undefined atom type %d" % (path, no, t))
        if residue == ION_TYPE_RESIDUE:
            base = None
        elif residue in residue_of_name:
            base = residue_of_name[residue]
        else:
            continue  # residues the stand-in does not model
        params.biotype[(base, atom)] = t
        params.residue_atom[t] = (base, atom)
    if not params.residue_atom:
        raise TinkerError("%s: no nucleotide atom types" % path)
    return params


# ---------------------------------------------------------------- key file

class KeyFile:
    """The cards of a key file that the stand-in honours."""

    def __init__(self, path):
        self.path = path
        self.parameters = None
        self.printout = 0
        self.active = []       # atom ranges (first, last, line), in card order
        self.inactive = []
        self.groups = {}       # group number -> atom ranges
        self.group_inter = False
        self.restrain_distance = []  # (line, a, b, force or None, d1 or None, d2 or None)
        self.restrain_torsion = []   # (line, a, b, c, d, force or None, t1, t2)
        self.ignored = []      # (line number, keyword)


def _atom_list(words, path, no):
    """Tinker atom list: numbers, a negative number starting a range to the next.

    Returns (first, last, line number) ranges; they are checked against the
    atoms of the coordinate file before any is expanded."""
    out, i = [], 0
    nums = [_integer(w, path, no, "atom number") for w in words]
    while i < len(nums):
        a = nums[i]
        if a < 0:
            if i + 1 >= len(nums):
                raise TinkerError("%s:%d: atom range %d has no end" % (path, no, a))
            out.append((-a, abs(nums[i + 1]), no))
            i += 2
        else:
            if a != 0:
                out.append((a, a, no))
            i += 1
    return out


def read_key(path):
    key = KeyFile(path)
    for no, line in enumerate(read_lines(path), 1):
        text = line.split("#", 1)[0]
        words = text.split()
        if not words:
            continue
        kw = words[0].upper()
        args = words[1:]
        if kw == "PARAMETERS":
            if not args:
                raise TinkerError("%s:%d: PARAMETERS needs a file name" % (path, no))
            key.parameters = text.split(None, 1)[1].strip().strip('"')
        elif kw == "PRINTOUT":
            key.printout = _integer(args[0], path, no, "interval") if args else 0
        elif kw == "ACTIVE":
            key.active.extend(_atom_list(args, path, no))
        elif kw == "INACTIVE":
            key.inactive.extend(_atom_list(args, path, no))
        elif kw == "GROUP":
            if not args:
                raise TinkerError("%s:%d: GROUP needs a group number" % (path, no))
            g = _integer(args[0], path, no, "group number")
            if g < 1:
                raise TinkerError("%s:%d: group number %d is not positive" % (path, no, g))
            key.groups.setdefault(g, []).extend(_atom_list(args[1:], path, no))
        elif kw in ("GROUP-INTER", "RIGID-INTER"):
            key.group_inter = True
        elif kw == "RESTRAIN-DISTANCE":
            if len(args) < 2 or len(args) > 5:
                raise TinkerError("%s:%d: RESTRAIN-DISTANCE needs 2 atoms, then force and"
                                  " distance bounds" % (path, no))
            atoms = [_integer(w, path, no, "atom number") for w in args[:2]]
            rest = [_number(w, path, no, "value") for w in args[2:]]
            rest += [None] * (3 - len(rest))
            key.restrain_distance.append((no,) + tuple(atoms) + tuple(rest))
        elif kw == "RESTRAIN-TORSION":
            if len(args) < 4 or len(args) > 7:
                raise TinkerError("%s:%d: RESTRAIN-TORSION needs 4 atoms, then force and"
                                  " angle bounds" % (path, no))
            atoms = [_integer(w, path, no, "atom number") for w in args[:4]]
            rest = [_number(w, path, no, "value") for w in args[4:]]
            rest += [None] * (3 - len(rest))
            key.restrain_torsion.append((no,) + tuple(atoms) + tuple(rest))
        else:
            key.ignored.append((no, words[0]))
    return key


def find_key(coordinate_file, explicit):
    """The key file: the one given with -k, else `<base>.key` when it exists, else None."""
    if explicit is not None:
        path = explicit if os.path.isfile(explicit) else explicit + ".key"
        if not os.path.isfile(path):
            raise TinkerError("cannot open the key file '%s'" % explicit)
        return read_key(path)
    path = base_name(coordinate_file) + ".key"
    return read_key(path) if os.path.isfile(path) else None


# ---------------------------------------------------------------- XYZ file

class Molecule:
    """Atoms of a coordinate file, numbered from 1 in file order (index 0 is atom 1)."""

    def __init__(self, title, names, xyz, types, bonds):
        self.title = title
        self.names = names
        self.xyz = xyz        # list of [x, y, z] in Angstrom
        self.types = types
        self.bonds = bonds    # per atom: sorted list of bonded atom indices


def read_xyz(path, params):
    lines = read_lines(path)
    if not lines or not lines[0].split():
        raise TinkerError("%s:1: the first line must begin with the atom count" % path)
    head = lines[0].split(None, 1)
    n = _integer(head[0], path, 1, "atom count")
    if n < 1:
        raise TinkerError("%s:1: atom count %d" % (path, n))
    title = head[1].strip() if len(head) > 1 else ""
    if len(lines) < n + 1:
        raise TinkerError("%s: %d atoms announced, %d atom lines found"
                          % (path, n, len(lines) - 1))
    names, xyz, types, bonds = [], [], [], []
    for i in range(n):
        no = i + 2
        w = lines[i + 1].split()
        if len(w) < 6:
            raise TinkerError("%s:%d: an atom line needs number, name, x, y, z and type"
                              % (path, no))
        if _integer(w[0], path, no, "atom number") != i + 1:
            raise TinkerError("%s:%d: atom number %s, expected %d" % (path, no, w[0], i + 1))
        names.append(w[1])
        xyz.append([_number(v, path, no, "coordinate") for v in w[2:5]])
        t = _integer(w[5], path, no, "atom type")
        if t not in params.residue_atom:
            raise TinkerError("%s:%d: atom type %d is not a nucleotide or ion type of %s"
                              % (path, no, t, params.path))
        types.append(t)
        partners = []
        for v in w[6:]:
            j = _integer(v, path, no, "bonded atom")
            if j < 1 or j > n or j == i + 1:
                raise TinkerError("%s:%d: bonded atom %d out of range" % (path, no, j))
            partners.append(j - 1)
        bonds.append(partners)
    # Tinker accepts a bond listed on one side only.
    sym = [set(b) for b in bonds]
    for i, b in enumerate(bonds):
        for j in b:
            sym[j].add(i)
    return Molecule(title, names, xyz, types, [sorted(s) for s in sym])


def _coordinate_text(v, width, decimals, what):
    text = "%*.*f" % (width, decimals, v)
    if not math.isfinite(v) or len(text) > width:
        raise TinkerError("%s %r does not fit the file format" % (what, v))
    return text


def _xyz_coordinate(v):
    """Twelve columns; readers split on blanks, so a value that fills them gets one more."""
    text = "%12.6f" % v
    if not math.isfinite(v) or len(text) > 12:
        raise TinkerError("coordinate %r does not fit the XYZ format" % v)
    return text if text[0] == " " else " " + text


def format_xyz(mol, xyz=None):
    xyz = mol.xyz if xyz is None else xyz
    out = ["%6d  %s\n" % (len(mol.names), mol.title) if mol.title else "%6d\n" % len(mol.names)]
    for i, name in enumerate(mol.names):
        c = "".join(_xyz_coordinate(v) for v in xyz[i])
        out.append("%6d  %-3s%s%6d%s\n" % (i + 1, name, c, mol.types[i],
                                            "".join("%6d" % (j + 1) for j in mol.bonds[i])))
    return "".join(out)


# ---------------------------------------------------------------- residues from bonds

class Residue:
    def __init__(self, base, atoms):
        self.base = base      # base letter, None for an ion
        self.atoms = atoms    # atom indices in file order
        self.chain = 0
        self.number = 0       # from 1 in its chain


def split_residues(mol, params):
    """Nucleotides (bonded atoms, cut at O3'-P links) and ions of a molecule.

    Returns (residues, chains): residues in order of their first atom; chains
    as lists of residue indices, 5' to 3'.
    """
    n = len(mol.names)
    info = [params.residue_atom[t] for t in mol.types]
    parent = list(range(n))

    def find(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    links = []
    for i in range(n):
        for j in mol.bonds[i]:
            if j < i:
                continue
            pair = {info[i][1], info[j][1]}
            if pair == {"O3'", "P"} and info[i][0] is not None and info[j][0] is not None:
                links.append((i, j) if info[i][1] == "O3'" else (j, i))
            else:
                parent[find(i)] = find(j)
    groups = {}
    for i in range(n):
        groups.setdefault(find(i), []).append(i)
    residues = []
    of_atom = [0] * n
    for atoms in sorted(groups.values(), key=lambda a: a[0]):
        bases = {info[i][0] for i in atoms}
        if len(bases) != 1:
            raise TinkerError("atoms %d and %d are bonded but belong to different residue kinds"
                              % (atoms[0] + 1, atoms[-1] + 1))
        base = bases.pop()
        if base is None and len(atoms) != 1:
            raise TinkerError("ion atom %d has bonds" % (atoms[0] + 1))
        names = [info[i][1] for i in atoms]
        if len(set(names)) != len(names):
            dup = next(x for x in names if names.count(x) > 1)
            raise TinkerError("nucleotide of atoms %d-%d holds atom %s twice (missing bonds?)"
                              % (atoms[0] + 1, atoms[-1] + 1, dup))
        for i in atoms:
            of_atom[i] = len(residues)
        residues.append(Residue(base, atoms))
    nxt, prev = {}, {}
    for o3, p in links:
        a, b = of_atom[o3], of_atom[p]
        if a in nxt or b in prev:
            raise TinkerError("atom %d or %d makes a branched chain" % (o3 + 1, p + 1))
        nxt[a], prev[b] = b, a
    chains = []
    for r, res in enumerate(residues):
        if res.base is None or r in prev:
            continue
        chain, k = [r], r
        while k in nxt:  # a chain start has no predecessor, so this cannot cycle
            k = nxt[k]
            chain.append(k)
        chains.append(chain)
    in_chain = sum(len(c) for c in chains)
    if in_chain != sum(1 for res in residues if res.base is not None):
        raise TinkerError("a chain of nucleotides is closed into a ring")
    for c, chain in enumerate(chains):
        for k, r in enumerate(chain):
            residues[r].chain = c
            residues[r].number = k + 1
    return residues, chains


# ---------------------------------------------------------------- PDB files

class PdbAtom:
    def __init__(self, line_no, name, residue, chain, key, xyz, het):
        self.line_no = line_no
        self.name = name
        self.residue = residue
        self.chain = chain
        self.key = key        # residue identity: (chain, number, insertion code, name)
        self.xyz = xyz
        self.het = het


def read_pdb(path):
    """ATOM and HETATM records of the first model, and the chain breaks.

    Accepts the standard columns and the Tinker-flavour layout whose atom
    names run into column 17 (" HO3*"). Returns (atoms, breaks) where breaks
    holds the indices of atoms that follow a TER record.
    """
    atoms, breaks = [], set()
    for no, line in enumerate(read_lines(path), 1):
        rec = line[:6].strip().upper()
        if rec in ("END", "ENDMDL"):
            break
        if rec == "TER":
            breaks.add(len(atoms))
            continue
        if rec not in ("ATOM", "HETATM"):
            continue
        if len(line) < 54:
            raise TinkerError("%s:%d: atom record shorter than 54 columns" % (path, no))
        name = line[12:17] if line[16] in "*'" else line[12:16]
        name = name.strip()
        if not name:
            raise TinkerError("%s:%d: atom record without an atom name" % (path, no))
        residue = line[17:21].strip()
        chain = line[21]
        number = line[22:26].strip()
        try:
            int(number)
        except ValueError:
            raise TinkerError("%s:%d: residue number '%s' is not an integer" % (path, no, number))
        xyz = [_number(line[c:c + 8].strip(), path, no, "coordinate") for c in (30, 38, 46)]
        atoms.append(PdbAtom(no, name, residue, chain, (chain, number, line[26], residue),
                             xyz, rec == "HETATM"))
    if not atoms:
        raise TinkerError("%s: no ATOM records" % path)
    return atoms, breaks


def fix_atom_name(name):
    """PDB columns 13-16 of an atom name: one-letter elements start in column 14."""
    if len(name) >= 4 or name[0].isdigit():
        return "%-4s" % name
    return " %-3s" % name


def format_pdb(mol, params, residues, chains):
    """PDB text of a molecule: one chain per nucleotide chain (A, B, ...), ions as HETATM."""
    letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
    out = []
    chain_of = {}
    for c, chain in enumerate(chains):
        for r in chain:
            chain_of[r] = letters[c % len(letters)]
    last_of_chain = {chain[-1] for chain in chains}
    atom_residue = {}
    for r, res in enumerate(residues):
        for i in res.atoms:
            atom_residue[i] = r
    ion_number = 0
    ion_numbers = {}
    for i, name in enumerate(mol.names):
        r = atom_residue[i]
        res = residues[r]
        c = "".join(_coordinate_text(v, 8, 3, "coordinate") for v in mol.xyz[i])
        serial = i + 1
        if res.base is None:
            if r not in ion_numbers:
                ion_number += 1
                ion_numbers[r] = ion_number
            out.append("HETATM%5d %s %3s %c%4d    %s\n"
                       % (serial % 100000, fix_atom_name(name), "NA", " ", ion_numbers[r], c))
        else:
            out.append("ATOM  %5d %s %3s %c%4d    %s\n"
                       % (serial % 100000, fix_atom_name(name), res.base, chain_of[r],
                          res.number, c))
        if res.base is not None and r in last_of_chain and i == res.atoms[-1]:
            out.append("TER\n")  # no serial: ATOM serials stay the XYZ atom numbers
    out.append("END\n")
    return "".join(out)
