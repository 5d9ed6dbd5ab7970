// OpenGL, GLX and the Motif GL drawing area in one place.
// Debian's GLwDrawA.h declares the widget class through GLAPI, which expands
// to no storage class: with -fno-common each unit would then define its own
// null copy of glwMDrawingAreaWidgetClass. Redefine GLAPI as extern first.
#pragma once

#include <X11/Intrinsic.h>
#include <Xm/Xm.h>
#include <GL/gl.h>
#include <GL/glx.h>

#undef GLAPI
#define GLAPI extern
#include <GL/GLwMDrawA.h>
