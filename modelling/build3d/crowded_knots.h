// Pseudoknots whose second stem the build leaves in other helices. The
// docking keeps a second stem clear of its partner, but the helices stacked
// on the partner, or those its loops brought near, can still hold its
// atoms: such a stem is drawn as paired and built through its neighbours.
//
// 1. For every second pseudoknot stem, its nucleotides' heavy atoms are
//    compared with those of every paired nucleotide outside it and its
//    partner (chain neighbours aside): how close the two stems of the
//    pseudoknot come is the docking's own choice.
// 2. A stem with at least CROWDED_CONTACTS pairs of atoms closer than a
//    contact (2.2 Å) is crowded; the build keeps its pseudoknot as tertiary
//    pairs, as one no docking places.
#pragma once

#include <vector>

#include "model/crossing_stems.h"
#include "model/frame.h"

constexpr int CROWDED_CONTACTS = 10;

std::vector<unplaced_knot> crowded_knots(const frame_t* frame);
