// In-process GUI test harness.
#include "gui_support/xvfb_harness.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>

#include <X11/IntrinsicP.h>
#include <X11/Xutil.h>
#include <X11/CoreP.h>
#include <Xm/Xm.h>

#include "model/model_store.h"
#include "modelling/bpl_load.h"
#include "shell/interactive_start.h"
#include "shell/main_window.h"
#include "support/test_support.h"

// The static flag is set before the start-up runs, so a second call in the same process returns at
// once and tests can call this in any order. Until the first call, toplevel and app_context have
// nothing for the other helpers to work on.
void start_program_window() {
    static bool started = false;
    if (started) return;
    started = true;
    // SIGALRM ends the process by default. The 60 s count from the first call and cover all tests
    // run in this process, since later calls return before reaching this line.
    alarm(60);
    // Writable and static storage, because a toolkit may edit argv and keep pointers to its
    // strings after the start-up returns.
    static char name[] = "strandweave";
    static char* argv[] = {name, nullptr};
    interactive_startup(1, argv);
    settle();
}

// Handling an event can send new requests, which bring new events, so the queue is checked again
// after a fresh round trip until a round finds nothing pending. The limit of 100 rounds ends the
// wait when handlers keep making new work.
void settle() {
    Display* dpy = XtDisplay(toplevel);
    for (int round = 0; round < 100; round++) {
        // The round trip makes the server finish the requests sent so far, so events they cause
        // are in the queue before the check. False keeps queued events instead of discarding them.
        XSync(dpy, False);
        if (!XtAppPending(app_context)) return;
        while (XtAppPending(app_context)) XtAppProcessEvent(app_context, XtIMAll);
    }
}

bool wait_until(const std::function<bool()>& pred, int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        settle();
        // The condition is tested before the clock, so it runs at least once even with a timeout
        // of 0, and a success found just after the deadline still counts.
        if (pred()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Null when no widget matches the path, so callers must check before using the result.
Widget find_widget(const std::string& path) { return XtNameToWidget(toplevel, path.c_str()); }

// A button-1 event at (ex, ey) of the widget's window.
static void send_button_at(Widget target, int type, int ex, int ey) {
    Display* dpy = XtDisplay(target);
    XEvent ev{};
    ev.xbutton.type = type;
    ev.xbutton.display = dpy;
    ev.xbutton.window = XtWindow(target);
    ev.xbutton.root = RootWindowOfScreen(XtScreen(target));
    ev.xbutton.subwindow = None;
    ev.xbutton.time = CurrentTime;
    ev.xbutton.x = ex;
    ev.xbutton.y = ey;
    // The root position is derived from the widget position so that handlers reading either pair
    // of coordinates see the same point.
    Position rx = 0, ry = 0;
    XtTranslateCoords(target, static_cast<Position>(ex), static_cast<Position>(ey), &rx, &ry);
    ev.xbutton.x_root = rx;
    ev.xbutton.y_root = ry;
    // X reports the button state as it was just before the event: nothing held at a press, button
    // 1 held at its release.
    ev.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    ev.xbutton.button = Button1;
    ev.xbutton.same_screen = True;
    // An empty event mask delivers the event to the window's own client.
    XSendEvent(dpy, XtWindow(target), False, NoEventMask, &ev);
}

// A gadget has no window of its own, so its event goes to the parent's window with the gadget's
// offset added. A gadget at x 10 with width 40 is hit at 10 + 20 = 30 in the parent; a widget of
// that width is hit at 20 in its own window.
static void send_button(Widget w, int type) {
    Widget target = XtIsWidget(w) ? w : XtParent(w);
    Position x = 0, y = 0;
    Dimension width = 0, height = 0;
    XtVaGetValues(w, XmNx, &x, XmNy, &y, XmNwidth, &width, XmNheight, &height, nullptr);
    send_button_at(target, type, (XtIsWidget(w) ? 0 : x) + width / 2, (XtIsWidget(w) ? 0 : y) + height / 2);
}

// The events are sent but not handled here: the caller has to run settle() or wait_until() before
// checking what the click did.
void click_at(Widget w, int x, int y) {
    send_button_at(w, ButtonPress, x, y);
    send_button_at(w, ButtonRelease, x, y);
    XFlush(XtDisplay(w));
}

void click(Widget w) {
    send_button(w, ButtonPress);
    send_button(w, ButtonRelease);
    // w may be a gadget, and XtDisplay accepts widgets only, so the display is looked up through
    // XtDisplayOfObject.
    XFlush(XtDisplayOfObject(w));
}

void press_button1(Widget w) {
    send_button(w, ButtonPress);
    XFlush(XtDisplayOfObject(w));
}

void release_button1(Widget w) {
    send_button(w, ButtonRelease);
    XFlush(XtDisplayOfObject(w));
}

// The shell must be realized, since the message is addressed to its window. Its close handling
// runs when events are next processed, not inside this call.
void close_from_window_manager(Widget shell) {
    Display* dpy = XtDisplay(shell);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.display = dpy;
    ev.xclient.window = XtWindow(shell);
    ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    // Format 32 says that the payload is read as the long values in data.l.
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, XtWindow(shell), False, NoEventMask, &ev);
    XFlush(dpy);
}

// The first name is looked up under the bar, later ones in the pulldown pane of the row found
// before. For "Utils", "3DM Utils", the second is searched in the pane of "Utils". A missing name
// or pane makes w null, which ends the loop.
bool choose_menu_row(Widget bar, const std::vector<std::string>& path) {
    Widget w = bar;
    for (std::size_t k = 0; w && k < path.size(); k++) {
        Widget pane = w;
        // Past the bar, each step goes through a cascade's pulldown pane.
        if (k > 0) XtVaGetValues(w, XmNsubMenuId, &pane, nullptr);
        w = pane ? XtNameToWidget(pane, path[k].c_str()) : nullptr;
    }
    // An empty path leaves w at the bar itself, so it is refused separately.
    if (!w || path.empty()) return false;
    // The callbacks are called directly, without posting the menu or sending events. The structure
    // is zeroed, so callbacks get a null event and must not rely on it.
    XmPushButtonCallbackStruct cbs{};
    cbs.reason = XmCR_ACTIVATE;
    XtCallCallbacks(w, XmNactivateCallback, &cbs);
    settle();
    return true;
}

Widget newest_dialog(Widget parent) {
    // New popups are added at the end of the list, so it is walked backwards. Cardinal is
    // unsigned, hence the count down to 1 and the index i - 1.
    for (Cardinal i = parent->core.num_popups; i > 0; i--) {
        Widget shell = parent->core.popup_list[i - 1];
        // Destruction in the toolkit has two phases: a closed dialog can still be in the list,
        // marked but not yet freed.
        if (shell->core.being_destroyed) continue;
        Widget box = XtNameToWidget(shell, "dialog");
        if (box && !box->core.being_destroyed) return box;
    }
    return nullptr;
}

// The compound string fetched from the widget is handled as a copy owned here, so both it and the
// unparsed text are freed after the result is built. An unset resource gives an empty string.
std::string xm_string_resource(Widget w, const char* resource) {
    XmString s = nullptr;
    XtVaGetValues(w, resource, &s, nullptr);
    if (!s) return "";
    char* text = static_cast<char*>(XmStringUnparse(s, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT,
                                                    nullptr, 0, XmOUTPUT_ALL));
    std::string r = text ? text : "";
    XtFree(text);
    XmStringFree(s);
    return r;
}

// Walks the string's components and keeps text and separators, dropping others such as font tags.
// Text "a", a separator and text "b" give "a\nb".
std::string xm_string_lines(Widget w, const char* resource) {
    XmString s = nullptr;
    XtVaGetValues(w, resource, &s, nullptr);
    std::string r;
    XmStringContext ctx;
    if (s && XmStringInitContext(&ctx, s)) {
        for (;;) {
            XtPointer value = nullptr;
            unsigned int length = 0;
            const XmStringComponentType type = XmStringGetNextTriple(ctx, &length, &value);
            if (type == XmSTRING_COMPONENT_END) break;
            if (type == XmSTRING_COMPONENT_SEPARATOR) r += '\n';
            if ((type == XmSTRING_COMPONENT_TEXT || type == XmSTRING_COMPONENT_LOCALE_TEXT) && value) {
                r.append(static_cast<char*>(value), length);
            }
            // The value returned for a component belongs to the caller, so it is freed on each
            // pass, also for the components that are dropped.
            XtFree(static_cast<char*>(value));
        }
        XmStringFreeContext(ctx);
    }
    if (s) XmStringFree(s);
    return r;
}

namespace {
// Takes ownership of the heap copy made by after() and deletes it once the call returns.
void run_once(XtPointer data, XtIntervalId*) {
    auto* f = static_cast<std::function<void()>*>(data);
    (*f)();
    delete f;
}
}  // namespace

// A timer passes one pointer to its callback, so the function is moved to the heap. It runs when
// events are being processed, for example inside settle() or a dialog's own loop.
void after(int ms, std::function<void()> f) {
    XtAppAddTimeOut(app_context, static_cast<unsigned long>(ms), run_once,
                    new std::function<void()>(std::move(f)));
}

rgb_image window_pixels(Widget w) {
    rgb_image img;
    Display* dpy = XtDisplay(w);
    XWindowAttributes a;
    // XGetImage raises an X error for a window that is not viewable, so that case returns the
    // untouched image first.
    if (!XGetWindowAttributes(dpy, XtWindow(w), &a) || a.map_state != IsViewable) return img;
    XImage* im = XGetImage(dpy, XtWindow(w), 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!im) return img;
    // Shifts the masked bits down and scales them to 0..255. With mask 0xF800 the shift is 11 and
    // the maximum 31, so a field value of 16 gives 16 * 255 / 31 = 131. A zero mask gives 0 and
    // avoids a division by zero.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        while (mask && !((mask >> shift) & 1)) shift++;
        const unsigned long max = mask >> shift;
        return max ? static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / max) : std::uint8_t{0};
    };
    img.width = a.width;
    img.height = a.height;
    // Three bytes per pixel, rows from the top without padding, so pixel (x, y) starts at (y *
    // width + x) * 3.
    img.data.resize(static_cast<std::size_t>(a.width) * a.height * 3);
    for (int y = 0; y < a.height; y++) {
        for (int x = 0; x < a.width; x++) {
            const unsigned long p = XGetPixel(im, x, y);
            const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 3;
            img.data[i] = channel(p, im->red_mask);
            img.data[i + 1] = channel(p, im->green_mask);
            img.data[i + 2] = channel(p, im->blue_mask);
        }
    }
    XDestroyImage(im);
    return img;
}

frame_t* show_sample_as_model_A(const std::string& name) {
    start_program_window();
    if (main_window().title_page) XtUnmanageChild(main_window().title_page);
    if (main_window().form0) XtManageChild(main_window().form0);
    // Slot 0 is emptied before loading, so after a failed load no earlier model can be taken for
    // the sample.
    delete_model(0);
    if (load_BPL_path(0, source_dir() + "/samples/BPLfiles/" + name) != 1) return nullptr;
    return current_frame(0);
}
