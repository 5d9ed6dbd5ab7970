// PDB writer in BIOSYM naming: whole models, C1'/C3'/P traces, counter ions
// and O3'-P connections. The file has no header and no END record; serials
// run over the whole file, residue numbers restart at 1 in each chain.
#include "model/pdb_writer.h"

#include "model/column_numbers.h"
#include "model/file_io.h"
#include "model/model_files.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/geometry.h"
#include "model/model_store.h"
#include "model/nucleotide_bonds.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"

namespace {

// One chain of the file: a run of nucleotides of one frame.
struct chain_span {
    const frame_t* frame;
    int first, last;
};

constexpr int MAX_SERIAL = 99999;  // columns 7-11, decimal
constexpr int MAX_RES_NO = 9999;   // columns 23-26, decimal

// Roles of the atoms the writer addresses.
constexpr int ROLE_P = 0, ROLE_O1P = 1, ROLE_O2P = 2, ROLE_O3P = 5;

// The nucleotide's axes from its triad points; false when the triad has no frame.
bool refresh_axes(frame_t* frame, int i) {
    return triad_frame(frame->basepos(0, i), frame->basepos(1, i), frame->basepos(2, i),
                       frame->nucs[i].axes);
}

bool segments_ok(const frame_t* frame, const color_segment_rec* segs, int nsegs) {
    if (nsegs < 0 || (nsegs > 0 && !segs)) return false;
    for (int s = 0; s < nsegs; s++) {
        if (segs[s].first < 1 || segs[s].last > frame->len || segs[s].first > segs[s].last)
            return false;
    }
    return true;
}

bool has_nucs(const frame_t* frame) {
    return frame && frame->len > 0 && frame->nucs.size() >= static_cast<size_t>(frame->len) + 2;
}

std::vector<chain_span> file_chains(const frame_t* frame, const color_segment_rec* segs,
                                    int nsegs) {
    std::vector<chain_span> chains;
    if (frame->ab_model) {
        chains.push_back({frame, 1, frame->len});
        const frame_t* a = current_frame(0);
        if (a && a != frame && has_nucs(a)) chains.push_back({a, 1, a->len});
    } else {
        for (int s = 0; s < nsegs; s++) chains.push_back({frame, segs[s].first, segs[s].last});
    }
    return chains;
}

// Atoms of nucleotide i left out at the head of its chain.
int skipped_atoms(const chain_span& ch, int i) { return (i == ch.first && ch.first != 1) ? 3 : 0; }

const char* trace_name(int type) {
    switch (type) {
        case PDB_TYPE_TRACE_C1P: return "C1'";
        case PDB_TYPE_TRACE_C3P: return "C3'";
        case PDB_TYPE_TRACE_P: return "P";
        default: return nullptr;
    }
}

std::string residue_name_of(char base) {
    return (base == 'A' || base == 'G' || base == 'U' || base == 'C') ? std::string(1, base) : " ";
}

int atom_count_of(const nuc_rec& n) { return std::min(std::max(n.atom_count, 0), MAX_NUC_ATOMS); }

// Index of the atom of a role; a form that lacks the role holds 0.
int role_index(const nuc_rec& n, int role) {
    const int a = n.role[role];
    return a >= 0 && a < MAX_NUC_ATOMS ? a : 0;
}

}  // namespace

char pdb_chain_letter(int k) {
    static const char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    return k >= 0 && k < static_cast<int>(sizeof letters) - 1 ? letters[k] : 0;
}

// A number in its columns, hybrid-36 past the decimal range.
static char* put_column_number(char* p, int v, int width) {
    if (put_hybrid36(p, v, width)) return p + width;
    return put_int(p, v, width);
}

void append_pdb_atom_line(std::string* out, const char* record, int serial, const std::string& name,
                          const std::string& res_name, char chain, int res_no, const float xyz[3]) {
    const std::string rec(record);
    // Fields wider than their columns run on, as printf's do; a coordinate
    // takes at most 48 bytes.
    const size_t bound = rec.size() + name.size() + res_name.size() + 40 + 3 * 48;
    const size_t start = out->size();
    out->resize(start + bound);
    char* const first = &(*out)[start];
    char* p = put_left(first, rec, 6);
    p = put_column_number(p, serial, 5);
    *p++ = ' ';
    p = put_left(p, name, 5);
    p = put_right(p, res_name, 3);
    *p++ = ' ';
    *p++ = chain;
    p = put_column_number(p, res_no, 4);
    std::memcpy(p, "    ", 4);  // blank insertion code and three blanks
    p += 4;
    for (int c = 0; c < 3; c++) p = put_fixed(p, xyz[c], 8, 3);
    *p++ = '\n';
    out->resize(start + size_t(p - first));
}

std::string pdb_atom_line(const char* record, int serial, const std::string& name,
                          const std::string& res_name, char chain, int res_no, const float xyz[3]) {
    std::string line;
    append_pdb_atom_line(&line, record, serial, name, res_name, chain, res_no, xyz);
    return line;
}

int pdb_max_serial(int type) { return type == PDB_TYPE_STD ? int(hybrid36_max(5)) : MAX_SERIAL; }
int pdb_max_res_no(int type) { return type == PDB_TYPE_STD ? int(hybrid36_max(4)) : MAX_RES_NO; }

bool pdb_coord_ok(float v) { return std::isfinite(v) && v > -999.9995f && v < 9999.9995f; }

std::string pdb_point_fault(const float p[3]) {
    for (int c = 0; c < 3; c++) {
        if (pdb_coord_ok(p[c])) continue;
        char text[96];
        if (!std::isfinite(p[c]))
            std::snprintf(text, sizeof text, "%c is not a finite number", "xyz"[c]);
        else
            std::snprintf(text, sizeof text, "%c = %.3f lies outside the -999.999..9999.999 a PDB column holds",
                          "xyz"[c], double(p[c]));
        return text;
    }
    return "";
}

std::string fix_atom_name(const std::string& name) {
    if (name == "HO2'") return "2HO*";
    if (name == "H5'") return " H5T";
    if (name == "HO3'") return " H3T";
    std::string s = (!name.empty() && name[0] >= '0' && name[0] <= '9') ? name : " " + name;
    if (!name.empty() && s.back() == '\'') s.back() = '*';
    return s;
}

void counter_ion_position(const float p[3], const float o1p[3], const float o2p[3], float ion[3]) {
    for (int c = 0; c < 3; c++) {
        const float m = o1p[c] + 0.5f * (o2p[c] - o1p[c]);
        ion[c] = p[c] + 2.5f * (m - p[c]);
    }
}

// One sodium ion per phosphate; a segment's first nucleotide gets none.
static std::vector<xyz_pt> ion_positions(const frame_t* frame, const color_segment_rec* segs,
                                         int nsegs) {
    std::vector<xyz_pt> ions;
    for (int s = 0; s < nsegs; s++) {
        for (int i = segs[s].first + 1; i <= segs[s].last; i++) {
            const nuc_rec& n = frame->nucs[i];
            const float* p = n.atoms[role_index(n, ROLE_P)].pos;
            const float* o1 = n.atoms[role_index(n, ROLE_O1P)].pos;
            const float* o2 = n.atoms[role_index(n, ROLE_O2P)].pos;
            xyz_pt ion;
            counter_ion_position(p, o1, o2, ion.data());
            ions.push_back(ion);
        }
    }
    return ions;
}

void add_counter_ions(std::string* out, const frame_t* frame, const color_segment_rec* segs,
                      int nsegs, int serial, int res_no) {
    for (const xyz_pt& ion : ion_positions(frame, segs, nsegs))
        append_pdb_atom_line(out, "HETATM", ++serial, " Na+", "het", 'I', ++res_no, ion.data());
    *out += "TER\n";
}

// One record: the atom, then the atoms bonded to it (at most four).
static void append_conect(std::string* out, int serial, const int* bonded, size_t count) {
    char buf[64];
    std::memcpy(buf, "CONECT", 6);
    char* p = put_column_number(buf + 6, serial, 5);
    for (size_t k = 0; k < count; k++) p = put_column_number(p, bonded[k], 5);
    *p++ = '\n';
    out->append(buf, size_t(p - buf));
}

static void conect_lines(std::string* out, const std::vector<chain_span>& chains) {
    int serial = 0;  // serials written before the nucleotide
    for (const chain_span& ch : chains) {
        for (int i = ch.first; i <= ch.last; i++) {
            const nuc_rec& n = ch.frame->nucs[i];
            const int base = serial - skipped_atoms(ch, i);
            serial += atom_count_of(n) - skipped_atoms(ch, i);
            if (i == ch.last) continue;
            const nuc_rec& next = ch.frame->nucs[i + 1];
            const int s1 = base + role_index(n, ROLE_O3P) + 1;
            const int s2 = serial + role_index(next, ROLE_P) + 1;
            append_conect(out, s1, &s2, 1);
            append_conect(out, s2, &s1, 1);
        }
    }
}

void add_O3pP_conect_lines(std::string* out, const frame_t* frame, const color_segment_rec* segs,
                           int nsegs) {
    conect_lines(out, file_chains(frame, segs, nsegs));
}

void add_conect_lines(std::string* out, const frame_t* frame, const color_segment_rec* segs, int nsegs) {
    int serial = 0;  // serials written before the nucleotide
    for (const chain_span& ch : file_chains(frame, segs, nsegs)) {
        for (int i = ch.first; i <= ch.last; i++) {
            const nuc_rec& n = ch.frame->nucs[i];
            const int skip = skipped_atoms(ch, i);
            const int count = atom_count_of(n);
            const int base = serial - skip;
            serial += count - skip;
            // Only written atoms take part: a chain's first nucleotide after
            // nucleotide 1 has no phosphate in the file.
            auto index_of = [&](const char* name) {
                for (int a = skip; a < count; a++)
                    if (std::strncmp(n.atoms[a].name, name, sizeof n.atoms[a].name) == 0) return a;
                return -1;
            };
            std::vector<std::vector<int>> bonded(static_cast<size_t>(std::max(count, 0)));
            for (const auto& b : nucleotide_bonds(n.base)) {
                const int x = index_of(b.first), y = index_of(b.second);
                if (x < 0 || y < 0) continue;
                bonded[size_t(x)].push_back(base + y + 1);
                bonded[size_t(y)].push_back(base + x + 1);
            }
            for (int a = skip; a < count; a++) {
                const std::vector<int>& to = bonded[size_t(a)];
                for (size_t k = 0; k < to.size(); k += 4)
                    append_conect(out, base + a + 1, to.data() + k, std::min<size_t>(4, to.size() - k));
            }
        }
    }
}

void add_C1p_conect_lines() {}

int mk_biosym_pdb_file(const std::string& path, frame_t* frame, const color_segment_rec* segs,
                       int nsegs, int type) {
    const char* tname = trace_name(type);
    if (type != PDB_TYPE_MSI && type != PDB_TYPE_STD && !tname) {
        confirm_msg("Undefined PDB file type " + std::to_string(type) + ".");
        return 0;
    }
    if (!has_nucs(frame)) {
        confirm_msg("NO 3D Model to write!");
        return 0;
    }
    if (!segments_ok(frame, segs, nsegs)) {
        confirm_msg("PDB file '" + path + "' not written: a segment lies outside the model.");
        return 0;
    }
    const std::vector<chain_span> chains = file_chains(frame, segs, nsegs);
    if (!pdb_chain_letter(static_cast<int>(chains.size()) - 1)) {
        confirm_msg("PDB file '" + path + "' not written: more than 62 chains.");
        return 0;
    }

    // Every line is made and checked before anything is stored or written.
    struct refresh {
        atom_rec* atom;
        float rel[3], pos[3];
    };
    std::vector<refresh> refreshed;
    std::string text;
    int serial = 0;
    int res_no = 1;
    for (size_t k = 0; k < chains.size(); k++) {
        const chain_span& ch = chains[k];
        frame_t* f = const_cast<frame_t*>(ch.frame);
        const char letter = pdb_chain_letter(static_cast<int>(k));
        res_no = 1;
        for (int i = ch.first; i <= ch.last; i++, res_no++) {
            nuc_rec& n = f->nucs[i];
            if (!refresh_axes(f, i)) {
                confirm_msg("PDB file '" + path + "' not written: the triad of nucleotide " +
                            std::to_string(i) + " has no frame.");
                return 0;
            }
            const std::string rname = residue_name_of(n.base);
            float p0[3];
            std::memcpy(p0, f->basepos(0, i), sizeof p0);
            const float(&ax)[3][3] = n.axes;
            for (int j = skipped_atoms(ch, i); j < atom_count_of(n); j++) {
                atom_rec& a = n.atoms[j];
                if (tname && std::strcmp(a.name, tname) != 0) continue;
                refresh r;
                r.atom = &a;
                for (int c = 0; c < 3; c++) {
                    r.rel[c] = a.loc[0] * ax[0][c] + a.loc[1] * ax[1][c] + a.loc[2] * ax[2][c];
                    r.pos[c] = p0[c] + r.rel[c];
                }
                const std::string fault = pdb_point_fault(r.pos);
                if (!fault.empty()) {
                    confirm_msg(format("PDB file '%s' not written: atom %s of nucleotide %d (%c, residue %d of "
                                       "chain %c) has no valid position: %s.",
                                       path.c_str(), std::string(a.name, strnlen(a.name, sizeof a.name)).c_str(), i,
                                       n.base, res_no, letter, fault.c_str()));
                    return 0;
                }
                refreshed.push_back(r);
                const std::string aname = tname ? std::string(tname) : fix_atom_name(a.name);
                append_pdb_atom_line(&text, "ATOM", ++serial, aname, rname, letter, res_no, r.pos);
            }
        }
    }
    const int last_res = res_no - 1;
    int nions = 0;
    for (int s = 0; s < nsegs; s++) nions += segs[s].last - segs[s].first;
    if (serial + nions > pdb_max_serial(type) || last_res + nions > pdb_max_res_no(type)) {
        confirm_msg("PDB file '" + path + "' not written: too many atoms or residues for PDB columns.");
        return 0;
    }
    for (const refresh& r : refreshed) {
        std::memcpy(r.atom->rel, r.rel, sizeof r.rel);
        std::memcpy(r.atom->pos, r.pos, sizeof r.pos);
    }
    // The ions stand on the refreshed phosphates.
    const std::vector<xyz_pt> ions = ion_positions(frame, segs, nsegs);
    std::size_t ion = 0;
    for (int s = 0; s < nsegs; s++) {
        for (int i = segs[s].first + 1; i <= segs[s].last; i++, ion++) {
            const std::string fault = pdb_point_fault(ions[ion].data());
            if (!fault.empty()) {
                confirm_msg(format("PDB file '%s' not written: the counter ion of nucleotide %d has no valid "
                                   "position: %s.",
                                   path.c_str(), i, fault.c_str()));
                return 0;
            }
        }
    }
    add_counter_ions(&text, frame, segs, nsegs, serial, last_res);
    if (type == PDB_TYPE_MSI || type == PDB_TYPE_STD) add_O3pP_conect_lines(&text, frame, segs, nsegs);
    else if (type == PDB_TYPE_TRACE_C1P) add_C1p_conect_lines();

    std::string err;
    if (!write_file_atomic(path, text, &err)) {
        confirm_msg("Could not open the file '" + path + "': " + err + ".");
        return 0;
    }
    return 1;
}
