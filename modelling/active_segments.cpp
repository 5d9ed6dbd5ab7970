// Active-segment refinement: the belly groups of a job from the frame's
// active segments, and the job's preparation and runs.
#include "modelling/active_segments.h"

#include <algorithm>
#include <cstdio>

#include "model/ui_hooks.h"
#include "modelling/build3d/frame_access.h"
#include "modelling/nuc_show_mode.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/sstrand_refine.h"
#include "modelling/tinker_pdb_writer.h"
#include "modelling/tinker_readback.h"
#include "modelling/tinker_run.h"

using namespace modelling_detail;

namespace {

// The clamp keeps loops over bg_segments inside the frame's list even when the stored count is
// negative or too large.
int active_count(const frame_t* f) { return std::clamp(f->nbelly_groups, 0, MAX_ACTIVE_SEGMENTS); }

// Serial of nucleotide n's P atom in the last Tinker PDB file written; 0
// when it has none there.
int p_serial(const frame_t* f, int n) {
    // A missing nucleotide, an absent P role or an atom index outside the record gives 0 and is
    // not used as an index.
    if (!nuc_ok(f, n)) return 0;
    const nuc_rec& nu = f->nucs[static_cast<size_t>(n)];
    const int a = nu.role[ROLE_P];
    return a >= 0 && a < nu.atom_count && a < MAX_NUC_ATOMS ? nu.atoms[a].serial : 0;
}

}  // namespace

int my_find_sstrands(sstrand_run& run, frame_t* f) {
    run.strands.clear();
    if (!f) return 0;
    set_nuc_location_indicators(f);
    auto scan = [&](int a, int b) {
        // An empty range (a below 1, or a after b) counts as success without a search, so one
        // empty segment does not stop the scan of the others.
        const bool ok = a < 1 || a > b || find_frame_sstrands(run, f, a, b, false);
        std::fprintf(stderr, "n = %d\n", run.count());
        return ok;
    };
    if (f->level == 2) {
        const subset_rec* sub = f->selected_subset();
        const int n = sub ? std::clamp(sub->nsegments, 0, 200) : 0;
        for (int k = 0; k < n; k++)
            if (!scan(sub->segments[k].first, sub->segments[k].last)) return 0;
        return run.count();
    }
    // The range starts out empty, so if stem_sstrand_range leaves it untouched, scan skips the
    // search.
    int a = 0, b = -1;
    stem_sstrand_range(f, f->branch_stem, &a, &b);
    scan(a, b);
    return run.count();
}

color_segment_rec active_job_range(const frame_t* f) {
    const int s = f->branch_stem;
    // Stem 0 stands for no branch here and falls through to the whole chain. For a branch stem
    // whose first pair joins 5 and 40, the range is 5..40.
    if (s != 0 && stem_ok(f, s)) {
        const int p = f->stems[s].first_pair;
        return {static_cast<std::int16_t>(base5(f, p)), static_cast<std::int16_t>(base3(f, p)), {}, {}, {}};
    }
    return {1, static_cast<std::int16_t>(f->len), {}, {}, {}};
}

std::string active_segments_fault(const frame_t* f) {
    if (!f || active_count(f) == 0) return "No active segment defined!";
    // mk_bg_list relies on this limit: it indexes the job's group array by active segment without
    // a check of its own.
    if (active_count(f) > MAX_BELLY_GROUPS) return "Belly group count > 8!";
    return "";
}

int mk_bg_list(const frame_t* f, tinker_job& job) {
    const std::string fault = active_segments_fault(f);
    if (!fault.empty()) {
        confirm_msg(fault);
        return 0;
    }
    // The groups are gathered in a local list and copied to the job at the end, so the early
    // return on a fault leaves the job's groups as they were.
    belly_group_list list;
    const bool subset = f->selected_subset() != nullptr;
    const int a = subset ? 0 : active_job_range(f).first;
    for (int i = 0; i < active_count(f); i++) {
        const color_segment_rec& s = f->bg_segments[i];
        belly_group_rec& g = list.groups[i];
        std::snprintf(g.name, sizeof g.name, "group %d", i);
        if (subset) {
            g.first = p_serial(f, s.first);
            // The last atom is found from the next nucleotide's P: if that has serial 131, the
            // group ends at 130. This needs the serials to run on without gaps across the
            // nucleotides, in the file written last.
            g.last = p_serial(f, s.last + 1) - 1;
        } else {
            // Residues are renumbered from the start of the written chain. With the chain starting
            // at 10, the segment 12..15 becomes 3..6.
            g.first = s.first - a + 1;
            g.last = s.last - a + 1;
        }
        list.count = i + 1;
    }
    job.groups = list;
    job.ktypg = subset ? "ATOM" : "RES";
    output_belly_groups(job);
    return 1;
}

void output_belly_groups(const tinker_job& job) {
    std::fprintf(stderr, "\nACTIVE NUCS: KTYPG = %s\n", job.ktypg.c_str());
    std::fprintf(stderr, "bg_list.ngroups = %d\n", job.groups.count);
    for (int i = 0; i < std::clamp(job.groups.count, 0, MAX_BELLY_GROUPS); i++) {
        const belly_group_rec& g = job.groups.groups[i];
        std::fprintf(stderr, "%d: start=%d,end=%d\n", i, g.first, g.last);
        int k = 0;
        for (int n = g.first; n <= g.last; n++) {
            std::fprintf(stderr, "%d ", n);
            if (++k % 16 == 0) std::fputc('\n', stderr);
        }
        std::fputc('\n', stderr);
    }
}

tinker_job active_segment_job(frame_t* copy, const std::string& base, int type) {
    tinker_job job = tinker_refine_job(copy, base);
    // A joint job keeps the segments tinker_refine_job gave it; just a single-model job has its
    // segments narrowed to the subset or the branch.
    if (copy && !job.second) {
        if (const subset_rec* sub = copy->selected_subset()) {
            job.segments.assign(sub->segments, sub->segments + std::clamp(sub->nsegments, 0, 200));
        } else {
            job.segments = {active_job_range(copy)};
        }
    }
    job.run_type = type;
    return job;
}

int prepare_active_segment_job(tinker_job& job) {
    std::string why;
    if (!check_tinker_job(job, &why, tinker_check::pdb)) {
        confirm_msg("Cannot run the Tinker job '" + job.base + "': " + why);
        return 0;
    }
    // The atom serials of the belly groups are those of this job's file.
    if (!mk_pdb_file(job) || !mk_bg_list(job.frame, job)) return 0;
    // This step comes last because the key file carries the belly groups that mk_bg_list has just
    // stored in the job.
    return mk_tinker_files(job);
}

int run_active_segment_job(tinker_job& job, int type, float rms_grad) {
    if (!job.frame) return 0;
    job.run_type = type;
    job.rms_grad = rms_grad;
    std::string why;
    if (!run_tinker(job, &why)) {
        // run_tinker can fail without giving a reason, and the user then still gets a message
        // naming the job.
        confirm_msg(why.empty() ? "Tinker job '" + job.base + "': no run of that type." : why);
        return 0;
    }
    // The condition groups as (second or subset): both of those cases read back by segments, and a
    // plain branch or whole chain goes to recover_local_segment.
    return job.second || job.frame->selected_subset() ? recover_subset(job) : recover_local_segment(job, 1);
}
