// The 3D model of a frame as lines in immediate mode: backbone trace or
// spline, markers, base pairs, tertiary pairs, helix ribbons and full-atom
// nucleotides. draw_struct (views_3d.h) calls these in its fixed order; the
// overlays (overlays_3d.h) share the small line helpers.
#pragma once

#include "graphics/canvas.h"
#include "model/records.h"

struct frame_t;

// Backbone, markers and full-atom nucleotides of the bases first..last.
void display_obonds(const frame_t* frame, Canvas& c, int first, int last);
// The backbone of the chain (stem 0) or of one stem's branch, walking the stem tree.
void display_obonds_of_stem(const frame_t* frame, Canvas& c, int stem);
void display_obonds_of_subset(const frame_t* frame, Canvas& c);
void display_cbonds_of_subset(const frame_t* frame, Canvas& c);
void display_tcbonds_of_subset(const frame_t* frame, Canvas& c);
void color_picked_tcbonds_of_subset(const frame_t* frame, Canvas& c);
// Base pairs of a stem and every stem inside it; the integer has no effect.
void color_stem(const frame_t* frame, Canvas& c, int stem, int unused);
// Helix ribbons of a stem and every stem inside it.
void render_stem(const frame_t* frame, Canvas& c, int stem);
void draw_tcbonds(const frame_t* frame, Canvas& c, int first, int last);
void draw_nuc(const frame_t* frame, Canvas& c, int n);
// O3' of base n to P of base n + 1, in the current colour.
void draw_ppbond(const frame_t* frame, Canvas& c, int n);
void draw_nuc_marker(const frame_t* frame, Canvas& c, int k, float width, const float colour[3]);

// Resets the once-per-drawing report of an illegal base letter.
void begin_3D_drawing();

// ---- shared line helpers -------------------------------------------------
bool nuc_in_frame(const frame_t* frame, int n);  // a record exists for n
void colour3(Canvas& c, const float rgb[3]);
// Three value shorts 0..255 as a colour.
void scale_colour(Canvas& c, const scale_param_rec rgb[3]);
void set_dashed(Canvas& c, bool on);
void line3(Canvas& c, const float* a, const float* b);
// Line between the trace atoms of nucleotides i and j (nothing when either
// has no record).
void trace_line(const frame_t* frame, Canvas& c, int i, int j);
// One strip through the spline points 6(first-1) up to 6(last-1), exclusive.
void spline_strip(const frame_t* frame, Canvas& c, int first, int last);
