// The GLX context and visual of the interactive program.
#include "graphics/gl_context.h"

// Keeps one GLX context that is made current on whichever window is to be drawn. make_gl_current
// fails until replace_gl_context has succeeded once.
XVisualInfo* visinfo = nullptr;
GLXContext glx_context = nullptr;
int first_window = 1;

XVisualInfo* choose_gl_visual(Display* dpy) {
    int attribs[] = {GLX_RGBA, GLX_DOUBLEBUFFER, None};
    return glXChooseVisual(dpy, DefaultScreen(dpy), attribs);
}

bool replace_gl_context(Display* dpy, XVisualInfo* vi) {
    // Created before the old context is destroyed, so a failure leaves the old one usable.
    GLXContext ctx = vi ? glXCreateContext(dpy, vi, nullptr, True) : nullptr;
    if (!ctx) return false;
    if (glx_context) glXDestroyContext(dpy, glx_context);
    glx_context = ctx;
    return true;
}

bool make_gl_current(Display* dpy, Window window) {
    return glx_context && glXMakeCurrent(dpy, window, glx_context) == True;
}
