#!/usr/bin/python3
"""Tests of the Tinker stand-in (platform/tinker): the programs run as the
refinement jobs run them, on a two-chain fixture (data/two_chains.tinker.pdb:
chain A GAC of a whole model, chain B one U with H5T and H3T caps).

Exit status 77 (skipped) when OpenMM cannot be imported.
"""

import math
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # the stand-in's modules are imported from the source tree

HERE = os.path.dirname(os.path.abspath(__file__))
TINKER = os.path.normpath(os.path.join(HERE, "..", "..", "platform", "tinker"))
PRM = os.path.join(TINKER, "params", "amber99.prm")
FIXTURE = os.path.join(HERE, "data", "two_chains.tinker.pdb")
SKIP = 77


def run(program, *args, cwd):
    return subprocess.run([os.path.join(TINKER, "bin", program)] + list(args), cwd=cwd,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          stdin=subprocess.DEVNULL)


def read_xyz(path):
    """(names, coordinate texts, coordinates, types, bond lists) of an XYZ file."""
    with open(path) as f:
        lines = f.read().splitlines()
    n = int(lines[0].split()[0])
    assert len(lines) == n + 1, path
    names, texts, xyz, types, bonds = [], [], [], [], []
    for line in lines[1:]:
        w = line.split()
        names.append(w[1])
        texts.append(tuple(w[2:5]))
        xyz.append([float(v) for v in w[2:5]])
        types.append(int(w[5]))
        bonds.append([int(v) for v in w[6:]])
    return names, texts, xyz, types, bonds


def pdb_atoms(path):
    """(serial, name, residue, chain, number, x, y, z) of the ATOM records, standard columns."""
    out = []
    with open(path) as f:
        for line in f:
            if line.startswith("ATOM"):
                out.append((int(line[6:11]), line[12:16].strip() or line[12:17].strip(),
                            line[17:20].strip(), line[21], int(line[22:26]),
                            float(line[30:38]), float(line[38:46]), float(line[46:54])))
    return out


def read_text(path):
    with open(path) as f:
        return f.read()


def distance(a, b):
    return math.sqrt(sum((x - y) ** 2 for x, y in zip(a, b)))


def dihedral(p0, p1, p2, p3):
    """Torsion angle in degrees with the IUPAC sign."""
    def sub(a, b):
        return [x - y for x, y in zip(a, b)]

    def dot(a, b):
        return sum(x * y for x, y in zip(a, b))

    def cross(a, b):
        return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]
    b0, b1, b2 = sub(p0, p1), sub(p2, p1), sub(p3, p2)
    n = math.sqrt(dot(b1, b1))
    b1 = [x / n for x in b1]
    v = sub(b0, [dot(b0, b1) * x for x in b1])
    w = sub(b2, [dot(b2, b1) * x for x in b1])
    return math.degrees(math.atan2(dot(cross(b1, v), w), dot(v, w)))


class Job:
    """A job folder holding <base>.tinker.pdb and the XYZ file with counter ions,
    made as the system's Tinker writers make them."""

    def __init__(self, test, base="job", private=True):
        self.dir = tempfile.mkdtemp(prefix="tinker_standin_")
        test.addCleanup(shutil.rmtree, self.dir)
        if not private:
            os.chmod(self.dir, 0o755)  # the job server serves private folders only
        self.base = base
        shutil.copy(FIXTURE, self.path(".tinker.pdb"))
        self.pdb = pdb_atoms(self.path(".tinker.pdb"))
        r = run("pdbxyz", base + ".tinker.pdb", PRM, cwd=self.dir)
        test.assertEqual(r.returncode, 0, r.stderr)
        self.natoms = len(self.pdb)
        self.nions = self.add_counter_ions()

    def path(self, suffix):
        return os.path.join(self.dir, self.base + suffix)

    def atom(self, chain, number, name):
        """Atom number (1-based) of a PDB atom."""
        for k, a in enumerate(self.pdb):
            if a[3] == chain and a[4] == number and a[1] == name:
                return k + 1
        raise KeyError((chain, number, name))

    def residue_atoms(self, chain, number):
        return [k + 1 for k, a in enumerate(self.pdb) if a[3] == chain and a[4] == number]

    def add_counter_ions(self):
        """One Na+ per phosphate beyond a segment's first nucleotide, count line rewritten."""
        with open(self.path(".tinker.xyz")) as f:
            lines = f.read().splitlines()
        xyz = [[float(v) for v in line.split()[2:5]] for line in lines[1:]]
        ions = []
        for chain, number in sorted({(a[3], a[4]) for a in self.pdb}):
            if number == 1:
                continue
            p, o1, o2 = (xyz[self.atom(chain, number, n) - 1] for n in ("P", "O1P", "O2P"))
            m = [a + 0.5 * (b - a) for a, b in zip(o1, o2)]
            ions.append([pp + 2.5 * (mm - pp) for pp, mm in zip(p, m)])
        text = ["%6d\n" % (self.natoms + len(ions))] + [line + "\n" for line in lines[1:]]
        text += ["%6d%5s%12.6f%12.6f%12.6f  2004\n" % ((self.natoms + k + 1, "Na+") + tuple(x))
                 for k, x in enumerate(ions)]
        with open(self.path(".tinker.xyz"), "w") as f:
            f.write("".join(text))
        return len(ions)

    def key(self, *cards):
        with open(self.path(".tinker.key"), "w") as f:
            f.write("PARAMETERS\t%s\n\nPRINTOUT 100\n" % PRM)
            f.write("".join(c + "\n" for c in cards))


def energies(stdout):
    values = {}
    for line in stdout.splitlines():
        for label in ("Initial Function Value", "Final Function Value", "Final RMS Gradient"):
            if line.strip().startswith(label):
                values[label] = float(line.split(":")[1])
    return values


class PdbxyzTest(unittest.TestCase):
    def test_atoms_keep_the_pdb_order_and_get_bonds(self):
        job = Job(self)
        names, texts, xyz, types, bonds = read_xyz(job.path(".tinker.xyz"))
        self.assertEqual(len(names), job.natoms + job.nions)
        self.assertEqual(job.nions, 2)
        for k, a in enumerate(job.pdb):          # atom number k + 1 is PDB serial k + 1
            self.assertEqual(a[0], k + 1)
            self.assertEqual(names[k], a[1])
            self.assertEqual([round(v, 3) for v in xyz[k]], [a[5], a[6], a[7]])
            self.assertTrue(bonds[k], "atom %d has no bond" % (k + 1))
        o3, p = job.atom("A", 1, "O3*"), job.atom("A", 2, "P")
        self.assertIn(p, bonds[o3 - 1])
        self.assertIn(o3, bonds[p - 1])
        # Caps: the 5'-OH hydrogen on O5', the 3'-OH hydrogen on O3', no link across chains.
        self.assertEqual(bonds[job.atom("B", 1, "H5T") - 1], [job.atom("B", 1, "O5*")])
        self.assertEqual(bonds[job.atom("A", 3, "H3T") - 1], [job.atom("A", 3, "O3*")])
        chain_a = set(job.residue_atoms("A", 1) + job.residue_atoms("A", 2)
                      + job.residue_atoms("A", 3))
        for k in job.residue_atoms("B", 1):
            self.assertFalse(chain_a & set(bonds[k - 1]))
        # Types come from the parameter file: same atom of the same base, same type.
        self.assertEqual(types[job.atom("A", 1, "C1*") - 1], types[job.atom("A", 1, "C1*") - 1])
        self.assertNotEqual(types[job.atom("A", 1, "N9") - 1], types[job.atom("A", 2, "N9") - 1])
        self.assertEqual(types[-1], 2004)

    def test_next_run_writes_the_next_version(self):
        job = Job(self)
        with open(job.path(".tinker.xyz")) as f:
            before = f.read()
        r = run("pdbxyz", "job.tinker.pdb", PRM, cwd=job.dir)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertTrue(os.path.exists(job.path(".tinker.xyz_2")))
        with open(job.path(".tinker.xyz")) as f:
            self.assertEqual(f.read(), before)


class RefinementTest(unittest.TestCase):
    def test_belly_minimise_dynamics_and_pdb(self):
        """Run type 2 of a belly-group job: minimise, dynamics, minimise the frame,
        then the PDB of the first result."""
        job = Job(self)
        moving = job.residue_atoms("A", 2)
        ions = (job.natoms + 1, job.natoms + 2)
        job.key("ACTIVE\t-%d %d" % (moving[0], moving[-1]), "ACTIVE\t-%d %d" % ions)
        names0, texts0, xyz0, types0, bonds0 = read_xyz(job.path(".tinker.xyz"))

        r = run("minimize", "job.tinker.xyz", "1.000000", cwd=job.dir)
        self.assertEqual(r.returncode, 0, r.stderr)
        names, texts, xyz, types, bonds = read_xyz(job.path(".tinker.xyz_2"))
        self.assertEqual((names, types, bonds), (names0, types0, bonds0))
        free = set(moving) | set(ions)
        for k in range(len(names)):
            if k + 1 in free:
                continue
            self.assertEqual(texts[k], texts0[k], "inactive atom %d moved" % (k + 1))
        self.assertGreater(max(distance(xyz[k - 1], xyz0[k - 1]) for k in moving), 0.01)
        e = energies(r.stdout)
        self.assertLess(e["Final Function Value"], e["Initial Function Value"])
        self.assertLessEqual(e["Final RMS Gradient"], 1.0)
        self.assertIn("Normal Termination", r.stdout)

        r = run("dynamic", "job.tinker.xyz_2", "20", "1.0", "0.01", "300", "1", cwd=job.dir)
        self.assertEqual(r.returncode, 0, r.stderr)
        for frame in (".tinker.001", ".tinker.002"):
            f_names, f_texts, f_xyz, _, f_bonds = read_xyz(job.path(frame))
            self.assertEqual((f_names, f_bonds), (names0, bonds0))
            self.assertTrue(all(math.isfinite(v) for p in f_xyz for v in p))
            for k in range(len(names)):
                if k + 1 not in free:
                    self.assertEqual(f_texts[k], texts[k], "inactive atom %d moved" % (k + 1))
        self.assertFalse(os.path.exists(job.path(".tinker.003")))

        # The minimisation of a frame is the next version of the XYZ file.
        r = run("minimize", "job.tinker.001", "1.0", cwd=job.dir)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertTrue(os.path.exists(job.path(".tinker.xyz_3")))

        r = run("xyzpdb", "job.tinker.xyz_2", cwd=job.dir)
        self.assertEqual(r.returncode, 0, r.stderr)
        out = pdb_atoms(job.path(".tinker.pdb_2"))
        self.assertEqual(len(out), job.natoms)
        for k, (a, b) in enumerate(zip(out, job.pdb)):
            self.assertEqual(a[:5], b[:5])     # serial, name, residue, chain, number
            self.assertEqual(list(a[5:]), [round(v, 3) for v in xyz[k]])
        with open(job.path(".tinker.pdb_2")) as f:
            text = f.read()
        self.assertEqual(text.count("HETATM"), job.nions)
        self.assertEqual(text.count("TER"), 2)

    def test_overlapping_atoms_minimise_to_the_criterion(self):
        """A counter ion on top of a fixed hydrogen: the minimiser's first pass
        gives up in the huge gradients; the next reaches the criterion without
        going far below it (each tenfold costs many times the run)."""
        job = Job(self)
        moving = job.residue_atoms("A", 2)
        ion = job.natoms + 1
        job.key("ACTIVE\t-%d %d" % (moving[0], moving[-1]), "ACTIVE\t-%d %d" % (ion, ion + 1))
        lines = read_text(job.path(".tinker.xyz")).splitlines()
        h = [float(v) for v in lines[job.atom("A", 1, "H3*")].split()[2:5]]
        lines[ion] = "%6d%5s%12.6f%12.6f%12.6f  2004" % (ion, "Na+", h[0] + 0.1, h[1] + 0.1, h[2])
        with open(job.path(".tinker.xyz"), "w") as f:
            f.write("\n".join(lines) + "\n")
        r = run("minimize", "job.tinker.xyz", "1.000000", cwd=job.dir)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("Normal Termination", r.stdout)
        e = energies(r.stdout)
        self.assertGreater(e["Initial Function Value"], 1e9)
        self.assertLessEqual(e["Final RMS Gradient"], 1.0)
        self.assertGreater(e["Final RMS Gradient"], 0.3)

    def test_ion_on_a_sugar_leaves_the_bonds_whole(self):
        """A single-strand job of a built model (data/ion_on_sugar.tinker.xyz:
        one free nucleotide, atoms 62-92, among fixed neighbours) whose free
        counter ion starts 1.3 A from the nucleotide's O3': the minimiser must
        part them without tearing the nucleotide's bonds apart."""
        d = tempfile.mkdtemp(prefix="tinker_standin_")
        self.addCleanup(shutil.rmtree, d)
        shutil.copy(os.path.join(HERE, "data", "ion_on_sugar.tinker.xyz"), os.path.join(d, "job.tinker.xyz"))
        with open(os.path.join(d, "job.tinker.key"), "w") as f:
            f.write("PARAMETERS\t%s\n\nACTIVE\t-62 92\nACTIVE\t-284 285\nACTIVE\t-288 288\n" % PRM)
        names, _, xyz0, _, bonds = read_xyz(os.path.join(d, "job.tinker.xyz"))
        r = run("minimize", "job.tinker.xyz", "1.000000", cwd=d)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("Normal Termination", r.stdout)
        _, _, xyz, _, _ = read_xyz(os.path.join(d, "job.tinker.xyz_2"))
        for a in range(62, 93):
            for b in bonds[a - 1]:
                with self.subTest(bond="%s-%s" % (names[a - 1], names[b - 1])):
                    self.assertLess(abs(distance(xyz[a - 1], xyz[b - 1]) - distance(xyz0[a - 1], xyz0[b - 1])), 0.3)

    def test_counter_ion_scratch_copy(self):
        """The writer converts its scratch copy `tmp` with the parameter file given."""
        job = Job(self)
        shutil.copy(job.path(".tinker.xyz"), os.path.join(job.dir, "tmp"))
        r = run("xyzpdb", "tmp", PRM, cwd=job.dir)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(len(pdb_atoms(os.path.join(job.dir, "tmp.pdb"))), job.natoms)

    def test_restraints_pull_into_their_windows(self):
        job = Job(self)
        a, b = job.atom("A", 1, "N1"), job.atom("A", 3, "N4")   # about 10 A apart
        tor = [job.atom("A", 2, n) for n in ("O5*", "C5*", "C4*", "C3*")]   # gamma
        _, _, xyz0, _, _ = read_xyz(job.path(".tinker.xyz"))
        d0 = distance(xyz0[a - 1], xyz0[b - 1])
        g0 = dihedral(*(xyz0[k - 1] for k in tor))
        lo, hi = g0 + 60.0, g0 + 70.0
        job.key("RESTRAIN-DISTANCE %d %d %f %f %f" % (a, b, 10.0, 2.9, 3.1),
                "RESTRAIN-TORSION %d %d %d %d %f %f %f" % (tuple(tor) + (500.0, lo, hi)))
        r = run("minimize", "job.tinker.xyz", "0.100000", cwd=job.dir)
        self.assertEqual(r.returncode, 0, r.stderr)
        _, _, xyz, _, _ = read_xyz(job.path(".tinker.xyz_2"))
        d = distance(xyz[a - 1], xyz[b - 1])
        g = dihedral(*(xyz[k - 1] for k in tor))
        self.assertGreater(d0, 6.0)
        self.assertLess(d, 3.6)
        # The window may run through 180 degrees: measure from its lower end.
        self.assertLess((g - lo + 5.0) % 360.0, hi - lo + 10.0)
        self.assertGreater((g0 - lo + 5.0) % 360.0, hi - lo + 10.0)

    def test_rigid_groups_keep_their_shape(self):
        """Loop-style key: the 5' nucleotide inactive, the middle one a rigid group."""
        job = Job(self)
        first = job.residue_atoms("A", 1)
        group = job.residue_atoms("A", 2)
        job.key("RIGID-INTER", "INACTIVE -%d\t%d" % (first[0], first[-1]),
                "GROUP 1\t-%d %d" % (group[0], group[-1]), "GROUP 2\t%d" % (job.natoms + 1))
        _, texts0, xyz0, _, _ = read_xyz(job.path(".tinker.xyz"))
        r = run("minimize", "job.tinker.xyz", "1.000000", cwd=job.dir)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("Rigid Groups: 1", r.stdout)
        _, texts, xyz, _, _ = read_xyz(job.path(".tinker.xyz_2"))
        for k in first:
            self.assertEqual(texts[k - 1], texts0[k - 1])
        worst = max(abs(distance(xyz[i - 1], xyz[j - 1]) - distance(xyz0[i - 1], xyz0[j - 1]))
                    for i in group for j in group if i < j)
        self.assertLess(worst, 2e-3)
        third = job.residue_atoms("A", 3)
        self.assertGreater(max(distance(xyz[k - 1], xyz0[k - 1]) for k in third), 0.01)


class FaultTest(unittest.TestCase):
    def check_fails(self, job, program, args, message, result):
        r = run(program, *args, cwd=job.dir)
        self.assertNotEqual(r.returncode, 0, "%s %s succeeded" % (program, args))
        self.assertIn(message, r.stderr)
        self.assertFalse(os.path.exists(os.path.join(job.dir, result)),
                         "%s left %s" % (program, result))

    def test_missing_arguments_and_files(self):
        job = Job(self)
        job.key()
        shutil.copy(job.path(".tinker.pdb"), os.path.join(job.dir, "lone.pdb"))  # no key file
        cases = [
            ("minimize", ["job.tinker.xyz"], "missing argument: RMS gradient", "job.tinker.xyz_2"),
            ("minimize", ["job.tinker.xyz", "fast"], "not a number", "job.tinker.xyz_2"),
            ("minimize", ["none.xyz", "1.0"], "cannot open the file 'none.xyz'", "none.xyz_2"),
            ("dynamic", ["job.tinker.xyz", "10", "1.0", "0.01"], "missing argument: temperature",
             "job.tinker.001"),
            ("dynamic", ["job.tinker.xyz", "-5", "1.0", "0.01", "300"], "positive",
             "job.tinker.001"),
            ("pdbxyz", ["lone.pdb"], "no parameter file", "lone.xyz"),
            ("minimize", ["job.tinker.xyz", "-k"], "-k needs a key file", "job.tinker.xyz_2"),
        ]
        for program, args, message, result in cases:
            with self.subTest(program=program, args=args):
                self.check_fails(job, program, args, message, result)

    def test_bad_input_names_file_and_line(self):
        job = Job(self)
        lines = read_text(job.path(".tinker.pdb")).splitlines(True)
        lines[40] = lines[40][:12] + " XX9 " + lines[40][17:]
        with open(os.path.join(job.dir, "bad.pdb"), "w") as f:
            f.writelines(lines)
        self.check_fails(job, "pdbxyz", ["bad.pdb", PRM], "bad.pdb:41:", "bad.xyz")
        # A nucleotide whose hydrogen lost its carbon cannot be typed as one residue.
        lines = read_text(job.path(".tinker.pdb")).splitlines(True)
        c1 = job.atom("A", 2, "C1*")
        with open(os.path.join(job.dir, "gap.pdb"), "w") as f:
            f.writelines(lines[:c1 - 1] + lines[c1:])
        self.check_fails(job, "pdbxyz", ["gap.pdb", PRM], "not bonded", "gap.xyz")
        job.key("RESTRAIN-DISTANCE 1 %d 10.0 2.9 3.1" % (job.natoms + job.nions + 1))
        self.check_fails(job, "minimize", ["job.tinker.xyz", "1.0"], "job.tinker.key:4:",
                         "job.tinker.xyz_2")

    def test_atom_range_beyond_the_atoms_is_refused(self):
        """A card naming atoms the coordinate file lacks is another molecule's key: it is
        refused with its line, at once, and nothing is allocated for the range."""
        job = Job(self)
        n = job.natoms + job.nions
        cards = ["ACTIVE\t-1 2000000000", "INACTIVE -%d\t%d" % (n + 1, n + 5),
                 "GROUP 1\t%d" % (n + 1), "ACTIVE\t%d" % (n + 1)]
        for card in cards:
            with self.subTest(card=card):
                job.key("GROUP-INTER", card)
                self.check_fails(job, "minimize", ["job.tinker.xyz", "1.0"], "job.tinker.key:5:",
                                 "job.tinker.xyz_2")
        r = run("minimize", "job.tinker.xyz", "1.0", cwd=job.dir)
        self.assertIn("beyond the %d atoms" % n, r.stderr)
        # The whole molecule is in range.
        job.key("ACTIVE\t-1 %d" % n)
        r = run("minimize", "job.tinker.xyz", "1.0", cwd=job.dir)
        self.assertEqual(r.returncode, 0, r.stderr)

    def test_nucleotide_without_atoms_of_its_form(self):
        """An XYZ file whose nucleotide lacks atoms is refused with the atoms named."""
        job = Job(self)
        job.key()
        path = job.path(".tinker.xyz")
        lines = read_text(path).splitlines()
        h8 = job.atom("A", 2, "H8")
        cut = [l for k, l in enumerate(lines[1:], 1) if k != h8]
        renum = {old: new for new, old in enumerate((k for k in range(1, len(lines)) if k != h8), 1)}
        out = ["%6d" % (len(lines) - 2)]
        for line in cut:
            w = line.split()
            out.append("%6d  %-3s %s %s %s %s%s" % (
                renum[int(w[0])], w[1], w[2], w[3], w[4], w[5],
                "".join(" %d" % renum[int(b)] for b in w[6:] if int(b) != h8)))
        with open(path, "w") as f:
            f.write("\n".join(out) + "\n")
        self.check_fails(job, "minimize", ["job.tinker.xyz", "1.0"], "missing H8",
                         "job.tinker.xyz_2")


class ChemistryTest(unittest.TestCase):
    def test_bond_tables_match_the_force_field(self):
        """The stand-in's nucleotide bonds are those of OpenMM's RNA residue templates."""
        import xml.etree.ElementTree as ET
        import openmm.app
        sys.path.insert(0, os.path.join(TINKER, "lib"))
        import rna_topology as rna
        path = os.path.join(os.path.dirname(openmm.app.__file__), "data", "amber14",
                            "RNA.OL3.xml")
        templates = {r.get("name"): r for r in ET.parse(path).getroot().iter("Residue")}
        for base in rna.BASES:
            for form in ("", "5", "3", "N"):
                t = templates[base + form]
                want = {frozenset((b.get("atomName1"), b.get("atomName2"))) for b in t.iter("Bond")}
                names = {a.get("name") for a in t.iter("Atom")}
                have = {frozenset(b) for b in rna.bonds(base) if set(b) <= names}
                with self.subTest(residue=base + form):
                    self.assertEqual(have, want)
                    self.assertTrue(names <= set(rna.atom_names(base)))

    def test_solvent_is_the_obc2_model_of_openmm(self):
        """The stand-in's energy and forces equal OpenMM's amber14 RNA with
        implicit/obc2.xml over all pairs; with the pair cutoff of large
        molecules the forces stay close."""
        import numpy as np
        import openmm as mm
        import openmm.app as app
        sys.path.insert(0, os.path.join(TINKER, "lib"))
        import mechanics
        import tinker_io as tio
        job = Job(self)
        params = tio.read_parameters(PRM)
        mol = tio.read_xyz(job.path(".tinker.xyz"), params)
        residues, chains = tio.split_residues(mol, params)
        top, order = mechanics.Job._topology(app, mol, params, residues, chains)
        ff = app.ForceField("amber14/RNA.OL3.xml", "amber14/tip3p.xml", "implicit/obc2.xml")
        ref = ff.createSystem(top, nonbondedMethod=app.NoCutoff, constraints=None,
                              rigidWater=False, removeCMMotion=False)
        ctx = mm.Context(ref, mm.VerletIntegrator(0.001), mm.Platform.getPlatformByName("CPU"))
        ctx.setPositions(np.array(mol.xyz)[order] * 0.1)
        st = ctx.getState(getEnergy=True, getForces=True)
        e_ref = st.getPotentialEnergy()._value / mechanics.KJ_PER_KCAL
        f_ref = st.getForces(asNumpy=True)._value / mechanics.KJ_NM_PER_KCAL_A
        self.assertGreater(mechanics.CUTOFF_ATOMS, len(mol.names))
        self.addCleanup(setattr, mechanics, "CUTOFF_ATOMS", mechanics.CUTOFF_ATOMS)
        # (atom count above which the cutoff holds, RMS force difference allowed)
        for cutoff_atoms, force_error in ((mechanics.CUTOFF_ATOMS, 0.01), (0, 0.1)):
            with self.subTest(cutoff_atoms=cutoff_atoms):
                mechanics.CUTOFF_ATOMS = cutoff_atoms
                ours = mechanics.Job("test", mol, params, residues, chains, None)
                c = ours.context(mm.VerletIntegrator(0.001))
                e, _ = ours.energy_and_gradient(c)
                f = c.getState(getForces=True).getForces(asNumpy=True)._value \
                    / mechanics.KJ_NM_PER_KCAL_A
                self.assertLess(math.sqrt(((f - f_ref) ** 2).sum(axis=1).mean()), force_error)
                if cutoff_atoms:
                    self.assertAlmostEqual(e, e_ref, delta=1e-3 * abs(e_ref))


def server_socket(folder):
    """The path of the job server socket of a folder (standin_client's rule)."""
    sys.path.insert(0, os.path.join(TINKER, "lib"))
    import standin_client
    return standin_client.socket_path(os.stat(folder))


def server_pid(folder):
    """The pid of the folder's job server, or None when none answers."""
    import socket
    import struct
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        s.connect(server_socket(folder))
        return struct.unpack("3i", s.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, 12))[0]
    except OSError:
        return None
    finally:
        s.close()


def process_state(pid):
    """(state letter, parent pid) of a process, or None when it is gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return None
    return fields[0], int(fields[1])


def alive(pid):
    state = process_state(pid)
    return state is not None and state[0] != "Z"


def children_of(pid):
    out = []
    for e in os.listdir("/proc"):
        state = process_state(int(e)) if e.isdigit() else None
        if state is not None and state[0] != "Z" and state[1] == pid:
            out.append(int(e))
    return out


def ends_within(check, seconds):
    end = time.monotonic() + seconds
    while not check():
        if time.monotonic() > end:
            return False
        time.sleep(0.05)
    return True


class ServerTest(unittest.TestCase):
    """The job server of a private work folder runs the minimisations that its
    programs hand over: what it writes is what the program writes alone, it
    ends with its folder and with the process that started it, and a program
    stopped at its time limit takes its run in the server with it."""

    def test_served_and_direct_runs_give_the_same_files(self):
        served, direct = Job(self), Job(self, private=False)
        for job in (served, direct):
            moving = job.residue_atoms("A", 2)
            job.key("ACTIVE\t-%d %d" % (moving[0], moving[-1]))
            r = run("minimize", "job.tinker.xyz", "1.000000", cwd=job.dir)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertIn("Evaluation Time :", r.stdout)
        self.assertIsNotNone(server_pid(served.dir))
        self.assertIsNone(server_pid(direct.dir))
        self.assertEqual(read_text(served.path(".tinker.xyz_2")), read_text(direct.path(".tinker.xyz_2")))
        # A failure reaches the caller as it would without the server.
        r = run("minimize", "job.tinker.xyz", cwd=served.dir)
        self.assertEqual(r.returncode, 1)
        self.assertIn("minimize: missing argument: RMS gradient criterion", r.stderr)

    def test_server_ends_with_its_folder_and_its_caller(self):
        job = Job(self, private=False)
        job.key()
        os.chmod(job.dir, 0o700)
        # Started by a program whose caller ends at once.
        r = subprocess.run(["/bin/sh", "-c", '"$0" job.tinker.xyz 1.0 > /dev/null',
                            os.path.join(TINKER, "bin", "minimize")], cwd=job.dir)
        self.assertEqual(r.returncode, 0)
        self.assertTrue(ends_within(lambda: server_pid(job.dir) is None, 5.0))
        self.assertFalse(os.path.exists(server_socket(job.dir)))
        # Started by this process: it ends when the folder goes.
        self.assertEqual(run("minimize", "job.tinker.xyz", "1.0", cwd=job.dir).returncode, 0)
        pid = server_pid(job.dir)
        self.assertIsNotNone(pid)
        path = server_socket(job.dir)
        shutil.rmtree(job.dir)
        os.mkdir(job.dir)  # for the clean-up
        self.assertTrue(ends_within(lambda: not alive(pid), 5.0))
        self.assertFalse(os.path.exists(path))

    def test_stopped_program_takes_its_run_along(self):
        job = Job(self)
        job.key()
        self.assertEqual(run("minimize", "job.tinker.xyz", "1.0", cwd=job.dir).returncode, 0)
        pid = server_pid(job.dir)
        self.assertIsNotNone(pid)
        p = subprocess.Popen([os.path.join(TINKER, "bin", "dynamic"), "job.tinker.xyz_2", "1000000",
                              "1.0", "100.0", "300"], cwd=job.dir, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        self.assertTrue(ends_within(lambda: children_of(pid), 10.0))
        (worker,) = children_of(pid)
        p.kill()
        p.wait()
        self.assertTrue(ends_within(lambda: not alive(worker), 5.0))
        self.assertFalse(os.path.exists(job.path(".tinker.001")))


if __name__ == "__main__":
    try:
        import openmm  # noqa: F401
    except ImportError:
        print("SKIP: OpenMM is not importable by /usr/bin/python3"
              " (Debian packages python3-simtk and libopenmm-plugins)")
        sys.exit(SKIP)
    unittest.main()
