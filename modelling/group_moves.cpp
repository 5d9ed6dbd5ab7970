// Stem-group and segment-group moves.
#include "modelling/group_moves.h"

#include <algorithm>

#include "model/frame.h"
#include "model/geometry.h"
#include "modelling/centre_of_mass.h"
#include "modelling/build3d/frame_access.h"
#include "modelling/build3d/helix_submethod.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/pre_refine.h"

using namespace modelling_detail;

namespace {

// Limits a stored count to 0..20 before it is used as a loop bound: -1 visits no member and 25
// visits 20.
int member_count(int count) { return std::max(0, std::min(count, 20)); }

std::vector<nuc_run> stem_group_runs(const frame_t* f) {
    std::vector<nuc_run> runs;
    for (int k = 0; k < member_count(f->stem_group.count); k++) {
        for (const nuc_run& r : stem_moved_runs(f, f->stem_group.stem[k])) runs.push_back(r);
    }
    return runs;
}

// Every run turns about the same origin and axis by the same angle, so the group keeps its shape.
void turn_runs(frame_t* f, const std::vector<nuc_run>& runs, const float origin[3], const float* axis, int degrees) {
    for (const nuc_run& r : runs) turn_run(f, r, origin, axis, step_radians(degrees));
}

// One displacement is worked out for all runs, which keeps their relative positions; negative
// steps move against the axis.
void shift_runs(frame_t* f, const std::vector<nuc_run>& runs, const float* axis, int steps) {
    const float d = steps * group_translation_unit;
    const float delta[3] = {d * axis[0], d * axis[1], d * axis[2]};
    for (const nuc_run& r : runs) shift_run(f, r, delta);
}

// The axis is null for an unknown letter, so this test must pass before turn_runs or shift_runs
// reads it.
bool movable(const frame_t* f, const std::vector<nuc_run>& runs, const float* axis) {
    return f->has_3D && axis && !runs.empty();
}

}  // namespace

// 'Y' - 'X' is 1 and picks {0, 1, 0}. Lower-case letters fall outside the range and give null.
const float* model_axis(char axis) {
    static const float unit_vec[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    return axis >= 'X' && axis <= 'Z' ? unit_vec[axis - 'X'] : nullptr;
}

// The two strands of the stem, then what its last pair encloses. With first pair 10-30 and last
// pair 14-26 the runs are 10..14, 26..30 and 15..25. An unknown stem gives no runs, which the
// callers' movable test turns into a refusal.
std::vector<nuc_run> stem_moved_runs(const frame_t* f, int s) {
    if (s < 1 || !stem_ok(f, s)) return {};
    const stem_t& st = f->stems[s];
    const int o5 = base5(f, st.first_pair), o3 = base3(f, st.first_pair);
    const int i5 = base5(f, st.last_pair), i3 = base3(f, st.last_pair);
    if (o5 < 0 || i5 < 0) return {};
    std::vector<nuc_run> runs = {{o5, i5}, {i3, o3}};
    // A stem with a pseudoknot partner moves its strands alone, without the bases between them.
    if (!st.pk_partner) runs.push_back({i5 + 1, i3 - 1});
    return runs;
}

bool stem_group_rotation(frame_t* f, char axis, int degrees) {
    const std::vector<nuc_run> runs = stem_group_runs(f);
    float centre[3];
    // The centre is taken once, before any run turns; taking it between runs would shift the pivot
    // as the group moves.
    if (!movable(f, runs, model_axis(axis)) || !get_group_com(f, centre)) return false;
    turn_runs(f, runs, centre, model_axis(axis), degrees);
    finish_step(f, after_step::strands, {});
    return true;
}

bool stem_group_translation(frame_t* f, char axis, int steps) {
    const std::vector<nuc_run> runs = stem_group_runs(f);
    if (!movable(f, runs, model_axis(axis))) return false;
    shift_runs(f, runs, model_axis(axis), steps);
    finish_step(f, after_step::strands, {});
    return true;
}

// Members are taken as stored, first to last base, with no range check here.
std::vector<nuc_run> seg_group_runs(const frame_t* f) {
    std::vector<nuc_run> runs;
    for (int k = 0; k < member_count(f->seg_group.count); k++) {
        runs.push_back({f->seg_group.member[k].first, f->seg_group.member[k].last});
    }
    return runs;
}

// Turns about the given origin, or about the group's own centre of mass when origin is null;
// nothing has moved when it returns false.
bool seg_group_rotation(frame_t* f, char axis, int degrees, const float* origin) {
    const std::vector<nuc_run> runs = seg_group_runs(f);
    float centre[3];
    if (!movable(f, runs, model_axis(axis))) return false;
    // A copy: an origin on an atom of the group is rebuilt as the group turns.
    if (origin) std::copy(origin, origin + 3, centre);
    else if (!get_seg_group_com(f, centre)) return false;
    turn_runs(f, runs, centre, model_axis(axis), degrees);
    finish_step(f, after_step::spline, {});
    return true;
}

bool seg_group_translation(frame_t* f, char axis, int steps) {
    const std::vector<nuc_run> runs = seg_group_runs(f);
    if (!movable(f, runs, model_axis(axis))) return false;
    shift_runs(f, runs, model_axis(axis), steps);
    finish_step(f, after_step::spline, {});
    return true;
}

// The order matters: refinement starts from the restored positions, update_all_nucs follows the
// last step that places triads, and the centre and spline are taken from the finished coordinates.
void reset_whole_frame(frame_t* f) {
    restore_reset_positions(f);
    do_pre_refine(f);
    generate_free_ends(f);  // places triads only
    update_all_nucs(f);
    // Passes stem 0 rather than the frame's branch_stem, so the current branch does not affect
    // this centre.
    center_of_mass(f, 0);
    do_splinefit(f);
}
