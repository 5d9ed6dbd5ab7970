// Dihedral constraint lists and DHC files.
#include "modelling/dihedral_constraints.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "model/bounded_lists.h"
#include "model/dir_paths.h"
#include "model/file_io.h"
#include "model/model_files.h"
#include "model/model_store.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "modelling/backbone_dihedrals.h"
#include "modelling/model_export.h"
#include "modelling/structure_levels.h"

// Constraints pass through two lists of the frame: a typed entry or file line is parsed and
// checked into pending_dihedrals, and accepting moves the whole batch into dihedrals. A motif
// takes one step more, since its entries stay pending until a picked base gives them their
// nucleotide numbers. The label text kept in each record is what deletion searches for and what a
// saved file holds. Functions that can fail show a message themselves and return 0, so callers
// need only the result. The mode functions set the frame's pick and mode words that go with these
// steps.
const char* const DHC_DIR = "Strandweave/Dihedral_Constraints";

namespace {

int bounded(int n, int cap) { return std::clamp(n, 0, cap); }

bool blank_line(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// The k of "<stem>.dhc_<k>", -1 for any other name.
long dhc_number(const std::string& entry, const std::string& stem) {
    // The digits must follow the whole head: for stem "a_b", "a_b.dhc_12" gives 12, while
    // "a_b.dhc_" and "a_b.dhc_1x" give -1.
    const std::string head = stem + ".dhc_";
    if (entry.size() <= head.size() || entry.compare(0, head.size(), head) != 0) return -1;
    const std::string k = entry.substr(head.size());
    // At most nine digits, so that neither the conversion nor the later + 1 can overflow a long.
    if (k.size() > 9 || !std::all_of(k.begin(), k.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return -1;
    return std::atol(k.c_str());
}

}  // namespace

// Any kind other than the two motif kinds falls through to the folder of saved lists.
std::string dhc_folder(int kind) {
    if (kind == dhc_user_motif) return USER_MOTIFS_DIR;
    if (kind == dhc_sample_motif) return SAMPLE_DIR + "/Dihedral_Motifs";
    return DHC_DIR;
}

// Both checks come before the record is built, so a refused entry leaves the pending list as it
// was.
int convert_dhc_spec(frame_t* f, int n, const std::string& angle, double value) {
    if (!base_in_level(f, n)) {
        const bool subset = f->level == 2 && f->selected_subset();
        confirm_msg(format("nuc_no %d not in current %s", n, subset ? "subset" : "branch"));
        return 0;
    }
    if (dihedral_code(angle.c_str()) < 0) {
        confirm_msg("angle_name '" + angle + "' unknown");
        return 0;
    }
    dihedral_rec d{};
    d.nucleotide = n;
    set_field_text(d.angle, angle);
    d.value = static_cast<float>(value);
    // The label is made from the float just stored but rounded to one decimal: -60.27 stays in
    // value while the label reads "-60.3".
    set_field_text(d.text, dhc_label(n, angle, d.value));
    if (!bounded_append(f->pending_dihedrals, f->npending_dihedrals, d, "pending dihedral constraint")) return 0;
    return 1;
}

namespace {

// Shared by typed entries and file lines; motif only tells the parser to pass over the base
// letter, which is not used here.
int dhc_line(frame_t* f, const std::string& line, bool motif) {
    dhc_entry e;
    if (!parse_dhc_entry(line, motif, &e)) {
        confirm_msg("Error in dhc specification format!\n" + line);
        return 0;
    }
    return convert_dhc_spec(f, e.n, e.angle, e.value);
}

}  // namespace

int get_new_dhc(frame_t* f, const std::string& line) { return dhc_line(f, line, false); }

int read_dhc_text(frame_t* f, const std::string& text, int kind) {
    // Cleared before the first line, so the old entries are gone even when every new line is
    // refused.
    f->npending_dihedrals = 0;
    int added = 0;
    for (const std::string& line : split_lines(text))
        if (!blank_line(line)) added += dhc_line(f, line, kind != dhc_saved);
    return added;
}

// "hairpin.GAAA" gives "GAAA"; a saved list "x.dhc_3" gives "dhc_3", and a name ending in '.'
// gives an empty string.
std::string motif_sequence_of(const std::string& entry) {
    const std::size_t dot = entry.rfind('.');
    return dot == std::string::npos ? std::string() : entry.substr(dot + 1);
}

int file_to_selectionlist(frame_t* f, int kind, const std::string& entry) {
    const std::string path = dhc_folder(kind) + "/" + entry;
    std::string text, err;
    // The name is checked before the file is opened. This return and the next leave the pending
    // list and dhc_text untouched.
    if (!is_plain_file_name(entry)) {
        confirm_msg("Cannot read '" + entry + "': " + BAD_FILE_NAME_TEXT);
        return 0;
    }
    if (!read_file(path, &text, &err)) {
        confirm_msg("Cannot read the file '" + path + "': " + err);
        return 0;
    }
    const std::string motif = motif_sequence_of(entry);
    // A saved list counts as read even when some of its lines were refused; those are skipped with
    // their own messages.
    if (kind == dhc_saved) {
        read_dhc_text(f, text, kind);
        set_field_text(f->dhc_text, motif);
        return 1;
    }
    // A motif is read whole, six rows to each base its name gives, or
    // leaves nothing pending.
    f->npending_dihedrals = 0;
    // Checked before any row is parsed. At six rows to a base, 8 bases need 48 of the 50 pending
    // places, and 9 would need 54.
    std::string fault = motif_rows_fault(text, motif, path);
    if (fault.empty() && 6 * motif.size() > MAX_PENDING_DIHEDRALS)
        fault = format("Motif file '%s': %zu bases, more than the %d the pending list holds.", path.c_str(),
                       motif.size(), MAX_PENDING_DIHEDRALS / 6);
    if (!fault.empty()) {
        confirm_msg(fault);
        return 0;
    }
    // A smaller count means some row was refused; the rows around it are already pending by then
    // and must go too.
    if (read_dhc_text(f, text, kind) != static_cast<int>(6 * motif.size())) {
        f->npending_dihedrals = 0;  // a row was refused, with its message
        return 0;
    }
    set_field_text(f->dhc_text, motif);
    return 1;
}

int accept_dhcs(frame_t* f, int kind) {
    const int pending = bounded(f->npending_dihedrals, MAX_PENDING_DIHEDRALS);
    // In an add mode an empty pending list passes on and returns 1 with the list unchanged.
    if (!f->dhc_mode2 && pending == 0) return 0;
    // The entries stay pending here, because place_dhc_motif needs them together with the sequence
    // in dhc_text.
    if ((kind == dhc_user_motif || kind == dhc_sample_motif) && pending > 0) {
        f->dhc_motif_pick = f->keep_picking = f->base_pick = 1;
        f->npicks = 0;
        set_status_text(status_line::mode,
                        "Pick starting base\nfor selected motif\nseq: " + field_text(f->dhc_text));
        return 2;
    }
    const int have = bounded(f->ndihedrals, MAX_DIHEDRALS);
    // Tested on the total before copying, so a batch joins whole or not at all.
    if (have + pending > MAX_DIHEDRALS) {
        confirm_msg(format("No room for the new dihedral constraints:\nthe frame holds %d.", MAX_DIHEDRALS));
        return 0;
    }
    std::copy(f->pending_dihedrals, f->pending_dihedrals + pending, f->dihedrals + have);
    f->ndihedrals = have + pending;
    f->npending_dihedrals = 0;
    f->natoms_picked = 0;
    return 1;
}

int place_dhc_motif(frame_t* f, int b) {
    const std::string motif = field_text(f->dhc_text);
    const int n = static_cast<int>(motif.size());
    // Six entries to each base of the motif, none past the chain's end.
    const bool fits = n >= 1 && b >= 1 && b + n - 1 <= f->len &&
                      static_cast<std::size_t>(b - 1 + n) <= f->sequence.size() && f->npending_dihedrals == 6 * n;
    // fits is tested first because the comparison reads n letters from b - 1 (bases count from 1,
    // the string from 0).
    if (!fits || motif.compare(0, n, f->sequence.data() + b - 1, n) != 0) {
        confirm_msg("Error in motif segment starting base!");
        return 0;
    }
    const int pending = bounded(f->npending_dihedrals, MAX_PENDING_DIHEDRALS);
    const int have = bounded(f->ndihedrals, MAX_DIHEDRALS);
    if (have + pending > MAX_DIHEDRALS) {
        confirm_msg(format("No room for the motif's dihedral constraints:\nthe frame holds %d.", MAX_DIHEDRALS));
        return 0;
    }
    confirm_msg(format("starting base is '%c'", f->sequence[b - 1]));
    for (int i = 0; i < pending; i++) {
        // The label keeps what follows its number: the key writer reads it.
        dihedral_rec d = f->pending_dihedrals[i];
        const std::string text = field_text(d.text);
        const std::size_t colon = text.find(':');
        // Integer division gives six entries to a base: with b = 5, entries 0-5 go to nucleotide 5
        // and 6-11 to nucleotide 6. A label "1:alpha:-62.0" becomes "5:alpha:-62.0", so number and
        // label agree.
        d.nucleotide = b + i / 6;
        set_field_text(d.text, std::to_string(d.nucleotide) + (colon == std::string::npos ? "" : text.substr(colon)));
        f->dihedrals[have + i] = d;
    }
    f->ndihedrals = have + pending;
    f->npending_dihedrals = 0;
    // The pick words drop only after success; a wrong base returns earlier, leaving the motif
    // ready for another pick.
    f->dhc_motif_pick = f->keep_picking = f->base_pick = f->npicks = 0;
    set_status_text(status_line::mode, format("Dihedral motif sequence\n'%s' accepted\nat base # %d", motif.c_str(), b));
    return 1;
}

void cancel_dhcs(frame_t* f) { f->npending_dihedrals = 0; }

// Labels must match exactly, and the first match wins when two are equal. index is written only on
// success.
int get_dhc_no(const frame_t* f, const std::string& label, int* index) {
    for (int k = 0; k < bounded(f->ndihedrals, MAX_DIHEDRALS); k++) {
        if (field_text(f->dihedrals[k].text) == label) {
            *index = k;
            return 1;
        }
    }
    return 0;
}

int delete_dhc(frame_t* f, const std::string& label) {
    int k;
    if (!get_dhc_no(f, label, &k)) {
        confirm_msg("Error in get_dhc_no().");
        return 0;
    }
    const int n = bounded(f->ndihedrals, MAX_DIHEDRALS);
    // Copying towards the front is valid for overlapping ranges. With n = 4 and k = 1, entries 2
    // and 3 move to 1 and 2, and the old last place is then cleared.
    std::copy(f->dihedrals + k + 1, f->dihedrals + n, f->dihedrals + k);
    f->dihedrals[n - 1] = dihedral_rec{};
    f->ndihedrals = n - 1;
    return 1;
}

void set_dhc_mode(frame_t* f, int mode) {
    switch (mode) {
        case 0:  // as opened
            f->atom_pick = f->dhc_mode2 = f->dhc_mode4 = f->dhc_mode5 = f->dhc_mode6 = 0;
            f->npending_dihedrals = 0;
            break;
        case 1:  // add manually
            f->atom_pick = f->dhc_mode2 = 1;
            f->dhc_mode4 = f->dhc_mode5 = f->dhc_mode6 = 0;
            f->npending_dihedrals = 0;
            break;
        // Unlike modes 0 and 1 this keeps what is pending; read_dhc_text does the clearing.
        case 2:  // add from a file: the file's lines replace the pending list
            f->dhc_mode2 = 1;
            f->atom_pick = f->dhc_mode4 = f->dhc_mode5 = f->dhc_mode6 = 0;
            break;
        case 3:  // delete: a selected label goes at once
            f->atom_pick = f->dhc_mode2 = f->dhc_mode5 = 0;
            f->dhc_mode4 = f->dhc_mode6 = 1;
            break;
        default: break;
    }
}

// Goes further than mode 0: a motif waiting for its base, the picks made so far and dhc_render are
// dropped as well.
void quit_dhc_mode(frame_t* f) {
    f->atom_pick = f->natoms_picked = f->dhc_mode2 = f->dhc_mode4 = f->dhc_mode5 = f->dhc_mode6 = 0;
    f->keep_picking = f->npending_dihedrals = f->dhc_motif_pick = f->base_pick = f->npicks = f->dhc_render = 0;
}

std::string dhc_file_stem(int slot) {
    const std::string name = slot >= 0 && slot < NSLOTS ? BPL_name[slot] : std::string();
    return name + "_" + export_list_name(slot);
}

std::string create_dhc_filename(const std::string& stem, const std::vector<std::string>& entries) {
    long next = 0;
    // Other names give -1 and so leave next at 0. With numbers 0 and 2 present the result is 3;
    // gaps are not filled.
    for (const std::string& e : entries) next = std::max(next, dhc_number(e, stem) + 1);
    return stem + ".dhc_" + std::to_string(next);
}

int mk_dir_Dihedral_Constraints() {
    // The parent comes first, since the second folder lies inside it.
    if (!make_folder_or_report("./Strandweave", "Strandweave")) return 0;
    return make_folder_or_report(DHC_DIR, DHC_DIR) ? 1 : 0;
}

int save_current_dhc_list(const frame_t& f, const std::string& stem, const std::vector<std::string>& entries) {
    if (!mk_dir_Dihedral_Constraints()) {
        confirm_msg("Error in mk_dir_Dihedral_Constraints()!");
        return 0;
    }
    std::string text;
    // Only labels are written, so a list read back has its values rounded to one decimal.
    for (int k = 0; k < bounded(f.ndihedrals, MAX_DIHEDRALS); k++) text += field_text(f.dihedrals[k].text) + "\n";
    // A saved list is never replaced: a number another program took since
    // the folder was listed passes to the next.
    std::vector<std::string> taken = entries;
    for (int attempt = 0; attempt < 1000; attempt++) {
        const std::string name = create_dhc_filename(stem, taken);
        const std::string path = std::string(DHC_DIR) + "/" + name;
        if (!is_plain_file_name(name)) {
            confirm_msg("Cannot write '" + name + "': " + BAD_FILE_NAME_TEXT);
            return 0;
        }
        std::string err;
        bool exists = false;
        if (write_file_new(path, text, &err, &exists)) {
            confirm_msg("Current dhc list saved in\n'" + path + "'");
            return 1;
        }
        // Only a name already taken is worth another try; any other error ends the save.
        if (!exists) {
            confirm_msg("Could not save the dhc list in\n'" + path + "':\n" + err);
            return 0;
        }
        // Adding the taken name makes the next round choose a higher number, although the caller's
        // listing is out of date.
        taken.push_back(name);
    }
    confirm_msg("Could not save the dhc list: no free number for '" + stem + "'.");
    return 0;
}
