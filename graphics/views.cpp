// View transforms, redraws and fits of one frame's 2D and 3D views.
#include "graphics/views.h"

#include <algorithm>
#include <cmath>

#include "graphics/draw_2d.h"
#include "graphics/pick_3d.h"
#include "graphics/views_3d.h"
#include "model/frame.h"
#include "modelling/centre_of_mass.h"
#include "modelling/structure_levels.h"

// Builds the projection and model matrices of a frame's 2D and 3D views, redraws them, and fits
// them to a window. A fit sets scale and centre, getModelMatrix2D or get_M3D combines these with
// the rotation and user translation, and view_scene2D or view_scene3D loads the result and draws.
// The state lives in the frame's view2d and view3d records. The overloads taking a window number
// obtain a canvas through canvas_for_window and then call the ones that do the work.
std::function<std::unique_ptr<Canvas>(int window)> canvas_for_window;

// Gives null while the hook is unset, so callers must test the result.
std::unique_ptr<Canvas> open_canvas(int window) {
    return canvas_for_window ? canvas_for_window(window) : nullptr;
}

void setviewport(Canvas& c, unsigned* w, unsigned* h) {
    *w = c.width();
    *h = c.height();
    c.viewport(0, 0, static_cast<int>(*w), static_cast<int>(*h));
}

void getOrtho2DParams(const frame_t* f, unsigned w, unsigned h, double* left, double* right,
                      double* bottom, double* top) {
    const float n = f->view2d.n;
    // The vertical margin follows the window's aspect ratio. For 400 x 200 and n = 10, k is 5,
    // giving -10 to 409.5 across and -5 to 204.5 up. A zero width would otherwise divide by zero.
    const float k = w ? n * static_cast<float>(h) / static_cast<float>(w) : 0.0f;
    *left = -n;
    *right = static_cast<double>(w) - 0.5 + n;
    *bottom = -k;
    *top = static_cast<double>(h) - 0.5 + k;
}

mat4 ortho2D_matrix(const frame_t* f, unsigned w, unsigned h) {
    double l, r, b, t;
    getOrtho2DParams(f, w, h, &l, &r, &b, &t);
    return m4_ortho(l, r, b, t, -1.0, 1.0);
}

mat4 ortho3D_matrix(const frame_t* f, unsigned w, unsigned h) {
    const double n = f->view3d.n;
    const double k = w ? n * h / w : 0.0;
    const double s = f->view3d.depth_range.value;
    const double c = f->view3d.depth_centre.value;
    // Here the low edges start at 0.5, unlike in 2D: 400 x 200 with n = 10 spans -9.5 to 409.5 and
    // -4.5 to 204.5. Depth reaches s to either side of c.
    return m4_ortho(0.5 - n, (w - 0.5) + n, 0.5 - k, (h - 0.5) + k, c - s, c + s);
}

void setiris2D(Canvas& c, const frame_t* f, unsigned w, unsigned h) {
    c.line_width(2.0f);
    c.matrix_mode(matrix_kind::projection);
    // Replaces the projection matrix without saving it, then leaves model-view mode current for
    // the caller.
    c.load_matrix(ortho2D_matrix(f, w, h).data());
    c.matrix_mode(matrix_kind::modelview);
}

void setiris3D(Canvas& c, const frame_t* f, unsigned w, unsigned h) {
    c.matrix_mode(matrix_kind::projection);
    c.load_matrix(ortho3D_matrix(f, w, h).data());
    c.matrix_mode(matrix_kind::modelview);
}

// Multiplies onto the current matrix instead of loading, so that a matrix already there, such as a
// pick matrix, stays in effect. The caller must have selected the projection stack.
void getOrtho3D(Canvas& c, const frame_t* f, unsigned w, unsigned h) {
    c.mult_matrix(ortho3D_matrix(f, w, h).data());
}

namespace {

float axis_angle(const float angle[3], char axis) {
    switch (axis) {
    case 'X': return angle[0];
    case 'Y': return angle[1];
    case 'Z': return angle[2];
    default: return 0.0f;
    }
}

bool is_axis(char axis) { return axis == 'X' || axis == 'Y' || axis == 'Z'; }

// The centre the 3D view turns about.
const float* rotation_centre(frame_t* f) {
    // An active rotation base in an isolated context wins over an isolated subset, which in turn
    // wins over the frame's own centre.
    if (f->rot_base_active && f->isolate_context) return f->rot_base_centre;
    const subset_rec* sub = f->selected_subset();
    if (sub && sub->isolated) return sub->com;
    return f->view3d.com;
}

bool has_triads(const frame_t* f, int last) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    return last >= 0 && static_cast<std::size_t>(last) < f->nucs.size();
}

float window_fit(unsigned w, unsigned h, float factor, float extent) {
    // The negated comparison also catches NaN. A single point has extent 0 and is fitted as if it
    // were 1 wide, which avoids a division by zero.
    if (!(extent > 0.0f) || !std::isfinite(extent)) extent = 1.0f;
    return factor * static_cast<float>(std::min(w, h)) / extent;
}

// Largest distance of a C1' triad point of first..last from p (0 if none).
float largest_distance(frame_t* f, int first, int last, const float* p, float d2max) {
    // Distances stay squared here and callers take the root. An unusable range hands back d2max
    // unchanged, so results can be carried from one range to the next.
    if (first < 1 || !has_triads(f, last)) return d2max;
    for (int i = first; i <= last; i++) {
        const float* q = f->basepos(0, i);
        const float dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
        d2max = std::max(d2max, dx * dx + dy * dy + dz * dz);
    }
    return d2max;
}

void set_3D_fit(frame_t* f, unsigned w, unsigned h, float scale) {
    f->view3d.centre[0] = static_cast<float>(w) / 2.0f;
    f->view3d.centre[1] = static_cast<float>(h) / 2.0f;
    f->view3d.centre[2] = 0.0f;
    for (float& s : f->view3d.scale) s = scale;
}

}  // namespace

void getModelMatrix2D(frame_t* f, char axis) {
    view_2d_rec& v = f->view2d;
    mat4 m = m4_mul(m4_translate(v.user_t[0], v.user_t[1], 0.0f), m4_translate(v.centre[0], v.centre[1], 0.0f));
    // The zero Z scale flattens the drawing into one plane.
    m = m4_mul(m, m4_scale(v.scale[0], v.scale[1], 0.0f));
    if (is_axis(axis)) m = m4_mul(m, m4_axis_rotation(axis, axis_angle(v.angle, axis)));
    m = m4_mul(m, m4_from(v.rot));
    m4_store(m, v.model);
}

void get_M3D(frame_t* f, char axis) {
    view_3d_rec& v = f->view3d;
    mat4 m = m4_mul(m4_translate(v.user_t[0], v.user_t[1], v.user_t[2]),
                    m4_translate(v.centre[0], v.centre[1], v.centre[2]));
    m = m4_mul(m, m4_scale(v.scale[0], v.scale[1], v.scale[2]));
    if (is_axis(axis)) m = m4_mul(m, m4_axis_rotation(axis, axis_angle(v.angle, axis)));
    m = m4_mul(m, m4_from(v.rot));
    // The alignment sits between centring and the view rotation, so it turns the structure about
    // the chosen centre. Kind 3 is left out of this matrix.
    if (f->aligned && f->align_kind != 3) m = m4_mul(m, m4_from(f->align_matrix));
    const float* p = rotation_centre(f);
    // Being the rightmost factor, this acts first and moves the rotation centre to the origin;
    // without it the turns would swing the model around the coordinate origin.
    m = m4_mul(m, m4_translate(-p[0], -p[1], -p[2]));
    m4_store(m, v.model);
}

// Folds the turn in progress into the stored rotation, on the same side as getModelMatrix2D puts
// it, so the picture does not jump. The angle is not cleared: building the matrix with the same
// axis and angle again would apply it twice.
void updatemat2D(frame_t* f, char axis) {
    if (!is_axis(axis)) return;
    m4_store(m4_mul(m4_axis_rotation(axis, axis_angle(f->view2d.angle, axis)), m4_from(f->view2d.rot)), f->view2d.rot);
}

void updatemat3D(frame_t* f, char axis) {
    if (!is_axis(axis)) return;
    m4_store(m4_mul(m4_axis_rotation(axis, axis_angle(f->view3d.angle, axis)), m4_from(f->view3d.rot)), f->view3d.rot);
}

void view_scene2D(Canvas& c, frame_t* f, char axis) {
    // The canvas is made current last, so a missing frame or one without a 2D view leaves it
    // untouched.
    if (!f || !f->has_2D || !c.make_current()) return;
    // Saved before setviewport changes it, so that pop_attrib can restore the earlier viewport.
    c.push_attrib(attrib_viewport);
    unsigned w, h;
    setviewport(c, &w, &h);
    setiris2D(c, f, w, h);
    getModelMatrix2D(f, axis);
    c.matrix_mode(matrix_kind::modelview);
    c.push_matrix();
    c.load_matrix(f->view2d.model);
    drawpix(f, c, 1);
    // Selects model-view again so that the pop hits the stack pushed above, whatever mode the
    // drawing left behind.
    c.matrix_mode(matrix_kind::modelview);
    c.pop_matrix();
    c.swap_buffers();
    c.pop_attrib();
}

void view_scene3D(Canvas& c, frame_t* f, char axis, int pick) {
    if (!f || !f->has_3D || !c.make_current()) return;
    // A pick brings the model matrix up to date and returns before any drawing or buffer swap in
    // this function.
    if (pick) {
        get_M3D(f, axis);
        pick_subset3D(f, c);
        return;
    }
    c.push_attrib(attrib_viewport);
    unsigned w, h;
    setviewport(c, &w, &h);
    setiris3D(c, f, w, h);
    get_M3D(f, axis);
    c.matrix_mode(matrix_kind::modelview);
    c.push_matrix();
    c.load_matrix(f->view3d.model);
    draw_struct(f, c, 1);
    c.matrix_mode(matrix_kind::modelview);
    c.pop_matrix();
    c.swap_buffers();
    c.pop_attrib();
}

void view_scene2D(int window, frame_t* f, char axis) {
    if (auto c = open_canvas(window)) view_scene2D(*c, f, axis);
}

void view_scene3D(int window, frame_t* f, char axis, int pick) {
    if (auto c = open_canvas(window)) view_scene3D(*c, f, axis, pick);
}

float rescale2D(frame_t* f, unsigned w, unsigned h) {
    int first, last;
    const int rows = static_cast<int>(f->xy.size());
    // Without a usable base range the present scale is kept, unless it is zero, negative or not
    // finite.
    float scale = f->view2d.scale[0];
    if (branch_base_range(f, &first, &last) && last < rows) {
        float xmin = f->xy[first][0], xmax = xmin, ymin = f->xy[first][1], ymax = ymin;
        for (int i = first; i <= last; i++) {
            xmin = std::min(xmin, f->xy[i][0]);
            xmax = std::max(xmax, f->xy[i][0]);
            ymin = std::min(ymin, f->xy[i][1]);
            ymax = std::max(ymax, f->xy[i][1]);
        }
        const float cx = xmin + (xmax - xmin) / 2.0f, cy = ymin + (ymax - ymin) / 2.0f;
        // The whole coordinate table is shifted, including the end entries 0 and len + 1, not just
        // the measured bases. This changes f->xy itself and puts the middle of the measured box at
        // the origin, which the view matrix then moves to the window centre.
        const int end = std::min(f->len + 1, rows - 1);
        for (int i = 0; i <= end; i++) {
            f->xy[i][0] -= cx;
            f->xy[i][1] -= cy;
        }
        // A letter's margin on every side, so that the outer letters show whole.
        const float width = xmax - xmin, height = ymax - ymin;
        // With a 30 x 20 box, a letter size of 5 and a 400 x 200 window, the extent is 40 and the
        // scale 0.95 * 200 / 40 = 4.75.
        scale = window_fit(w, h, 0.95f, (width > height ? width : height) + 2.0f * letter_size());
    } else if (!std::isfinite(scale) || scale <= 0.0f) {
        scale = window_fit(w, h, 0.95f, 1.0f);
    }
    f->view2d.centre[0] = static_cast<float>(w) / 2.0f;
    f->view2d.centre[1] = static_cast<float>(h) / 2.0f;
    f->view2d.scale[0] = f->view2d.scale[1] = scale;
    return scale;
}

// A selected subset takes over the fit. Otherwise the centre of mass is recomputed first, because
// the fit measures from it, but only if the triads reach len + 1.
float rescale3D(frame_t* f, unsigned w, unsigned h) {
    if (f->selected_subset()) return rescale_subset3D(f, w, h);
    if (f->has_3D && has_triads(f, f->len + 1)) center_of_mass(f, f->branch_stem);
    return fit3D_about_centre(f, w, h);
}

// Uses view3d.com as it stands, so a caller can fit about a centre it has set itself.
float fit3D_about_centre(frame_t* f, unsigned w, unsigned h) {
    int first, last;
    float d2 = 0.0f;
    if (branch_base_range(f, &first, &last)) d2 = largest_distance(f, first, last, f->view3d.com, 0.0f);
    // The farthest point gives a radius, doubled to a diameter: 45 units away makes an extent of
    // 90.
    const float scale = window_fit(w, h, 0.9f, 2.0f * std::sqrt(d2));
    set_3D_fit(f, w, h, scale);
    return scale;
}

float rescale_subset3D(frame_t* f, unsigned w, unsigned h) {
    // With no subset selected the view stays as it is and its current scale is returned.
    if (!f->selected_subset()) return f->view3d.scale[0];
    if (has_triads(f, f->len + 1)) center_of_mass_subset(f);
    return fit_subset3D_about_centre(f, w, h);
}

float fit_subset3D_about_centre(frame_t* f, unsigned w, unsigned h) {
    subset_rec* sub = f->selected_subset();
    if (!sub) return f->view3d.scale[0];
    float d2 = 0.0f;
    const int n = std::max(0, std::min(sub->nsegments, 200));
    for (int k = 0; k < n; k++) {
        // A segment may be stored with its ends in either order. After clipping to 1..len, one
        // wholly outside the chain gives an empty range and adds nothing.
        const int a = std::min(sub->segments[k].first, sub->segments[k].last);
        const int b = std::max(sub->segments[k].first, sub->segments[k].last);
        d2 = largest_distance(f, std::max(a, 1), std::min(b, f->len), sub->com, d2);
    }
    const float scale = window_fit(w, h, 0.9f, 2.0f * std::sqrt(d2));
    set_3D_fit(f, w, h, scale);
    return scale;
}

// Measures the whole chain, whatever branch or subset is chosen, and does not recompute the
// centre.
float rescale_pdb3D(frame_t* f, unsigned w, unsigned h) {
    const float d2 = largest_distance(f, 1, f->len, f->view3d.com, 0.0f);
    const float scale = window_fit(w, h, 0.9f, 2.0f * std::sqrt(d2));
    set_3D_fit(f, w, h, scale);
    return scale;
}

namespace {
template <class Fit>
float fit_in_window(int window, frame_t* f, Fit fit) {
    auto c = open_canvas(window);
    // Returns 0 and leaves the frame unchanged when there is no canvas or no frame. Only the
    // canvas size is used.
    return c && f ? fit(f, c->width(), c->height()) : 0.0f;
}
}  // namespace

float rescale2D(int window, frame_t* f) {
    // The lambda picks the overload taking a size; the bare name rescale2D would be ambiguous as a
    // template argument.
    return fit_in_window(window, f, [](frame_t* g, unsigned w, unsigned h) { return rescale2D(g, w, h); });
}
float rescale3D(int window, frame_t* f) {
    return fit_in_window(window, f, [](frame_t* g, unsigned w, unsigned h) { return rescale3D(g, w, h); });
}
float rescale_subset3D(int window, frame_t* f) {
    return fit_in_window(window, f, [](frame_t* g, unsigned w, unsigned h) { return rescale_subset3D(g, w, h); });
}
float rescale_pdb3D(int window, frame_t* f) {
    return fit_in_window(window, f, [](frame_t* g, unsigned w, unsigned h) { return rescale_pdb3D(g, w, h); });
}

// Scale and centre are left alone, so a full reset also needs a rescale2D call.
void reset_view2D(frame_t* f) {
    m4_store(m4_identity(), f->view2d.rot);
    f->view2d.user_t[0] = f->view2d.user_t[1] = 0.0f;
    f->view2d.n = 0.0f;
}

// As in 2D, scale and centre survive, and so does view3d.com.
void reset_view3D(frame_t* f) {
    m4_store(m4_identity(), f->view3d.rot);
    for (float& t : f->view3d.user_t) t = 0.0f;
    f->view3d.n = 0.0f;
}
