// The four rotation axes of the pseudoknot-stacking box, X, Y, Z and V,
// from the C1' points of the picked pseudoknot's two stems.
#pragma once

#include "model/frame.h"

// Axes of the pseudoknot whose second stem S (pk_second set, with a partner
// P) is the frame's picked stem (picked_stem): per axis the point it passes
// through and its unit direction. X through the midpoint mP of P's
// innermost pair towards the midpoint mS of S's; Y along P's innermost
// pair from its 5' base; Z from the 3' base of S's innermost pair towards
// the 3' base of P's outermost; V from the 5' base of P's innermost pair
// towards the 5' base of S's outermost. A null direction (coinciding
// points) stays null. False, with both arrays as they were, when the picked
// stem is not such a second stem or a base has no nucleotide.
bool get_pknot_rot_axes(const frame_t* frame, float ref_point[4][3], float unit_vec[4][3]);
