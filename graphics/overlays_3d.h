// Overlays drawn over the 3D model: coloured and picked segments, rotation,
// group and pseudoknot axes, picked bases and atoms with their window
// labels, H-bond constraints, torsion values, pick highlights of pairs and
// stacking, the nucleotide display list and the dihedral constraints.
#pragma once

#include <functional>
#include <string>

#include "graphics/canvas.h"
#include "model/records.h"

struct frame_t;

// ---- state the boxes fill and the overlays read -------------------------
extern rot_segment_rec* protseg_global;  // current rotation segment, or null
extern float group_com[3];               // stem-group centre
extern const float* seg_group_axis_origin;  // the point the segment group turns about, or null
extern float pknot_ref_point[4][3];
extern float pknot_unit_vec[4][3];
extern int baseRotAxis;     // 0 about the 5' P-O5' bond, 1 about the 3' O3'-P bond
extern float dh[10];        // torsions of the measured base (degrees), six drawn
extern float dh_mpt[10][3];  // their label points
extern const char* const atom_format[2];  // "%d:%s", "-%d:%s"

// What the overlays need of the control boxes, which sit above the
// graphics; unset, the overlay has nothing to draw or to update.
namespace overlay_hooks {
extern std::function<void(frame_t*)> get_group_com;
extern std::function<void(frame_t*)> get_seg_group_com;
extern std::function<void(frame_t*)> get_pknot_rot_axes;
extern std::function<void(frame_t*)> update_seg_midpoint;
extern std::function<void(frame_t*)> update_seg_com;
// The side panel shows the pseudoknot-stacking box.
extern std::function<bool()> pknot_box_shown;
// The H-bond box's field for a new bond receives the picked-atom label.
extern std::function<void(const std::string&)> set_new_hbond;
// Torsion code 0..5 of nucleotide n in degrees, its label point in mid.
extern std::function<float(int code, int n, frame_t*, float mid[3])> get_dihedral;
}  // namespace overlay_hooks

// ---- segment overlays ------------------------------------------------------
void color_refine_segments(frame_t* frame, Canvas& c);
void color_refine_loops(frame_t* frame, Canvas& c);
void color_bg_segments(frame_t* frame, Canvas& c);
void color_segments(frame_t* frame, Canvas& c);
void color_rot_segments(frame_t* frame, Canvas& c);
void color_align_segment(frame_t* frame, Canvas& c);

// ---- picks and labels --------------------------------------------------------
void color_picked_branch(frame_t* frame, Canvas& c);
void color_bb_distance_pair(frame_t* frame, Canvas& c);
void color_picked_bases(frame_t* frame, Canvas& c);
void color_picked_atoms(frame_t* frame, Canvas& c);
void draw_torsion_angles(Canvas& c);
// Text at window pixel (x, y) in the current colour.
void window_label(Canvas& c, int x, int y, const std::string& text);

// ---- H-bonds -------------------------------------------------------------------
void draw_hbonds(frame_t* frame, Canvas& c);
void color_picked_for_addition_hbonds(frame_t* frame, Canvas& c);
void color_picked_for_deletion_hbonds(frame_t* frame, Canvas& c);
int hbond_in_subset(int k, frame_t* frame);
int hbond_in_branch(int k, frame_t* frame);

// ---- axes --------------------------------------------------------------------
void draw_stem_group_axes(Canvas& c);
void draw_seg_group_axes(Canvas& c);
void draw_rot_segment_axes(frame_t* frame, Canvas& c);
void draw_pseudoknot_rot_axes(frame_t* frame, Canvas& c);
void drawaxes(Canvas& c);

// ---- rotation base ---------------------------------------------------------------
void draw_base_rot_context(frame_t* frame, Canvas& c);
void draw_rotBase(frame_t* frame, Canvas& c);

// ---- pick highlights of pairs, stacking, segment group, nucleotide lists ------------
void color_picked_basepairs(frame_t* frame, Canvas& c);
void color_picked_tbasepairs(frame_t* frame, Canvas& c);
void color_picked_for_addition_basepairs(frame_t* frame, Canvas& c);
void color_picked_for_addition_tbasepairs(frame_t* frame, Canvas& c);
void color_picked_for_stacking_stems(frame_t* frame, Canvas& c);
void color_picked_for_stacking_regs(frame_t* frame, Canvas& c);
void color_seg_group(frame_t* frame, Canvas& c);
void draw_nuc_display_list(frame_t* frame, Canvas& c);
void draw_browse_dhc_value(frame_t* frame, Canvas& c);
void render_dhc_list(frame_t* frame, Canvas& c);

// Angle code 0..5 of "alpha" .. "zeta", -1 for any other name.
int dihedral_code(const char* name);
