// The stem and segment colour boxes on the colour editor.
#include "controlboxes/colour_boxes.h"

#include <cstdint>

#include <Xm/ToggleB.h>

#include "controlboxes/box_rows.h"
#include "controlboxes/colour_editor.h"
#include "controlboxes/side_panel.h"
#include "controlboxes/pick_news_table.h"
#include "model/box_binding.h"
#include "model/colour_segments.h"
#include "model/display_params.h"
#include "model/ui_hooks.h"
#include "shell/command_registry.h"

namespace {

// Runs two boxes that recolour what the user picks, one for stems and one for base segments. Each
// has its own frame binding and colour editor, and the editor holds pointers to the three colour
// records being edited. Opening a box binds the frame, raises its pick words and leaves the editor
// aimed at nothing. Pick news then aims it at a stem or segment, and later scale or preset changes
// redraw through the editor's changed callback. Quitting resets the colour still aimed at before
// the pointers are dropped.
Widget form_colorStem = nullptr, form_colorSegment = nullptr;

// What the scales show while no stem or segment is chosen.
const scale_param_rec idle_colour[3] = {{255, 0, 100, 100, 20, 0}, {255, 0, 100, 100, 20, 0}, {255, 0, 100, 100, 20, 0}};

// The binding says whose model is edited and the editor says which colour. The two are set at
// different times, so a bound box can have no colour aimed at.
struct colour_box_state {
    box_binding bound;
    colour_editor colour;
};
colour_box_state stem_box, segment_box;
Widget segment_radio = nullptr;

// Indexed by mode: 0 adds, 1 deletes, 2 colours. The order must match the radio buttons and the
// table in segment_modes.
const char* const segment_prompts[] = {
    "SEGMENT ADDITION\n(Pick delimiting\nbases with\nMouse Btn1)",
    "SEGMENT DELETION\n\n(Pick segment\nwith Btn1)",
    "SEGMENT COLORING\n\n(Pick segment\nwith Btn1)",
};

// Add, delete, colour: the segment box's modes as pick words.
const pick_mode_table& segment_modes() {
    // The first list names the four words involved, and the next three give the words of modes 0,
    // 1 and 2. Delete and colour share seg_mode, so that word alone does not tell them apart.
    static const pick_mode_table table = {
        {&frame_rec::seg_pick, &frame_rec::seg_delete_mode, &frame_rec::seg_mode, &frame_rec::seg_color_mode},
        {{&frame_rec::seg_pick},
         {&frame_rec::seg_delete_mode, &frame_rec::seg_mode},
         {&frame_rec::seg_mode, &frame_rec::seg_color_mode}},
    };
    return table;
}

// Both views draw the colours.
void colours_changed(const box_binding& b) { slot_changed(b.slot, slot_change::marks); }

void toggled_colorSegment(Widget, XtPointer client_data, XtPointer call_data) {
    const auto* cbs = static_cast<XmToggleButtonCallbackStruct*>(call_data);
    if (cbs && !cbs->set) return;  // the toggle switched on decides
    // The mode number travels inside the pointer value itself, so client_data must not be
    // dereferenced.
    const int mode = static_cast<int>(reinterpret_cast<std::intptr_t>(client_data));
    // The prompt follows the mode only when set_pick_mode reports success, so the panel does not
    // announce a mode that was not entered.
    if (set_pick_mode(segment_box.bound.get(), segment_modes(), mode)) setProcessNames(segment_prompts[mode]);
}

void create_colorStem() {
    stem_box.colour.changed = [] { colours_changed(stem_box.bound); };
    form_colorStem = create_box_form_with_separator("form_colorStem", stem_box.colour.rows("colorStemCtrl", quit_colorStem));
}

void create_colorSegment() {
    segment_box.colour.changed = [] { colours_changed(segment_box.bound); };
    std::vector<box_row> rows = {radio_row("colorSegmentMode", nullptr,
                                           {"Add segments", "Del segments", "Color segments"}, 0,
                                           toggled_colorSegment, &segment_radio)};
    // The colour rows are appended after the radio row, which puts the mode choice above the
    // presets and scales.
    for (box_row& r : segment_box.colour.rows("colorboxCtrl", quit_colorSegment)) rows.push_back(r);
    form_colorSegment = create_box_form_with_separator("form_colorSegment", rows);
}

// These point into the stem itself, not at a copy, so they are good only while the stem stays at
// its address. The order red, green, blue must match the order of the scales.
std::vector<scale_param_rec*> stem_colour(stem_t* s) { return {&s->color[0], &s->color[1], &s->color[2]}; }

std::vector<scale_param_rec*> segment_colour(color_segment_rec* s) { return {&s->red, &s->green, &s->blue}; }

// A picked stem of the box's frame becomes the colour edited.
void stem_picked(const pick_report& r) {
    stem_ref picked;
    picked.set(r.frame, r.number);
    stem_t* s = picked.get();
    frame_t* f = stem_box.bound.get();
    // Tests that the stem lies inside the bound frame's own array. With 5 stems, addresses data()
    // to data() + 4 pass and data() + 5 does not; a stem of the other model is ignored.
    if (!s || !f || s < f->stems.data() || s >= f->stems.data() + f->stems.size()) return;
    // The range is prepared before aiming, because aim shows the scales at once.
    colour_scale_range(stem_colour(s));
    stem_box.colour.aim(stem_colour(s));
}

// A colour pick chooses the segment; an added segment only shows its colour.
void segment_shown(const pick_report& r) {
    color_segment_rec* seg = r.segment;
    if (!seg) return;
    if (r.chosen) {
        colour_scale_range(segment_colour(seg));
        segment_box.colour.aim(segment_colour(seg));
        return;
    }
    // Values are copied for display only. The editor's target stays as it was, so moving a scale
    // does not recolour the segment just added.
    const scale_param_rec shown[3] = {seg->red, seg->green, seg->blue};
    segment_box.colour.show_values(shown);
}

}  // namespace

void setup_colorStem(int* slot) {
    // Binding happens on every opening, even when the form already exists, since the same form
    // serves both models. A null slot pointer is bound as -1.
    lower_picking_flags(stem_box.bound.bind(slot ? *slot : -1));
    if (!form_colorStem) create_colorStem();
}

void setup_colorSegment(int* slot) {
    lower_picking_flags(segment_box.bound.bind(slot ? *slot : -1));
    if (!form_colorSegment) create_colorSegment();
}

void colorStem(Widget, XtPointer client_data, XtPointer) {
    const int slot = client_int(client_data);
    if ((slot != 0 && slot != 1) || !current_frame(slot)) return;
    controlbox_spec spec;
    spec.setup = setup_colorStem;
    spec.form = &form_colorStem;
    spec.quit = quit_colorStem;
    spec.prompt = slot == 0 ? "Model A: COLOR STEMS\n(Pick stems with\nMouse Btn1)"
                            : "Model B: COLOR STEMS\n(Pick stems with\nMouse Btn1)";
    spec.picks = {&frame_rec::keep_picking, &frame_rec::stem_pick, &frame_rec::color_stem_pick};
    // The open box resets the colour it edits before this one is chosen.
    spec.quit_first = true;
    open_controlbox(spec, slot);
    if (frame_t* f = stem_box.bound.get()) f->stem_pick_state = 0;
    // Done after opening, when the form and its scales exist. It also drops pointers to a stem of
    // an earlier session.
    stem_box.colour.aim_none(idle_colour);
}

void color_segment(Widget, XtPointer client_data, XtPointer) {
    const int slot = client_int(client_data);
    if ((slot != 0 && slot != 1) || !current_frame(slot)) return;
    controlbox_spec spec;
    spec.setup = setup_colorSegment;
    spec.form = &form_colorSegment;
    spec.quit = quit_colorSegment;
    spec.prompt = segment_prompts[0];
    // seg_pick is the word of mode 0 in segment_modes, which is why the radio is set to choice 0
    // below.
    spec.picks = {&frame_rec::keep_picking, &frame_rec::seg_state, &frame_rec::seg_pick, &frame_rec::base_pick};
    spec.quit_first = true;
    open_controlbox(spec, slot);
    // Counting starts from zero, so a base picked earlier cannot become one end of the first new
    // segment.
    if (frame_t* f = segment_box.bound.get()) f->npicks = 0;
    set_radio_choice(segment_radio, 0);  // always opens in addition mode
    segment_box.colour.aim_none(idle_colour);
}

void accept_colorSegment() {
    frame_t* f = segment_box.bound.get();
    // The views are told only when at least one picked segment was taken over.
    if (f && accept_picked_segments(f) > 0) colours_changed(segment_box.bound);
}

void quit_colorStem(Widget, XtPointer, XtPointer) {
    if (frame_t* f = stem_box.bound.get()) f->stem_pick = f->color_stem_pick = f->keep_picking = 0;
    // The reset needs the pointers, so it must come before the clear in the next line; once they
    // are cleared, aimed() is false and reset would return at once.
    if (stem_box.bound.get()) stem_box.colour.reset();
    stem_box.colour.scales.params.clear();
    close_controlbox(nullptr);
}

void quit_colorSegment(Widget, XtPointer, XtPointer) {
    if (frame_t* f = segment_box.bound.get()) {
        f->base_pick = f->npicks = f->seg_pick = f->seg_state = f->seg_delete_mode = 0;
        // The mode words too: none of them stays raised once the box is gone.
        f->seg_color_mode = f->seg_mode = f->keep_picking = 0;
        segment_list_ref colours, picked;
        extent_segment_lists(f, &colours, &picked);
        // Emptying the picked list drops segments not yet accepted. The list of colour segments
        // fetched beside it is left alone.
        if (picked.count) *picked.count = 0;
    }
    if (segment_box.bound.get()) segment_box.colour.reset();
    segment_box.colour.scales.params.clear();
    close_controlbox(nullptr);
}

void take_colour_box_news() {
    take_pick_news(pick_news::stem_colour, stem_picked);
    take_pick_news(pick_news::segment_colour, segment_shown);
    // The report is not read here: the accept step works on the frame bound to the segment box.
    take_pick_news(pick_news::segment_added, [](const pick_report&) { accept_colorSegment(); });
}
