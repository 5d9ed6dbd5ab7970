// The refinement boxes' working copy in slot B.
#include "modelling/refine_working_copy.h"

#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "modelling/slot_load.h"
#include "modelling/sstrand_refine.h"
#include "modelling/tinker_job.h"

namespace {

// The working copy slot B holds, if any: a box's copy is no model of the
// user's.
held_frame copy_in_B;

void set_title_B(std::string text) {
    stringB = std::move(text);
    refresh_toplevel_title();
    slot_changed(1, slot_change::renamed);
}

frame_t* bind_layers(refine_working_copy& wc, frame_t* copy, frame_t* target, bool owned) {
    wc.copy = copy;
    wc.target = target;
    wc.owned = owned;
    setup_rna_tinker(copy);
    setup_utils_tinker(copy);
    return copy;
}

}  // namespace

int may_replace_model_B() {
    frame_t* b = current_frame(1);
    if (!b || b == copy_in_B.get()) return 1;
    return ask_replace(1);
}

frame_t* make_working_copy(refine_working_copy& wc) {
    frame_t* a = current_frame(0);
    if (!a || !a->has_3D) return nullptr;
    slot_record rec;
    rec.frames.resize(1);
    copy_model(&rec.frames[0], a);
    rec.source = model_source[0];
    // The former frames of slot B go at once: nothing may use them now.
    delete_model(1);
    load_slot(1, std::move(rec));
    copy_in_B = current_frame(1);
    set_title_B("ModelB: '" + field_text(a->name) + "'(working copy)");
    return bind_layers(wc, current_frame(1), a, true);
}

frame_t* adopt_working_copy(refine_working_copy& wc) {
    frame_t* a = current_frame(0);
    frame_t* b = current_frame(1);
    if (!a || !b) return nullptr;
    return bind_layers(wc, b, a, false);
}

int accept_working_copy(refine_working_copy& wc) {
    frame_t* copy = wc.copy;
    frame_t* target = wc.target;
    const int slot = slot_of(target);
    if (!copy || !target || slot < 0) return 0;
    frame_t refined = *copy;
    return replace_frame(slot, static_cast<int>(target - Model[slot]), std::move(refined), model_source[slot], {});
}

void discard_working_copy(refine_working_copy& wc) {
    if (wc.owned && wc.copy && slot_of(wc.copy) == 1) {
        delete_model(1);
        set_title_B("");
    }
    wc.copy = nullptr;
    wc.target = nullptr;
    wc.owned = false;
}
