// The main window: every widget that start-up creates, by its fixed name,
// the fallback resources, the full-screen swap and the colormap hint.
#pragma once

#include <X11/Intrinsic.h>

// Seven full-screen drawing areas ("glwidget") under the application shell.
extern Widget glw001, glw002, glw003, glw004, glw005, glw006, glw008;
extern Widget top_form;        // "form"
extern Widget form_mainpanel;  // "form_mainpanel"
extern Widget menu_bar0;       // "menu_bar0"
extern Widget title_page;      // "title_page"
extern Widget formHT;          // "formHT": the text pane
extern Widget form0;           // "form0": the eight panel windows
extern Widget mainw01, mainw02, mainw03, mainw04, mainw05, mainw06, mainw07, mainw08;
extern Widget menubar01, menubar02, menubar03, menubar04, menubar05, menubar06, menubar07,
    menubar08;
extern Widget glw01, glw02, glw03, glw04, glw05, glw06, glw07, glw08;  // "glwidget"
extern Widget control05;           // "form05": arrow panel of the A+B window
extern Widget form_sidepanel;      // "form_sidepanel"
extern Widget process_label;       // "Hello": the mode label
extern Widget sidepanel_form[4];   // "sidepanel_form0" .. "sidepanel_form3"
extern Widget help_text;           // "helpText": main window of the text pane
extern Widget ok_button;           // "SAVE CHANGES"
extern Widget cancel_button;       // "DONE"
extern Widget text_w;              // "text_w"

extern Widget graphics_view;  // the View cascade of menu_bar0
extern Widget utilities;      // the Utilities cascade of menu_bar0
extern Widget refine;         // the Refine cascade of model A's 3D window
extern Widget graphicsWindows_item[12];
extern Widget EditButtons_2DmodelA[8], EditButtons_2DmodelB[8];
extern Widget FeatureToggles_3DmodelA[10], FeatureToggles_3DmodelB[10];
extern Widget refine_item[4];

extern Pixel process_label_bg_color, process_label_white_color, process_label_bisque3_color,
    process_label_grey80_color;

// The 33 fallback resource lines, null-terminated.
extern String fallback_resources[];

// Creates the widget tree under top_form and the application shell: the
// full-screen areas, the main panel with its menus, title page, text pane and
// panel windows, and the side panel, and registers the drawing areas
// (window_registry.h). Needs visinfo and the parsed translations; leaves
// top_form, form_mainpanel and form_sidepanel to be managed by the caller.
void build_widget_tree();

// Sets the shell's WM_COLORMAP_WINDOWS to the drawing area's window followed
// by the shell's own.
void installColormap(Widget shell, Widget drawing_area);

// Full-screen action: swaps a panel's drawing area with its full-screen twin
// and back, with whole_screen_flag (graphics_modes.h) telling which.
void whole_screen(Widget w, XEvent* event, String* params, Cardinal* num_params);
