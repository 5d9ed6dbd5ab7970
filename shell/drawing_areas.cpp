// GL drawing areas and their callbacks. Until the views draw models, an
// expose clears the window.
#include "shell/drawing_areas.h"

#include <cstdio>
#include <cstdlib>

#include "model/model_store.h"
#include "shell/gl_headers.h"
#include "shell/interactive_start.h"
#include "shell/main_window.h"
#include "shell/pointer_actions.h"

namespace {

void clear_gl_window(Widget w) {
    if (!glx_context || !XtIsRealized(w)) return;
    Dimension width = 0, height = 0;
    XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, nullptr);
    if (!glXMakeCurrent(XtDisplay(w), XtWindow(w), glx_context)) return;
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glXSwapBuffers(XtDisplay(w), XtWindow(w));
}

void make_first_context(Widget w) {
    if (first_window != 1 || !XtIsManaged(w)) return;
    XVisualInfo* vi = nullptr;
    XtVaGetValues(w, GLwNvisualInfo, &vi, nullptr);
    glx_context = vi ? glXCreateContext(XtDisplay(w), vi, nullptr, True) : nullptr;
    if (!glx_context) {
        std::fprintf(stderr, "bad glx_context\n");
        std::exit(1);
    }
    first_window = 0;
}

}  // namespace

Widget create_gl_area(Widget parent, gl_area_kind kind, bool managed, bool full_screen) {
    Arg args[3];
    Cardinal n = 0;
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
    XtOverrideTranslations(w, gl_translations);
    return w;
}

int draw_scene2D(Widget w) {
    clear_gl_window(w);
    return 0;
}

int draw_scene3D(Widget w) {
    clear_gl_window(w);
    return 0;
}

void draw_scene_callback2D(Widget w, XtPointer, XtPointer) {
    if (XtIsRealized(w)) draw_scene2D(w);
}

void draw_scene_callback3D(Widget w, XtPointer, XtPointer) {
    if (XtIsRealized(w)) draw_scene3D(w);
}

void draw_scene_callback3DAB(Widget w, XtPointer, XtPointer) { clear_gl_window(w); }
void draw_scene_callback3DCDEF(Widget w, XtPointer, XtPointer) { clear_gl_window(w); }

void do_resize2D(Widget w, XtPointer, XtPointer) { draw_scene_callback2D(w, nullptr, nullptr); }
void do_resize3D(Widget w, XtPointer, XtPointer) {
    if (nBPL[0] == 0 && nBPL[1] == 0) return;
    draw_scene_callback3D(w, nullptr, nullptr);
}
void do_resize3DAB(Widget w, XtPointer, XtPointer) { draw_scene_callback3DAB(w, nullptr, nullptr); }
void do_resize3DCDEF(Widget w, XtPointer, XtPointer) { draw_scene_callback3DCDEF(w, nullptr, nullptr); }

void init_window2D(Widget w, XtPointer, XtPointer) { make_first_context(w); }
void init_window3D(Widget w, XtPointer, XtPointer) { make_first_context(w); }
