// The GL drawing areas: creation with the program's visual and translations,
// and their expose, resize and init callbacks.
#pragma once

#include <X11/Intrinsic.h>

enum class gl_area_kind { view2D, view3D, view3DAB, view3DCDEF };

// Creates a drawing area named "glwidget" with visinfo, the callbacks of its
// kind and the parsed translation table.
Widget create_gl_area(Widget parent, gl_area_kind kind, bool managed, bool full_screen);

void draw_scene_callback2D(Widget w, XtPointer client_data, XtPointer call_data);
void draw_scene_callback3D(Widget w, XtPointer client_data, XtPointer call_data);
void draw_scene_callback3DAB(Widget w, XtPointer client_data, XtPointer call_data);
void draw_scene_callback3DCDEF(Widget w, XtPointer client_data, XtPointer call_data);
void do_resize2D(Widget w, XtPointer client_data, XtPointer call_data);
void do_resize3D(Widget w, XtPointer client_data, XtPointer call_data);
void do_resize3DAB(Widget w, XtPointer client_data, XtPointer call_data);
void do_resize3DCDEF(Widget w, XtPointer client_data, XtPointer call_data);
// Make the program's GLX context from the first managed area that is
// realised; a failure ends the program with status 1.
void init_window2D(Widget w, XtPointer client_data, XtPointer call_data);
void init_window3D(Widget w, XtPointer client_data, XtPointer call_data);

int draw_scene2D(Widget w);
int draw_scene3D(Widget w);
