// Recording canvas: one op per call.
#include "graphics/recording_canvas.h"

namespace {
// Records drawing calls as canvas_op entries appended to ops, so that a sequence of calls can be
// compared or printed afterwards. Each override funnels through add, and nothing is drawn.
// Arguments are flattened to floats: enums become their index through ix, booleans 0 or 1, and
// pointed-to arrays are copied at the time of the call. Selection is the part with state of its
// own: select_buffer keeps the caller's pointer, and render_mode fills that memory when selection
// mode is left.
template <class E>
float ix(E e) { return static_cast<float>(static_cast<int>(e)); }
}  // namespace

const char* op_name(op_kind k) {
    // The order must match op_kind, because the enumerator's value is the index: viewport is 1 and
    // reads names[1]. A kind inserted in one list but not the other shifts the names after it.
    static const char* const names[] = {
        "make_current", "viewport", "clear_color", "clear", "push_attrib", "pop_attrib",
        "matrix_mode", "load_identity", "load_matrix", "mult_matrix", "push_matrix", "pop_matrix",
        "color", "line_width", "point_size", "line_stipple", "begin", "end", "vertex", "normal",
        "enable", "disable", "light", "material", "raster_pos", "draw_string", "call_list",
        "draw_buffer", "logic_op", "flush", "swap_buffers",
        "select_buffer", "render_mode", "init_names", "load_name", "push_name", "pop_name"};
    const auto i = static_cast<std::size_t>(k);
    // The table has 37 names, so a value of 37 or more yields "op" instead of reading past the
    // end.
    return i < sizeof names / sizeof names[0] ? names[i] : "op";
}

// vertex2f(1, 2) prints as vertex(1, 2), and an op without numbers or text as end().
std::ostream& operator<<(std::ostream& os, const canvas_op& op) {
    os << op_name(op.kind) << "(";
    for (std::size_t i = 0; i < op.v.size(); i++) os << (i ? ", " : "") << op.v[i];
    // The comma appears only when numbers come first. Empty text prints nothing, so
    // draw_string("") shows as draw_string().
    if (!op.text.empty()) os << (op.v.empty() ? "" : ", ") << '"' << op.text << '"';
    return os << ")";
}

void RecordingCanvas::add(op_kind k, std::vector<float> v, std::string text) {
    ops.push_back({k, std::move(v), std::move(text)});
}

// Returns copies, so the result stays valid when ops grows or is cleared.
std::vector<canvas_op> RecordingCanvas::of_kind(op_kind k) const {
    std::vector<canvas_op> out;
    for (const canvas_op& op : ops) {
        if (op.kind == k) out.push_back(op);
    }
    return out;
}

bool RecordingCanvas::make_current() {
    // Recorded before the answer is given, so a refused attempt also leaves an op.
    add(op_kind::make_current);
    return drawable_;
}
void RecordingCanvas::viewport(int x, int y, int w, int h) {
    add(op_kind::viewport, {float(x), float(y), float(w), float(h)});
}
void RecordingCanvas::clear_color(float r, float g, float b, float a) { add(op_kind::clear_color, {r, g, b, a}); }
void RecordingCanvas::clear(bool color, bool depth) { add(op_kind::clear, {float(color), float(depth)}); }
void RecordingCanvas::push_attrib(unsigned bits) { add(op_kind::push_attrib, {float(bits)}); }
void RecordingCanvas::pop_attrib() { add(op_kind::pop_attrib); }
void RecordingCanvas::matrix_mode(matrix_kind m) { add(op_kind::matrix_mode, {ix(m)}); }
void RecordingCanvas::load_identity() { add(op_kind::load_identity); }
// Reads exactly 16 floats, so m must point to a full matrix; the copy lets the caller reuse its
// array.
void RecordingCanvas::load_matrix(const float* m) { add(op_kind::load_matrix, std::vector<float>(m, m + 16)); }
void RecordingCanvas::mult_matrix(const float* m) { add(op_kind::mult_matrix, std::vector<float>(m, m + 16)); }
void RecordingCanvas::push_matrix() { add(op_kind::push_matrix); }
void RecordingCanvas::pop_matrix() { add(op_kind::pop_matrix); }
// Both colour calls share one kind and differ in the length of v, so color3f(1, 0, 0) does not
// equal color4f(1, 0, 0, 1).
void RecordingCanvas::color3f(float r, float g, float b) { add(op_kind::color, {r, g, b}); }
void RecordingCanvas::color4f(float r, float g, float b, float a) { add(op_kind::color, {r, g, b, a}); }
void RecordingCanvas::line_width(float w) { add(op_kind::line_width, {w}); }
void RecordingCanvas::point_size(float s) { add(op_kind::point_size, {s}); }
void RecordingCanvas::line_stipple(int factor, unsigned short pattern) {
    add(op_kind::line_stipple, {float(factor), float(pattern)});
}
void RecordingCanvas::begin(prim p) { add(op_kind::begin, {ix(p)}); }
void RecordingCanvas::end() { add(op_kind::end); }
void RecordingCanvas::vertex2f(float x, float y) { add(op_kind::vertex, {x, y}); }
void RecordingCanvas::vertex3f(float x, float y, float z) { add(op_kind::vertex, {x, y, z}); }
void RecordingCanvas::normal3f(float x, float y, float z) { add(op_kind::normal, {x, y, z}); }
void RecordingCanvas::enable(cap c) { add(op_kind::enable, {ix(c)}); }
void RecordingCanvas::disable(cap c) { add(op_kind::disable, {ix(c)}); }
// Four values are read whatever p is, so v must hold at least four.
void RecordingCanvas::light(int index, light_param p, const float* v) {
    add(op_kind::light, {float(index), ix(p), v[0], v[1], v[2], v[3]});
}
void RecordingCanvas::material(face_kind f, material_param p, const float* v) {
    // Shininess is a single number; reading four here could run past the caller's value.
    if (p == material_param::shininess) add(op_kind::material, {ix(f), ix(p), v[0]});
    else add(op_kind::material, {ix(f), ix(p), v[0], v[1], v[2], v[3]});
}
void RecordingCanvas::raster_pos2f(float x, float y) { add(op_kind::raster_pos, {x, y}); }
void RecordingCanvas::raster_pos3f(float x, float y, float z) { add(op_kind::raster_pos, {x, y, z}); }
void RecordingCanvas::draw_string(const std::string& text) { add(op_kind::draw_string, {}, text); }
void RecordingCanvas::call_list(unsigned list) { add(op_kind::call_list, {float(list)}); }
void RecordingCanvas::draw_buffer(draw_buffer_kind b) { add(op_kind::draw_buffer, {ix(b)}); }
void RecordingCanvas::logic_op(logic_kind k) { add(op_kind::logic_op, {ix(k)}); }
void RecordingCanvas::flush() { add(op_kind::flush); }
void RecordingCanvas::swap_buffers() { add(op_kind::swap_buffers); }
void RecordingCanvas::select_buffer(unsigned* buffer, int size) {
    add(op_kind::select_buffer, {float(size)});
    // Only the pointer is kept, so the buffer must outlive the later render_mode call that leaves
    // selection.
    select_buffer_ = buffer;
    select_size_ = size;
}
int RecordingCanvas::render_mode(render_kind k) {
    add(op_kind::render_mode, {ix(k)});
    // Must be worked out before mode_ is overwritten. Going from select to select does not count
    // as leaving and returns 0.
    const bool leaving_select = mode_ == render_kind::select && k != render_kind::select;
    mode_ = k;
    if (!leaving_select) return 0;
    // Stops at the shorter of records and buffer: 12 record words with a size of 10 write the
    // first 10. A null buffer is skipped.
    for (std::size_t i = 0; select_buffer_ && i < select_records.size() && i < std::size_t(select_size_); i++) {
        select_buffer_[i] = select_records[i];
    }
    // The preset count is returned as it stands, however many words were copied.
    return select_hits;
}
void RecordingCanvas::init_names() { add(op_kind::init_names); }
void RecordingCanvas::load_name(unsigned name) { add(op_kind::load_name, {float(name)}); }
void RecordingCanvas::push_name(unsigned name) { add(op_kind::push_name, {float(name)}); }
void RecordingCanvas::pop_name() { add(op_kind::pop_name); }

// 3D views
