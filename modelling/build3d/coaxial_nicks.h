// Coaxial stacks opened at their nick. Two stems stacked across a closed
// link on one strand continue one helix, so on the other strand the O3' of
// the one stem's last nucleotide sits on the phosphate of the other stem's
// first, where the strands that leave and reach the nick have to link: no
// strand can then bond to either without its atoms on those two. The stem on
// one side is turned a little about the closed link, away from the nick,
// with all it encloses, until the two atoms are NICK_GAP apart; the stems
// stay stacked and their link closed.
#pragma once

#include "model/frame.h"

constexpr double NICK_GAP = 3.0;     // O3' to P across an opened nick (Å)
constexpr double NICK_TURN = 10.0;   // the most a stem is turned (degrees)

// Opens every nick of the frame's 3D model where the O3' of a paired
// nucleotide lies within 2 Å of the P of a paired nucleotide of a stacked
// stem other than the next one. The stem turned, with the run of
// nucleotides it encloses, is one whose run is crossed by no pair from
// outside and meets no other stem across a closed link (the shorter when
// both are); a nick where neither is is left. Returns the number opened.
int open_coaxial_nicks(frame_t* frame);
