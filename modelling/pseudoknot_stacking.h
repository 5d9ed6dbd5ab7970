// The pseudoknot-stacking turns: the picked pseudoknot's second stem S and
// the loop after its partner's 3' strand about X or Y, and each connecting
// loop about the chord between its flanking nucleotides (Z, V), with the
// angles kept in S's record.
#pragma once

#include <cstdint>
#include <vector>

#include "modelling/segment_moves.h"

struct frame_t;

// Axes in the order of the pseudoknot axes: X, Y, Z, V.
constexpr char pknot_axis_letters[4] = {'X', 'Y', 'Z', 'V'};
// The index of the axis letter, -1 for another letter.
int pknot_axis_index(char axis);

// The picked pseudoknot's second stem (picked_stem, with pk_second and a
// partner), or 0.
int picked_pknot_stem(const frame_t* frame);
// The angle (degrees) of the axis in the picked second stem's record; null
// without such a stem or for another letter.
std::int32_t* pknot_angle(frame_t* frame, char axis);

// What a turn about the axis moves, runs in order. With S the second stem
// and P its partner (chain order P 5', L1, S 5', L2, P 3', L3, S 3'):
// X and Y: S's 5' strand, S's 3' strand, L3; Z: L3; V: L1.
std::vector<nuc_run> pknot_moved_runs(const frame_t* frame, char axis);

// One turn by `degrees` about the axis, computed anew from the present
// positions: the angle grows by degrees and the runs turn; then X and Y
// rebuild the free chain ends and pre-refine the single strands, Z and V
// pre-refine the moved loop with its two flanking nucleotides held; the
// spline is refitted. The angle changes even when the loop has no
// nucleotide. False, with nothing changed, without a picked pseudoknot or
// for another letter.
bool do_pknot_rotation(frame_t* frame, char axis, int degrees);
// Turns X, Y, Z and V in that order back by their angles: all end at 0.
void zero_pknot_angles(frame_t* frame);
