// Pseudoknot-stacking turns.
#include "modelling/pseudoknot_stacking.h"

#include "model/frame.h"
#include "modelling/build3d/frame_access.h"
#include "modelling/pseudoknot_axes.h"

using namespace modelling_detail;

// Turns parts of the picked pseudoknot about one of its axes and keeps a running angle per axis in
// the second stem's record. An axis letter selects the angle word, the line to turn about and the
// nucleotide runs to move; a turn then ends with a clean-up step that depends on the axis.
int pknot_axis_index(char axis) {
    for (int a = 0; a < 4; a++) {
        if (pknot_axis_letters[a] == axis) return a;
    }
    return -1;
}

int picked_pknot_stem(const frame_t* f) {
    const int s = f->picked_stem;
    if (s < 1 || !stem_ok(f, s) || !f->stems[s].pk_second) return 0;
    const int p = f->stems[s].pk_partner;
    return p >= 1 && stem_ok(f, p) ? s : 0;
}

std::int32_t* pknot_angle(frame_t* f, char axis) {
    const int s = picked_pknot_stem(f);
    const int a = pknot_axis_index(axis);
    if (!s || a < 0) return nullptr;
    stem_t& S = f->stems[s];
    std::int32_t* angles[4] = {&S.pk_angle_x, &S.pk_angle_y, &S.pk_angle_z, &S.pk_angle_v};
    return angles[a];
}

std::vector<nuc_run> pknot_moved_runs(const frame_t* f, char axis) {
    const int s = picked_pknot_stem(f);
    if (!s) return {};
    const stem_t& S = f->stems[s];
    const stem_t& P = f->stems[S.pk_partner];
    // The loops lie strictly between their flanking bases, so adjacent flanks give a reversed run:
    // bases 30 and 31 yield {31, 30}, which holds no nucleotide.
    const nuc_run l3 = {base3(f, P.first_pair) + 1, base3(f, S.last_pair) - 1};
    const nuc_run l1 = {base5(f, P.last_pair) + 1, base5(f, S.first_pair) - 1};
    switch (axis) {
    case 'X':
    case 'Y':
        return {{base5(f, S.first_pair), base5(f, S.last_pair)}, {base3(f, S.last_pair), base3(f, S.first_pair)}, l3};
    case 'Z': return {l3};
    case 'V': return {l1};
    default: return {};
    }
}

bool do_pknot_rotation(frame_t* f, char axis, int degrees) {
    std::int32_t* angle = pknot_angle(f, axis);
    float points[4][3], units[4][3];
    // Both lookups come before the angle is changed, so a failure leaves the record and the
    // coordinates alike.
    if (!angle || !get_pknot_rot_axes(f, points, units)) return false;
    *angle += degrees;
    const int a = pknot_axis_index(axis);
    const std::vector<nuc_run> runs = pknot_moved_runs(f, axis);
    for (const nuc_run& r : runs) turn_run(f, r, points[a], units[a], step_radians(degrees));
    // runs[0] exists here, since a non-null angle already proved a valid stem and a known letter.
    if (axis == 'X' || axis == 'Y') finish_step(f, after_step::strands, {});
    else finish_step(f, after_step::prerefine_run, {runs[0].first - 1, runs[0].last + 1});  // the flanks held
    return true;
}

void zero_pknot_angles(frame_t* f) {
    for (char axis : pknot_axis_letters) {
        // The angle is negated before the call, so 30 becomes a turn by -30 and ends at 0. An axis
        // already at 0 still passes through a turn and its finishing step.
        if (std::int32_t* angle = pknot_angle(f, axis)) do_pknot_rotation(f, axis, -*angle);
    }
}
