// GLCanvas: the canvas calls as OpenGL 1.x immediate mode in the program's
// single GLX context.
#include "graphics/gl_canvas.h"

#include <malloc.h>

#include "graphics/gl_context.h"
#include "graphics/gl_headers.h"
#include "graphics/raster_font.h"
#include "graphics/views.h"
#include "graphics/window_registry.h"

namespace {

// Forwards the canvas calls to OpenGL and GLX, with small translators that turn the canvas
// enumerations into GL constants. A GLCanvas adds only its widget; matrices, colours and
// attributes live in the GL context, so make_current must succeed before any drawing call, and
// state set through one canvas is still in force when another draws in the same context.
// install_gl_canvases connects the class to the views by supplying the function that opens a
// canvas for a window number.
GLenum gl_prim(prim p) {
    switch (p) {
    case prim::points: return GL_POINTS;
    case prim::lines: return GL_LINES;
    case prim::line_strip: return GL_LINE_STRIP;
    case prim::line_loop: return GL_LINE_LOOP;
    case prim::triangles: return GL_TRIANGLES;
    case prim::triangle_strip: return GL_TRIANGLE_STRIP;
    case prim::quads: return GL_QUADS;
    case prim::polygon: return GL_POLYGON;
    }
    return GL_POINTS;
}

GLenum gl_cap(cap c) {
    switch (c) {
    case cap::lighting: return GL_LIGHTING;
    case cap::depth_test: return GL_DEPTH_TEST;
    case cap::line_stipple: return GL_LINE_STIPPLE;
    case cap::blend: return GL_BLEND;
    case cap::normalize: return GL_NORMALIZE;
    case cap::light0: return GL_LIGHT0;
    case cap::light1: return GL_LIGHT1;
    case cap::color_material: return GL_COLOR_MATERIAL;
    case cap::cull_face: return GL_CULL_FACE;
    case cap::fog: return GL_FOG;
    case cap::color_logic_op: return GL_COLOR_LOGIC_OP;
    case cap::line_smooth: return GL_LINE_SMOOTH;
    case cap::point_smooth: return GL_POINT_SMOOTH;
    }
    return GL_LINE_STIPPLE;
}

GLenum gl_face(face_kind f) {
    switch (f) {
    case face_kind::front: return GL_FRONT;
    case face_kind::back: return GL_BACK;
    case face_kind::front_and_back: return GL_FRONT_AND_BACK;
    }
    return GL_FRONT;
}

GLbitfield gl_attrib(unsigned bits) {
    // The full set is compared as a whole first, because the tests below can add up to no more
    // than five groups. For example, attrib_line with attrib_current gives GL_LINE_BIT |
    // GL_CURRENT_BIT.
    if (bits == attrib_all) return GL_ALL_ATTRIB_BITS;
    GLbitfield b = 0;
    if (bits & attrib_viewport) b |= GL_VIEWPORT_BIT;
    if (bits & attrib_list) b |= GL_LIST_BIT;
    if (bits & attrib_enable) b |= GL_ENABLE_BIT;
    if (bits & attrib_line) b |= GL_LINE_BIT;
    if (bits & attrib_current) b |= GL_CURRENT_BIT;
    return b;
}

Dimension widget_dim(Widget w, const char* resource) {
    // The variable must have the type Dimension, since XtVaGetValues writes a value of the
    // resource's own size through the pointer. A null widget leaves it 0.
    Dimension d = 0;
    if (w) XtVaGetValues(w, resource, &d, nullptr);
    return d;
}

}  // namespace

// The base class is constructed before widget_ is set, so both sizes are read from the parameter
// w.
GLCanvas::GLCanvas(Widget w, int window)
    : Canvas(window, widget_dim(w, XmNwidth), widget_dim(w, XmNheight)), widget_(w) {}

bool GLCanvas::make_current() {
    // The order of the tests matters: a widget has no X window until it is realised, so XtWindow
    // is asked for last.
    return widget_ && XtIsRealized(widget_) && make_gl_current(XtDisplay(widget_), XtWindow(widget_));
}

void GLCanvas::viewport(int x, int y, int w, int h) { glViewport(x, y, w, h); }
void GLCanvas::clear_color(float r, float g, float b, float a) { glClearColor(r, g, b, a); }
void GLCanvas::clear(bool color, bool depth) {
    glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
}
// Each push needs its matching pop_attrib, as the stack belongs to the context and has a limited
// depth.
void GLCanvas::push_attrib(unsigned bits) { glPushAttrib(gl_attrib(bits)); }
void GLCanvas::pop_attrib() { glPopAttrib(); }
void GLCanvas::matrix_mode(matrix_kind m) {
    glMatrixMode(m == matrix_kind::projection ? GL_PROJECTION : GL_MODELVIEW);
}
void GLCanvas::load_identity() { glLoadIdentity(); }
void GLCanvas::load_matrix(const float* m) { glLoadMatrixf(m); }
void GLCanvas::mult_matrix(const float* m) { glMultMatrixf(m); }
void GLCanvas::push_matrix() { glPushMatrix(); }
void GLCanvas::pop_matrix() { glPopMatrix(); }
void GLCanvas::color3f(float r, float g, float b) { glColor3f(r, g, b); }
void GLCanvas::color4f(float r, float g, float b, float a) { glColor4f(r, g, b, a); }
void GLCanvas::line_width(float w) { glLineWidth(w); }
void GLCanvas::point_size(float s) { glPointSize(s); }
void GLCanvas::line_stipple(int factor, unsigned short pattern) { glLineStipple(factor, pattern); }
// Until end, GL accepts little more than vertices, normals, colours and materials; matrix, enable
// and line width calls have to come before begin.
void GLCanvas::begin(prim p) { glBegin(gl_prim(p)); }
void GLCanvas::end() { glEnd(); }
void GLCanvas::vertex2f(float x, float y) { glVertex2f(x, y); }
void GLCanvas::vertex3f(float x, float y, float z) { glVertex3f(x, y, z); }
void GLCanvas::normal3f(float x, float y, float z) { glNormal3f(x, y, z); }
void GLCanvas::enable(cap c) { glEnable(gl_cap(c)); }
void GLCanvas::disable(cap c) { glDisable(gl_cap(c)); }

// Position and spot direction are transformed by the modelview matrix current at this call, so the
// matrix must be set first. v needs three floats for spot_direction and four for the other
// parameters.
void GLCanvas::light(int index, light_param p, const float* v) {
    GLenum name = GL_AMBIENT;
    switch (p) {
    case light_param::ambient: name = GL_AMBIENT; break;
    case light_param::diffuse: name = GL_DIFFUSE; break;
    case light_param::specular: name = GL_SPECULAR; break;
    case light_param::position: name = GL_POSITION; break;
    case light_param::spot_direction: name = GL_SPOT_DIRECTION; break;
    }
    // GL numbers its lights consecutively, so index 1 gives GL_LIGHT1.
    glLightfv(GL_LIGHT0 + index, name, v);
}

// Shininess reads one float from v; the other parameters read four.
void GLCanvas::material(face_kind f, material_param p, const float* v) {
    GLenum name = GL_AMBIENT;
    switch (p) {
    case material_param::ambient: name = GL_AMBIENT; break;
    case material_param::diffuse: name = GL_DIFFUSE; break;
    case material_param::specular: name = GL_SPECULAR; break;
    case material_param::emission: name = GL_EMISSION; break;
    case material_param::shininess: name = GL_SHININESS; break;
    case material_param::ambient_and_diffuse: name = GL_AMBIENT_AND_DIFFUSE; break;
    }
    glMaterialfv(gl_face(f), name, v);
}

// The point goes through the current matrices. If it falls outside the view volume, the raster
// position becomes invalid and bitmaps drawn from it do not appear.
void GLCanvas::raster_pos2f(float x, float y) { glRasterPos2f(x, y); }
void GLCanvas::raster_pos3f(float x, float y, float z) { glRasterPos3f(x, y, z); }

void GLCanvas::draw_string(const std::string& text) {
    // Saving the list group restores the previous list base afterwards, so other users of display
    // lists are not affected.
    glPushAttrib(GL_LIST_BIT);
    glListBase(fontoffset);
    // Each byte is added to the list base: 'A' (65) calls list fontoffset + 65. Reading the bytes
    // as unsigned keeps those above 127 from becoming negative offsets. An empty text calls no
    // list.
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE,
                reinterpret_cast<const GLubyte*>(text.data()));
    glPopAttrib();
}

void GLCanvas::call_list(unsigned list) { glCallList(list); }
void GLCanvas::draw_buffer(draw_buffer_kind b) {
    glDrawBuffer(b == draw_buffer_kind::front ? GL_FRONT : GL_BACK);
}
// The operation takes effect only while cap::color_logic_op is enabled.
void GLCanvas::logic_op(logic_kind k) { glLogicOp(k == logic_kind::xor_op ? GL_XOR : GL_COPY); }
void GLCanvas::flush() { glFlush(); }
void GLCanvas::swap_buffers() {
    if (widget_ && XtIsRealized(widget_)) glXSwapBuffers(XtDisplay(widget_), XtWindow(widget_));
}
// GL takes the size first, so the arguments swap places. The buffer must be given before select
// mode is entered and must outlive it, because GL writes the hits into it.
void GLCanvas::select_buffer(unsigned* buffer, int size) { glSelectBuffer(size, buffer); }
// The result belongs to the mode being left: leaving select mode returns the number of hit
// records, or a negative value if the buffer overflowed.
int GLCanvas::render_mode(render_kind k) { return glRenderMode(k == render_kind::select ? GL_SELECT : GL_RENDER); }
void GLCanvas::init_names() { glInitNames(); }
// This replaces the top of the name stack, so a push_name must have come after init_names.
void GLCanvas::load_name(unsigned name) { glLoadName(name); }
void GLCanvas::push_name(unsigned name) { glPushName(name); }
void GLCanvas::pop_name() { glPopName(); }

void install_gl_canvases() {
    // A new canvas is made for each request, so it picks up the widget's size at that moment. A
    // number with no widget gives null, which callers have to test.
    canvas_for_window = [](int window) -> std::unique_ptr<Canvas> {
        Widget w = window_widget(window);
        if (!w) return nullptr;
        return std::make_unique<GLCanvas>(w, window);
    };
}

void keep_gl_buffers_in_heap() {
    // Blocks below 32 MiB now come from the heap instead of separate mappings, and up to 256 MiB
    // of free memory at its top is kept. Setting these also stops glibc from adjusting the
    // thresholds itself.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}
