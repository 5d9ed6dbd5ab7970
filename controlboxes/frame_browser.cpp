// The frame browser box of models A and B.
#include "controlboxes/frame_browser.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include <Xm/List.h>
#include <Xm/PushBG.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>

#include "controlboxes/box_rows.h"
#include "controlboxes/frame_steps.h"
#include "controlboxes/side_panel.h"
#include "model/display_settings.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/ga_feed.h"
#include "shell/interactive_start.h"
#include "shell/main_window.h"
#include "shell/menu_builder.h"

namespace {

// Moves slot 0 or 1 through its frames by number, label, list, buttons or timer. One record serves
// both slots: browser.lm says which is active, while step, display time and label are kept per
// slot. A choice sets the current frame and then calls loadFrame, which refreshes the label,
// reports the new frame through slot_changed and sets the 3D toggles. Automatic stepping uses two
// chains of one-shot timeouts, each arming its next tick until it finds its stop request raised.
frame_browser_rec browser;

// Item i belongs to fs[i] or dt[i]; the sizes must match those arrays and the menus below.
Widget frameStep_items[9], dispTime_items[11];
// One chain per direction: a second start only clears the stop request.
bool fwd_chain_running = false, bwd_chain_running = false;
XtIntervalId fwd_tick = 0, bwd_tick = 0;  // the pending tick of each chain

// Ends both chains now: closing the box stops the stepping it started.
void end_auto_stepping() {
    // Only a nonzero id is a tick still to come. With both ticks removed nothing is left to
    // consume a stop request, so the requests are reset here too.
    if (fwd_tick) XtRemoveTimeOut(fwd_tick);
    if (bwd_tick) XtRemoveTimeOut(bwd_tick);
    fwd_tick = bwd_tick = 0;
    fwd_chain_running = bwd_chain_running = false;
    browser.stop_auto_step_fwd = browser.stop_auto_step_bwd = 0;
}

// Hands the setter the address of the array element as client data, so the values must stay in
// static storage; the setters only read through it.
#define ITEM(label, proc, value)                                                        \
    {label, &xmPushButtonGadgetClass, 0, nullptr, nullptr, proc,                        \
     const_cast<int*>(&(value)), nullptr}
#define END_ITEMS {nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr}

// Kept in the order of fs, since update_frameStep_selection finds the button by index: "20" is the
// seventh item and fs[6] is 20.
menu_item_rec menu_frameStep[] = {
    ITEM("1", setFrameStep, fs[0]),  ITEM("2", setFrameStep, fs[1]),
    ITEM("4", setFrameStep, fs[2]),  ITEM("6", setFrameStep, fs[3]),
    ITEM("8", setFrameStep, fs[4]),  ITEM("10", setFrameStep, fs[5]),
    ITEM("20", setFrameStep, fs[6]), ITEM("30", setFrameStep, fs[7]),
    ITEM("40", setFrameStep, fs[8]), END_ITEMS};

// Labels are seconds, values are sixteenths: "1/4" carries dt[2], which is 4, and gives a period
// of 250 ms.
menu_item_rec menu_dispTime[] = {
    ITEM("1/16", setDispTime, dt[0]), ITEM("1/8", setDispTime, dt[1]),
    ITEM("1/4", setDispTime, dt[2]),  ITEM("1/2", setDispTime, dt[3]),
    ITEM("1", setDispTime, dt[4]),    ITEM("2", setDispTime, dt[5]),
    ITEM("4", setDispTime, dt[6]),    ITEM("8", setDispTime, dt[7]),
    ITEM("16", setDispTime, dt[8]),   ITEM("32", setDispTime, dt[9]),
    ITEM("64", setDispTime, dt[10]),  END_ITEMS};
#undef ITEM
#undef END_ITEMS

const char* mode_text(int slot) {
    return slot == 0 ? "MODEL A\n\nDISPLAY CONTROL" : "MODEL B\n\nDISPLAY CONTROL";
}

std::string label_of(const frame_t& f) {
    // The length is bounded by the array, so a label that fills it without a closing zero is still
    // read correctly.
    return std::string(f.label, strnlen(f.label, sizeof f.label));
}

// The position in the result is the frame index, which choose_label relies on. The slot must
// already be known to be 0 or 1.
std::vector<std::string> labels_of(int slot) {
    std::vector<std::string> labels;
    for (int i = 0; i < nBPL[slot]; i++) labels.push_back(label_of(Model[slot][i]));
    return labels;
}

void createControlbox_BPL() {
    const box_button buttons[] = {{"1stFrame", first_frame}, {"step->", step_fwd},  {"auto->", auto_fwd},
                                  {"stop auto", stop},       {"LstFrame", last_frame}, {"<-step", step_bwd},
                                  {"<-auto", auto_bwd},      {"QUIT", quit_BPL}};
    box_row number = text_field_row(nullptr, "Frame number", "frame_value", 6, nullptr, &browser.frame_value);
    number.proc = getFrameNumberCB;
    box_row label = text_field_row(nullptr, "Frame label", "struct_value", 16, nullptr, &browser.struct_value);
    label.proc = getStructLabelCB;
    box_row list = list_row("listCtrl", " Frame Label Table", 10, nullptr, &browser.list_w);
    list.field_name = "struct_labels";
    list.proc = my_proc;
    list.orientation = 0;
    // Filled in by create_box_form and then passed to create_panelDisplayCtrl, so the form has to
    // be built first.
    list.row_out = &browser.listboxBPL;
    browser.form_BPL = create_box_form(
        "form_BPL",
        {cells_row("param_text", {number, label}),
         button_row("buttonboxCtrl", {std::begin(buttons), std::end(buttons)}, 0),
         cells_row("stepCtrl",
                   {option_menu_row(nullptr, "FrameStep", menu_frameStep, frameStep_items, &browser.frameStepWidget),
                    option_menu_row(nullptr, "dispTime ", menu_dispTime, dispTime_items, &browser.dispTimeWidget)}),
         list});
    create_panelDisplayCtrl(browser.form_BPL, browser.listboxBPL);
}

// Unlike the setups of the other boxes, this needs a non-null slot pointer.
void setup_BPL(int* slot) {
    browser.lm = *slot;
    if (!browser.form_BPL) createControlbox_BPL();
}

const controlbox_spec& browser_box() {
    // Built once. It holds the address of form_BPL rather than its value, so it may be made before
    // the form exists.
    static const controlbox_spec box = [] {
        controlbox_spec b;
        b.setup = setup_BPL;
        b.form = &browser.form_BPL;
        b.quit = quit_BPL;  // the mode text is the slot's, posted with its settings
        return b;
    }();
    return box;
}

// The update functions read browser.lm and not the argument, so lm must already equal slot.
void show_slot_settings(int slot) {
    updateFrameNumber();
    updateStructLabel();
    update_frameStep_selection();
    update_dispTime_selection();
    value_aid();
    setProcessNames(mode_text(slot));
}

// The slot test comes first and guards the index into nBPL. Callers use this before touching a
// frame.
bool browsable(int slot) { return (slot == 0 || slot == 1) && nBPL[slot] > 0; }

// The current frame is set first because both the number field and loadFrame read it.
void show_frame(int f) {
    set_current_frame(browser.lm, f);
    updateFrameNumber();
    loadFrame();
}

void do_step_fwd() {
    // A step one way ends an automatic run the other way; a run in the same direction goes on.
    // Ticks pass through here as well as the button.
    browser.stop_auto_step_bwd = 1;
    if (!browsable(browser.lm)) return;
    show_frame(frame_step_forward(Frame[browser.lm], browser.Frame_step[browser.lm], nBPL[browser.lm]));
}

void do_step_bwd() {
    browser.stop_auto_step_fwd = 1;
    if (!browsable(browser.lm)) return;
    show_frame(frame_step_backward(Frame[browser.lm], browser.Frame_step[browser.lm], nBPL[browser.lm]));
}

// The label field's activate behaviour for a label text.
void choose_label(const std::string& text) {
    if (!browsable(browser.lm)) return;
    // The match is exact, and among equal labels the lowest frame index wins, for a list pick too.
    const int f = frame_with_label(labels_of(browser.lm), text);
    if (f < 0) {
        // No such label: the stored label goes back into the field and the frame stays.
        updateStructLabel();
        return;
    }
    show_frame(f);
}

}  // namespace

frame_browser_rec& frame_browser() { return browser; }

void updateFrameNumber() {
    if (!browser.frame_value) return;
    char text[16];
    // Frame 7 shows as "  7"; the leading blanks do no harm when the field is read back, because
    // strtol skips them.
    std::snprintf(text, sizeof text, "%3d", Frame[browser.lm]);
    XmTextFieldSetString(browser.frame_value, text);
}

void updateStructLabel() {
    if (!browser.struct_value) return;
    XmTextFieldSetString(browser.struct_value, const_cast<char*>(browser.struct_label[browser.lm].c_str()));
}

void update_frameStep_selection() {
    if (!browser.frameStepWidget) return;
    // A step that is not in fs leaves the menu as it is. Setting the menu history changes only the
    // item shown and does not run setFrameStep.
    for (int i = 0; i < 9; i++) {
        if (fs[i] == browser.Frame_step[browser.lm])
            XtVaSetValues(browser.frameStepWidget, XmNmenuHistory, frameStep_items[i], nullptr);
    }
}

void update_dispTime_selection() {
    if (!browser.dispTimeWidget) return;
    for (int i = 0; i < 11; i++) {
        if (dt[i] == browser.Frame_display_time[browser.lm])
            XtVaSetValues(browser.dispTimeWidget, XmNmenuHistory, dispTime_items[i], nullptr);
    }
}

// Refills the list from the slot's present frames, or empties it when lm is neither 0 nor 1.
void value_aid() {
    if (!browser.list_w) return;
    const bool browsing = browser.lm == 0 || browser.lm == 1;
    set_list_items(browser.list_w, browsing ? labels_of(browser.lm) : std::vector<std::string>{});
    XtVaSetValues(browser.list_w, XmNvisibleItemCount, 10, nullptr);
}

void init_3Dtoggles(int slot) {
    frame_t* f = current_frame(slot);
    if (!f || (slot != 0 && slot != 1)) return;
    const Widget* toggles = slot == 0 ? main_window().FeatureToggles_3DmodelA : main_window().FeatureToggles_3DmodelB;
    for (size_t i = 0; i < feature_flags_3D.size(); i++) {
        // The toggles must follow the order of feature_flags_3D. The last argument False keeps the
        // toggle callbacks from running, so loading a frame does not act like a user's click.
        if (toggles[i]) XmToggleButtonSetState(toggles[i], f->*feature_flags_3D[i] ? True : False, False);
    }
}

void loadFrame() {
    if (!browsable(browser.lm)) return;
    frame_t* f = current_frame(browser.lm);
    if (!f) return;
    // Stored before updateStructLabel, which takes its text from the record.
    browser.struct_label[browser.lm] = label_of(*f);
    updateStructLabel();
    slot_changed(browser.lm, slot_change::frame_chosen);
    init_3Dtoggles(browser.lm);
}

// Starts the slot afresh. With at most one frame and no ga_input_flag there is nothing to browse:
// stepping ends, frame 0 is loaded and the side panel is cleared. With the flag set the browser
// opens even for a single frame.
void init_BPLInfoDisplay(int slot) {
    if (slot != 0 && slot != 1) return;
    browser.lm = slot;
    if (!browser.form_BPL) createControlbox_BPL();
    if (nBPL[slot] <= 1 && !ga_input_flag) {
        end_auto_stepping();
        set_current_frame(slot, 0);
        loadFrame();
        clear_sidepanel();
        return;
    }
    // Both settings go back to their defaults: one frame per step, and 16 sixteenths, which is one
    // second.
    browser.Frame_step[slot] = 1;
    browser.Frame_display_time[slot] = 16;
    // Flagged input starts at the newest frame: with 5 frames, index 4. The count test keeps an
    // empty slot at 0 instead of -1. The flag is cleared only after this use.
    set_current_frame(slot, ga_input_flag && nBPL[slot] > 0 ? nBPL[slot] - 1 : 0);
    ga_input_flag = 0;
    // The box protocol: a box still open (on the other slot) is closed by
    // its own quit function rather than hidden with its pick words raised.
    open_controlbox(browser_box(), slot);
    updateFrameNumber();
    loadFrame();
    show_slot_settings(slot);
}

// Shows the browser again without resetting the slot's frame, step or display time, unlike
// init_BPLInfoDisplay. A slot with one frame or none is ignored.
static void reopen_browser(int slot) {
    if (nBPL[slot] <= 1) return;
    browser.lm = slot;
    if (!browser.form_BPL) createControlbox_BPL();
    show_slot_settings(slot);
    show_box_form(browser.form_BPL);
}

void BPL_displayCtrlModelA(Widget, XtPointer, XtPointer) { reopen_browser(0); }
void BPL_displayCtrlModelB(Widget, XtPointer, XtPointer) { reopen_browser(1); }

// Both chains are asked to stop, or the next tick would step away from the chosen frame.
void first_frame(Widget, XtPointer, XtPointer) {
    browser.stop_auto_step_fwd = browser.stop_auto_step_bwd = 1;
    if (browsable(browser.lm)) show_frame(0);
}

void last_frame(Widget, XtPointer, XtPointer) {
    browser.stop_auto_step_fwd = browser.stop_auto_step_bwd = 1;
    if (browsable(browser.lm)) show_frame(nBPL[browser.lm] - 1);
}

void step_fwd(Widget, XtPointer, XtPointer) { do_step_fwd(); }
void step_bwd(Widget, XtPointer, XtPointer) { do_step_bwd(); }

// The first step is taken at once, by calling the tick function directly. If the chain is still
// waiting on a tick after Stop, clearing the request lets it carry on, so two forward chains never
// run side by side.
void auto_fwd(Widget, XtPointer, XtPointer) {
    browser.stop_auto_step_bwd = 1;
    browser.stop_auto_step_fwd = 0;
    if (!fwd_chain_running) auto_step_fwd(nullptr, nullptr);
}

void auto_bwd(Widget, XtPointer, XtPointer) {
    browser.stop_auto_step_fwd = 1;
    browser.stop_auto_step_bwd = 0;
    if (!bwd_chain_running) auto_step_bwd(nullptr, nullptr);
}

// Only raises the requests. A waiting tick still fires, finds its request and ends the chain
// without stepping; until then auto_step_running stays true.
void stop(Widget, XtPointer, XtPointer) { browser.stop_auto_step_fwd = browser.stop_auto_step_bwd = 1; }

void auto_step_fwd(XtPointer, XtIntervalId*) {
    // This timeout has fired, so its id is forgotten before anything could try to remove it.
    fwd_tick = 0;
    if (browser.stop_auto_step_fwd) {
        // The request is used up here, together with the end of the chain.
        browser.stop_auto_step_fwd = 0;
        fwd_chain_running = false;
        return;
    }
    do_step_fwd();
    fwd_chain_running = true;
    // The display time is read anew for each wait, so a menu change counts from the next tick
    // armed. Slot and step are also looked up at each tick.
    fwd_tick = XtAppAddTimeOut(app_context, auto_step_period_ms(browser.Frame_display_time[browser.lm]),
                               auto_step_fwd, nullptr);
}

// Mirrors auto_step_fwd. Its step raises the forward stop request, so a forward chain still
// waiting ends at its next tick.
void auto_step_bwd(XtPointer, XtIntervalId*) {
    bwd_tick = 0;
    if (browser.stop_auto_step_bwd) {
        browser.stop_auto_step_bwd = 0;
        bwd_chain_running = false;
        return;
    }
    do_step_bwd();
    bwd_chain_running = true;
    bwd_tick = XtAppAddTimeOut(app_context, auto_step_period_ms(browser.Frame_display_time[browser.lm]),
                               auto_step_bwd, nullptr);
}

bool auto_step_running(bool forward) { return forward ? fwd_chain_running : bwd_chain_running; }

void quit_BPL(Widget, XtPointer, XtPointer) {
    // Done before closing, so that no tick goes on changing frames once the box is gone.
    end_auto_stepping();
    close_controlbox(nullptr);
}

void getFrameNumberCB(Widget, XtPointer, XtPointer) {
    if (!browsable(browser.lm)) return;
    // Text that is not a number reads as 0 and picks frame 0. With 10 frames, "10" is refused and
    // the field goes back to the current number.
    const int f = typed_frame(field_text(browser.frame_value), nBPL[browser.lm]);
    if (f < 0) {
        updateFrameNumber();
        return;
    }
    // The field keeps the text as typed.
    set_current_frame(browser.lm, f);
    loadFrame();
}

void getStructLabelCB(Widget, XtPointer, XtPointer) { choose_label(field_text(browser.struct_value)); }

void my_proc(Widget, XtPointer, XtPointer call_data) {
    auto* cbs = static_cast<XmListCallbackStruct*>(call_data);
    if (!cbs || !cbs->item) return;
    char* text = nullptr;
    // Motif allocates the text, so it is copied into the record and then released with XtFree.
    if (!XmStringGetLtoR(cbs->item, const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &text)) return;
    browser.struct_label[browser.lm] = text ? text : "";
    XtFree(text);
    updateStructLabel();
    choose_label(browser.struct_label[browser.lm]);
}

// Sets the step of the active slot only; the client data is the address of an fs element from the
// menu.
void setFrameStep(Widget, XtPointer client_data, XtPointer) {
    if (client_data && (browser.lm == 0 || browser.lm == 1))
        browser.Frame_step[browser.lm] = *static_cast<int*>(client_data);
}

// Takes effect when a running chain arms its next tick; the wait already under way keeps its
// length.
void setDispTime(Widget, XtPointer client_data, XtPointer) {
    if (client_data && (browser.lm == 0 || browser.lm == 1))
        browser.Frame_display_time[browser.lm] = *static_cast<int*>(client_data);
}
