// Tecto assemblies: the monomers of a TPL file read, checked and paired into
// slot C; the pairing, the pairing-word shifts and the contacts between
// monomers.
#include "modelling/tecto_assembly.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/file_io.h"
#include "model/model_files.h"
#include "model/model_store.h"
#include "model/pdb_convert.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "modelling/model_file_load.h"
#include "modelling/slot_load.h"
#include "modelling/tecto_align.h"

// Turns monomer records and their pairing words into a placed assembly in slot C. load_TPL_file
// hands the chosen file to load_TPL_path, which parses it and lets construct_tecto read the
// models, check the words and pair the frames before install_tecto_assembly replaces the slot.
// mono and mono_count describe the frames now in the slot and must change together with them. The
// update functions shift only the numbers in mono, so the monomers move when do_tecto_pairing is
// run afterwards.
mono_rec mono[MONO_TABLE_SIZE];
int mono_count = 0;

tecto_file_choice tpl_file;
// Both flags serve one request: load_TPL_file reads them and sets them back to 0.
int TPL_display_flag = 0;
int TPL_apply_flag = 0;

namespace {

// "data/tpl" gives "data/3DModels", "data/tpl/" gives "data/tpl/3DModels", and a name without a
// slash gives "3DModels" in the working directory.
std::string monomer_dir_of(const std::string& tpl_dir) {
    const std::size_t slash = tpl_dir.rfind('/');
    return (slash == std::string::npos ? std::string() : tpl_dir.substr(0, slash + 1)) + "3DModels";
}

// The monomer numbers are tested first because they index lens, which needs count + 1 entries. A
// length of -1 leaves no valid nucleotide, so a word naming a monomer without a model is refused.
// *why is written only on failure and starts with a verb, to follow the caller's own words.
bool word_fits(const pairing_word& w, int count, const std::vector<int>& lens, std::string* why) {
    auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    if (!in(w.mono_a, 1, count) || !in(w.mono_c, 1, count)) {
        *why = format("names monomer %d, expected 1..%d", in(w.mono_a, 1, count) ? w.mono_c : w.mono_a, count);
        return false;
    }
    if (!in(w.nuc_b, 1, lens[w.mono_a])) {
        *why = format("names nucleotide %d of monomer %d, expected 1..%d", w.nuc_b, w.mono_a, lens[w.mono_a]);
        return false;
    }
    if (!in(w.nuc_d, 1, lens[w.mono_c])) {
        *why = format("names nucleotide %d of monomer %d, expected 1..%d", w.nuc_d, w.mono_c, lens[w.mono_c]);
        return false;
    }
    return true;
}

// Lengths of the monomer frames 1..count (index = monomer), -1 without a model.
std::vector<int> monomer_lengths(const frame_t* frames, int nframes, int count) {
    std::vector<int> lens(static_cast<std::size_t>(count) + 1, -1);
    for (int k = 1; k <= count && k < nframes; k++) lens[k] = frames[k].has_3D ? frames[k].len : -1;
    return lens;
}

// Applies the pairings of records 1..count to the monomer frames (frame k is
// monomer k): first every first word, each moving one monomer, then every
// second word, each moving a group. Returns 1 when a group was moved.
int pair_monomers(frame_t* frames, int nframes, const mono_rec* monos, int count) {
    // Record order matters: with first words 1-2 and then 2-3, monomer 3 is placed against the
    // moved monomer 2, while the reverse order would place it against the old position. The second
    // words wait for all the first ones because a group keeps its inner shape when it moves.
    const std::vector<int> lens = monomer_lengths(frames, nframes, count);
    for (int k = 1; k <= count; k++) {
        const pairing_word& w = monos[k].word1;
        if (w.no_align != 0) continue;
        std::string why;
        if (!word_fits(w, count, lens, &why)) {
            std::fprintf(stderr, "first pairing word of monomer %d not applied: it %s\n", k, why.c_str());
            continue;
        }
        pmX = &frames[w.mono_a];
        pmY = &frames[w.mono_c];
        pmX->bp_align_pair = w.nuc_b;
        pmY->bp_align_pair = w.nuc_d;
        basepair_alignmentCDEF();
    }
    int moved = 0;
    for (int k = 1; k <= count; k++) {
        const pairing_word& w = monos[k].word2;
        // A zero mono_a marks a record without a second word, so it is passed over without a
        // message.
        if (w.no_align != 0 || w.mono_a == 0) continue;
        if (w.mono_a > count || w.mono_c > count) break;
        std::string why;
        if (!word_fits(w, count, lens, &why)) {
            std::fprintf(stderr, "second pairing word of monomer %d not applied: it %s\n", k, why.c_str());
            continue;
        }
        pmX = &frames[w.mono_a];
        pmY = &frames[w.mono_c];
        pmX->bp_align_pair = w.nuc_b;
        pmY->bp_align_pair = w.nuc_d;
        const int g = monos[w.mono_c].group;
        // The group is the unbroken run of records around mono_c with its group number. With
        // groups 1,1,2,2,3 and mono_c = 4 the range becomes 3..4; an equal number beyond a
        // different one is not reached.
        Ygroup_start = Ygroup_end = w.mono_c;
        while (Ygroup_start > 1 && monos[Ygroup_start - 1].group == g) Ygroup_start--;
        while (Ygroup_end < count && monos[Ygroup_end + 1].group == g) Ygroup_end++;
        if (align_monomer_group(frames, nframes)) moved = 1;
    }
    return moved;
}

}  // namespace

// Stops at the first word that does not fit. Record 0 is unused, so five records mean four
// monomers, and lens is indexed the same way.
int check_pairing_words(const std::vector<mono_rec>& monos, const std::vector<int>& lens, const std::string& source,
                        const std::vector<int>* line_of, std::string* why) {
    const int count = static_cast<int>(monos.size()) - 1;
    for (int k = 1; k <= count; k++) {
        const mono_rec& m = monos[k];
        // These conditions match the skips in pair_monomers, so a word that would not be applied
        // cannot cause a refusal.
        const bool use1 = m.word1.no_align == 0;
        const bool use2 = m.word2.no_align == 0 && m.word2.mono_a != 0;
        for (int which = 1; which <= 2; which++) {
            if (!(which == 1 ? use1 : use2)) continue;
            std::string w;
            if (!word_fits(which == 1 ? m.word1 : m.word2, count, lens, &w)) {
                const std::string where =
                    line_of && k < static_cast<int>(line_of->size())
                        ? format("TPL file '%s', line %d", source.c_str(), (*line_of)[k])
                        : format("TPL file '%s'", source.c_str());
                *why = where + format(": the %s pairing word of monomer %d ", which == 1 ? "first" : "second", k) +
                       w + ".";
                return 0;
            }
        }
    }
    return 1;
}

int construct_tecto(const std::vector<mono_rec>& monos, const std::string& tpl_dir, const std::string& source,
                    const std::vector<int>* line_of) {
    const int count = static_cast<int>(monos.size()) - 1;
    // The upper limit also keeps install_tecto_assembly inside the mono table, whose last record
    // is 499.
    if (count < 1 || count > MAX_MONOMERS) return 0;
    std::fprintf(stderr, "tpl_file.directory = %s\n", tpl_dir.c_str());
    const std::string mono_dir = monomer_dir_of(tpl_dir);
    std::fprintf(stderr, "mono_directory = %s\n", mono_dir.c_str());

    // Every monomer is read, every word checked and the monomers paired
    // before slot C changes.
    std::vector<frame_t> frames(static_cast<std::size_t>(count) + 1);
    std::vector<int> lens(static_cast<std::size_t>(count) + 1, -1);
    for (int k = 1; k <= count; k++) {
        // The length is bounded by the field because a name that fills it has no terminating NUL.
        const std::string file(monos[k].file, strnlen(monos[k].file, sizeof monos[k].file));
        if (!is_plain_file_name(file)) {
            confirm_msg(BAD_FILE_NAME_TEXT);
            return 0;
        }
        if (!get_model(&frames[k], mono_dir + "/" + file)) return 0;
        // pair_ok asks for the same len + 2 records; testing here gives the user a message instead
        // of a pairing that is silently left out.
        if (!frames[k].has_3D || frames[k].nucs.size() < static_cast<std::size_t>(frames[k].len) + 2) {
            confirm_msg(format("The monomer model '%s/%s' has no 3D model.", mono_dir.c_str(), file.c_str()));
            return 0;
        }
        lens[k] = frames[k].len;
    }
    std::string why;
    // This check has the real lengths, so it catches nucleotide numbers past the end of a monomer.
    // Without a source the folder stands in for the file name in the message.
    if (!check_pairing_words(monos, lens, source.empty() ? tpl_dir : source, line_of, &why)) {
        confirm_msg(why);
        return 0;
    }
    // The result is not needed, as the install that follows announces the slot whether or not a
    // group moved.
    pair_monomers(frames.data(), count + 1, monos.data(), count);
    install_tecto_assembly(std::move(frames), monos);
    return 1;
}

void install_tecto_assembly(std::vector<frame_t> frames, const std::vector<mono_rec>& monos) {
    const int count = static_cast<int>(monos.size()) - 1;
    // Clearing the whole table removes records of a longer assembly: after 12 monomers, loading 5
    // leaves 6..12 zero.
    std::memset(mono, 0, sizeof mono);
    for (int k = 1; k <= count; k++) mono[k] = monos[k];
    mono_count = count;
    slot_record rec;
    rec.frames = std::move(frames);
    if (!rec.frames.empty()) init_model(&rec.frames[0]);
    // Frame 0 holds no monomer, so the first one that can be current is 1.
    rec.current = 1;
    rec.source = slot_source::tecto;
    commit_slot_load(2, std::move(rec));
}

int load_TPL_path(const std::string& path, const std::string& tpl_dir, const std::string& name, int display,
                  int apply) {
    std::string text;
    if (!read_file(path, &text)) {
        std::fprintf(stderr, "The TPL file %s nonexistent!\n", name.c_str());
        return 0;
    }
    tpl_contents tpl;
    const int good = read_TPL_text(text, path, &tpl);
    // Display takes precedence: with both flags set nothing is built. With neither set the file is
    // only checked, and a bad one is reported through the return value alone.
    if (display || !apply) {
        if (display && !good) confirm_msg(tpl.error);
        return good;
    }
    if (!good) {
        confirm_msg(tpl.error);
        return 0;
    }
    // Words that name a monomer outside the file are refused before any
    // monomer is read.
    std::vector<int> big(tpl.monos.size(), 0x7fffffff);
    std::string why;
    // The entries of big are larger than any real length, so only monomer numbers and nucleotide
    // numbers below 1 can fail at this stage.
    if (!check_pairing_words(tpl.monos, big, path, &tpl.line_of, &why)) {
        confirm_msg(why);
        return 0;
    }
    return construct_tecto(tpl.monos, tpl_dir, path, &tpl.line_of);
}

int load_TPL_file(std::string* display_path) {
    const std::string& name = tpl_file.selected;
    const int display = TPL_display_flag, apply = TPL_apply_flag;
    // Cleared before the name is tested, so a refused name leaves no request pending for the next
    // call.
    TPL_display_flag = TPL_apply_flag = 0;
    if (tpl_file.status != 2 && !is_plain_file_name(name)) {
        confirm_msg(BAD_FILE_NAME_TEXT);
        return 0;
    }
    // A typed name is used as the path just as it stands, while a listed one is joined to its
    // folder. The monomer models are looked up from tpl_file.directory in both cases.
    const std::string path = tpl_file.status == 2 ? name : tpl_file.directory + "/" + name;
    const int done = load_TPL_path(path, tpl_file.directory, name, display, apply);
    if (done && display && display_path) *display_path = path;
    return done;
}

// Works on the frames in the slot itself. A word that does not fit is reported on standard error
// and skipped, where construct_tecto would refuse the whole assembly.
void do_tecto_pairing() {
    if (!Model[2] || mono_count < 1) return;
    if (pair_monomers(Model[2], nBPL[2], mono, mono_count)) slot_changed(2, slot_change::aligned);
}

// With n = 1, a word with nuc_b 10 and nuc_d 5 becomes 12 and 6 when s is 1, and 11 and 5
// otherwise. No range is tested here; pair_monomers does that against the lengths at the next
// pairing.
void update_MONOintra_group_array(int s, int n) {
    for (int k = 1; k <= mono_count; k++) {
        pairing_word& w = mono[k].word1;
        if (s == 1) {
            w.nuc_b += 2 * n;
            w.nuc_d += n;
        } else {
            w.nuc_b += n;
        }
    }
}

void update_MONOinter_group_array(int n) {
    for (int k = 1; k <= mono_count; k++) {
        pairing_word& w = mono[k].word2;
        // Zero means no second word; shifting it would produce a number that looks like a real
        // nucleotide.
        if (w.nuc_b == 0) continue;
        w.nuc_b += 2 * n;
        w.nuc_d += 2 * n;
    }
}

void update_interGroup_array(int n) {
    for (int k = 1; k <= mono_count; k++) {
        pairing_word& w = mono[k].word2;
        if (w.nuc_b == 0) continue;
        // Only the smaller number is shifted, and nuc_d when they are equal. For n = 3, 5 and 20
        // become 8 and 20, and 20 and 5 become 20 and 8.
        if (w.nuc_b < w.nuc_d) w.nuc_b += n;
        else w.nuc_d += n;
    }
}

int interchain_contacts(float cutoff) {
    struct heavy_atom {
        int monomer;
        const float* pos;
    };
    // The entries point into the frames of slot C, so those must not change while the list is in
    // use.
    std::vector<heavy_atom> atoms;
    for (int k = 1; k <= mono_count && k < nBPL[2]; k++) {
        const frame_t& f = Model[2][k];
        if (!f.has_3D) continue;
        const int last = std::min(f.len, static_cast<int>(f.nucs.size()) - 1);
        for (int i = 1; i <= last; i++) {
            const nuc_rec& n = f.nucs[i];
            for (int a = 0; a < n.atom_count && a < MAX_NUC_ATOMS; a++) {
                if (!hydrogen_test(field_text(n.atoms[a].name))) atoms.push_back({k, n.atoms[a].pos});
            }
        }
    }
    // Comparing squares avoids a root for each pair. A pair exactly at the cutoff is not counted.
    const float c2 = cutoff * cutoff;
    int n = 0;
    for (std::size_t i = 0; i < atoms.size(); i++) {
        // Starting at i + 1 counts a pair once. The work grows with the square of the atom count:
        // 3000 atoms give about 4.5 million pairs.
        for (std::size_t j = i + 1; j < atoms.size(); j++) {
            if (atoms[i].monomer == atoms[j].monomer) continue;
            const float* p = atoms[i].pos;
            const float* q = atoms[j].pos;
            const float dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
            if (dx * dx + dy * dy + dz * dz < c2) n++;
        }
    }
    return n;
}
