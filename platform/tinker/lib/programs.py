"""The four Tinker programs of the stand-in: pdbxyz, xyzpdb, minimize, dynamic.

Argument lists are Tinker's: the coordinate file first, then the parameter
file when no key file names one (PARAMETERS card), then the program's own
values. `-k <file>` names the key file; otherwise `<base>.key` is used when it
exists. A missing argument is an error (Tinker would prompt on its terminal).
Every program exits 0 on success and 1 with a message on standard error.
"""

import math
import os
import sys

import rna_topology as rna
import tinker_io as tio
from tinker_io import TinkerError

BANNER = " Strandweave Tinker stand-in: %s (OpenMM, AMBER RNA.OL3 with OBC2 solvent)\n"


def split_arguments(argv):
    args, key = [], None
    i = 0
    while i < len(argv):
        if argv[i] == "-k":
            if i + 1 >= len(argv):
                raise TinkerError("-k needs a key file name")
            key = argv[i + 1]
            i += 2
            continue
        args.append(argv[i])
        i += 1
    return args, key


def take(args, what):
    if not args:
        raise TinkerError("missing argument: %s" % what)
    return args.pop(0)


def take_number(args, what, kind=float, positive=True):
    text = take(args, what)
    try:
        v = kind(text)
    except ValueError:
        raise TinkerError("%s '%s' is not a%s number" % (
            what, text, "n integer" if kind is int else ""))
    if (kind is float and not math.isfinite(v)) or (positive and v <= 0):
        raise TinkerError("%s '%s' must be a positive number" % (what, text))
    return v


def parameters(key, args):
    """Tinker's order: the key file's PARAMETERS card, else the next argument."""
    if key is not None and key.parameters:
        path = key.parameters
        if not os.path.isabs(path) and not os.path.exists(path) \
                and not os.path.exists(path + ".prm"):
            beside = os.path.join(os.path.dirname(key.path), path)
            if os.path.exists(beside) or os.path.exists(beside + ".prm"):
                path = beside
        return tio.read_parameters(path)
    if args:
        return tio.read_parameters(args.pop(0))
    raise TinkerError("no parameter file: give it as an argument or in the key file's"
                      " PARAMETERS card")


def report_ignored(program, key):
    if key is not None:
        for no, word in key.ignored:
            sys.stderr.write("%s: %s:%d: card %s not used by this installation\n"
                             % (program, key.path, no, word))


def run(program, main, argv):
    try:
        main(program, argv)
    except TinkerError as e:
        sys.stderr.write("%s: %s\n" % (program, e))
        sys.exit(1)
    except KeyboardInterrupt:
        sys.exit(130)
    except Exception as e:  # OpenMM faults reach the caller as a message too
        sys.stderr.write("%s: %s: %s\n" % (program, type(e).__name__, e))
        sys.exit(1)
    sys.exit(0)


# ---------------------------------------------------------------- pdbxyz

def molecule_from_pdb(path, params):
    """Tinker XYZ atoms of a PDB file: PDB atom order, types from biotypes, bonds by name."""
    atoms, breaks = tio.read_pdb(path)
    residues = []            # (kind: base letter or None, [atom indices])
    chain_start = set()
    for k, a in enumerate(atoms):
        new_chain = k == 0 or k in breaks or a.chain != atoms[k - 1].chain
        if new_chain or a.key != atoms[k - 1].key:
            if new_chain:
                chain_start.add(len(residues))
            name = a.residue.upper()
            if name in rna.BASES and not a.het:
                residues.append((name, [k]))
            elif name in rna.ION_RESIDUES or a.name.upper() in rna.ION_ATOMS:
                residues.append((None, [k]))
            else:
                raise TinkerError("%s:%d: residue '%s' is neither a nucleotide (A, C, G, U)"
                                  " nor a sodium ion" % (path, a.line_no, a.residue))
        elif residues[-1][0] is None:
            residues.append((None, [k]))   # every ion atom is a residue of its own
        else:
            residues[-1][1].append(k)
    n = len(atoms)
    types = [0] * n
    bonds = [set() for _ in range(n)]
    canon_of = []
    for kind, idx in residues:
        if kind is None:
            for k in idx:
                if atoms[k].name.upper() not in rna.ION_ATOMS:
                    raise TinkerError("%s:%d: atom '%s' of an ion residue is not Na+"
                                      % (path, atoms[k].line_no, atoms[k].name))
                types[k] = params.biotype.get((None, "Na+"), 0)
                if not types[k]:
                    raise TinkerError("%s has no type for the Na+ ion" % params.path)
            canon_of.append({})
            continue
        canon = {}
        for k in idx:
            c = rna.canonical_name(atoms[k].name, kind)
            if c is None:
                raise TinkerError("%s:%d: '%s' is not an atom of nucleotide %s"
                                  % (path, atoms[k].line_no, atoms[k].name, kind))
            if c in canon:
                raise TinkerError("%s:%d: nucleotide %s holds atom %s twice"
                                  % (path, atoms[k].line_no, kind, atoms[k].name))
            canon[c] = k
        # BIOSYM's H5' is the 5'-OH hydrogen; it is a C5' hydrogen in current naming.
        if "H5'" in canon and "HO5'" not in canon and "O5'" in canon and "C5'" in canon \
                and atoms[canon["H5'"]].name.replace("*", "'") == "H5'":
            h = atoms[canon["H5'"]].xyz
            d = [sum((x - y) ** 2 for x, y in zip(h, atoms[canon[s]].xyz)) for s in ("O5'", "C5'")]
            if d[0] < d[1]:
                canon["HO5'"] = canon.pop("H5'")
        for c, k in canon.items():
            t = params.biotype.get((kind, c))
            if t is None:
                raise TinkerError("%s has no atom type for %s of nucleotide %s"
                                  % (params.path, c, kind))
            types[k] = t
        for a, b in rna.bonds(kind):
            if a in canon and b in canon:
                bonds[canon[a]].add(canon[b])
                bonds[canon[b]].add(canon[a])
        canon_of.append(canon)
    # Sequential nucleotides of one chain are linked O3' -> P unless capped.
    for r in range(1, len(residues)):
        if r in chain_start or residues[r][0] is None or residues[r - 1][0] is None:
            continue
        prev, cur = canon_of[r - 1], canon_of[r]
        if "O3'" in prev and "P" in cur and "HO3'" not in prev and "HO5'" not in cur:
            bonds[prev["O3'"]].add(cur["P"])
            bonds[cur["P"]].add(prev["O3'"])
    # A nucleotide must be one bonded piece, or its atoms could not be told apart later.
    for (kind, idx), canon in zip(residues, canon_of):
        if kind is None or len(idx) < 2:
            continue
        seen, stack = {idx[0]}, [idx[0]]
        members = set(idx)
        while stack:
            for j in bonds[stack.pop()]:
                if j in members and j not in seen:
                    seen.add(j)
                    stack.append(j)
        if len(seen) != len(idx):
            loose = atoms[min(members - seen)]
            raise TinkerError("%s:%d: atom '%s' is not bonded to the rest of its nucleotide"
                              " (missing atoms?)" % (path, loose.line_no, loose.name))
    mol = tio.Molecule("", [a.name for a in atoms], [a.xyz for a in atoms], types,
                       [sorted(b) for b in bonds])
    return mol


def pdbxyz(program, argv):
    args, key_name = split_arguments(argv)
    pdb = tio.find_input(take(args, "PDB file"), "pdb")
    key = tio.find_key(pdb, key_name)
    params = parameters(key, args)
    report_ignored(program, key)
    mol = molecule_from_pdb(pdb, params)
    out = tio.write_new_version(tio.base_name(pdb) + ".xyz", tio.format_xyz(mol))
    sys.stdout.write(BANNER % program)
    sys.stdout.write(" Atoms: %d\n Coordinate File: %s\n" % (len(mol.names), out))


# ---------------------------------------------------------------- xyzpdb

def load_molecule(args, key_name):
    xyz = tio.find_input(take(args, "coordinate file"), "xyz")
    key = tio.find_key(xyz, key_name)
    params = parameters(key, args)
    mol = tio.read_xyz(xyz, params)
    residues, chains = tio.split_residues(mol, params)
    return xyz, key, params, mol, residues, chains


def xyzpdb(program, argv):
    args, key_name = split_arguments(argv)
    xyz, key, params, mol, residues, chains = load_molecule(args, key_name)
    report_ignored(program, key)
    text = tio.format_pdb(mol, params, residues, chains)
    out = tio.write_new_version(tio.base_name(xyz) + ".pdb", text)
    sys.stdout.write(BANNER % program)
    sys.stdout.write(" Atoms: %d\n PDB File: %s\n" % (len(mol.names), out))


# ---------------------------------------------------------------- minimize

def describe_job(job):
    w = sys.stdout.write
    w(" Atoms: %d   Moving: %d   Rigid Groups: %d\n"
      % (job.n, int(job.active.sum()), len(job.bodies)))
    if job.n_distance or job.n_torsion:
        w(" Restraints: %d distance, %d torsion\n" % (job.n_distance, job.n_torsion))


def minimize(program, argv):
    import mechanics
    args, key_name = split_arguments(argv)
    xyz, key, params, mol, residues, chains = load_molecule(args, key_name)
    target = take_number(args, "RMS gradient criterion")
    report_ignored(program, key)
    job = mechanics.Job(program, mol, params, residues, chains, key)
    w = sys.stdout.write
    w(BANNER % program)
    describe_job(job)
    ctx = job.context(job.mm.VerletIntegrator(0.001))
    w("\n Pass      F Value (kcal/mol)   G RMS (kcal/mol/A)\n")

    first = []

    def report(rnd, e, g):
        if not first:
            first.append((e, g))
        w(" %4d %20.4f %20.4f\n" % (rnd, e, g))
        sys.stdout.flush()

    e, g, done = job.minimize(ctx, target, report)
    e0, g0 = first[0]
    coords = job.coordinates(ctx)
    out = tio.write_new_version(tio.base_name(xyz) + ".xyz", tio.format_xyz(mol, coords))
    w("\n %s\n" % ("Normal Termination" if done else
                   "Incomplete Convergence: the gradient criterion was not reached"))
    w(" Initial Function Value : %16.4f\n Initial RMS Gradient : %12.4f\n" % (e0, g0))
    w(" Final Function Value : %18.4f\n Final RMS Gradient : %14.4f\n" % (e, g))
    n, seconds = job.evaluation_report()
    w(" Function Evaluations : %d (estimated)\n Evaluation Time : %.3f s\n" % (n, seconds))
    w(" Coordinate File: %s\n" % out)


# ---------------------------------------------------------------- dynamic

def dynamic(program, argv):
    import mechanics
    import openmm.unit as unit
    args, key_name = split_arguments(argv)
    xyz, key, params, mol, residues, chains = load_molecule(args, key_name)
    nsteps = take_number(args, "number of dynamics steps", int)
    dt = take_number(args, "time step in femtoseconds")
    dump = take_number(args, "time between dumps in picoseconds")
    kelvin = take_number(args, "temperature in kelvin")
    if args:
        # The ensemble or thermostat choice that follows: the system is not
        # periodic, so every choice runs at constant temperature.
        take_number(args, "simulation mode", int)
    report_ignored(program, key)
    job = mechanics.Job(program, mol, params, residues, chains, key)
    mm = job.mm
    integrator = mm.LangevinMiddleIntegrator(kelvin * unit.kelvin, 1.0 / unit.picosecond,
                                             dt * unit.femtoseconds)
    ctx = job.context(integrator)
    ctx.setVelocitiesToTemperature(kelvin * unit.kelvin)
    w = sys.stdout.write
    w(BANNER % program)
    describe_job(job)
    per_dump = max(1, int(round(dump * 1000.0 / dt)))
    w(" Steps: %d   Time Step: %.3f fs   Dump Interval: %d steps   Temperature: %.2f K\n\n"
      % (nsteps, dt, per_dump, kelvin))
    w(" MD Step    E Potential   E Kinetic        Temp   Frame\n")
    dof = job.degrees_of_freedom()
    base = tio.base_name(xyz)
    # Frames continue the numbering of those already present, as Tinker's do.
    frame = 0
    while os.path.lexists("%s.%03d" % (base, frame + 1)):
        frame += 1
    first_frame = frame
    done = 0
    while done < nsteps:
        step = min(per_dump - done % per_dump, nsteps - done)
        integrator.step(step)
        done += step
        if done % per_dump:
            continue
        frame += 1
        coords = job.coordinates(ctx)
        st = ctx.getState(getEnergy=True)
        ep = job.potential_energy(st)
        ek = st.getKineticEnergy().value_in_unit(unit.kilocalories_per_mole)
        if not (math.isfinite(ep) and math.isfinite(ek)):
            raise TinkerError("the run diverged: the energy is no longer finite")
        temp = 2.0 * ek / (dof * 0.0019872043)
        out = tio.write_new_version("%s.%03d" % (base, frame), tio.format_xyz(mol, coords))
        w(" %7d %14.4f %11.4f %11.2f   %s\n" % (done, ep, ek, temp, out))
        sys.stdout.flush()
    if frame == first_frame:
        w(" No frame saved: the run is shorter than the dump interval\n")
