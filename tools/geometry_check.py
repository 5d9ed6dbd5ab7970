#!/usr/bin/python3
"""Geometry of a written model against its BPL file.

    geometry_check.py MODEL.pdb FILE.bpl [--list NAME] [--log BATCH_STDERR] [--quiet]

Reports the C1'-C1' distance of every secondary pair, the O3'-P links inside
stems (between two directly stacked pairs), every backbone link over 2 A,
heavy-atom contacts under 2.2 A between nucleotides that are not chain
neighbours and between chain neighbours (the atoms about their link aside:
C4', C3', C2', O3' before it, P, OP1, OP2, O5', C5' after it), heavy atoms
of a nucleotide's base or of its sugar beyond C4' within 2.2 A of its own
phosphate, links
that pass within 1.5 A of a heavy atom of a third
nucleotide (a strand threaded between its atoms), overlapping heavy atoms
(under 1.0 A) of any two nucleotides and overlapping atoms of which one is
a hydrogen, links whose phosphate is bent (C3'-O3'-P or O3'-P-O5' more
than 20 degrees from 120 and 104) or folded (the O3' within 2.2 A of OP1 or
OP2 of the next phosphate), and
for every loop (a run of n unpaired nucleotides between two
paired ones, n >= 0) whether the O3' before it can reach the P after it in
n + 1 steps of at most 6 A. The last line is a summary of key=value words
that tests read.

Pairs the batch program kept as tertiary contacts (its warning lines
"pairs A-B (K pairs), ... kept as tertiary contacts: ...", read from --log)
count as unpaired, as they are in the model; the links of the loops it
names as left open ("loops left open: A-B (K nt), ...") are counted apart
in the summary (long_unnamed, bent_unnamed, folded_unnamed leave them out). Reads PDB files of every
flavour the programs write (O3* or O3' names). Needs gemmi.
"""
import argparse
import math
import re
import sys

import gemmi

LINK_MAX = 2.0       # A, a closed O3'-P bond
CONTACT_MIN = 2.2    # A, heavy atoms of nucleotides that are not neighbours
OVERLAP_MAX = 1.0    # A, heavy atoms of any two nucleotides that overlap
THREAD_GAP = 1.5     # A, a link this close to a third nucleotide's heavy atom threads it
STEP_SPAN = 6.0      # A, reach of one backbone step across a loop
AFORM = (10.4, 11.0)  # A, C1'-C1' of a Watson-Crick pair
LINK_ANGLES = (120.0, 104.0)  # degrees, C3'-O3'-P and O3'-P-O5'
BENT = 20.0          # degrees off those angles
FOLDED = 2.2         # A, O3' to a non-bridging oxygen of the next phosphate
LINK5 = {"C4'", "C3'", "C2'", "O3'"}             # a link's atoms before it ...
LINK3 = {"P", "OP1", "OP2", "O5'", "C5'"}        # ... and after it
PHOSPHATE = {"P", "OP1", "OP2"}
NEAR_SUGAR = {"O5'", "C5'", "C4'"}               # O5' to C4', next to the phosphate


def read_bpl_lists(path):
    """The secondary pairs of every list of a BPL file: [(name, [(i, j)])]."""
    lists = []
    with open(path) as f:
        for line in f:
            if line.startswith('$'):
                words = line[1:].split()
                lists.append((words[0][:35] if words else '', []))
                continue
            if not lists:
                continue
            nums = []
            for w in line.split():
                try:
                    nums.append(int(w))
                except ValueError:
                    break
                if len(nums) == 3:
                    break
            if len(nums) < 2:
                continue
            i, j = nums[0], nums[1]
            k = nums[2] if len(nums) == 3 else 1
            if i < 0 or j < 0 or i >= j:
                continue  # tertiary pairs and ignored lines
            lists[-1][1].extend((i + m, j - m) for m in range(k))
    return [(name, sorted(pairs)) for name, pairs in lists]


def open_loop_links(log_text):
    """The links inside the loops the build named as left open (its warning
    line "loops left open: A-B (K nt), ..."): every i of a link i, i+1 with
    A <= i < B."""
    out = set()
    for line in log_text.splitlines():
        m = re.match(r'loops left open: (.*)', line)
        if m:
            for a, b in re.findall(r'(\d+)-(\d+) \(\d+ nt\)', m.group(1)):
                out.update(range(int(a), int(b)))
    return out


def demoted_pairs(log_text, pairs):
    """Pairs named by the tertiary-contact warnings: each item "A-B (K pairs)"
    stands for K consecutive entries of the sorted list from the pair A-B."""
    out = set()
    index = {p: k for k, p in enumerate(pairs)}
    for line in log_text.splitlines():
        m = re.match(r'pairs (.*) kept as tertiary contacts', line)
        if not m:
            continue
        for a, b, k in re.findall(r'(\d+)-(\d+) \((\d+) pairs?\)', m.group(1)):
            start = index.get((int(a), int(b)))
            if start is not None:
                out.update(pairs[start:start + int(k)])
    return out


def atom(res, name):
    for n in (name, name.replace("'", '*')):
        a = res.find_atom(n, '*')
        if a:
            return a
    return None


def canonical(name):
    """An atom name as the standard flavour writes it (O3' for O3*, OP1 for O1P)."""
    return {'O1P': 'OP1', 'O2P': 'OP2'}.get(name, name).replace('*', "'")


def dist(a, b):
    return a.pos.dist(b.pos)


def is_heavy(a):
    name = a.name.lstrip('0123456789')
    return not name.startswith('H')


class Report:
    def __init__(self, model_path, pairs):
        st = gemmi.read_structure(model_path)
        self.res = {}
        for ch in st[0]:
            for r in ch:
                self.res[r.seqid.num] = r
            break  # the first chain is the molecule
        self.n = max(self.res) if self.res else 0
        self.pairs = [p for p in pairs if p[0] in self.res and p[1] in self.res]
        self.paired = set()
        for i, j in self.pairs:
            self.paired.update((i, j))

    def link(self, i):
        """O3'(i)-P(i+1), or None when an atom is missing."""
        if i not in self.res or i + 1 not in self.res:
            return None
        o3, p = atom(self.res[i], "O3'"), atom(self.res[i + 1], 'P')
        return dist(o3, p) if o3 and p else None

    def phosphates(self):
        """(bent, folded): links O3'(i)-P(i+1) with an angle more than
        BENT off LINK_ANGLES, as (i, C3'-O3'-P, O3'-P-O5'), and links whose
        O3' lies within FOLDED of OP1 or OP2 of P(i+1), as (i, d)."""
        bent, folded = [], []
        for i in sorted(self.res):
            if i + 1 not in self.res:
                continue
            r, s = self.res[i], self.res[i + 1]
            c3, o3, p, o5 = atom(r, "C3'"), atom(r, "O3'"), atom(s, 'P'), atom(s, "O5'")
            if not (o3 and p):
                continue
            if c3 and o5:
                a1 = math.degrees(gemmi.calculate_angle(c3.pos, o3.pos, p.pos))
                a2 = math.degrees(gemmi.calculate_angle(o3.pos, p.pos, o5.pos))
                if abs(a1 - LINK_ANGLES[0]) > BENT or abs(a2 - LINK_ANGLES[1]) > BENT:
                    bent.append((i, a1, a2))
            ops = [atom(s, n) for n in ('OP1', 'OP2', 'O1P', 'O2P')]
            ds = [dist(o3, x) for x in ops if x]
            if ds and min(ds) < FOLDED:
                folded.append((i, min(ds)))
        return bent, folded

    def pair_distances(self):
        out = []
        for i, j in self.pairs:
            a, b = atom(self.res[i], "C1'"), atom(self.res[j], "C1'")
            if a and b:
                out.append((i, j, dist(a, b)))
        return out

    def stem_links(self):
        """Links between two directly stacked pairs (i, j), (i+1, j-1)."""
        ps = set(self.pairs)
        out = []
        for i, j in self.pairs:
            if (i + 1, j - 1) in ps:
                for k in (i, j - 1):
                    d = self.link(k)
                    if d is not None:
                        out.append((k, d))
        return out

    def long_links(self):
        out = []
        for i in sorted(self.res):
            d = self.link(i)
            if d is not None and d > LINK_MAX:
                out.append((i, d))
        return out

    def loops(self):
        """(first, last, n, O3'(first)-P(last)) for every run of n >= 0
        unpaired nucleotides between paired ones first and last, except the
        step between two stacked pairs of one stem."""
        ps = set(self.pairs)
        partner = {}
        for i, j in self.pairs:
            partner[i], partner[j] = j, i
        seq = sorted(self.paired)
        out = []
        for a, b in zip(seq, seq[1:]):
            if b == a + 1 and partner[a] - 1 == partner[b]:
                continue  # a step inside a stem
            o3, p = atom(self.res[a], "O3'"), atom(self.res[b], 'P')
            if o3 and p:
                out.append((a, b, b - a - 1, dist(o3, p)))
        return out

    def search(self):
        """The molecule alone, and a neighbour search over its atoms."""
        if not hasattr(self, '_search'):
            st = gemmi.Structure()
            model = gemmi.Model('1')
            ch = gemmi.Chain('A')
            for num in sorted(self.res):
                ch.add_residue(self.res[num])
            model.add_chain(ch)
            st.add_model(model)
            st.setup_entities()
            self._search = (st, gemmi.NeighborSearch(st[0], st.cell, 5).populate())
        return self._search

    def threaded_links(self):
        """(i, j, d) for every link O3'(i)-P(i+1) that passes within
        THREAD_GAP of a heavy atom of a third nucleotide j (d: how close)."""
        st, ns = self.search()
        out = []
        for i in sorted(self.res):
            if i + 1 not in self.res:
                continue
            o3, p = atom(self.res[i], "O3'"), atom(self.res[i + 1], 'P')
            if not o3 or not p:
                continue
            a, b = o3.pos, p.pos
            ab = b - a
            l2 = ab.dot(ab)
            steps = 1 + int(a.dist(b) / 0.5)
            best = None
            for s in range(steps + 1):
                q = a + ab * (s / steps)
                for m in ns.find_atoms(q, '\0', radius=THREAD_GAP + 0.5):
                    cra = m.to_cra(st[0])
                    j = cra.residue.seqid.num
                    if j in (i, i + 1) or not is_heavy(cra.atom):
                        continue
                    x = cra.atom.pos
                    t = min(1.0, max(0.0, (x - a).dot(ab) / l2)) if l2 > 0 else 0.0
                    d = x.dist(a + ab * t)
                    if d < THREAD_GAP and (best is None or d < best[2]):
                        best = (i, j, d)
            if best:
                out.append(best)
        return out

    def close_atoms(self, radius, skip_neighbours, hydrogens=False):
        """(i, atom, j, atom, d) for heavy atoms of nucleotides i < j closer
        than radius; with skip_neighbours, j > i + 1 only; with hydrogens,
        pairs of which at least one atom is a hydrogen instead."""
        st, ns = self.search()
        out = []
        chain = st[0][0]
        for r in chain:
            for a in r:
                if not hydrogens and not is_heavy(a):
                    continue
                for m in ns.find_atoms(a.pos, '\0', radius=radius):
                    cra = m.to_cra(st[0])
                    other = cra.residue.seqid.num
                    if other <= r.seqid.num + (1 if skip_neighbours else 0):
                        continue
                    if (is_heavy(a) and is_heavy(cra.atom)) if hydrogens else not is_heavy(cra.atom):
                        continue
                    d = a.pos.dist(cra.atom.pos)
                    if d < radius:
                        out.append((r.seqid.num, a.name, other, cra.atom.name, d))
        return out

    def contacts(self):
        return self.close_atoms(CONTACT_MIN, True)

    def own_contacts(self):
        """(i, atom, i, atom, d) for heavy atoms of the base (no prime in
        their names) or of the sugar beyond C4' within CONTACT_MIN of P, OP1
        or OP2 of their own nucleotide."""
        out = []
        for i in sorted(self.res):
            r = self.res[i]
            for a in r:
                if canonical(a.name) not in PHOSPHATE:
                    continue
                for b in r:
                    name = canonical(b.name)
                    if name in PHOSPHATE or name in NEAR_SUGAR or not is_heavy(b):
                        continue
                    d = dist(a, b)
                    if d < CONTACT_MIN:
                        out.append((i, a.name, i, b.name, d))
        return out

    def next_contacts(self):
        """The heavy-atom contacts of chain neighbours i, i + 1, the pairs
        about their link (LINK5 of i, LINK3 of i + 1) aside."""
        return [c for c in self.close_atoms(CONTACT_MIN, False)
                if c[2] == c[0] + 1 and not (canonical(c[1]) in LINK5 and canonical(c[3]) in LINK3)]

    def overlaps(self):
        return self.close_atoms(OVERLAP_MAX, False)

    def hydrogen_overlaps(self):
        """Hydrogens of two nucleotides (or a hydrogen and a heavy atom)
        closer than OVERLAP_MAX."""
        return self.close_atoms(OVERLAP_MAX, False, hydrogens=True)

def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('model')
    ap.add_argument('bpl')
    ap.add_argument('--list', help='the base-pair list (default: the first)')
    ap.add_argument('--log', help="the batch program's standard error")
    ap.add_argument('--quiet', action='store_true', help='the summary line only')
    args = ap.parse_args()

    lists = read_bpl_lists(args.bpl)
    chosen = [l for l in lists if args.list is None or l[0] == args.list]
    if not chosen:
        sys.exit("%s: no list '%s'" % (args.bpl, args.list))
    pairs = chosen[0][1]
    demoted, left_open = set(), set()
    if args.log:
        with open(args.log) as f:
            log_text = f.read()
        demoted = demoted_pairs(log_text, pairs)
        left_open = open_loop_links(log_text)
    rep = Report(args.model, [p for p in pairs if p not in demoted])

    c1 = rep.pair_distances()
    stem = rep.stem_links()
    longl = rep.long_links()
    loops = rep.loops()
    far = [l for l in loops if l[3] > STEP_SPAN * (l[2] + 1)]
    junctions = [l for l in loops if l[2] == 0 and l[3] > LINK_MAX]
    contacts = rep.contacts()
    next_contacts = rep.next_contacts()
    own_contacts = rep.own_contacts()
    threaded = rep.threaded_links()
    overlaps = rep.overlaps()
    h_overlaps = rep.hydrogen_overlaps()
    bent, folded = rep.phosphates()
    off_aform = [p for p in c1 if not AFORM[0] <= p[2] <= AFORM[1]]

    out = []
    if not args.quiet:
        out.append("model %s: %d nucleotides, %d pairs (%d kept as tertiary)"
                   % (args.model, rep.n, len(rep.pairs), len(demoted)))
        if c1:
            ds = [p[2] for p in c1]
            out.append("C1'-C1' of pairs: min %.2f, max %.2f, mean %.2f; %d outside %.1f-%.1f"
                       % (min(ds), max(ds), sum(ds) / len(ds), len(off_aform), AFORM[0], AFORM[1]))
            out += ["  pair %d-%d: %.2f" % p for p in off_aform[:20]]
        if stem:
            out.append("O3'-P inside stems: %d links, max %.2f" % (len(stem), max(d for _, d in stem)))
        out.append("backbone links over %.1f A: %d" % (LINK_MAX, len(longl)))
        out += ["  %d-%d: %.2f" % (i, i + 1, d) for i, d in longl]
        out.append("loops: %d, %d beyond reach (%.0f A per step)" % (len(loops), len(far), STEP_SPAN))
        out += ["  %d..%d (%d nt): %.2f, reach %.1f" % (a, b, n, d, STEP_SPAN * (n + 1))
                for a, b, n, d in far]
        out.append("links threading a third nucleotide (within %.1f A): %d" % (THREAD_GAP, len(threaded)))
        out += ["  %d-%d by %d: %.2f" % (i, i + 1, j, d) for i, j, d in threaded]
        out.append("heavy-atom contacts under %.1f A: %d" % (CONTACT_MIN, len(contacts)))
        out += ["  %d %s - %d %s: %.2f" % c for c in contacts[:20]]
        out.append("heavy-atom contacts under %.1f A between chain neighbours: %d" % (CONTACT_MIN, len(next_contacts)))
        out += ["  %d %s - %d %s: %.2f" % c for c in next_contacts[:20]]
        out.append("heavy atoms of a base or a sugar within %.1f A of their own phosphate: %d"
                   % (CONTACT_MIN, len(own_contacts)))
        out += ["  %d %s - %d %s: %.2f" % c for c in own_contacts[:20]]
        out.append("overlapping heavy atoms under %.1f A: %d" % (OVERLAP_MAX, len(overlaps)))
        out += ["  %d %s - %d %s: %.2f" % c for c in overlaps[:20]]
        out.append("overlapping atoms with a hydrogen under %.1f A: %d" % (OVERLAP_MAX, len(h_overlaps)))
        out += ["  %d %s - %d %s: %.2f" % c for c in h_overlaps[:20]]
        out.append("bent phosphates (over %.0f degrees off %.0f, %.0f): %d"
                   % (BENT, LINK_ANGLES[0], LINK_ANGLES[1], len(bent)))
        out += ["  %d-%d: C3'-O3'-P %.1f, O3'-P-O5' %.1f" % (i, i + 1, a1, a2) for i, a1, a2 in bent[:20]]
        out.append("folded phosphates (O3' within %.1f A of OP1/OP2): %d" % (FOLDED, len(folded)))
        out += ["  %d-%d: %.2f" % (i, i + 1, d) for i, d in folded[:20]]
    summary = {
        'nucleotides': rep.n,
        'pairs': len(rep.pairs),
        'tertiary': len(demoted),
        'c1_min': min((p[2] for p in c1), default=0.0),
        'c1_max': max((p[2] for p in c1), default=0.0),
        'off_aform': len(off_aform),
        'stem_link_max': max((d for _, d in stem), default=0.0),
        'long_links': len(longl),
        'link_max': max((d for _, d in longl), default=0.0),
        'junction_gaps': len(junctions),
        'loops': len(loops),
        'unspannable': len(far),
        'contacts': len(contacts),
        'next_contacts': len(next_contacts),
        'own_contacts': len(own_contacts),
        'threaded': len(threaded),
        'overlaps': len(overlaps),
        'h_overlaps': len(h_overlaps),
        'bent': len(bent),
        'folded': len(folded),
        # Links of loops the build did not name as left open.
        'open_loops_links': len(left_open),
        'long_unnamed': sum(1 for i, _ in longl if i not in left_open),
        'bent_unnamed': sum(1 for b in bent if b[0] not in left_open),
        'folded_unnamed': sum(1 for f in folded if f[0] not in left_open),
    }
    out.append('summary ' + ' '.join(
        '%s=%s' % (k, ('%.2f' % v) if isinstance(v, float) else v) for k, v in summary.items()))
    print('\n'.join(out))


if __name__ == '__main__':
    main()
