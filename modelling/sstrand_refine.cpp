// Single-strand refinement runs with Tinker.
#include "modelling/sstrand_refine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/geometry.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/frame_access.h"
#include "modelling/loop_refine.h"
#include "modelling/tinker_job.h"
#include "modelling/tinker_readback.h"
#include "modelling/tinker_run.h"

using namespace modelling_detail;

// Refines the unpaired runs of a molecule one after another with Tinker and shows progress through
// colours and status text. setup_rna_tinker must bind a frame first, since the flows work on pmx
// and the stepper. A flow picks nucleotide ranges, find_frame_sstrands turns them into strands in
// the caller's sstrand_run, and run_sstrands walks these through run_refine_parts, whose callbacks
// colour and refine each strand it reaches. minimize_current_sstrand does the work for
// run.current: it gathers the fixed surroundings, writes the job, runs it and reads the strand
// back.
const std::int16_t* begin_color = greenvecs;
const std::int16_t* end_color = yellowvecs;

namespace {

held_frame pmx;  // the bound frame; null once the store lets it go
refine_stepper stepper(sstrand_step_words);

std::string fmt(const char* f, const char* s, int a, int b) {
    char buf[160];
    std::snprintf(buf, sizeof buf, f, s, a, b);
    return buf;
}

void redraw_B() { slot_changed(1, slot_change::frames_changed); }
void busy(bool on) { show_busy(on); }

// Outermost pair of s without the compaction flag.
int first_uncompacted(const frame_t* f, int s) {
    // The walk stops at last_pair even when that pair is flagged too, so a stem of compaction
    // pairs alone yields its innermost pair.
    int p = f->stems[s].first_pair;
    while (p < f->stems[s].last_pair && p >= 0 && size_t(p) < f->pairs.size() && f->pairs[p].compact == 1) p++;
    return p;
}

// One run over the strands found, from `start`; `stem_flow` adds
// the spline refit after each strand and chooses the final text.
void run_sstrands(sstrand_run& run, int start, bool stem_flow) {
    // Colours left by an earlier run are wiped and the counts restart at 0, also when start is
    // past the first strand.
    for (color_segment_rec& s : run.strands) set_segment_color(s, whitevecs);
    run.refined = 0;
    run.failed = 0;
    static const char* const title = "SStrand Refinement";
    const int n = run.count();
    refine_steps steps;
    steps.show = [&run](int i, part_state s) { show_sstrand_state(run, i, s); };
    steps.announce_next = [n](int i) {
        set_status_text(status_line::mode, fmt("%s\n\nCurrent sstrand is\n#%d of %d", title, i + 1, n));
    };
    steps.announce_refining = [n](int i) {
        set_status_text(status_line::mode, fmt("%s\n\nRefining sstrand\n#%d of %d", title, i + 1, n));
    };
    steps.refine = [&run](int i) {
        // minimize_current_sstrand takes its strand from run.current, so the index has to be
        // stored before the call.
        run.current = i;
        busy(true);
        const bool ok = minimize_current_sstrand(pmx, run) == 1;
        busy(false);
        return ok;
    };
    if (stem_flow)
        steps.after = [](int) {
            do_splinefit(pmx);
            redraw_B();
        };
    const refine_run_result r = run_refine_parts(stepper, n, start, steps);
    // The counts are stored before the quit test, so the owner sees what was refined up to the
    // quit; a run that was quit gets no summary text and no final redraw here.
    run.refined = r.refined;
    run.failed = r.failed;
    if (r.quit) {
        busy(false);
        return;
    }
    redraw_B();
    char buf[128];
    if (stem_flow)
        std::snprintf(buf, sizeof buf, "SStrand Refinement\n\n%d of %d sstrands\nrefined", run.refined, n);
    else
        std::snprintf(buf, sizeof buf, "SStrand Refinement\n\n%d of %d refined", run.refined, n);
    set_status_text(status_line::mode, std::string(buf));
}

}  // namespace

// Single-strand and loop runs share one binding, so both steppers are bound together; other
// colours put into begin_color and end_color are replaced as well.
void setup_rna_tinker(frame_t* frame) {
    pmx = frame;
    stepper.bind(frame);
    loop_stepper().bind(frame);
    begin_color = greenvecs;
    end_color = yellowvecs;
}

frame_t* rna_tinker_frame() { return pmx; }

refine_stepper& sstrand_stepper() { return stepper; }

int find_range_sstrands(sstrand_run& run, int a, int b) {
    return pmx ? find_frame_sstrands(run, pmx, a, b, true) : 0;
}

// Scans a..b once, opening a strand at a free nucleotide and closing it at the next one that is
// not free. The stored ends are the neighbours of the free run: with 6, 7 and 8 free, i = 6 sets
// first to 5 and i = 9 adds 5..9. A free nucleotide 1 gives first = 0.
int find_frame_sstrands(sstrand_run& run, const frame_t* f, int a, int b, bool tertiary_pairs) {
    if (a < 1) a = 1;
    if (b > f->len) b = f->len;
    auto is_single = [&](int i) { return f->nucs[i].paired == 0 && (!tertiary_pairs || f->nucs[i].tpaired == 0); };
    bool open = false, overflow = false;
    int first = 0;
    auto add = [&](int last) {
        // Strands of earlier calls count too, since the list is appended to; the 401st sets
        // overflow, which also ends the scan.
        if (run.count() >= MAX_SSTRANDS) {
            overflow = true;
            return;
        }
        color_segment_rec& s = run.strands.emplace_back();
        s.first = std::int16_t(first);
        s.last = std::int16_t(last);
        set_segment_color(s, whitevecs);
    };
    for (int i = a; i <= b && !overflow && nuc_ok(f, i); i++) {
        if (is_single(i)) {
            if (!open) first = i - 1;
            open = true;
        } else if (open) {
            open = false;
            add(i);
        }
    }
    // A run still open at b gets b + 1 as its fixed end, which is len + 1 when the range reaches
    // the end of the chain.
    if (open && !overflow) add(b + 1);
    if (overflow) {
        // Strands added by earlier calls go as well, so no partial list is left to refine.
        run.strands.clear();
        confirm_msg("More than 400 single strands: the model is not refined.");
        return 0;
    }
    return 1;
}

void set_segment_color(color_segment_rec& seg, const std::int16_t* c) {
    seg.red.value = c[0];
    seg.green.value = c[1];
    seg.blue.value = c[2];
}

void show_sstrand_state(sstrand_run& run, int i, part_state s) {
    // set_current_sstrand_color paints the strand at run.current, so the index is moved first.
    run.current = i;
    set_current_sstrand_color(run, s == part_state::current ? begin_color
                              : s == part_state::refined ? end_color
                                                         : part_state_color(s));
    // The waiting and the refined colour show with the next redraw.
    if (s == part_state::current || s == part_state::refining) redraw_B();
}

void set_current_sstrand_color(sstrand_run& run, const std::int16_t* color) {
    if (run.current >= 0 && run.current < run.count()) set_segment_color(run.strands[size_t(run.current)], color);
}

int sstrand_step_test() { return int(stepper.pause()); }

// Takes first + 1..last - 1 as the moving nucleotides, collects those outside first..last that
// come near them or adjoin the strand, and joins these into runs. The ends first and last are left
// out because the job's own segment already holds them.
std::vector<color_segment_rec> sstrand_context(const frame_t* f, int first, int last) {
    std::vector<color_segment_rec> runs;
    if (!f || first > last) return runs;
    // Each nucleotide's atoms lie within `reach` of its centre.
    auto sphere = [&](int n, float c[3], float* reach) {
        const nuc_rec& nu = f->nucs[size_t(n)];
        c[0] = c[1] = c[2] = 0;
        for (int k = 0; k < nu.atom_count; k++)
            for (int d = 0; d < 3; d++) c[d] += nu.atoms[k].pos[d] / float(nu.atom_count);
        *reach = 0;
        for (int k = 0; k < nu.atom_count; k++) *reach = std::max(*reach, point_distance(c, nu.atoms[k].pos));
    };
    // A nucleotide without atoms would get a centre at the origin and no reach, so it is kept out
    // of both lists.
    auto usable = [&](int n) { return nuc_ok(f, n) && f->nucs[size_t(n)].atom_count > 0; };
    struct ball {
        int n;
        float c[3], reach;
    };
    std::vector<ball> moving;
    for (int j = first + 1; j < last; j++)
        if (usable(j)) {
            ball b{j, {}, 0};
            sphere(j, b.c, &b.reach);
            moving.push_back(b);
        }
    auto near_moving = [&](int n) {
        float c[3], reach;
        sphere(n, c, &reach);
        const nuc_rec& nu = f->nucs[size_t(n)];
        for (const ball& b : moving) {
            // No two atoms can be within the radius when the centres are further apart than the
            // radius plus both reaches: with reaches of 5 and 4 Å, centres more than 15 Å apart
            // skip the atom loops.
            if (point_distance(c, b.c) > SSTRAND_CONTEXT_RADIUS + reach + b.reach) continue;
            const nuc_rec& mv = f->nucs[size_t(b.n)];
            for (int k = 0; k < nu.atom_count; k++)
                for (int m = 0; m < mv.atom_count; m++)
                    if (point_distance(nu.atoms[k].pos, mv.atoms[m].pos) <= SSTRAND_CONTEXT_RADIUS) return true;
        }
        return false;
    };
    std::vector<int> held;
    for (int n = 1; n <= f->len; n++)
        if (usable(n) && (n < first || n > last) && (n == first - 1 || n == last + 1 || near_moving(n)))
            held.push_back(n);
    // Runs, short gaps bridged so that the file needs fewer chains; wider
    // gaps while there are more chains than a job may hold.
    for (int gap = 2;; gap *= 2) {
        runs.clear();
        for (int n : held) {
            // With gap 2, a run ending at 10 takes in 13 (13 - 10 = 3) and with it 11 and 12,
            // while 14 would start a new run. The second test keeps a run before the strand from
            // swallowing the strand itself.
            const bool bridge = !runs.empty() && n - runs.back().last <= gap + 1 &&
                                !(runs.back().last < first && n > last);
            if (bridge) {
                runs.back().last = std::int16_t(n);
            } else {
                color_segment_rec r{};
                r.first = r.last = std::int16_t(n);
                runs.push_back(r);
            }
        }
        // A chain of the last nucleotide alone would have no 3' form.
        if (!runs.empty() && runs.back().first == f->len && f->len - 1 > last) runs.back().first--;
        // The loop ends because the doubling gap finally joins everything on each side of the
        // strand, which leaves at most two runs.
        if (runs.size() <= MAX_CONTEXT_CHAINS) return runs;
    }
}

int minimize_current_sstrand(frame_t* frame, const sstrand_run& run) {
    if (!frame || run.current < 0 || run.current >= run.count()) return 0;
    const color_segment_rec& s = run.strands[size_t(run.current)];
    tinker_job job = tinker_refine_job(frame, "sstrand");
    job.rms_grad = run.rms_grad;
    color_segment_rec seg{};
    seg.first = s.first;
    seg.last = s.last;
    job.segments = {seg};
    job.second = nullptr;
    // The nucleotides around the strand are written as fixed atoms, so that
    // the strand is not minimised into them.
    job.context = sstrand_context(frame, s.first, s.last);
    const std::vector<tinker_chain> chains = tinker_job_chains(job);
    // The free nucleotides, numbered as in the job's PDB file, whose chain
    // starts at the fixed nucleotide before them or at context before that.
    const int r0 = chains.empty() ? s.first : chains[0].first;
    job.ktypg = run.ktypg;
    job.groups.count = 1;
    std::snprintf(job.groups.groups[0].name, sizeof job.groups.groups[0].name, "group %d", 1);
    // Nucleotide n is residue n - r0 + 1 in the file, and the free ones are s.first + 1..s.last -
    // 1. For a strand 10..15 with r0 = 8 the group is 4..7, that is nucleotides 11 to 14; the ends
    // 10 and 15 stay out of it.
    job.groups.groups[0].first = s.first + 2 - r0;
    job.groups.groups[0].last = s.last - r0;
    job.run_type = 0;
    std::string why;
    // Each step runs only if the one before it succeeded, but end_tinker_job follows in every case
    // and is told the outcome.
    int ok = mk_tinker_files(job);
    if (ok && !run_tinker(job, &why)) {
        confirm_msg(why);
        ok = 0;
    }
    if (ok) ok = recover_local_segment(job, 0);
    end_tinker_job(job, ok == 1);
    return ok;
}

// The range starts as the empty 0..-1 and stays so for a molecule without a paired nucleotide,
// where the return is still 1; a caller has to test a before using it.
int stem_sstrand_range(const frame_t* f, int s, int* a, int* b) {
    *a = 0;
    *b = -1;
    if (!f || !stem_ok(f, s)) return 0;
    if (s == 0) {
        // From the first to the last paired nucleotide: the free tails of
        // the chain are never refined.
        for (int i = 1; i <= f->len && nuc_ok(f, i); i++)
            if (f->nucs[i].paired) {
                // a is set once, b at each paired nucleotide: with 4..8 and 15..19 paired in a
                // chain of 25, the range is 4..19.
                if (*a == 0) *a = i;
                *b = i;
            }
    } else {
        const stem_t& S = f->stems[s];
        const int p = first_uncompacted(f, s);
        *a = base5(f, p);
        *b = base3(f, p);
        if (S.pk_partner != 0 && !S.pk_second && stem_ok(f, S.pk_partner))
            *b = base3(f, f->stems[S.pk_partner].first_pair);
    }
    return 1;
}

// Starts at run.current as it stands, so the owner must set it before the call. With no frame
// bound, stem_sstrand_range returns 0 and nothing happens; an empty range goes on with no strands.
void minimize_stem_sstrands_lc(sstrand_run& run, int s) {
    frame_t* f = pmx;
    int a = 0, b = -1;
    if (!stem_sstrand_range(f, s, &a, &b)) return;
    run.strands.clear();
    if (a >= 1 && a <= b && !find_range_sstrands(run, a, b)) return;
    run_sstrands(run, run.current, true);
}

void minimize_subset_sstrands_lc(sstrand_run& run) {
    frame_t* f = pmx;
    if (!f) return;
    // Cleared before the selection is looked at, so the run is left empty when no subset is
    // selected.
    run.strands.clear();
    const subset_rec* sub = f->selected_subset();
    if (!sub) return;
    // At most 200 segments are searched, each by itself, so a free run that crosses a segment's
    // border is cut there.
    const int nseg = sub->nsegments < 200 ? sub->nsegments : 200;
    for (int k = 0; k < nseg; k++)
        if (!find_range_sstrands(run, sub->segments[k].first, sub->segments[k].last)) return;
    std::fprintf(stderr, "subset: nsstrands=%d\n", run.count());
    for (int i = 0; i < run.count(); i++)
        std::fprintf(stderr, "%d: b1=%d   b2=%d\n", i, run.strands[size_t(i)].first, run.strands[size_t(i)].last);
    run_sstrands(run, 0, false);
}
