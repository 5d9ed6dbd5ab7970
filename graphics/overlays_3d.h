// Overlays drawn over the 3D model: coloured and picked segments, rotation,
// group and pseudoknot axes, picked bases and atoms with their window
// labels, H-bond constraints, torsion values, pick highlights of pairs and
// stacking, the nucleotide display list and the dihedral constraints.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "graphics/canvas.h"
#include "model/records.h"

struct frame_t;

// ---- state the boxes fill and the overlays read -------------------------
// The geometry drawn (group centres, segment points, pseudoknot axes,
// torsions) is computed from the frame by modelling/centre_of_mass.h,
// pseudoknot_axes.h and backbone_dihedrals.h at each drawing.
extern rot_segment_rec* protseg_global;  // current rotation segment, or null
// The point the segment group turns about: an atom of a nucleotide by
// number and role (a P atom the box picked), so that it follows the
// nucleotide's moves and survives frame copies and reloads; nuc 0 for the
// group's centre.
struct atom_place {
    int nuc = 0;
    int role = 0;
};
extern atom_place seg_group_axis_origin;
// Its position in the frame, or null when unset or not in the frame.
const float* seg_group_origin_pos(const frame_t* frame);
extern int baseRotAxis;     // 0 about the 5' P-O5' bond, 1 about the 3' O3'-P bond
extern float dh[10];        // torsions of the measured base (degrees), six drawn
extern float dh_mpt[10][3];  // their label points
extern const char* const atom_format[2];  // "%d:%s", "-%d:%s"

// An overlay that belongs to a control box, drawn while the side panel
// shows its form (the box kit says which): the pseudoknot box's axes.
enum class box_overlay { none, pknot_axes };
void show_box_overlay(box_overlay overlay);
bool box_overlay_shown(box_overlay overlay);

// ---- segment overlays ------------------------------------------------------
// The strands of a single-strand refinement run, drawn in their colours over
// the working copy (frame 0 of slot B) while its ss_refine_shown is set
// (null: none). The run's owner keeps them.
void show_refine_strands(const std::vector<color_segment_rec>* strands);
void color_refine_segments(const frame_t* frame, Canvas& c);
void color_refine_loops(const frame_t* frame, Canvas& c);
void color_bg_segments(const frame_t* frame, Canvas& c);
void color_segments(const frame_t* frame, Canvas& c);
void color_rot_segments(const frame_t* frame, Canvas& c);
void color_align_segment(const frame_t* frame, Canvas& c);

// ---- picks and labels --------------------------------------------------------
void color_picked_branch(const frame_t* frame, Canvas& c);
void color_bb_distance_pair(const frame_t* frame, Canvas& c);
void color_picked_bases(const frame_t* frame, Canvas& c);
void color_picked_atoms(const frame_t* frame, Canvas& c);
void draw_torsion_angles(Canvas& c);
// Runs draw under a projection of window pixels (origin at the bottom
// left) and an identity model matrix; viewport and matrices restored.
void in_window_pixels(Canvas& c, const std::function<void()>& draw);
// Text at window pixel (x, y) in the current colour.
void window_label(Canvas& c, int x, int y, const std::string& text);

// ---- H-bonds -------------------------------------------------------------------
void draw_hbonds(const frame_t* frame, Canvas& c);
void color_picked_for_addition_hbonds(const frame_t* frame, Canvas& c);
void color_picked_for_deletion_hbonds(const frame_t* frame, Canvas& c);
int hbond_in_subset(int k, const frame_t* frame);
int hbond_in_branch(int k, const frame_t* frame);

// ---- axes --------------------------------------------------------------------
// Three 20 A axes from the stem group's centre, from the segment group's
// origin; nothing for an empty group.
void draw_stem_group_axes(const frame_t* frame, Canvas& c);
void draw_seg_group_axes(const frame_t* frame, Canvas& c);
void draw_rot_segment_axes(const frame_t* frame, Canvas& c);
void draw_pseudoknot_rot_axes(const frame_t* frame, Canvas& c);
void drawaxes(Canvas& c);

// ---- rotation base ---------------------------------------------------------------
void draw_base_rot_context(const frame_t* frame, Canvas& c);
void draw_rotBase(const frame_t* frame, Canvas& c);

// ---- pick highlights of pairs, stacking, segment group, nucleotide lists ------------
void color_picked_basepairs(const frame_t* frame, Canvas& c);
void color_picked_tbasepairs(const frame_t* frame, Canvas& c);
void color_picked_for_addition_basepairs(const frame_t* frame, Canvas& c);
void color_picked_for_addition_tbasepairs(const frame_t* frame, Canvas& c);
void color_picked_for_stacking_stems(const frame_t* frame, Canvas& c);
void color_picked_for_stacking_regs(const frame_t* frame, Canvas& c);
void color_seg_group(const frame_t* frame, Canvas& c);
void draw_nuc_display_list(const frame_t* frame, Canvas& c);
void draw_browse_dhc_value(const frame_t* frame, Canvas& c);
void render_dhc_list(const frame_t* frame, Canvas& c);

