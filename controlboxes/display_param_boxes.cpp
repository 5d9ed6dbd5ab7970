// The five display-parameter boxes, one table of their differences.
#include "controlboxes/display_param_boxes.h"

#include <string>

#include "controlboxes/box_rows.h"
#include "controlboxes/colour_editor.h"
#include "controlboxes/side_panel.h"
#include "graphics/graphics_modes.h"
#include "model/box_binding.h"
#include "model/display_params.h"
#include "model/ui_hooks.h"
#include "shell/command_registry.h"

namespace {

// Edits five sets of display parameters of a slot's frame in place through side-panel scales. An
// opener checks the slot and passes open_controlbox a spec, whose setup binds the frame, makes the
// form on first use and aims the scales at that frame's records. The changed callbacks then report
// the slot's 3D view as changed. On quit the records go to param_box_quit if the frame still
// exists, and then the stored pointers are dropped. The five boxes share this code and differ only
// by their entry in one table.
Widget form_backboneWidth = nullptr, form_cbondWidth = nullptr, form_nbondWidth = nullptr, form_DQClip = nullptr,
       form_colorBackbone = nullptr;

// One box: what differs between the five, and its state.
struct param_box_ui {
    param_box kind;
    const char* form_name;
    Widget* form;
    void (*setup)(int*);
    XtCallbackProc quit;
    // Names the slot and frame being edited; get() is asked again on quit because the frame may be
    // gone by then.
    box_binding bound;
    // Pointers to records of the bound frame, fetched anew by each setup and cleared by quit.
    std::vector<scale_param_rec*> records;
    box_scales scales;     // the width and depth boxes
    colour_editor colour;  // the colour box
};

// The entries must stand in the order of the param_box values, because box_of uses the value as
// the index.
param_box_ui boxes[] = {
    {param_box::backbone_width, "form_backboneWidth", &form_backboneWidth, setup_backboneWidth, quit_backboneWidth,
     {}, {}, {}, {}},
    {param_box::cbond_width, "form_cbondWidth", &form_cbondWidth, setup_cbondWidth, quit_cbondWidth, {}, {}, {}, {}},
    {param_box::nbond_width, "form_nbondWidth", &form_nbondWidth, setup_nbondWidth, quit_nbondWidth, {}, {}, {}, {}},
    {param_box::depth_clip, "form_DQClip", &form_DQClip, setup_DQClip, quit_DQClip, {}, {}, {}, {}},
    {param_box::backbone_colour, "form_colorBackbone", &form_colorBackbone, setup_colorBackbone, quit_colorBackbone,
     {}, {}, {}, {}},
};

param_box_ui& box_of(param_box kind) { return boxes[static_cast<int>(kind)]; }

bool is_colour(const param_box_ui& b) { return b.kind == param_box::backbone_colour; }

// The settings show in the slot's 3D view.
void changed(const param_box_ui& b) { slot_changed(b.bound.slot, slot_change::shown_3D); }

void create_form(param_box_ui& b) {
    if (is_colour(b)) {
        // The callback holds a reference to the table entry, which lives as long as the program.
        // It reads the slot when called, so a form made for slot 0 reports slot 1 once setup has
        // rebound the box.
        b.colour.changed = [&b] { changed(b); };
        *b.form = create_box_form_with_separator(b.form_name, b.colour.rows("colorStemCtrl", b.quit));
        return;
    }
    b.scales.changed = [&b](int) { changed(b); };
    // Depth cueing gets three scales in one row, a width box just one. The row keeps the address
    // of b.scales, so the entry must not move.
    box_row scales = b.kind == param_box::depth_clip
                         ? scale_row("rowcolx", {"scale_vector0", "scale_vector1", "scale_vector2"},
                                     {"span", "center", "brightness"}, "rowcolxx", &b.scales, b.quit)
                         : scale_row("rowcol", {"scale_scalar"}, {}, "rowcolx", &b.scales, b.quit);
    *b.form = create_box_form_with_separator(b.form_name, {scales});
}

// The frame the box edits: the current frame, or the first tecto monomer.
frame_t* frame_for(int slot) { return slot == 2 ? slotC_frame1() : current_frame(slot); }

// The form is made once and kept, while frame and records are renewed on each call, so one form
// serves several slots. A null slot pointer becomes slot -1.
void setup(param_box_ui& b, int* slot) {
    const int s = slot ? *slot : -1;
    b.bound.slot = s;
    // Slots outside 0 to 2 bind no frame, so frame_for is not asked about them.
    b.bound.frame = s >= 0 && s <= 2 ? frame_for(s) : nullptr;
    if (!*b.form) create_form(b);
    b.records = param_box_records(b.bound.get(), b.kind);
    if (is_colour(b)) {
        b.colour.aim(b.records);
        return;
    }
    b.scales.params = b.records;
    b.scales.show();
    if (b.kind == param_box::depth_clip) b.scales.set_titles({"span", "center", "brightness"});
}

// Slots 0 and 1 suit each box, slot 2 only depth_clip. With client data 2, cbondWidth returns
// without a word, while dq_clip goes on if slotC_frame1() gives a frame.
void open_box(param_box kind, XtPointer client_data) {
    const int slot = client_int(client_data);
    const bool tecto = kind == param_box::depth_clip && slot == 2;
    if ((slot != 0 && slot != 1 && !tecto) || !frame_for(slot)) return;
    param_box_ui& b = box_of(kind);
    // Must live until open_controlbox returns, as spec.prompt only points into this string.
    const std::string prompt = param_box_prompt(kind, slot);
    controlbox_spec spec;
    spec.setup = b.setup;
    spec.form = b.form;
    spec.quit = b.quit;
    spec.prompt = prompt.c_str();
    // The open box (perhaps this one, on another frame) lets go of its
    // records before this one is aimed.
    spec.quit_first = true;
    open_controlbox(spec, slot);
}

// The order matters: param_box_quit needs the records, so they are cleared after it, and the panel
// is closed last.
void quit(param_box kind) {
    param_box_ui& b = box_of(kind);
    // Records of a frame the store has freed are not touched.
    if (b.bound.get()) {
        param_box_quit(kind, b.records);
        if (is_colour(b)) {
            // Shown again after param_box_quit so that the scales match the values it leaves
            // behind.
            b.colour.scales.show();
            changed(b);
        }
    }
    // Cleared even when the frame is gone: the form outlives the box's closing, and its scales
    // must keep no pointer into a frame.
    b.records.clear();
    b.scales.params.clear();
    b.colour.scales.params.clear();
    close_controlbox(nullptr);
}

}  // namespace

void setup_backboneWidth(int* slot) { setup(box_of(param_box::backbone_width), slot); }
void setup_cbondWidth(int* slot) { setup(box_of(param_box::cbond_width), slot); }
void setup_nbondWidth(int* slot) { setup(box_of(param_box::nbond_width), slot); }
void setup_DQClip(int* slot) { setup(box_of(param_box::depth_clip), slot); }
void setup_colorBackbone(int* slot) { setup(box_of(param_box::backbone_colour), slot); }

void backboneWidth(Widget, XtPointer cd, XtPointer) { open_box(param_box::backbone_width, cd); }
void cbondWidth(Widget, XtPointer cd, XtPointer) { open_box(param_box::cbond_width, cd); }
void nbondWidth(Widget, XtPointer cd, XtPointer) { open_box(param_box::nbond_width, cd); }
void dq_clip(Widget, XtPointer cd, XtPointer) { open_box(param_box::depth_clip, cd); }
void backboneColor(Widget, XtPointer cd, XtPointer) { open_box(param_box::backbone_colour, cd); }

void quit_backboneWidth(Widget, XtPointer, XtPointer) { quit(param_box::backbone_width); }
void quit_cbondWidth(Widget, XtPointer, XtPointer) { quit(param_box::cbond_width); }
void quit_nbondWidth(Widget, XtPointer, XtPointer) { quit(param_box::nbond_width); }
void quit_DQClip(Widget, XtPointer, XtPointer) { quit(param_box::depth_clip); }
void quit_colorBackbone(Widget, XtPointer, XtPointer) { quit(param_box::backbone_colour); }
