// The drawing seam of the views: the subset of immediate-mode GL that the 2D
// and 3D drawing use. GLCanvas (gl_canvas.h) makes the real calls on one
// drawing area; RecordingCanvas (recording_canvas.h) records them for tests.
#pragma once

#include <string>

enum class prim { points, lines, line_strip, line_loop, triangles, triangle_strip, quads, polygon };
enum class cap { lighting, depth_test, line_stipple, blend, normalize, light0, light1, color_material,
                 cull_face, fog, color_logic_op, line_smooth, point_smooth };
enum class matrix_kind { modelview, projection };
enum class draw_buffer_kind { front, back };
enum class render_kind { render, select };
enum class logic_kind { copy, xor_op };
enum class light_param { ambient, diffuse, specular, position, spot_direction };
enum class face_kind { front, back, front_and_back };
enum class material_param { ambient, diffuse, specular, emission, shininess, ambient_and_diffuse };
// Attribute groups saved by push_attrib (bits, combinable).
enum attrib_bits : unsigned { attrib_viewport = 1u, attrib_list = 2u, attrib_enable = 4u,
                              attrib_line = 8u, attrib_current = 16u, attrib_all = 0xffffu };

// Drawing-area numbers: 1..8 the panel areas glw01..glw08, 10 + k the
// full-screen twin of panel k (glw001..glw006, glw008); 0 none.
constexpr int full_screen_twin(int panel) { return 10 + panel; }
constexpr int panel_of_window(int window) { return window > 10 ? window - 10 : window; }

class Canvas {
public:
    explicit Canvas(int window = 0, unsigned width = 0, unsigned height = 0)
        : window_(window), width_(width), height_(height) {}
    virtual ~Canvas() = default;

    int window() const { return window_; }    // drawing-area number, see above
    unsigned width() const { return width_; }  // current size in pixels
    unsigned height() const { return height_; }

    // Binds the program's rendering context to the area; false when it
    // cannot draw (not realised, no context): draw nothing then.
    virtual bool make_current() = 0;

    virtual void viewport(int x, int y, int w, int h) = 0;
    virtual void clear_color(float r, float g, float b, float a) = 0;
    virtual void clear(bool color, bool depth) = 0;
    virtual void push_attrib(unsigned bits) = 0;
    virtual void pop_attrib() = 0;

    virtual void matrix_mode(matrix_kind m) = 0;
    virtual void load_identity() = 0;
    virtual void load_matrix(const float* m) = 0;  // 16 floats, column-major
    virtual void mult_matrix(const float* m) = 0;
    virtual void push_matrix() = 0;
    virtual void pop_matrix() = 0;

    virtual void color3f(float r, float g, float b) = 0;
    virtual void color4f(float r, float g, float b, float a) = 0;
    virtual void line_width(float w) = 0;
    virtual void point_size(float s) = 0;
    virtual void line_stipple(int factor, unsigned short pattern) = 0;
    virtual void begin(prim p) = 0;
    virtual void end() = 0;
    virtual void vertex2f(float x, float y) = 0;
    virtual void vertex3f(float x, float y, float z) = 0;
    virtual void normal3f(float x, float y, float z) = 0;
    virtual void enable(cap c) = 0;
    virtual void disable(cap c) = 0;
    virtual void light(int index, light_param p, const float* v) = 0;  // 4 values (1 for none)
    virtual void material(face_kind f, material_param p, const float* v) = 0;  // 4, shininess 1

    virtual void raster_pos2f(float x, float y) = 0;
    virtual void raster_pos3f(float x, float y, float z) = 0;
    // The bytes of the text through the raster font's display lists
    // (list base fontoffset), the list base saved and restored.
    virtual void draw_string(const std::string& text) = 0;
    virtual void call_list(unsigned list) = 0;

    virtual void draw_buffer(draw_buffer_kind b) = 0;
    virtual void logic_op(logic_kind k) = 0;
    virtual void flush() = 0;
    virtual void swap_buffers() = 0;

    // Selection mode: the buffer receives the hit records; render_mode
    // returns what glRenderMode returns (hits when leaving selection).
    virtual void select_buffer(unsigned* buffer, int size) = 0;
    virtual int render_mode(render_kind k) = 0;
    virtual void init_names() = 0;
    virtual void load_name(unsigned name) = 0;
    virtual void push_name(unsigned name) = 0;
    virtual void pop_name() = 0;

    // 3D views

protected:
    int window_;
    unsigned width_, height_;
};
