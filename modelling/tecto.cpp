// Tecto assemblies: TPL reader, monomer loading and pairing, pairing-word
// updates, tecto model files and the tecto PDB file.
#include "modelling/tecto.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "model/file_io.h"
#include "model/geometry.h"
#include "model/model_files.h"
#include "model/model_store.h"
#include "model/pdb_writer.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "modelling/nucleotides.h"
#include "modelling/tecto_align.h"

// Builds, saves, reloads and exports an assembly of monomer frames held in slot C, with the
// parallel table mono holding each monomer's file, group and pairing words. A TPL text is decoded
// into records, the monomer models are loaded into local frames and the words checked against
// their lengths, and then install_assembly replaces slot C and do_tecto_pairing aligns the frames.
// A saved model takes the shorter path: its image is parsed, the frames rebuilt and installed,
// with no pairing run. Both paths work on locals until nothing can be refused any more, so a
// failed load keeps the current assembly. Model[2], nBPL[2], mono and mono_count must agree:
// monomer k is frame k and record k, and nBPL[2] is mono_count + 1.
mono_rec mono[MONO_TABLE_SIZE];
int mono_count = 0;
// save_tecto_array and load_TECTO_path set this once they have succeeded; construct_tecto leaves
// it alone.
tecto_hdr_rec tecto_hdr;

const char* const TECTO_MODELS_DIR = "./Strandweave/Tecto3DModels";

tecto_file_choice tpl_file;
tecto_file_choice TECTOmodel_file;
int TPL_display_flag = 0;
int TPL_apply_flag = 0;

namespace {

const char* const BAD_NAME_TEXT =
    "Invalid file name: a name must not be empty and must not hold '/', '..' or control "
    "characters.";

// The smallest body of a monomer: the frame record alone.
constexpr std::size_t MIN_BODY = frame_rec_image_size;

// A whole decimal integer of at most nine digits, optionally signed.
bool parse_int(const std::string& s, int* v) {
    if (s.empty()) return false;
    std::size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
    // A sign with no digit after it is refused. Nine digits give at most 999999999, which fits a
    // 32-bit int, so atoi below cannot overflow.
    if (i == s.size() || s.size() - i > 9) return false;
    for (std::size_t k = i; k < s.size(); k++) {
        if (s[k] < '0' || s[k] > '9') return false;
    }
    *v = std::atoi(s.c_str());
    return true;
}

// Splits at runs of blanks and tabs; leading and trailing ones yield no empty words, and a blank
// line gives an empty list.
std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> w;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') j++;
        if (j > i) w.push_back(line.substr(i, j - i));
        i = j;
    }
    return w;
}

// The monomer folder is a sibling of the TPL folder: "data/TPL" gives "data/3DModels". A name
// without a slash gives "3DModels" in the current directory, and "data/TPL/" gives
// "data/TPL/3DModels", as only the part after the last slash is replaced.
std::string monomer_dir_of(const std::string& tpl_dir) {
    const std::size_t slash = tpl_dir.rfind('/');
    return (slash == std::string::npos ? std::string() : tpl_dir.substr(0, slash + 1)) + "3DModels";
}

// The -1 for a missing frame or one without 3D makes the range 1..len empty, so word_fits refuses
// every nucleotide of that monomer.
int len_of_monomer(int k) {
    if (!Model[2] || k < 1 || k >= nBPL[2]) return -1;
    const frame_t& f = Model[2][k];
    return f.has_3D ? f.len : -1;
}

// lens must have an entry for each of 0..count. The message is a fragment ("names ...") that each
// caller completes with its own subject.
bool word_fits(const pairing_word& w, int count, const std::vector<int>& lens, std::string* why) {
    auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    // The monomer numbers are tested first because they index lens below. When both are out of
    // range the message names mono_a.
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

// Lengths of the monomers of slot C (index = monomer), -1 without a model.
std::vector<int> slot_lengths() {
    std::vector<int> lens(static_cast<std::size_t>(mono_count) + 1, -1);
    for (int k = 1; k <= mono_count; k++) lens[k] = len_of_monomer(k);
    return lens;
}

// Takes the frames over by moving them, so the caller's vector is spent afterwards. Entry 0 of
// both vectors is the unused one, and count must already be within MAX_MONOMERS because the
// records go into the fixed table mono. Nothing here can refuse, so every check belongs before the
// call.
void install_assembly(std::vector<frame_t>& frames, const std::vector<mono_rec>& monos) {
    const int count = static_cast<int>(monos.size()) - 1;
    delete_model(2);
    Model[2] = new frame_t[count + 1]();
    init_model(&Model[2][0]);
    for (int k = 1; k <= count; k++) Model[2][k] = std::move(frames[k]);
    // Frame 0 is counted too: three monomers give nBPL[2] = 4.
    nBPL[2] = count + 1;
    Frame[2] = 1;
    // Clearing the whole table keeps records of a larger previous assembly from staying behind the
    // new count.
    std::memset(mono, 0, sizeof mono);
    for (int k = 1; k <= count; k++) mono[k] = monos[k];
    mono_count = count;
}

// Header, table and bodies without the rebuild of the frames.
bool parse_tecto_image(byte_reader& b, tecto_hdr_rec* hdr, std::vector<mono_rec>* monos,
                       std::vector<frame_t>* frames, std::string* why) {
    // The outputs are filled as parsing goes on, so after a false return they may hold part of an
    // image and must be dropped.
    if (!b.has(tecto_hdr_rec_image_size)) {
        *why = "truncated in the header";
        return false;
    }
    read_tecto_hdr_rec(b, *hdr);
    const int count = hdr->count;
    if (count < 1 || count > MAX_MONOMERS) {
        *why = format("monomer count is %d, expected 1..%d", count, MAX_MONOMERS);
        return false;
    }
    // The count comes from the file, so it is held against the bytes really present before the
    // tables are sized by it. This is only a lower bound, a record and a bare frame record per
    // monomer; read_3DM_body still checks each body.
    const std::uint64_t need = static_cast<std::uint64_t>(count) * (mono_rec_image_size + MIN_BODY);
    if (need > b.remaining()) {
        *why = format("truncated: %zu bytes after the header, at least %llu needed for %d monomers", b.remaining(),
                      static_cast<unsigned long long>(need), count);
        return false;
    }
    hdr->name[sizeof hdr->name - 1] = '\0';  // a name of 52 characters is cut to 51
    monos->assign(static_cast<std::size_t>(count) + 1, mono_rec{});
    for (int k = 1; k <= count; k++) {
        mono_rec& m = (*monos)[k];
        read_mono_rec(b, m);
        // The name is later used as a C string, so a field filled to its last byte without a NUL
        // is refused rather than cut.
        if (strnlen(m.file, sizeof m.file) == sizeof m.file) {
            *why = format("monomer %d: the 3DM file name is not NUL-terminated", k);
            return false;
        }
    }
    frames->clear();
    frames->resize(static_cast<std::size_t>(count) + 1);
    for (int k = 1; k <= count; k++) {
        std::string w;
        if (!read_3DM_body(b, (*frames)[k], &w)) {
            *why = format("monomer %d: ", k) + w;
            return false;
        }
    }
    // The bodies must use up the image exactly; leftover bytes mean the count and the contents
    // disagree.
    if (b.remaining() != 0) {
        *why = format("%zu bytes after the last monomer", b.remaining());
        return false;
    }
    return true;
}

}  // namespace

// ---- TPL files ----------------------------------------------------------------

int decode_pairing_word(const std::string& text, pairing_word* w, std::string* why) {
    pairing_word r{};
    std::string t = text;
    // Only a leading '*' sets no_align, but the erase below removes every '*', so one further in
    // is dropped without effect.
    if (!t.empty() && t[0] == '*') r.no_align = 1;
    t.erase(std::remove(t.begin(), t.end(), '*'), t.end());
    // The separators are searched in order, each after the one before. "*1:5-2:12" becomes
    // "1:5-2:12" with c1 = 1, dash = 3 and c2 = 5, which gives 1, 5, 2 and 12. A separator not
    // found is passed on as npos, since npos + 1 would wrap to 0 and restart the search at the
    // front.
    const std::size_t c1 = t.find(':');
    const std::size_t dash = c1 == std::string::npos ? c1 : t.find('-', c1 + 1);
    const std::size_t c2 = dash == std::string::npos ? dash : t.find(':', dash + 1);
    if (c1 == std::string::npos || dash == std::string::npos || c2 == std::string::npos) {
        *why = format("pairing word '%s' lacks a separator (expected a:b-c:d)", text.c_str());
        return 0;
    }
    int a, b, c, d;
    // All four parts are parsed before *w is assigned, so a bad word leaves the caller's record
    // unchanged. An empty part, as in "1:-2:3", fails here as not a number.
    if (!parse_int(t.substr(0, c1), &a) || !parse_int(t.substr(c1 + 1, dash - c1 - 1), &b) ||
        !parse_int(t.substr(dash + 1, c2 - dash - 1), &c) || !parse_int(t.substr(c2 + 1), &d)) {
        *why = format("pairing word '%s' holds a part that is not a number (expected a:b-c:d)", text.c_str());
        return 0;
    }
    r.mono_a = a;
    r.nuc_b = b;
    r.mono_c = c;
    r.nuc_d = d;
    *w = r;
    return 1;
}

int decode_pairing_words(mono_rec* m, const std::string& word1, const std::string& word2, std::string* why) {
    pairing_word w1, w2;
    // Both words are decoded into locals first, so the record gets both or neither.
    if (!decode_pairing_word(word1, &w1, why) || !decode_pairing_word(word2, &w2, why)) return 0;
    m->word1 = w1;
    m->word2 = w2;
    return 1;
}

int read_TPL_text(const std::string& text, const std::string& source, tpl_contents* tpl) {
    // Entry 0 of monos and line_of is a filler that makes the index equal the monomer number; the
    // two vectors must grow together. After a failure they still hold the lines read before the
    // bad one.
    tpl->source = source;
    tpl->monos.assign(1, mono_rec{});
    tpl->line_of.assign(1, 0);
    tpl->error.clear();
    const std::vector<std::string> lines = split_lines(text);
    for (std::size_t l = 0; l < lines.size(); l++) {
        const std::string& line = lines[l];
        const int line_no = static_cast<int>(l) + 1;
        if (line.compare(0, 4, "MONO") != 0) continue;
        auto fail = [&](const std::string& what) {
            tpl->error = format("TPL file '%s', line %d: ", source.c_str(), line_no) + what + ".";
            return 0;
        };
        // The size includes the filler entry: with 499 monomers stored it is 500, so the 500th
        // MONO line is the one refused.
        if (static_cast<int>(tpl->monos.size()) > MAX_MONOMERS) {
            return fail(format("more than %d MONO lines", MAX_MONOMERS));
        }
        const std::vector<std::string> w = words_of(line);
        // Words after the sixth are ignored.
        if (w.size() < 6) {
            return fail("expected MONO, the id, the 3DM file name, the group id and two pairing words");
        }
        mono_rec m{};
        if (!parse_int(w[1], &m.id)) return fail("the id '" + w[1] + "' is not a number");
        // The name must be shorter than the field, because the copy below writes no NUL and relies
        // on the zeroed record for it.
        if (!is_plain_file_name(w[2]) || w[2].size() >= sizeof m.file) {
            return fail(format("the 3DM file name '%s' is not a plain name of at most %zu characters", w[2].c_str(),
                               sizeof m.file - 1));
        }
        std::memcpy(m.file, w[2].data(), w[2].size());
        if (!parse_int(w[3], &m.group)) return fail("the group id '" + w[3] + "' is not a number");
        std::string why;
        if (!decode_pairing_words(&m, w[4], w[5], &why)) return fail(why);
        tpl->monos.push_back(m);
        tpl->line_of.push_back(line_no);
    }
    // Size 1 is the filler entry alone.
    if (tpl->monos.size() < 2) {
        tpl->error = format("TPL file '%s' holds no MONO line.", source.c_str());
        return 0;
    }
    return 1;
}

int check_pairing_words(const std::vector<mono_rec>& monos, const std::vector<int>& lens, const std::string& source,
                        const std::vector<int>* line_of, std::string* why) {
    const int count = static_cast<int>(monos.size()) - 1;
    for (int k = 1; k <= count; k++) {
        const mono_rec& m = monos[k];
        const bool use1 = m.word1.no_align == 0;
        // A second word whose first number is 0, such as "0:0-0:0", means there is no second
        // pairing. The first word has no such form; only '*' switches it off.
        const bool use2 = m.word2.no_align == 0 && m.word2.mono_a != 0;
        for (int which = 1; which <= 2; which++) {
            if (!(which == 1 ? use1 : use2)) continue;
            std::string w;
            if (!word_fits(which == 1 ? m.word1 : m.word2, count, lens, &w)) {
                // The line number is given only when line_of covers the record; records that did
                // not come from a TPL text have none.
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
    if (count < 1 || count > MAX_MONOMERS) return 0;
    std::fprintf(stderr, "tpl_file.directory = %s\n", tpl_dir.c_str());
    const std::string mono_dir = monomer_dir_of(tpl_dir);
    std::fprintf(stderr, "mono_directory = %s\n", mono_dir.c_str());

    // Every monomer is read and every word checked before slot C changes.
    std::vector<frame_t> frames(static_cast<std::size_t>(count) + 1);
    std::vector<int> lens(static_cast<std::size_t>(count) + 1, -1);
    for (int k = 1; k <= count; k++) {
        const std::string file(monos[k].file, strnlen(monos[k].file, sizeof monos[k].file));
        if (!is_plain_file_name(file)) {
            confirm_msg(BAD_NAME_TEXT);
            return 0;
        }
        if (!get_model(&frames[k], mono_dir + "/" + file)) return 0;
        // Nucleotides are numbered 1..len, and nucs must also hold an entry before and after them:
        // a frame of 10 needs at least 12 entries.
        if (!frames[k].has_3D || frames[k].nucs.size() < static_cast<std::size_t>(frames[k].len) + 2) {
            confirm_msg(format("The monomer model '%s/%s' has no 3D model.", mono_dir.c_str(), file.c_str()));
            return 0;
        }
        lens[k] = frames[k].len;
    }
    std::string why;
    if (!check_pairing_words(monos, lens, source.empty() ? tpl_dir : source, line_of, &why)) {
        confirm_msg(why);
        return 0;
    }
    // This is the point of no return. Pairing comes after it because do_tecto_pairing works on
    // Model[2] and mono, not on the local frames.
    install_assembly(frames, monos);
    do_tecto_pairing();
    update_sensitivity_graphicsModes();
    return 1;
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
    // Display wins when both flags are set: the text is shown and nothing is built. The text
    // appears even when it is malformed, with the error after it.
    if (display) {
        hooks::call(hooks::show_text_file, path);
        if (!good) confirm_msg(tpl.error);
        return good;
    }
    // With neither flag set the call only tells whether the text parses.
    if (!apply) return good;
    if (!good) {
        confirm_msg(tpl.error);
        return 0;
    }
    // Words that name a monomer outside the file are refused before any
    // monomer is read.
    std::vector<int> big(tpl.monos.size(), 0x7fffffff);
    std::string why;
    if (!check_pairing_words(tpl.monos, big, path, &tpl.line_of, &why)) {
        confirm_msg(why);
        return 0;
    }
    if (!construct_tecto(tpl.monos, tpl_dir, path, &tpl.line_of)) return 0;
    hooks::call(hooks::set_graphics_mode, 11);
    hooks::call(hooks::refresh_scene);
    return 1;
}

void load_TPL_file() {
    const std::string& name = tpl_file.selected;
    const int display = TPL_display_flag, apply = TPL_apply_flag;
    // The request is cleared before any check, so a refused name or a failed load cannot leave a
    // flag set for the next choice.
    TPL_display_flag = TPL_apply_flag = 0;
    // A typed name (status 2) may be a path and is used as it stands; a listed one is joined to
    // the list's folder and so must be a plain name. In both cases the monomer folder is derived
    // from tpl_file.directory.
    if (tpl_file.status != 2 && !is_plain_file_name(name)) {
        confirm_msg(BAD_NAME_TEXT);
        return;
    }
    const std::string path = tpl_file.status == 2 ? name : tpl_file.directory + "/" + name;
    load_TPL_path(path, tpl_file.directory, name, display, apply);
}

// ---- pairing --------------------------------------------------------------------

void do_tecto_pairing() {
    if (!Model[2] || mono_count < 1) return;
    // The words are tested again here because they may have changed since the TPL check, for
    // example through the update_* shifts. One that no longer fits is reported on standard error
    // and skipped, and the pass goes on.
    const std::vector<int> lens = slot_lengths();
    for (int k = 1; k <= mono_count; k++) {
        const pairing_word& w = mono[k].word1;
        if (w.no_align != 0) continue;
        std::string why;
        if (!word_fits(w, mono_count, lens, &why)) {
            std::fprintf(stderr, "first pairing word of monomer %d not applied: it %s\n", k, why.c_str());
            continue;
        }
        // The alignment routines take no arguments: the two frames are handed over in pmX and pmY
        // and the nucleotide to pair in each frame's bp_align_pair, so all of these must be set
        // before the call.
        pmX = &Model[2][w.mono_a];
        pmY = &Model[2][w.mono_c];
        pmX->bp_align_pair = w.nuc_b;
        pmY->bp_align_pair = w.nuc_d;
        basepair_alignmentCDEF();
    }
    // Runs only after every first word has been handled, so the second words meet the frames as
    // the first pass left them.
    for (int k = 1; k <= mono_count; k++) {
        const pairing_word& w = mono[k].word2;
        if (w.no_align != 0 || w.mono_a == 0) continue;
        if (w.mono_a > mono_count || w.mono_c > mono_count) break;
        std::string why;
        if (!word_fits(w, mono_count, lens, &why)) {
            std::fprintf(stderr, "second pairing word of monomer %d not applied: it %s\n", k, why.c_str());
            continue;
        }
        pmX = &Model[2][w.mono_a];
        pmY = &Model[2][w.mono_c];
        pmX->bp_align_pair = w.nuc_b;
        pmY->bp_align_pair = w.nuc_d;
        // The Y side is the unbroken run of records around mono_c with the same group number. With
        // groups 1, 1, 2, 2, 2 and mono_c = 4 the range is 3..5. Records with that number
        // elsewhere in the table are not included, so members of a group must be neighbours.
        const int g = mono[w.mono_c].group;
        Ygroup_start = Ygroup_end = w.mono_c;
        while (Ygroup_start > 1 && mono[Ygroup_start - 1].group == g) Ygroup_start--;
        while (Ygroup_end < mono_count && mono[Ygroup_end + 1].group == g) Ygroup_end++;
        frame_alignmentCDEF();
    }
}

// Only the words change; the frames keep their places until do_tecto_pairing runs again. With s =
// 1 and n = 1 the word 1:5-2:10 becomes 1:7-2:11; with another s only nuc_b moves, giving
// 1:6-2:10.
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
        // A zero nucleotide marks a word that pairs nothing; shifting it would turn it into a
        // seemingly real one.
        if (w.nuc_b == 0) continue;
        w.nuc_b += 2 * n;
        w.nuc_d += 2 * n;
    }
}

void update_interGroup_array(int n) {
    for (int k = 1; k <= mono_count; k++) {
        pairing_word& w = mono[k].word2;
        if (w.nuc_b == 0) continue;
        // Just the smaller nucleotide number moves: with n = 2, 8 and 20 become 10 and 20, while
        // 20 and 8 become 20 and 10. When they are equal nuc_d moves.
        if (w.nuc_b < w.nuc_d) w.nuc_b += n;
        else w.nuc_d += n;
    }
}

// ---- tecto model files ------------------------------------------------------------

int mk_dirs_Tecto3DModels() {
    // The parent comes first, since the sub-folder cannot be made without it; when the parent
    // fails the second call is skipped.
    return make_folder_or_report("./Strandweave", "Strandweave") && make_folder_or_report(TECTO_MODELS_DIR, "Strandweave/Tecto3DModels");
}

int mk_dirs(const std::string& name) {
    if (!is_plain_file_name(name)) return 0;
    const std::string sub = "./Strandweave/" + name;
    return make_folder_or_report("./Strandweave", "Strandweave") && make_folder_or_report(sub, sub);
}

void put_modelTECTO(frame_t* frame, byte_writer& w) {
    // The preparation alters the frame it is given, which is why save_tecto_array passes a copy.
    prepare_3DM_save(frame);
    write_3DM_body(w, *frame);
}

int save_tecto_array(const std::string& name) {
    // nBPL[2] counts the unused frame 0, hence the + 1. The test catches a slot C that holds fewer
    // frames than mono describes.
    if (!Model[2] || mono_count < 1 || nBPL[2] < mono_count + 1) {
        confirm_msg("NO Tecto Model to save!");
        return 0;
    }
    if (!is_plain_file_name(name)) {
        confirm_msg(BAD_NAME_TEXT);
        return 0;
    }
    if (!mk_dirs_Tecto3DModels()) {
        confirm_msg("Error in mk_dirs_Tecto3DModels()!");
        return 0;
    }
    const std::string path = std::string(TECTO_MODELS_DIR) + "/" + name;
    tecto_hdr_rec hdr{};
    // A long name is cut in the header only; the file itself gets the full name. The zeroed header
    // supplies the closing NUL.
    std::memcpy(hdr.name, name.data(), std::min(name.size(), sizeof hdr.name - 1));
    hdr.count = mono_count;

    // The image is made from prepared copies and parsed back before it is
    // written, so a failed save leaves the file and the frames as they were.
    byte_writer w;
    write_tecto_hdr_rec(w, hdr);
    for (int k = 1; k <= mono_count; k++) write_mono_rec(w, mono[k]);
    for (int k = 1; k <= mono_count; k++) {
        auto copy = std::make_unique<frame_t>(Model[2][k]);
        put_modelTECTO(copy.get(), w);
    }
    {
        byte_reader b(w.data());
        tecto_hdr_rec h;
        std::vector<mono_rec> m;
        std::vector<frame_t> f;
        std::string why;
        // The image goes through the same reader that loading uses, so an assembly the loader
        // would refuse is reported here instead of replacing a good file.
        if (!parse_tecto_image(b, &h, &m, &f, &why)) {
            confirm_msg("The tecto model cannot be saved: " + why + ".");
            return 0;
        }
    }
    std::string err;
    if (!write_file_atomic(path, w.data(), &err)) {
        confirm_msg("Cannot write the TECTO model file '" + path + "': " + err);
        return 0;
    }
    // The frames in slot C are prepared only once the file exists, which brings them in line with
    // the copies that were written.
    for (int k = 1; k <= mono_count; k++) prepare_3DM_save(&Model[2][k]);
    tecto_hdr = hdr;
    return 1;
}

// Reads from the reader's current position and does not look at what follows the body, so bodies
// can be read one after another.
bool get_modelTECTO(frame_t* frame, byte_reader& b, std::string* why) {
    if (!read_3DM_body(b, *frame, why)) return false;
    rebuild_loaded_frame(frame);
    do_splinefit(frame);
    return true;
}

bool restore_tecto_array(byte_reader& b, tecto_hdr_rec* hdr, std::vector<mono_rec>* monos,
                         std::vector<frame_t>* frames, std::string* why) {
    // The whole image is parsed before any frame is rebuilt, so a fault in the last monomer is
    // found before that work starts.
    if (!parse_tecto_image(b, hdr, monos, frames, why)) return false;
    for (std::size_t k = 1; k < frames->size(); k++) {
        rebuild_loaded_frame(&(*frames)[k]);
        do_splinefit(&(*frames)[k]);
    }
    return true;
}

int load_TECTO_path(const std::string& directory, const std::string& name) {
    if (!is_plain_file_name(name)) {
        confirm_msg(BAD_NAME_TEXT);
        return 0;
    }
    const std::string path = directory + "/" + name;
    std::string text;
    if (!read_file(path, &text)) {
        std::fprintf(stderr, "The TECTO model file %s nonexistent!\n", name.c_str());
        // Standard error gets the line in either mode; the message is raised only in interactive
        // mode.
        if (interactive_mode_flag) confirm_msg(format("The TECTO model file %s nonexistent!", name.c_str()));
        return 0;
    }
    byte_reader b(text.data(), text.size());
    tecto_hdr_rec hdr{};
    std::vector<mono_rec> monos;
    std::vector<frame_t> frames;
    std::string why;
    if (!restore_tecto_array(b, &hdr, &monos, &frames, &why)) {
        confirm_msg("Bad TECTO model file '" + path + "': " + why + ".");
        return 0;
    }
    // The pairing words are stored but not applied or checked here: the frames come in the places
    // they were saved in.
    install_assembly(frames, monos);
    tecto_hdr = hdr;
    update_sensitivity_graphicsModes();
    hooks::call(hooks::set_graphics_mode, 11);
    hooks::call(hooks::refresh_scene);
    return 1;
}

// The status is not consulted, so a typed name must be a plain one inside the list's folder too,
// unlike a typed TPL name.
void load_TECTOmodel() { load_TECTO_path(TECTOmodel_file.directory, TECTOmodel_file.selected); }

// ---- tecto PDB file -------------------------------------------------------------

int make_pdbFileModelCDEF(int choice) {
    static const char* const flavour[3] = {"tinker", "msi", "std"};
    if (choice < 0 || choice > 2) return 0;
    if (!Model[2] || mono_count < 1 || nBPL[2] < mono_count + 1) {
        confirm_msg("NO Tecto Model!");
        return 0;
    }
    const std::string path = format("TECTO.%s.pdb", flavour[choice]);
    // The text is collected in memory and written at the end, so a refusal part-way leaves no
    // partial file. Atom serials run on through all the chains, while residue numbers start again
    // at 1 in each.
    std::string out;
    int serial = 1;
    for (int k = 1; k <= mono_count; k++) {
        frame_t* f = &Model[2][k];
        if (f->sequence.empty() || f->nucs.size() < static_cast<std::size_t>(f->len) + 2) continue;
        // The letter follows the monomer number, not the number of chains written: if monomer 2 is
        // skipped above, monomer 3 still gets the third letter.
        const char chain = pdb_chain_letter(k - 1);
        if (chain == 0) {
            confirm_msg(format("The tecto PDB file has chain letters for %d monomers only.", k - 1));
            return 0;
        }
        for (int r = 1; r <= f->len; r++) {
            // Positions are refreshed in the frames of slot C themselves, not in copies, so they
            // stay updated after the call, even when it returns 0.
            get_triads(f, r, 'V');
            nuc_rec& n = f->nucs[r];
            const char b = n.base;
            // Any base other than A, C, G or U is written with a blank residue name.
            const std::string res = (b == 'A' || b == 'C' || b == 'G' || b == 'U') ? std::string(1, b) : " ";
            float c1p[3];
            std::memcpy(c1p, f->basepos(0, r), sizeof c1p);
            for (int a = 0; a < n.atom_count && a < MAX_NUC_ATOMS; a++) {
                atom_rec& at = n.atoms[a];
                // The triad atoms define the frame and keep their places, so
                // writing the file again gives the same numbers.
                const bool triad = a == n.triad_atom[0] || a == n.triad_atom[1] || a == n.triad_atom[2];
                for (int c = 0; c < 3; c++) {
                    if (triad) {
                        at.rel[c] = at.pos[c] - c1p[c];
                        continue;
                    }
                    // Turns local coordinates into an offset along the nucleotide's axes, then
                    // adds the origin c1p. With loc (1, 2, 0), first axis (0, 1, 0) and second
                    // axis (-1, 0, 0) the offset is (-2, 1, 0), so an origin of (10, 10, 10) puts
                    // the atom at (8, 11, 10).
                    at.rel[c] = at.loc[0] * n.axes[0][c] + at.loc[1] * n.axes[1][c] + at.loc[2] * n.axes[2][c];
                    at.pos[c] = c1p[c] + at.rel[c];
                }
                // PDB coordinate columns have a fixed width, so a value too wide would shift the
                // rest of the line; the whole export is refused instead.
                if (!pdb_coord_ok(at.pos[0]) || !pdb_coord_ok(at.pos[1]) || !pdb_coord_ok(at.pos[2])) {
                    confirm_msg(format("Monomer %d, nucleotide %d: a coordinate does not fit a PDB file.", k, r));
                    return 0;
                }
                // The name field may be full with no NUL, so its length is bounded by the field
                // size.
                const std::string nm(at.name, strnlen(at.name, sizeof at.name));
                out += pdb_atom_line("ATOM", serial++, fix_atom_name(nm), res, chain, r, at.pos);
            }
        }
        out += "TER\n";
    }
    std::string err;
    if (!write_file_atomic(path, out, &err)) {
        confirm_msg("Cannot write the tecto PDB file '" + path + "': " + err);
        return 0;
    }
    return 1;
}
