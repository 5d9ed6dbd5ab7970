// Loop refinement runs with Tinker.
#include "modelling/loop_refine.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "model/geometry.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/frame_access.h"
#include "modelling/sstrand_refine.h"
#include "modelling/tinker_job.h"
#include "modelling/tinker_readback.h"
#include "modelling/tinker_run.h"

using namespace modelling_detail;

// Finds the loops of the bound frame's stem tree and refines them one after another.
// get_loop_space fills this list through the recursive define_loops, and minimize_loops then steps
// through it, handing each index to minimize_current_loop by way of current_loop. That index
// starts at 0 and is checked against the list before use, because the list can be emptied while a
// run waits.
std::vector<loop_rec> loops;
int current_loop = 0;
// Set by minimize_current_loop: 0 for one strand between the bases of its closing pair, 1 for one
// strand ending elsewhere, 2 for two strands, 3 for more.
int loop_type = 0;

namespace {

int loop_cnt = 0;

refine_stepper stepper(loop_step_words);

// define_loops returns nothing and calls itself, so add_strand reports a full loop through this
// flag. get_loop_space clears it before the search and reads it afterwards.
bool overflow = false;  // a loop of the current definition has too many strands

frame_t* bound() { return rna_tinker_frame(); }

// 0 stands for no partner and also for a stem that is not in order.
int partner(const frame_t* f, int c) { return stem_ok(f, c) ? f->stems[c].pk_partner : 0; }

bool pair_ok(const frame_t* f, int p) { return p >= 0 && size_t(p) < f->pairs.size(); }

// From last_pair outwards (towards first_pair) past compacted pairs.
int inner_uncompacted(const frame_t* f, int last_pair, int first_pair) {
    // With pairs 5 to 9, of which 9 and 8 are compacted, the result is 7. The walk ends at
    // first_pair even when that pair is compacted too.
    int p = last_pair;
    while (p > first_pair && pair_ok(f, p) && f->pairs[p].compact == 1) p--;
    return p;
}

// From first_pair inwards (towards last_pair) past compacted pairs.
int outer_uncompacted(const frame_t* f, int first_pair, int last_pair) {
    int p = first_pair;
    while (p < last_pair && pair_ok(f, p) && f->pairs[p].compact == 1) p++;
    return p;
}

// Neither this nor Fstar checks the stem, so callers must have passed it through stem_ok.
int Lstar(const frame_t* f, int s) { return inner_uncompacted(f, f->stems[s].last_pair, f->stems[s].first_pair); }
int Fstar(const frame_t* f, int s) { return outer_uncompacted(f, f->stems[s].first_pair, f->stems[s].last_pair); }

bool add_strand(loop_rec& L, int first, int last) {
    if (L.nsegs >= MAX_LOOP_STRANDS) {
        overflow = true;
        return false;
    }
    color_segment_rec& s = L.segs[L.nsegs++];
    std::memset(&s, 0, sizeof s);
    s.first = std::int16_t(first);
    s.last = std::int16_t(last);
    return true;
}

void add_loop(const loop_rec& L) {
    loops.push_back(L);
    loop_cnt++;
}

std::string fmt(const char* f, int a, int b) {
    char buf[128];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

void redraw_B() { slot_changed(1, slot_change::frames_changed); }

}  // namespace

std::string loop_base(int i) { return "loop_" + std::to_string(i + 1); }

refine_stepper& loop_stepper() { return stepper; }

// Gives the number of loops to expect, used only to reserve space; the list itself decides the
// final count.
int get_nloops(int s) {
    frame_t* f = bound();
    if (!f || !stem_ok(f, s)) return 0;
    const stem_t& S = f->stems[s];
    int n = 0;
    for (int k = 0; k < S.nincl && k < 20; k++) {
        const int c = S.incl[k];
        // Skips the stem itself and, for the second stem of a pseudoknot, its partner. Otherwise
        // the recursion could come back to a stem it is still working on. define_loops skips the
        // same ones.
        if ((S.pk_second && c == S.pk_partner) || c == s) continue;
        n += get_nloops(c);
    }
    // A stem of r regions has r - 1 interior loops between them and one loop closed by its
    // innermost pair, r in all. Stem 0 closes none.
    if (s != 0) n += S.nregions;
    return n;
}

void define_loops(int s) {
    frame_t* f = bound();
    if (!f || !stem_ok(f, s)) return;
    const stem_t& S = f->stems[s];
    const int n = S.nincl < 20 ? S.nincl : 20;
    for (int k = 0; k < n; k++) {
        const int c = S.incl[k];
        if ((S.pk_second && c == S.pk_partner) || c == s) continue;
        // Inner stems go first, so their loops precede those of the stem around them in the list.
        define_loops(c);
    }
    if (s == 0) return;

    // The loop S's innermost pair closes.
    loop_rec L;
    // n inner stems leave n + 1 strands: strand k runs from inner stem k - 1, or S's own 5' base,
    // to inner stem k, or S's own 3' base. With n = 0 the single strand is a hairpin loop.
    for (int k = 0; k <= n; k++) {
        // A pseudoknot stem lacks one outer strand: the second stem drops its first, the other
        // drops its last.
        if (k == 0 && S.pk_second) continue;
        if (k == n && S.pk_partner != 0 && !S.pk_second) continue;
        int first, last;
        if (k == 0) {
            first = base5(f, Lstar(f, s));
        } else {
            const int C = S.incl[k - 1];
            if (!stem_ok(f, C)) return;
            const int P = partner(f, C);
            // Past a stem that has a crossing partner, the strand starts at the 3' base of the
            // partner's first pair. The minus sign marks that end as a pseudoknot link.
            if (P != 0 && P != s && !f->stems[C].pk_second && stem_ok(f, P))
                first = -base3(f, f->stems[P].first_pair);
            else
                first = base3(f, Fstar(f, C));
        }
        if (k == n) {
            last = base3(f, Lstar(f, s));
        } else {
            const int C = S.incl[k];
            if (!stem_ok(f, C)) return;
            const int P = partner(f, C);
            // An end at an inner stem crossing another: marked negative.
            last = (P == 0 || P == s) ? base5(f, Fstar(f, C)) : -base5(f, Fstar(f, C));
        }
        if (!add_strand(L, first, last)) return;
    }
    add_loop(L);

    // The interior loops between neighbouring regions, innermost first.
    const int nr = int(S.regions.size()) < S.nregions ? int(S.regions.size()) : S.nregions;
    // With three regions, r takes 1 and then 0, pairing regions 1 and 2 before 0 and 1.
    for (int r = nr - 2; r >= 0; r--) {
        const region_rec& R = S.regions[r];
        const region_rec& Ri = S.regions[r + 1];
        const int h = inner_uncompacted(f, R.last_pair, R.first_pair);
        const int l = outer_uncompacted(f, Ri.first_pair, Ri.last_pair);
        loop_rec I;
        // One strand on each side, both written 5' to 3': from outer pair h to inner pair l, then
        // from l back to h.
        add_strand(I, base5(f, h), base5(f, l));
        add_strand(I, base3(f, l), base3(f, h));
        add_loop(I);
    }
}

int get_loop_space() {
    frame_t* f = bound();
    loops.clear();
    loop_cnt = 0;
    current_loop = 0;
    if (!f) return 0;
    const int n = get_nloops(f->branch_stem);
    loops.reserve(size_t(n > 0 ? n : 0));
    overflow = false;
    define_loops(f->branch_stem);
    // One loop with too many strands discards the whole list, so no partial set is ever refined.
    if (overflow) {
        loops.clear();
        loop_cnt = 0;
        confirm_msg("A loop has more than 20 strands: the loops cannot be refined.");
    }
    for (auto& L : loops) L.color = whitevecs;
    f->nloops = int(loops.size());
    return f->nloops;
}

void free_loops() {
    loops.clear();
    loop_cnt = 0;
    current_loop = 0;
    if (frame_t* f = bound()) f->nloops = 0;
}

void set_current_loop_color(const std::int16_t* color) {
    // Only the pointer is stored, so the colour must outlive the loop list.
    if (current_loop >= 0 && size_t(current_loop) < loops.size()) loops[size_t(current_loop)].color = color;
}

int loop_step_test() { return int(stepper.pause()); }

int minimize_current_loop() {
    frame_t* f = bound();
    if (!f || current_loop < 0 || size_t(current_loop) >= loops.size()) return 0;
    // A copy, so the strands stay valid whatever happens to the list during the run.
    const loop_rec L = loops[size_t(current_loop)];
    if (L.nsegs < 1) return 0;
    int closing = 0;
    for (int p = 1; p <= f->npairs && pair_ok(f, p); p++)
        if (f->pairs[p].base5 == L.segs[0].first) {
            closing = p;
            break;
        }
    if (closing == 0) {
        // A loop that starts at a pseudoknot link has no closing pair; it
        // stays as it is and the run goes on.
        std::fprintf(stderr, "ERROR in deciding loop type.\n");
        return 0;
    }
    const pair_rec& cp = f->pairs[size_t(closing)];
    if (L.nsegs > 2) loop_type = 3;
    else if (L.nsegs == 2) loop_type = 2;
    else loop_type = cp.base3 == L.segs[0].last ? 0 : 1;
    // The job covers everything from the closing pair's 5' base to its 3' base, both included.
    color_segment_rec span{};
    span.first = std::int16_t(cp.base5);
    span.last = std::int16_t(cp.base3);
    tinker_job job = tinker_refine_job(f, loop_base(current_loop));
    job.segments = {span};
    job.second = nullptr;
    job.loop_strands.assign(L.segs, L.segs + L.nsegs);
    job.loop_type = loop_type;
    // Only a hairpin loop runs Tinker; the run type of the other loops
    // starts no program, so there is nothing to read back.
    job.run_type = loop_type == 0 ? 0 : 4;
    if (!mk_tinker_files(job)) {
        // The job is ended on this path as well, marked as failed.
        end_tinker_job(job, false);
        return 0;
    }
    int ok = 0;
    if (loop_type == 0) {
        std::string why;
        if (run_tinker(job, &why)) ok = recover_loop(job, &span, 1);
        else confirm_msg(why);
        end_tinker_job(job, ok == 1);
    }
    // Done for every loop type and also after a failed run, so the result 0 does not mean the
    // display was left alone.
    do_splinefit(f);
    redraw_B();
    return ok;
}

void minimize_loops() {
    frame_t* f = bound();
    if (!f) return;
    for (auto& L : loops) L.color = whitevecs;
    // Fixed for the whole run; the refine step therefore tests each index against the list as it
    // is then.
    const int n = int(loops.size());
    refine_steps steps;
    steps.show = [](int i, part_state s) {
        current_loop = i;
        set_current_loop_color(part_state_color(s));
        // A part still waiting changes only its stored colour, without a redraw.
        if (s != part_state::waiting) redraw_B();
    };
    steps.announce_next = [n](int i) {
        set_status_text(status_line::mode, fmt("Current loop is\n#%d of %d", i + 1, n));
    };
    steps.announce_refining = [n](int i) {
        set_status_text(status_line::mode, fmt("\nRefining loop\n#%d of %d", i + 1, n));
    };
    steps.refine = [](int i) {
        // The box may have dropped the loops during a wait.
        if (size_t(i) >= loops.size()) return false;
        current_loop = i;
        show_busy(true);
        const bool ok = minimize_current_loop() == 1;
        show_busy(false);
        return ok;
    };
    const refine_run_result r = run_refine_parts(stepper, n, 0, steps);
    // Quitting skips the final redraw and leaves loop_movie as it is; the busy sign is lowered in
    // case it was still up.
    if (r.quit) {
        show_busy(false);
        return;
    }
    redraw_B();
    f->loop_movie = 0;
}
