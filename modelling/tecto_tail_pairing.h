// The 3' tail pairing of a tecto assembly shifted by one nucleotide: the
// smaller pairing number of every tail pairing in use moves by the step and
// the monomers are paired again.
#pragma once

#include <string>

// Why the tail pairings cannot move by delta (-1 lengthens the paired
// stretch, +1 shortens it), or empty: a moved number would leave its
// monomer's chain, or the two numbers of a pairing would meet (the stretch
// cannot shrink below one nucleotide, and the two steps stay inverses).
std::string tail_pairing_refusal(int delta);

// Checks, then update_interGroup_array(delta) and do_tecto_pairing(); the
// program is told (slot_change::assembly). Returns 1, or 0 after the
// refusal's message with nothing changed.
int shift_tail_pairing(int delta);
