// Homologous subset replacement: the 3D structure of the selected subset of
// model A's frame copied into the selected subset of model B's frame, the
// rest of B's chain carried along rigidly.
#pragma once

#include <string>

#include "model/frame.h"

// 1 when no pair of B encloses its whole subset (B's chain tails then follow
// the subset's ends), 0 when one does (B's first subset nucleotide then
// anchors the copied subset). Set by determine_remake_segments.
extern int remake_ends_flag;

// The three triad points of nucleotide k in the local frame of nucleotide
// ref (origin ref's C1', axes the triad frame of ref), into the xloc fields
// of k's triad atoms. False, nothing stored, when ref's triad has no frame.
bool make_rel_coords(frame_t* frame, int ref, int k);
// k's triad points back from those local coordinates about ref's triad as it
// now stands, and k's atoms rebuilt. False, nothing moved, when ref's triad
// has no frame.
bool remake_abs_coords(frame_t* frame, int ref, int k);

// The homology test of the two frames' selected subsets: empty when they
// have as many segments, segment by segment of one length with the same
// bases; else the failure ("Model A subset or Model B subset not defined",
// "Number of segments not equal", "Unequal lengths in homologous segment
// pair", "Unequal nucs in homologous segment pair").
std::string subset_comparison_failure(const frame_t* a, const frame_t* b);

// The rigid parts of B around its subset stored relative to the nucleotide
// each follows (the 5' tail to the first subset nucleotide, the gap after a
// segment to that segment's last nucleotide, the 3' tail to the last
// subset nucleotide); sets remake_ends_flag. Returns the number of parts.
int determine_remake_segments(frame_t* b);
// A's subset nucleotides copied over B's (B keeping its own pairing and
// display marks); with remake_ends_flag 0 B's first subset nucleotide is
// kept and the others take their places from A's shape about it.
void copy_subset(frame_t* a, frame_t* b);
// The rigid parts put back about the nucleotides they follow (and, with
// remake_ends_flag 0, the copied subset about B's anchor). Returns the
// number of parts.
int update_remake_segments(frame_t* b);

// The three steps on homologous subsets (tested beforehand) and B's spline
// refitted. Returns 1, or 0 after "remake_segment_count != count" when the
// parts found before and after the copy differ.
int replace_subset(frame_t* a, frame_t* b);
