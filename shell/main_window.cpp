// The main window's widget tree, built once at start-up.
#include "shell/main_window.h"

#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/MainW.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/SeparatoG.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include "graphics/graphics_init.h"
#include "graphics/graphics_modes.h"
#include "graphics/views.h"
#include "graphics/window_registry.h"
#include "graphics/xyz_controls.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "shell/arrow_panels.h"
#include "shell/autorot_boxes.h"
#include "shell/drawing_areas.h"
#include "shell/interactive_start.h"
#include "shell/menu_builder.h"
#include "shell/menu_tables.h"
#include "shell/text_pane.h"

namespace {
// The one instance behind main_window(), filled step by step by build_widget_tree and its helpers.
// Static storage makes every widget null until its step has run, so a helper may read only members
// set by an earlier step: the menu bar before the forms attached under it, form0 before the panel
// windows, the drawing areas before they are registered.
main_window_widgets mw;
}  // namespace

const main_window_widgets& main_window() { return mw; }

// String is a plain char pointer while a literal is const; the cast only satisfies the type, so
// nothing may write through these pointers.
#define RES(text) const_cast<String>(text)
namespace {
// A star in a resource name matches across any number of widget levels and a dot just one, so
// *controlPanel_2D*numColumns also reaches widgets inside the panel, while
// *controlPanel_2D.packing sets the panel alone. The more specific name wins whatever the order,
// so title_page keeps its own font although the general *fontList line comes last. The null entry
// ends the list.
String resource_lines[] = {
    RES("*frame*shadowType: SHADOW_IN"),
    RES("*glwidget*width: 768"),
    RES("*glwidget*height: 1024"),
    RES("*keyboardFocusPolicy: POINTER"),
    RES("*controlPanel_2D*numColumns: 2"),
    RES("*controlPanel_2D.orientation: HORIZONTAL"),
    RES("*controlPanel_2D.packing: PACK_COLUMN"),
    RES("*controlPanel_2D.spacing: 10"),
    RES("*controlPanel_2D.isAligned: TRUE"),
    RES("*controlPanel_2D.entryAlignment: ALIGNMENT_END"),
    RES("*controlPanel_2D.translate.labelString: translate:"),
    RES("*controlPanel_2D.rotate.labelString: rotate:"),
    RES("*controlPanel_3D*numColumns: 2"),
    RES("*controlPanel_3D.orientation: HORIZONTAL"),
    RES("*controlPanel_3D.packing: PACK_COLUMN"),
    RES("*controlPanel_3D.spacing: 10"),
    RES("*controlPanel_3D.isAligned: TRUE"),
    RES("*controlPanel_3D.entryAlignment: ALIGNMENT_BEGINNING"),
    RES("*controlPanel_3D.translate.labelString: translate:"),
    RES("*controlPanel_3D.rotate.labelString: rotate:"),
    RES("*title_page.fontList: -*-courier-*-r-*--18-*=charset1"),
    RES("*menu_bar0.fontList: -*-courier-*-o-*--12-*=charset2"),
    RES("*title_page.background: gray20"),
    RES("*title_page.foreground: white"),
    RES("*text_w.background: skyblue4"),
    RES("*text_w.foreground: white"),
    RES("*align_type.background: white"),
    RES("*list_w.foreground: white"),
    RES("*form_sidepanel.background: grey60"),
    RES("*form_mainpanel.background: grey60"),
    RES("*form0.background: grey60"),
    RES("*formHT.background: grey60"),
    RES("*fontList: -*-courier-*-r-*--12-*"),
    nullptr,
};
}  // namespace
#undef RES

String* fallback_resources() { return resource_lines; }

namespace {

// The result is the cascade button in the bar, not the menu pane, which is why callers can grey it
// out or set it as the help widget. item_widgets, where given, needs a slot for each row index up
// to the last stored one.
Widget pulldown(Widget bar, const char* title, const menu_item_rec* items, Widget* item_widgets = nullptr) {
    return BuildMenu(bar, menu_type_pulldown, title, 0, items, item_widgets);
}

Widget menu_bar(Widget parent, const char* name) {
    Widget bar = XmCreateMenuBar(parent, const_cast<char*>(name), nullptr, 0);
    XtManageChild(bar);
    return bar;
}

// Attachments shared by the title page, formHT and form0: under the menu bar,
// to the form on the other three sides.
void attach_below_menu_bar(Arg* args, Cardinal& n) {
    // Writes eight arguments from args[n] on, so the caller's array needs that much room, and
    // reads mw.menu_bar0, which must exist by now. The n++ stands apart because XtSetArg is a
    // macro that uses its first argument twice; inside the call it would advance n by two.
    XtSetArg(args[n], XmNtopAttachment, XmATTACH_WIDGET); n++;
    XtSetArg(args[n], XmNtopWidget, mw.menu_bar0); n++;
    XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM); n++;
    XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); n++;
    XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); n++;
    XtSetArg(args[n], XmNleftOffset, 4); n++;
    XtSetArg(args[n], XmNtopOffset, 4); n++;
    XtSetArg(args[n], XmNbottomOffset, 4); n++;
}

// The auto-rotation row of a 3D panel window sits below its drawing area,
// as the window's message area; the graphics modes manage it.
Widget autorot_row(Widget mainw, autorot_unit unit) {
    Widget row = createControlbox_autoRotation(mainw, unit);
    XtVaSetValues(mainw, XmNmessageWindow, row, nullptr);
    return row;
}

// A panel window of form0: main window, its menu bar and drawing area.
Widget panel_window(const char* name, const char* bar_name, Widget* bar) {
    // Left unmanaged with attachments to all four sides, so a panel takes the whole of form0
    // unless its attachments are changed before it is shown. The command window goes below the
    // drawing area, which places the arrow panel of mainw05.
    Widget w = XtVaCreateWidget(name, xmMainWindowWidgetClass, mw.form0,
                                XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                                XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                                XmNleftOffset, 4, XmNtopOffset, 4, XmNbottomOffset, 4,
                                XmNcommandWindowLocation, XmCOMMAND_BELOW_WORKSPACE, nullptr);
    *bar = menu_bar(w, bar_name);
    return w;
}

// Makes the GL area the work window of mainw and gives bar and command their places in the same
// call; the two null arguments are the scroll bars. A command widget must therefore be created
// before this runs.
Widget panel_area(Widget mainw, Widget bar, gl_area_kind kind, Widget command = nullptr) {
    Widget glw = create_gl_area(mainw, kind, true, false);
    XmMainWindowSetAreas(mainw, bar, command, nullptr, nullptr, glw);
    return glw;
}

// Children of the shell rather than of top_form, because whole_screen swaps them with top_form
// inside the shell. The kinds of the first six follow those of panels 1 to 6, so that a twin shows
// the same sort of view; panel 7 has no full-screen area.
void build_full_screen_areas() {
    mw.glw001 = create_gl_area(toplevel, gl_area_kind::view2D, false, true);
    mw.glw002 = create_gl_area(toplevel, gl_area_kind::view3D, false, true);
    mw.glw003 = create_gl_area(toplevel, gl_area_kind::view2D, false, true);
    mw.glw004 = create_gl_area(toplevel, gl_area_kind::view3D, false, true);
    mw.glw005 = create_gl_area(toplevel, gl_area_kind::view3DAB, false, true);
    mw.glw006 = create_gl_area(toplevel, gl_area_kind::view3DCDEF, false, true);
    mw.glw008 = create_gl_area(toplevel, gl_area_kind::view3DCDEF, false, true);
}

void build_main_menu_bar() {
    Arg args[10];
    Cardinal n = 0;
    XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM); n++;
    XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); n++;
    XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); n++;
    // No bottom attachment: the bar keeps the height of its menus in a
    // small window, where 4 % of the form would squeeze it.
    XtSetArg(args[n], XmNleftOffset, 4); n++;
    XtSetArg(args[n], XmNtopOffset, 4); n++;
    XtSetArg(args[n], XmNisHomogeneous, False); n++;
    mw.menu_bar0 = XmCreateMenuBar(mw.form_mainpanel, const_cast<char*>("menu_bar0"), args, n);
    XtManageChild(mw.menu_bar0);
    pulldown(mw.menu_bar0, "File", menu_source);
    mw.graphics_view = pulldown(mw.menu_bar0, "View", menu_graphicsWindows, mw.graphicsWindows_item);
    XtSetSensitive(mw.graphics_view, False);
    mw.utilities = pulldown(mw.menu_bar0, "Utilities", menu_utilities);
    Widget help = pulldown(mw.menu_bar0, "Help", menu_help);
    XtVaSetValues(mw.menu_bar0, XmNmenuHelpWidget, help, nullptr);
}

// The title page is managed at once, whereas formHT and form0, which take the same place under the
// menu bar, are created unmanaged, so it is what the main panel shows first.
void build_title_page() {
    static const char* const lines[] = {
        "'Strandweave'\n\n",
        "A Program for Generating, Displaying and\n",
        "Comparing 3D Models of RNA\n\n",
        "(New users: see Help 'Overview' & 'Getting started')\n",
        "(Others: see Help 'Release Notes')",
    };
    XmString label = nullptr;
    // XmStringConcat returns a new string and leaves both inputs to the caller, so each round
    // frees the old label and the part after joining them. The first round has no label yet and
    // copies the part instead, which lets the same free of part serve all rounds.
    for (const char* line : lines) {
        XmString part = XmStringCreateLtoR(const_cast<char*>(line), const_cast<char*>("charset2"));
        XmString joined = label ? XmStringConcat(label, part) : XmStringCopy(part);
        if (label) XmStringFree(label);
        XmStringFree(part);
        label = joined;
    }
    Arg args[10];
    Cardinal n = 0;
    attach_below_menu_bar(args, n);
    XtSetArg(args[n], XmNlabelString, label); n++;
    mw.title_page = XtCreateManagedWidget("title_page", xmLabelWidgetClass, mw.form_mainpanel, args, n);
    XmStringFree(label);
}

void build_panel_windows() {
    // Each panel follows one order: the window with its bar, the menus as they appear from left to
    // right, the drawing area, then the auto-rotation row where there is one. The item arrays are
    // indexed by table row, so moving a row in menu_tables.cpp moves its widget to another slot.
    mw.mainw01 = panel_window("mainw01", "menubar01", &mw.menubar01);
    pulldown(mw.menubar01, "2D A:", menu_title2DmodelA);
    pulldown(mw.menubar01, "Level", menu_level2DmodelA);
    pulldown(mw.menubar01, "Edit", menu_edit2DmodelA, mw.EditButtons_2DmodelA);
    pulldown(mw.menubar01, "Features", menu_render2DmodelA);
    pulldown(mw.menubar01, "(2D->3D) Mode", menu_winding_modelA);
    mw.glw01 = panel_area(mw.mainw01, mw.menubar01, gl_area_kind::view2D);

    mw.mainw02 = panel_window("mainw02", "menubar02", &mw.menubar02);
    pulldown(mw.menubar02, "3D A:", menu_title3DmodelA);
    pulldown(mw.menubar02, "Edit", menu_edit3DmodelA);
    pulldown(mw.menubar02, "Features", menu_rtoggles3DmodelA, mw.FeatureToggles_3DmodelA);
    pulldown(mw.menubar02, "Params", menu_params3DmodelA);
    pulldown(mw.menubar02, "Utils", menu_utils3DmodelA);
    mw.refine = pulldown(mw.menubar02, "Refine", menu_refine3DmodelA, mw.refine_item);
    mw.glw02 = panel_area(mw.mainw02, mw.menubar02, gl_area_kind::view3D);
    cb_autoRot_modelA = autorot_row(mw.mainw02, autorot_A);

    mw.mainw03 = panel_window("mainw03", "menubar03", &mw.menubar03);
    pulldown(mw.menubar03, "2D B:", menu_title2DmodelB);
    pulldown(mw.menubar03, "Level", menu_level2DmodelB);
    pulldown(mw.menubar03, "Edit", menu_edit2DmodelB, mw.EditButtons_2DmodelB);
    pulldown(mw.menubar03, "Features", menu_render2DmodelB);
    mw.glw03 = panel_area(mw.mainw03, mw.menubar03, gl_area_kind::view2D);

    mw.mainw04 = panel_window("mainw04", "menubar04", &mw.menubar04);
    pulldown(mw.menubar04, "3D B:", menu_title3DmodelB);
    pulldown(mw.menubar04, "Edit", menu_edit3DmodelB);
    pulldown(mw.menubar04, "Features", menu_rtoggles3DmodelB, mw.FeatureToggles_3DmodelB);
    pulldown(mw.menubar04, "Params", menu_params3DmodelB);
    pulldown(mw.menubar04, "Utils", menu_utils3DmodelB);
    mw.glw04 = panel_area(mw.mainw04, mw.menubar04, gl_area_kind::view3D);
    cb_autoRot_modelB = autorot_row(mw.mainw04, autorot_B);

    mw.mainw05 = panel_window("mainw05", "menubar05", &mw.menubar05);
    pulldown(mw.menubar05, "Utilities", menu_utilsAB);
    Widget alignment = pulldown(mw.menubar05, "Alignment", menu_alignment);
    XtVaSetValues(mw.menubar05, XmNmenuHelpWidget, alignment, nullptr);
    // The arrow panel must exist before panel_area, which installs it as the command window below
    // the drawing area.
    mw.control05 = createControlPanel_3DmodelAB(mw.mainw05);
    XtManageChild(mw.control05);
    mw.glw05 = panel_area(mw.mainw05, mw.menubar05, gl_area_kind::view3DAB, mw.control05);
    cb_autoRot_modelAB = autorot_row(mw.mainw05, autorot_AB);

    mw.mainw06 = panel_window("mainw06", "menubar06", &mw.menubar06);
    pulldown(mw.menubar06, "Utils ", menu_utilsTECTO);
    pulldown(mw.menubar06, "Params", menu_paramsCDEF);
    Widget tecto_help = pulldown(mw.menubar06, "Help", menu_helpTECTO);
    XtVaSetValues(mw.menubar06, XmNmenuHelpWidget, tecto_help, nullptr);
    mw.glw06 = panel_area(mw.mainw06, mw.menubar06, gl_area_kind::view3DCDEF);

    mw.mainw07 = panel_window("mainw07", "menubar07", &mw.menubar07);
    pulldown(mw.menubar07, "2D (tecto monomer #1)", menu_title2DmodelC);
    mw.glw07 = panel_area(mw.mainw07, mw.menubar07, gl_area_kind::view2D);

    mw.mainw08 = panel_window("mainw08", "menubar08", &mw.menubar08);
    pulldown(mw.menubar08, "3D (tecto monomer #1)", menu_title3DmodelC);
    mw.glw08 = panel_area(mw.mainw08, mw.menubar08, gl_area_kind::view3D);
    cb_autoRot_modelC = autorot_row(mw.mainw08, autorot_C);
}

// The colour is looked up and allocated in the colormap of w. When that fails, because the name is
// unknown or no cell is free, color holds no valid pixel, so the screen's white is returned
// instead.
Pixel named_color(Widget w, const char* name) {
    Colormap cmap;
    XtVaGetValues(w, XmNcolormap, &cmap, nullptr);
    XColor color, exact;
    if (!XAllocNamedColor(XtDisplay(w), cmap, name, &color, &exact)) {
        return WhitePixelOfScreen(XtScreen(w));
    }
    return color.pixel;
}

// position counts in the fraction base of form_sidepanel, which is 40: separator 21 sits at 21/40,
// or 52.5 % of the height.
Widget separator(const char* name, int position) {
    return XtVaCreateManagedWidget(name, xmSeparatorGadgetClass, mw.form_sidepanel,
                                   XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                                   XmATTACH_FORM, XmNtopAttachment, XmATTACH_POSITION,
                                   XmNtopPosition, position, nullptr);
}

// top and bottom use the same 40 units as separator, so 4 and 9 span 10 % to 22.5 % of the panel.
// A negative bottom means down to the form's edge. The form is created unmanaged.
Widget side_form(const char* name, int top, int bottom) {
    Arg args[12];
    Cardinal n = 0;
    XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); n++;
    XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); n++;
    XtSetArg(args[n], XmNtopAttachment, XmATTACH_POSITION); n++;
    XtSetArg(args[n], XmNtopPosition, top); n++;
    if (bottom < 0) {
        XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM); n++;
    } else {
        XtSetArg(args[n], XmNbottomAttachment, XmATTACH_POSITION); n++;
        XtSetArg(args[n], XmNbottomPosition, bottom); n++;
    }
    XtSetArg(args[n], XmNleftOffset, 4); n++;
    XtSetArg(args[n], XmNrightOffset, 4); n++;
    XtSetArg(args[n], XmNtopOffset, 4); n++;
    XtSetArg(args[n], XmNbottomOffset, 4); n++;
    return XtCreateWidget(name, xmFormWidgetClass, mw.form_sidepanel, args, n);
}

void build_side_panel() {
    XtVaCreateManagedWidget("sepm", xmSeparatorGadgetClass, mw.top_form, XmNorientation, XmVERTICAL,
                            XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                            XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 85, nullptr);

    mw.form_sidepanel = XtVaCreateWidget(
        "form_sidepanel", xmFormWidgetClass, mw.top_form, XmNfractionBase, 40, XmNtopAttachment,
        XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_POSITION,
        XmNleftPosition, 82, XmNrightAttachment, XmATTACH_FORM, XmNleftOffset, 4, XmNrightOffset,
        4, XmNtopOffset, 4, XmNbottomOffset, 4, nullptr);

    XmString empty = XmStringCreateLocalized(const_cast<char*>(""));
    mw.process_label = XtVaCreateManagedWidget(
        "Hello", xmLabelWidgetClass, mw.form_sidepanel, XmNtopAttachment, XmATTACH_FORM,
        XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
        XmNbottomAttachment, XmATTACH_POSITION, XmNbottomPosition, 4, XmNtopOffset, 2,
        XmNbottomOffset, 2, XmNleftOffset, 2, XmNrightOffset, 2, XmNlabelString, empty, nullptr);
    XmStringFree(empty);
    XtVaGetValues(mw.process_label, XmNbackground, &mw.process_label_bg_color, nullptr);
    mw.process_label_white_color = named_color(mw.process_label, "white");
    mw.process_label_bisque3_color = named_color(mw.process_label, "bisque3");
    mw.process_label_grey80_color = named_color(mw.process_label, "grey60");

    separator("sep0", 4);
    mw.sidepanel_form[0] = side_form("sidepanel_form0", 4, 9);
    separator("sep00", 9);
    mw.sidepanel_form[1] = side_form("sidepanel_form1", 9, 21);
    separator("sep1", 21);
    mw.sidepanel_form[2] = side_form("sidepanel_form2", 21, 32);
    separator("sep2", 32);
    // Begins at 35 while the separator above it is at 32, which leaves 3/40 of the height free
    // between them; -1 stretches the form to the bottom.
    mw.sidepanel_form[3] = side_form("sidepanel_form3", 35, -1);
}

void build_text_pane() {
    Widget frame = XtVaCreateManagedWidget(
        "frameHT", xmFrameWidgetClass, mw.formHT, XmNtopAttachment, XmATTACH_POSITION,
        XmNtopPosition, 10, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 10,
        XmNrightOffset, 4, XmNtopOffset, 4, XmNmarginHeight, 20, XmNmarginWidth, 20, nullptr);
    // Created unmanaged and managed at the end, once its areas are set, so that it is laid out
    // with all its children in place. Its ancestor formHT stays unmanaged, which keeps the whole
    // pane hidden for now.
    mw.help_text = XtVaCreateWidget("helpText", xmMainWindowWidgetClass, frame,
                                 XmNcommandWindowLocation, XmCOMMAND_BELOW_WORKSPACE, nullptr);
    Widget control = XtVaCreateManagedWidget("control_ht", xmRowColumnWidgetClass, mw.help_text,
                                             XmNpacking, XmPACK_COLUMN, XmNnumColumns, 2, nullptr);
    mw.ok_button = XtVaCreateManagedWidget("SAVE CHANGES", xmPushButtonWidgetClass, control,
                                        XmNalignment, XmALIGNMENT_CENTER, nullptr);
    mw.cancel_button = XtVaCreateManagedWidget("DONE", xmPushButtonWidgetClass, control,
                                            XmNalignment, XmALIGNMENT_CENTER, nullptr);
    XtAddCallback(mw.ok_button, XmNactivateCallback, save_current_text_file, nullptr);
    XtAddCallback(mw.cancel_button, XmNactivateCallback, cancel_helpText, nullptr);
    Arg args[5];
    Cardinal n = 0;
    XtSetArg(args[n], XmNscrollVertical, True); n++;
    XtSetArg(args[n], XmNscrollHorizontal, False); n++;
    XtSetArg(args[n], XmNeditable, False); n++;
    XtSetArg(args[n], XmNeditMode, XmMULTI_LINE_EDIT); n++;
    XtSetArg(args[n], XmNrows, 30); n++;
    mw.text_w = XmCreateScrolledText(mw.help_text, const_cast<char*>("text_w"), args, n);
    XtManageChild(mw.text_w);
    // XmCreateScrolledText returns the text widget but also makes a scrolled window around it.
    // Both need managing, and it is the scrolled window that becomes the work area below.
    XtManageChild(XtParent(mw.text_w));
    XmMainWindowSetAreas(mw.help_text, nullptr, control, nullptr, nullptr, XtParent(mw.text_w));
    XtManageChild(mw.help_text);
}

// The views find each drawing area by its window number.
void register_drawing_areas() {
    // Window n is areas[n - 1]. The views, twin_of and panel_of rely on this numbering, so the
    // order of both arrays has to follow the widget names.
    const Widget areas[] = {mw.glw01, mw.glw02, mw.glw03, mw.glw04, mw.glw05, mw.glw06, mw.glw07, mw.glw08};
    for (int n = 1; n <= 8; n++) register_window(n, areas[n - 1]);
    const Widget twins[] = {mw.glw001, mw.glw002, mw.glw003, mw.glw004, mw.glw005, mw.glw006};
    for (int n = 1; n <= 6; n++) register_window(full_screen_twin(n), twins[n - 1]);
    register_window(18, mw.glw008);
}

}  // namespace

void build_widget_tree(Widget top_form) {
    // Stored before anything else because the main panel and build_side_panel take it from mw as
    // their parent. Further down, the menu bar must precede attach_below_menu_bar, form0 must
    // precede the panel windows, and the registration comes last because it copies the widgets out
    // of mw.
    mw.top_form = top_form;
    build_full_screen_areas();

    mw.form_mainpanel = XtVaCreateManagedWidget(
        "form_mainpanel", xmFormWidgetClass, mw.top_form, XmNtopAttachment, XmATTACH_FORM,
        XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
        XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 82, XmNleftOffset, 4,
        XmNtopOffset, 4, XmNbottomOffset, 4, XmNfractionBase, 100, nullptr);
    build_main_menu_bar();
    build_title_page();

    Arg args[8];
    Cardinal n = 0;
    // The eight arguments fill args exactly, and both forms reuse them, so they occupy the same
    // place as the title page. One more shared attachment would need a larger array here.
    attach_below_menu_bar(args, n);
    mw.formHT = XtCreateWidget("formHT", xmFormWidgetClass, mw.form_mainpanel, args, n);
    mw.form0 = XtCreateWidget("form0", xmFormWidgetClass, mw.form_mainpanel, args, n);

    build_panel_windows();
    build_side_panel();
    build_text_pane();
    register_drawing_areas();
}

void installColormap(Widget shell, Widget drawing_area) {
    // Both widgets must be realized, or XtWindow gives no window. The drawing area goes first
    // because the list is in order of priority; naming the shell too keeps it from being taken as
    // first.
    Window windows[2] = {XtWindow(drawing_area), XtWindow(shell)};
    XSetWMColormapWindows(XtDisplay(shell), XtWindow(shell), windows, 2);
}

namespace {
// The full-screen twin of panel 1..6 (window 10 + n), or null.
Widget twin_of(Widget w) {
    // A twin has a number above 10, so asking for the twin of a twin gives null, as do panels 7
    // and 8.
    const int n = window_number(w);
    return n >= 1 && n <= 6 ? window_widget(10 + n) : nullptr;
}

// Fits the frames a panel shows to one of its two drawing areas (window
// numbers as the drawing code numbers them: panel n or its twin 10 + n).
void refit_panel(int panel, int window) {
    auto fit3D = [window](frame_t* f) {
        if (f && f->has_3D) rescale3D(window, f);
    };
    switch (panel) {
    case 1: case 3:
        // Panels 1 and 3 show models 0 and 1. Called with panel 3 and window 13, this fits the
        // current frame of model 1 to the full-screen area.
        if (frame_t* f = current_frame(panel == 1 ? 0 : 1); f && f->has_2D) rescale2D(window, f);
        break;
    case 2: case 4: fit3D(current_frame(panel == 2 ? 0 : 1)); break;
    case 5:
        fit3D(current_frame(0));
        fit3D(current_frame(1));
        break;
    case 6:
        // Index 0 is skipped, so the loop does nothing for a count of 1 or less, and the null test
        // keeps the address of a frame from being formed without a model array.
        for (int i = 1; i < nBPL[2] && Model[2]; i++) fit3D(&Model[2][i]);
        break;
    default: break;
    }
}

// The 3D view units of A and B and the A+B unit draw where their view is
// shown: the panel's area or its full-screen twin.
void retarget_view_units(int panel, int window) {
    if (panel == 2) xyz_3DmodelA.window = window;
    else if (panel == 4) xyz_3DmodelB.window = window;
    else if (panel == 5) xyz_3DmodelAB.window = window;
}

// Panel 1..6 of a drawing area or of its twin; 0 for another area.
int panel_of(Widget w) {
    // The last digit is the same for a panel and its twin: 3 and 13 both give 3. Windows 7, 8 and
    // 18 leave 7 or 8 and so end as 0.
    const int n = window_number(w) % 10;
    return n >= 1 && n <= 6 ? n : 0;
}
}  // namespace

// The shown area then draws its frames through its expose callback.
void whole_screen(Widget w, XEvent*, String*, Cardinal*) {
    // Works for a panel's area and its twin alike, so one action serves both ways. From window 2,
    // top_form gives way to window 12, the frame is refitted to 12 and xyz_3DmodelA follows; the
    // next call comes from 12, and panel 2 is restored.
    const int panel = panel_of(w);
    if (whole_screen_flag == 1) {
        XtUnmanageChild(w);
        XtManageChild(mw.top_form);
        whole_screen_flag = 0;
        refit_panel(panel, panel);
        retarget_view_units(panel, panel);
        return;
    }
    XtUnmanageChild(mw.top_form);
    whole_screen_flag = 1;
    if (Widget full = twin_of(w)) {
        XtManageChild(full);
        refit_panel(panel, 10 + panel);
        retarget_view_units(panel, 10 + panel);
    } else {
        // No twin, as for panels 7 and 8: the main form was already taken away, so it is put back
        // and the flag is cleared, which leaves the state as it was.
        XtManageChild(mw.top_form);
        whole_screen_flag = 0;
    }
}
