"""Molecular mechanics of the stand-in: OpenMM with AMBER RNA.OL3 and OBC2 solvent.

The force field is OpenMM's amber14/RNA.OL3.xml (Na+ from amber14/tip3p.xml)
with the OBC2 implicit solvent of implicit/obc2.xml; every atom pair counts up
to CUTOFF_ATOMS atoms, beyond them pairs up to CUTOFF_NM apart.

Key-file cards map onto the OpenMM system as follows:
- inactive atoms (INACTIVE, or everything outside the ACTIVE lists) get mass 0,
  which OpenMM's minimiser and integrators never move;
- with GROUP-INTER (or RIGID-INTER) every GROUP of two or more atoms moves as a
  rigid body: three of its atoms carry its mass and are held by constraints, the
  others are virtual sites placed from them; a group holding an inactive atom is
  fixed whole;
- RESTRAIN-DISTANCE and RESTRAIN-TORSION are Tinker's flat-bottomed harmonic
  restraints (force constants in kcal/mol/A^2 and kcal/mol/rad^2).
Units inside are OpenMM's (nm, kJ/mol); reports are Tinker's (A, kcal/mol).
"""

import os
import math
import sys
import time

import numpy as np

import rna_topology as rna
from tinker_io import TinkerError

KJ_PER_KCAL = 4.184
NM_PER_A = 0.1
# Force in kJ/mol/nm for a gradient of 1 kcal/mol/A.
KJ_NM_PER_KCAL_A = KJ_PER_KCAL / NM_PER_A
# Above this many atoms the nonbonded and solvent pair terms end at CUTOFF_NM
# (forces within about 0.1 kcal/mol/A RMS of all pairs; the solvent term
# costs a third of its all-pairs time at 2,500 atoms). Smaller molecules keep
# every pair: their Coulomb and Lennard-Jones terms run on OpenMM's
# neighbour-list kernel with a cutoff beyond the molecule's extent (several
# times faster than its all-pairs kernel, the same forces) and the constant
# that the cutoff's shift adds is taken back out of the energy.
CUTOFF_ATOMS = 1000
CUTOFF_NM = 1.5
# Beyond the extent of the starting coordinates, room for what moves.
EXTENT_MARGIN_NM = 1.0
# OpenMM's Coulomb constant, kJ nm / (mol e^2).
ONE_4PI_EPS0 = 138.935456


# The first minimiser pass aims this far below the criterion.
FIRST_PASS_MARGIN = 0.95

# Among overlapping atoms OpenMM's minimiser can take a first step long enough
# to tear bonds apart (a sugar opened around a counter ion on its O3'). Where
# a force on what moves exceeds EASE_START, steepest descent in steps of at
# most EASE_STEP_A per atom first brings every such force below EASE_FORCE
# (kcal/mol/A), in at most EASE_STEPS steps.
EASE_START = 1e5
EASE_FORCE = 1e4
EASE_STEP_A = 0.1
EASE_STEPS = 200


# The CPU platform runs on one thread unless OPENMM_CPU_THREADS asks for
# more: its threads add up their forces in an order that varies from run to
# run (OpenMM 7.7's DeterministicForces property does not change that for
# the nonbonded and solvent terms), and a minimisation carries those last
# digits into every coordinate. On one thread a job gives the same files on
# any machine and under any load.


def import_openmm():
    """OpenMM and its app layer.

    openmm.app imports distutils; setuptools' start-up shim would hand it
    setuptools' own copy, which imports all of setuptools and pkg_resources
    (about half a second of every program start). The standard library's
    distutils serves it as well: the shim stays only where there is none.
    """
    import importlib.util
    shims = [f for f in sys.meta_path if type(f).__name__ == "DistutilsMetaFinder"]
    for f in shims:
        sys.meta_path.remove(f)
    if shims and importlib.util.find_spec("distutils") is None:
        sys.meta_path[0:0] = shims
    import openmm
    import openmm.app
    return openmm, openmm.app


def force_field_files(app):
    """The force field files by their full paths in OpenMM's data folder: a
    bare name would be looked up in the working directory first, and the
    fallback search imports pkg_resources."""
    data = os.path.join(os.path.dirname(app.__file__), "data")
    return [os.path.join(data, "amber14", f) for f in ("RNA.OL3.xml", "tip3p.xml")]


_force_fields = {}


def force_field(app):
    """The force field, read once per process (the job server's workers
    inherit it)."""
    files = tuple(force_field_files(app))
    if files not in _force_fields:
        _force_fields[files] = app.ForceField(*files)
    return _force_fields[files]


def warn(program, text):
    sys.stderr.write("%s: warning: %s\n" % (program, text))


class Job:
    """An OpenMM context for a molecule with the cards of its key file applied."""

    def __init__(self, program, mol, params, residues, chains, key):
        mm, app = import_openmm()
        self.mm = mm
        self.program = program
        self.mol = mol
        self.n = len(mol.names)
        self.key = key
        topology, self.order = self._topology(app, mol, params, residues, chains)
        self.index = np.empty(self.n, dtype=int)      # molecule atom -> particle
        self.index[self.order] = np.arange(self.n)
        ff = force_field(app)
        self.xyz0 = np.array(mol.xyz, dtype=float)
        cutoff = self.n > CUTOFF_ATOMS
        if cutoff:
            pair_cutoff = CUTOFF_NM
        else:
            extent = np.linalg.norm(np.ptp(self.xyz0, axis=0)) * NM_PER_A if self.n else 0.0
            pair_cutoff = extent + EXTENT_MARGIN_NM
        import openmm.unit as unit
        try:
            self.system = ff.createSystem(
                topology, nonbondedMethod=app.CutoffNonPeriodic,
                nonbondedCutoff=pair_cutoff * unit.nanometer,
                constraints=None, rigidWater=False, removeCMMotion=False)
        except ValueError as e:
            raise TinkerError(self._template_fault(mol, params, residues) or str(e))
        self.energy_offset = self._add_solvent(mm, topology, cutoff, pair_cutoff)
        self.active = self._active_atoms()
        self.bodies = []
        self._rigid_groups()
        self.n_distance = self._distance_restraints()
        self.n_torsion = self._torsion_restraints()
        for i in np.nonzero(~self.active)[0]:
            self.system.setParticleMass(int(self.index[i]), 0.0)
        # Energy and force evaluations: those made here are counted and timed;
        # OpenMM's minimiser makes its own, timed as a whole.
        self.evaluations = 0
        self.evaluation_seconds = 0.0
        self.minimiser_seconds = 0.0
        self._fastest_evaluation = math.inf
        self.free = np.array([self.active[i] and self.body_of[i] < 0 for i in range(self.n)])
        self.massive = np.array([self._mass(p) > 0 for p in range(self.n)], dtype=bool)

    # ------------------------------------------------------------ set-up

    def _add_solvent(self, mm, topology, cutoff, pair_cutoff):
        """The OBC2 model as implicit/obc2.xml sets it up (its radii, screening and
        ACE surface term), computed by OpenMM's own GBSAOBCForce, which gives the
        same energies several times faster than that file's custom force.

        Returns the energy (kJ/mol) to add to OpenMM's so that a molecule
        without cutoff reports its all-pairs energy: with a reaction-field
        dielectric of 1 the cutoff Coulomb term is q1 q2 (1/r - 1/rc) for
        every pair that is not an exception."""
        from openmm.app.internal.customgbforces import GBSAOBC2Force
        nb = [f for f in self.system.getForces() if isinstance(f, mm.NonbondedForce)][0]
        nb.setReactionFieldDielectric(1.0)
        gb = mm.GBSAOBCForce()
        gb.setSoluteDielectric(1.0)
        gb.setSolventDielectric(78.5)
        charges = np.array([nb.getParticleParameters(i)[0]._value
                            for i in range(nb.getNumParticles())])
        for i, (radius, screen) in enumerate(GBSAOBC2Force.getStandardParameters(topology)):
            gb.addParticle(float(charges[i]), float(radius), float(screen))
        self.system.addForce(gb)
        if cutoff:
            gb.setNonbondedMethod(mm.GBSAOBCForce.CutoffNonPeriodic)
            gb.setCutoffDistance(pair_cutoff)
            return 0.0
        pairs = 0.5 * (charges.sum() ** 2 - (charges ** 2).sum())
        for k in range(nb.getNumExceptions()):
            a, b = nb.getExceptionParameters(k)[:2]
            pairs -= charges[a] * charges[b]
        return ONE_4PI_EPS0 * pairs / pair_cutoff

    @staticmethod
    def _topology(app, mol, params, residues, chains):
        top = app.Topology()
        order, atom_obj = [], {}
        info = [params.residue_atom[t] for t in mol.types]

        def add_residue(res, name, chain):
            r = top.addResidue(name, chain)
            for i in res.atoms:
                base, canon = info[i]
                el = app.Element.getBySymbol("Na" if base is None else rna.element_of(canon))
                atom_obj[i] = top.addAtom(canon, el, r)
                order.append(i)

        for chain in chains:
            c = top.addChain()
            for r in chain:
                add_residue(residues[r], residues[r].base, c)
        ions = [res for res in residues if res.base is None]
        if ions:
            c = top.addChain()
            for res in ions:
                add_residue(res, "NA", c)
        for i in range(len(mol.names)):
            for j in mol.bonds[i]:
                if j > i:
                    top.addBond(atom_obj[i], atom_obj[j])
        return top, np.array(order, dtype=int)

    @staticmethod
    def _template_fault(mol, params, residues):
        """Names the first nucleotide whose atoms fit none of the AMBER residue forms."""
        info = [params.residue_atom[t] for t in mol.types]
        linked_in, linked_out = set(), set()
        of_atom = {}
        for r, res in enumerate(residues):
            for i in res.atoms:
                of_atom[i] = r
        for i in range(len(mol.names)):
            for j in mol.bonds[i]:
                if of_atom[i] != of_atom[j] and info[i][1] == "O3'":
                    linked_out.add(of_atom[i])
                    linked_in.add(of_atom[j])
        for r, res in enumerate(residues):
            if res.base is None:
                continue
            have = {info[i][1] for i in res.atoms}
            want = set(rna.atom_names(res.base)) - {"HO5'", "HO3'"}
            if r not in linked_in:
                want -= {"P", "OP1", "OP2"}
                want.add("HO5'")
            if r not in linked_out:
                want.add("HO3'")
            if have != want:
                parts = []
                if want - have:
                    parts.append("missing " + " ".join(sorted(want - have)))
                if have - want:
                    parts.append("unexpected " + " ".join(sorted(have - want)))
                return ("nucleotide %d of chain %d (%s, atoms %d-%d) fits no AMBER RNA residue"
                        " form: %s" % (res.number, res.chain + 1, res.base, res.atoms[0] + 1,
                                       res.atoms[-1] + 1, "; ".join(parts)))
        return None

    def _in_range(self, ranges, card):
        """The atoms of a card's ranges; a card naming an atom the coordinate file
        does not have belongs to another molecule and is refused."""
        atoms = []
        for first, last, line in ranges:
            bad = first if not 1 <= first <= self.n else last if last > self.n else None
            if bad is not None:
                raise TinkerError("%s:%d: %s names atom %d, beyond the %d atoms of the"
                                  " coordinate file" % (self.key.path, line, card, bad, self.n))
            atoms.extend(range(first, last + 1))
        return atoms

    def _active_atoms(self):
        """Tinker's rule: INACTIVE atoms are fixed; any ACTIVE list fixes all others."""
        active = np.ones(self.n, dtype=bool)
        if self.key is None:
            return active
        for a in self._in_range(self.key.inactive, "INACTIVE"):
            active[a - 1] = False
        if self.key.active:
            active[:] = False
            for a in self._in_range(self.key.active, "ACTIVE"):
                active[a - 1] = True
        return active

    def _rigid_groups(self):
        self.body_of = np.full(self.n, -1, dtype=int)
        key = self.key
        if key is None or not key.groups or not key.group_inter:
            return
        member = {}
        for g, atoms in key.groups.items():
            for a in self._in_range(atoms, "GROUP %d" % g):
                member[a - 1] = g    # a later card wins, as in Tinker
        groups = {}
        for i, g in sorted(member.items()):
            groups.setdefault(g, []).append(i)
        mm = self.mm
        for g in sorted(groups):
            atoms = groups[g]
            if len(atoms) < 2:
                continue
            if not self.active[atoms].all():
                self.active[atoms] = False   # held fixed whole
                continue
            k = len(self.bodies)
            self.body_of[atoms] = k
            parents = self._body_parents(atoms)
            self.bodies.append((atoms, parents))
            part = [int(self.index[i]) for i in atoms]
            mass = sum(self._mass(p) for p in part)
            pp = [int(self.index[i]) for i in parents]
            for p in part:
                self.system.setParticleMass(p, mass / len(parents) if p in pp else 0.0)
            pos = self.xyz0 * NM_PER_A
            for a in range(len(parents)):
                for b in range(a + 1, len(parents)):
                    self.system.addConstraint(pp[a], pp[b], float(np.linalg.norm(
                        pos[parents[a]] - pos[parents[b]])))
            for i in atoms:
                if i in parents:
                    continue
                self.system.setVirtualSite(int(self.index[i]), self._site(mm, parents, pos, i))

    def _body_parents(self, atoms):
        """Three well-spread atoms of a group (two when the group is a straight line)."""
        p = self.xyz0[atoms]
        a = 0
        b = int(np.argmax(np.linalg.norm(p - p[a], axis=1)))
        a = int(np.argmax(np.linalg.norm(p - p[b], axis=1)))
        ab = p[b] - p[a]
        if len(atoms) > 2:
            area = np.linalg.norm(np.cross(p - p[a], ab), axis=1)
            c = int(np.argmax(area))
            if area[c] > 0.05 * np.dot(ab, ab):
                return [atoms[a], atoms[b], atoms[c]]
        return [atoms[a], atoms[b]]

    def _site(self, mm, parents, pos, i):
        if len(parents) == 2:
            p0, p1 = pos[parents[0]], pos[parents[1]]
            d = p1 - p0
            t = float(np.dot(pos[i] - p0, d) / np.dot(d, d))
            return mm.TwoParticleAverageSite(int(self.index[parents[0]]),
                                             int(self.index[parents[1]]), 1.0 - t, t)
        p0, p1, p2 = (pos[j] for j in parents)
        x = (p1 - p0) / np.linalg.norm(p1 - p0)
        z = np.cross(x, p2 - p0)
        z /= np.linalg.norm(z)
        y = np.cross(z, x)
        d = pos[i] - p0
        local = mm.Vec3(float(np.dot(d, x)), float(np.dot(d, y)), float(np.dot(d, z)))
        return mm.LocalCoordinatesSite(*[int(self.index[j]) for j in parents],
                                       mm.Vec3(1, 0, 0), mm.Vec3(-1, 1, 0), mm.Vec3(-1, 0, 1),
                                       local)

    def _check_atoms(self, line, atoms):
        for a in atoms:
            if not 1 <= a <= self.n:
                raise TinkerError("%s:%d: restraint atom %d out of range 1..%d"
                                  % (self.key.path, line, a, self.n))
        if len(set(atoms)) != len(atoms):
            raise TinkerError("%s:%d: restraint names one atom twice" % (self.key.path, line))

    def _distance_restraints(self):
        if self.key is None or not self.key.restrain_distance:
            return 0
        f = self.mm.CustomBondForce(
            "k*select(step(d1-r), (r-d1)^2, select(step(r-d2), (r-d2)^2, 0))")
        for name in ("k", "d1", "d2"):
            f.addPerBondParameter(name)
        for line, a, b, force, d1, d2 in self.key.restrain_distance:
            self._check_atoms(line, (a, b))
            r = float(np.linalg.norm(self.xyz0[a - 1] - self.xyz0[b - 1]))
            force = 100.0 if force is None else force
            d1 = r if d1 is None else d1
            d2 = d1 if d2 is None else d2
            f.addBond(int(self.index[a - 1]), int(self.index[b - 1]),
                      [force * KJ_PER_KCAL / NM_PER_A ** 2, d1 * NM_PER_A, d2 * NM_PER_A])
        self.system.addForce(f)
        return len(self.key.restrain_distance)

    def _torsion_restraints(self):
        """Tinker's torsion window runs from t1 up to t2, through 180 when t1 > t2."""
        if self.key is None or not self.key.restrain_torsion:
            return 0
        f = self.mm.CustomTorsionForce(
            "k*dt^2; dt = select(step(w-d), 0, min(d-w, 2*pi-d));"
            " d = theta - t1 - 2*pi*floor((theta-t1)/(2*pi)); pi = 3.141592653589793")
        for name in ("k", "t1", "w"):
            f.addPerTorsionParameter(name)
        for line, a, b, c, d, force, t1, t2 in self.key.restrain_torsion:
            self._check_atoms(line, (a, b, c, d))
            now = dihedral(*(self.xyz0[x - 1] for x in (a, b, c, d)))
            force = 1.0 if force is None else force
            t1 = now if t1 is None else t1
            t2 = t1 if t2 is None else t2
            width = (t2 - t1) % 360.0
            f.addTorsion(*[int(self.index[x - 1]) for x in (a, b, c, d)],
                         [force * KJ_PER_KCAL, math.radians(t1), math.radians(width)])
        self.system.addForce(f)
        return len(self.key.restrain_torsion)

    # ------------------------------------------------------------ running

    def context(self, integrator):
        mm = self.mm
        try:
            platform = mm.Platform.getPlatformByName("CPU")
        except Exception:
            platform = mm.Platform.getPlatformByName("Reference")
        props = {}
        if platform.getName() == "CPU":
            asked = os.environ.get("OPENMM_CPU_THREADS", "").strip()
            props["Threads"] = asked if asked.isdigit() and int(asked) > 0 else "1"
        ctx = mm.Context(self.system, integrator, platform, props)
        ctx.setPositions(self.xyz0[self.order] * NM_PER_A)
        ctx.computeVirtualSites()
        return ctx

    def coordinates(self, ctx):
        """Positions in molecule order, in A; fixed atoms keep their input values exactly."""
        p = ctx.getState(getPositions=True).getPositions(asNumpy=True)._value / NM_PER_A
        xyz = np.array(p)[self.index]
        xyz[~self.active] = self.xyz0[~self.active]
        if not np.isfinite(xyz).all():
            raise TinkerError("the run diverged: coordinates are no longer finite")
        return xyz

    def _evaluate(self, ctx):
        """One energy and force evaluation (with positions), counted and timed."""
        t = time.perf_counter()
        st = ctx.getState(getEnergy=True, getForces=True, getPositions=True)
        dt = time.perf_counter() - t
        self.evaluations += 1
        self.evaluation_seconds += dt
        self._fastest_evaluation = min(self._fastest_evaluation, dt)
        return st

    def evaluation_report(self):
        """(evaluations, seconds in them): OpenMM's minimiser's evaluations are
        estimated from its time and the fastest evaluation made here."""
        n = self.evaluations
        if self.minimiser_seconds > 0 and math.isfinite(self._fastest_evaluation):
            n += int(round(self.minimiser_seconds / max(self._fastest_evaluation, 1e-9)))
        return n, self.evaluation_seconds + self.minimiser_seconds

    def potential_energy(self, state):
        """The state's potential energy in kcal/mol."""
        return (state.getPotentialEnergy()._value + self.energy_offset) / KJ_PER_KCAL

    def energy_and_gradient(self, ctx):
        """Potential energy (kcal/mol) and RMS gradient (kcal/mol/A) over what can move.

        Free atoms count one each; a rigid group counts twice, with its net force
        and with its torque over its radius of gyration.
        """
        e, g, _ = self._gradients(ctx)
        return e, g

    def _gradients(self, ctx):
        """energy_and_gradient, and the RMS force that OpenMM's minimiser
        tests (kJ/mol/nm over all particles, massless ones counting zero)."""
        st = self._evaluate(ctx)
        e = self.potential_energy(st)
        forces = np.array(st.getForces(asNumpy=True)._value)
        minimiser_rms = math.sqrt((forces[self.massive] ** 2).sum() / len(forces))
        f = forces[self.index] / KJ_NM_PER_KCAL_A
        pos = np.array(st.getPositions(asNumpy=True)._value)[self.index] / NM_PER_A
        terms = list((f[self.free] ** 2).sum(axis=1))
        for atoms, parents in self.bodies:
            fp = f[parents]
            c = pos[atoms].mean(axis=0)
            rg = max(math.sqrt(((pos[atoms] - c) ** 2).sum(axis=1).mean()), 1.0)
            torque = np.cross(pos[parents] - c, fp).sum(axis=0)
            terms.append(float((fp.sum(axis=0) ** 2).sum()))
            terms.append(float((torque ** 2).sum()) / rg ** 2)
        g = math.sqrt(sum(terms) / len(terms)) if terms else 0.0
        if not (math.isfinite(e) and math.isfinite(g)):
            raise TinkerError("the run diverged: the energy is no longer finite")
        return e, g, minimiser_rms

    def _moving_forces(self, state):
        """The forces on the particles that move (kJ/mol/nm) and the largest."""
        f = np.array(state.getForces(asNumpy=True)._value)[self.massive]
        return f, (float(np.sqrt((f ** 2).sum(axis=1)).max()) if len(f) else 0.0)

    def _ease_overlaps(self, ctx):
        """Steepest descent in short steps while a force is huge (see EASE_START)."""
        st = self._evaluate(ctx)
        if self._moving_forces(st)[1] <= EASE_START * KJ_NM_PER_KCAL_A:
            return
        e = st.getPotentialEnergy()._value
        longest = step = EASE_STEP_A * NM_PER_A
        for _ in range(EASE_STEPS):
            f, fmax = self._moving_forces(st)
            if fmax <= EASE_FORCE * KJ_NM_PER_KCAL_A or step < 1e-4 * longest:
                break
            pos = np.array(st.getPositions(asNumpy=True)._value)
            trial = pos.copy()
            trial[self.massive] += f * (step / fmax)
            ctx.setPositions(trial)
            ctx.applyConstraints(1e-6)
            ctx.computeVirtualSites()
            moved = self._evaluate(ctx)
            if moved.getPotentialEnergy()._value < e:
                st, e = moved, moved.getPotentialEnergy()._value
                step = min(1.2 * step, longest)
            else:
                ctx.setPositions(pos)
                ctx.computeVirtualSites()
                step *= 0.5

    def minimize(self, ctx, target, report):
        """Minimises until the RMS gradient is at most `target` kcal/mol/A."""
        mm = self.mm
        e, g = self.energy_and_gradient(ctx)
        report(0, e, g)
        if g <= target:
            return e, g, True
        self._ease_overlaps(ctx)
        # OpenMM (7.7) stops when the RMS force over all particles, fixed
        # ones counting zero, is at most its tolerance; the key file's
        # criterion is the RMS over what moves. Start from the tolerance that
        # makes the two equal, less a margin for the minimiser's last step
        # (it may stop a little above its tolerance, and a second pass starts
        # without the first one's curvature), and tighten only when a pass
        # falls short (the rigid groups' torque terms).
        particles = self.system.getNumParticles()
        tol = FIRST_PASS_MARGIN * target * KJ_NM_PER_KCAL_A * math.sqrt(
            max(self.n_terms(), 1) / particles)
        for rnd in range(1, 13):
            t = time.perf_counter()
            mm.LocalEnergyMinimizer.minimize(ctx, tol, 20000)
            self.minimiser_seconds += time.perf_counter() - t
            e_new, g, minimiser_rms = self._gradients(ctx)
            report(rnd, e_new, g)
            if g <= target:
                return e_new, g, True
            if rnd > 3 and abs(e - e_new) < 1e-6 * max(1.0, abs(e_new)):
                return e_new, g, False   # no further progress
            e = e_new
            # A pass that stopped well above its own tolerance gave up (a line
            # search lost in the huge gradients of overlapping atoms): the
            # next starts afresh from here with the same tolerance.
            if minimiser_rms <= 1.1 * tol:
                tol *= min(0.7, max(0.1, 0.9 * target / g))
        return e, g, False

    def n_terms(self):
        """Terms of the RMS gradient: one per free atom, two per rigid group."""
        return int(self.free.sum()) + 2 * len(self.bodies)

    def _mass(self, particle):
        import openmm.unit as unit
        return self.system.getParticleMass(particle).value_in_unit(unit.dalton)

    def degrees_of_freedom(self):
        return max(3 * int(self.massive.sum()) - self.system.getNumConstraints(), 1)


def dihedral(p0, p1, p2, p3):
    """Torsion angle in degrees, (-180, 180], with the IUPAC sign."""
    b0 = p0 - p1
    b1 = p2 - p1
    b2 = p3 - p2
    b1n = b1 / np.linalg.norm(b1)
    v = b0 - np.dot(b0, b1n) * b1n
    w = b2 - np.dot(b2, b1n) * b1n
    x = np.dot(v, w)
    y = np.dot(np.cross(b1n, v), w)
    return math.degrees(math.atan2(y, x))
