// Mouse and key actions of the drawing areas. Presses and drags record the
// pointer position; the picks and view moves they drive come with the views.
#include "shell/pointer_actions.h"

#include <cstdlib>

#include "shell/main_window.h"

int mx_2D = 0, my_2D = 0;
int omx_2D = 0, omy_2D = 0;
XtTranslations gl_translations = nullptr;

static const char translation_table[] =
    "<Btn1Down>: arm1()\n"
    "<Btn1Down>,<Key>Shift_L: arm1x()\n"
    "<Btn1Down>,<Key>Alt_L: arm1COM()\n"
    "<Btn1Up>: disarm1()\n"
    "~Button3 <Btn2Motion>: move_trans()\n"
    "<Btn2Down>: arm2()\n"
    "<Btn2Up>: disarm2()\n"
    "~Button1~Button2<Btn3Motion>: move_rot_xy()\n"
    "Button1<Btn3Motion>: move_zoom()\n"
    "Button2<Btn3Motion>: move_rot_z()\n"
    "<Btn3Down>: arm3()\n"
    "<Btn3Up>: disarm3()\n"
    "<Key>osfHelp: whole_screen()";

static XtActionsRec actions[] = {
    {const_cast<String>("quit"), quitAction},
    {const_cast<String>("arm1"), arm1},
    {const_cast<String>("arm1x"), arm1x},
    {const_cast<String>("arm1COM"), arm1COM},
    {const_cast<String>("disarm1"), disarm1},
    {const_cast<String>("move_trans"), mousemove_trans},
    {const_cast<String>("arm2"), arm2},
    {const_cast<String>("disarm2"), disarm2},
    {const_cast<String>("arm3"), arm3},
    {const_cast<String>("disarm3"), disarm3},
    {const_cast<String>("move_rot_xy"), mousemove_rot_xy},
    {const_cast<String>("move_rot_z"), mousemove_rot_z},
    {const_cast<String>("move_zoom"), mousemove_zoom},
    {const_cast<String>("whole_screen"), whole_screen},
};

void register_actions(XtAppContext app) {
    XtAppAddActions(app, actions, XtNumber(actions));
    gl_translations = XtParseTranslationTable(translation_table);
}

// A press: the position becomes both the current and the previous one.
static void record_press(XEvent* event) {
    if (!event || (event->type != ButtonPress && event->type != ButtonRelease)) return;
    mx_2D = omx_2D = event->xbutton.x;
    my_2D = omy_2D = event->xbutton.y;
}

// A drag moves the stored position on.
static void record_motion(XEvent* event) {
    if (!event || event->type != MotionNotify) return;
    omx_2D = mx_2D;
    omy_2D = my_2D;
    mx_2D = event->xmotion.x;
    my_2D = event->xmotion.y;
}

void quitAction(Widget, XEvent*, String*, Cardinal*) { std::exit(0); }

void arm1(Widget, XEvent* e, String*, Cardinal*) { record_press(e); }
void arm1x(Widget, XEvent* e, String*, Cardinal*) { record_press(e); }
void arm1COM(Widget, XEvent* e, String*, Cardinal*) { record_press(e); }
void disarm1(Widget, XEvent*, String*, Cardinal*) {}
void arm2(Widget, XEvent* e, String*, Cardinal*) { record_press(e); }
void disarm2(Widget, XEvent*, String*, Cardinal*) {}
void arm3(Widget, XEvent* e, String*, Cardinal*) { record_press(e); }
void disarm3(Widget, XEvent*, String*, Cardinal*) {}
void mousemove_trans(Widget, XEvent* e, String*, Cardinal*) { record_motion(e); }
void mousemove_rot_xy(Widget, XEvent* e, String*, Cardinal*) { record_motion(e); }
void mousemove_rot_z(Widget, XEvent* e, String*, Cardinal*) { record_motion(e); }
void mousemove_zoom(Widget, XEvent* e, String*, Cardinal*) { record_motion(e); }
