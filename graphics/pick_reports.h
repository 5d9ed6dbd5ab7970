// The base picks that report or change the view rather than the structure:
// a nucleotide's full display, the distance of two bases, the backbone
// torsions of a base or of a segment, the starting base of a dihedral
// motif, and a picked base as the centre of the 3D view. `window` is the
// drawing area of the press (canvas.h numbering).
#pragma once

#include <string>
#include <vector>

#include "model/frame.h"

// The last segment report: 20 bases x 7 rows of 40 characters, row j of
// the k-th base at k x 280 + j x 40 ("%d:%c:%s:%-5.1f"), and its bases.
extern char dh_msg[5600];
extern int dh_segment_b1, dh_segment_b2, ndh_segment_bases;
// The six rows per base of the last segment report; none when no segment
// was measured or the last one was refused.
std::vector<std::string> dh_segment_rows();

void report_nuc_display(frame_t* frame);
void report_base_distance(frame_t* frame, int window);
void report_base_dihedrals(frame_t* frame);
void report_segment_dihedrals(frame_t* frame);
// 1 when the pending motif constraints were placed at the picked base.
int report_starting_dhc_motif_base(frame_t* frame);
void compute_specified_com(frame_t* frame, int window);
