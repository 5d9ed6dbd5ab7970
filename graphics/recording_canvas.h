// A canvas that records every call as a small comparable op (kind, numbers,
// text), so that tests check what is drawn and in which order.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "graphics/canvas.h"

enum class op_kind {
    make_current, viewport, clear_color, clear, push_attrib, pop_attrib,
    matrix_mode, load_identity, load_matrix, mult_matrix, push_matrix, pop_matrix,
    color, line_width, point_size, line_stipple, begin, end, vertex, normal,
    enable, disable, light, material, raster_pos, draw_string, call_list,
    draw_buffer, logic_op, flush, swap_buffers,
    select_buffer, render_mode, init_names, load_name, push_name, pop_name,
    // 3D views
};

struct canvas_op {
    op_kind kind;
    std::vector<float> v;  // the call's numbers (enums as their index)
    std::string text;      // draw_string's text
    bool operator==(const canvas_op& o) const { return kind == o.kind && v == o.v && text == o.text; }
};

const char* op_name(op_kind k);
std::ostream& operator<<(std::ostream& os, const canvas_op& op);

class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(int window = 1, unsigned width = 400, unsigned height = 200,
                             bool drawable = true)
        : Canvas(window, width, height), drawable_(drawable) {}

    std::vector<canvas_op> ops;
    // Hits that render_mode returns on leaving selection mode, and the hit
    // records it writes into the selection buffer then (as much as fits).
    int select_hits = 0;
    std::vector<unsigned> select_records;

    // Ops of one kind, in order.
    std::vector<canvas_op> of_kind(op_kind k) const;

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

    // 3D views

private:
    void add(op_kind k, std::vector<float> v = {}, std::string text = {});
    bool drawable_;
    render_kind mode_ = render_kind::render;
    unsigned* select_buffer_ = nullptr;
    int select_size_ = 0;
};
