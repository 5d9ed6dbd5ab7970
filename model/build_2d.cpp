// Frames of BPL lists and their 2D build.
#include "model/build_2d.h"

#include <algorithm>
#include <cstring>

#include "model/compaction.h"
#include "model/crossing_stems.h"
#include "model/layout_2d.h"
#include "model/model_store.h"
#include "model/stem_topology.h"
#include "model/ui_hooks.h"

namespace {

constexpr size_t MAX_MODEL_NAME = 51;

void identity16(float* m) {
    // Multiples of 5 (0, 5, 10, 15) are the diagonal of a 4x4 matrix.
    for (int i = 0; i < 16; i++) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void copy_name(char* dst, size_t room, const std::string& src) {
    // One byte is kept for the terminator, so longer names are cut. A room of 0 would wrap around,
    // so callers pass a real array size.
    const size_t n = std::min(src.size(), room - 1);
    std::memcpy(dst, src.data(), n);
    dst[n] = '\0';
}

// Entries 1..count of a list as read; the compaction, inactive, void,
// no-show and picked words cleared.
void copy_pairs(std::vector<pair_rec>& dst, const std::vector<pair_rec>& src, int count) {
    // Pairs are numbered from 1 and entry 0 stays blank, so dst must already hold count + 1
    // entries.
    for (int e = 1; e <= count; e++) {
        pair_rec p{};
        p.base5 = src[e].base5;
        p.base3 = src[e].base3;
        dst[e] = p;
    }
}

}  // namespace

void frame_from_list(frame_t* f, const bpl_contents& bpl, const bpl_t& list, int compacted) {
    const int n = static_cast<int>(bpl.sequence.size());
    f->len = f->len_orig = n;
    // The letters start at index 0, and the 52 spare entries stay '\0' and end the text.
    f->sequence.assign(static_cast<size_t>(n) + 52, '\0');
    std::copy(bpl.sequence.begin(), bpl.sequence.end(), f->sequence.begin());
    f->sequence_orig = f->sequence;
    copy_name(f->name, sizeof f->name, bpl.seq_name.substr(0, MAX_MODEL_NAME));
    copy_name(f->label, sizeof f->label, list.name);
    f->xy.assign(static_cast<size_t>(n) + 52, xy_row{});
    f->xy_saved.assign(static_cast<size_t>(n) + 52, xy_row{});

    f->npairs = f->npairs_saved = list.npairs;
    f->ntpairs = f->ntpairs_saved = list.ntpairs;
    // The spare entries let compaction append pairs before it has to grow the lists: 20 pairs give
    // a capacity of 420, with indexes up to 419 usable.
    f->pair_cap = f->npairs + 400;
    f->tpair_cap = f->ntpairs + 50;
    f->pairs.assign(static_cast<size_t>(f->pair_cap), pair_rec{});
    f->pairs_saved.assign(static_cast<size_t>(f->pair_cap), pair_rec{});
    f->tpairs.assign(static_cast<size_t>(f->tpair_cap), pair_rec{});
    f->tpairs_saved.assign(static_cast<size_t>(f->tpair_cap), pair_rec{});
    copy_pairs(f->pairs, list.pairs, list.npairs);
    copy_pairs(f->pairs_saved, list.pairs_saved, list.npairs);
    copy_pairs(f->tpairs, list.tpairs, list.ntpairs);
    copy_pairs(f->tpairs_saved, list.tpairs_saved, list.ntpairs);
    // The mark is only ever raised here; a zero argument leaves the value the frame already had.
    if (compacted) f->compacted = 1;
}

int mkpix(frame_t* frame) {
    // A frame can be built again, so the stems of its previous build are released before new ones
    // are found.
    if (frame->nstems != 0) free_stems(frame);
    int ok = 1;
    find_stems(frame);
    if (frame->npairs == 0) {
        frame->stems[0].nincl = 0;
    } else {
        output_stems(frame);
        // An overfull loop skips compaction and layout through ok, while the stacking and view
        // resets below still run.
        if (mk_incl_list(frame, 0) < 0) {
            ok = 0;
            confirm_msg(incl_overflow_message(frame));
        }
        output_inc_lists(frame);
    }
    // Compaction reads the inclusion lists, so they must exist by now. It also adds pairs and
    // rebuilds the stems, so stacking and layout have to come after it.
    if (ok && frame->nstems != 0 && frame->compacted && !compact_frame(frame)) ok = 0;
    specify_stacking(frame);
    // The 2D layout from stem 0; a loop without a circle fails the frame.
    if (ok && !layout_2D_or_demote(frame)) ok = 0;
    frame->view2d.n = 0.0f;
    identity16(frame->view2d.rot);
    identity16(frame->view3d.rot);
    identity16(frame->view3d.rot_home);
    frame->nuser_segments = 0;
    frame->has_2D = ok;
    return ok;
}

int build_BPL_frames(const bpl_contents& bpl, int compacted, std::vector<frame_t>* frames) {
    frames->clear();
    frames->resize(bpl.lists.size());
    for (size_t h = 0; h < bpl.lists.size(); h++) {
        frame_t* f = &(*frames)[h];
        init_model(f);
        frame_from_list(f, bpl, bpl.lists[h], compacted);
        // The first failure ends the build: earlier frames are complete, later ones stay as resize
        // made them, and the vector keeps its full length.
        if (!mkpix(f)) return 0;
    }
    return 1;
}
