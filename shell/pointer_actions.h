// The 14 mouse and key actions of the drawing areas and their translation
// table.
#pragma once

#include <functional>

#include <X11/Intrinsic.h>

#include "graphics/view_drags.h"  // mx_2D, my_2D: the pointer position the actions keep

struct frame_t;

// The parsed translation table installed on every drawing area.
extern XtTranslations gl_translations;

// Runs the window's drawing in pick mode for a button-1 press on the frame
// (window numbered as the drawing code numbers it): pick_in_window
// (graphics/pick_2d.h) unless replaced; unset, a press picks nothing.
extern std::function<void(int window, frame_t* frame)> pointer_pick_hook;

// Registers the actions and parses the translation table once.
void register_actions(XtAppContext app);

void quitAction(Widget, XEvent*, String*, Cardinal*);
void arm1(Widget, XEvent*, String*, Cardinal*);
void arm1x(Widget, XEvent*, String*, Cardinal*);
void arm1COM(Widget, XEvent*, String*, Cardinal*);
void disarm1(Widget, XEvent*, String*, Cardinal*);
void mousemove_trans(Widget, XEvent*, String*, Cardinal*);
void arm2(Widget, XEvent*, String*, Cardinal*);
void disarm2(Widget, XEvent*, String*, Cardinal*);
void arm3(Widget, XEvent*, String*, Cardinal*);
void disarm3(Widget, XEvent*, String*, Cardinal*);
void mousemove_rot_xy(Widget, XEvent*, String*, Cardinal*);
void mousemove_rot_z(Widget, XEvent*, String*, Cardinal*);
void mousemove_zoom(Widget, XEvent*, String*, Cardinal*);
