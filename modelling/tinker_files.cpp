// Tinker-flavour PDB file of a job.
#include "modelling/tinker_files.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "model/model_store.h"
#include "model/pdb_convert.h"
#include "model/pdb_writer.h"
#include "model/ui_hooks.h"
#include "modelling/nucleotides.h"

static frame_t* pmx = nullptr;  // the bound frame

frame_t* setup_utils_tinker(frame_t* frame) {
    pmx = frame;
    return frame;
}

std::string my_fix_atom_name(const std::string& name) {
    std::string s = name;
    if (!s.empty() && s.back() == '\'') s.back() = '*';
    if (s.empty() || !(s[0] >= '0' && s[0] <= '9')) s = " " + s;
    return s;
}

namespace {

struct chain_job {
    frame_t* frame;
    int first, last;
};

// AMBER form index in `residue` of the name, -1 when absent.
int amber_form(const std::string& form_name) {
    for (int f = 0; f < NRESIDUE_FORMS; f++)
        if (form_name == residue_name[2 * f + 1]) return f;
    return -1;
}

void offset_point(const float p[3], float dx, float dy, float dz, float out[3]) {
    out[0] = p[0] + dx;
    out[1] = p[1] + dy;
    out[2] = p[2] + dz;
}

bool point_ok(const float p[3]) { return pdb_coord_ok(p[0]) && pdb_coord_ok(p[1]) && pdb_coord_ok(p[2]); }

bool write_chain(std::string* text, const chain_job& c, char chain, int* serial, std::string* err) {
    frame_t* f = c.frame;
    int r = 1;
    for (int i = c.first; i <= c.last; i++) {
        update_nuc(f, i);
        nuc_rec& n = f->nucs[i];
        const char letter = f->sequence[i - 1];
        const std::string res = std::string("  ") + letter;
        const bool cap5 = (i == c.first && c.first != 1);
        if (cap5) {
            const int o5 = n.role[3];
            float p[3];
            offset_point(n.atoms[o5].pos, 0.155f, 1.009f, -0.121f, p);
            *text += pdb_atom_line("ATOM", (*serial)++, " H5T", res, chain, r, p);
        }
        char form[16];
        if (i == c.first)
            std::snprintf(form, sizeof form, c.first == 1 ? "%c5_amber" : "%c_amber", letter);
        else if (i == c.last && c.last == f->len)
            std::snprintf(form, sizeof form, "%c3_amber", letter);
        else
            std::snprintf(form, sizeof form, "%c_amber", letter);
        const int fm = amber_form(form);
        if (fm < 0) {
            *err = "Error in res_type";
            return false;
        }
        for (int k = cap5 ? 3 : 0; k <= MAX_TEMPLATE_ATOMS && residue[fm][1][k].name[0]; k++) {
            const int a = residue[fm][1][k].index;
            if (a < 0 || a >= n.atom_count) {
                *err = "Residue template '" + std::string(form) + "' does not match nucleotide " +
                       std::to_string(i) + ".";
                return false;
            }
            if (!point_ok(n.atoms[a].pos)) {
                *err = "Nucleotide " + std::to_string(i) + " has coordinates a PDB file cannot hold.";
                return false;
            }
            *text += pdb_atom_line("ATOM", *serial, my_fix_atom_name(residue[fm][1][k].name), res,
                                   chain, r, n.atoms[a].pos);
            n.atoms[a].serial = (*serial)++;
        }
        r++;
    }
    if (c.last != f->len) {
        float p[3];
        // The cap hangs on the O3' atom, found by its role.
        const nuc_rec& n = f->nucs[c.last];
        offset_point(n.atoms[n.role[5]].pos, -0.776f, 0.359f, 0.598f, p);
        const std::string res = std::string("  ") + f->sequence[c.last - 1];
        *text += pdb_atom_line("ATOM", (*serial)++, " H3T", res, chain, r - 1, p);
    }
    return true;
}

}  // namespace

int mk_pdb_file(const std::string& base, const color_segment_rec* segs, int nsegs) {
    const std::string name = base + ".tinker.pdb";
    std::fprintf(stderr, "\nCreating PDB file: %s\n", name.c_str());
    if (!pmx) return 0;

    std::vector<chain_job> chains;
    frame_t* a = current_frame(0);
    if (pmx->ab_model && pmx == current_frame(1) && a) {
        chains.push_back({pmx, 1, pmx->len});
        chains.push_back({a, 1, a->len});
    } else {
        for (int s = 0; s < nsegs; s++) chains.push_back({pmx, segs[s].first, segs[s].last});
    }
    for (const auto& c : chains) {
        if (c.first < 1 || c.last > c.frame->len || c.first > c.last ||
            c.frame->nucs.size() < size_t(c.frame->len) + 2) {
            confirm_msg("Cannot write '" + name + "': segment " + std::to_string(c.first) + "-" +
                        std::to_string(c.last) + " lies outside the model.");
            return 0;
        }
    }
    if (chains.size() > 62) {
        confirm_msg("Cannot write '" + name + "': more chains than chain letters.");
        return 0;
    }
    std::string text, err;
    int serial = 1;
    for (size_t k = 0; k < chains.size(); k++) {
        if (!write_chain(&text, chains[k], pdb_chain_letter(int(k)), &serial, &err)) {
            confirm_msg(err);
            return 0;
        }
    }
    if (!write_file_atomic(name, text, &err)) {
        std::fprintf(stderr, "Could not open the file '%s'.\n", name.c_str());
        return 0;
    }
    return 1;
}
