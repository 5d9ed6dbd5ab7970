// The program's one GLX context and its visual: every drawing area is made
// with the visual and every canvas draws in the context, where the raster
// font's lists live.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <GL/glx.h>

extern XVisualInfo* visinfo;     // the visual of every GL drawing area
extern GLXContext glx_context;   // the program's rendering context
extern int first_window;         // 1 until a drawing area's init made a context

// The RGBA double-buffered visual of the display's default screen; null
// when the display has none.
XVisualInfo* choose_gl_visual(Display* dpy);

// A new direct context for the visual, sharing no lists, replaces
// glx_context (the old one is destroyed). False, and glx_context as it was,
// when none can be made.
bool replace_gl_context(Display* dpy, XVisualInfo* vi);

// Makes glx_context current on the window; false without a context or on
// failure.
bool make_gl_current(Display* dpy, Window window);
