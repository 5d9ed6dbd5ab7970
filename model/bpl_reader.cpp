// BPL file reader: the file is read and checked whole into temporaries, then
// the slot is replaced by one frame per base-pair list.
#include "model/text_format.h"
#include "model/bpl_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "model/compaction.h"
#include "model/crossing_stems.h"
#include "model/file_io.h"
#include "model/layout_2d.h"
#include "model/model_store.h"
#include "model/stem_topology.h"
#include "model/ui_hooks.h"

bpl_file_choice bpl_file;
std::string BPL_File;
int compacting_flag = 0;

namespace {

constexpr int MAX_DESCRIPTION = 60;
constexpr size_t MAX_LIST_NAME = 35;
constexpr size_t MAX_MODEL_NAME = 51;


bool starts_with(const std::string& line, char c) { return !line.empty() && line[0] == c; }

// First word after the marker character, leading blanks skipped.
std::string first_word(const std::string& line) {
    size_t b = 1;
    while (b < line.size() && std::isspace(static_cast<unsigned char>(line[b]))) b++;
    size_t e = b;
    while (e < line.size() && !std::isspace(static_cast<unsigned char>(line[e]))) e++;
    return line.substr(b, e - b);
}

// Up to three integers at the start of a pair line, as "%d %d %d" reads
// them; values beyond the int range are kept as long long so that the range
// check names them.
int scan_ints(const std::string& line, long long v[3]) {
    const char* p = line.c_str();
    int n = 0;
    while (n < 3) {
        char* end = nullptr;
        errno = 0;
        const long long x = std::strtoll(p, &end, 10);
        if (end == p) break;
        v[n++] = x;
        p = end;
    }
    return n;
}

std::string letter_text(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isprint(u)) return format("'%c'", c);
    return format("(code %d)", u);
}

// Where a pair line stands in the file, for messages.
std::string where(const bpl_contents& bpl, int line_no, const bpl_t& list) {
    return format("File '%s', line %d (list '%s'): ", bpl.source.c_str(), line_no, list.name);
}

// Appends the pairs one pair line stands for; 0 with bpl->error when a pair
// lies outside the sequence or pairs a base with itself.
int add_pair_line(bpl_contents* bpl, const std::string& line, int line_no, bpl_t* list) {
    long long v[3] = {0, 0, 1};
    const int n = scan_ints(line, v);
    if (n < 2) return 1;
    long long i = v[0], j = v[1];
    const long long k = (n == 3) ? v[2] : 1;
    if (k < 1) return 1;
    const bool tertiary = i < 0 || j < 0;
    if (tertiary) {
        i = i < 0 ? -i : i;
        j = j < 0 ? -j : j;
    } else if (i >= j) {
        return 1;
    }
    const long long len = static_cast<long long>(bpl->sequence.size());
    std::vector<pair_rec>& dst = tertiary ? list->tpairs : list->pairs;
    for (long long m = 0; m < k; m++) {
        const long long a = i + m, b = j - m;
        if (a < 1 || a > len || b < 1 || b > len) {
            bpl->error = where(*bpl, line_no, *list) +
                         format("the pair %lld-%lld lies outside the sequence (1..%lld).", a, b, len);
            return 0;
        }
        if (a == b) {
            bpl->error = where(*bpl, line_no, *list) + format("base %lld is paired with itself.", a);
            return 0;
        }
        pair_rec p{};
        p.base5 = static_cast<int>(a);
        p.base3 = static_cast<int>(b);
        dst.push_back(p);
    }
    return 1;
}

void sort_pairs(std::vector<pair_rec>& v) {
    std::stable_sort(v.begin() + 1, v.end(),
                     [](const pair_rec& a, const pair_rec& b) { return bprcomp(&a, &b) < 0; });
}

// Finishes one list: entry 0 empty, both copies sorted, counts in both fields.
void close_list(bpl_t* list) {
    sort_pairs(list->pairs);
    sort_pairs(list->tpairs);
    list->pairs_saved = list->pairs;
    list->tpairs_saved = list->tpairs;
    list->npairs = list->npairs_saved = static_cast<int>(list->pairs.size()) - 1;
    list->ntpairs = list->ntpairs_saved = static_cast<int>(list->tpairs.size()) - 1;
}

// Each base in at most one secondary pair of a list.
int check_unique_bases(bpl_contents* bpl, const bpl_t& list, const std::vector<int>& line_of) {
    std::vector<int> owner(bpl->sequence.size() + 2, 0);
    for (int e = 1; e <= list.npairs; e++) {
        for (int b : {list.pairs[e].base5, list.pairs[e].base3}) {
            if (owner[b] != 0) {
                const int first = std::min(line_of[owner[b]], line_of[e]);
                const int second = std::max(line_of[owner[b]], line_of[e]);
                bpl->error = where(*bpl, second, list) +
                             format("base %d is already paired (line %d).", b, first);
                return 0;
            }
            owner[b] = e;
        }
    }
    return 1;
}

// The stems of every list must fit the inner-stem lists of their loops.
int check_topology(bpl_contents* bpl) {
    auto scratch = std::make_unique<frame_t>();
    for (const bpl_t& list : bpl->lists) {
        if (list.npairs == 0) continue;
        scratch->len = static_cast<int>(bpl->sequence.size());
        scratch->npairs = list.npairs;
        scratch->pairs = list.pairs;
        scratch->pair_cap = static_cast<int>(scratch->pairs.size());
        std::string why;
        if (!rebuild_stem_topology(scratch.get(), &why)) {
            bpl->error = format("File '%s' (list '%s'): ", bpl->source.c_str(), list.name) + why;
            return 0;
        }
    }
    return 1;
}

void identity16(float* m) {
    for (int i = 0; i < 16; i++) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void copy_name(char* dst, size_t room, const std::string& src) {
    const size_t n = std::min(src.size(), room - 1);
    std::memcpy(dst, src.data(), n);
    dst[n] = '\0';
}

// One frame of a slot from the slot's sequence and list h.
void fill_frame(frame_t* f, int slot, const bpl_t& list) {
    const int n = nBases[slot];
    f->len = f->len_orig = n;
    f->sequence.assign(static_cast<size_t>(n) + 52, '\0');
    std::copy(Sequence[slot].begin(), Sequence[slot].end(), f->sequence.begin());
    f->sequence_orig = f->sequence;
    copy_name(f->name, sizeof f->name, seq_name.substr(0, MAX_MODEL_NAME));
    copy_name(f->label, sizeof f->label, list.name);
    f->xy.assign(static_cast<size_t>(n) + 52, xy_row{});
    f->xy_saved.assign(static_cast<size_t>(n) + 52, xy_row{});

    f->npairs = f->npairs_saved = list.npairs;
    f->ntpairs = f->ntpairs_saved = list.ntpairs;
    f->pair_cap = f->npairs + 400;
    f->tpair_cap = f->ntpairs + 50;
    f->pairs.assign(static_cast<size_t>(f->pair_cap), pair_rec{});
    f->pairs_saved.assign(static_cast<size_t>(f->pair_cap), pair_rec{});
    f->tpairs.assign(static_cast<size_t>(f->tpair_cap), pair_rec{});
    f->tpairs_saved.assign(static_cast<size_t>(f->tpair_cap), pair_rec{});
    auto copy_in = [](std::vector<pair_rec>& dst, const std::vector<pair_rec>& src, int count) {
        for (int e = 1; e <= count; e++) {
            pair_rec p{};
            p.base5 = src[e].base5;
            p.base3 = src[e].base3;
            dst[e] = p;  // compaction, inactive, void, no-show and picked words cleared
        }
    };
    copy_in(f->pairs, list.pairs, list.npairs);
    copy_in(f->pairs_saved, list.pairs_saved, list.npairs);
    copy_in(f->tpairs, list.tpairs, list.ntpairs);
    copy_in(f->tpairs_saved, list.tpairs_saved, list.ntpairs);
    if (compacting_flag) f->compacted = 1;
}

std::string base_name_of(const std::string& selected) {
    const size_t slash = selected.rfind('/');
    std::string b = slash == std::string::npos ? selected : selected.substr(slash + 1);
    const size_t dot = b.find('.');
    return dot == std::string::npos ? b : b.substr(0, dot);
}

// The part of a path after its last '/', or empty when that is no file name.
std::string link_name_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string b = slash == std::string::npos ? path : path.substr(slash + 1);
    return (b == "." || b == "..") ? std::string() : b;
}

// Common part of the link and the copy: the target path, or empty when refused.
std::string external_target(int slot) {
    if (slot < 0 || slot >= NSLOTS) return {};
    if (BPL_source_type[slot] != 2) {
        confirm_msg(slot == 0 ? "The Model A BPLfile is not EXTERNAL." : "The Model B BPLfile is not EXTERNAL.");
        return {};
    }
    if (!mk_dirs_BPLfiles()) {
        confirm_msg("Error in mk_dirs_BPLfiles()!");
        return {};
    }
    const std::string name = link_name_of(BPL_source_path[slot]);
    if (name.empty()) return {};
    return "./Strandweave/BPLfiles/" + name;
}

void print_sequence_lines(const char* seq, int n) {
    for (int i = 0; i < n; i++) {
        std::fputc(seq[i], stderr);
        if ((i + 1) % 10 == 0 || i + 1 == n) std::fputc('\n', stderr);
    }
}

}  // namespace

int load_description(bpl_contents* bpl) {
    bpl->description.clear();
    const auto& L = bpl->lines;
    size_t seq_line = 0;
    while (seq_line < L.size() && !starts_with(L[seq_line], '>')) seq_line++;
    size_t h = 0;
    while (h < seq_line && !starts_with(L[h], '#')) h++;
    // Lines are kept whole; only the first 60 of the block.
    for (size_t k = h; k < seq_line && bpl->description.size() < MAX_DESCRIPTION; k++) {
        bpl->description.push_back(L[k] + "\n");
    }
    return 1;
}

int load_seq(bpl_contents* bpl) {
    const auto& L = bpl->lines;
    size_t g = 0;
    while (g < L.size() && !starts_with(L[g], '$') && !starts_with(L[g], '>')) g++;
    if (g == L.size() || !starts_with(L[g], '>')) {
        bpl->error = "NO SEQUENCE MARKER ('>')!";
        return 0;
    }
    bpl->seq_name = first_word(L[g]);
    bpl->sequence.clear();
    for (size_t k = g + 1; k < L.size() && !starts_with(L[k], '$'); k++) {
        for (char c : L[k]) {
            if (c == ' ' || c == '\t') continue;
            char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (u == 'T') u = 'U';
            if (!is_base_letter(u)) {
                bpl->error = format("File '%s', line %zu: Invalid base %s at position %zu.", bpl->source.c_str(),
                                    k + 1, letter_text(c).c_str(), bpl->sequence.size() + 1);
                return 0;
            }
            bpl->sequence.push_back(u);
        }
    }
    if (bpl->sequence.empty()) {
        bpl->error = format("File '%s', line %zu: the sequence after '>' is empty.", bpl->source.c_str(), g + 1);
        return 0;
    }
    return 1;
}

int load_basepairs(bpl_contents* bpl) {
    const auto& L = bpl->lines;
    bpl->lists.clear();
    size_t k = 0;
    while (k < L.size() && !starts_with(L[k], '$')) k++;
    if (k == L.size()) {
        bpl->error = "NO BASEPAIR MARKER ('$')!";
        return 0;
    }
    while (k < L.size()) {
        bpl_t list{};
        copy_name(list.name, sizeof list.name, first_word(L[k]).substr(0, MAX_LIST_NAME));
        list.pairs.assign(1, pair_rec{});
        list.tpairs.assign(1, pair_rec{});
        std::vector<int> line_of(1, 0);  // file line of each secondary pair
        for (k++; k < L.size() && !starts_with(L[k], '$'); k++) {
            if (!add_pair_line(bpl, L[k], static_cast<int>(k + 1), &list)) return 0;
            line_of.resize(list.pairs.size(), static_cast<int>(k + 1));
        }
        // Sort the secondary pairs together with their line numbers.
        std::vector<int> order(list.pairs.size() - 1);
        for (size_t e = 0; e < order.size(); e++) order[e] = static_cast<int>(e + 1);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return bprcomp(&list.pairs[a], &list.pairs[b]) < 0; });
        std::vector<pair_rec> sorted(1, pair_rec{});
        std::vector<int> sorted_lines(1, 0);
        for (int e : order) {
            sorted.push_back(list.pairs[e]);
            sorted_lines.push_back(line_of[e]);
        }
        list.pairs = std::move(sorted);
        close_list(&list);
        if (!check_unique_bases(bpl, list, sorted_lines)) return 0;
        bpl->lists.push_back(std::move(list));
    }
    return 1;
}

int read_BPL_text(const std::string& text, const std::string& source, bpl_contents* bpl) {
    bpl->source = source;
    bpl->error.clear();
    bpl->lines = split_lines(text);
    return load_description(bpl) && load_seq(bpl) && load_basepairs(bpl) && check_topology(bpl);
}

int read_BPL_file(const std::string& path, bpl_contents* bpl) {
    std::string text;
    if (!read_file(path, &text)) {
        bpl->source = path;
        bpl->error = format("File '%s' non_existent!", path.c_str());
        return 0;
    }
    return read_BPL_text(text, path, bpl);
}

int mkpix(frame_t* frame, int window) {
    if (frame->nstems != 0) free_stems(frame);
    int ok = 1;
    find_stems(frame);
    if (frame->npairs == 0) {
        frame->stems[0].nincl = 0;
    } else {
        output_stems(frame);
        if (mk_incl_list(frame, 0) < 0) {
            ok = 0;
            confirm_msg(incl_overflow_message(frame));
        }
        output_inc_lists(frame);
    }
    // A frame marked `compacted` is compacted (it is the current frame of
    // loading_model), without a redraw.
    if (ok && frame->nstems != 0 && frame->compacted && !compact_frame(frame)) ok = 0;
    specify_stacking(frame);
    // The 2D layout from stem 0; a loop without a circle fails the frame.
    if (ok && !layout_2D_or_demote(frame)) ok = 0;
    if (interactive_mode_flag) hooks::call(hooks::rescale2D, window, frame);
    frame->view2d.n = 0.0f;
    identity16(frame->view2d.rot);
    identity16(frame->view3d.rot);
    identity16(frame->view3d.rot_home);
    frame->nuser_segments = 0;
    frame->has_2D = 1;
    return ok;
}

int load_BPL_path(int slot, const std::string& path, int source_type, const std::string& selected) {
    std::fprintf(stderr, "lm = %d,interactive_mode_flag = %d\n", slot, interactive_mode_flag);
    std::fprintf(stderr, "bpl_file.selected = %s\n", selected.c_str());
    if (slot < 0 || slot >= NSLOTS) return 0;

    bpl_contents bpl;
    if (!read_BPL_file(path, &bpl)) {
        confirm_msg(bpl.error);
        return 0;
    }
    if (nBPL[slot] != 0) {
        if (!post_question(slot == 0 ? "Model A exists! Replace it?" : "Model B exists! Replace it?")) return 0;
        delete_model(slot);
    }

    BPL_source_type[slot] = source_type;
    BPL_source_path[slot] = path;
    BPL_description[slot] = std::move(bpl.description);
    Sequence[slot] = bpl.sequence;
    nBases[slot] = static_cast<int>(bpl.sequence.size());
    seq_name = bpl.seq_name;
    BPL[slot] = std::move(bpl.lists);
    const int n = static_cast<int>(BPL[slot].size());
    if (interactive_mode_flag && source_type == 2) save_BPLfile_link(slot);

    const bool first_slot = slot == 0;
    const int win2D = first_slot ? 1 : 3;
    const int win3D = first_slot ? 2 : 4;
    frame_t* frames = new_slot_frames(slot, n);
    int ok = 1;
    for (int h = 0; h < n && ok; h++) {
        Frame[slot] = h;
        frame_t* f = &frames[h];
        fill_frame(f, slot, BPL[slot][h]);
        ok = mkpix(f, interactive_mode_flag ? win2D : 0);
        // Embedding in 3D, centre of mass, backbone spline, nucleotide show mode.
        if (ok && hooks::build_3D) ok = hooks::build_3D(f);
    }
    Frame[slot] = 0;
    BPL_name[slot] = base_name_of(selected);
    if (slot <= 1) M3D_name[slot].clear();
    if (!ok) {
        // A frame that cannot be built leaves no half-built model behind.
        delete_model(slot);
        if (interactive_mode_flag) update_sensitivity_graphicsModes();
        return 0;
    }
    if (!interactive_mode_flag) return 1;

    hooks::call(hooks::set_graphics_mode, first_slot ? 2 : 5);
    for (int h = 0; h < n; h++) {
        hooks::call(hooks::rescale2D, win2D, &frames[h]);
        if (frames[h].has_3D) hooks::call(hooks::rescale3D, win3D, &frames[h]);
    }
    if (slot == 0) stringA = "ModelA: '" + BPL_name[0] + "'(BPL)";
    if (slot == 1) stringB = "ModelB: '" + BPL_name[1] + "'(BPL)";
    refresh_toplevel_title();
    hooks::call(hooks::init_BPLInfoDisplay, slot);
    update_sensitivity_graphicsModes();
    return 1;
}

int load_BPL_path(int slot, const std::string& path) { return load_BPL_path(slot, path, 2, path); }

void load_BPL_file() {
    const int slot = loading_model;
    if (!interactive_mode_flag) {
        load_BPL_path(slot, BPL_File, 2, BPL_File);
        return;
    }
    const std::string& name = bpl_file.selected;
    if (name.find('/') != std::string::npos) {
        load_BPL_path(slot, name, 2, name);
    } else {
        load_BPL_path(slot, bpl_file.directory + "/BPLfiles/" + name, 1, name);
    }
}

int mk_dirs_BPLfiles() {
    return make_folder_or_report("./Strandweave", "Strandweave") &&
           make_folder_or_report("./Strandweave/BPLfiles", "Strandweave/BPLfiles");
}

int save_BPLfile_link(int slot) {
    const std::string target = external_target(slot);
    if (target.empty()) return 0;
    const std::string& source = BPL_source_path[slot];
    std::fprintf(stderr, "ln %s %s\n", source.c_str(), target.c_str());
    (void)link(source.c_str(), target.c_str());  // an existing target stays as it is
    return 1;
}

int save_BPLfile_copy(int slot) {
    const std::string target = external_target(slot);
    if (target.empty()) return 0;
    std::string text, err;
    if (!read_file(BPL_source_path[slot], &text, &err) || !write_file_atomic(target, text, &err))
        confirm_msg("Cannot copy '" + BPL_source_path[slot] + "' to '" + target + "': " + err);
    return 1;
}

void output_BPL_lists(int slot) {
    if (slot < 0 || slot >= NSLOTS) return;
    print_sequence_lines(Sequence[slot].data(), static_cast<int>(Sequence[slot].size()));
    for (const bpl_t& list : BPL[slot]) {
        std::fprintf(stderr, "$\n");
        for (int e = 1; e <= list.npairs; e++) std::fprintf(stderr, "%d\t%d\n", list.pairs[e].base5, list.pairs[e].base3);
    }
}

void output_BPL_frames(int slot) {
    if (slot < 0 || slot >= NSLOTS) return;
    for (int h = 0; h < nBPL[slot]; h++) {
        const frame_t& f = Model[slot][h];
        std::fprintf(stderr, ">\n");
        print_sequence_lines(f.sequence.data(), std::min(f.len, static_cast<int>(f.sequence.size())));
        std::fprintf(stderr, "$\n");
        for (int e = 1; e <= f.npairs; e++) std::fprintf(stderr, "\t%d\t%d\n", f.pairs[e].base5, f.pairs[e].base3);
    }
}
