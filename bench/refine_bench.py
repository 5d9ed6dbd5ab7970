#!/usr/bin/python3
"""Refinement through the Tinker stand-in: `-global` and `-sstrand` on the
cloverleaf and hairpin samples, wall and CPU time of the whole batch process
(its Tinker programs included), the final RMS gradient each minimisation
reports against its criterion, the sum of the final energies they report (to
compare runs), and how far the stems moved: the RMSD of the paired
nucleotides' heavy atoms, refined against unrefined, after superposition
(gemmi).

    bench/refine_bench.py [BUILD_DIR] [SAMPLE ...]

BUILD_DIR holds strandweave_batch (default build-rel); samples default to
cloverleaf and hairpin. Runs in a fresh folder under /tmp; the four
variables default to the repository's trees as scripts/common.sh sets them.
"""

import os
import re
import resource
import subprocess
import sys
import tempfile
import time

import gemmi

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def environment():
    env = dict(os.environ)
    env.setdefault("KEL_RNA_ROOT", os.path.join(ROOT, "data"))
    env.setdefault("KEL_RNA_CONTEXT", "default")
    env.setdefault("TINKER_DIR", os.path.join(ROOT, "platform", "tinker"))
    env.setdefault("SAMPLE_DIR", os.path.join(ROOT, "samples"))
    return env


def paired(bpl):
    """Nucleotides of the stems of the file's first list (i j length lines)."""
    out, in_list = set(), False
    with open(bpl) as f:
        for line in f:
            if line.startswith("$"):
                if in_list:
                    break
                in_list = True
                continue
            w = line.split()
            if in_list and len(w) >= 2 and w[0].isdigit():
                i, j = int(w[0]), int(w[1])
                n = int(w[2]) if len(w) > 2 else 1
                for k in range(n):
                    out.update((i + k, j - k))
    return out


def stem_rmsd(before, after, nucs):
    a = gemmi.read_structure(before)[0][0]
    b = gemmi.read_structure(after)[0][0]
    pa, pb = [], []
    for ra, rb in zip(a, b):
        if ra.seqid.num not in nucs:
            continue
        atoms_b = {x.name: x for x in rb}
        for x in ra:
            if x.element.name != "H" and x.name in atoms_b:
                pa.append(x.pos)
                pb.append(atoms_b[x.name].pos)
    return gemmi.superpose_positions(pa, pb).rmsd


def run(batch, bpl, options, folder, env):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    t0 = time.monotonic()
    r = subprocess.run([batch, bpl] + options + ["-o", "std"], cwd=folder, env=env,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    wall = time.monotonic() - t0
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    grads = [float(g) for g in re.findall(r"Final RMS Gradient :\s*(\S+)", r.stdout)]
    energy = sum(float(e) for e in re.findall(r"Final Function Value :\s*(\S+)", r.stdout))
    return r.returncode, wall, cpu, grads, energy


def main():
    args = sys.argv[1:]
    build = args.pop(0) if args and os.path.isdir(args[0]) else os.path.join(ROOT, "build-rel")
    batch = os.path.join(build, "strandweave_batch")
    samples = args or ["cloverleaf", "hairpin"]
    env = environment()
    print("%-11s %-8s %6s %9s %9s %6s %22s %16s %10s" % (
        "sample", "option", "status", "wall s", "CPU s", "jobs", "final RMS grad (max)",
        "final F (sum)", "stem RMSD"))
    for name in samples:
        bpl = os.path.join(ROOT, "samples", "BPLfiles", name + ".bpl")
        nucs = paired(bpl)
        plain = tempfile.mkdtemp(prefix="refine_bench_")
        subprocess.run([batch, bpl, "-o", "std"], cwd=plain, env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
        (unrefined,) = [f for f in os.listdir(plain) if f.endswith(".std.pdb")]
        for option in ("-global", "-sstrand"):
            folder = tempfile.mkdtemp(prefix="refine_bench_")
            status, wall, cpu, grads, energy = run(batch, bpl, [option], folder, env)
            rmsd = stem_rmsd(os.path.join(plain, unrefined), os.path.join(folder, unrefined), nucs) \
                if status == 0 else float("nan")
            print("%-11s %-8s %6d %9.2f %9.2f %6d %22s %16.1f %10.3f"
                  % (name, option, status, wall, cpu, len(grads),
                     "%.4f" % max(grads) if grads else "-", energy, rmsd))
            sys.stdout.flush()


if __name__ == "__main__":
    main()
