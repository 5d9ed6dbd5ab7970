// Genetic-algorithm feed into frames of slot A or B.
#include "modelling/ga_feed.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "model/build_2d.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "modelling/frame_build.h"
#include "modelling/slot_load.h"

int ga_frames_cap[NSLOTS];
int bpl_count = 0;
int ga_input_flag = 0;

namespace {

std::string fed_name[NSLOTS];  // the sequence name of each fed slot

// A new structure of the fed slot: its sequence, the pair list of the text,
// the 2D drawing and the 3D model the BPL load builds. Returns 0 after a
// message.
int build_fed_frame(int slot, const std::string& pairs, frame_t* f) {
    init_model(f);
    const std::string& name = fed_name[slot];
    std::memcpy(f->name, name.data(), std::min(name.size(), sizeof f->name - 1));
    f->len = f->len_orig = nBases[slot];
    f->sequence.assign(static_cast<std::size_t>(f->len) + 52, '\0');
    std::copy(Sequence[slot].begin(), Sequence[slot].end(), f->sequence.begin());
    f->sequence_orig = f->sequence;
    f->compacted = 0;
    const std::size_t rows = static_cast<std::size_t>(f->len) + 52;
    f->xy.assign(rows, xy_row{});
    f->xy_saved.assign(rows, xy_row{});
    return load_ga_bpl(pairs, f) && mkpix(f) && rebuild_3D_model(f);
}

}  // namespace

int load_ga_seq(const std::string& text, int slot) {
    ga_sequence seq;
    std::string why;
    if (!parse_ga_sequence(text, &seq, &why)) {
        confirm_msg(why);
        return 0;
    }
    slot_record rec;
    rec.capacity = GA_FIRST_FRAMES;
    rec.source = slot_source::ga_feed;
    rec.tables.sequence = seq.letters;
    fed_name[slot] = seq.name;
    ga_frames_cap[slot] = GA_FIRST_FRAMES;
    commit_slot_load(slot, std::move(rec));
    return 1;
}

int update_bpl(const my_update_info& info) {
    const int slot = info.slot;
    if (slot != 0 && slot != 1) return 0;
    loading_model = slot;

    if (info.flag == 1) {
        if (!load_ga_seq(info.sequence, slot)) return 0;
        bpl_count = 0;
        return 1;
    }
    // Another load may have replaced the feed meanwhile.
    if (model_source[slot] != slot_source::ga_feed) {
        confirm_msg("No GA sequence has been fed for this model.");
        return 0;
    }
    std::string why;
    if (!ga_room_for_structure(nBPL[slot], nBases[slot], &why)) {
        confirm_msg(why);
        return 0;
    }
    auto f = std::make_unique<frame_t>();
    if (!build_fed_frame(slot, info.pairs, f.get())) return 0;
    if (nBPL[slot] == ga_frames_cap[slot]) ga_frames_cap[slot] += GA_MORE_FRAMES;
    slot_tables t;
    t.title = format(slot == 0 ? "ModelA: '%s'(BPL)" : "ModelB: '%s'(BPL)", f->name);
    add_frame(slot, std::move(*f), static_cast<std::size_t>(ga_frames_cap[slot]), std::move(t));
    bpl_count++;
    if (interactive_mode_flag) ga_input_flag = 1;
    slot_changed(slot, slot_change::frame_added);
    return 1;
}
