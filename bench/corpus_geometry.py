#!/usr/bin/python3
"""Models every BPL file of a folder with the batch program and reports the
geometry of each model (tools/geometry_check.py) and the time it took.

    corpus_geometry.py BATCH_PROGRAM BPL_FOLDER [--jobs N] [--sstrand]
                       [--only-pseudoknots] [--keep DIR]

One line per file: exit status, seconds, the pairs kept as tertiary, the
largest C1'-C1' of a pair, links over 2 A, junctions of no nucleotide that
are open, loops beyond reach, heavy-atom contacts, links threading a third
nucleotide, overlapping heavy atoms, overlapping atoms of which one is a
hydrogen.
Then a summary. With
--sstrand every model is built with -sstrand (slow: one Tinker job per
single strand). The four configuration variables are taken from the
environment (scripts/common.sh sets them).
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tools'))
import geometry_check  # noqa: E402


def has_crossing_pairs(bpl):
    for _, pairs in geometry_check.read_bpl_lists(bpl):
        for a, b in pairs:
            for c, d in pairs:
                if a < c < b < d:
                    return True
    return False


def model_one(program, bpl, args, keep):
    work = tempfile.mkdtemp(prefix='corpus_geometry.')
    try:
        cmd = [program, bpl] + (['-sstrand'] if args.sstrand else [])
        t0 = time.monotonic()
        run = subprocess.run(cmd, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             text=True, errors='replace', timeout=3600)
        secs = time.monotonic() - t0
        log = os.path.join(work, 'batch.log')
        with open(log, 'w') as f:
            f.write(run.stderr)
        result = {'rc': run.returncode, 'secs': secs, 'models': [], 'message': ''}
        if run.returncode != 0:
            lines = [l for l in run.stderr.splitlines() if l.strip() and not l.startswith('stem ')]
            result['message'] = lines[-1] if lines else ''
        for name, pairs in geometry_check.read_bpl_lists(bpl):
            base = os.path.splitext(os.path.basename(bpl))[0].split('.')[0]
            pdb = os.path.join(work, '%s_%s.tinker.pdb' % (base, name))
            if not os.path.exists(pdb):
                continue
            demoted = geometry_check.demoted_pairs(run.stderr, pairs)
            rep = geometry_check.Report(pdb, [p for p in pairs if p not in demoted])
            loops = rep.loops()
            result['models'].append({
                'tertiary': len(demoted),
                'c1_max': max((d for _, _, d in rep.pair_distances()), default=0.0),
                'long_links': len(rep.long_links()),
                'junction_gaps': sum(1 for l in loops if l[2] == 0 and l[3] > geometry_check.LINK_MAX),
                'unspannable': sum(1 for l in loops if l[3] > geometry_check.STEP_SPAN * (l[2] + 1)),
                'contacts': len(rep.contacts()),
                'threaded': len(rep.threaded_links()),
                'overlaps': len(rep.overlaps()),
                'h_overlaps': len(rep.hydrogen_overlaps()),
                'bent': len(rep.phosphates()[0]),
                'folded': len(rep.phosphates()[1]),
            })
        if keep:
            dest = os.path.join(keep, os.path.basename(bpl))
            shutil.rmtree(dest, ignore_errors=True)
            shutil.copytree(work, dest)
        return result
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('program')
    ap.add_argument('folder')
    ap.add_argument('--jobs', type=int, default=2)
    ap.add_argument('--sstrand', action='store_true')
    ap.add_argument('--only-pseudoknots', action='store_true')
    ap.add_argument('--keep', help='copy each working folder here')
    args = ap.parse_args()
    program = os.path.abspath(args.program)
    files = sorted(os.path.join(args.folder, f) for f in os.listdir(args.folder) if f.endswith('.bpl'))
    pk = {f: has_crossing_pairs(f) for f in files}
    if args.only_pseudoknots:
        files = [f for f in files if pk[f]]

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = dict(zip(files, pool.map(lambda f: model_one(program, f, args, args.keep), files)))

    print('%-48s %2s %7s %3s %6s %5s %5s %5s %6s' % ('file', 'rc', 'seconds', 'pk', 'tert', 'c1max',
                                                  'links', 'junct', 'unspan'), 'contacts threaded overlaps h_overl')
    total = {'modelled': 0, 'refused': 0, 'tertiary': 0, 'long_links': 0, 'junction_gaps': 0,
             'unspannable': 0, 'contacts': 0, 'threaded': 0, 'overlaps': 0, 'h_overlaps': 0, 'files_unspannable': 0,
             'files_overlapping': 0, 'files_long_links': 0}
    worst = 0.0
    for f in files:
        r = results[f]
        name = os.path.basename(f)[:48]
        worst = max(worst, r['secs'])
        if r['rc'] != 0 or not r['models']:
            total['refused'] += 1
            print('%-48s %2d %7.3f %3s  refused: %s' % (name, r['rc'], r['secs'], 'pk' if pk[f] else '',
                                                       r['message']))
            continue
        total['modelled'] += 1
        for m in r['models']:
            for k in ('tertiary', 'long_links', 'junction_gaps', 'unspannable', 'contacts', 'threaded',
                      'overlaps', 'h_overlaps'):
                total[k] += m[k]
            for k in ('unspannable', 'overlaps', 'long_links'):
                if m[k]:
                    total['files_' + ('overlapping' if k == 'overlaps' else k)] += 1
            print('%-48s %2d %7.3f %3s %6d %5.2f %5d %5d %6d %8d %8d %8d %7d' % (
                name, r['rc'], r['secs'], 'pk' if pk[f] else '', m['tertiary'], m['c1_max'],
                m['long_links'], m['junction_gaps'], m['unspannable'], m['contacts'], m['threaded'],
                m['overlaps'], m['h_overlaps']))
    print('\nsummary: %d files, %d modelled, %d refused; slowest %.3f s' % (
        len(files), total['modelled'], total['refused'], worst))
    print('pairs kept as tertiary %d; links over 2 A %d (in %d models); open junctions %d; '
          'loops beyond reach %d (in %d models); heavy-atom contacts %d; links threading a nucleotide %d; '
          'overlapping atoms %d '
          '(in %d models); overlapping atoms with a hydrogen %d' % (
              total['tertiary'], total['long_links'], total['files_long_links'], total['junction_gaps'],
              total['unspannable'], total['files_unspannable'], total['contacts'], total['threaded'],
              total['overlaps'],
              total['files_overlapping'], total['h_overlaps']))


if __name__ == '__main__':
    main()
