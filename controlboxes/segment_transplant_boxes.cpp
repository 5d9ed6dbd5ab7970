// The segment insertion and replacement boxes: their choices as data, the
// definition picks on A and B, and the work run after a status text.
#include "controlboxes/segment_transplant_boxes.h"

#include <Xm/ToggleB.h>

#include <cstdint>
#include <vector>

#include "controlboxes/box_rows.h"
#include "controlboxes/side_panel.h"
#include "graphics/view_timers.h"
#include "model/box_binding.h"
#include "model/ui_hooks.h"
#include "modelling/segment_transplant.h"

namespace {

// Drives two boxes that bring segments of model A into model B, both through the same functions
// working on a transplant_box record. Opening binds the current frames of A and B, lowers their
// pick words and empties the segment lists. A radio choice then arms picking on one model,
// schedules the work or closes the box. The work may run later from a timer, so it checks again
// that both frames and the box are still there. Quitting lowers the words and empties the lists
// once more.
Widget form_insertSegments = nullptr, form_replaceSegments = nullptr;

// A definition choice: which model's segments two picked bases append to.
struct define_choice {
    int model;       // 0 A, 1 B
    pick_word word;  // the list's define word
    const char* text;
};

// The order of choices must agree with defines, because toggled works by index. Insertion has
// three definitions, so 0 to 2 define, 3 does the work and 4 cancels; replacement has two, so 2
// does the work and 3 cancels.
struct transplant_box {
    const char* form_name;
    const char* row_name;
    Widget* form;
    std::vector<const char*> choices;     // the definitions, then the Do choice and "Cancel"
    std::vector<define_choice> defines;
    std::int32_t frame_rec::*list_count;  // the box's segment list in A and B
    const char* prompt;
    const char* computing;
    const char* completed;
    int (*work)(frame_t* A, frame_t* B);
    XtCallbackProc toggled;
    XtCallbackProc quit;
    box_binding model[2];  // the current frames of A and B at opening
    Widget radio = nullptr;
    bool working = false;  // the work is scheduled
};

void toggled_insert(Widget, XtPointer, XtPointer);
void toggled_replace(Widget, XtPointer, XtPointer);

// The values follow the member order of transplant_box, so a member added there needs its value at
// the same place in both records.
transplant_box insertion{
    "form_insertSegments",
    "insertSegmentsCtrl",
    &form_insertSegments,
    {"Def A insert segments", "Def B insert segments", "Def B remake segments", "Do insertion", "Cancel"},
    {{0, &frame_rec::insert_pick, "DEFINE ModelA INSERT\nSEGMENTS\n(Pick delimiting bases\nwith Mouse Btn1)"},
     {1, &frame_rec::insert_pick, "DEFINE ModelB INSERT\nSEGMENTS\n(Pick delimiting bases\nwith Mouse Btn1)"},
     {1, &frame_rec::remake_pick, "DEFINE ModelB REMAKE\nSEGMENTS\n(Pick delimiting bases\nwith Mouse Btn1)"}},
    &frame_rec::ninsert_segments,
    "INSERT ModelA into ModelB\n(Pick segments with\nMouse Btn1)",
    "COMPUTING INSERTION",
    "INSERTION COMPLETED",
    do_segment_insertion,
    toggled_insert,
    quit_insertSegments,
    {},
    nullptr,
    false,
};

transplant_box replacement{
    "form_replaceSegments",
    "replaceSegmentsCtrl",
    &form_replaceSegments,
    {"Def A segments", "Def B segments", "Do replacement", "Cancel"},
    {{0, &frame_rec::replace_pick, "DEFINE ModelA SEGMENTS\n(Pick delimiting bases\nwith Mouse Btn1)"},
     {1, &frame_rec::replace_pick, "DEFINE ModelB SEGMENTS\n(Pick delimiting bases\nwith Mouse Btn1)"}},
    &frame_rec::nreplace_segments,
    "REPLACE ModelB seg with\nModelA seg\n(Pick segments with\nMouse Btn1)",
    "COMPUTING REPLACEMENT",
    "REPLACEMENT COMPLETED",
    do_segment_replacement,
    toggled_replace,
    quit_replaceSegments,
    {},
    nullptr,
    false,
};

// The pick words of a box on one frame: the picking words and its defines.
void lower_box_words(const transplant_box& b, frame_t* f) {
    if (!f) return;
    // The pick count goes down with the words, so that a half-finished pair is not completed under
    // another choice.
    f->keep_picking = f->base_pick = f->npicks = 0;
    for (const define_choice& d : b.defines) f->*d.word = 0;
}

void empty_lists(const transplant_box& b) {
    for (const box_binding& m : b.model) {
        if (frame_t* f = m.get()) f->*b.list_count = 0;
    }
    // The remake list is kept on B alone and is not reached through list_count, so it is emptied
    // separately, for either box.
    if (frame_t* B = b.model[1].get()) B->nremake_segments = 0;
}

void define(transplant_box& b, const define_choice& d) {
    // 1 - d.model is the other model: a choice on B (1) lowers the words of A (0), so that one
    // model at a time takes the picks.
    lower_box_words(b, b.model[1 - d.model].get());
    frame_t* f = b.model[d.model].get();
    if (!f) return;
    // Lowers an earlier definition on the same frame, such as insert_pick when the remake choice
    // on B follows it.
    lower_box_words(b, f);
    f->keep_picking = f->base_pick = f->*d.word = 1;
    setProcessNames(d.text);
    slot_changed(d.model, slot_change::compare_2D);
}

void run_work(transplant_box& b) {
    // Cleared before the tests below, so that a run given up there does not block the next Do
    // choice.
    b.working = false;
    frame_t* A = b.model[0].get();
    frame_t* B = b.model[1].get();
    // Between choice and run a frame may have gone or another box may have opened; the work is
    // then dropped without a text.
    if (!A || !B || open_box_quit() != b.quit) return;
    // A zero result brings back the opening prompt, and no change is reported to the program.
    if (!b.work(A, B)) {
        setProcessNames(b.prompt);
        return;
    }
    slot_changed(1, slot_change::transplanted);
    setProcessNames(b.completed);
}

// The status text is shown before the work starts.
void schedule_work(transplant_box& b) {
    // A second Do choice while a run is pending is ignored, so the work is not queued twice.
    if (b.working) return;
    setProcessNames(b.computing);
    b.working = true;
    // Capturing b by reference relies on both records having static storage and so outliving the
    // timer. Without a timer hook the work runs at once.
    if (view_timers.add_timeout) view_timers.add_timeout(500, [&b] { run_work(b); });
    else run_work(b);
}

void close_box(transplant_box& b) {
    for (const box_binding& m : b.model) lower_box_words(b, m.get());
    empty_lists(b);
    close_controlbox(nullptr);
    slot_changed(0, slot_change::comparing);
}

void toggled(transplant_box& b, XtPointer client_data, XtPointer call_data) {
    auto* cbs = static_cast<XmToggleButtonCallbackStruct*>(call_data);
    if (cbs && !cbs->set) return;  // the toggle switched on decides
    const int choice = static_cast<int>(reinterpret_cast<std::intptr_t>(client_data));
    const int ndefines = static_cast<int>(b.defines.size());
    if (choice >= 0 && choice < ndefines) define(b, b.defines[choice]);
    else if (choice == ndefines) schedule_work(b);
    else if (choice == ndefines + 1) close_box(b);
}

void toggled_insert(Widget, XtPointer client_data, XtPointer call_data) { toggled(insertion, client_data, call_data); }
void toggled_replace(Widget, XtPointer client_data, XtPointer call_data) {
    toggled(replacement, client_data, call_data);
}

void setup(transplant_box& b) {
    // Binds slots 0 and 1 in turn. The callbacks later use these bindings and not whatever frames
    // are current by then.
    for (int m = 0; m < 2; m++) lower_picking_flags(b.model[m].bind(m));
    if (!*b.form) {
        *b.form = create_box_form(b.form_name, {radio_row(b.row_name, nullptr, b.choices, 0, b.toggled, &b.radio)});
    }
    set_radio_choice(b.radio, -1);  // every choice can be made
    empty_lists(b);
}

void open_box(transplant_box& b, void (*setup_fn)(int*)) {
    // Model B is tested first, so its message is the one shown when both models are missing.
    if (nBPL[1] < 1 || !current_frame(1)) {
        confirm_msg("There is no model B.");
        return;
    }
    if (!current_frame(0)) {
        confirm_msg("There is no model A.");
        return;
    }
    controlbox_spec spec;
    spec.setup = setup_fn;
    spec.form = b.form;
    spec.quit = b.quit;
    spec.prompt = b.prompt;
    spec.both_models = true;
    spec.layout[0] = 6;
    open_controlbox(spec, 0);
}

}  // namespace

// The spec's set-up function receives only a slot pointer, so each box needs a wrapper that names
// its record.
void setup_insertSegments(int*) { setup(insertion); }
void setup_replaceSegments(int*) { setup(replacement); }

void insert_AintoB(Widget, XtPointer, XtPointer) { open_box(insertion, setup_insertSegments); }
void replace_Bseg_with_Aseg(Widget, XtPointer, XtPointer) { open_box(replacement, setup_replaceSegments); }

void quit_insertSegments(Widget, XtPointer, XtPointer) { close_box(insertion); }
void quit_replaceSegments(Widget, XtPointer, XtPointer) { close_box(replacement); }
