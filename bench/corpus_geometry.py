#!/usr/bin/python3
"""Models every BPL file of a folder with the batch program and reports the
geometry of each model (tools/geometry_check.py) and the time it took.

    corpus_geometry.py BATCH_PROGRAM BPL_FOLDER [--jobs N] [--sstrand]
                       [--only-pseudoknots] [--keep DIR] [--results FILE]

One line per model: exit status, seconds, the pairs kept as tertiary, the
largest C1'-C1' of a pair, links over 2 A, loops the run names as left open,
links over 2 A and bent or folded phosphates outside those loops, loops
beyond reach, heavy-atom contacts (of nucleotides apart, of chain
neighbours, of a phosphate and its own nucleotide), links threading a third
nucleotide, overlapping heavy atoms, overlapping atoms of which one is a
hydrogen.
Then a summary, the heavy-atom contacts of nucleotides apart by where they
lie (between two paired nucleotides, a loop nucleotide and a paired one, two
loop nucleotides), and the files, seconds and those contacts of each family
(the first word of the file names). With --results the table and the
summary are also written to FILE, headed by the date, the commit of the
repository and the command.
With --sstrand every model is built with -sstrand (slow: one Tinker job per
single strand). The four configuration variables are taken from the
environment (scripts/common.sh sets them).
"""
import argparse
import concurrent.futures
import functools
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
            left_open = geometry_check.open_loop_links(run.stderr)
            rep = geometry_check.Report(pdb, [p for p in pairs if p not in demoted])
            paired = rep.paired
            contacts = rep.contacts()
            loops = rep.loops()
            long_links = rep.long_links()
            bent, folded = rep.phosphates()
            result['models'].append({
                'tertiary': len(demoted),
                'c1_max': max((d for _, _, d in rep.pair_distances()), default=0.0),
                'long_links': len(long_links),
                'loops': len(loops),
                'open_loops': len(re.findall(r'\d+-\d+ \(\d+ nt\)',
                                             ''.join(l for l in run.stderr.splitlines(True)
                                                     if l.startswith('loops left open:')))),
                'long_unnamed': sum(1 for i, _ in long_links if i not in left_open),
                'bent_unnamed': sum(1 for b in bent if b[0] not in left_open),
                'folded_unnamed': sum(1 for f in folded if f[0] not in left_open),
                'junction_gaps': sum(1 for l in loops if l[2] == 0 and l[3] > geometry_check.LINK_MAX),
                'unspannable': sum(1 for l in loops if l[3] > geometry_check.STEP_SPAN * (l[2] + 1)),
                'contacts': len(contacts),
                'paired_contacts': sum(1 for c in contacts if c[0] in paired and c[2] in paired),
                'loop_loop_contacts': sum(1 for c in contacts if c[0] not in paired and c[2] not in paired),
                'next_contacts': len(rep.next_contacts()),
                'own_contacts': len(rep.own_contacts()),
                'threaded': len(rep.threaded_links()),
                'overlaps': len(rep.overlaps()),
                'h_overlaps': len(rep.hydrogen_overlaps()),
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
    ap.add_argument('--results', help='also write the table and the summary to this file')
    args = ap.parse_args()
    program = os.path.abspath(args.program)
    folder = os.path.abspath(args.folder)
    files = sorted(os.path.join(folder, f) for f in os.listdir(folder) if f.endswith('.bpl'))
    pk = {f: has_crossing_pairs(f) for f in files}
    if args.only_pseudoknots:
        files = [f for f in files if pk[f]]

    # Processes, not threads: the geometry checks are Python and would share one interpreter lock.
    with concurrent.futures.ProcessPoolExecutor(max_workers=args.jobs) as pool:
        results = dict(zip(files, pool.map(functools.partial(model_one, program, args=args, keep=args.keep), files)))

    columns = ('tertiary', 'long_links', 'open_loops', 'long_unnamed', 'bent_unnamed', 'folded_unnamed',
               'unspannable', 'contacts', 'next_contacts', 'own_contacts', 'threaded', 'overlaps', 'h_overlaps')
    lines = ['%-48s %2s %7s %3s %5s ' % ('file', 'rc', 'seconds', 'pk', 'c1max') +
             ' '.join('%8s' % c[:8] for c in columns)]
    summed = columns + ('paired_contacts', 'loop_loop_contacts')
    total = {c: 0 for c in summed}
    # Families by the first word of the file name (tmRNA_..., 16s_...).
    family = {}
    total.update({'modelled': 0, 'refused': 0, 'loops': 0, 'seconds': 0.0})
    worst = 0.0
    for f in files:
        r = results[f]
        name = os.path.basename(f)[:48]
        worst = max(worst, r['secs'])
        total['seconds'] += r['secs']
        fam = family.setdefault(os.path.basename(f).split('_')[0], {'files': 0, 'seconds': 0.0, 'contacts': 0})
        fam['files'] += 1
        fam['seconds'] += r['secs']
        if r['rc'] != 0 or not r['models']:
            total['refused'] += 1
            lines.append('%-48s %2d %7.3f %3s  refused: %s' % (name, r['rc'], r['secs'], 'pk' if pk[f] else '',
                                                              r['message']))
            continue
        total['modelled'] += 1
        for m in r['models']:
            for c in summed:
                total[c] += m[c]
            fam['contacts'] += m['contacts']
            total['loops'] += m['loops']
            lines.append('%-48s %2d %7.3f %3s %5.2f ' % (name, r['rc'], r['secs'], 'pk' if pk[f] else '', m['c1_max']) +
                         ' '.join('%8d' % m[c] for c in columns))
    lines.append('')
    lines.append('summary: %d files, %d modelled, %d refused; %.1f s in all, slowest %.3f s' % (
        len(files), total['modelled'], total['refused'], total['seconds'], worst))
    lines.append('loops %d; named as left open %d; links over 2 A %d (outside the named loops %d); '
                 'bent phosphates outside them %d, folded %d; loops beyond reach %d; pairs kept as tertiary %d; '
                 'heavy-atom contacts %d (of chain neighbours %d, of a phosphate and its own nucleotide %d); '
                 'links threading a nucleotide %d; overlapping heavy atoms %d; '
                 'overlapping atoms with a hydrogen %d' % (
                     total['loops'], total['open_loops'], total['long_links'], total['long_unnamed'],
                     total['bent_unnamed'], total['folded_unnamed'], total['unspannable'], total['tertiary'],
                     total['contacts'], total['next_contacts'], total['own_contacts'], total['threaded'],
                     total['overlaps'], total['h_overlaps']))
    lines.append('heavy-atom contacts of nucleotides apart by where they lie: %d between two paired nucleotides, '
                 '%d between a loop nucleotide and a paired one, %d between two loop nucleotides' % (
                     total['paired_contacts'], total['contacts'] - total['paired_contacts'] - total['loop_loop_contacts'],
                     total['loop_loop_contacts']))
    lines.append('by family (files, seconds, heavy-atom contacts of nucleotides apart): ' + '; '.join(
        '%s %d, %.1f s, %d' % (k, v['files'], v['seconds'], v['contacts'])
        for k, v in sorted(family.items(), key=lambda kv: -kv[1]['seconds'])))
    print('\n'.join(lines))
    if args.results:
        repo = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
        commit = subprocess.run(['git', '-C', repo, 'rev-parse', '--short', 'HEAD'], capture_output=True,
                                text=True).stdout.strip() or 'unknown'
        head = ['# corpus_geometry.py %s %s' % (os.path.basename(args.program), os.path.basename(
                    os.path.abspath(args.folder))) + (' --sstrand' if args.sstrand else '') +
                (' --only-pseudoknots' if args.only_pseudoknots else ''),
                '# date %s, commit %s, %d jobs at once' % (time.strftime('%Y-%m-%d %H:%M'), commit, args.jobs), '']
        with open(args.results, 'w') as out:
            out.write('\n'.join(head + lines) + '\n')


if __name__ == '__main__':
    main()
