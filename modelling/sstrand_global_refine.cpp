// Global-context single-strand refinement and the loop helpers that go with
// the belly groups in atom serials.
#include "modelling/sstrand_global_refine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "model/geometry.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/frame_access.h"
#include "modelling/nuc_show_mode.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/refine_stepping.h"
#include "modelling/sstrand_refine.h"
#include "modelling/tinker_pdb_writer.h"
#include "modelling/tinker_readback.h"
#include "modelling/tinker_run.h"

using namespace modelling_detail;

namespace {

// Refines single strands of the bound frame through Tinker jobs in which belly groups, given as
// atom serial ranges, mark the strands. A run finds its strands and the span to write, then each
// job writes its PDB file, takes the groups from the serials this assigns, runs and reads the
// strands back. The stepped mode makes one job per strand, the simultaneous mode one job for all,
// and both leave their counts and colours in the run. The remaining helpers group the strands of a
// loop, carry the stems between them and colour picked segments.
const char* const gc_title = "GC SStrand Refine";

// Serial (in the last Tinker PDB file written) of the atom of that role of
// nucleotide n; 0 when it has none.
int role_serial(const frame_t* f, int n, int role) {
    if (!nuc_ok(f, n)) return 0;
    const nuc_rec& nu = f->nucs[static_cast<size_t>(n)];
    const int a = nu.role[role];
    // The role table holds an atom index, which has to lie within both the nucleotide's atom count
    // and the array. Returning 0 lets callers detect a missing atom by a start <= 0 or an end
    // below the start.
    return a >= 0 && a < nu.atom_count && a < MAX_NUC_ATOMS ? nu.atoms[a].serial : 0;
}

void name_group(belly_group_rec* g, int number) {
    std::snprintf(g->name, sizeof g->name, "group %d", number);
}

void redraw_B() { slot_changed(1, slot_change::frames_changed); }

// The format must take the title as its first %s and then two integers; text beyond 159 characters
// is cut.
std::string fmt(const char* f, int a, int b) {
    char buf[160];
    std::snprintf(buf, sizeof buf, f, gc_title, a, b);
    return buf;
}

// The job over the span, belly groups in the run's unit (atom serials),
// one minimisation at the run's gradient.
tinker_job gc_job(frame_t* f, const char* base, const std::vector<color_segment_rec>& span, const sstrand_run& run) {
    tinker_job job = tinker_refine_job(f, base);
    job.second = nullptr;
    job.segments = span;
    job.ktypg = run.ktypg;
    // Starts with no groups, since their serials are not known until the PDB file is written.
    job.groups = belly_group_list{};
    job.run_type = 0;
    job.rms_grad = run.rms_grad;
    return job;
}

// Writes the job's PDB file (which numbers the atoms), lets `groups` define
// the belly groups from those serials, then writes all three inputs, runs
// the job and reads the strands back.
bool run_gc_job(tinker_job& job, const sstrand_run& run, bool subset, const std::function<bool(tinker_job&)>& groups) {
    std::string why;
    // Checks only what the PDB step needs, because the belly groups do not exist yet.
    if (!check_tinker_job(job, &why, tinker_check::pdb)) {
        confirm_msg("Cannot run the Tinker job '" + job.base + "': " + why);
        return false;
    }
    // The && chain fixes the order: the PDB file assigns the serials, the callback turns them into
    // groups, and the input files then use those groups. A failing step stops the later ones.
    bool ok = mk_pdb_file(job) && groups(job) && mk_tinker_files(job);
    if (ok && !run_tinker(job, &why)) {
        confirm_msg(why);
        ok = false;
    }
    ok = ok && (subset ? recover_subset_sstrands(job, run) : recover_stem_sstrands(job, run)) == 1;
    // Reached after success and failure alike once the check above has passed, so the job is told
    // how it ended.
    end_tinker_job(job, ok);
    return ok;
}

void color_all(sstrand_run& run, const std::int16_t* c) {
    for (color_segment_rec& s : run.strands) set_segment_color(s, c);
}

// The bound frame with its strands found and the span of its jobs; null
// when there is nothing to refine.
frame_t* start_gc_run(sstrand_run& run, int s, bool subset, std::vector<color_segment_rec>* span) {
    frame_t* f = rna_tinker_frame();
    if (!f) return nullptr;
    set_status_text(status_line::mode, "INITIALIZING\nPLEASE WAIT");
    return find_sstrands(run, s, subset, span) ? f : nullptr;
}

void run_smode(sstrand_run& run, int s, bool subset) {
    std::vector<color_segment_rec> span;
    frame_t* f = start_gc_run(run, s, subset, &span);
    if (!f) return;
    color_all(run, whitevecs);
    const char* base = subset ? "subset_gc" : "stem_gc";
    const int n = run.count();
    refine_steps steps;
    steps.show = [&run](int i, part_state st) { show_sstrand_state(run, i, st); };
    steps.announce_next = [n](int i) {
        set_status_text(status_line::mode, fmt("%s\n\nCurrent sstrand is\n#%d of %d", i + 1, n));
    };
    steps.announce_refining = [subset, n](int i) {
        set_status_text(status_line::mode, fmt(subset ? "%s\n\nDoing #%d of %d.\n(One-at-a-time Mode)"
                                                      : "%s\n\nDoing sstrand #%d of %d\n(One-at-a-time Mode)",
                                               i + 1, n));
    };
    // Builds a new job for each strand over the same span, so a later strand is written with the
    // coordinates read back for the earlier ones. The lambdas hold span and run by reference,
    // which works because both outlive run_refine_parts.
    steps.refine = [f, base, &span, subset, &run](int i) {
        tinker_job job = gc_job(f, base, span, run);
        show_busy(true);
        // The group is defined inside the callback, when the serials are fresh; a strand without
        // usable serials returns false and Tinker is not started.
        const bool ok = run_gc_job(job, run, subset, [f, i, &run](tinker_job& j) {
            j.groups.count = 1;
            return define_sstrand_belly_group(f, run, i, 0, &j.groups.groups[0]) == 1;
        });
        show_busy(false);
        return ok;
    };
    // Each strand turns yellow when it is refined; one skipped or failed
    // stays white.
    steps.after = [f](int) {
        do_splinefit(f);
        redraw_B();
    };
    const refine_run_result r = run_refine_parts(sstrand_stepper(), n, 0, steps);
    run.refined = r.refined;
    run.failed = r.failed;
    // A quit keeps the counts stored above but skips the final redraw and the finishing text.
    if (r.quit) return;
    redraw_B();
    if (subset) {
        set_status_text(status_line::mode, "GC SStrand Refine\n\nFinished");
    } else {
        char buf[96];
        std::snprintf(buf, sizeof buf, "GC SStrand Refine\n\n%d of %d refined.", run.refined, n);
        set_status_text(status_line::mode, buf);
    }
}

void run_pmode(sstrand_run& run, int s, bool subset) {
    std::vector<color_segment_rec> span;
    frame_t* f = start_gc_run(run, s, subset, &span);
    if (!f) return;
    set_status_text(status_line::mode, "Doing GC SStrand\nRefinement\n(Simultaneous Mode)");
    color_all(run, redvecs);
    redraw_B();
    tinker_job job = gc_job(f, subset ? "subset_gc" : "stem_gc", span, run);
    show_busy(true);
    const bool ok = run_gc_job(job, run, subset, [&run](tinker_job& j) { return define_all_bellygroups(j, run); });
    show_busy(false);
    // There is a single job, so the strands succeed or fail together: with 4 strands the counts
    // are 4 and 0, or 0 and 4.
    run.refined = ok ? run.count() : 0;
    run.failed = ok ? 0 : run.count();
    color_all(run, ok ? yellowvecs : whitevecs);
    do_splinefit(f);
    redraw_B();
    set_status_text(status_line::mode, "GC SStrand Refine\nFinished");
}

}  // namespace

int define_all_bellygroups(tinker_job& job, const sstrand_run& run) {
    frame_t* f = job.frame;
    if (!f) return 0;
    set_nuc_location_indicators(f);
    // Tested before the loop, which writes one entry of the fixed group array per strand.
    if (run.count() > MAX_BELLY_GROUPS) {
        confirm_msg("Belly group count > 8!");
        return 0;
    }
    // Filled apart from the job and assigned only when every strand has its group, so a failure
    // leaves the job's own groups as they were.
    belly_group_list groups;
    for (int i = 0; i < run.count(); i++) {
        if (!define_sstrand_belly_group(f, run, i, i + 1, &groups.groups[i])) return 0;
        groups.count = i + 1;
    }
    job.groups = groups;
    return 1;
}

int find_sstrands(sstrand_run& run, int s, bool subset, std::vector<color_segment_rec>* span) {
    frame_t* f = rna_tinker_frame();
    // The span and the run are emptied before the first return, so a failed search leaves no
    // strands of an earlier one behind.
    span->clear();
    run.strands.clear();
    run.current = 0;
    if (!f) return 0;
    set_nuc_location_indicators(f);
    auto segment = [](int a, int b) {
        color_segment_rec seg{};
        seg.first = static_cast<std::int16_t>(a);
        seg.last = static_cast<std::int16_t>(b);
        return seg;
    };
    if (subset) {
        const subset_rec* sub = f->selected_subset();
        if (!sub || sub->nsegments <= 0) {
            confirm_msg("No subset is selected!");
            return 0;
        }
        const int nseg = sub->nsegments < 200 ? sub->nsegments : 200;
        for (int k = 0; k < nseg; k++) {
            if (!find_range_sstrands(run, sub->segments[k].first, sub->segments[k].last)) return 0;
            span->push_back(segment(sub->segments[k].first, sub->segments[k].last));
        }
    } else {
        // These defaults form an empty range, and the test below skips the search for such a range
        // instead of treating it as an error. The run then ends at the check for no strands.
        int a = 0, b = -1;
        if (!stem_sstrand_range(f, s, &a, &b)) return 0;
        if (a >= 1 && a <= b && !find_range_sstrands(run, a, b)) return 0;
        // The whole molecule is written whole: its free tails hold still.
        span->push_back(s == 0 ? segment(1, f->len) : segment(a, b));
    }
    if (run.strands.empty()) {
        confirm_msg("No single strand to refine!");
        return 0;
    }
    return 1;
}

int define_sstrand_belly_group(const frame_t* f, const sstrand_run& run, int i, int number, belly_group_rec* g) {
    if (!f || i < 0 || i >= run.count()) return 0;
    const color_segment_rec& strand = run.strands[static_cast<size_t>(i)];
    // The strand's own ends are fixed nucleotides. For strand 10..15, with P serials 210 for
    // nucleotide 11 and 330 for 15, the group is 210..329 and covers nucleotides 11 to 14.
    const int start = role_serial(f, strand.first + 1, ROLE_P);
    const int end = role_serial(f, strand.last, ROLE_P) - 1;
    std::fprintf(stderr, "pbg->start=%d,pbg->end=%d\n", start, end);
    // A missing P atom at the start gives 0, and one at the end gives 0 - 1 = -1; both are caught
    // here.
    if (start <= 0 || end < start) {
        confirm_msg("Strand " + std::to_string(i + 1) + " has no atoms in the Tinker PDB file!");
        return 0;
    }
    name_group(g, number);
    g->first = start;
    g->last = end;
    return 1;
}

void minimize_stem_sstrands_gc_smode(sstrand_run& run, int s) { run_smode(run, s, false); }
void minimize_subset_sstrands_gc_smode(sstrand_run& run) { run_smode(run, 0, true); }
void minimize_stem_sstrands_gc_pmode(sstrand_run& run, int s) { run_pmode(run, s, false); }
void minimize_subset_sstrands_gc_pmode(sstrand_run& run) { run_pmode(run, 0, true); }

int define_loop_bellygroups(tinker_job& job, const color_segment_rec* strands, int count) {
    const frame_t* f = job.frame;
    if (!f || count < 0) return 0;
    if (count > MAX_BELLY_GROUPS) {
        confirm_msg("Belly group count > 8!");
        return 0;
    }
    // Collected locally so that the job changes only after the last strand has passed. A count of
    // 0 passes with an empty list.
    belly_group_list groups;
    for (int i = 0; i < count; i++) {
        const int first = strands[i].first, last = strands[i].last;
        // Strand 0 begins after its fixed first nucleotide. For the others the serial before O5'
        // is used, and a negative first is turned inward: -20 reads nucleotide 21.
        const int start = i == 0 ? role_serial(f, first + 1, ROLE_P)
                                 : role_serial(f, (first < 0 ? -first + 1 : first), ROLE_O5) - 1;
        // The last strand stops one nucleotide early because its end is fixed. For the others a
        // negative last is turned inward as well: -30 reads nucleotide 29.
        const int end = i == count - 1 ? role_serial(f, last - 1, ROLE_O3)
                                       : role_serial(f, (last < 0 ? -last - 1 : last), ROLE_O3);
        if (start <= 0 || end < start) {
            confirm_msg("Loop strand " + std::to_string(i + 1) + " has no atoms in the Tinker PDB file!");
            return 0;
        }
        name_group(&groups.groups[i], i + 1);
        groups.groups[i].first = start;
        groups.groups[i].last = end;
        groups.count = i + 1;
    }
    job.groups = groups;
    job.ktypg = "ATOM";
    return 1;
}

namespace {
// Calls f(r, e) for each pair of neighbouring strands whose facing ends are
// not negative.
template <class F>
void for_each_gap(const color_segment_rec* strands, int count, F f) {
    // Fewer than two strands make no gap and no call; three make at most two.
    for (int k = 0; k + 1 < count; k++) {
        const int r = strands[k].last, e = strands[k + 1].first;
        if (r >= 0 && e >= 0) f(r, e);
    }
}
}  // namespace

void define_truncation_relative_coords(frame_t* f, const color_segment_rec* strands, int count) {
    for_each_gap(strands, count, [f](int r, int e) {
        if (!nuc_ok(f, r)) return;
        get_triads(f, r, 'V');
        const nuc_rec& ref = f->nucs[static_cast<size_t>(r)];
        const float* o = f->basepos(0, r);
        // Includes e, the first nucleotide of the next strand, and stops at the first nucleotide
        // that fails nuc_ok. When e <= r nothing is recorded.
        for (int j = r + 1; j <= e && nuc_ok(f, j); j++) {
            for (int k = 0; k < 3; k++) {
                // Three triad atoms are enough to fix a nucleotide's place and orientation;
                // update_truncation_coordinates has the other atoms rebuilt from them.
                atom_rec& at = f->nucs[static_cast<size_t>(j)].atoms[f->nucs[static_cast<size_t>(j)].triad_atom[k]];
                float d[3];
                for (int c = 0; c < 3; c++) d[c] = at.pos[c] - o[c];
                // Each component is the offset from r's origin projected on one axis: d = (1, 2,
                // 3) with the axis (0, 1, 0) gives 2.
                for (int a = 0; a < 3; a++) at.xloc[a] = scalar_prod(d, ref.axes[a]);
            }
        }
    });
}

void update_truncation_coordinates(frame_t* f, const color_segment_rec* strands, int count) {
    for_each_gap(strands, count, [f](int r, int e) {
        if (!nuc_ok(f, r)) return;
        // r has moved since the recording, so its axes are taken anew; with the old ones the stem
        // would not turn with the strand end.
        get_triads(f, r, 'V');
        const nuc_rec& ref = f->nucs[static_cast<size_t>(r)];
        // Held as a copy, so the origin stays fixed while positions in the frame are being
        // written.
        float o[3];
        std::memcpy(o, f->basepos(0, r), sizeof o);
        for (int j = r + 1; j <= e && nuc_ok(f, j); j++) {
            for (int k = 0; k < 3; k++) {
                atom_rec& at = f->nucs[static_cast<size_t>(j)].atoms[f->nucs[static_cast<size_t>(j)].triad_atom[k]];
                // Reverses the projection made when recording: the origin plus each stored
                // component along its axis. This gives the same shape back as long as the axes are
                // perpendicular and of unit length.
                for (int c = 0; c < 3; c++)
                    at.pos[c] = o[c] + at.xloc[0] * ref.axes[0][c] + at.xloc[1] * ref.axes[1][c] +
                                at.xloc[2] * ref.axes[2][c];
            }
            // Called once the three triad atoms are all in place, since the rest of the nucleotide
            // is rebuilt from them.
            update_nuc(f, j);
        }
    });
}

void update_loop_Vframes(frame_t* f, const color_segment_rec* strands, int count) {
    for (int k = 0; k < count; k++) {
        // One negative end is enough to leave out the whole strand.
        if (strands[k].first < 0 || strands[k].last < 0) continue;
        for (int i = strands[k].first; i <= strands[k].last; i++) {
            if (!nuc_ok(f, i)) continue;
            // The frame has to be current before the local coordinates, which are expressed in it,
            // are derived.
            get_triads(f, i, 'V');
            mk_local_coords(f->nucs[static_cast<size_t>(i)]);
        }
    }
}

void color_refine_segment(frame_t* f, int first, int last, const std::int16_t* color, int redraw) {
    color_segment_rec seg{};
    seg.first = static_cast<std::int16_t>(first);
    seg.last = static_cast<std::int16_t>(last);
    set_segment_color(seg, color);
    // Replaces the whole selection: with the count at 1, entries left from earlier picks no longer
    // take part.
    f->picked_segments[0] = seg;
    f->npicked_segments = 1;
    if (redraw) redraw_B();
}

void do_refine_segment_coloring(frame_t* f, const std::vector<color_segment_rec>& segments, int current,
                                const std::int16_t* color) {
    constexpr int room = static_cast<int>(sizeof f->picked_segments / sizeof f->picked_segments[0]);
    // The list is cut to the segments that exist and to the room in the array. With current = 2
    // and 5 segments, n is 3: entries 0 and 1 turn yellow and entry 2 gets the colour.
    const int n = std::min({current + 1, static_cast<int>(segments.size()), room});
    for (int k = 0; k < n; k++) {
        f->picked_segments[k] = segments[static_cast<size_t>(k)];
        set_segment_color(f->picked_segments[k], k == n - 1 ? color : yellowvecs);
    }
    // A current below 0 leaves n at 0 or less, and the selection is then emptied.
    f->npicked_segments = n > 0 ? n : 0;
    redraw_B();
}
