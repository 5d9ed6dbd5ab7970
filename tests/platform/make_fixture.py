#!/usr/bin/python3
"""Builds the Tinker-flavour PDB fixture of the Tinker stand-in tests.

Two chains as the Tinker PDB writer lays them out: chain A a trinucleotide GAC
of a whole model (5' end with its H5T, 3' end with its H3T), chain B a single
U cut from inside a model (H5T and H3T caps, no phosphate). The geometry comes
from standard A-form bond lengths, angles and torsions, then a short
minimisation by the stand-in itself smooths the ring closures.

Usage: make_fixture.py <output.pdb>
"""

import math
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
TINKER = os.path.join(HERE, "..", "..", "platform", "tinker")


def unit(v):
    return v / np.linalg.norm(v)


def place(a, b, c, bond, angle, torsion):
    """Point d with |cd| = bond, angle bcd and torsion abcd in degrees."""
    bc = unit(c - b)
    n = unit(np.cross(b - a, bc))
    m = np.cross(n, bc)
    th, ph = math.radians(angle), math.radians(torsion)
    return c + bond * (-math.cos(th) * bc + math.sin(th) * math.cos(ph) * m
                       + math.sin(th) * math.sin(ph) * n)


def fourth(c, n1, n2, n3, bond):
    """Tetrahedral fourth substituent of c."""
    return c - bond * unit(unit(n1 - c) + unit(n2 - c) + unit(n3 - c))


def pair(c, n1, n2, bond):
    """Two tetrahedral substituents of c, whose other neighbours are n1 and n2."""
    u = unit(unit(n1 - c) + unit(n2 - c))
    v = unit(np.cross(n1 - c, n2 - c))
    h = math.radians(54.75)
    return (c + bond * (-math.cos(h) * u + math.sin(h) * v),
            c + bond * (-math.cos(h) * u - math.sin(h) * v))


def base_2d(base):
    """Planar base: name -> (x, y), glycosidic N at the origin; and the C1' point."""
    s = 1.38
    p = {}
    if base in "AG":
        h = s * math.cos(math.radians(30))
        hexc = np.array([h, s / 2])
        for name, xy in (("C4", (0, 0)), ("C5", (0, s)), ("C6", (h, 1.5 * s)),
                         ("N1", (2 * h, s)), ("C2", (2 * h, 0)), ("N3", (h, -0.5 * s))):
            p[name] = np.array(xy, float)
        r_in = s / (2 * math.tan(math.radians(36)))
        r = s / (2 * math.sin(math.radians(36)))
        penc = np.array([-r_in, s / 2])
        for name, ang in (("N7", 108), ("C8", 180), ("N9", 252)):
            t = math.radians(ang)
            p[name] = penc + r * np.array([math.cos(t), math.sin(t)])
        out = lambda atom, ring: unit(p[atom] - ring)  # noqa: E731
        c1 = p["N9"] + 1.47 * out("N9", penc)
        p["H8"] = p["C8"] + 1.08 * out("C8", penc)
        if base == "A":
            p["N6"] = p["C6"] + 1.34 * out("C6", hexc)
            p["H2"] = p["C2"] + 1.08 * out("C2", hexc)
            amino, root = ("N6", "1H6", "2H6"), "C6"
        else:
            p["O6"] = p["C6"] + 1.23 * out("C6", hexc)
            p["H1"] = p["N1"] + 1.01 * out("N1", hexc)
            p["N2"] = p["C2"] + 1.34 * out("C2", hexc)
            amino, root = ("N2", "1H2", "2H2"), "C2"
        origin = p["N9"]
    else:
        ringc = np.array([s, 0.0])
        for name, ang in (("N1", 180), ("C2", -120), ("N3", -60), ("C4", 0), ("C5", 60),
                          ("C6", 120)):
            t = math.radians(ang)
            p[name] = ringc + s * np.array([math.cos(t), math.sin(t)])
        out = lambda atom, ring: unit(p[atom] - ring)  # noqa: E731
        c1 = p["N1"] + 1.47 * out("N1", ringc)
        p["O2"] = p["C2"] + 1.23 * out("C2", ringc)
        p["H5"] = p["C5"] + 1.08 * out("C5", ringc)
        p["H6"] = p["C6"] + 1.08 * out("C6", ringc)
        if base == "C":
            p["N4"] = p["C4"] + 1.34 * out("C4", ringc)
            amino, root = ("N4", "1H4", "2H4"), "C4"
        else:
            p["O4"] = p["C4"] + 1.23 * out("C4", ringc)
            p["H3"] = p["N3"] + 1.01 * out("N3", ringc)
            amino = None
        origin = p["N1"]
    if amino:
        n, h1, h2 = amino
        u = unit(p[n] - p[root])
        for name, ang in ((h1, 60), (h2, -60)):
            t = math.radians(ang)
            rot = np.array([u[0] * math.cos(t) - u[1] * math.sin(t),
                            u[0] * math.sin(t) + u[1] * math.cos(t)])
            p[name] = p[n] + 1.01 * rot
    return {k: v - origin for k, v in p.items()}, c1 - origin


BASE_ORDER = {
    "A": ("N9", "C8", "H8", "N7", "C5", "C6", "N6", "1H6", "2H6", "N1", "C2", "H2", "N3", "C4"),
    "G": ("N9", "C8", "H8", "N7", "C5", "C6", "O6", "N1", "H1", "C2", "N2", "1H2", "2H2", "N3",
          "C4"),
    "C": ("N1", "C6", "H6", "C5", "H5", "C4", "N4", "1H4", "2H4", "N3", "C2", "O2"),
    "U": ("N1", "C6", "H6", "C5", "H5", "C4", "O4", "N3", "H3", "C2", "O2"),
}


def build_chain(seq, offset):
    """A-form strand: list of residues, each a list of (Tinker name, xyz)."""
    alpha, beta, gamma, delta, eps, zeta, chi = -68, 178, 54, 82, -153, -71, -160
    residues, prev = [], None
    for k, base in enumerate(seq):
        a = {}
        if prev is None:
            a["O5'"] = offset + np.array([0.0, 0.0, 0.0])
            a["C5'"] = offset + np.array([1.42, 0.0, 0.0])
            a["C4'"] = place(offset + np.array([0, 1.0, 0]), a["O5'"], a["C5'"], 1.51, 110, 180)
            a["H5T"] = place(a["C4'"], a["C5'"], a["O5'"], 0.96, 108, 180)
        else:
            a["P"] = place(prev["C4'"], prev["C3'"], prev["O3'"], 1.60, 120, eps)
            a["O5'"] = place(prev["C3'"], prev["O3'"], a["P"], 1.59, 104, zeta)
            a["C5'"] = place(prev["O3'"], a["P"], a["O5'"], 1.42, 120, alpha)
            a["C4'"] = place(a["P"], a["O5'"], a["C5'"], 1.51, 110, beta)
            a["O1P"], a["O2P"] = pair(a["P"], prev["O3'"], a["O5'"], 1.48)
        a["C3'"] = place(a["O5'"], a["C5'"], a["C4'"], 1.52, 115, gamma)
        a["O3'"] = place(a["C5'"], a["C4'"], a["C3'"], 1.42, 111, delta)
        a["O4'"] = place(a["O3'"], a["C3'"], a["C4'"], 1.45, 105, -157)
        a["C1'"] = place(a["C3'"], a["C4'"], a["O4'"], 1.41, 110, 22)
        a["C2'"] = place(a["C4'"], a["O4'"], a["C1'"], 1.53, 106, 0)
        a["O2'"] = place(a["O3'"], a["C3'"], a["C2'"], 1.42, 111, 36)
        a["1H2*"] = fourth(a["C2'"], a["C1'"], a["C3'"], a["O2'"], 1.09)
        a["2HO*"] = place(a["C3'"], a["C2'"], a["O2'"], 0.96, 107, 180)
        a["H3*"] = fourth(a["C3'"], a["C4'"], a["C2'"], a["O3'"], 1.09)
        a["H4*"] = fourth(a["C4'"], a["C3'"], a["C5'"], a["O4'"], 1.09)
        a["1H5*"], a["2H5*"] = pair(a["C5'"], a["O5'"], a["C4'"], 1.09)
        n_name = "N9" if base in "AG" else "N1"
        ring_name = "C4" if base in "AG" else "C2"
        a[n_name] = place(a["1H2*"], a["C2'"], a["C1'"], 1.47, 113, -22)
        a["H1*"] = fourth(a["C1'"], a["O4'"], a["C2'"], a[n_name], 1.09)
        flat, c1 = base_2d(base)
        ang = math.degrees(math.acos(np.dot(unit(c1), unit(flat[ring_name]))))
        ring_atom = place(a["O4'"], a["C1'"], a[n_name], 1.38, ang, chi)
        e1 = unit(a["C1'"] - a[n_name])
        k3 = unit(ring_atom - a[n_name])
        e2 = unit(k3 - np.dot(k3, e1) * e1)
        f1 = unit(c1)
        f2 = unit(flat[ring_name] - np.dot(flat[ring_name], f1) * f1)
        for name, xy in flat.items():
            a[name] = a[n_name] + np.dot(xy, f1) * e1 + np.dot(xy, f2) * e2
        if k == len(seq) - 1:
            a["H3T"] = place(a["C4'"], a["C3'"], a["O3'"], 0.96, 108, 180)
        order = (["H5T"] if prev is None else ["P", "O1P", "O2P"]) + \
            ["O5'", "C5'", "1H5*", "2H5*", "C4'", "H4*", "O4'", "C1'", "H1*"] + \
            list(BASE_ORDER[base]) + ["C3'", "H3*", "C2'", "1H2*", "O2'", "2HO*", "O3'"] + \
            (["H3T"] if k == len(seq) - 1 else [])
        residues.append([(n.replace("'", "*"), a[n]) for n in order])
        prev = a
    return residues


def tinker_pdb(chains):
    """Text in the layout of the Tinker PDB writer (names in columns 13-17)."""
    lines, serial = [], 1
    for letter, (seq, residues) in chains:
        for r, atoms in enumerate(residues, 1):
            for name, x in atoms:
                text = name if name[0].isdigit() else " " + name
                lines.append("%-6s%5d %-5s%c%3s%c%4d%c   %8.3f%8.3f%8.3f\n"
                             % ("ATOM", serial, text, " ", " %s " % seq[r - 1], letter, r, " ",
                                x[0], x[1], x[2]))
                serial += 1
    return "".join(lines)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    chains = [("A", ("GAC", build_chain("GAC", np.zeros(3)))),
              ("B", ("U", build_chain("U", np.array([18.0, 4.0, 0.0]))))]
    text = tinker_pdb(chains)
    work = tempfile.mkdtemp()
    try:
        raw = os.path.join(work, "fix.tinker.pdb")
        with open(raw, "w") as f:
            f.write(text)
        prm = os.path.join(TINKER, "params", "amber99.prm")
        subprocess.run([os.path.join(TINKER, "bin", "pdbxyz"), raw, prm], check=True,
                       stdout=subprocess.DEVNULL)
        xyz = os.path.join(work, "fix.tinker.xyz")
        subprocess.run([os.path.join(TINKER, "bin", "minimize"), xyz, prm, "5.0"], check=True,
                       stdout=subprocess.DEVNULL)
        with open(xyz + "_2") as f:
            coords = [[float(v) for v in line.split()[2:5]] for line in f.read().splitlines()[1:]]
        k = 0
        for _, (_, residues) in chains:
            for atoms in residues:
                for j, (name, _) in enumerate(atoms):
                    atoms[j] = (name, coords[k])
                    k += 1
        with open(sys.argv[1], "w") as f:
            f.write(tinker_pdb(chains))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
