#!/usr/bin/python3
"""Refinement through the Tinker stand-in, side by side in one run: `-global`
and `-sstrand` on the cloverleaf and hairpin samples, `-sstrand` on a
generated 500-nucleotide model and, when the development corpus is beside
the repository, on the 522-nucleotide SRP RNA of yeast.

    bench/refine_bench.py [BUILD_DIR] [--results FILE] [--only NAME ...]

For each run: exit status, wall and CPU time of the whole batch process (its
Tinker programs and the stand-in's job server included: the bench adopts
what they leave running), the minimisations, their energy and force
evaluations and the time in them (as the stand-in's minimize reports them),
the largest final RMS gradient against the key file's criterion (1.0), the
sum of the final energies (to compare runs) and how far the stems moved: the
RMSD of the paired nucleotides' heavy atoms, refined against unrefined,
after superposition (gemmi). Then the ratios the refinement is judged by.
The machine is shared: read the ratios, not the seconds.

With --results the table and the ratios are also written to FILE, headed by
the date and the commit of the repository. BUILD_DIR holds
strandweave_batch (default build-rel). Runs in fresh
folders under /tmp; the four variables default to the repository's trees as
scripts/common.sh sets them.
"""

import ctypes
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

import gemmi

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SRP = os.path.normpath(os.path.join(ROOT, "..", "shared", "corpus", "archiveII",
                                    "srp_Sacc.cere._X17308.bpl"))
CRITERION = 1.0  # the batch mode's RMS gradient, kcal/mol/A


def environment():
    env = dict(os.environ)
    env.setdefault("KEL_RNA_ROOT", os.path.join(ROOT, "data"))
    env.setdefault("KEL_RNA_CONTEXT", "default")
    env.setdefault("TINKER_DIR", os.path.join(ROOT, "platform", "tinker"))
    env.setdefault("SAMPLE_DIR", os.path.join(ROOT, "samples"))
    return env


def model500_bpl(length=500):
    """A rod of helices with hairpins, interior loops, bulges and three-way
    junctions, about one single strand per eight nucleotides (as the SRP
    RNA): the same text on every run."""
    state = [40]

    def draw(n):  # a small linear congruential generator: no library's sequence
        state[0] = (state[0] * 1103515245 + 12345) % 2 ** 31
        return state[0] % n

    pairs = []

    def grow(first, last, depth):
        n = last - first + 1
        if n < 12:
            return
        if n < 26:  # a hairpin: a stem closing a loop of 4 to 6
            stem = min(7, (n - 4) // 2)
            pairs.extend((first + k, last - k) for k in range(stem))
            return
        stem = 4 + draw(3)
        pairs.extend((first + k, last - k) for k in range(stem))
        a, b = first + stem, last - stem
        if depth % 3 == 2 and b - a > 60:  # a three-way junction, linkers of 2 and 3
            mid = a + (b - a) // 2
            grow(a + 2, mid - 1, depth + 1)
            grow(mid + 2, b - 3, depth + 1)
            return
        left, right = ((2, 2), (1, 3), (3, 1), (0, 2), (2, 0), (1, 1))[draw(6)]
        grow(a + left, b - right, depth + 1)

    grow(4, length - 4, 0)
    seq = ["A"] * (length + 1)
    for k, (i, j) in enumerate(sorted(pairs)):
        seq[i], seq[j] = ("G", "C") if k % 3 else ("A", "U")
    for i in range(1, length + 1):
        if not any(i in p for p in pairs):
            seq[i] = "AGU"[i % 3]
    text = seq[1:]
    out = [">model500\n"] + ["".join(text[i:i + 60]) + "\n" for i in range(0, length, 60)]
    out.append("$ rod\n")
    out += ["%d %d 1\n" % p for p in sorted(pairs)]
    return "".join(out)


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


def adopt_orphans():
    """Makes this process the reaper of its descendants, so that the CPU time
    of the stand-in's job server (which leaves its caller's session) counts."""
    libc = ctypes.CDLL(None, use_errno=True)
    PR_SET_CHILD_SUBREAPER = 36
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def reap_all(deadline=5.0):
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            time.sleep(0.05)


def run(batch, bpl, options, folder, env):
    reap_all(0)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    t0 = time.monotonic()
    r = subprocess.run([batch, bpl] + options + ["-o", "std"], cwd=folder, env=env,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    wall = time.monotonic() - t0
    reap_all()  # the job server ends with the batch process
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    out = r.stdout
    return {
        "status": r.returncode, "wall": wall, "cpu": cpu,
        "grads": [float(g) for g in re.findall(r"Final RMS Gradient :\s*(\S+)", out)],
        "energy": sum(float(e) for e in re.findall(r"Final Function Value :\s*(\S+)", out)),
        "evals": sum(int(n) for n in re.findall(r"Function Evaluations :\s*(\d+)", out)),
        "eval_s": sum(float(s) for s in re.findall(r"Evaluation Time :\s*(\S+) s", out)),
        "stderr": r.stderr,
    }


def main():
    args = sys.argv[1:]
    build = os.path.abspath(args.pop(0)) if args and os.path.isdir(args[0]) else \
        os.path.join(ROOT, "build-rel")
    results_file = args[args.index("--results") + 1] if "--results" in args else None
    only = None
    if "--only" in args:
        only = []
        for a in args[args.index("--only") + 1:]:
            if a.startswith("--"):
                break
            only.append(a)
    lines = []

    def say(text=""):
        print(text)
        sys.stdout.flush()
        lines.append(text)
    batch = os.path.join(build, "strandweave_batch")
    env = environment()
    adopt_orphans()
    scratch = tempfile.mkdtemp(prefix="refine_bench_")
    model500 = os.path.join(scratch, "model500.bpl")
    with open(model500, "w") as f:
        f.write(model500_bpl())
    runs = [("cloverleaf", "-global"), ("cloverleaf", "-sstrand"), ("hairpin", "-global"),
            ("hairpin", "-sstrand"), ("model500", "-sstrand")]
    files = {name: os.path.join(ROOT, "samples", "BPLfiles", name + ".bpl")
             for name in ("cloverleaf", "hairpin")}
    files["model500"] = model500
    if os.path.exists(SRP):
        files["srp522"] = SRP
        runs.append(("srp522", "-sstrand"))
    if only:
        runs = [r for r in runs if r[0] in only]
    say("%-10s %-8s %3s %7s %7s %5s %7s %7s %6s %9s %10s %8s" % (
        "model", "option", "rc", "wall s", "CPU s", "mins", "evals", "eval s", "eval%",
        "max grad", "F sum", "stem Å"))
    results = {}
    unrefined = {}
    for name, option in runs:
        bpl = files[name]
        if name not in unrefined:
            plain = os.path.join(scratch, name + "_plain")
            os.mkdir(plain)
            subprocess.run([batch, bpl, "-o", "std"], cwd=plain, env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            (pdb,) = [f for f in os.listdir(plain) if f.endswith(".std.pdb")]
            unrefined[name] = os.path.join(plain, pdb)
        folder = os.path.join(scratch, name + option)
        os.mkdir(folder)
        r = run(batch, bpl, [option], folder, env)
        out = os.path.join(folder, os.path.basename(unrefined[name]))
        r["rmsd"] = stem_rmsd(unrefined[name], out, paired(bpl)) \
            if r["status"] == 0 and os.path.exists(out) else float("nan")
        r["left"] = [f for f in os.listdir(folder) if f.startswith("tinker_work.")]
        results[(name, option)] = r
        say("%-10s %-8s %3d %7.2f %7.2f %5d %7d %7.2f %5.0f%% %9s %10.1f %8.3f%s" % (
            name, option, r["status"], r["wall"], r["cpu"], len(r["grads"]), r["evals"],
            r["eval_s"], 100.0 * r["eval_s"] / r["wall"],
            "%.4f" % max(r["grads"]) if r["grads"] else "-", r["energy"], r["rmsd"],
            "  (work folder left)" if r["left"] else ""))
    base = results.get(("cloverleaf", "-global"))
    if base:
        say()
        say("cloverleaf -global: %.2f s wall (< 5), final RMS gradient %.4f (criterion %.1f),"
            " stems moved %.3f A (< 1)" % (base["wall"], max(base["grads"] or [float("nan")]),
                                          CRITERION, base["rmsd"]))
        for name in ("model500", "srp522"):
            r = results.get((name, "-sstrand"))
            if r:
                say("%s -sstrand: %.1f x the wall time of cloverleaf -global (at most 6),"
                    " %.0f %% of its wall in evaluations (at least 50)"
                    % (name, r["wall"] / base["wall"], 100.0 * r["eval_s"] / r["wall"]))
    shutil.rmtree(scratch)
    if results_file:
        commit = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", "HEAD"], capture_output=True,
                                text=True).stdout.strip() or "unknown"
        head = ["# refine_bench.py", "# date %s, commit %s" % (time.strftime("%Y-%m-%d %H:%M"), commit), ""]
        with open(results_file, "w") as out:
            out.write("\n".join(head + lines) + "\n")


if __name__ == "__main__":
    main()
