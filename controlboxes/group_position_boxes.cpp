// The stem-group and segment-group position boxes.
#include "controlboxes/group_position_boxes.h"

#include <algorithm>

#include <Xm/PushBG.h>

#include "controlboxes/group_box_form.h"
#include "controlboxes/side_panel.h"
#include "graphics/overlays_3d.h"
#include "model/box_binding.h"
#include "model/geometry.h"
#include "model/ui_hooks.h"
#include "modelling/centre_of_mass.h"
#include "modelling/group_moves.h"
#include "shell/command_registry.h"

namespace {

// Runs two boxes that move a picked group of stems or segments within one bound frame. An opener
// fills a controlbox_spec; the setup it names binds the slot's frame, builds the form on first use
// and empties the group. The mode buttons raise pick words on the frame, and the arrow steps reach
// the group rotations and translations only while the group has a member. A step that moved
// something is announced through slot_changed. Bindings and widgets live in file-level state, so
// callbacks look the frame up afresh whenever they run.
Widget form_editStemGroupPosition = nullptr;
Widget form_editSegGroupPosition = nullptr;

// Menu entries carry the address of one of these numbers as client data, not the number itself, so
// the array has to outlive the menus.
const int Index[4] = {0, 1, 2, 3};

// Model A's views for slot 0, model B's for any other.
int model_of(int slot) { return slot == 0 ? 0 : 1; }
void moved_3D(int slot) { slot_changed(model_of(slot), slot_change::frames_changed); }

// The cast drops const only to fit the client-data type; callbacks may read the number but must
// not write it, as the object behind it is const.
#define ITEM(label, proc, value) \
    {label, &xmPushButtonGadgetClass, 0, nullptr, nullptr, proc, const_cast<int*>(&(value)), nullptr}
#define END_ITEMS {nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr}

// The option menu shows entry `choice` of its n.
void show_choice(Widget menu, const Widget* items, int n, int choice) {
    // A choice outside 0 to n - 1, or an item not yet created, leaves the menu as it is: with n =
    // 4, neither 4 nor -1 sets anything. Setting this resource changes the entry shown without
    // running its callback.
    if (menu && choice >= 0 && choice < n && items[choice]) XtVaSetValues(menu, XmNmenuHistory, items[choice], nullptr);
}

// ---- the stem group ----

struct stem_box_state {
    // Bound anew on each opening, while ui keeps the widgets of the first build.
    box_binding bound;
    group_box_form ui;
};
stem_box_state stems;

// Serves both as the form's live test and as the guard of the reset; a missing frame counts as an
// empty group.
bool stem_group_live() {
    const frame_t* f = stems.bound.get();
    return f && f->stem_group.count > 0;
}

void stem_group_step(move_kind kind, char axis, int amount) {
    frame_t* f = stems.bound.get();
    if (!f) return;
    // Whatever is not a rotation is taken as a translation. The views are told only when the move
    // returns true.
    const bool moved = kind == move_kind::rotation ? stem_group_rotation(f, axis, amount)
                                                   : stem_group_translation(f, axis, amount);
    if (moved) moved_3D(stems.bound.slot);
}

void set_stemGrpAxes(Widget, XtPointer, XtPointer) {
    // "Coaxial" names no reference axis here: rotations always turn about the
    // group centre, and either choice only shows the axes again.
    slot_changed(model_of(stems.bound.slot), slot_change::shown_3D);
}

menu_item_rec menu_stemGrpAxes[] = {ITEM("C.O.M", set_stemGrpAxes, Index[0]),
                                    ITEM("Coaxial", set_stemGrpAxes, Index[1]), END_ITEMS};

// A stem-group button: the pick word raised, picks go on, the mode text.
void stem_pick_mode(std::int32_t frame_rec::*word, const char* text) {
    frame_t* f = stems.bound.get();
    if (!f) return;
    f->*word = 1;
    f->keep_picking = 1;
    setProcessNames(text);
}

void add_stemGrpMember() {
    stem_pick_mode(&frame_rec::stem_pick, "STEM ADDITION\n(Pick the stem\nwith Mouse Btn1)");
}
void delete_stemGrpMember() {
    stem_pick_mode(&frame_rec::stem_pick, "STEM DELETION\n(Pick the stem\nwith Mouse Btn1)");
}
void select_stemGrpMember() {
    stem_pick_mode(&frame_rec::stem_group_pick, "STEM DELETION\n(Pick the stem\nwith Mouse Btn1)");
}

// "set": the present positions become every move box's reset state.
void set_position(frame_t* f) {
    // The range is the whole frame, 1 to len, not just the group.
    if (f) update_reset_positions(f, 1, f->len);
}

void reset_stem_group_position() {
    frame_t* f = stems.bound.get();
    // A live group implies a frame, so f is not null past this test. What follows resets the whole
    // frame rather than the group alone, and the counters go back to 0 to agree with it.
    if (!stem_group_live()) return;
    reset_whole_frame(f);
    stems.ui.reset_counters();
    moved_3D(stems.bound.slot);
}

void reset_stem_group_colors(frame_t* f) {
    // Holds the loop to at most 20 entries whatever the count says: a count of 25 visits 20, a
    // negative one none.
    for (int k = 0; k < std::max(0, std::min(f->stem_group.count, 20)); k++) {
        const int s = f->stem_group.stem[k];
        // Stem numbers start at 1. An entry must lie within nstems and also within the vector,
        // where index s needs a size of at least s + 1; a bad entry is skipped and the others
        // still get their colours back.
        if (s < 1 || s > f->nstems || static_cast<std::size_t>(s) >= f->stems.size()) continue;
        std::copy(f->stems[s].color_saved, f->stems[s].color_saved + 3, f->stems[s].color);
    }
}

void setup_editStemGroupPosition(int* slot) {
    // Binding stays outside the form test because the form is built once and reused: a later
    // opening, perhaps for the other model, keeps the widgets and changes only the frame the
    // callbacks find.
    frame_t* f = stems.bound.bind(*slot);
    if (!form_editStemGroupPosition) {
        stems.ui.build("form_editStemGroupPosition",
                       button_row("rowcol",
                                  {{"Add stem", add_stemGrpMember},
                                   {"Delete stem", delete_stemGrpMember},
                                   {"Select helical region", select_stemGrpMember}},
                                  1),
                       menu_stemGrpAxes,
                       {button_row("rowcol0",
                                   {{"set", [] { set_position(stems.bound.get()); }},
                                    {"reset", reset_stem_group_position},
                                    {"Quit", quit_editStemGroupPosition}},
                                   3)},
                       stem_group_step, stem_group_live);
        form_editStemGroupPosition = stems.ui.form;
    }
    lower_picking_flags(f);
    // With the count at 0 the live test fails, so the steps stay inert until a stem has joined the
    // group.
    if (f) f->stem_group.count = f->stem_pick_state = 0;
    stems.ui.reset_counters();
}

// ---- the segment group ----

struct seg_box_state {
    box_binding bound;
    group_box_form ui;
    Widget menuStackType = nullptr;
    Widget menuStack_item_widget[4] = {};
};
seg_box_state segs;

bool seg_group_live() {
    const frame_t* f = segs.bound.get();
    return f && f->seg_group.count > 0;
}

void seg_group_step(move_kind kind, char axis, int amount) {
    frame_t* f = segs.bound.get();
    if (!f) return;
    // The origin is asked for at each rotation, so a pivot changed between two steps counts from
    // the next one. Translations need no origin.
    const bool moved = kind == move_kind::rotation ? seg_group_rotation(f, axis, amount, seg_group_origin_pos(f))
                                                   : seg_group_translation(f, axis, amount);
    if (moved) moved_3D(0);
}

// A button that starts base picks: the words of a fresh pick, its own word,
// the mode text.
void seg_pick_mode(std::int32_t frame_rec::*word, const char* text) {
    frame_t* f = segs.bound.get();
    if (!f) return;
    // The pick count and last base start from 0, so bases picked under an earlier mode are not
    // counted towards this one.
    f->npicks = f->last_base = 0;
    f->base_pick = f->keep_picking = 1;
    f->*word = 1;
    setProcessNames(text);
}

void add_SegGrpMember() {
    seg_pick_mode(&frame_rec::seg_group_add_pick, "SEGMENT ADDITION\n(Pick delimiting\nbases with\nMouse Btn1)");
}
void delete_SegGrpMember() {
    seg_pick_mode(&frame_rec::seg_group_del_pick, "SEGMENT DELETION\n(Pick the segment\nwith Mouse Btn1)");
}

void stacking_option() {
    // With an empty group the button leaves the pick words and the mode text alone.
    if (seg_group_live()) {
        seg_pick_mode(&frame_rec::seg_group_stack, "SEG GRP STACKING\n(Pick ref & target\nbases with\nMouse Btn1)");
    }
}

void set_segGrpAxes(Widget, XtPointer client_data, XtPointer) {
    // Entry 1 only starts a pick and leaves the present origin in place for now; the other entry
    // clears the origin at once.
    if (client_int(client_data) == 1) {
        seg_pick_mode(&frame_rec::seg_group_axis_pick, "AXES ORIGIN SPECIFICATION\n(Pick base with\nMouse Btn1)");
    } else {
        seg_group_axis_origin = {};
    }
    slot_changed(0, slot_change::shown_3D);
}

void set_segGrpStackType(Widget, XtPointer client_data, XtPointer) {
    // Stored in menu order, so "btm-top" is 2; the setup reads it back to show the same entry at
    // the next opening.
    if (frame_t* f = segs.bound.get()) f->seg_group_stack_type = client_int(client_data);
}

menu_item_rec menu_segGrpAxes[] = {ITEM("C.O.M", set_segGrpAxes, Index[0]),
                                   ITEM("specify", set_segGrpAxes, Index[1]), END_ITEMS};
menu_item_rec menu_segGrpStackType[] = {
    ITEM("top-top", set_segGrpStackType, Index[0]), ITEM("top-btm", set_segGrpStackType, Index[1]),
    ITEM("btm-top", set_segGrpStackType, Index[2]), ITEM("btm-btm", set_segGrpStackType, Index[3]), END_ITEMS};
#undef ITEM
#undef END_ITEMS

void reset_seg_group_position() {
    frame_t* f = segs.bound.get();
    if (!seg_group_live()) return;
    reset_whole_frame(f);
    segs.ui.reset_counters();
    moved_3D(0);
}

void setup_editSegGroupPosition(int* slot) {
    frame_t* f = segs.bound.bind(*slot);
    if (!form_editSegGroupPosition) {
        segs.ui.build("form_editSegGroupPosition",
                      button_row("rowcol0", {{"Add seg", add_SegGrpMember}, {"Delete seg", delete_SegGrpMember}}, 2),
                      menu_segGrpAxes,
                      {button_row("rowcol",
                                  {{"set", [] { set_position(segs.bound.get()); }},
                                   {"Quit", quit_editSegGroupPosition},
                                   {"reset", reset_seg_group_position},
                                   {"stacking", stacking_option}},
                                  2),
                       cells_row("type", {option_menu_row("stackMenu", "stack type", menu_segGrpStackType,
                                                          segs.menuStack_item_widget, &segs.menuStackType)})},
                      seg_group_step, seg_group_live);
        form_editSegGroupPosition = segs.ui.form;
    }
    lower_picking_flags(f);
    // The origin is not a member of the frame, so binding another frame would not clear it. The
    // menu goes back to entry 0 with it, so that the two agree.
    seg_group_axis_origin = {};
    show_choice(segs.ui.menuAxes, segs.ui.menuAxis_item_widget, 2, 0);
    if (f) f->seg_group.count = 0;
    segs.ui.reset_counters();
    // The widgets and counters above can be prepared without a frame; the lines below read and
    // write it.
    if (!f) return;
    show_choice(segs.menuStackType, segs.menuStack_item_widget, 4, f->seg_group_stack_type);
    f->spline_atom = 2;  // the spline traces P atoms, and keeps doing so
    do_splinefit(f);
}

}  // namespace

void reset_allTextFields() { stems.ui.reset_counters(); }
void reset_allSegGrpTextFields() { segs.ui.reset_counters(); }

void edit_stem_group_position(Widget, XtPointer client_data, XtPointer) {
    controlbox_spec s;
    s.setup = setup_editStemGroupPosition;
    s.form = &form_editStemGroupPosition;
    s.quit = quit_editStemGroupPosition;
    s.prompt = "STEM_GROUP POSITION\n";
    s.picks = {&frame_rec::keep_picking, &frame_rec::stem_group_mode};
    const int slot = client_int(client_data);
    // Other slot numbers open nothing.
    if (slot == 0 || slot == 1) open_controlbox(s, slot);
}

void quit_editStemGroupPosition(Widget, XtPointer, XtPointer) {
    frame_t* f = stems.bound.get();
    if (f) {
        // Colours go back before the count is cleared, because the count tells the loop which
        // stems to visit.
        reset_stem_group_colors(f);
        f->stem_group.count = 0;
    }
    stems.ui.reset_counters();
    close_controlbox(f);
    if (f) slot_changed(model_of(stems.bound.slot), slot_change::marks);
}

void edit_seg_group_position(Widget, XtPointer client_data, XtPointer) {
    controlbox_spec s;
    s.setup = setup_editSegGroupPosition;
    s.form = &form_editSegGroupPosition;
    s.quit = quit_editSegGroupPosition;
    s.prompt = "SEGMENT_GROUP POSITION";
    s.picks = {&frame_rec::seg_group_mode};
    // Only slot 0 is accepted, which is why the segment steps and reset can announce their moves
    // with a fixed 0.
    if (client_int(client_data) == 0) open_controlbox(s, 0);
}

void quit_editSegGroupPosition(Widget, XtPointer, XtPointer) {
    frame_t* f = segs.bound.get();
    if (f) f->seg_group.count = 0;
    segs.ui.reset_counters();
    close_controlbox(f);
    if (!f) return;
    // The group may have been moved, so the centre and the spline are worked out again before the
    // marks are redrawn.
    center_of_mass(f, 0);
    do_splinefit(f);
    slot_changed(model_of(segs.bound.slot), slot_change::marks);
}
