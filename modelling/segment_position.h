// Rules of the segment position boxes: a rotation segment's six axis
// choices, its styles and per-option step counters, its rotation and
// translation steps, the resets and the edits of a frame's segment table.
// The tecto variant moves the current segment of every monomer of slot C
// alike and re-pairs the assembly after each step.
#pragma once

#include <cstdint>
#include <string>

#include "model/records.h"
#include "modelling/segment_moves.h"

struct frame_t;

// The "axis" choices of a rotation segment.
enum seg_axis_option {
    axis_s_35 = 0,     // S: first base's P towards the last base's, through the first P
    axis_s_mpcom = 1,  // S: midpoint towards centre, through the midpoint
    axis_xyz_3 = 2,    // model X, Y, Z through the last base's P
    axis_xyz_5 = 3,    // through the first base's P
    axis_xyz_mp = 4,   // through the midpoint
    axis_xyz_com = 5,  // through the centre
};
constexpr int seg_axis_options = 6;

enum class move_kind { rotation, translation };

// Which box moves the segment: models A and B take every reference point
// from P atoms; tecto monomers take the midpoint, the centre and the S axis
// of option 0 from O5' atoms, and never pre-refine.
enum class seg_box { models_ab, tecto };

constexpr float seg_translation_unit = 0.5f;  // Å per translation step

// The nucleotides a step moves under the segment's style: 0 "open  "
// first+1..last-1, 1 "closed" first..last, 2 "open3'" first..last-1,
// 3 "open5'" first+1..last.
nuc_run style_run(const rot_segment_rec& seg);

// 'S' acts under options 0 and 1, 'X', 'Y', 'Z' under options 2 to 5.
bool axis_acts(int option, char axis);
// The counter of the kind and axis under the segment's own option; null when
// that axis does not act under it. Every option has its own counters.
std::int32_t* seg_counter(rot_segment_rec& seg, move_kind kind, char axis);
// Its value, 0 when the axis does not act.
int seg_counter_value(const rot_segment_rec& seg, move_kind kind, char axis);
void zero_seg_counters(rot_segment_rec& seg);

// A one-base segment can only turn about the model axes through its P atom.
bool axis_option_sensitive(const rot_segment_rec& seg, int option);
int initial_axis_option(const rot_segment_rec& seg);

// A new segment first..last: highlight yellow, the initial axis option,
// style "open  ", no pre-refinement, counters 0.
void init_rot_segment(rot_segment_rec& seg, int first, int last);
// Whether the frame's chain holds bases first..last.
bool segment_fits(const frame_t* frame, int first, int last);

// One step: d degrees about, or d half-ångström steps along, the axis under
// the segment's option. The counter grows by d; the nucleotides of the
// style move rigidly; a rotation of a segment whose pre-refine flag is 1
// ends with the pre-refinement of the moved run (models A and B only); the
// spline is refitted. False, with nothing changed, when the axis does not
// act under the option or the reference atoms give no axis. A nucleotide
// without a P atom stands in with its O5' atom (and the reverse).
bool segment_step(frame_t* frame, rot_segment_rec& seg, move_kind kind, char axis, int d,
                  seg_box box = seg_box::models_ab);
// Refreshes the segment's midpoint and centre from the frame's atoms.
bool update_seg_points(const frame_t* frame, rot_segment_rec& seg, seg_box box = seg_box::models_ab);

// Nucleotides first..last (whatever the style) back at their reset triads,
// the counters 0, the spline refitted.
void reset_segment(frame_t* frame, rot_segment_rec& seg);
// Every segment of the table as reset_segment, each back at its initial
// axis option, in table order; returns the last one (null for an empty
// table). Where segments overlap, the later one's reset copy stands.
rot_segment_rec* reset_all_segments(frame_t* frame);

// The table: entries 0..count-1 of rot_segments, count held to 0..20.
int segment_count(const frame_t* frame);
// Index of the segment in the frame's table, -1 when it is none of its own.
int segment_index(const frame_t* frame, const rot_segment_rec* seg);
// Removes entry k (later ones move up); returns the index of the new current
// segment (the entry before when the last one went, else the one that moved
// into its place), -1 when none remains or k is no entry.
int delete_rot_segment(frame_t* frame, int k);
// The entry after `current` in table order (the first after the last, and
// when current is -1); -1 for an empty table.
int next_rot_segment(const frame_t* frame, int current);
// "\nSegment #%d of %d\nbases %d-%d".
std::string segment_mode_text(int number, int count, int first, int last);

// The tecto box. segs[m] is monomer m's current segment (m = 1..count,
// entry 0 unused, null for none); monomer m is frame m of slot C.
// A step of every monomer that has a current segment, each with its own
// midpoint, centre and axis, then the assembly re-paired. False when
// monomer 1 has no current segment or the axis does not act for it.
bool tecto_segment_step(rot_segment_rec* const* segs, int count, move_kind kind, char axis, int d);
// Every monomer with a current segment reset as reset_segment; no re-pairing.
void tecto_reset_segments(rot_segment_rec* const* segs, int count);
// Every segment of every monomer reset; each monomer's last segment becomes
// its current one. No re-pairing.
void tecto_reset_all(rot_segment_rec** segs, int count);
// Deletes the current segment of every monomer in order; stops at the first
// monomer without one (false). Each monomer's new current segment follows
// the single-frame rule.
bool tecto_delete_segments(rot_segment_rec** segs, int count);
// The closure of a ring of four monomers (monomers 1 to 4 of slot C): the
// RMS distance (Å) between the triad of nucleotide nY of Y and the triad
// that the base-pair template puts beside nucleotide nX of X in its present
// frame; -1 when a nucleotide is out of range or the template is missing.
float get_closure_error(const frame_t* X, int nX, const frame_t* Y, int nY);
// The closure adjustment of monomers 1 to 4: entry 0 of each segment table
// becomes bases 1..45 (held to the chain) under "S:MP-COM" and "open3'";
// the four are turned together from -70 to 0 degrees a degree at a time,
// re-paired each step, and left at the angle of least closure error between
// nucleotide nX of monomer 4 and nY of monomer 1. Traces each angle on
// standard error; returns the best angle (0 when there are not four
// monomers or no error can be measured).
int do_auto_adjustCDEF(int nX, int nY);
// Each monomer's next segment in order (monomers without a sequence
// skipped); a monomer with an empty table gets none and ends the walk.
// Returns the last monomer handled, 0 when none.
int tecto_select_segments(rot_segment_rec** segs, int count);
