// The main window: every widget that start-up creates, by its fixed name,
// the fallback resources, the full-screen swap and the colormap hint.
#pragma once

#include <X11/Intrinsic.h>

// The widgets of the main window that other units reach, each by its
// fixed name, and the mode label's colours: one record that
// build_widget_tree fills once.
struct main_window_widgets {
    // Seven full-screen drawing areas ("glwidget") under the application shell.
    Widget glw001, glw002, glw003, glw004, glw005, glw006, glw008;
    Widget top_form;        // "form"
    Widget form_mainpanel;  // "form_mainpanel"
    Widget menu_bar0;       // "menu_bar0"
    Widget title_page;      // "title_page"
    Widget formHT;          // "formHT": the text pane
    Widget form0;           // "form0": the eight panel windows
    Widget mainw01, mainw02, mainw03, mainw04, mainw05, mainw06, mainw07, mainw08;
    Widget menubar01, menubar02, menubar03, menubar04, menubar05, menubar06, menubar07, menubar08;
    Widget glw01, glw02, glw03, glw04, glw05, glw06, glw07, glw08;  // "glwidget"
    Widget control05;          // "form05": arrow panel of the A+B window
    Widget form_sidepanel;     // "form_sidepanel"
    Widget process_label;      // "Hello": the mode label
    Widget sidepanel_form[4];  // "sidepanel_form0" .. "sidepanel_form3"
    Widget help_text;          // "helpText": main window of the text pane
    Widget ok_button;          // "SAVE CHANGES"
    Widget cancel_button;      // "DONE"
    Widget text_w;             // "text_w"

    Widget graphics_view;  // the View cascade of menu_bar0
    Widget utilities;      // the Utilities cascade of menu_bar0
    Widget refine;         // the Refine cascade of model A's 3D window
    Widget graphicsWindows_item[12];
    Widget EditButtons_2DmodelA[8], EditButtons_2DmodelB[8];
    Widget FeatureToggles_3DmodelA[10], FeatureToggles_3DmodelB[10];
    Widget refine_item[4];

    Pixel process_label_bg_color, process_label_white_color, process_label_bisque3_color,
        process_label_grey80_color;
};
// The main window's widgets; all null before build_widget_tree.
const main_window_widgets& main_window();

// The 33 fallback resource lines, null-terminated.
String* fallback_resources();

// Creates the widget tree under top_form ("form", made by the caller) and
// the application shell: the full-screen areas, the main panel with its
// menus, title page, text pane and panel windows, and the side panel, and
// registers the drawing areas (window_registry.h). Needs visinfo and the
// parsed translations; leaves top_form, form_mainpanel and form_sidepanel to
// be managed by the caller.
void build_widget_tree(Widget top_form);

// Sets the shell's WM_COLORMAP_WINDOWS to the drawing area's window followed
// by the shell's own.
void installColormap(Widget shell, Widget drawing_area);

// Full-screen action: swaps a panel's drawing area with its full-screen twin
// and back, with whole_screen_flag (graphics_modes.h) telling which.
void whole_screen(Widget w, XEvent* event, String* params, Cardinal* num_params);
