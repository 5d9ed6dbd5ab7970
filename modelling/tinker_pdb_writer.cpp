// Tinker-flavour PDB file of a job.
#include "modelling/tinker_pdb_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/file_io.h"
#include "model/pdb_convert.h"
#include "model/pdb_writer.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/nucleotides.h"

// Builds the whole PDB text in memory, chain by chain, and puts it on disk only when all chains
// and the size limits have passed. mk_pdb_file checks the job, then write_chain walks each chain,
// picks an AMBER template per nucleotide through tinker_pdb_form and appends the atoms in template
// order. One serial counter runs through all chains and counts the cap hydrogens too. The serial
// of a written atom is also stored in the frame, where the strand read-back later looks it up.
std::string my_fix_atom_name(const std::string& name) {
    std::string s = name;
    if (!s.empty() && s.back() == '\'') s.back() = '*';
    if (s.empty() || !(s[0] >= '0' && s[0] <= '9')) s = " " + s;
    return s;
}

namespace {

// AMBER form index in `residue` of the name, -1 when absent.
int amber_form(const std::string& form_name) {
    // Each form has two names in a row and the AMBER one is the second, so the f returned here
    // also fits residue[f][1].
    for (int f = 0; f < NRESIDUE_FORMS; f++)
        if (form_name == residue_name[2 * f + 1]) return f;
    return -1;
}

void offset_point(const float p[3], float dx, float dy, float dz, float out[3]) {
    out[0] = p[0] + dx;
    out[1] = p[1] + dy;
    out[2] = p[2] + dz;
}

// Position of the nucleotide's atom of a backbone role, null when the role
// names no atom of it.
const float* role_pos(const nuc_rec& n, int role) {
    const int a = n.role[role];
    return a >= 0 && a < n.atom_count && a < MAX_NUC_ATOMS ? n.atoms[a].pos : nullptr;
}

// Decimal columns: what Tinker's PDB reader takes.
constexpr long MAX_SERIAL = 99999, MAX_RES_NO = 9999;

bool write_chain(std::string* text, const tinker_chain& c, char chain, int* serial, std::string* err) {
    frame_t* f = c.frame;
    int r = 1;
    for (int i = c.first; i <= c.last; i++) {
        update_nuc(f, i);
        nuc_rec& n = f->nucs[i];
        // Only atoms written by this job carry a serial afterwards.
        for (int a = 0; a < MAX_NUC_ATOMS; a++) n.atoms[a].serial = 0;
        // The residue of the atoms the nucleotide holds: a V is built as a U.
        const char letter = n.base;
        const std::string res = std::string("  ") + letter;
        // A chain that starts inside the model gets H5T in place of the first three template
        // entries, which the atom loop then skips by starting at 3. Those skipped atoms keep
        // serial 0.
        const bool cap5 = (i == c.first && c.first != 1);
        if (cap5) {
            const float* o5 = role_pos(n, ROLE_O5);
            if (!o5) {
                *err = "Nucleotide " + std::to_string(i) + " has no O5' atom.";
                return false;
            }
            float p[3];
            offset_point(o5, 0.155f, 1.009f, -0.121f, p);
            append_pdb_atom_line(text, "ATOM", (*serial)++, " H5T", res, chain, r, p);
        }
        const int fm = tinker_pdb_form(letter, i, c.first, c.last, f->len);
        if (fm < 0) {
            *err = "Error in res_type";
            return false;
        }
        // The template ends at its first empty name. Its index field, not k, says where the atom
        // sits in the nucleotide, so it is range-checked before use.
        for (int k = cap5 ? 3 : 0; k <= MAX_TEMPLATE_ATOMS && residue[fm][1][k].name[0]; k++) {
            const int a = residue[fm][1][k].index;
            if (a < 0 || a >= n.atom_count) {
                *err = "Residue template '" + std::string(residue_name[2 * fm + 1]) +
                       "' does not match nucleotide " +
                       std::to_string(i) + ".";
                return false;
            }
            // Checked before the line is appended, since a coordinate too wide for its columns
            // would spoil the rest of the line.
            const std::string fault = pdb_point_fault(n.atoms[a].pos);
            if (!fault.empty()) {
                *err = "Atom " + std::string(n.atoms[a].name, strnlen(n.atoms[a].name, sizeof n.atoms[a].name)) +
                       " of nucleotide " + std::to_string(i) + " (" + std::string(1, letter) +
                       ") has coordinates a PDB file cannot hold: " + fault + ".";
                return false;
            }
            append_pdb_atom_line(text, "ATOM", *serial, my_fix_atom_name(residue[fm][1][k].name), res,
                                   chain, r, n.atoms[a].pos);
            n.atoms[a].serial = (*serial)++;
        }
        r++;
    }
    // A chain that reaches the model's end has a 3' form for its last nucleotide instead of this
    // cap.
    if (c.last != f->len) {
        float p[3];
        // The cap hangs on the O3' atom, found by its role.
        const float* o3 = role_pos(f->nucs[c.last], ROLE_O3);
        if (!o3) {
            *err = "Nucleotide " + std::to_string(c.last) + " has no O3' atom.";
            return false;
        }
        offset_point(o3, -0.776f, 0.359f, 0.598f, p);
        const std::string res = std::string("  ") + f->nucs[c.last].base;
        // The loop has left r one past the last residue, so r - 1 puts the cap in that residue:
        // for chain 5..8, r ends at 5 and H3T joins residue 4.
        append_pdb_atom_line(text, "ATOM", (*serial)++, " H3T", res, chain, r - 1, p);
    }
    return true;
}

}  // namespace

int tinker_pdb_form(char letter, int i, int first, int last, int len) {
    char form[16];
    // In a model of 20 with letter G, chain 1..8 gives G5_amber at 1 and G_amber at 8, while chain
    // 12..20 gives G_amber at 12 and G3_amber at 20. Ends inside the model thus take the plain
    // form, and write_chain adds their caps.
    if (i == first)
        std::snprintf(form, sizeof form, first == 1 ? "%c5_amber" : "%c_amber", letter);
    else if (i == last && last == len)
        std::snprintf(form, sizeof form, "%c3_amber", letter);
    else
        std::snprintf(form, sizeof form, "%c_amber", letter);
    return amber_form(form);
}

int tinker_form_atom_count(int form) {
    int k = 0;
    while (k <= MAX_TEMPLATE_ATOMS && residue[form][1][k].name[0]) k++;
    return k;
}

std::string tinker_pdb_capacity_fault(long atoms, long longest_chain) {
    // The limits themselves still fit: 99999 atoms pass and 100000 do not.
    if (atoms > MAX_SERIAL)
        return "its " + std::to_string(atoms) + " atoms are more than the " +
               std::to_string(MAX_SERIAL) + " a Tinker PDB file can number.";
    if (longest_chain > MAX_RES_NO)
        return "a chain of " + std::to_string(longest_chain) + " nucleotides is longer than the " +
               std::to_string(MAX_RES_NO) + " a Tinker PDB file can number.";
    return std::string();
}

int mk_pdb_file(const tinker_job& job) {
    const std::string name = job.base + ".tinker.pdb";
    std::fprintf(stderr, "\nCreating PDB file: %s\n", name.c_str());
    std::string why;
    if (!check_tinker_job(job, &why, tinker_check::pdb)) {
        confirm_msg("Cannot write '" + name + "': " + why);
        return 0;
    }
    const std::vector<tinker_chain> chains = tinker_job_chains(job);
    std::string text, err;
    // Holds the next free number, so serial - 1 below is the count of atom lines, caps included.
    int serial = 1;
    long longest = 0;
    for (size_t k = 0; k < chains.size(); k++) {
        if (!write_chain(&text, chains[k], pdb_chain_letter(int(k)), &serial, &err)) {
            confirm_msg(err);
            return 0;
        }
        longest = std::max(longest, long(chains[k].last - chains[k].first + 1));
    }
    // Wider numbers would shift every later column.
    why = tinker_pdb_capacity_fault(serial - 1, longest);
    if (!why.empty()) {
        confirm_msg("Cannot write '" + name + "': " + why);
        return 0;
    }
    const std::string path = tinker_job_file(job, ".tinker.pdb");
    if (!write_file_atomic(path, text, &err)) {
        std::fprintf(stderr, "Could not open the file '%s': %s.\n", path.c_str(), err.c_str());
        return 0;
    }
    return 1;
}
