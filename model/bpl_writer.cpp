// BPL export of a subset or a branch.
#include "model/bpl_writer.h"

#include <algorithm>

#include "model/bpl_file_links.h"
#include "model/file_io.h"
#include "model/model_files.h"
#include "model/model_store.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"

namespace {

// Entry k of the frame's current list of n pairs, or null.
const pair_rec* list_pair(const std::vector<pair_rec>& list, int n, int k) {
    // Tests the stated count and the real vector size, so a count larger than the list gives null
    // instead of a read past its end.
    return k >= 1 && k <= n && static_cast<std::size_t>(k) < list.size() ? &list[k] : nullptr;
}

// Outermost pair of stem s, or null.
const pair_rec* stem_first_pair(const frame_t& f, int s) {
    // Stems are numbered from 1, and 0 or an unknown number gives null.
    if (s < 1 || s > f.nstems || static_cast<std::size_t>(s) >= f.stems.size()) return nullptr;
    return list_pair(f.pairs, f.npairs, f.stems[s].first_pair);
}

bool choose_subset(const frame_t& f, const subset_rec& s, bpl_export* e, std::string* refusal) {
    // The export writes one continuous base range, so a subset of several segments, or of none, is
    // refused.
    if (s.nsegments != 1) {
        *refusal = format("Subset has %d segments.\nOnly one allowed.", s.nsegments);
        return false;
    }
    e->subset = true;
    e->first = s.segments[0].first;
    e->last = s.segments[0].last;
    // Copies members by their number in the frame's list and gives up at the first number the list
    // does not hold.
    auto take = [&](const std::vector<pair_rec>& list, int n, const std::int32_t* members, int count,
                    std::vector<pair_rec>* out) {
        for (int k = 0; k < count; k++) {
            const pair_rec* p = list_pair(list, n, members[k]);
            if (!p) {
                *refusal = format("The subset names pair %d, which the model does not hold.", members[k]);
                return false;
            }
            out->push_back(*p);
        }
        return true;
    };
    // A negative count reads as 0, and counts above 200 or 100 are cut to those limits.
    const int np = s.npairs < 0 ? 0 : std::min(s.npairs, 200);
    const int nt = s.ntpairs < 0 ? 0 : std::min(s.ntpairs, 100);
    return take(f.pairs, f.npairs, s.pairs, np, &e->pairs) && take(f.tpairs, f.ntpairs, s.tpairs, nt, &e->tpairs);
}

bool choose_branch(const frame_t& f, int b, bpl_export* e, std::string* refusal) {
    const pair_rec* own = stem_first_pair(f, b);
    // The partner is read only once stem_first_pair has shown that b is a valid index.
    const int partner = own ? f.stems[b].pk_partner : 0;
    const pair_rec* other = partner ? stem_first_pair(f, partner) : nullptr;
    // A partner that cannot be found refuses the export, so half a pseudoknot is not written.
    if (!own || (partner && !other)) {
        *refusal = format("The branch of stem %d is not in the model.", b);
        return false;
    }
    e->branch = b;
    e->first = own->base5;
    e->last = own->base3;
    // A pseudoknotted branch spans both stems, in chain order.
    if (other && !f.stems[b].pk_second) e->last = other->base3;
    // With stems 10-30 and 20-40 as partners, either one gives the range 10 to 40: the first stem
    // takes its end from the partner, the second its start.
    if (other && f.stems[b].pk_second) e->first = other->base5;
    // A pair is kept only when both ends lie in the range and its compact field is 0; others are
    // passed over without a message. Tertiary pairs are not collected for a branch.
    for (int k = 1; k <= f.npairs; k++) {
        const pair_rec* p = list_pair(f.pairs, f.npairs, k);
        if (p && p->compact == 0 && p->base5 >= e->first && p->base5 <= e->last && p->base3 >= e->first &&
            p->base3 <= e->last) {
            e->pairs.push_back(*p);
        }
    }
    return true;
}

bool in_range(const bpl_export& e, const pair_rec& p) {
    return p.base5 >= e.first && p.base5 <= e.last && p.base3 >= e.first && p.base3 <= e.last;
}

}  // namespace

bool choose_bpl_export(const frame_t& f, bpl_export* e, std::string* refusal) {
    *e = bpl_export{};
    const std::string name = file_name_from(field_text(f.name));
    // A selected subset goes before a branch when the frame has both.
    if (const subset_rec* s = f.selected_subset()) {
        if (!choose_subset(f, *s, e, refusal)) return false;
        // The range in the name is known only after choose_subset has filled it in.
        e->path = format("Strandweave/BPLfiles/%s_%d_%d", name.c_str(), e->first, e->last);
    } else if (f.branch_stem != 0) {
        if (!choose_branch(f, f.branch_stem, e, refusal)) return false;
        e->path = format("%s_branch%d", name.c_str(), e->branch);
    } else {
        *refusal = "Sorry. BPL files only\nfor Branches and Subsets.";
        return false;
    }
    // The text writer indexes the sequence with first - 1, so the range must start at 1 or above.
    if (e->first < 1 || e->last > f.len || e->first > e->last) {
        *refusal = format("The range %d to %d does not lie in the model (1 to %d).", e->first, e->last, f.len);
        return false;
    }
    // Subset members are chosen by number, not by position, so they may lie outside the segment.
    // After renumbering, such a pair would point outside the exported sequence.
    for (const std::vector<pair_rec>* list : {&e->pairs, &e->tpairs}) {
        for (const pair_rec& p : *list) {
            if (!in_range(*e, p)) {
                *refusal = format("The pair %d-%d lies outside bases %d to %d.", p.base5, p.base3, e->first, e->last);
                return false;
            }
        }
    }
    return true;
}

std::string bpl_export_text(const frame_t& f, const bpl_export& e) {
    const std::string name = field_text(f.name);
    std::string text = format(e.subset ? "# Subset %d to %d of " : "# Branch %d to %d of ", e.first, e.last) + name +
                       "\n> " + name + "\n";
    int written = 0;
    for (int i = e.first; i <= e.last; i++) {
        // A base without a stored letter is written as N, which keeps the later positions aligned
        // with the pair numbers.
        text += static_cast<std::size_t>(i - 1) < f.sequence.size() ? f.sequence[i - 1] : 'N';
        written++;
        // The line break is tested first because 60 is also a multiple of 10; base 60 gets a
        // newline and no blank.
        if (written % 60 == 0) text += '\n';
        else if (written % 10 == 0) text += ' ';
    }
    text += "\n$ List1\n";
    // Renumbers the bases from 1: with first 25 the shift is 24, and pair 25-40 becomes 1-16.
    const int shift = e.first - 1;
    for (const pair_rec& p : e.pairs) text += format("%d\t%d\n", p.base5 - shift, p.base3 - shift);
    // Negative numbers mark tertiary pairs for the reader, so with the same shift 30-38 is written
    // as -6 and -14.
    for (const pair_rec& p : e.tpairs) text += format("%d\t%d\n", -(p.base5 - shift), -(p.base3 - shift));
    return text;
}

int make_bpl_file(int slot) {
    const frame_t* f = current_frame(slot);
    if (!f) {
        confirm_msg("NO Model to write!");
        return 0;
    }
    bpl_export e;
    std::string why;
    if (!choose_bpl_export(*f, &e, &why)) {
        confirm_msg(why);
        return 0;
    }
    const std::size_t cut = e.path.rfind('/');
    // Only the part after the last '/' is tested, because a subset's path carries its folder.
    if (!is_plain_file_name(cut == std::string::npos ? e.path : e.path.substr(cut + 1))) {
        confirm_msg("Cannot write the BPL file '" + e.path + "': " + BAD_FILE_NAME_TEXT);
        return 0;
    }
    // A branch file goes to the working directory and needs no folder; for a subset the folders
    // are made only after the choice and the name have passed.
    if (e.subset && !mk_dirs_BPLfiles()) {
        confirm_msg("Cannot write the BPL file '" + e.path + "': the folder Strandweave/BPLfiles cannot be made.");
        return 0;
    }
    std::string err;
    if (!write_file_atomic(e.path, bpl_export_text(*f, e), &err)) {
        confirm_msg("Cannot write the BPL file '" + e.path + "': " + err);
        return 0;
    }
    confirm_msg("New BPL file is '" + e.path + "'");
    return 1;
}
