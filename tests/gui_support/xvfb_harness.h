// In-process harness of the xvfb tests: the program's real start-up on the
// test's display, event pumping, widgets by name and real X input.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <X11/Intrinsic.h>

#include "gui_support/images.h"

struct frame_t;

// Runs the interactive start-up once per process (toolkit, widget tree,
// context, font) and handles the events that follow it. Also arms a
// watchdog: a test that hangs in a local event loop ends after 60 s.
void start_program_window();
// The program window with the panels in place of the title page and the
// sample BPL file (samples/BPLfiles/<name>) loaded as model A, replacing
// any model A; its current frame, or null when the load failed.
frame_t* show_sample_as_model_A(const std::string& name);

// Handles every event and due timer until none is left.
void settle();

// Handles events until pred() holds or timeout_ms passed; returns pred().
bool wait_until(const std::function<bool()>& pred, int timeout_ms = 5000);

// The widget of a name path under the application shell ("form.form_mainpanel").
Widget find_widget(const std::string& path);

// Presses and releases mouse button 1 over the middle of the widget (or
// gadget) by events sent through the server.
void click(Widget w);
// The same at window pixel (x, y) of a widget (y downwards).
void click_at(Widget w, int x, int y);
// The press and the release of click, apart: a button held in between.
void press_button1(Widget w);
void release_button1(Widget w);

// Activates the row at the end of a menu path from a menu bar ("Utils",
// "3DM Utils", "Edit Model Comments") as choosing it does, then settles;
// false when a step of the path is missing.
bool choose_menu_row(Widget bar, const std::vector<std::string>& path);

// Sends the window manager's close request to a shell.
void close_from_window_manager(Widget shell);

// The newest message or prompt dialog ("dialog") posted under the parent and
// not yet destroyed; null if there is none.
Widget newest_dialog(Widget parent);

// The text of a compound-string resource of the widget.
std::string xm_string_resource(Widget w, const char* resource);

// The same text with each line separator given as '\n'.
std::string xm_string_lines(Widget w, const char* resource);

// Runs f once from a toolkit timer after ms milliseconds.
void after(int ms, std::function<void()> f);

// The window's current pixels (a TrueColor visual); empty when the window
// is not viewable.
rgb_image window_pixels(Widget w);
