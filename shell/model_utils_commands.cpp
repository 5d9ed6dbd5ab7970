// 3DM file utilities, frame comments and model copies.
#include "shell/model_utils_commands.h"

#include <cstdio>
#include <utility>

#include "graphics/graphics_modes.h"
#include "model/model_files.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/slot_load.h"
#include "shell/command_registry.h"
#include "shell/dialogs.h"
#include "shell/main_window.h"
#include "shell/text_pane.h"

namespace {

// The prompts carry their slot, so that an answer acts on the slot that
// asked even when another prompt was posted meanwhile.
int prompt_slots[NSLOTS] = {0, 1, 2, 3, 4, 5};

void save_prompt_cb(Widget, XtPointer client_data, XtPointer call_data) {
    save_mix = client_int_or(client_data, 0);
    save_model(selection_box_text(call_data));
}

void rename_prompt_cb(Widget, XtPointer client_data, XtPointer call_data) {
    save_mix = client_int_or(client_data, 0);
    rename_model(selection_box_text(call_data));
}

void post_name_prompt(int slot, const char* label, const std::string& preset, XtCallbackProc callback) {
    Widget d = PostPromptDialog(main_window().menu_bar0, label, callback, &prompt_slots[slot]);
    set_prompt_text(d, preset, 50);
    save_mix = slot;
}

bool model_slot(int slot) { return slot >= 0 && slot <= 1; }

// Rename and Replace: a prompt preset with the slot's 3DM name, refused for a
// slot without one.
void prompt_on_3DM_file(int slot, const char* label, XtCallbackProc callback) {
    if (!model_slot(slot) || M3D_name[slot].empty()) {
        confirm_msg("Command not applicable.");
        return;
    }
    post_name_prompt(slot, label, M3D_name[slot], callback);
}

// Slot `to` gets a copy of the current frame of `from`, after the loaders'
// question when it holds a model.
void copy_model_between(int from, int to) {
    slot_record rec = current_frame_copy(from);
    if (rec.frames.empty()) {
        confirm_msg(from == 0 ? "Model A is empty: nothing to copy." : "Model B is empty: nothing to copy.");
        return;
    }
    if (!ask_replace(to)) return;
    // Copies into model A leave their trace lines, the last two around the
    // frame browser's set-up.
    const bool trace = to == 0;
    if (trace) std::fputs("BtoA: here00\n", stderr);
    commit_slot_load(to, std::move(rec), [trace] {
        if (trace) std::fputs("BtoA: here01\nBtoA: here02\nBtoA: here03\nBtoA: here04\nBtoA: here05\nBtoA: here1\n", stderr);
    });
    if (trace) std::fputs("BtoA: here2\n", stderr);
    confirm_msg("Copying completed.");
}

}  // namespace

void save_3Dmodel(Widget, XtPointer client_data, XtPointer) {
    const int s = client_int_or(client_data, 0);
    if (!model_slot(s)) return;
    if (!M3D_name[s].empty()) {
        confirm_msg("Please use 'Replace 3DM file' command.");
        return;
    }
    const frame_t* f = current_frame(s);
    if (!f) {
        confirm_msg("NO 3D Model to save!");
        return;
    }
    post_name_prompt(s, "Change default name as required:", default_model_file_name(*f), save_prompt_cb);
}

void rename_current_3Dmodel(Widget, XtPointer client_data, XtPointer) {
    prompt_on_3DM_file(client_int_or(client_data, 0), "Enter new 3DM file name:", rename_prompt_cb);
}

void replace_current_3Dmodel(Widget, XtPointer client_data, XtPointer) {
    prompt_on_3DM_file(client_int_or(client_data, 0), "Repacing the 3DM file:", save_prompt_cb);
}

void delete_3Dmodel(Widget, XtPointer client_data, XtPointer) {
    const int s = client_int_or(client_data, 0);
    if (model_slot(s)) delete_3DM_file(s);
}

void edit_comments_current_model(Widget, XtPointer client_data, XtPointer) {
    const int s = client_int_or(client_data, 0);
    frame_t* f = model_slot(s) ? current_frame(s) : nullptr;
    if (!f) {
        confirm_msg("NO 3D Model loaded!");
        return;
    }
    edit_frame_comment(f);
}

void copy_AtoB(Widget, XtPointer, XtPointer) { copy_model_between(0, 1); }

void copy_BtoA(Widget, XtPointer client_data, XtPointer) {
    const int from = client_int_or(client_data, 1);
    if (from >= 1 && from < NSLOTS) copy_model_between(from, 0);
}

void clear_model(int slot) {
    if (!model_slot(slot) || nBPL[slot] == 0) return;
    const int panel = slot == 0 ? 1 : 3;
    if (panel_ops.unmanage) {
        panel_ops.unmanage(panel);
        panel_ops.unmanage(panel + 1);
    }
    set_status_text(status_line::mode, "");
    if (panel_ops.autorot_row) panel_ops.autorot_row(slot, false);
    delete_model(slot);
    // Closes a box bound to the slot and updates the View menu.
    slot_changed(slot, slot_change::loaded);
    confirm_msg(slot == 0 ? "Model A CLEARED!" : "Model B CLEARED!");
}

void register_model_utils_commands() {
    register_command("save_3Dmodel", save_3Dmodel);
    register_command("rename_current_3Dmodel", rename_current_3Dmodel);
    register_command("replace_current_3Dmodel", replace_current_3Dmodel);
    register_command("delete_3Dmodel", delete_3Dmodel);
    register_command("edit_comments_current_model", edit_comments_current_model);
    register_command("copy_AtoB", copy_AtoB);
    register_command("copy_BtoA", copy_BtoA);
}
