// The segment position boxes of models A and B and of the tecto assembly.
#include "controlboxes/segment_position_box.h"

#include <algorithm>

#include <Xm/PushBG.h>

#include "controlboxes/segment_box_form.h"
#include "controlboxes/side_panel.h"
#include "graphics/overlays_3d.h"
#include "graphics/rigid_move_picks.h"
#include "graphics/views_joint.h"
#include "model/box_binding.h"
#include "model/geometry.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/centre_of_mass.h"
#include "modelling/segment_position.h"
#include "modelling/tecto_assembly.h"
#include "shell/command_registry.h"

namespace {

// Runs two boxes that move rotation segments rigidly, one for model A or B and one for all
// monomers of the tecto assembly. Each opener hands over a controlbox_spec whose set-up function
// builds the form on first use and clears the current segment. Button and menu callbacks then
// fetch frame and segment anew, change them, refresh the form and report a slot_change. The first
// box keeps its current segment in protseg_global, the second keeps one per monomer in
// xprotseg_global and mirrors monomer 1's into protseg_global. Segments made or chosen by a pick
// reach the form through initialize_new_segment.
Widget form_rotSegment = nullptr;
Widget form_rotSegmentModelC = nullptr;

// The menu items hold pointers to these entries as client data, so the array has to live as long
// as the menus do.
const int Index[6] = {0, 1, 2, 3, 4, 5};

#define ITEM(label, proc, value) \
    {label, &xmPushButtonGadgetClass, 0, nullptr, nullptr, proc, const_cast<int*>(&(value)), nullptr}
#define END_ITEMS {nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr}

// The option menus' rows for one box's callbacks.
struct segment_menus {
    // Each list has one entry more than its choices (six axes, four styles, two pre-refine
    // settings), and the null label of that entry ends it.
    menu_item_rec axes[7], styles[5], refine[3];
    segment_menus(XtCallbackProc axis, XtCallbackProc style, XtCallbackProc prerefine)
        : axes{ITEM("S:3'-5' ", axis, Index[0]), ITEM("S:MP-COM", axis, Index[1]),
               ITEM("X,Y,Z:3'", axis, Index[2]), ITEM("X,Y,Z:5'", axis, Index[3]),
               ITEM("X,Y,Z:MP", axis, Index[4]), ITEM("X,Y,Z:COM", axis, Index[5]), END_ITEMS},
          styles{ITEM("open  ", style, Index[0]), ITEM("closed", style, Index[1]),
                 ITEM("open3'", style, Index[2]), ITEM("open5'", style, Index[3]), END_ITEMS},
          refine{ITEM("off", prerefine, Index[0]), ITEM("on ", prerefine, Index[1]), END_ITEMS} {}
};
#undef ITEM
#undef END_ITEMS

const char* const addition_text = "SEGMENT ADDITION\n(Pick delimiting\nbases with\nMouse Btn1)";

void show_segment_text(const frame_t* f, const rot_segment_rec* seg) {
    const int k = f && seg ? segment_index(f, seg) : -1;
    // The text counts from 1: the first of three segments has index 0 and is passed as 1 with a
    // count of 3. A segment that is not in the frame's list gives no text.
    if (k >= 0) setProcessNames(segment_mode_text(k + 1, segment_count(f), seg->first, seg->last).c_str());
}

// ---- models A and B ----

struct ab_box_state {
    box_binding bound;
    segment_box_form ui;
};
ab_box_state ab;

// The current segment when it is one of the bound frame's.
rot_segment_rec* ab_current() {
    // protseg_global is shared with the tecto box and may belong to another frame, so it counts as
    // current only when the bound frame's list contains it. Callbacks should ask here and not read
    // the global directly.
    frame_t* f = ab.bound.get();
    return f && segment_index(f, protseg_global) >= 0 ? protseg_global : nullptr;
}

// Model A's views for slot 0, model B's for slot 1: what changed, for the
// program to show.
void ab_changed(slot_change what) { slot_changed(ab.bound.slot == 1 ? 1 : 0, what); }

// The form follows a newly current segment (or none).
void ab_show(rot_segment_rec* seg) {
    protseg_global = seg;
    // Without a segment the menus and fields are left alone, since show_rows hides them.
    if (seg) {
        ab.ui.show_choices(*seg);
        ab.ui.show_counters(seg);
    }
    ab.ui.show_rows(seg);
}

void ab_step(move_kind kind, char axis, int amount) {
    frame_t* f = ab.bound.get();
    rot_segment_rec* seg = ab_current();
    // The views are told only when segment_step reports a change. The counters are rewritten in
    // either case, so the fields return to what the segment holds.
    if (f && seg && segment_step(f, *seg, kind, axis, amount)) ab_changed(slot_change::frames_changed);
    ab.ui.show_counters(seg);
}

void set_segmentAxes(Widget, XtPointer client_data, XtPointer) {
    rot_segment_rec* seg = ab_current();
    if (!seg) return;
    // Only the choice is stored and no coordinates move, hence the report of shown_3D and not of
    // frames_changed. The counters and rows are refreshed because another axis option brings other
    // rows into view.
    seg->axis = client_int(client_data);
    ab.ui.show_counters(seg);
    ab.ui.show_rows(seg);
    ab_changed(slot_change::shown_3D);
}

void set_segmentStyle(Widget, XtPointer client_data, XtPointer) {
    if (rot_segment_rec* seg = ab_current()) {
        seg->style = client_int(client_data);
        ab_changed(slot_change::shown_3D);
    }
}

void set_refineOption(Widget, XtPointer client_data, XtPointer) {
    if (rot_segment_rec* seg = ab_current()) {
        seg->prerefine = client_int(client_data);
        ab_changed(slot_change::shown_3D);
    }
}

segment_menus ab_menus(set_segmentAxes, set_segmentStyle, set_refineOption);

void add_Segment() {
    frame_t* f = ab.bound.get();
    if (!f) return;
    f->rot_seg_pick = 1;
    // Drops bases picked earlier, so that an unfinished pick does not become one end of the new
    // segment.
    f->npicks = f->last_base = 0;
    setProcessNames(addition_text);
}

void cancel_Segment() {
    frame_t* f = ab.bound.get();
    if (!f) return;
    // Forgets the bases picked so far. The segments themselves and rot_seg_pick stay as they are.
    f->npicks = f->last_base = 0;
    ab_changed(slot_change::marks);
}

void delete_Segment() {
    frame_t* f = ab.bound.get();
    rot_segment_rec* seg = ab_current();
    if (!seg) return;
    // The result is the index of the segment to show next, negative when there is none. seg must
    // not be used after this call, because its record may be gone or hold another segment; ab_show
    // replaces the global pointer at once.
    const int next = delete_rot_segment(f, segment_index(f, seg));
    ab_show(next >= 0 ? &f->rot_segments[next] : nullptr);
    if (next >= 0) show_segment_text(f, protseg_global);
    else setProcessNames("\nAll segments deleted!");
    ab_changed(slot_change::marks);
}

void select_Segment() {
    frame_t* f = ab.bound.get();
    if (!f) return;
    // The search starts from the current segment's index, so repeated presses move on through the
    // frame's list.
    const int next = next_rot_segment(f, segment_index(f, ab_current()));
    if (next < 0) {
        protseg_global = nullptr;
        return;
    }
    ab_show(&f->rot_segments[next]);
    show_segment_text(f, protseg_global);
    ab_changed(slot_change::marks);
}

void reset_Segment() {
    rot_segment_rec* seg = ab_current();
    if (!seg) return;
    // ab_current has already established that a frame is bound and owns the segment, so the frame
    // needs no test of its own here.
    reset_segment(ab.bound.get(), *seg);
    ab.ui.show_counters(seg);
    ab_changed(slot_change::frames_changed);
}

void reset_allSegments() {
    frame_t* f = ab.bound.get();
    if (!f) return;
    // The segment returned becomes the current one; ab_show also takes null and then hides the
    // rows.
    ab_show(reset_all_segments(f));
    ab_changed(slot_change::frames_changed);
}

void basepair_align() {
    frame_t* f = ab.bound.get();
    if (!f) return;
    f->bp_align_pick = 1;
    // The pair to align must come from fresh picks, so those counted for a segment are dropped.
    f->npicks = f->last_base = 0;
    setProcessNames("ALIGN PAIRING BASES\n(Pick one internal\nand one external.)");
}

void setup_editSegmentPosition(int* slot) {
    // Binding comes first because the callbacks reach the frame only through ab.bound. Models A
    // and B share this one form, which is why it is built once and then merely bound to another
    // slot.
    frame_t* f = ab.bound.bind(*slot);
    if (!form_rotSegment) {
        ab.ui.build("form_rotSegment",
                    {{"Add seg", add_Segment},
                     {"Delete seg", delete_Segment},
                     {"Cancel seg", cancel_Segment},
                     {"Quit", quit_editSegmentPosition},
                     {"Select seg", select_Segment},
                     {"Reset seg", reset_Segment},
                     {"Reset all", reset_allSegments},
                     {"BP_Align", basepair_align}},
                    ab_menus.axes, ab_menus.styles, ab_menus.refine, ab_step);
        form_rotSegment = ab.ui.form;
    }
    lower_picking_flags(f);
    // The box opens without a current segment, even if the global still pointed at one, and its
    // rows stay hidden until a segment is added or selected.
    ab_show(nullptr);
    ab.ui.show_counters(nullptr);
    if (!f) return;
    f->npicks = 0;
    f->spline_atom = 2;
    do_splinefit(f);
}

int usable_3D(int slot) {
    const frame_t* f = current_frame(slot);
    if (f && f->has_3D) return 1;
    confirm_msg("NO 3D Model loaded!");
    return 0;
}

// ---- the tecto assembly ----

struct tecto_box_state {
    held_frame monomer1;
    segment_box_form ui;
};
tecto_box_state tecto;

frame_t* monomer1() { return tecto.monomer1.get(); }

void tecto_changed(slot_change what) { slot_changed(2, what); }

// The smaller count limits the loops over monomers: with mono_count 8 and tecto_monomer_count() 6
// they run from 1 to 6. When monomer 1 is not held the answer is 0, and tecto_current is then
// null.
int monomers() { return monomer1() ? std::min(mono_count, tecto_monomer_count()) : 0; }

rot_segment_rec* tecto_current() { return monomers() > 0 ? xprotseg_global[1] : nullptr; }

// Monomer 1's current segment is the one its views mark.
void tecto_mark() {
    // Has to run after each change of xprotseg_global[1], or protseg_global would go on pointing
    // at the earlier segment.
    protseg_global = tecto_current();
    tecto.ui.show_rows(protseg_global);
}

void tecto_show_choices() {
    if (rot_segment_rec* seg = tecto_current()) {
        tecto.ui.show_choices(*seg);
        tecto.ui.show_counters(seg);
    }
    tecto_mark();
}

void tecto_step(move_kind kind, char axis, int amount) {
    // One call steps the segments of all monomers together, while the fields show the counters of
    // monomer 1.
    if (tecto_segment_step(xprotseg_global, monomers(), kind, axis, amount)) tecto_changed(slot_change::frames_changed);
    tecto.ui.show_counters(tecto_current());
}

// A menu choice stored in the current segment of every monomer.
void tecto_choice(int rot_segment_rec::*field, XtPointer client_data) {
    if (!tecto_current()) return;
    for (int m = 1; m <= monomers(); m++) {
        // Monomers without a current segment are skipped. The member pointer lets the axis and
        // style menus share this loop.
        if (xprotseg_global[m]) xprotseg_global[m]->*field = client_int(client_data);
    }
    tecto.ui.show_counters(tecto_current());
    tecto.ui.show_rows(tecto_current());
    tecto_changed(slot_change::overlay);
}

void set_segmentAxesModelC(Widget, XtPointer client_data, XtPointer) {
    tecto_choice(&rot_segment_rec::axis, client_data);
}
void set_segmentStyleModelC(Widget, XtPointer client_data, XtPointer) {
    tecto_choice(&rot_segment_rec::style, client_data);
}

segment_menus tecto_menus(set_segmentAxesModelC, set_segmentStyleModelC, nullptr);

void add_SegmentModelC() {
    frame_t* f = monomer1();
    if (!f) return;
    f->rot_seg_pick = f->keep_picking = 1;
    f->npicks = f->last_base = 0;
    setProcessNames(addition_text);
}

void cancel_SegmentModelC() {
    frame_t* f = monomer1();
    if (!f) return;
    f->npicks = f->last_base = 0;
    tecto_changed(slot_change::overlay);
}

void delete_SegmentModelC() {
    const bool done = tecto_delete_segments(xprotseg_global, monomers());
    // Refreshes protseg_global as well, which the text below reads, so it must stay between the
    // deletion and that test.
    tecto_show_choices();
    if (!done) return;
    if (protseg_global) show_segment_text(monomer1(), protseg_global);
    else setProcessNames("\nAll segments deleted!");
    tecto_changed(slot_change::assembly);
}

void select_SegmentModelC() {
    // The monomer returned supplies the text and the menu choices, whereas the counters and rows
    // below come from monomer 1.
    const int last = tecto_select_segments(xprotseg_global, monomers());
    if (last > 0 && xprotseg_global[last]) {
        show_segment_text(&Model[2][last], xprotseg_global[last]);
        tecto.ui.show_choices(*xprotseg_global[last]);
    }
    tecto.ui.show_counters(tecto_current());
    tecto_mark();
    tecto_changed(slot_change::overlay);
}

void reset_SegmentModelC() {
    tecto_reset_segments(xprotseg_global, monomers());
    tecto.ui.show_counters(tecto_current());
    tecto_changed(slot_change::frames_changed);
}

void reset_allSegmentsModelC() {
    tecto_reset_all(xprotseg_global, monomers());
    // The reset may change which segments are current, so the menus and the mirrored pointer are
    // refreshed along with the counters.
    tecto_show_choices();
    tecto_changed(slot_change::frames_changed);
}

void setup_editSegmentPositionModelC(int*) {
    // Monomer 1 sits at index 1 of Model[2], so the slot needs at least two frames: with nBPL[2]
    // equal to 1 only index 0 exists and no frame is held.
    tecto.monomer1 = nBPL[2] > 1 ? &Model[2][1] : nullptr;
    if (!form_rotSegmentModelC) {
        tecto.ui.build("form_rotSegmentModelC",
                       {{"Add seg", add_SegmentModelC},
                        {"Delete seg", delete_SegmentModelC},
                        {"Cancel seg", cancel_SegmentModelC},
                        {"Quit", quit_editSegmentPositionModelC},
                        {"Select seg", select_SegmentModelC},
                        {"Reset seg", reset_SegmentModelC},
                        {"Reset all", reset_allSegmentsModelC}},
                       tecto_menus.axes, tecto_menus.styles, nullptr, tecto_step);
        form_rotSegmentModelC = tecto.ui.form;
    }
    // The loop variable is a reference to the pointer, so the entries themselves are cleared. This
    // must precede tecto_mark, which copies entry 1.
    for (rot_segment_rec*& s : xprotseg_global) s = nullptr;
    tecto_mark();
    tecto.ui.show_counters(nullptr);
    frame_t* f = monomer1();
    if (!f) return;
    // The pick words live on monomer 1, whatever frame of slot C is current.
    lower_picking_flags(f);
    // Raised after lower_picking_flags, so that the call cannot undo them.
    f->keep_picking = f->base_pick = f->rot_seg_pick = f->rot_seg_mode = 1;
    f->npicks = 0;
    f->spline_atom = 2;
    do_splinefit(f);
}

int usable_tecto(int) {
    if (mono_count >= 1 && tecto_monomer_count() >= 1) return 1;
    confirm_msg("NO 3D Model loaded!");
    return 0;
}

}  // namespace

void edit_segment_position(Widget, XtPointer client_data, XtPointer) {
    controlbox_spec s;
    s.setup = setup_editSegmentPosition;
    s.form = &form_rotSegment;
    s.quit = quit_editSegmentPosition;
    s.prompt = "SEGMENT POSITION\n(Pick delimiting\n\t\t\t\t\tbases with Btn1)";
    s.picks = {&frame_rec::keep_picking, &frame_rec::base_pick, &frame_rec::rot_seg_pick, &frame_rec::rot_seg_mode};
    s.layout[0] = 2;
    s.layout[1] = 5;
    s.inside_subset = true;
    s.usable = usable_3D;
    const int slot = client_int(client_data);
    // Other slot numbers are ignored, since ab_changed would report anything but 1 as slot 0.
    if (slot == 0 || slot == 1) open_controlbox(s, slot);
}

void quit_editSegmentPosition(Widget, XtPointer, XtPointer) {
    frame_t* f = ab.bound.get();
    close_controlbox(f);
    protseg_global = nullptr;
    // The box is closed and the current segment forgotten even when the frame is gone; only the
    // recomputation below needs it.
    if (!f) return;
    // Steps may have moved atoms, so the centre of mass and the spline are computed again before
    // the views are told.
    center_of_mass(f, 0);
    do_splinefit(f);
    ab_changed(slot_change::marks);
}

void edit_segment_positionModelC(Widget, XtPointer client_data, XtPointer) {
    controlbox_spec s;
    s.setup = setup_editSegmentPositionModelC;
    s.form = &form_rotSegmentModelC;
    s.quit = quit_editSegmentPositionModelC;
    s.prompt = "SEGMENT POSITION\n(Pick delimiting\n\t\t\tbases with Btn1)";
    s.layout[2] = 10;
    s.inside_subset = true;
    s.quit_first = true;  // the set-up raises monomer 1's words itself
    s.usable = usable_tecto;
    if (client_int(client_data) == 2) open_controlbox(s, 2);
}

void quit_editSegmentPositionModelC(Widget, XtPointer, XtPointer) {
    frame_t* f = monomer1();
    close_controlbox(f);
    protseg_global = nullptr;
    if (!f) return;
    center_of_mass(f, 0);
    do_splinefit(f);
    tecto_changed(slot_change::overlay);
}

void initialize_new_segment(frame_t* f, rot_segment_rec* seg, int monomer) {
    segment_box_form& ui = monomer > 0 ? tecto.ui : ab.ui;
    // The form is left alone in four cases: no segment, a form not yet built, a monomer above 1,
    // or, for monomer 0, a frame the box is not bound to. A call for monomer 3, for example,
    // selects the tecto form above but returns here, because that form follows monomer 1.
    if (!seg || !ui.form || monomer > 1 || (monomer == 0 && f != ab.bound.get())) return;
    ui.show_choices(*seg);
    ui.show_counters(seg);
    ui.show_rows(seg);
}
