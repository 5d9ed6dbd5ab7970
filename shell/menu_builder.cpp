// Menu builder and cursors.
#include "shell/menu_builder.h"

#include <X11/cursorfont.h>
#include <Xm/CascadeBG.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/ToggleB.h>
#include <Xm/ToggleBG.h>
#include <Xm/Xm.h>

// Rows of a widget class, such as the File menu's push buttons, and separators are left out, so
// their slots in item_widgets keep what the caller had there.
static bool stores_item_widget(WidgetClass wc) {
    return wc == xmToggleButtonGadgetClass || wc == xmPushButtonGadgetClass ||
           wc == xmCascadeButtonGadgetClass;
}

Widget BuildMenu(Widget parent, int menu_type, const char* menu_title, char menu_mnemonic,
                 const menu_item_rec* items, Widget* item_widgets) {
    Widget menu;
    if (menu_type == menu_type_pulldown || menu_type == menu_type_option) {
        menu = XmCreatePulldownMenu(parent, const_cast<char*>("_pulldown"), nullptr, 0);
    } else if (menu_type == menu_type_popup) {
        menu = XmCreatePopupMenu(parent, const_cast<char*>("_popup"), nullptr, 0);
    } else {
        XtWarning("Invalid menu type passed to BuildMenu()");
        return nullptr;
    }

    Widget cascade = nullptr;
    XmString str = XmStringCreateLocalized(const_cast<char*>(menu_title));
    if (menu_type == menu_type_pulldown) {
        cascade = XtVaCreateManagedWidget(menu_title, xmCascadeButtonGadgetClass, parent,
                                          XmNsubMenuId, menu, XmNlabelString, str,
                                          XmNmnemonic, static_cast<KeySym>(menu_mnemonic),
                                          nullptr);
    } else if (menu_type == menu_type_option) {
        Arg args[2];
        XtSetArg(args[0], XmNsubMenuId, menu);
        XtSetArg(args[1], XmNlabelString, str);
        cascade = XmCreateOptionMenu(parent, const_cast<char*>(menu_title), args, 2);
    }
    XmStringFree(str);

    // The row index also indexes item_widgets, so separators and skipped rows use up a slot. A
    // null items gives an empty menu.
    for (int i = 0; items && items[i].label; i++) {
        const menu_item_rec& row = items[i];
        Widget w;
        if (row.subitems) {
            if (menu_type == menu_type_option) {
                XtWarning("You can't have submenus from option menu items.");
                continue;
            }
            // A submenu row gets a cascade button gadget whatever wclass says; the class still
            // decides below whether the widget is stored. Passing null keeps the submenu's rows
            // out of item_widgets, whose indices belong to this table.
            w = BuildMenu(menu, menu_type_pulldown, row.label, row.mnemonic, row.subitems,
                          nullptr);
        } else {
            w = XtVaCreateManagedWidget(row.label, *row.wclass, menu, nullptr);
        }
        if (row.mnemonic) XtVaSetValues(w, XmNmnemonic, static_cast<KeySym>(row.mnemonic), nullptr);
        if (row.accelerator) {
            XmString text = XmStringCreateLocalized(const_cast<char*>(row.accel_text ? row.accel_text : ""));
            XtVaSetValues(w, XmNaccelerator, row.accelerator, XmNacceleratorText, text, nullptr);
            XmStringFree(text);
        }
        if (row.callback) {
            // Toggles report through a different callback list than buttons. wclass holds the
            // address of the class variable, hence the dereference.
            const bool toggle = *row.wclass == xmToggleButtonWidgetClass ||
                                *row.wclass == xmToggleButtonGadgetClass;
            XtAddCallback(w, toggle ? XmNvalueChangedCallback : XmNactivateCallback,
                          row.callback, row.callback_data);
        }
        if (item_widgets && stores_item_widget(*row.wclass)) item_widgets[i] = w;
    }

    return menu_type == menu_type_popup ? menu : cascade;
}

// Both cursors are made on first use and kept for later calls. The widgets they are set on must be
// realized, since the cursor belongs to the window.
static Cursor target_cursor = None;
static Cursor watch_cursor = None;
static int busy_count = 0;
static int stop_flag = 0;

void TargetCursor(int on, Widget w) {
    Display* dpy = XtDisplay(w);
    if (target_cursor == None) target_cursor = XCreateFontCursor(dpy, XC_target);
    XDefineCursor(dpy, XtWindow(w), on ? target_cursor : None);
}

void TimeoutCursors(int on, int /*unused*/, Widget w) {
    if (on) {
        busy_count++;
        if (busy_count > 1) return;
    } else {
        // An off without its on must not drive later nesting out of step.
        if (busy_count > 0) busy_count--;
        if (busy_count > 0) return;
    }
    // Nested calls have returned by now, so a stop raised in a nested stretch survives until the
    // outermost off.
    stop_flag = 0;
    Display* dpy = XtDisplay(w);
    if (watch_cursor == None) watch_cursor = XCreateFontCursor(dpy, XC_watch);
    XDefineCursor(dpy, XtWindow(w), on ? watch_cursor : None);
    if (on) {
        // Without the flush the cursor request could wait in Xlib's buffer until the computation
        // is over.
        XFlush(dpy);
        return;
    }
    // Read what the server holds, then drop the input typed meanwhile.
    XSync(dpy, False);
    XEvent ev;
    const long mask = KeyPressMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                      ButtonMotionMask;
    // The empty body is intended: each call removes one matching event, and False ends the loop
    // once none is left.
    while (XCheckMaskEvent(dpy, mask, &ev)) {
    }
}

void interrupt_stop(Widget, XtPointer, XtPointer) { stop_flag = 1; }

int CheckForInterrupt(Window window, Widget w) {
    Display* dpy = XtDisplay(w);
    XFlush(dpy);
    XmUpdateDisplay(w);
    const long mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                      ButtonMotionMask;
    XEvent ev;
    // Dispatching here is what lets interrupt_stop run in the middle of a computation, so the flag
    // is read only after the loop.
    while (XCheckMaskEvent(dpy, mask, &ev)) {
        if (ev.xany.window == window) XtDispatchEvent(&ev);
        else XBell(dpy, 50);
    }
    return stop_flag;
}
