// The 2D drawing of a frame (secondary structure): letters, backbone, pair
// bonds, tertiary pairs and the pick overlays, the front-buffer highlights
// and the raster text of every view.
#pragma once

#include <string>

#include "graphics/canvas.h"

struct frame_t;

extern const float whitevec[3], redvec[3], greenvec[3], bluevec[3], yellowvec[3], magentavec[3],
    cyanvec[3], blackvec[3];

// mode 1 draws the frame's 2D picture under the matrices the caller set;
// mode 0 picks at the pointer (pick_2d.h), which a read-only frame cannot.
// Always 1; nothing without a 2D picture.
int drawpix(const frame_t* frame, Canvas& c, int mode);
int drawpix(frame_t* frame, Canvas& c, int mode);

void charsize();
// Width and height of a base letter in 2D model units; letters are centred
// on their bases.
float letter_size();
// One base letter centred on (x, y) in the current colour and line width.
void xdrawchar(Canvas& c, char letter, float x, float y);
// The square a letter fills, centred on (x, y), as one filled quad: what a
// base pick hits, so that a press anywhere on a letter picks its base (the
// strokes alone pass wide of the letter's middle once letters are larger
// than the pick region).
void letter_cell(Canvas& c, float x, float y);
void drawbases(const frame_t* frame, Canvas& c);
void drawobnds(const frame_t* frame, Canvas& c);
void draw_obond(const frame_t* frame, Canvas& c, int i);
void erase_hidden_bonds(const frame_t* frame, Canvas& c, int stem);
void drawcbnds(const frame_t* frame, Canvas& c);
void draw_cbonds(const frame_t* frame, Canvas& c, int stem, int skip_first);
void paint_cbond(const frame_t* frame, Canvas& c, int i, int j);
void drawtcbnds(const frame_t* frame, Canvas& c);

void draw_picked_bases(const frame_t* frame, Canvas& c);
void draw_picked_basepairs(const frame_t* frame, Canvas& c);
void draw_picked_tbasepairs(const frame_t* frame, Canvas& c);
void draw_picked_for_addition_basepairs(const frame_t* frame, Canvas& c);
void draw_picked_for_addition_tbasepairs(const frame_t* frame, Canvas& c);
void draw_picked_for_stacking_stems(const frame_t* frame, Canvas& c);
void draw_picked_for_stacking_regs(const frame_t* frame, Canvas& c);
void draw_picked_stem_for_edit(const frame_t* frame, Canvas& c);

// Front-buffer highlights on a 2D area, without a full redraw.
void paint_branch(const frame_t* frame, Canvas& c);
void paint_stem(const frame_t* frame, Canvas& c, int stem, const float colour[3]);
// The letters of bases first..last (either order).
void paint_letters(const frame_t* frame, Canvas& c, int first, int last, const float colour[3]);
// region: a region reference (records.h region_ref).
void paint_reg(const frame_t* frame, Canvas& c, int region, const float colour[3]);

// The text at the current raster position in the raster font.
void printString(Canvas& c, const std::string& text);

// (x cos a - y sin a, y cos a + x sin a), a in radians.
void rotvector(double x, double y, double* ox, double* oy, double angle);
