// The local-segment and base-pair alignment boxes.
#include "controlboxes/alignment_boxes.h"

#include <cstdint>

#include <Xm/ToggleB.h>

#include "controlboxes/box_rows.h"
#include "controlboxes/side_panel.h"
#include "graphics/view_timers.h"
#include "model/box_binding.h"
#include "model/ui_hooks.h"
#include "modelling/alignment.h"
#include "shell/alignment_commands.h"

namespace {

Widget form_alignSegments = nullptr, form_alignBasepairs = nullptr;

// One box: the frame words of its definitions, its texts and its radio box.
struct alignment_box {
    int frame_rec::*mode;    // raised while a side picks its definition
    int frame_rec::*set;     // 1: the side's definition is made
    const char* prompts[2];  // mode texts of "Def A ..." and "Def B ..."
    const char* computing;   // mode text of "Do alignment"
    box_binding a, b;
    Widget radio = nullptr;
    // Counts the runs asked for and the closings: the 500 ms timeout of a
    // run does nothing once the box closed or another run was asked for.
    unsigned run = 0;
};

alignment_box segments{&frame_rec::align_seg_pick,
                       &frame_rec::align_seg_set,
                       {"LOCAL SEGMENT ALIGNMENT\n(Pick delimiting\nbases of Model A\nwith Mouse Btn1)",
                        "LOCAL SEGMENT ALIGNMENT\n(Pick delimiting\nbases of Model B\nwith Mouse Btn1)"},
                       "COMPUTING LOCAL SEGMENT\nALIGNMENT",
                       {},
                       {}};
alignment_box basepairs{&frame_rec::bp_align_mode,
                        &frame_rec::bp_align_set,
                        {"LOCAL BASEPAIR ALIGNMENT\n(Pick 1st base from Model A\nwith Mouse Btn1)",
                         "LOCAL BASEPAIR ALIGNMENT\n(Pick 2nd base from Model B\nwith Mouse Btn1)"},
                        "COMPUTING LOCAL BASEPAIR\nALIGNMENT",
                        {},
                        {}};

void bind_box(alignment_box& x, Widget* form, const char* form_name, const char* row_name,
              const std::vector<const char*>& choices, XtCallbackProc toggled) {
    lower_picking_flags(x.a.bind(0));
    lower_picking_flags(x.b.bind(1));
    if (*form) return;
    box_row r = radio_row(row_name, nullptr, choices, 0, toggled, &x.radio);
    r.toggle_name = "radioButton";
    *form = create_box_form(form_name, {r});
}

// Quit and Cancel clear the alignment; a finished local alignment closes
// the box with its result kept.
void close_box(alignment_box& x, bool clear) {
    x.run++;
    if (end_alignment_picks(x.a.get(), x.b.get(), x.mode, clear)) tell_align_type("NONE");
    close_controlbox(nullptr);
    slot_changed(1, slot_change::aligned);
}

// "Def A ..." (side 0) and "Def B ..." (side 1).
void define_side(alignment_box& x, int side) {
    frame_t* A = x.a.get();
    frame_t* B = x.b.get();
    if (!A || !B) return;
    arm_alignment_picks(side ? B : A, side ? A : B, x.mode, x.set);
    setProcessNames(x.prompts[side]);
    slot_changed(side, slot_change::compare_2D);
}

// The alignment operations work on pmA and pmB: the box's own frames.
bool use_box_frames(const alignment_box& x) {
    pmA = x.a.get();
    pmB = x.b.get();
    return pmA && pmB;
}

void run_local_alignment(unsigned run) {
    if (run != segments.run || open_box_quit() != quit_alignSegments || !use_box_frames(segments)) return;
    // A segment left undefined has been reported; the box stays open.
    if (local_alignment()) close_box(segments, false);
}

// The radio choice k being set (the one being unset does nothing).
int chosen(XtPointer client_data, XtPointer call_data) {
    const auto* cbs = static_cast<XmToggleButtonCallbackStruct*>(call_data);
    if (cbs && !cbs->set) return -1;
    return static_cast<int>(reinterpret_cast<std::intptr_t>(client_data));
}

void toggled_segments(Widget, XtPointer client_data, XtPointer call_data) {
    const int k = chosen(client_data, call_data);
    if (k == 0 || k == 1) {
        define_side(segments, k);
    } else if (k == 2) {
        setProcessNames(segments.computing);
        // From a timeout, so that the text is drawn before the search runs.
        const unsigned run = ++segments.run;
        if (view_timers.add_timeout) view_timers.add_timeout(500, [run] { run_local_alignment(run); });
        else run_local_alignment(run);
    } else if (k == 3) {
        quit_alignSegments(nullptr, nullptr, nullptr);
    }
}

void toggled_basepairs(Widget, XtPointer client_data, XtPointer call_data) {
    const int k = chosen(client_data, call_data);
    if (k == 0 || k == 1) {
        define_side(basepairs, k);
    } else if (k == 2) {
        setProcessNames(basepairs.computing);
        // The box stays open, with this text, after the alignment.
        if (use_box_frames(basepairs)) basepair_alignment();
    } else if (k == 3) {
        quit_alignBasepairs(nullptr, nullptr, nullptr);
    }
}

void open_box(alignment_box& x, void (*setup)(int*), Widget* form, XtCallbackProc quit, int (*start_picks)()) {
    // Without both models the pick set-up only posts its message.
    if (!current_frame(0) || !current_frame(1)) {
        start_picks();
        return;
    }
    controlbox_spec spec;
    spec.setup = setup;
    spec.form = form;
    spec.quit = quit;
    spec.both_models = true;
    open_controlbox(spec, 0);
    // The box opens on "Def A ...", which the pick set-up arms.
    set_radio_choice(x.radio, 0);
    start_picks();
}

}  // namespace

void setup_alignSegments(int*) {
    bind_box(segments, &form_alignSegments, "form_alignSegments", "alignSegmentsCtrl",
             {"Def A segment", "Def B segment", "Do alignment", "Cancel"}, toggled_segments);
}

void setup_alignBasepairs(int*) {
    bind_box(basepairs, &form_alignBasepairs, "form_alignBasepairs", "alignBasepairsCtrl",
             {"Def A base", "Def B base", "Do alignment", "Cancel"}, toggled_basepairs);
}

void setup_local_alignment(Widget, XtPointer, XtPointer) {
    open_box(segments, setup_alignSegments, &form_alignSegments, quit_alignSegments, start_local_alignment_picks);
}

void setup_basepair_alignment(Widget, XtPointer, XtPointer) {
    open_box(basepairs, setup_alignBasepairs, &form_alignBasepairs, quit_alignBasepairs,
             start_basepair_alignment_picks);
}

void quit_alignSegments(Widget, XtPointer, XtPointer) { close_box(segments, true); }
void quit_alignBasepairs(Widget, XtPointer, XtPointer) { close_box(basepairs, true); }
