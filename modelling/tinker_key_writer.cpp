// Tinker key file of a job.
#include "modelling/tinker_key_writer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/file_io.h"
#include "model/geometry.h"
#include "model/pdb_reader.h"
#include "model/ui_hooks.h"
#include "model/text_format.h"
#include "modelling/backbone_dihedrals.h"
#include "modelling/constraint_labels.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/tinker_run.h"

namespace {

// True when nucleotide n of the job's frame is written by the job.
bool in_job(const tinker_job& job, int n) {
    for (const tinker_chain& c : tinker_job_chains(job))
        if (c.frame == job.frame && c.first <= n && n <= c.last) return true;
    return false;
}

// Serial (this job's PDB file) of the atom of nucleotide n with the role;
// 0 when the atom is not in the job. Tinker numbers the atoms in PDB order.
int job_atom_no(const tinker_job& job, int n, int role) {
    const frame_t* f = job.frame;
    if (n < 1 || n > f->len || !in_job(job, n)) return 0;
    const nuc_rec& nu = f->nucs[n];
    const int a = nu.role[role];
    if (a < 0 || a >= nu.atom_count) return 0;
    return nu.atoms[a].serial;
}

std::string card(const char* fmt, int a, int b = 0, int c = 0) {
    char line[96];
    std::snprintf(line, sizeof line, fmt, a, b, c);
    return line;
}

// One ATOM line of the job's Tinker PDB file.
struct job_atom {
    char chain;
    int res;
    int serial;
    bool phosphate;
    bool context;  // in one of the job's fixed context chains
    float pos[3];
};

bool read_job_pdb(const tinker_job& job, std::vector<job_atom>* atoms) {
    const std::string path = tinker_job_file(job, ".tinker.pdb");
    std::string pdb;
    if (!read_file(path, &pdb)) {
        confirm_msg("Cannot read the file '" + path + "'.");
        return false;
    }
    // The context chains follow the segments' chains.
    const size_t main_chains = job.second ? 2 : job.segments.size();
    size_t chain = 0;
    for (const std::string& line : split_lines(pdb)) {
        if (!is_atom_record(line)) continue;
        if (!atoms->empty() && get_chain(line) != atoms->back().chain) chain++;
        atoms->push_back({get_chain(line), get_res_no(line), get_atom_no(line), get_atom_name(line) == "P",
                          chain >= main_chains, {}});
        get_pdb_coords(line, atoms->back().pos);
    }
    return true;
}

// Positions of the counter ions of the job's XYZ file, in order (none when
// the file cannot be read).
std::vector<std::array<float, 3>> read_job_ions(const tinker_job& job) {
    std::vector<std::array<float, 3>> ions;
    std::string xyz;
    if (job.nions <= 0 || !read_file(tinker_job_file(job, ".tinker.xyz"), &xyz)) return ions;
    const std::vector<std::string> lines = split_lines(xyz);
    for (int k = 1; k <= job.nions && size_t(job.natoms + k) < lines.size(); k++) {
        int n;
        char name[16];
        std::array<float, 3> p{};
        if (std::sscanf(lines[size_t(job.natoms + k)].c_str(), "%d %15s %f %f %f", &n, name, &p[0], &p[1], &p[2]) != 5)
            break;
        ions.push_back(p);
    }
    return ions;
}

// Å: a held ion this near an atom that moves is freed.
constexpr float ION_CONTACT = 2.0f;

// Appends "ACTIVE\t-lo hi" cards for runs of consecutive numbers.
void active_ranges(std::string* key, const std::vector<int>& nums) {
    for (size_t k = 0; k < nums.size();) {
        size_t e = k;
        while (e + 1 < nums.size() && nums[e + 1] == nums[e] + 1) e++;
        *key += card("ACTIVE\t-%d %d\n", nums[k], nums[e]);
        k = e + 1;
    }
}

// Belly form: the belly groups' atoms, then the counter ions of their
// phosphates (ion k sits at the k-th P atom of the file, the order in
// which the XYZ write appended them), one card per run of each group, then
// the held ions in contact with a moving atom.
bool belly_cards(const tinker_job& job, std::string* key) {
    const belly_group_list& bg = job.groups;
    if (bg.count <= 0) return true;
    std::vector<job_atom> atoms;
    if (!read_job_pdb(job, &atoms)) return false;
    const int ngroups = std::min(bg.count, MAX_BELLY_GROUPS);
    const bool by_res = job.ktypg == "RES";
    auto in_group = [&](int g, const job_atom& a) {
        if (a.context) return false;
        const int v = by_res ? a.res : a.serial;
        return bg.groups[g].first <= v && v <= bg.groups[g].last;
    };
    if (by_res) {
        // Whole residues, caps included: one card per run of lines.
        for (size_t k = 0; k < atoms.size();) {
            size_t e = k;
            while (e + 1 < atoms.size() && atoms[e + 1].res == atoms[k].res && atoms[e + 1].chain == atoms[k].chain)
                e++;
            if (!atoms[k].context && belly_group_test(bg, atoms[k].res))
                *key += card("ACTIVE\t-%d %d\n", atoms[k].serial, atoms[e].serial);
            k = e + 1;
        }
    } else {
        for (int g = 0; g < ngroups; g++) *key += card("ACTIVE\t-%d %d\n", bg.groups[g].first, bg.groups[g].last);
    }
    std::vector<bool> ion_free(size_t(std::max(job.nions, 0)) + 1, false);
    for (int g = 0; g < ngroups; g++) {
        std::vector<int> ions;
        int k = 0;
        for (const job_atom& a : atoms) {
            if (!a.phosphate) continue;
            if (++k > job.nions) break;
            if (in_group(g, a)) {
                ions.push_back(job.natoms + k);
                ion_free[size_t(k)] = true;
            }
        }
        active_ranges(key, ions);
    }
    // A held ion in contact with a moving atom would pin it there: it moves
    // too.
    std::vector<const job_atom*> moving;
    for (const job_atom& a : atoms)
        for (int g = 0; g < ngroups; g++)
            if (in_group(g, a)) {
                moving.push_back(&a);
                break;
            }
    std::vector<int> pinning;
    const std::vector<std::array<float, 3>> ion_pos = read_job_ions(job);
    for (size_t k = 1; k < ion_free.size() && k <= ion_pos.size(); k++) {
        if (ion_free[k]) continue;
        for (const job_atom* a : moving)
            if (point_distance(a->pos, ion_pos[k - 1].data()) < ION_CONTACT) {
                pinning.push_back(job.natoms + int(k));
                break;
            }
    }
    active_ranges(key, pinning);
    return true;
}

int abs_end(int v) { return v < 0 ? -v : v; }

// Loop form over the loop's strands. The span of the job is the first
// strand's start to the last strand's end; its end nucleotides carry the
// H5T and H3T caps unless they are the chain's ends.
void loop_cards(const tinker_job& job, std::string* key) {
    const frame_t* f = job.frame;
    const std::vector<color_segment_rec>& segs = job.loop_strands;
    const int nsegs = int(segs.size());
    auto c = [&](int i) { return f->nucs[i].atom_count; };
    // PDB lines of the span's end nucleotides: a capped start lacks P, O1P
    // and O2P but has H5T; a capped end has H3T.
    auto start_lines = [&](int i) { return i == 1 ? c(i) : c(i) - 2; };
    auto end_lines = [&](int i) { return i == f->len ? c(i) : c(i) + 1; };
    int e = 0, n = 0;
    if (job.loop_type >= 1 && job.loop_type <= 3) *key += "RIGID-INTER\n";
    if (job.loop_type == 0) {
        const int s = abs_end(segs[0].first), t = abs_end(segs[0].last);
        *key += card("INACTIVE -%d\t%d\n", 1, start_lines(s));
        e = start_lines(s);
        for (int i = s + 1; i < t; i++) e += c(i);
        *key += card("INACTIVE -%d\t%d\n", e + 1, e + end_lines(t));
        e += end_lines(t);
    } else if (job.loop_type == 2 || job.loop_type == 3) {
        auto group = [&](int count) {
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
                        group(c(i));
                    }
                } else if (i == t) {
                    if (k == nsegs - 1) {
                        *key += card("INACTIVE -%d\t%d\n", e + 1, e + end_lines(i));
                        e += end_lines(i);
                    } else {
                        group(c(i));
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
    for (int k = 1; k <= job.nions; k++) *key += card("GROUP %d\t%d\n", ++n, job.natoms + k);
}

// Group form: the belly groups (atom serials) and the stretches between
// them are rigid groups; the junction atoms at the two chain ends are held.
void group_cards(const tinker_job& job, std::string* key) {
    *key += "GROUP-INTER\n";
    if (!job.second && !job.segments.empty()) {
        const int f = job.segments.front().first, l = job.segments.back().last;
        const int o5 = job_atom_no(job, f, ROLE_O5), o3f = job_atom_no(job, f, ROLE_O3);
        const int p = job_atom_no(job, l, ROLE_P), o3l = job_atom_no(job, l, ROLE_O3);
        if (o5 > 0 && o3f > 0) *key += card("INACTIVE\t-%d %d\n", o5, o3f);
        if (p > 0 && o3l > 0) *key += card("INACTIVE\t-%d %d\n", p, o3l);
    }
    const belly_group_list& bg_groups = job.groups;
    const int ngroups = std::min(bg_groups.count, MAX_BELLY_GROUPS);
    int h = 1;
    for (int g = 0; g < ngroups; g++) {
        const belly_group_rec& bg = bg_groups.groups[g];
        for (int j = bg.first; j <= bg.last; j++) *key += card("GROUP %d\t%d\n", h, j);
        h += 1;
        // The stretch up to the next group joins that group's number.
        if (g + 1 < ngroups && bg.last + 1 <= bg_groups.groups[g + 1].first - 1)
            *key += card("GROUP %d\t-%d %d\n", h, bg.last + 1, bg_groups.groups[g + 1].first - 1);
    }
    for (int k = 1; k <= job.nions; k++) *key += card("GROUP %d\t%d\n", h++, job.natoms + k);
}

}  // namespace

int mk_dhc_cards(const tinker_job& job, int c, std::string* key) {
    const std::string text = field_text(job.frame->dihedrals[c].text);
    dhc_entry e;
    if (!parse_dhc_entry(text, false, &e)) {
        confirm_msg("Dihedral constraint '" + text + "' cannot be read; it is left out.");
        return 0;
    }
    const int code = dihedral_code(e.angle.c_str());
    if (code < 0) {
        confirm_msg("Unkown dihedral '" + e.angle + "' for mk_dhc_cards().");
        return 0;
    }
    const torsion_atoms& t = backbone_torsions[code];
    int no[4];
    for (int k = 0; k < 4; k++) {
        no[k] = job_atom_no(job, e.n + t.dn[k], t.role[k]);
        if (no[k] <= 0) {
            confirm_msg("Dihedral constraint '" + text + "' lies outside this refinement; it is left out.");
            return 0;
        }
    }
    // Bounds in increasing order, so the window does not run through 180.
    const float v = static_cast<float>(e.value);
    const float lo = std::min(0.9f * v, 1.1f * v), hi = std::max(0.9f * v, 1.1f * v);
    char line[160];
    std::snprintf(line, sizeof line, "RESTRAIN-TORSION %d %d %d %d %f %f %f\n", no[0], no[1], no[2], no[3], 10.0,
                  lo, hi);
    *key += line;
    return 1;
}

int mk_hbc_cards(const tinker_job& job, int c, std::string* key) {
    const frame_t* f = job.frame;
    const std::string text = field_text(f->hbonds[c].text);
    hbond_entry e;
    if (!parse_hbond_entry(text, &e)) {
        confirm_msg("H-bond constraint '" + text + "' cannot be read; it is left out.");
        return 0;
    }
    const int n[2] = {e.n1, e.n2};
    const std::string name[2] = {e.atom1, e.atom2};
    int no[2];
    for (int k = 0; k < 2; k++) {
        if (n[k] < 1 || n[k] > f->len || !in_job(job, n[k])) {
            confirm_msg("H-bond constraint '" + text + "' lies outside this refinement; it is left out.");
            return 0;
        }
        const nuc_rec& nu = f->nucs[n[k]];
        no[k] = 0;
        for (int a = 0; a < nu.atom_count && a < MAX_NUC_ATOMS; a++)
            if (name[k] == field_text(nu.atoms[a].name)) no[k] = nu.atoms[a].serial;
        if (no[k] <= 0) {
            confirm_msg("Unkown atom '" + name[k] + "'");
            return 0;
        }
    }
    char line[128];
    std::snprintf(line, sizeof line, "RESTRAIN-DISTANCE %d %d %f %f %f\n", no[0], no[1], 10.0, 2.9, 3.1);
    *key += line;
    return 1;
}

int mk_tinker_key_file(const tinker_job& job) {
    const std::string path = tinker_job_file(job, ".tinker.key");
    std::string why;
    if (!check_tinker_job(job, &why, tinker_check::key)) {
        confirm_msg("Cannot write '" + path + "': " + why);
        return 0;
    }
    std::string key = "PARAMETERS\t" + tinker_params(job) + "\n\n" + "PRINTOUT 100\n";
    if (!job.loop_strands.empty()) {
        loop_cards(job, &key);
    } else if (job.ktypg == "ATOM" && job.groups.count > 2) {
        group_cards(job, &key);
    } else {
        if (!belly_cards(job, &key)) return 0;
        for (int c = 0; c < job.frame->ndihedrals && c < 100; c++) mk_dhc_cards(job, c, &key);
        for (int c = 0; c < job.frame->nhbonds && c < 100; c++) mk_hbc_cards(job, c, &key);
    }
    std::string err;
    if (!write_file_atomic(path, key, &err)) {
        std::fprintf(stderr, "Could not open the file '%s': %s.\n", path.c_str(), err.c_str());
        return 0;
    }
    return 1;
}
