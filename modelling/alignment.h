// Superposition of model B on model A: global and local-segment rotations
// found by a search over three angles that minimises the RMS distance of
// paired C1' atoms, the base-pair alignment that moves B, and the frame
// alignment of a slot on its current frame.
#pragma once

#include <functional>
#include <string>

#include "model/frame.h"

// Frames of slots A and B in the current alignment (set by each set-up).
extern frame_t* pmA;
extern frame_t* pmB;
// Number of paired positions of the last local alignment.
extern int local_len;

// Error of a trial matrix: RMS distance (Å) of the paired points.
using align_error_fn = std::function<float(const float* M)>;

// R(ax, ay, az) = Rx(ax) . Ry(ay) . Rz(az), angles in degrees, each as
// glRotate builds it; column-major.
void align_rotation(float ax, float ay, float az, float* M);

// Global error: B's C1'(s) about B's centre of mass turned by M, against
// A's about A's, s = 1..min(lenA, lenB). Uses the work arrays of the search.
float global_matrix_test(const float* M);
// Local error over the two frames' align_segments (local_len positions).
float local_matrix_test(const float* M);

// Step (degrees) of the search from the current angles: a damped Newton
// step on the squared error from central differences, shortened until it
// lowers the error; zero when no step does.
void get_grad(const float angles[3], float step[3], float e, const align_error_fn& E);

// Grid search of +/- range about the angles in steps of range/10; the best
// angles go back into ax, ay, az and their matrix into out. Returns the
// best error.
float rot_scan(float range, float* ax, float* ay, float* az, const align_error_fn& E, float* out);

// What a search reports: "count=%d,error_change=%8.3f\n" and the RMSD of
// the rotation found with the number of C1' atoms it was taken over.
std::string alignment_report(int count, float change, float rmsd, int atoms);

// Global search of pmB on pmA; the rotation into pmB's align_matrix, its
// aligned = 1. The mode text is cleared, then the search's report shown
// (alignment_report over min(lenA, lenB) atoms); the RMSD also goes to
// standard error as "RMSD = %.3f\n".
void global_alignment();
// Local-segment search over the two frames' picked segments; then both
// frames are aligned with kind 1 and the program told (slot_change::aligned
// of model B: the superposed view). Returns 1 when aligned, 0 after a
// message. The alignment box that runs it closes itself on 1, lowering its
// pick words and leaving the alignment words as they are.
int local_alignment();
// Moves pmB so that its bp_align_pair nucleotide forms the template base
// pair with pmA's bp_align_pair nucleotide; the program is told as above.
void basepair_alignment();
// Pick set-up of the local-segment alignment: pmA and pmB become the current
// frames of slots A and B; A collects its segment's two bases (keep_picking
// 1, npicks 0, base_pick 1, align_seg_pick 1, align_seg_set 0), B picks
// nothing yet; the mode text asks for A's bases. Returns 0 (nothing set)
// when slot A or B holds no frame.
int setup_local_alignment_picks();
// The same for the base-pair alignment with bp_align_mode and bp_align_set.
int setup_basepair_alignment_picks();
// The picks of one side of an alignment: `picking` collects its definition
// (keep_picking 1, npicks 0, base_pick 1, mode 1, set 0); `other` picks
// nothing and keeps its definition. Nothing unless both frames are given.
void arm_alignment_picks(frame_t* picking, frame_t* other, int frame_rec::*mode, int frame_rec::*set);
// The end of an alignment's picking: keep_picking, npicks, base_pick and
// the mode lowered in both frames (null frames skipped); with `clear` also
// aligned and align_kind (B's coordinates stay as they are). Returns 1 when
// that cleared an alignment.
int end_alignment_picks(frame_t* A, frame_t* B, int frame_rec::*mode, bool clear);
// Clears the alignment of pmA and pmB; the program redraws model B.
void no_alignment();
// Aligns every frame of the slot globally on its current frame, with the
// mode text "COMPUTING ALIGNMENTS" and the busy cursor meanwhile. The
// command that runs it rings the bell at volume 50 when it returns.
void align_to_thisFrame(int slot);
// "alignment:<word>" in the A+B panel.
void tell_align_type(const std::string& word);

// The partner's triad in the frame of the template's first nucleotide,
// Q[e][k], from the base-pair template read again from its file. Returns
// false (message given) when the template cannot be read.
bool bp_template_partner(float Q[3][3]);
// Places the triad of nucleotide q of frame Y as the template partner of
// nucleotide x of frame X (x's frame refreshed first).
void place_bp_partner(frame_t* X, int x, frame_t* Y, int q, const float Q[3][3]);
