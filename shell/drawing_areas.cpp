// GL drawing areas and their callbacks: expose draws the area's view of its
// frame, resize refits it first.
#include "shell/drawing_areas.h"

#include <cstdio>
#include <cstdlib>

#include "graphics/gl_canvas.h"
#include "graphics/gl_context.h"
#include "graphics/gl_headers.h"
#include "graphics/graphics_modes.h"
#include "graphics/views.h"
#include "graphics/views_3d.h"
#include "graphics/window_registry.h"
#include "model/model_store.h"
#include "shell/main_window.h"
#include "shell/pointer_actions.h"

namespace {

// Creates the GL drawing areas and answers their events. create_gl_area attaches expose, resize
// and init callbacks chosen by the area's kind; a resize refits the frames to the new size and
// then calls the expose callback, which draws through a GLCanvas made for that one call. Both init
// callbacks lead to one GLX context: the first managed area makes it and clears first_window, so
// later calls return at once. An unmanaged area leaves the flag set for the next one.
void make_first_context(Widget w) {
    if (first_window != 1 || !XtIsManaged(w)) return;
    XVisualInfo* vi = nullptr;
    XtVaGetValues(w, GLwNvisualInfo, &vi, nullptr);
    if (!replace_gl_context(XtDisplay(w), vi)) {
        std::fprintf(stderr, "bad glx_context\n");
        std::exit(1);
    }
    first_window = 0;
}

}  // namespace

Widget create_gl_area(Widget parent, gl_area_kind kind, bool managed, bool full_screen) {
    Arg args[3];
    Cardinal n = 0;
    // The visual has to be given at creation, because an X window's visual cannot change
    // afterwards.
    XtSetArg(args[n], GLwNvisualInfo, visinfo);
    n++;
    if (full_screen) {
        XtSetArg(args[n], XmNheight, 768);
        n++;
        XtSetArg(args[n], XmNwidth, 1024);
        n++;
    }
    Widget w = managed ? XtCreateManagedWidget("glwidget", glwMDrawingAreaWidgetClass, parent, args, n)
                       : XtCreateWidget("glwidget", glwMDrawingAreaWidgetClass, parent, args, n);
    // Starts from the 2D callbacks with the 3D init: the 3D cases replace expose and resize, and
    // view2D replaces just the init.
    XtCallbackProc expose = draw_scene_callback2D, resize = do_resize2D, init = init_window3D;
    switch (kind) {
    case gl_area_kind::view2D:
        init = init_window2D;
        break;
    case gl_area_kind::view3D:
        expose = draw_scene_callback3D;
        resize = do_resize3D;
        break;
    case gl_area_kind::view3DAB:
        expose = draw_scene_callback3DAB;
        resize = do_resize3DAB;
        break;
    case gl_area_kind::view3DCDEF:
        expose = draw_scene_callback3DCDEF;
        resize = do_resize3DCDEF;
        break;
    }
    XtAddCallback(w, GLwNexposeCallback, expose, nullptr);
    XtAddCallback(w, GLwNresizeCallback, resize, nullptr);
    XtAddCallback(w, GLwNginitCallback, init, nullptr);
    // Overriding replaces the bindings that the table names and keeps the widget's others.
    XtOverrideTranslations(w, gl_translations);
    return w;
}

namespace {
// The frame a 2D or 3D area shows: slot C's frame 1 in glw07 and glw08,
// model A's current frame in its own areas, else model B's.
frame_t* frame_of_area(Widget w, Widget a_panel, Widget a_twin) {
    if (w == main_window().glw07 || w == main_window().glw08) return slotC_frame1();
    if (w == a_panel || w == a_twin) return current_frame(0);
    // An area that matches no test above falls through to model B, so a new area showing another
    // frame needs its own test here.
    return current_frame(1);
}

// The canvas is tied to the widget and its window number and lives only for the draw call.
template <class Draw>
void on_canvas(Widget w, Draw draw) {
    GLCanvas c(w, window_number(w));
    draw(c);
}
}  // namespace

int draw_scene2D(Widget w) {
    frame_t* f = frame_of_area(w, main_window().glw01, main_window().glw001);
    on_canvas(w, [f](Canvas& c) { view_scene2D(c, f, 't'); });
    return 0;
}

int draw_scene3D(Widget w) {
    frame_t* f = frame_of_area(w, main_window().glw02, main_window().glw002);
    on_canvas(w, [f](Canvas& c) { view_scene3D(c, f, 't'); });
    return 0;
}

// An unrealized widget has no X window to draw into yet, so the call is dropped.
void draw_scene_callback2D(Widget w, XtPointer, XtPointer) {
    if (XtIsRealized(w)) draw_scene2D(w);
}

void draw_scene_callback3D(Widget w, XtPointer, XtPointer) {
    if (XtIsRealized(w)) draw_scene3D(w);
}

void draw_scene_callback3DAB(Widget w, XtPointer, XtPointer) {
    on_canvas(w, [](Canvas& c) { view_scene3DAB(c, 't'); });
}

void draw_scene_callback3DCDEF(Widget w, XtPointer, XtPointer) {
    on_canvas(w, [](Canvas& c) { view_scene3DCDEF(c, 't'); });
}

void do_resize2D(Widget w, XtPointer, XtPointer) {
    frame_t* f = frame_of_area(w, main_window().glw01, main_window().glw001);
    // With no frame, or one without 2D data, there is nothing to refit, yet the redraw below still
    // runs.
    if (f && f->has_2D) {
        GLCanvas c(w, window_number(w));
        rescale2D(f, c.width(), c.height());
    }
    draw_scene_callback2D(w, nullptr, nullptr);
}

void do_resize3D(Widget w, XtPointer, XtPointer) {
    frame_t* f = frame_of_area(w, main_window().glw02, main_window().glw002);
    if (f && f->has_3D) {
        GLCanvas c(w, window_number(w));
        rescale3D(f, c.width(), c.height());
    }
    draw_scene_callback3D(w, nullptr, nullptr);
}

void do_resize3DAB(Widget w, XtPointer, XtPointer) {
    GLCanvas c(w, window_number(w));
    // Both models share this window, so each slot's current frame is refitted to the same size; a
    // slot without 3D data is skipped.
    for (int slot = 0; slot <= 1; slot++) {
        frame_t* f = current_frame(slot);
        if (f && f->has_3D) rescale3D(f, c.width(), c.height());
    }
    draw_scene_callback3DAB(w, nullptr, nullptr);
}

void do_resize3DCDEF(Widget w, XtPointer, XtPointer) {
    GLCanvas c(w, window_number(w));
    // Slots 2 to 5 share this window in the same way; slots 0 and 1 are left to do_resize3DAB.
    for (int slot = 2; slot <= 5; slot++) {
        frame_t* f = current_frame(slot);
        if (f && f->has_3D) rescale3D(f, c.width(), c.height());
    }
    draw_scene_callback3DCDEF(w, nullptr, nullptr);
}

void init_window2D(Widget w, XtPointer, XtPointer) { make_first_context(w); }
void init_window3D(Widget w, XtPointer, XtPointer) { make_first_context(w); }
