// Menus built from static tables of rows, and the target and busy cursors.
#pragma once

#include <X11/Intrinsic.h>

// One row of a menu table; a row with a null label ends the table.
struct menu_item_rec {
    const char* label;          // item text and widget name; "" + separator class = separator
    WidgetClass* wclass;        // address of the toolkit's class variable
    char mnemonic;              // 0 for none
    const char* accelerator;    // null for none
    const char* accel_text;     // text shown for the accelerator
    XtCallbackProc callback;    // activate (value change for toggles); null for none
    XtPointer callback_data;    // handed to the callback
    const menu_item_rec* subitems;  // non-null: the row opens a cascading submenu
};

// Menu types (the toolkit's row-column menu kinds).
constexpr int menu_type_pulldown = 2;
constexpr int menu_type_popup = 3;
constexpr int menu_type_option = 4;

// Pulldown: returns the cascade made in the parent. Popup: returns the popup
// pane. Option: returns the option menu, unmanaged. item_widgets (optional,
// indexed by row) receives the widget of every push-button, toggle-button or
// cascade-button gadget row. Another type warns and returns null.
Widget BuildMenu(Widget parent, int menu_type, const char* menu_title, char menu_mnemonic,
                 const menu_item_rec* items, Widget* item_widgets);

// Target cursor over the widget's window (on) or the inherited cursor (off).
void TargetCursor(int on, Widget w);

// Busy cursor, nested: only the outermost on and off act. The outermost off
// also drops the key, button and motion events queued meanwhile. An off
// without a matching on leaves the count at 0.
void TimeoutCursors(int on, int unused, Widget w);

// Interrupt poll of a long computation. interrupt_stop, a stop button's
// callback (the frame browser has a stop of its own), raises the stop flag;
// CheckForInterrupt flushes the display, updates the widget's display, then
// takes every queued key, button and motion event: those of the window are
// dispatched (a stop button there can run), the others are dropped with the
// bell. Returns the stop flag, which the outermost busy-cursor change clears.
void interrupt_stop(Widget w, XtPointer client_data, XtPointer call_data);
int CheckForInterrupt(Window window, Widget w);
