// Tinker-flavour PDB file of a job.
#include "modelling/tinker_files.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/file_io.h"
#include "model/dir_paths.h"
#include "model/model_store.h"
#include "model/pdb_convert.h"
#include "model/pdb_reader.h"
#include "model/pdb_writer.h"
#include "model/ui_hooks.h"
#include "modelling/nucleotides.h"
#include "modelling/tinker_run.h"

// Builds the files of a Tinker refinement of the bound frame: first the PDB file, then the XYZ
// file with counter ions, then the key file with restraints and with the atoms that move or stay.
// The steps share state, so their order matters. The PDB step leaves serials in the atom records,
// where the restraint cards look them up, and the XYZ step sets natoms and nions, from which the
// key file numbers the ions. bg_list, KTYPG and loop_flag select the form of the key file.
static held_frame pmx;  // the bound frame; null once the store lets it go

frame_t* setup_utils_tinker(frame_t* frame) {
    pmx = frame;
    return frame;
}

frame_t* tinker_bound_frame() { return pmx; }


// A name that starts with a digit keeps its first column, other names move one to the right: "O5'"
// becomes " O5*", while "1H5'" becomes "1H5*".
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
    // Form f has its name at the odd entry 2f + 1; f itself is then the index into residue.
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

// Residue numbers restart at 1 in each chain, while *serial runs on through the whole file. On
// failure the text may already hold part of the chain, so the caller has to drop it.
bool write_chain(std::string* text, const chain_job& c, char chain, int* serial, std::string* err) {
    frame_t* f = c.frame;
    int r = 1;
    for (int i = c.first; i <= c.last; i++) {
        // The atoms are rebuilt first, so that the positions and atom_count used below are
        // current.
        update_nuc(f, i);
        nuc_rec& n = f->nucs[i];
        // Only atoms written by this job carry a serial afterwards.
        for (int a = 0; a < MAX_NUC_ATOMS; a++) n.atoms[a].serial = 0;
        const char letter = f->sequence[i - 1];
        const std::string res = std::string("  ") + letter;
        // A segment cut out of the strand is capped where it was cut: 5-9 of 20 nucleotides gets
        // H5T and H3T, 1-9 gets H3T alone and 1-20 neither.
        const bool cap5 = (i == c.first && c.first != 1);
        if (cap5) {
            const int o5 = n.role[3];
            float p[3];
            offset_point(n.atoms[o5].pos, 0.155f, 1.009f, -0.121f, p);
            *text += pdb_atom_line("ATOM", (*serial)++, " H5T", res, chain, r, p);
        }
        char form[16];
        // The 5 and 3 forms belong to the real ends of the strand; a cut end takes the plain form.
        // The start is tested first, so a segment of one nucleotide takes its form from this
        // branch.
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
        // With a cap the first three template entries, the phosphate's atoms, are left out. The
        // list ends at the first empty name.
        for (int k = cap5 ? 3 : 0; k <= MAX_TEMPLATE_ATOMS && residue[fm][1][k].name[0]; k++) {
            const int a = residue[fm][1][k].index;
            // The template refers to atoms by index, so a nucleotide with fewer atoms than its
            // form expects must be refused before the index is used.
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
            // The record keeps the number just written. The caps have no atom record, so their
            // numbers exist in the file alone.
            n.atoms[a].serial = (*serial)++;
        }
        r++;
    }
    // The H3T line comes after the last nucleotide's atoms, one line more than its atom_count. r
    // has already moved on, so r - 1 puts the cap into the last residue.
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

// The chains of a job: in the A+B form model B's and model A's current
// frames whole, otherwise the segments of the bound frame.
std::vector<chain_job> job_chains(const color_segment_rec* segs, int nsegs) {
    std::vector<chain_job> chains;
    frame_t* a = current_frame(0);
    // In this form the segments are ignored. Model B comes before model A, and since the XYZ step
    // takes its chains from here too, the ions follow the same order. pmx is dereferenced, so
    // callers test it first.
    if (pmx->ab_model && pmx == current_frame(1) && a) {
        chains.push_back({pmx, 1, pmx->len});
        chains.push_back({a, 1, a->len});
    } else {
        for (int s = 0; s < nsegs; s++) chains.push_back({pmx, segs[s].first, segs[s].last});
    }
    return chains;
}

}  // namespace

// The whole text is built in memory before anything is written, so a refused segment or a failed
// chain leaves an existing file of this name untouched.
int mk_pdb_file(const std::string& base, const color_segment_rec* segs, int nsegs) {
    const std::string name = base + ".tinker.pdb";
    std::fprintf(stderr, "\nCreating PDB file: %s\n", name.c_str());
    if (!pmx) return 0;

    const std::vector<chain_job> chains = job_chains(segs, nsegs);
    for (const auto& c : chains) {
        // Nucleotides are numbered from 1, and the array must also hold a record at index 0 and
        // one at len + 1: a strand of 20 needs 22 records.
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
        std::fprintf(stderr, "Could not open the file '%s': %s.\n", name.c_str(), err.c_str());
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// XYZ and key files

belly_group_list bg_list;
// Tells what the bounds in bg_list count: "RES" for residue numbers, "ATOM" for atom serials.
std::string KTYPG = "RES";
// Atoms in the XYZ file before the ions; ion k is atom natoms + k.
int natoms = 0;
// Ions appended by the last XYZ step; the key file writes cards for this many.
int nions = 0;
// Nonzero requests the loop form from the next mk_tinker_key_file call, which resets it.
int loop_flag = 0;
// Type 0 holds the first strand's two end nucleotides; types 2 and 3 also split the span into
// rigid groups. Types 1 to 3 write RIGID-INTER, and type 1 adds no cards of its own beyond that.
int loop_type = 0;
// Path of the range file for get_bg_list, or the word "default" for one group over everything.
std::string BellyGroupFile;

namespace {

// pdbxyz and the key file both take the path from here, so the atom types in the XYZ file match
// the parameters used with them.
std::string params_path() { return TINKER_DIR + "/params/amber99.prm"; }

}  // namespace

int my_add_counter_ions(std::string* xyz, const std::vector<nuc_rec>& nucs,
                        const color_segment_rec* segs, int nsegs, int ion0) {
    int k = 0;
    for (int s = 0; s < nsegs; s++) {
        // The first nucleotide of a segment gets no ion, as a cut start is written without its
        // phosphate. Segment 5-9 therefore gives four ions, numbered ion0 + 1 to ion0 + 4.
        for (int i = segs[s].first + 1; i <= segs[s].last; i++) {
            if (i < 0 || size_t(i) >= nucs.size()) continue;
            const nuc_rec& n = nucs[i];
            const float* p = n.atoms[n.role[ROLE_P]].pos;
            const float* o1 = n.atoms[n.role[ROLE_O1P]].pos;
            const float* o2 = n.atoms[n.role[ROLE_O2P]].pos;
            float ion[3];
            for (int c = 0; c < 3; c++) {
                // m is the midpoint of O1P and O2P, and the ion lies on the line from P through
                // it, at 2.5 times the distance: with the midpoint 0.8 from P, the ion is 2.0 from
                // P.
                const float m = o1[c] + 0.5f * (o2[c] - o1[c]);
                ion[c] = p[c] + 2.5f * (m - p[c]);
            }
            k++;
            char line[96];
            std::snprintf(line, sizeof line, "%6d%5s%12.6f%12.6f%12.6f  2004\n", ion0 + k, "Na+",
                          ion[0], ion[1], ion[2]);
            *xyz += line;
        }
    }
    return k;
}

// Needs the PDB file that mk_pdb_file wrote for the same base and segments.
int mk_tinker_xyz_file(const std::string& base, const color_segment_rec* segs, int nsegs) {
    if (!pmx) return 0;
    const std::string pdb = base + ".tinker.pdb";
    const std::string xyz = base + ".tinker.xyz";
    // pdbxyz writes the next free version: an old file of this name would
    // be read in place of the new one.
    std::remove(xyz.c_str());
    // The outcome shows in the file: the old one has been removed, so a failed read below means
    // that pdbxyz produced nothing.
    run_tinker_program("pdbxyz", {pdb, params_path()}, "PDB to XYZ without ions: %s\n");
    std::string text;
    if (!read_file(xyz, &text)) {
        confirm_msg("Tinker did not write the file '" + xyz + "'.");
        return 0;
    }
    const size_t eol = text.find('\n');
    if (std::sscanf(text.c_str(), "%d", &natoms) != 1 || natoms < 1 || eol == std::string::npos) {
        confirm_msg("The file '" + xyz + "' has no atom count in line 1.");
        return 0;
    }
    // The old count line is cut off here and a new one with the ions included is put in front at
    // the end.
    std::string body = text.substr(eol + 1);
    // Without a final newline the first ion would run on in the last atom's line.
    if (!body.empty() && body.back() != '\n') body += '\n';
    // One ion per phosphate of every chain the PDB file holds.
    nions = 0;
    for (const chain_job& c : job_chains(segs, nsegs)) {
        color_segment_rec one{};
        one.first = std::int16_t(c.first);
        one.last = std::int16_t(c.last);
        // Passing natoms + nions keeps the numbers running across chains: with 640 atoms and 9
        // ions on the first chain, the second chain's ions start at 650.
        nions += my_add_counter_ions(&body, c.frame->nucs, &one, 1, natoms + nions);
    }
    char count[32];
    std::snprintf(count, sizeof count, "%6d\n", natoms + nions);
    std::string err;
    if (!write_file_atomic(xyz, count + body, &err)) {
        confirm_msg("Cannot write '" + xyz + "': " + err);
        return 0;
    }
    std::fprintf(stderr, "XYZ with ions: %s\n", xyz.c_str());
    return 1;
}

// Tests against the shared bg_list, not against a list of the caller's. Both bounds belong to the
// group.
int belly_group_test(int n) {
    for (int g = 0; g < bg_list.count && g < 8; g++)
        if (bg_list.groups[g].first <= n && n <= bg_list.groups[g].last) return 1;
    return 0;
}

namespace {

// Blanks and tabs may stand anywhere in a constraint's text, so they are removed before the parts
// are compared or converted.
std::string squeeze(const std::string& s) {
    std::string o;
    for (char c : s)
        if (c != ' ' && c != '\t') o += c;
    return o;
}

bool in_job(int n, const color_segment_rec* segs, int nsegs) {
    for (int s = 0; s < nsegs; s++)
        if (segs[s].first <= n && n <= segs[s].last) return true;
    return false;
}

// Tinker number of the atom of nucleotide n with the role: its serial of
// this job's PDB file (Tinker numbers the atoms in PDB order); 0 when the
// atom is not in the job.
int job_atom_no(const color_segment_rec* segs, int nsegs, int n, int role) {
    // The serial can be 0 even for an atom that exists: write_chain clears the serials and sets
    // them for written atoms alone, so the phosphate of a capped start counts as absent.
    if (!pmx || n < 1 || n > pmx->len || !in_job(n, segs, nsegs)) return 0;
    const nuc_rec& nu = pmx->nucs[n];
    const int a = nu.role[role];
    if (a < 0 || a >= nu.atom_count) return 0;
    return nu.atoms[a].serial;
}

}  // namespace

// Reads a text such as "12:alpha:-60" as nucleotide, angle name and target value, and appends at
// most one card. The return value is the number of cards. pmx must be set and c must be a valid
// index.
int mk_dhc_cards(std::string* key, int c, const color_segment_rec* segs, int nsegs) {
    const dihedral_rec& d = pmx->dihedrals[c];
    // The length is bounded because the text may fill its array without a terminating zero.
    const std::string text(d.text, strnlen(d.text, sizeof d.text));
    const size_t c1 = text.find(':'), c2 = c1 == std::string::npos ? c1 : text.find(':', c1 + 1);
    int n = 0;
    float v = 0;
    std::string angle;
    if (c2 == std::string::npos || std::sscanf(squeeze(text.substr(0, c1)).c_str(), "%d", &n) != 1 ||
        std::sscanf(squeeze(text.substr(c2 + 1)).c_str(), "%f", &v) != 1) {
        confirm_msg("Dihedral constraint '" + text + "' cannot be read; it is left out.");
        return 0;
    }
    angle = squeeze(text.substr(c1 + 1, c2 - c1 - 1));
    for (char& ch : angle) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    // dn shifts the nucleotide for each of the four atoms. Alpha of nucleotide 12 starts at O3' of
    // 11, and zeta of 12 ends with P and O5' of 13.
    struct { const char* name; int dn[4]; int role[4]; } const table[] = {
        {"alpha", {-1, 0, 0, 0}, {ROLE_O3, ROLE_P, ROLE_O5, ROLE_C5}},
        {"beta", {0, 0, 0, 0}, {ROLE_P, ROLE_O5, ROLE_C5, ROLE_C4}},
        {"gamma", {0, 0, 0, 0}, {ROLE_O5, ROLE_C5, ROLE_C4, ROLE_C3}},
        {"delta", {0, 0, 0, 0}, {ROLE_C5, ROLE_C4, ROLE_C3, ROLE_O3}},
        {"epsilon", {0, 0, 0, 1}, {ROLE_C4, ROLE_C3, ROLE_O3, ROLE_P}},
        {"zeta", {0, 0, 1, 1}, {ROLE_C3, ROLE_O3, ROLE_P, ROLE_O5}},
    };
    for (const auto& t : table) {
        if (angle != t.name) continue;
        int no[4];
        for (int k = 0; k < 4; k++) {
            no[k] = job_atom_no(segs, nsegs, n + t.dn[k], t.role[k]);
            // An angle that reaches over the edge of the job, such as alpha of a segment's first
            // nucleotide, is dropped here.
            if (no[k] <= 0) {
                confirm_msg("Dihedral constraint '" + text + "' lies outside this refinement; it is left out.");
                return 0;
            }
        }
        // Bounds in increasing order, so the window does not run through 180.
        const float lo = std::min(0.9f * v, 1.1f * v), hi = std::max(0.9f * v, 1.1f * v);
        char line[160];
        // The window is the value plus and minus a tenth: -60 gives -66 to -54. The number before
        // the bounds is the force constant.
        std::snprintf(line, sizeof line, "RESTRAIN-TORSION %d %d %d %d %f %f %f\n", no[0], no[1], no[2],
                      no[3], 10.0, lo, hi);
        *key += line;
        return 1;
    }
    confirm_msg("Unkown dihedral '" + angle + "' for mk_dhc_cards().");
    return 0;
}

// Reads a text such as "5:N1-12:N3": the first dash after the first colon parts the two atoms, and
// the colon after it ends the second nucleotide number.
int mk_hbc_cards(std::string* key, int c, const color_segment_rec* segs, int nsegs) {
    const hbond_rec& h = pmx->hbonds[c];
    const std::string text = squeeze(std::string(h.text, strnlen(h.text, sizeof h.text)));
    const size_t c1 = text.find(':'), dash = c1 == std::string::npos ? c1 : text.find('-', c1 + 1);
    const size_t c2 = dash == std::string::npos ? dash : text.find(':', dash + 1);
    int n[2];
    if (c2 == std::string::npos || std::sscanf(text.substr(0, c1).c_str(), "%d", &n[0]) != 1 ||
        std::sscanf(text.substr(dash + 1, c2 - dash - 1).c_str(), "%d", &n[1]) != 1) {
        confirm_msg("H-bond constraint '" + text + "' cannot be read; it is left out.");
        return 0;
    }
    std::string name[2] = {text.substr(c1 + 1, dash - c1 - 1), text.substr(c2 + 1)};
    int no[2];
    for (int k = 0; k < 2; k++) {
        // Names are raised to capitals before the comparison, so "n1" finds the atom N1.
        for (char& ch : name[k]) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        if (n[k] < 1 || n[k] > pmx->len || !in_job(n[k], segs, nsegs)) {
            confirm_msg("H-bond constraint '" + text + "' lies outside this refinement; it is left out.");
            return 0;
        }
        const nuc_rec& nu = pmx->nucs[n[k]];
        no[k] = 0;
        for (int a = 0; a < nu.atom_count && a < MAX_NUC_ATOMS; a++)
            if (name[k] == std::string(nu.atoms[a].name, strnlen(nu.atoms[a].name, sizeof nu.atoms[a].name)))
                no[k] = nu.atoms[a].serial;
        // An atom known to the nucleotide but not written to the PDB file has serial 0 and ends
        // here like an unknown name.
        if (no[k] <= 0) {
            confirm_msg("Unkown atom '" + name[k] + "'");
            return 0;
        }
    }
    char line[128];
    // The distance is free between 2.9 and 3.1; outside that window the restraint pulls with force
    // constant 10.
    std::snprintf(line, sizeof line, "RESTRAIN-DISTANCE %d %d %f %f %f\n", no[0], no[1], 10.0, 2.9, 3.1);
    *key += line;
    return 1;
}

namespace {

// A format may use fewer than three numbers, as printf ignores surplus arguments.
std::string card(const char* fmt, int a, int b = 0, int c = 0) {
    char line[96];
    std::snprintf(line, sizeof line, fmt, a, b, c);
    return line;
}

// One ATOM line of the job's Tinker PDB file.
struct job_atom {
    // Residue numbers repeat from chain to chain, so a residue is identified by chain and res
    // together.
    char chain;
    int res;
    int serial;
    // True for the P atom, which stands for its whole phosphate when ions are counted.
    bool phosphate;
};

// Reading the file back also yields the caps and, in the A+B form, the second model's atoms, which
// the bound frame's records do not hold.
bool read_job_pdb(const std::string& base, std::vector<job_atom>* atoms) {
    std::string pdb;
    if (!read_file(base + ".tinker.pdb", &pdb)) {
        confirm_msg("Cannot read the file '" + base + ".tinker.pdb'.");
        return false;
    }
    for (const std::string& line : split_lines(pdb)) {
        if (!is_atom_record(line)) continue;
        atoms->push_back({get_chain(line), get_res_no(line), get_atom_no(line), get_atom_name(line) == "P"});
    }
    return true;
}

// Appends "ACTIVE\t-lo hi" cards for runs of consecutive numbers.
void active_ranges(std::string* key, const std::vector<int>& nums) {
    // The numbers must be in increasing order. 641, 642, 643, 650 give the cards "-641 643" and
    // "-650 650"; the minus sign marks the start of a range for Tinker.
    for (size_t k = 0; k < nums.size();) {
        size_t e = k;
        while (e + 1 < nums.size() && nums[e + 1] == nums[e] + 1) e++;
        *key += card("ACTIVE\t-%d %d\n", nums[k], nums[e]);
        k = e + 1;
    }
}

// Belly form: the belly groups' atoms, then the counter ions of their
// phosphates (ion k sits at the k-th P atom of the file, the order in
// which the XYZ write appended them), one card per run of each group.
bool belly_cards(std::string* key, const std::string& base) {
    // With no groups no ACTIVE card is written, and Tinker then lets all atoms move.
    if (bg_list.count <= 0) return true;
    std::vector<job_atom> atoms;
    if (!read_job_pdb(base, &atoms)) return false;
    const int ngroups = std::min(bg_list.count, 8);
    const bool by_res = KTYPG == "RES";
    auto in_group = [&](int g, const job_atom& a) {
        const int v = by_res ? a.res : a.serial;
        return bg_list.groups[g].first <= v && v <= bg_list.groups[g].last;
    };
    if (by_res) {
        // Whole residues, caps included: one card per run of lines.
        for (size_t k = 0; k < atoms.size();) {
            size_t e = k;
            // The chain is compared as well, because the last residue of one chain and the first
            // of the next can have the same number when both chains have one residue.
            while (e + 1 < atoms.size() && atoms[e + 1].res == atoms[k].res && atoms[e + 1].chain == atoms[k].chain)
                e++;
            // The test covers the groups together, so a residue in two overlapping groups still
            // gets one card. It ignores the chain, so a range applies to each chain of the file.
            if (belly_group_test(atoms[k].res)) *key += card("ACTIVE\t-%d %d\n", atoms[k].serial, atoms[e].serial);
            k = e + 1;
        }
    } else {
        // The bounds are serials already and go out unchanged.
        for (int g = 0; g < ngroups; g++)
            *key += card("ACTIVE\t-%d %d\n", bg_list.groups[g].first, bg_list.groups[g].last);
    }
    for (int g = 0; g < ngroups; g++) {
        std::vector<int> ions;
        int k = 0;
        for (const job_atom& a : atoms) {
            if (!a.phosphate) continue;
            // Each P is counted before its group is tested, or the ions behind a skipped P would
            // get wrong numbers. With natoms 640 the third P stands for atom 643.
            if (++k > nions) break;
            if (in_group(g, a)) ions.push_back(natoms + k);
        }
        active_ranges(key, ions);
    }
    return true;
}

// Drops the sign of a strand end, so -12 and 12 name the same nucleotide.
int abs_end(int v) { return v < 0 ? -v : v; }

// Loop form over the loop's strands. The span of the job is the first
// strand's start to the last strand's end; its end nucleotides carry the
// H5T and H3T caps unless they are the chain's ends.
bool loop_cards(std::string* key, const color_segment_rec* segs, int nsegs) {
    if (!pmx || nsegs < 1 || nsegs > 20 || !segs) {
        confirm_msg("A loop key file needs 1 to 20 loop strands.");
        return false;
    }
    for (int k = 0; k < nsegs; k++) {
        const int s = abs_end(segs[k].first), t = abs_end(segs[k].last);
        if (s < 1 || t > pmx->len || s > t) {
            confirm_msg("Loop strand " + std::to_string(s) + "-" + std::to_string(t) + " does not fit the model.");
            return false;
        }
    }
    auto c = [&](int i) { return pmx->nucs[i].atom_count; };
    // PDB lines of the span's end nucleotides: a capped start lacks P, O1P
    // and O2P but has H5T; a capped end has H3T.
    auto start_lines = [&](int i) { return i == 1 ? c(i) : c(i) - 2; };
    // With 33 atoms in the nucleotide, a capped start has 31 lines (three fewer, H5T added) and a
    // capped end has 34.
    auto end_lines = [&](int i) { return i == pmx->len ? c(i) : c(i) + 1; };
    // e is the number of the last atom already passed and n the last group number given out. e
    // must advance by the lines of every nucleotide in the span, or the later cards shift.
    int e = 0, n = 0;
    if (loop_type >= 1 && loop_type <= 3) *key += "RIGID-INTER\n";
    if (loop_type == 0) {
        // Only the first strand counts here. Its two end nucleotides are held and the atoms
        // between them stay free.
        const int s = abs_end(segs[0].first), t = abs_end(segs[0].last);
        *key += card("INACTIVE -%d\t%d\n", 1, start_lines(s));
        e = start_lines(s);
        for (int i = s + 1; i < t; i++) e += c(i);
        *key += card("INACTIVE -%d\t%d\n", e + 1, e + end_lines(t));
        e += end_lines(t);
    } else if (loop_type == 2 || loop_type == 3) {
        auto group = [&](int count) {
            // An empty stretch uses up no group number.
            if (count <= 0) return;
            n += 1;
            *key += card("GROUP %d\t-%d %d\n", n, e + 1, e + count);
            e += count;
        };
        for (int k = 0; k < nsegs; k++) {
            const int s = abs_end(segs[k].first), t = abs_end(segs[k].last);
            for (int i = s; i <= t; i++) {
                if (i == s) {
                    if (k == 0) {
                        *key += card("INACTIVE -%d\t%d\n", 1, start_lines(i));
                        e += start_lines(i);
                    } else {
                        // The start of a later strand lies inside the span, has no cap and is
                        // therefore a rigid group of its plain atom count.
                        group(c(i));
                    }
                } else if (i == t) {
                    if (k == nsegs - 1) {
                        *key += card("INACTIVE -%d\t%d\n", e + 1, e + end_lines(i));
                        e += end_lines(i);
                    } else {
                        group(c(i));
                        // The nucleotides between two strands form one rigid group together. When
                        // the next strand follows directly, the sum is 0 and no group is written.
                        int stretch = 0;
                        for (int j = t + 1; j < abs_end(segs[k + 1].first); j++) stretch += c(j);
                        group(stretch);
                    }
                } else {
                    group(c(i));
                }
            }
        }
    }
    // Every counter ion a group of its own.
    for (int k = 1; k <= nions; k++) *key += card("GROUP %d\t%d\n", ++n, natoms + k);
    return true;
}

// Group form: the belly groups (atom serials) and the stretches between
// them are rigid groups; the junction atoms at the two chain ends are held.
bool group_cards(std::string* key, const color_segment_rec* segs, int nsegs) {
    *key += "GROUP-INTER\n";
    // Gives 0 for a missing or unwritten atom, which suppresses the INACTIVE card below.
    auto serial = [&](int i, int role) {
        if (!pmx || i < 1 || i > pmx->len) return 0;
        const nuc_rec& nu = pmx->nucs[i];
        const int a = nu.role[role];
        return a >= 0 && a < nu.atom_count ? nu.atoms[a].serial : 0;
    };
    if (segs && nsegs > 0) {
        // The first nucleotide is held from O5' to O3', the last one from P to O3'. The ranges
        // rely on the serials rising in that order.
        const int f = segs[0].first, l = segs[nsegs - 1].last;
        if (serial(f, ROLE_O5) > 0 && serial(f, ROLE_O3) > 0)
            *key += card("INACTIVE\t-%d %d\n", serial(f, ROLE_O5), serial(f, ROLE_O3));
        if (serial(l, ROLE_P) > 0 && serial(l, ROLE_O3) > 0)
            *key += card("INACTIVE\t-%d %d\n", serial(l, ROLE_P), serial(l, ROLE_O3));
    }
    const int ngroups = std::min(bg_list.count, 8);
    int h = 1;
    for (int g = 0; g < ngroups; g++) {
        const belly_group_rec& bg = bg_list.groups[g];
        for (int j = bg.first; j <= bg.last; j++) *key += card("GROUP %d\t%d\n", h, j);
        // Raised before the stretch is written: with groups 1-100 and 151-200, atoms 101-150 get
        // number 2 together with 151-200.
        h += 1;
        // The stretch up to the next group joins that group's number.
        if (g + 1 < ngroups && bg.last + 1 <= bg_list.groups[g + 1].first - 1)
            *key += card("GROUP %d\t-%d %d\n", h, bg.last + 1, bg_list.groups[g + 1].first - 1);
    }
    // h now stands one past the last belly group, so after three groups the ions start at number
    // 4.
    for (int k = 1; k <= nions; k++) *key += card("GROUP %d\t%d\n", h++, natoms + k);
    return true;
}

}  // namespace

int mk_tinker_key_file(const std::string& base, const color_segment_rec* segs, int nsegs) {
    const std::string name = base + ".tinker.key";
    std::string key = "PARAMETERS\t" + params_path() + "\n\n" + "PRINTOUT 100\n";
    // The request is copied and cleared before the cards are built, so a loop job that fails does
    // not affect the next key file.
    const bool loop_form = loop_flag != 0;
    loop_flag = 0;  // the loop form is for this one key file
    bool ok;
    // A loop request goes first. The group form needs atom serials and more than two groups;
    // anything else takes the belly form, the one that also gets the restraints.
    if (loop_form) {
        ok = loop_cards(&key, segs, nsegs);
    } else if (KTYPG == "ATOM" && bg_list.count > 2) {
        ok = group_cards(&key, segs, nsegs);
    } else {
        ok = belly_cards(&key, base);
        if (ok && pmx) {
            // The results are not tested: a constraint that cannot be used is reported and left
            // out, and the key file is still written.
            for (int c = 0; c < pmx->ndihedrals && c < 100; c++) mk_dhc_cards(&key, c, segs, nsegs);
            for (int c = 0; c < pmx->nhbonds && c < 100; c++) mk_hbc_cards(&key, c, segs, nsegs);
        }
    }
    if (!ok) return 0;
    std::string err;
    if (!write_file_atomic(name, key, &err)) {
        std::fprintf(stderr, "Could not open the file '%s': %s.\n", name.c_str(), err.c_str());
        return 0;
    }
    return 1;
}

int mk_tinker_files(const std::string& base, const color_segment_rec* segs, int nsegs) {
    return mk_tinker_xyz_file(base, segs, nsegs) && mk_tinker_key_file(base, segs, nsegs);
}

int get_xyz_atom_no(const std::string& xyz, const float pos[3], const nuc_rec& nuc, int n) {
    const int start = n == 1 ? 1 : nuc.atoms[nuc.role[ROLE_P]].serial;
    size_t p = 0;
    for (int k = 0; k < start && p < xyz.size(); k++) {
        const size_t e = xyz.find('\n', p);
        p = e == std::string::npos ? xyz.size() : e + 1;
    }
    // The search stays within as many lines as the nucleotide has atoms. A line that cannot be
    // read still advances k, which keeps start + k equal to the atom's place in the file.
    for (int k = 0; k < nuc.atom_count && p < xyz.size(); k++) {
        size_t e = xyz.find('\n', p);
        if (e == std::string::npos) e = xyz.size();
        const std::string line = xyz.substr(p, e - p);
        p = e + 1;
        int num;
        char nm[32];
        float x[3];
        if (std::sscanf(line.c_str(), "%d%31s%f%f%f", &num, nm, &x[0], &x[1], &x[2]) != 5) continue;
        // Coordinates are compared in whole hundredths, rounded down: 12.341 and 12.348 both give
        // 1234. All three axes must agree.
        bool match = true;
        for (int c = 0; c < 3; c++)
            if (std::floor(100.0f * x[c]) != std::floor(100.0f * pos[c])) match = false;
        if (match) return start + k;
    }
    return -1;
}

// Fills the shared bg_list from BellyGroupFile. On failure the former list and KTYPG stay in
// force.
int get_bg_list() {
    if (BellyGroupFile == "default") {
        if (!pmx) return 0;
        KTYPG = "RES";
        bg_list.count = 1;
        std::snprintf(bg_list.groups[0].name, sizeof bg_list.groups[0].name, "group %d", 0);
        bg_list.groups[0].first = 1;
        bg_list.groups[0].last = 2 * pmx->len;
        return 1;
    }
    std::string text;
    if (!read_file(BellyGroupFile, &text)) {
        confirm_msg("The file '" + BellyGroupFile + "' does not exist!");
        return 0;
    }
    belly_group_list list;
    int lineno = 0;
    for (const std::string& line : split_lines(text)) {
        lineno++;
        int a, b;
        if (std::sscanf(line.c_str(), "%d %d", &a, &b) != 2) continue;
        if (list.count == 8) {
            confirm_msg("The file '" + BellyGroupFile + "' holds more than 8 belly groups (line " +
                        std::to_string(lineno) + ").");
            return 0;
        }
        belly_group_rec& g = list.groups[list.count];
        std::snprintf(g.name, sizeof g.name, "group %d", list.count);
        // Each number in the file stands for two residues: "4 7" becomes 7 to 14.
        g.first = 2 * a - 1;
        g.last = 2 * b;
        list.count++;
    }
    KTYPG = "RES";
    bg_list = list;
    return 1;
}

// Index 0 means the bound frame, 1 the current frame of slot 0 when the bound frame is an A+B
// model. A missing frame or atom gives -1, which no real distance can be.
float atom_distance(int a, int b, int c, int d, int frame_index) {
    frame_t* f = frame_index == 0 ? pmx.get() : frame_index == 1 && pmx && pmx->ab_model ? current_frame(0) : nullptr;
    if (!f) return -1.0f;
    auto atom = [&](int n, int k) -> const float* {
        if (n < 0 || size_t(n) >= f->nucs.size() || k < 0 || k >= f->nucs[n].atom_count || k >= MAX_NUC_ATOMS)
            return nullptr;
        return f->nucs[n].atoms[k].pos;
    };
    const float* p = atom(a, b);
    const float* q = atom(c, d);
    if (!p || !q) return -1.0f;
    double s = 0;
    for (int k = 0; k < 3; k++) s += double(p[k] - q[k]) * double(p[k] - q[k]);
    return float(std::sqrt(s));
}
