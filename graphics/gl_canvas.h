// The canvas of a GL drawing area: real GL calls in the program's context.
#pragma once

#include <memory>

#include <X11/Intrinsic.h>

#include "graphics/canvas.h"

class GLCanvas : public Canvas {
public:
    // The area's current size is read here; window is its number (canvas.h).
    GLCanvas(Widget w, int window);

    Widget widget() const { return widget_; }

    bool make_current() override;
    void viewport(int x, int y, int w, int h) override;
    void clear_color(float r, float g, float b, float a) override;
    void clear(bool color, bool depth) override;
    void push_attrib(unsigned bits) override;
    void pop_attrib() override;
    void matrix_mode(matrix_kind m) override;
    void load_identity() override;
    void load_matrix(const float* m) override;
    void mult_matrix(const float* m) override;
    void push_matrix() override;
    void pop_matrix() override;
    void color3f(float r, float g, float b) override;
    void color4f(float r, float g, float b, float a) override;
    void line_width(float w) override;
    void point_size(float s) override;
    void line_stipple(int factor, unsigned short pattern) override;
    void begin(prim p) override;
    void end() override;
    void vertex2f(float x, float y) override;
    void vertex3f(float x, float y, float z) override;
    void normal3f(float x, float y, float z) override;
    void enable(cap c) override;
    void disable(cap c) override;
    void light(int index, light_param p, const float* v) override;
    void material(face_kind f, material_param p, const float* v) override;
    void raster_pos2f(float x, float y) override;
    void raster_pos3f(float x, float y, float z) override;
    void draw_string(const std::string& text) override;
    void call_list(unsigned list) override;
    void draw_buffer(draw_buffer_kind b) override;
    void logic_op(logic_kind k) override;
    void flush() override;
    void swap_buffers() override;
    void select_buffer(unsigned* buffer, int size) override;
    int render_mode(render_kind k) override;
    void init_names() override;
    void load_name(unsigned name) override;
    void push_name(unsigned name) override;
    void pop_name() override;

private:
    Widget widget_;
};

// Installs the canvas source of the views (graphics/views.h) that opens a
// GLCanvas on the drawing area registered under the number
// (window_registry.h).
void install_gl_canvases();

// Mesa's immediate mode takes a large vertex buffer at each flush; keeping
// freed memory in the heap instead of handing it back to the kernel makes a
// full-atom redraw several times faster. Called once at start-up.
void keep_gl_buffers_in_heap();
