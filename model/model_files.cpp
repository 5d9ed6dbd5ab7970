// 3DM model files: writer, checked reader and the save, rename and load
// operations of the model slots.
#include "model/model_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "model/file_io.h"
#include "model/model_store.h"
#include "model/stem_topology.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"

// Turns a model frame into the bytes of a 3DM file and back, and runs the save, rename, load and
// delete commands on such files. A save prepares a copy of the frame, serialises it, runs the
// bytes through the checked reader and only then replaces the file; a load fills a temporary frame
// and moves it to the caller once every check has passed. The writer, the reader and the size
// calculation share one fixed order of parts and must change together. save_mix picks the slot for
// save and rename, so it has to be set before either is called, and M3D_name ties a slot to its
// file.
int save_mix;
const char* const MODELS_DIR = "./Strandweave/3DModels";
const char* const BAD_FILE_NAME_TEXT =
    "Invalid file name: a name must not be empty and must not hold '/', '..' or control "
    "characters.";

bool is_text_field(const char* s, std::size_t size, bool lines) {
    // strnlen returns size when no NUL lies within the field, so an unterminated text is refused
    // without reading beyond it.
    const std::size_t n = strnlen(s, size);
    if (n == size) return false;
    for (std::size_t i = 0; i < n; i++) {
        // The cast makes bytes from 0x80 up count as large values rather than negative ones, so
        // they pass. Tabs are refused, and line ends pass only with lines set.
        const unsigned char ch = static_cast<unsigned char>(s[i]);
        if ((ch < 0x20 || ch == 0x7f) && !(lines && ch == '\n')) return false;
    }
    return true;
}

namespace {

// aux_rec goes to the file as raw bytes, so its size in memory is also its size in the file.
constexpr std::size_t AUX_SIZE = sizeof(aux_rec);
// Pair-list capacities beyond this come only from a damaged file; the real
// lists hold the pairs read plus a few hundred of room.
constexpr long MAX_LIST_CAP = 200000;


std::string model_path(const std::string& name) { return std::string(MODELS_DIR) + "/" + name; }

// A file of that name other than the slot's own 3DM file is replaced only
// when the user says so.
bool may_replace_3DM_file(int slot, const std::string& name) {
    // Saving again under the slot's own name asks nothing; the question comes only for another
    // name that already exists.
    if (name == M3D_name[slot] || !path_exists(model_path(name))) return true;
    return post_question("The 3DM file '" + name + "' exists! Replace it?") != 0;
}

// The title part of a slot named by its 3DM file.
void set_3DM_title(int slot) {
    // The title string is set before the refresh and the notice, so that both find the new name.
    // Slots other than 0 and 1 have no title here and return without a notice.
    if (slot == 0) stringA = model_file_title(0, M3D_name[0]);
    else if (slot == 1) stringB = model_file_title(1, M3D_name[1]);
    else return;
    refresh_toplevel_title();
    slot_changed(slot, slot_change::renamed);
}

// Checks of the reader; the first failure is kept as the reason.
struct checks {
    // Empty means that nothing has failed. Each check tests ok() first, so later failures never
    // overwrite the first reason and checks can be chained without testing every result.
    std::string why;
    bool ok() const { return why.empty(); }
    bool range(const std::string& what, long v, long lo, long hi) {
        // Both limits are inclusive. The return value covers all checks so far, not just this one,
        // so a single test after a run of calls is enough.
        if (ok() && (v < lo || v > hi)) {
            why = what + " is " + std::to_string(v) + ", expected " + std::to_string(lo) + ".." + std::to_string(hi);
        }
        return ok();
    }
    // "<kind> <index> <field> is ..."
    bool range_at(const std::string& kind, long index, const char* field, long v, long lo, long hi) {
        return range(kind + " " + std::to_string(index) + " " + field, v, lo, hi);
    }
    // Compares sizes only and consumes nothing. It is called before a part is read or its arrays
    // are made.
    bool bytes(std::size_t remaining, std::uint64_t need, const char* part) {
        if (ok() && need > remaining) {
            why = std::string("truncated in the ") + part + " (" + std::to_string(remaining) +
                  " bytes left, " + std::to_string(need) + " needed)";
        }
        return ok();
    }
    // Every float read so far is finite and within the model's range.
    bool floats(const byte_reader& b, const std::string& part) {
        if (ok() && b.odd_float() != 0) {
            // odd_float() is 0 while no bad number has been met; otherwise 4 is taken off, the
            // size of one float, to report where the number starts.
            why = part + ": a number that is not finite or exceeds " + format("%g", byte_reader::FLOAT_LIMIT) +
                  " in magnitude (byte " + std::to_string(b.odd_float() - 4) + ")";
        }
        return ok();
    }
    // A text field: NUL-terminated within its bytes, no control characters
    // (line ends where `lines` is set).
    bool text(const std::string& what, const char* s, std::size_t size, bool lines = false) {
        if (ok() && !is_text_field(s, size, lines)) {
            why = what + " is not a text of at most " + std::to_string(size - 1) + " characters without control characters";
        }
        return ok();
    }
};

// The counts of the fixed arrays of the record, its texts and every word
// that indexes the nucleotides, pairs or stems.
void check_frame_fields(checks& c, const frame_rec& f) {
    // These limits come first because the loops further down run up to these counts. A count of 51
    // in a list limited to 50 would send them beyond its end.
    c.range("nhbonds", f.nhbonds, 0, 100);
    c.range("ndihedrals", f.ndihedrals, 0, 100);
    c.range("nstem_stack", f.nstem_stack, 0, 50);
    c.range("nstem_stack_saved", f.nstem_stack_saved, 0, 50);
    c.range("nreg_stack", f.nreg_stack, 0, 50);
    c.range("nreg_stack_saved", f.nreg_stack_saved, 0, 50);
    c.range("npending_pairs", f.npending_pairs, 0, 50);
    c.range("npending_tpairs", f.npending_tpairs, 0, 50);
    c.range("npending_stem_stack", f.npending_stem_stack, 0, 50);
    c.range("npending_reg_stack", f.npending_reg_stack, 0, 50);
    c.range("nuser_segments", f.nuser_segments, 0, 20);
    c.range("npicked_segments", f.npicked_segments, 0, 20);
    c.range("ninsert_segments", f.ninsert_segments, 0, 20);
    c.range("nsegment_list4", f.nsegment_list4, 0, 20);
    c.range("nreplace_segments", f.nreplace_segments, 0, 20);
    c.range("nsegment_list6", f.nsegment_list6, 0, 20);
    c.range("nremake_segments", f.nremake_segments, 0, 20);
    c.range("nsubsets", f.nsubsets, 0, 20);
    c.range("nbelly_groups", f.nbelly_groups, 0, 245);
    c.range("npending_hbonds", f.npending_hbonds, 0, 50);
    c.range("natoms_picked", f.natoms_picked, 0, 2);
    c.range("npending_dihedrals", f.npending_dihedrals, 0, 50);
    c.range("nrot_segments", f.nrot_segments, 0, 20);
    c.range("nrot_segments_b", f.nrot_segments_b, 0, 20);
    c.range("stem_group count", f.stem_group.count, 0, 20);
    c.range("seg_group count", f.seg_group.count, 0, 20);
    c.range("cur_branch", f.cur_branch, 0, 29);
    c.range("level", f.level, 0, 2);
    c.range("spline_atom", f.spline_atom, 0, 2);
    // No loop below may run on a count that failed its range.
    if (!c.ok()) return;

    c.text("file_name", f.file_name, sizeof f.file_name);
    c.text("name", f.name, sizeof f.name);
    c.text("label", f.label, sizeof f.label);
    c.text("dhc_text", f.dhc_text, sizeof f.dhc_text);
    c.text("comment", f.comment, sizeof f.comment, true);

    const long ends = f.len + 1;  // nucleotide numbers 0..len+1 (chain ends included)
    // The saved pair counts are used because the reader sets npairs and ntpairs from them only
    // later; at this point the live counts are still whatever the file held.
    const long ns = f.nstems, np = f.npairs_saved, nt = f.ntpairs_saved;
    // Generic over the element type, so one lambda serves every list whose entries have first and
    // last. It stops at the first failure.
    auto segments = [&](const char* what, const auto* seg, int n) {
        for (int i = 0; i < n && c.ok(); i++) {
            c.range_at(what, i, "first", seg[i].first, 0, ends);
            c.range_at(what, i, "last", seg[i].last, 0, ends);
        }
    };
    segments("user segment", f.user_segments, f.nuser_segments);
    segments("picked segment", f.picked_segments, f.npicked_segments);
    segments("insert segment", f.insert_segments, f.ninsert_segments);
    segments("segment_list4 entry", f.segment_list4, f.nsegment_list4);
    segments("replace segment", f.replace_segments, f.nreplace_segments);
    segments("segment_list6 entry", f.segment_list6, f.nsegment_list6);
    segments("remake segment", f.remake_segments, f.nremake_segments);
    segments("belly-group segment", f.bg_segments, f.nbelly_groups);
    segments("segment-group member", f.seg_group.member, f.seg_group.count);
    // All 30 branches are checked, whether in use or not, since nothing here tells which ones are.
    for (int i = 0; i < 30 && c.ok(); i++) {
        const branch_rec& b = f.branch_colors[i];
        c.range_at("branch", i, "ncolors", b.ncolors, 0, 20);
        c.range_at("branch", i, "npicked", b.npicked, 0, 10);
        // The branch's own counts must hold before its colour and pick lists are walked.
        if (!c.ok()) return;
        segments("branch colour", b.colors, b.ncolors);
        segments("branch pick", b.picked, b.npicked);
    }
    for (int i = 0; i < f.nsubsets && c.ok(); i++) {
        const subset_rec& s = f.subset_list[i];
        c.range_at("subset", i, "nsegments", s.nsegments, 0, 200);
        c.range_at("subset", i, "nuser_segments", s.nuser_segments, 0, 10);
        c.range_at("subset", i, "npicked_segments", s.npicked_segments, 0, 5);
        c.range_at("subset", i, "npairs", s.npairs, 0, 200);
        c.range_at("subset", i, "ntpairs", s.ntpairs, 0, 100);
        // As with the branches, the subset's five counts are settled before they bound the loops
        // over its lists.
        if (!c.ok()) return;
        segments("subset segment", s.segments, s.nsegments);
        segments("subset user segment", s.user_segments, s.nuser_segments);
        segments("subset picked segment", s.picked_segments, s.npicked_segments);
        // np itself is allowed because the pair list holds entries 0..np, not 0..np-1. The
        // tertiary pairs follow the same rule.
        for (int k = 0; k < s.npairs && c.ok(); k++) c.range_at("subset", i, "pair", s.pairs[k], 0, np);
        for (int k = 0; k < s.ntpairs && c.ok(); k++) c.range_at("subset", i, "tertiary pair", s.tpairs[k], 0, nt);
    }
    segments("rotated segment", f.rot_segments, f.nrot_segments);
    segments("second rotated segment", f.rot_segments_b, f.nrot_segments_b);
    // An atom reference packs nucleotide * 100 + atom index: 1207 is atom 7 of nucleotide 12. Zero
    // and negative references fail, as their quotient is below 1.
    auto atom_ref = [&](const char* what, long i, const char* field, long ref) {
        c.range_at(what, i, field, ref / 100, 1, f.len);
        c.range_at(what, i, field, ref % 100, 0, MAX_NUC_ATOMS - 1);
    };
    for (int i = 0; i < f.nhbonds && c.ok(); i++) {
        c.text("hbond " + std::to_string(i) + " text", f.hbonds[i].text, sizeof f.hbonds[i].text);
        atom_ref("hbond", i, "donor", f.hbonds[i].donor);
        atom_ref("hbond", i, "acceptor", f.hbonds[i].acceptor);
    }
    for (int i = 0; i < f.npending_hbonds && c.ok(); i++) {
        c.text("pending hbond " + std::to_string(i) + " text", f.pending_hbonds[i].text,
               sizeof f.pending_hbonds[i].text);
        atom_ref("pending hbond", i, "donor", f.pending_hbonds[i].donor);
        atom_ref("pending hbond", i, "acceptor", f.pending_hbonds[i].acceptor);
    }
    for (int i = 0; i < f.natoms_picked && c.ok(); i++) atom_ref("picked atom", i, "reference", f.picked_atom[i]);
    // 0 stands for no atom and is let through; any other value must be a full reference.
    if (f.last_atom != 0) atom_ref("last atom", 0, "reference", f.last_atom);
    auto dihedrals = [&](const char* what, const dihedral_rec* d, int n) {
        for (int i = 0; i < n && c.ok(); i++) {
            // The angle is kept as text, so it gets the same termination and character check as
            // the label.
            c.text(std::string(what) + " " + std::to_string(i) + " text", d[i].text, sizeof d[i].text);
            c.text(std::string(what) + " " + std::to_string(i) + " angle", d[i].angle, sizeof d[i].angle);
            c.range_at(what, i, "nucleotide", d[i].nucleotide, 1, f.len);
        }
    };
    dihedrals("dihedral", f.dihedrals, f.ndihedrals);
    dihedrals("pending dihedral", f.pending_dihedrals, f.npending_dihedrals);
    auto pending = [&](const char* what, const auto* p, int n) {
        for (int i = 0; i < n && c.ok(); i++) {
            c.range_at(what, i, "base5", p[i].base5, 0, ends);
            c.range_at(what, i, "base3", p[i].base3, 0, ends);
        }
    };
    // Pending pairs may name the chain ends 0 and len+1, unlike dihedrals and atom references,
    // which need a real nucleotide.
    pending("pending pair", f.pending_pairs, f.npending_pairs);
    pending("pending tertiary pair", f.pending_tpairs, f.npending_tpairs);
    auto stem_pairs = [&](const char* what, const stack_pair_rec* p, int n) {
        for (int i = 0; i < n && c.ok(); i++) {
            c.range_at(what, i, "first", p[i].first, 0, ns);
            c.range_at(what, i, "second", p[i].second, 0, ns);
        }
    };
    stem_pairs("stem stacking pair", f.stem_stack, f.nstem_stack);
    stem_pairs("saved stem stacking pair", f.stem_stack_saved, f.nstem_stack_saved);
    stem_pairs("pending stem stacking pair", f.pending_stem_stack, f.npending_stem_stack);
    for (int i = 0; i < f.stem_group.count && c.ok(); i++) c.range_at("stem group", i, "stem", f.stem_group.stem[i], 0, ns);
    for (int i = 0; i < 30 && c.ok(); i++) c.range_at("nuc_display_list", i, "entry", f.nuc_display_list[i], 0, f.len);
    c.range("branch_stem", f.branch_stem, 0, ns);
    c.range("branch_sel", f.branch_sel, 0, ns);
    c.range("picked_stem", f.picked_stem, 0, ns);
    c.range("stack_stem1", f.stack_stem1, 0, ns);
    c.range("stem_length_stem", f.stem_length_stem, 0, ns);
    // One more than the last pair is accepted for the picked pair, and likewise for the tertiary
    // one below.
    c.range("picked_pair", f.picked_pair, 0, np + 1);
    c.range("picked_tpair", f.picked_tpair, 0, nt + 1);
    c.range("last_base", f.last_base, 0, ends);
    c.range("rot_base", f.rot_base, 0, f.len);
    c.range("rot_base_first", f.rot_base_first, 0, ends);
    c.range("rot_base_last", f.rot_base_last, 0, ends);
    c.range("align_segment first", f.align_segment[0], 0, ends);
    c.range("align_segment last", f.align_segment[1], 0, ends);
}

// Region references of the stacking lists: 0 (none) or a region of a stem.
void check_region_refs(checks& c, const frame_t& f, const char* what, const stack_pair_rec* p, int n) {
    for (int i = 0; i < n && c.ok(); i++) {
        for (std::int32_t ref : {p[i].first, p[i].second}) {
            if (ref == 0) continue;
            // A reference splits into a stem number and a zero-based index into that stem's
            // regions. The regions must therefore be loaded before this runs, and the index is
            // compared with the vector's real length.
            const int s = region_ref_stem(ref), r = region_ref_index(ref);
            if (s < 0 || s > f.nstems || r < 0 || r >= static_cast<int>(f.stems[s].regions.size())) {
                c.why = std::string(what) + " " + std::to_string(i) + " names no region";
                return;
            }
        }
    }
}

// An atom name as the PDB columns hold it: 1 to 4 characters, no blank.
bool atom_name_ok(const char* name) {
    const std::size_t n = strnlen(name, sizeof atom_rec::name);
    // The length is measured within the field, so a name without a NUL is measured no further than
    // the field's end.
    if (n == 0 || n > 4) return false;
    for (std::size_t i = 0; i < n; i++)
        if (name[i] <= ' ' || name[i] >= 0x7f) return false;
    return true;
}

// A nucleotide holds its atoms' names and indices into its own atoms: every
// index table entry names one of its atom_count atoms (0 where the form
// lacks the role). An empty record (no atoms) holds zeros.
void check_nuc(checks& c, const nuc_rec& n, int i) {
    const std::string what = "nucleotide " + std::to_string(i);
    // The count bounds the atom loop below, so a bad one ends the check here.
    if (!c.range_at("nucleotide", i, "atom_count", n.atom_count, 0, MAX_NUC_ATOMS)) return;
    // A zero base is allowed for empty records. The letter V, which the sequence may hold, is not
    // accepted here.
    if (n.base != 0 && !std::strchr("ACGU", n.base)) {
        c.why = what + " has a base letter other than A, C, G or U";
        return;
    }
    if (!c.text(what + " form name", n.form_name, sizeof n.form_name)) return;
    for (int a = 0; a < n.atom_count; a++) {
        if (!atom_name_ok(n.atoms[a].name)) {
            c.why = what + " atom " + std::to_string(a) + " has no name of 1 to 4 characters without blanks or "
                                                          "control characters";
            return;
        }
    }
    // With 20 atoms the tables may hold 0..19. With none, top is 0, so every entry has to be 0.
    const int top = n.atom_count > 0 ? n.atom_count - 1 : 0;
    auto table = [&](const char* name, const auto& entries) {
        for (const auto v : entries) c.range_at("nucleotide", i, name, v, 0, top);
    };
    table("triad atom", n.triad_atom);
    table("sugar ring atom", n.sugar_ring);
    table("base ring atom", n.base_ring);
    table("role atom", n.role);
    table("backbone atom", n.backbone);
}

// These words arrive with the record image, while the arrays are held in the frame's own vectors.
// Zeroing them keeps values from the file out of the loaded frame.
void clear_pointer_slots(frame_rec& f) {
    f.sequence_p = f.sequence_orig_p = 0;
    f.pairs_saved_p = f.pairs_p = f.tpairs_saved_p = f.tpairs_p = 0;
    f.xy_block_saved_p = f.xy_block_p = f.xy_saved_p = f.xy_p = 0;
    f.stems_p = f.nucs_p = f.cur_subset_p = f.spline_pts_p = f.loops_p = 0;
    f.nuc_pts_p = f.nuc_aux_p = f.pair_aux_p = f.tpair_aux_p = 0;
    for (int k = 0; k < 3; k++) f.basepos_p[k] = f.basevel_p[k] = f.nuc_vecs_p[k] = 0;
}

template <class V>
const typename V::value_type* entry(const V& v, std::size_t i) {
    // A negative int index converts to a huge size_t and so gives null as well. The writer puts
    // zero records where it gets null, which keeps the file's layout in step with its counts.
    return i < v.size() ? &v[i] : nullptr;
}

}  // namespace

std::string model_file_title(int slot, const std::string& name) {
    // Slot 0 is ModelA and any other slot ModelB: slot 0 with the name x.y gives ModelA:
    // 'x.y'(3DM).
    return std::string(slot == 0 ? "ModelA: '" : "ModelB: '") + name + "'(3DM)";
}

bool is_plain_file_name(const std::string& name) {
    // Two dots in a row are refused anywhere, so a..b fails although it names no parent folder. A
    // single leading dot passes if more follows.
    if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
    for (unsigned char ch : name) {
        if (ch == '/' || ch < 0x20 || ch == 0x7f) return false;
    }
    return true;
}

std::string file_name_from(const std::string& text) {
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); i++) {
        const unsigned char ch = static_cast<unsigned char>(out[i]);
        // Looks at the text as already rewritten, so a replaced dot does not count: a...b becomes
        // a._.b, which holds no double dot.
        const bool dot_after_dot = ch == '.' && i > 0 && out[i - 1] == '.';
        // A dot at the end is replaced as well, so a lone dot becomes an underscore. Any text that
        // is not empty therefore comes out as a name is_plain_file_name accepts; an empty one
        // stays empty.
        const bool last_dot = ch == '.' && i + 1 == out.size();
        if (ch == '/' || ch < 0x20 || ch == 0x7f || dot_after_dot || last_dot) out[i] = '_';
    }
    return out;
}

int mk_dirs_3DModels() {
    // The parent folder has to exist before the one inside it. Both paths are relative to the
    // working directory.
    if (!make_folder_or_report("./Strandweave", "Strandweave")) return 0;
    if (!make_folder_or_report(MODELS_DIR, "Strandweave/3DModels")) return 0;
    return 1;
}

// Entries written for a count c that stands for entries 0..c.
static std::uint64_t entries(int c) { return c < 0 ? 0 : static_cast<std::uint64_t>(c) + 1; }

// Adds up the parts that write_3DM_body emits, from the same saved counts. For len 10, 3 saved
// pairs, no tertiary pairs and 2 stems that is 10 letters, 12 coordinate rows of 8 bytes, 4 + 1
// pair records, 3 stem records, 12 nucleotides and 11 aux records, plus the frame record and the
// regions.
std::uint64_t model_file_size(const frame_t& f) {
    const std::uint64_t n = f.len < 0 ? 0 : static_cast<std::uint64_t>(f.len);
    std::uint64_t regions = 0;
    for (int k = 0; k <= f.nstems; k++) {
        const stem_t* s = entry(f.stems, k);
        // A missing stem or a negative count adds no regions, matching the writer, whose region
        // loop does not run in those cases.
        if (s && s->nregions > 0) regions += static_cast<std::uint64_t>(s->nregions);
    }
    return frame_rec_image_size + n + (n + 2) * 8 +
           (entries(f.npairs_saved) + entries(f.ntpairs_saved)) * pair_rec_image_size +
           entries(f.nstems) * stem_rec_image_size + regions * region_rec_image_size +
           (n + 2) * nuc_rec_image_size + (n + 1) * AUX_SIZE;
}

// Copies the live 2D coordinates, pairs and stem stacking into their saved counterparts, because
// the body writer takes coordinates and pairs from the saved arrays. Without this call a file
// would hold the state of an earlier save.
void prepare_3DM_save(frame_t* f) {
    // Rows 0..len+1, so both chain ends are included.
    const std::size_t rows = static_cast<std::size_t>(f->len) + 2;
    for (std::size_t i = 0; i < rows && i < f->xy.size() && i < f->xy_saved.size(); i++) {
        f->xy_saved[i] = f->xy[i];
    }
    // Runs to npairs inclusive, as entry 0 is part of the list, and stops early if either vector
    // is shorter.
    for (int i = 0; i <= f->npairs && static_cast<std::size_t>(i) < f->pairs.size() &&
                    static_cast<std::size_t>(i) < f->pairs_saved.size();
         i++) {
        f->pairs_saved[i] = f->pairs[i];
    }
    f->npairs_saved = f->npairs;
    for (int i = 0; i <= f->ntpairs && static_cast<std::size_t>(i) < f->tpairs.size() &&
                    static_cast<std::size_t>(i) < f->tpairs_saved.size();
         i++) {
        f->tpairs_saved[i] = f->tpairs[i];
    }
    f->ntpairs_saved = f->ntpairs;
    for (int i = 0; i < f->nstem_stack && i < 50; i++) f->stem_stack_saved[i] = f->stem_stack[i];
    f->nstem_stack_saved = f->nstem_stack;
    for (std::size_t i = 0; i < rows && i < f->nucs.size(); i++) {
        nuc_rec& n = f->nucs[i];
        for (int k = 0; k < 3; k++) {
            // reset_triad records where the three triad atoms stand at this moment. An index
            // outside the atom table is skipped, leaving the old values.
            const int a = n.triad_atom[k];
            if (a >= 0 && a < MAX_NUC_ATOMS) std::memcpy(n.reset_triad[k], n.atoms[a].pos, sizeof(float) * 3);
        }
    }
}

// Emits the parts in the order that read_3DM_body consumes them. The format has no tags or lengths
// between parts, so the counts in the frame record alone tell the reader where each one begins.
void write_3DM_body(byte_writer& w, const frame_t& f) {
    const int n = f.len < 0 ? 0 : f.len;
    write_frame_rec(w, f.image());
    // A sequence shorter than len is filled with NUL. The reader refuses that letter, so such a
    // frame is stopped by the read-back in save_model.
    for (int i = 0; i < n; i++) w.ch(i < static_cast<int>(f.sequence.size()) ? f.sequence[i] : '\0');
    for (int i = 0; i < n + 2; i++) {
        const xy_row* r = entry(f.xy_saved, i);
        w.f32(r ? (*r)[0] : 0.0f);
        w.f32(r ? (*r)[1] : 0.0f);
    }
    const pair_rec zero_pair{};
    // npairs_saved + 1 records are written: 3 pairs make 4 records, counting entry 0.
    for (int i = 0; i <= f.npairs_saved; i++) {
        const pair_rec* p = entry(f.pairs_saved, i);
        write_pair_rec(w, p ? *p : zero_pair);
    }
    for (int i = 0; i <= f.ntpairs_saved; i++) {
        const pair_rec* p = entry(f.tpairs_saved, i);
        write_pair_rec(w, p ? *p : zero_pair);
    }
    static const stem_t zero_stem{};
    for (int k = 0; k <= f.nstems; k++) {
        const stem_t* s = entry(f.stems, k);
        write_stem_rec(w, s ? *s : zero_stem);
    }
    const region_rec zero_region{};
    // The regions follow all the stems, stem by stem, so the reader knows every nregions before it
    // meets the first region.
    for (int k = 0; k <= f.nstems; k++) {
        const stem_t* s = entry(f.stems, k);
        // A missing stem was written as a zero record above, so it must have no regions here.
        if (!s) continue;
        for (int r = 0; r < s->nregions; r++) {
            const region_rec* g = entry(s->regions, r);
            // Filling up with zero regions keeps the number written equal to the nregions already
            // stored in the stem record.
            write_region_rec(w, g ? *g : zero_region);
        }
    }
    static const nuc_rec zero_nuc{};
    for (int i = 0; i < n + 2; i++) {
        const nuc_rec* p = entry(f.nucs, i);
        write_nuc_rec(w, p ? *p : zero_nuc);
    }
    // One record fewer than the nucleotides: aux entries run 0..len.
    for (int i = 0; i < n + 1; i++) {
        const aux_rec* a = entry(f.nuc_aux, i);
        if (a) w.bytes(a->data(), AUX_SIZE);
        else w.zeros(AUX_SIZE);
    }
}

// Fills out step by step, so on failure it is left half loaded and the caller has to discard it.
// On success b stands just behind the model; any bytes left over are for the caller to judge.
bool read_3DM_body(byte_reader& b, frame_t& out, std::string* why) {
    checks c;
    auto failed = [&]() {
        // The caller may pass null when the reason is of no interest.
        if (why) *why = c.why;
        return false;
    };
    if (!c.bytes(b.remaining(), frame_rec_image_size, "frame record")) return failed();
    read_frame_rec(b, out.image());
    // f refers to the record inside out, so the changes made to it below end up in the loaded
    // frame.
    frame_rec& f = out.image();
    if (!c.floats(b, "the frame record")) return failed();

    // Everything sized by the record alone, before any array is made.
    c.range("len", f.len, 0, 0x7ffffff0);
    // The upper limit leaves room for the small additions made to the counts, such as len + 1,
    // without overflowing a 32-bit int.
    c.range("nstems", f.nstems, 0, 0x7ffffff0);
    c.range("pair_cap", f.pair_cap, 1, MAX_LIST_CAP);
    c.range("tpair_cap", f.tpair_cap, 1, MAX_LIST_CAP);
    // Entries 0..npairs_saved take npairs_saved + 1 places, hence the cap less one: a cap of 50
    // allows at most 49.
    c.range("npairs_saved", f.npairs_saved, 0, f.pair_cap - 1);
    c.range("ntpairs_saved", f.ntpairs_saved, 0, f.tpair_cap - 1);
    if (!c.ok()) return failed();
    const std::uint64_t n = static_cast<std::uint64_t>(f.len);
    // Summed in 64 bits from counts already in range. A short file that claims a huge len is
    // refused here, before memory for it is requested. Regions are left out because their number
    // is known only after the stems are read.
    const std::uint64_t fixed_parts = n + (n + 2) * 8 +
                                      (static_cast<std::uint64_t>(f.npairs_saved) + 1) * pair_rec_image_size +
                                      (static_cast<std::uint64_t>(f.ntpairs_saved) + 1) * pair_rec_image_size +
                                      (static_cast<std::uint64_t>(f.nstems) + 1) * stem_rec_image_size +
                                      (n + 2) * nuc_rec_image_size + (n + 1) * AUX_SIZE;
    if (!c.bytes(b.remaining(), fixed_parts, "arrays")) return failed();
    check_frame_fields(c, f);
    if (!c.ok()) return failed();

    // Has to come before the loops below, which index the sequence, coordinate, pair and stem
    // arrays without resizing them.
    get_2D_space(&out);
    for (std::uint64_t i = 0; i < n; i++) {
        const char ch = b.ch();
        // strchr also finds the terminating NUL of its string, so a NUL letter needs its own test.
        if (!std::strchr("ACGUV", ch) || ch == '\0') {
            c.why = "sequence letter " + std::to_string(i + 1) + " is not A, C, G, U or V";
            return failed();
        }
        out.sequence[i] = ch;
    }
    for (std::uint64_t i = 0; i < n + 2; i++) {
        out.xy_saved[i][0] = b.f32();
        out.xy_saved[i][1] = b.f32();
        // The file holds one set of coordinates, and both the live and the saved rows start from
        // it.
        out.xy[i] = out.xy_saved[i];
    }
    if (!c.floats(b, "the 2D coordinates")) return failed();
    const long last_base = f.len + 1;
    for (int i = 0; i <= f.npairs_saved; i++) {
        pair_rec& p = out.pairs_saved[i];
        read_pair_rec(b, p);
        c.range_at("pair", i, "base5", p.base5, 0, last_base);
        c.range_at("pair", i, "base3", p.base3, 0, last_base);
        // The copy is made even when a base is out of range; the test after both lists then
        // rejects the whole frame.
        out.pairs[i] = p;
    }
    for (int i = 0; i <= f.ntpairs_saved; i++) {
        pair_rec& p = out.tpairs_saved[i];
        read_pair_rec(b, p);
        c.range_at("tertiary pair", i, "base5", p.base5, 0, last_base);
        c.range_at("tertiary pair", i, "base3", p.base3, 0, last_base);
        out.tpairs[i] = p;
    }
    // Both lists were filled from the same records, so the live counts must equal the saved ones.
    // This replaces what the record held before the stem checks use npairs.
    f.npairs = f.npairs_saved;
    f.ntpairs = f.ntpairs_saved;
    if (!c.ok()) return failed();

    std::uint64_t nregions = 0;
    for (int k = 0; k <= f.nstems; k++) {
        stem_t& s = out.stems[k];
        read_stem_rec(b, s);
        s.regions_p = 0;
        c.range_at("stem", k, "nregions", s.nregions, 0, 0x7fff);
        // A negative count adds nothing, so the unsigned sum cannot wrap. Its range failure stays
        // recorded and is returned by the floats test after the loop.
        nregions += static_cast<std::uint64_t>(s.nregions < 0 ? 0 : s.nregions);
    }
    if (!c.floats(b, "the stems")) return failed();
    // The regions come between the stems and the nucleotides, whose bytes
    // were counted already.
    const std::uint64_t tail = (n + 2) * nuc_rec_image_size + (n + 1) * AUX_SIZE;
    // Stems with 3 and 2 regions need 5 region records plus the tail. Including the tail stops the
    // regions from using up bytes that belong to the nucleotides.
    if (!c.bytes(b.remaining(), nregions * region_rec_image_size + tail, "regions")) return failed();
    for (int k = 0; k <= f.nstems; k++) {
        stem_t& s = out.stems[k];
        // nregions is known to be 0..0x7fff by now, so the cast cannot turn a negative count into
        // a huge size.
        s.regions.assign(static_cast<std::size_t>(s.nregions), region_rec{});
        for (int r = 0; r < s.nregions; r++) read_region_rec(b, s.regions[r]);
    }
    for (int k = 0; k <= f.nstems && c.ok(); k++) {
        // An empty result means that the stem's indices are in order. This depends on npairs
        // having been set from the saved count above.
        const std::string fault = stem_index_fault(out.stems[k], f.nstems, f.npairs, f.len);
        if (!fault.empty()) c.why = "stem " + std::to_string(k) + " holds a bad " + fault;
    }
    // Placed after the region loop because the references are compared with the regions actually
    // loaded.
    check_region_refs(c, out, "region stacking pair", f.reg_stack, f.nreg_stack);
    check_region_refs(c, out, "saved region stacking pair", f.reg_stack_saved, f.nreg_stack_saved);
    check_region_refs(c, out, "pending region stacking pair", f.pending_reg_stack, f.npending_reg_stack);
    if (!c.ok()) return failed();

    // len + 2 records come from the file; the other 50 are zeroed room.
    out.nucs.assign(n + 52, nuc_rec{});
    for (std::uint64_t i = 0; i < n + 2 && c.ok(); i++) {
        read_nuc_rec(b, out.nucs[i]);
        check_nuc(c, out.nucs[i], static_cast<int>(i));
        // Testing the numbers after each nucleotide, not once at the end, lets the message name
        // the one at fault.
        c.floats(b, "nucleotide " + std::to_string(i));
    }
    if (!c.ok()) return failed();

    // The 3D work arrays, with basepos and basevel reached through the
    // nucleotides' triad atoms.
    out.nuc_aux.assign(n + 51, aux_rec{});
    for (std::uint64_t i = 0; i < n + 1; i++) b.bytes(out.nuc_aux[i].data(), AUX_SIZE);
    // The arrays from here on are not stored in the file. They start zeroed, sized from len and
    // the pair counts with some room to spare.
    out.spline_pts.assign(6 * n + 300, xyz_pt{});
    out.nuc_pts.assign(n + 51, xyz_pt{});
    for (auto& v : out.nuc_vecs) v.assign(n + 51, xyz_pt{});
    out.pair_aux.assign(static_cast<std::size_t>(f.npairs) + 50, aux_rec{});
    out.tpair_aux.assign(static_cast<std::size_t>(f.ntpairs) + 50, aux_rec{});
    // The sizes were checked part by part above; this asks the reader itself whether any read
    // failed.
    if (!b.ok()) {
        c.why = "truncated";
        return failed();
    }

    clear_pointer_slots(f);
    out.sequence_orig.clear();
    // These two get no check above, so whatever the record held is dropped.
    f.stack_reg1 = f.stack_reg2 = 0;
    out.cur_subset = -1;
    return true;
}

// Returns 1 with the model moved into frame, or 0 with frame unchanged. It sets neither the slot's
// file name nor its title.
int read_model_file(const std::string& path, frame_t* frame) {
    std::vector<std::uint8_t> bytes;
    if (!read_file(path, &bytes)) {
        std::fprintf(stderr, "could not open '%s'\n", path.c_str());
        // A file that cannot be opened is reported on stderr in every case and in a message only
        // in interactive mode; a malformed file always gets the message.
        if (interactive_mode_flag) confirm_msg("could not open '" + path + "'");
        return 0;
    }
    auto tmp = std::make_unique<frame_t>();
    byte_reader b(bytes);
    std::string why;
    // A body that reads well but leaves bytes over is refused too. Every failure leaves a text in
    // why, so the test below covers both cases.
    if (read_3DM_body(b, *tmp, &why) && b.remaining() != 0) {
        why = std::to_string(b.remaining()) + " bytes after the model";
    }
    if (!why.empty()) {
        confirm_msg("Bad 3DM file '" + path + "': " + why + ".");
        return 0;
    }
    *frame = std::move(*tmp);
    return 1;
}

int save_model(const std::string& typed_name) {
    // Taken once, so that all later steps work on the same slot even if save_mix changes while the
    // question is open.
    const int s = save_mix;
    frame_t* f = current_frame(s);
    if (!f) {
        confirm_msg("NO 3D Model to save!");
        return 0;
    }
    // The name is checked before it is joined to the folder, so a name with a slash cannot lead
    // outside MODELS_DIR.
    if (!is_plain_file_name(typed_name)) {
        confirm_msg(BAD_FILE_NAME_TEXT);
        return 0;
    }
    if (!mk_dirs_3DModels()) {
        confirm_msg("Error in mk_dirs_3DModels()!");
        return 0;
    }
    const std::string path = model_path(typed_name);
    // Declining is not an error, so 0 is returned without a message.
    if (!may_replace_3DM_file(s, typed_name)) return 0;

    // The body is made from a prepared copy and read back before anything
    // is written, so a failed save changes neither the file nor the frame.
    auto copy = std::make_unique<frame_t>(*f);
    prepare_3DM_save(copy.get());
    byte_writer w;
    write_3DM_body(w, *copy);
    {
        auto check = std::make_unique<frame_t>();
        byte_reader b(w.data());
        std::string why;
        // The same checks as on loading apply, so a model that could not be loaded again is
        // refused here, with the file on disk still untouched.
        if (!read_3DM_body(b, *check, &why)) {
            confirm_msg("The model cannot be saved as a 3DM file: " + why + ".");
            return 0;
        }
    }
    std::string err;
    if (!write_file_atomic(path, w.data(), &err)) {
        confirm_msg("Cannot write the 3DM file '" + path + "': " + err);
        return 0;
    }
    // Only after the write has succeeded is the live frame brought to the saved state that the
    // file holds.
    prepare_3DM_save(f);
    // set_3DM_title builds the title from M3D_name, so the name has to be stored first.
    M3D_name[s] = typed_name;
    set_3DM_title(s);
    return 1;
}

int rename_model(const std::string& typed_name) {
    const int s = save_mix;
    // Works from the slot's file name alone and needs no loaded frame; a slot without a name has
    // no file to rename.
    if (s < 0 || s >= NSLOTS || M3D_name[s].empty()) {
        confirm_msg("Command not applicable.");
        return 0;
    }
    if (!is_plain_file_name(typed_name)) {
        confirm_msg(BAD_FILE_NAME_TEXT);
        return 0;
    }
    const std::string from = model_path(M3D_name[s]);
    const std::string to = model_path(typed_name);
    if (!may_replace_3DM_file(s, typed_name)) return 0;
    // On POSIX an existing target is replaced without notice, which is why the question is asked
    // before this call.
    if (rename(from.c_str(), to.c_str()) != 0) {
        confirm_msg("Cannot rename the 3DM file '" + from + "' to '" + to + "': " + std::strerror(errno));
        return 0;
    }
    M3D_name[s] = typed_name;
    set_3DM_title(s);
    return 1;
}

std::string default_model_file_name(const frame_t& f) {
    // Name P5 and label x/y give P5.x_y. If both texts are empty, the lone dot becomes an
    // underscore, so the result is still usable as a file name.
    return file_name_from(field_text(f.name) + "." + field_text(f.label));
}

int delete_3DM_file(int slot) {
    // The slot comes as an argument here and not from save_mix. Its bounds are tested before
    // M3D_name is indexed.
    if (slot < 0 || slot >= NSLOTS || M3D_name[slot].empty()) {
        confirm_msg("3D model not previously saved. No deletion.");
        return 0;
    }
    if (!post_question("Delete the 3DM file '" + M3D_name[slot] + "'?")) return 0;
    const std::string path = model_path(M3D_name[slot]);
    // A file that is already gone counts as deleted, since the outcome is the same.
    if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
        confirm_msg("Cannot delete the 3DM file '" + path + "': " + std::strerror(errno));
        return 0;
    }
    // M3D_name is left as it is, so the slot still carries the name after the file has been
    // removed.
    confirm_msg("The 3DM file '" + M3D_name[slot] + "' has been deleted.");
    return 1;
}
