// Genetic-algorithm feed: sequence and pair-list texts into frames of a slot.
#include "model/ga_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "model/bpl_reader.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"

int ga_frames_cap[NSLOTS];
int bpl_count = 0;
int ga_input_flag = 0;

namespace {

// The frame array a feed allocated for each slot; nBPL counts the frames
// filled, ga_frames_cap the frames allocated.
frame_t* ga_array[NSLOTS];
int ga_filled[NSLOTS];  // nBPL as the feed last left it

struct ga_sequence {
    std::string name;
    std::string letters;
};

bool parse_sequence(const std::string& text, ga_sequence* out, std::string* why) {
    const std::size_t nl = text.find('\n');
    if (nl == std::string::npos || nl + 1 >= text.size()) {
        *why = "GA sequence text: no sequence after the name line.";
        return false;
    }
    out->name = text.substr(0, nl);
    if (!out->name.empty() && out->name.back() == '\r') out->name.pop_back();
    out->letters.clear();
    for (std::size_t i = nl + 1; i < text.size(); i++) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        if (c == 'T') c = 'U';
        if (!std::strchr("ACGUV", c) || c == '\0') {
            *why = format("GA sequence text: invalid base '%s' at position %zu.",
                          std::isprint(static_cast<unsigned char>(text[i])) ? std::string(1, text[i]).c_str() : "?",
                          i - nl);
            return false;
        }
        out->letters.push_back(c);
    }
    return true;
}

void copy_text(char* dst, std::size_t room, const std::string& src) {
    const std::size_t n = std::min(src.size(), room - 1);
    std::memset(dst, 0, room);
    std::memcpy(dst, src.data(), n);
}

// Frees whatever the slot holds, including a fed array with no frame yet.
void release_slot(int slot) {
    if (nBPL[slot] != 0) {
        delete_model(slot);
    } else if (Model[slot] && Model[slot] == ga_array[slot]) {
        delete[] Model[slot];
        Model[slot] = nullptr;
    }
    ga_array[slot] = nullptr;
    ga_frames_cap[slot] = 0;
    ga_filled[slot] = 0;
}

// The slot still holds the array of the feed, as the feed left it (another
// loader may have replaced it meanwhile).
bool fed_slot(int slot) {
    return slot >= 0 && slot <= 1 && Model[slot] && Model[slot] == ga_array[slot] && nBPL[slot] == ga_filled[slot] &&
           ga_filled[slot] <= ga_frames_cap[slot];
}

}  // namespace

int load_ga_seq(const std::string& text, int slot) {
    ga_sequence seq;
    std::string why;
    if (!fed_slot(slot)) return 0;
    if (!parse_sequence(text, &seq, &why)) {
        confirm_msg(why);
        return 0;
    }
    frame_t* f = &Model[slot][0];
    copy_text(f->name, sizeof f->name, seq.name);
    f->len = f->len_orig = static_cast<int>(seq.letters.size());
    f->sequence.assign(seq.letters.size() + 52, '\0');
    std::copy(seq.letters.begin(), seq.letters.end(), f->sequence.begin());
    f->sequence_orig = f->sequence;
    nBases[slot] = f->len;
    Sequence[slot] = seq.letters;
    return 1;
}

int load_ga_bpl(const std::string& text, frame_t* frame) {
    const std::size_t nl = text.find('\n');
    std::string label = text.substr(0, nl);
    if (!label.empty() && label.back() == '\r') label.pop_back();
    const std::string body = nl == std::string::npos ? std::string() : text.substr(nl + 1);

    // Numbers, each optionally preceded by '-'; anything else separates them.
    std::vector<long> nums;
    for (std::size_t i = 0; i < body.size();) {
        const bool neg = body[i] == '-' && i + 1 < body.size() && std::isdigit(static_cast<unsigned char>(body[i + 1]));
        if (!neg && !std::isdigit(static_cast<unsigned char>(body[i]))) {
            i++;
            continue;
        }
        std::size_t j = neg ? i + 1 : i;
        long v = 0;
        for (; j < body.size() && std::isdigit(static_cast<unsigned char>(body[j])); j++) {
            if (v < 100000000) v = v * 10 + (body[j] - '0');
        }
        nums.push_back(neg ? -v : v);
        i = j;
    }
    if (nums.size() % 2 != 0) {
        confirm_msg(format("BASEPAIR LIST '%s': %zu numbers do not make pairs.", label.c_str(), nums.size()));
        return 0;
    }
    const long len = frame->len;
    std::vector<pair_rec> sec(1), ter(1);
    std::vector<int> owner(static_cast<std::size_t>(len) + 2, 0);
    for (std::size_t k = 0; k < nums.size(); k += 2) {
        const long a = nums[k], b = nums[k + 1];
        const int poscount = (a > 0) + (b > 0), negcount = (a < 0) + (b < 0);
        if (poscount == 1 && negcount == 1) {
            confirm_msg("sign mismatch in BASEPAIR LIST!");
            std::fprintf(stderr, "negcount=%d,poscount=%d\n", negcount, poscount);
            return 0;
        }
        const long x = std::min(std::labs(a), std::labs(b)), y = std::max(std::labs(a), std::labs(b));
        if (x < 1 || y > len || x == y) {
            confirm_msg(format("BASEPAIR LIST '%s': the pair %ld %ld lies outside the sequence (1..%ld).",
                               label.c_str(), a, b, len));
            return 0;
        }
        pair_rec p{};
        p.base5 = static_cast<int>(x);
        p.base3 = static_cast<int>(y);
        if (poscount == 2) {
            // One base in two secondary pairs has no 2D drawing.
            for (long base : {x, y}) {
                if (owner[base] != 0) {
                    confirm_msg(format("BASEPAIR LIST '%s': base %ld is already paired.", label.c_str(), base));
                    return 0;
                }
                owner[base] = 1;
            }
            sec.push_back(p);
        } else {
            ter.push_back(p);
        }
    }
    auto by5 = [](const pair_rec& p, const pair_rec& q) { return p.base5 < q.base5; };
    std::stable_sort(sec.begin() + 1, sec.end(), by5);
    std::stable_sort(ter.begin() + 1, ter.end(), by5);

    copy_text(frame->label, sizeof frame->label, label);
    frame->npairs = frame->npairs_saved = static_cast<int>(sec.size()) - 1;
    frame->ntpairs = frame->ntpairs_saved = static_cast<int>(ter.size()) - 1;
    frame->pair_cap = frame->npairs + 400;
    frame->tpair_cap = frame->ntpairs + 50;
    frame->pairs.assign(static_cast<std::size_t>(frame->pair_cap), pair_rec{});
    frame->tpairs.assign(static_cast<std::size_t>(frame->tpair_cap), pair_rec{});
    std::copy(sec.begin() + 1, sec.end(), frame->pairs.begin() + 1);
    std::copy(ter.begin() + 1, ter.end(), frame->tpairs.begin() + 1);
    frame->pairs_saved = frame->pairs;
    frame->tpairs_saved = frame->tpairs;
    return 1;
}

int update_bpl(const my_update_info& info) {
    const int slot = info.slot;
    if (slot != 0 && slot != 1) return 0;
    loading_model = slot;

    if (info.flag == 1) {
        ga_sequence seq;
        std::string why;
        if (!parse_sequence(info.sequence, &seq, &why)) {
            confirm_msg(why);
            return 0;
        }
        release_slot(slot);
        Model[slot] = ga_array[slot] = new frame_t[GA_FIRST_FRAMES]();
        ga_frames_cap[slot] = GA_FIRST_FRAMES;
        init_model(&Model[slot][0]);
        load_ga_seq(info.sequence, slot);
        bpl_count = 0;
        nBPL[slot] = 0;
        ga_filled[slot] = 0;
        Frame[slot] = 0;
        return 1;
    }

    if (!fed_slot(slot)) {
        confirm_msg("No GA sequence has been fed for this model.");
        return 0;
    }
    const int count = nBPL[slot];
    const frame_t& first = Model[slot][0];

    // The new frame is built apart and placed only when it is complete.
    auto f = std::make_unique<frame_t>();
    if (count == 0) {
        *f = first;
    } else {
        init_model(f.get());
        std::memcpy(f->name, first.name, sizeof f->name);
        f->len = f->len_orig = nBases[slot];
        f->sequence = first.sequence;
        f->sequence_orig = first.sequence;
    }
    f->compacted = 0;
    const std::size_t rows = static_cast<std::size_t>(f->len) + 52;
    f->xy.assign(rows, xy_row{});
    f->xy_saved.assign(rows, xy_row{});
    if (!load_ga_bpl(info.pairs, f.get())) return 0;
    const int win2D = slot == 0 ? 1 : 3;
    if (!mkpix(f.get(), interactive_mode_flag ? win2D : 0)) return 0;
    if (hooks::build_fed_3D && !hooks::build_fed_3D(f.get())) return 0;

    if (count == ga_frames_cap[slot]) {
        // A larger array; the filled frames move into it.
        const int cap = ga_frames_cap[slot] + GA_MORE_FRAMES;
        frame_t* grown = new frame_t[cap]();
        hooks::call(hooks::frames_released, Model[slot], count);
        for (int i = 0; i < count; i++) grown[i] = std::move(Model[slot][i]);
        delete[] Model[slot];
        Model[slot] = ga_array[slot] = grown;
        ga_frames_cap[slot] = cap;
    }
    Model[slot][count] = std::move(*f);
    nBPL[slot] = ga_filled[slot] = count + 1;
    Frame[slot] = count;
    bpl_count++;

    if (interactive_mode_flag) {
        frame_t* nf = &Model[slot][count];
        hooks::call(hooks::set_graphics_mode, slot == 0 ? 2 : 5);
        hooks::call(hooks::rescale2D, win2D, nf);
        hooks::call(hooks::rescale3D, slot == 0 ? 2 : 4, nf);
        if (slot == 0) stringA = format("ModelA: '%s'(BPL)", nf->name);
        else stringB = format("ModelB: '%s'(BPL)", nf->name);
        refresh_toplevel_title();
        ga_input_flag = 1;
        hooks::call(hooks::init_BPLInfoDisplay, slot);
        update_sensitivity_graphicsModes();
    }
    return 1;
}
