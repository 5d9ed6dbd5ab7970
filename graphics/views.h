// View transforms of a frame: viewport, projections, model matrices, the
// folds of incremental rotations, the redraws and the fits of the 2D and 3D
// views. The matrices are computed here (matrix4.h) and only loaded into the
// canvas.
#pragma once

#include <functional>
#include <memory>

#include "graphics/canvas.h"
#include "model/matrix4.h"

struct frame_t;

// Opens a canvas on a numbered drawing area (canvas.h); null when there is
// no such area. Set by install_gl_canvases, or by tests.
extern std::function<std::unique_ptr<Canvas>(int window)> canvas_for_window;
std::unique_ptr<Canvas> open_canvas(int window);

// Sets the viewport to the whole area and returns its size.
void setviewport(Canvas& c, unsigned* w, unsigned* h);

// The 2D orthographic box of the frame for a w x h area (zoom margin of
// view2d); a zero width counts as no vertical margin.
void getOrtho2DParams(const frame_t* frame, unsigned w, unsigned h, double* left, double* right,
                      double* bottom, double* top);
mat4 ortho2D_matrix(const frame_t* frame, unsigned w, unsigned h);
// The 3D orthographic volume (zoom margin, depth centre and span of view3d).
mat4 ortho3D_matrix(const frame_t* frame, unsigned w, unsigned h);

// Line width 2 and the 2D projection; the matrix mode is left modelview.
void setiris2D(Canvas& c, const frame_t* frame, unsigned w, unsigned h);
// The 3D projection; the matrix mode is left modelview.
void setiris3D(Canvas& c, const frame_t* frame, unsigned w, unsigned h);
// Multiplies the current matrix by the 3D volume (pick passes).
void getOrtho3D(Canvas& c, const frame_t* frame, unsigned w, unsigned h);

// The model matrices, stored in view2d.model and view3d.model; axis 'X',
// 'Y', 'Z' adds that incremental turn, any other character none.
void getModelMatrix2D(frame_t* frame, char axis);
void get_M3D(frame_t* frame, char axis);
// rot := R_axis(angle) . rot; nothing for another axis character.
void updatemat2D(frame_t* frame, char axis);
void updatemat3D(frame_t* frame, char axis);

// Redraws; nothing without a 2D picture or 3D model. With pick nonzero the
// 3D one only builds the model matrix and runs the subset-range pick at the
// pointer (pick_subset3D) instead of drawing.
void view_scene2D(Canvas& c, frame_t* frame, char axis);
void view_scene3D(Canvas& c, frame_t* frame, char axis, int pick = 0);
void view_scene2D(int window, frame_t* frame, char axis);
void view_scene3D(int window, frame_t* frame, char axis, int pick = 0);

// Fits to a w x h area; return the scale. They do not draw. The 2D fit
// brings the longer side of the bases' box, with a letter's margin on each
// side (letter_size), to 0.95 of the shorter window side. An empty range
// counts as one unit across, so the scale stays finite.
float rescale2D(frame_t* frame, unsigned w, unsigned h);
float rescale3D(frame_t* frame, unsigned w, unsigned h);
float rescale_subset3D(frame_t* frame, unsigned w, unsigned h);
float rescale_pdb3D(frame_t* frame, unsigned w, unsigned h);
// The fits of rescale3D and rescale_subset3D about the centre of mass as it
// stands: nothing is recomputed (a centre chosen by a pick stays).
float fit3D_about_centre(frame_t* frame, unsigned w, unsigned h);
float fit_subset3D_about_centre(frame_t* frame, unsigned w, unsigned h);
// The same on a numbered drawing area (its current size); 0 and nothing
// changed when there is no such area.
float rescale2D(int window, frame_t* frame);
float rescale3D(int window, frame_t* frame);
float rescale_subset3D(int window, frame_t* frame);
float rescale_pdb3D(int window, frame_t* frame);

// View resets: identity rot, no user translation, zoom 0.
void reset_view2D(frame_t* frame);
void reset_view3D(frame_t* frame);
