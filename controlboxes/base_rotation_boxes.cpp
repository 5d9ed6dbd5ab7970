// The base rotation box and the base-base relation box.
#include "controlboxes/base_rotation_boxes.h"

#include <cstdint>
#include <vector>

#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/ToggleBG.h>

#include "controlboxes/box_rows.h"
#include "controlboxes/param_row.h"
#include "controlboxes/side_panel.h"
#include "graphics/overlays_3d.h"
#include "model/box_binding.h"
#include "model/ui_hooks.h"
#include "modelling/base_rotation.h"
#include "shell/command_registry.h"

namespace {

// Serves two stepper boxes with one set of functions. Each box is a stepper_box record, rot or
// rel, that holds its texts, its callbacks and its state. An opener checks the slot and gives the
// record's setup and quit to the side panel; setup binds the frame, builds the form on first use
// and brings back the chosen button. A step or reset passes the current button's counter to the
// rotation code and then redraws the field. Both boxes write the shared baseRotAxis, so it follows
// whichever was set up or toggled last.
Widget form_rotBase = nullptr, form_bbRel = nullptr;

// What tells the two boxes apart, and each one's state.
struct stepper_box {
    // Names of the form, its two row columns and the label; Xt looks up their resources by these
    // names.
    const char* form_name;
    const char* mode_row;
    const char* ctrl_row;
    const char* label_name;
    const char* row_label;  // "rot:", "rel:"
    const char* prompt;
    std::vector<const char*> buttons;
    std::vector<const char*> labels;  // the label above the row, per button
    const char* first_label;          // the label before any button is chosen
    // Third pick word beside keep_picking and base_pick; it tells the picks of one box from those
    // of the other.
    pick_word mode_word;
    // Address of the form variable that the panel also gets; null in it means that the form has
    // still to be built.
    Widget* form;
    void (*setup)(int*);
    XtCallbackProc toggled, positive, negative, reset, typed, quit;
    increment_table* increments;
    // Members from here on have initialisers of their own, so the records below can end at the
    // increment table.
    box_binding bound{};
    Widget label = nullptr, value = nullptr, radio = nullptr;
    // Empty until init_params runs, then one counter per button; current must stay a valid index
    // into it.
    std::vector<param_rec> params{};
    int current = 0;
};

// The label widget keeps its own copy of the string, so the one made here is freed at once.
void set_label(Widget w, const char* text) {
    XmString s = XmStringCreateLocalized(const_cast<char*>(text));
    XtVaSetValues(w, XmNlabelString, s, nullptr);
    XmStringFree(s);
}

// The test of the field also keeps params from being indexed while it is empty, before the form is
// built.
void show_value(const stepper_box& b) {
    if (b.value) set_field_text(b.value, param_text(b.params[static_cast<size_t>(b.current)].value));
}

// The box's marks and settings are drawn in the 3D view alone.
void shown_3D(const stepper_box& b) {
    if (b.bound.get()) slot_changed(b.bound.slot == 1 ? 1 : 0, slot_change::shown_3D);
}

// Returns a reference, so that a typed value or a new increment lands in the stored counter. It
// may be used only after init_params.
param_rec& current_param(stepper_box& b) { return b.params[static_cast<size_t>(b.current)]; }

// Start values, once when the form is built: every counter 0, button 0.
void init_params(stepper_box& b) {
    // One counter per button, the unnamed last one included: ten for rot, five for rel.
    b.params.assign(b.buttons.size(), initial_param());
    b.current = 0;
    show_value(b);
}

// A radio box calls back for the toggle going off as well as for the one coming on; the first is
// dropped here.
void toggled(stepper_box& b, XtPointer client_data, XtPointer call_data) {
    const auto* cbs = static_cast<XmToggleButtonCallbackStruct*>(call_data);
    if (cbs && !cbs->set) return;
    const int k = static_cast<int>(reinterpret_cast<std::intptr_t>(client_data));
    // The range comes from params: rel takes 0 to 4, and an empty params refuses any index.
    if (k < 0 || k >= static_cast<int>(b.params.size())) return;
    baseRotAxis = b.current = k;
    set_label(b.label, b.labels[static_cast<size_t>(k)]);
    // Each button has its own counter, so the field changes to the value last left under button k.
    show_value(b);
}

// The direction is 1 or -1. The field is redrawn from the stored counter, not from the click.
void step(stepper_box& b, int direction) {
    step_rotation_base(b.bound.get(), current_param(b), b.current, direction);
    show_value(b);
}

// Resets by the current button alone; the counters of the other buttons keep their values.
void turn_back(stepper_box& b) {
    reset_rotation_base(b.bound.get(), current_param(b), b.current);
    show_value(b);
}

// The number goes into the counter without a call to the rotation code. Rewriting the field shows
// what was stored, whatever was typed.
void typed(stepper_box& b, Widget field) {
    param_take(current_param(b), field_text(field));
    show_value(b);
    shown_3D(b);
}

// The client data points to the float of the chosen menu item. The increment belongs to the
// current button; the others keep theirs.
void set_increment(stepper_box& b, XtPointer client_data) {
    if (client_data) param_set_increment(current_param(b), *static_cast<const float*>(client_data));
}

// The member pointer lets both context buttons share this. Logical not leaves 0 or 1: a word
// holding 1 becomes 0, and the next press makes it 1 again.
void toggle_word(stepper_box& b, std::int32_t frame_rec::*word) {
    frame_t* f = b.bound.get();
    if (!f) return;
    f->*word = !(f->*word);
    shown_3D(b);
}

// Declared ahead because setup calls it, while its body needs the context callbacks, which come
// after the records.
void create_form(stepper_box& b);

void setup(stepper_box& b, int* slot) {
    frame_t* f = b.bound.bind(slot ? *slot : -1);
    // Must come before set_radio_choice, which needs the radio box made here.
    if (!*b.form) create_form(b);
    lower_picking_flags(f);
    // After the first opening, current still holds the button last used, so the toggles and the
    // axis word are brought back to it.
    set_radio_choice(b.radio, b.current);
    baseRotAxis = b.current;
    if (f) f->npicks = f->last_base = 0;
}

void open_box(stepper_box& b, XtPointer client_data) {
    const int slot = client_int(client_data);
    // A slot other than 0 or 1, or one without a current frame, ends the call before the side
    // panel is touched.
    if ((slot != 0 && slot != 1) || !current_frame(slot)) return;
    controlbox_spec spec;
    spec.setup = b.setup;
    spec.form = b.form;
    spec.quit = b.quit;
    spec.prompt = b.prompt;
    spec.picks = {&frame_rec::keep_picking, &frame_rec::base_pick, b.mode_word};
    spec.layout[0] = 2;
    spec.layout[1] = 5;
    open_controlbox(spec, slot);
}

// The counters and the current button are left alone, so the next opening finds them again.
void quit(stepper_box& b) {
    close_controlbox(b.bound.get());
    shown_3D(b);
}

// The boxes' own callbacks.
void toggled_rot(Widget, XtPointer, XtPointer);
void posRot(Widget, XtPointer, XtPointer);
void negRot(Widget, XtPointer, XtPointer);
void resetRot(Widget, XtPointer, XtPointer);
void getRot(Widget, XtPointer, XtPointer);
void set_rotAngleInc(Widget, XtPointer, XtPointer);
void toggled_rel(Widget, XtPointer, XtPointer);
void posRel(Widget, XtPointer, XtPointer);
void negRel(Widget, XtPointer, XtPointer);
void resetRel(Widget, XtPointer, XtPointer);
void getRel(Widget, XtPointer, XtPointer);
void set_relInc(Widget, XtPointer, XtPointer);

// Defined before the records, which store their addresses; the two setters are declared ahead for
// the same reason.
increment_table menu_rotAngleInc(set_rotAngleInc), menu_relInc(set_relInc);

// Buttons and labels are matched by position and must keep the same length and order: index 4 is
// the button "glyc" with the label "gly Rotation". Four bonds appear twice, once from either end,
// as P-O5 at 0 and O5-P at 5.
stepper_box rot{"form_rotBase",
                "rotBaseMode",
                "rotBaseCtrl",
                "rotLabel",
                "rot:",
                "BASE DH ANGLES\n(Pick base\nwith Mouse Btn1)",
                {"P-O5", "O3-P", "C3-O3", "C4-C5", "glyc", "O5-P", "P-O3", "O3-C3", "C5-C4", ""},
                {"P-O5 Rotation", "O3-P Rotation", "C3-O3 Rotation", "C4-C5 Rotation", "gly Rotation",
                 "O5-P Rotation", "P-O3 Rotation", "O3-C3 Rotation", "C5-C4 Rotation", ""},
                "P-O5 Rotation",
                &frame_rec::rot_base_active,
                &form_rotBase,
                setup_rotBase,
                toggled_rot,
                posRot,
                negRot,
                resetRot,
                getRot,
                quit_rotBase,
                &menu_rotAngleInc};

// The first label shows until a toggle callback runs; after that labels supplies the text, so
// index 0 then reads "C1'-C1' rot".
stepper_box rel{"form_bbRel",
                "bbRelMode",
                "bbRelCtrl",
                "relLabel",
                "rel:",
                "BASE-BASE RELATIONS\n(Pick 2 bases\nwith Mouse Btn1)",
                {"C1'-C1' rot", "Tangent rot", "Normal rot", "C1'-C1' dist", ""},
                {"C1'-C1' rot", "Tangent rot", "Normal rot", "C1'-C1' dist", ""},
                "C1'-C1' Rotation",
                &frame_rec::bb_distance_pick,
                &form_bbRel,
                setup_bbRel,
                toggled_rel,
                posRel,
                negRel,
                resetRel,
                getRel,
                quit_bbRel,
                &menu_relInc};

void toggled_rot(Widget, XtPointer client_data, XtPointer call_data) { toggled(rot, client_data, call_data); }
void posRot(Widget, XtPointer, XtPointer) { step(rot, 1); }
void negRot(Widget, XtPointer, XtPointer) { step(rot, -1); }
void resetRot(Widget, XtPointer, XtPointer) { turn_back(rot); }
// The widget that calls back is the text field itself, so its text is read from w.
void getRot(Widget w, XtPointer, XtPointer) { typed(rot, w); }
void set_rotAngleInc(Widget, XtPointer client_data, XtPointer) { set_increment(rot, client_data); }
void toggled_rel(Widget, XtPointer client_data, XtPointer call_data) { toggled(rel, client_data, call_data); }
void posRel(Widget, XtPointer, XtPointer) { step(rel, 1); }
void negRel(Widget, XtPointer, XtPointer) { step(rel, -1); }
void resetRel(Widget, XtPointer, XtPointer) { turn_back(rel); }
void getRel(Widget w, XtPointer, XtPointer) { typed(rel, w); }
void set_relInc(Widget, XtPointer client_data, XtPointer) { set_increment(rel, client_data); }

// The client data is the record's address, given in create_form; the records are static, so it
// stays valid as long as the buttons exist.
void showContext_onOff(Widget, XtPointer client_data, XtPointer) {
    toggle_word(*static_cast<stepper_box*>(client_data), &frame_rec::show_context);
}
void isolateContext_onOff(Widget, XtPointer client_data, XtPointer) {
    toggle_word(*static_cast<stepper_box*>(client_data), &frame_rec::isolate_context);
}

// The radio row of the bond (relation) buttons, then the label, the
// parameter row and the two context buttons.
void create_form(stepper_box& b) {
    Widget form = create_myForm(b.form_name);
    Widget mode = XtVaCreateManagedWidget(b.mode_row, xmRowColumnWidgetClass, form, XmNtopAttachment, XmATTACH_FORM,
                                          XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                                          nullptr);
    b.radio = XmCreateRadioBox(mode, const_cast<char*>("radio_box"), nullptr, 0);
    for (size_t k = 0; k < b.buttons.size(); k++) {
        XmString s = XmStringCreateLocalized(const_cast<char*>(b.buttons[k]));
        Widget t = XtVaCreateManagedWidget("radioButton", xmToggleButtonGadgetClass, b.radio, XmNlabelString, s,
                                           XmNset, k == 0 ? True : False, nullptr);
        XmStringFree(s);
        // The index travels inside the pointer value itself and toggled casts it back; the address
        // of k would be dead after the loop.
        XtAddCallback(t, XmNvalueChangedCallback, b.toggled, reinterpret_cast<XtPointer>(static_cast<std::intptr_t>(k)));
    }
    // XmCreateRadioBox leaves the box unmanaged; managing it after its buttons are in lays them
    // out once.
    XtManageChild(b.radio);
    Widget ctrl = XtVaCreateManagedWidget(b.ctrl_row, xmRowColumnWidgetClass, form, XmNtopAttachment,
                                          XmATTACH_WIDGET, XmNtopWidget, mode, XmNleftAttachment, XmATTACH_FORM,
                                          XmNrightAttachment, XmATTACH_FORM, nullptr);
    b.label = XtVaCreateManagedWidget(b.label_name, xmLabelWidgetClass, ctrl, nullptr);
    set_label(b.label, b.first_label);
    b.value = createControlbox_param(ctrl, b.row_label, b.positive, b.negative, b.reset, b.typed, b.increments->items);
    Widget show = XtVaCreateManagedWidget("show_context", xmPushButtonWidgetClass, ctrl, nullptr);
    XtAddCallback(show, XmNactivateCallback, showContext_onOff, &b);
    Widget isolate = XtVaCreateManagedWidget("isolate_context", xmPushButtonWidgetClass, ctrl, nullptr);
    XtAddCallback(isolate, XmNactivateCallback, isolateContext_onOff, &b);
    *b.form = form;
    // Comes after the parameter row, because it writes the start value into b.value. Button 0 is
    // the one created set, which matches current.
    init_params(b);
}

}  // namespace

void setup_rotBase(int* slot) { setup(rot, slot); }
void setup_bbRel(int* slot) { setup(rel, slot); }

void base_dh_angles(Widget, XtPointer client_data, XtPointer) { open_box(rot, client_data); }
void base_base_relations(Widget, XtPointer client_data, XtPointer) { open_box(rel, client_data); }

void rotate_base(Widget, XtPointer, XtPointer) { confirm_msg("Not operational yet!"); }

void quit_rotBase(Widget, XtPointer, XtPointer) { quit(rot); }
void quit_bbRel(Widget, XtPointer, XtPointer) { quit(rel); }
