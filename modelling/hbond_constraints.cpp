// H-bond constraint lists and hbond files.
#include "modelling/hbond_constraints.h"

#include <algorithm>
#include <cstdio>

#include "model/bounded_lists.h"
#include "model/file_io.h"
#include "model/model_files.h"
#include "model/stem_topology.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "modelling/model_export.h"
#include "modelling/structure_levels.h"

namespace {

// Stored counts pass through here before they limit a loop, so a negative or oversized count
// cannot lead outside a fixed array. With a cap of 100, 130 gives 100 and -1 gives 0.
int bounded(int n, int cap) { return std::clamp(n, 0, cap); }

// Index of the atom named so in nucleotide n, -1 when it has none.
int atom_index(const frame_t* f, int n, const std::string& name) {
    // Nucleotide numbers start at 1, so 0 is refused along with numbers beyond the model.
    if (n < 1 || static_cast<std::size_t>(n) >= f->nucs.size()) return -1;
    const nuc_rec& nuc = f->nucs[n];
    for (int a = 0; a < bounded(nuc.atom_count, MAX_NUC_ATOMS); a++)
        if (field_text(nuc.atoms[a].name) == name) return a;
    return -1;
}

// An empty line counts as blank too, since nothing is found in it.
bool blank_line(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

int convert_hbond_spec(frame_t* f, int n1, const std::string& atom1, int n2, const std::string& atom2) {
    // The text says subset at every level.
    for (int n : {n1, n2}) {
        if (!base_in_level(f, n)) {
            confirm_msg(format("nuc_no %d not in current subset", n));
            return 0;
        }
    }
    const int a1 = atom_index(f, n1, atom1);
    if (a1 < 0) {
        confirm_msg("atom '" + atom1 + "' not in nuc " + std::to_string(n1));
        return 0;
    }
    const int a2 = atom_index(f, n2, atom2);
    if (a2 < 0) {
        confirm_msg("atom '" + atom2 + "' not in nuc " + std::to_string(n2));
        return 0;
    }
    // Zeroed first, so the new constraint starts without a void mark.
    hbond_rec hb{};
    set_field_text(hb.text, hbond_label(n1, atom1, n2, atom2));
    // Packs nucleotide and atom index into one number: nucleotide 12 with atom index 7 gives 1207.
    // This can be taken apart again only while atom indices stay below 100. The atom named first
    // becomes the donor; its chemistry is not checked.
    hb.donor = n1 * 100 + a1;
    hb.acceptor = n2 * 100 + a2;
    // A full pending list refuses the entry, and the count stays as it was.
    if (!bounded_append(f->pending_hbonds, f->npending_hbonds, hb, "pending H-bond")) return 0;
    std::fprintf(stderr, "pm->nhb_count = %d\n", f->npending_hbonds);
    return 1;
}

int get_new_bond(frame_t* f, const std::string& line) {
    hbond_entry e;
    if (!parse_hbond_entry(line, &e)) {
        confirm_msg("Error in bond specification format!\n" + line);
        return 0;
    }
    return convert_hbond_spec(f, e.n1, e.atom1, e.n2, e.atom2);
}

int read_hbond_text(frame_t* f, const std::string& text) {
    int added = 0;
    for (const std::string& line : split_lines(text))
        if (!blank_line(line)) added += get_new_bond(f, line);
    return added;
}

int read_hbond_file(frame_t* f, const std::string& path) {
    std::string text, err;
    if (!read_file(path, &text, &err)) {
        // The path is looked at only after the read failed, to choose between the two messages.
        if (!path_exists(path)) confirm_msg("File '" + path + "' NON-EXISTENT!");
        else confirm_msg("Cannot read the file '" + path + "': " + err);
        return 0;
    }
    return read_hbond_text(f, text);
}

std::string hbond_file_text(const frame_t& f) {
    std::string text;
    // Constraints marked void are still written, because they stay in the list until accept_hbonds
    // removes them.
    for (int k = 0; k < bounded(f.nhbonds, MAX_HBONDS); k++) text += field_text(f.hbonds[k].text) + "\n";
    return text;
}

int save_hbond_file(const frame_t& f, const std::string& path) {
    std::string err;
    if (!write_file_atomic(path, hbond_file_text(f), &err)) {
        confirm_msg("Could not save the hbond list in\n'" + path + "':\n" + err);
        return 0;
    }
    confirm_msg("Current hbond list saved in\n'" + path + "'");
    return 1;
}

bool default_hbond_file(const frame_t& f, int slot, std::string* name) {
    *name = file_name_from(field_text(f.name) + "-" + export_list_name(slot)) + ".hb";
    // *name is filled in either way, so callers must go by the result and not by the text.
    if (is_plain_file_name(*name)) return true;
    confirm_msg("Cannot use the default file '" + *name + "': " + BAD_FILE_NAME_TEXT);
    return false;
}

int get_hbond_no(const frame_t* f, const std::string& label, int* index) {
    for (int k = 0; k < bounded(f->nhbonds, MAX_HBONDS); k++) {
        // With duplicate labels the lowest index wins. *index is not touched when nothing matches.
        if (field_text(f->hbonds[k].text) == label) {
            *index = k;
            return 1;
        }
    }
    return 0;
}

int mark_hbond_void(frame_t* f, int index) {
    // A constraint already marked is refused, so nhb_void counts it once. accept_hbonds relies on
    // that count to know whether there is anything to remove.
    if (index < 0 || index >= bounded(f->nhbonds, MAX_HBONDS) || f->hbonds[index].voided == 1) return 0;
    f->hbonds[index].voided = 1;
    f->nhb_void++;
    return 1;
}

int accept_hbonds(frame_t* f) {
    if (f->hb_add_mode) {
        const int have = bounded(f->nhbonds, MAX_HBONDS);
        const int pending = bounded(f->npending_hbonds, MAX_PENDING_HBONDS);
        // Checked before copying, so a refusal leaves both lists unchanged. With 98 accepted and 3
        // pending the sum is 101, and none of the three is taken.
        if (have + pending > MAX_HBONDS) {
            confirm_msg(format("No room for the new H-bond constraints:\nthe frame holds %d.", MAX_HBONDS));
            return 0;
        }
        std::copy(f->pending_hbonds, f->pending_hbonds + pending, f->hbonds + have);
        f->nhbonds = have + pending;
        f->npending_hbonds = 0;
        f->natoms_picked = 0;
        return pending > 0;
    }
    // Reached only outside the add modes. The counter is reset after the removal so that a second
    // Accept does nothing.
    if (f->nhb_void > 0) {
        del_void_hbonds(f);
        f->nhb_void = 0;
        return 1;
    }
    return 0;
}

void cancel_hbonds(frame_t* f) {
    f->natoms_picked = 0;
    if (f->hb_add_mode) {
        f->npending_hbonds = 0;
        return;
    }
    f->nhb_void = 0;
    // Goes over the whole array and not just the first nhbonds entries, so no mark survives beyond
    // the current count.
    for (hbond_rec& hb : f->hbonds)
        if (hb.voided == 1) hb.voided = 0;
}

void set_hbond_mode(frame_t* f, int mode) {
    switch (mode) {
        case 0:  // add manually: picked atom pairs and typed entries
            f->atom_pick = 1;
            f->hb_add_mode = 1;
            f->hbond_pick = f->hb_delete_mode = f->hb_browse_one = f->show_hbonds = 0;
            // Entries left from an earlier add session are dropped, so Accept takes only what this
            // one enters.
            f->npending_hbonds = 0;
            break;
        case 1:  // add from a file
            // atom_pick is left as it was, unlike in the other modes.
            f->hb_add_mode = 1;
            f->hbond_pick = f->hb_delete_mode = f->hb_browse_one = f->show_hbonds = 0;
            f->npending_hbonds = 0;
            break;
        case 2:  // delete: drawn bonds pickable
            f->atom_pick = f->hb_add_mode = f->hb_browse_one = 0;
            f->hbond_pick = f->hb_delete_mode = f->show_hbonds = 1;
            f->nhb_void = 0;
            break;
        case 3:  // browse: one bond shown with its length
            f->atom_pick = f->hb_add_mode = f->hbond_pick = f->hb_delete_mode = 0;
            f->hb_browse_one = f->show_hbonds = 1;
            f->browse_index = 0;
            break;
        default: break;
    }
}

void quit_hbond_mode(frame_t* f) {
    f->atom_pick = f->natoms_picked = f->hb_add_mode = f->hb_delete_mode = f->show_hbonds = f->keep_picking = 0;
    // Has to be done here: hb_add_mode is already 0, so cancel_hbonds below takes its other
    // branch, which clears void marks but not the pending list.
    f->npending_hbonds = 0;
    // Marks left by a closed box would be removed by a later, unrelated Accept.
    cancel_hbonds(f);
}
