// Reference nucleotides and templates: build from the trinucleotide PDB
// files, binary stores and the load-once reader.
#include "modelling/build3d/reference_data.h"


#include <cerrno>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "model/file_io.h"
#include "model/text_format.h"
#include "model/dir_paths.h"
#include "model/geometry.h"
#include "model/record_io.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/nucleotides.h"

// Holds the reference nucleotides in use, filled in one of three ways: load_ref_data copies in
// twelve records read from the .refdata files, or takes them from the build in memory when the
// folder cannot be written, and read_phetrna_data overwrites the leading entries with the tRNA
// set. The build goes from trinucleotide text through parse_ref_trinucleotide and finish_ref_nuc
// into nuc and then to disk; it does not touch this array itself.
nuc_rec refnuc[NREFNUCS];

// The order is fixed: three forms a base (5' end, inner, 3' end), bases in the order A, C, G, U,
// so form k of base f is entry 3 * f + k. The names double as file names, and mk_ref_nucs checks
// each parsed form against this table.
const char* const ref_nuc_name[NREFNUCS] = {"adenine5",  "adenine",  "adenine3", "cytosine5",
                                            "cytosine",  "cytosine3", "guanine5", "guanine",
                                            "guanine3",  "uridine5", "uridine",  "uridine3"};

// Same base order as the letters in mk_ref_nucs and the groups of three in ref_nuc_name; the three
// must change together.
const char* const resgrp_name[4] = {"A_nuc.pdb", "C_nuc.pdb", "G_nuc.pdb", "U_nuc.pdb"};

// p0 and p1 repeat the first points of triad1 and triad2, and p2 lies 1 Å from their midpoint
// (6.837, 0, 0). The two empty members are loc1 and loc2, which hold nothing useful until
// fill_bp_template_coords has run.
bp_template_rec bp_template = {
    {6.837f, -5.134f, 1.770f},
    {6.837f, 5.134f, -1.770f},
    {5.837f, 0.0f, 0.0f},
    {{6.837f, -5.134f, 1.770f}, {6.614f, -7.068f, 3.100f}, {5.671f, -4.305f, 1.390f}},
    {{6.837f, 5.134f, -1.770f}, {6.614f, 7.068f, -3.100f}, {5.671f, 4.305f, -1.390f}},
    {},
    {},
};

// The one-base counterpart of bp_template: p1 is here the midpoint of that template's p0 and p1,
// so the direction from p0 to p1 is the same in both. The empty member is loc, set by
// fill_b_template_coords.
b_template_rec b_template = {
    {6.837f, -5.134f, 1.770f},
    {6.837f, 0.0f, 0.0f},
    {5.837f, 0.0f, 0.0f},
    {{6.837f, -5.134f, 1.770f}, {6.614f, -7.068f, 3.100f}, {5.671f, -4.305f, 1.390f}},
    {},
};

const triad_rec A_triad = {{{6.837f, -5.134f, 1.770f}, {6.614f, -7.068f, 3.100f}, {5.671f, -4.305f, 1.390f}}};
const triad_rec U_triad = {{{8.527f, -0.627f, 4.580f}, {9.384f, -2.375f, 5.910f}, {7.098f, -0.559f, 4.200f}}};

bp_template_rec ref_bp_template;
b_template_rec ref_b_template;
// Set by load_ref_data once records and templates are all in place; from then on that function
// returns at once without looking at the disk.
int phetrna_data_flag = 0;

namespace {

// The builder's records, in build order; read by nothing else.
nuc_rec nuc[NREFNUCS];

const char* const bp_template_file = "ref_bp_template";
const char* const b_template_file = "ref_b_template";
const char* const dump_file = "ref_nucs.ascii";

std::string ref_path(const std::string& name) { return REFNUCDIR + "/" + name; }
// The form name alone decides the file, so "adenine5" is kept in REFNUCDIR as adenine5.refdata.
std::string refdata_path(const char* form) { return REFNUCDIR + "/" + form + ".refdata"; }


// Gives null for a letter other than these four capitals; the parser and nuc_image_valid use that
// as their test of the base.
const char* base_name(char base) {
    switch (base) {
        case 'A': return "adenine";
        case 'C': return "cytosine";
        case 'G': return "guanine";
        case 'U': return "uridine";
    }
    return nullptr;
}

// First write failure of a build, reported once.
std::string write_failure;

// Keeps only the first failure's text, so a folder that refuses every file gives one message and
// not one a file. mk_ref_nucs clears write_failure before it stores and prints it afterwards.
bool store_bytes(const std::string& path, const void* data, size_t size) {
    std::string err;
    if (write_file_atomic(path, data, size, &err)) return true;
    if (write_failure.empty()) write_failure = format("'%s': %s", path.c_str(), err.c_str());
    return false;
}

// The whole token must be a number: "12A" and an empty string fail. The explicit limits are needed
// where long is wider than int, since strtol would then accept values the cast cannot hold.
bool parse_int(const std::string& s, int& v) {
    char* end = nullptr;
    errno = 0;
    const long l = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str() || *end != '\0' || errno != 0 || l < -2147483647L || l > 2147483647L) return false;
    v = static_cast<int>(l);
    return true;
}

// The finiteness test refuses the words "nan" and "inf", which strtof accepts, as well as numbers
// too large for a float, which it turns into infinity.
bool parse_float(const std::string& s, float& v) {
    char* end = nullptr;
    v = std::strtof(s.c_str(), &end);
    return end != s.c_str() && *end == '\0' && std::isfinite(v);
}

// Looks no further than n bytes, so it can be asked of a name field read from disk before that
// field is treated as a string.
bool terminated(const char* s, size_t n) { return std::memchr(s, '\0', n) != nullptr; }

// Ranges a reference record must keep so that every index stays inside it.
// The older tRNA set has a fifth base (pseudouridine), whose letter is only
// required to be a capital.
bool nuc_image_valid(const nuc_rec& n, bool any_base = false) {
    if (!terminated(n.form_name, sizeof n.form_name)) return false;
    if (any_base ? !(n.base >= 'A' && n.base <= 'Z') : !base_name(n.base)) return false;
    if (n.atom_count < 1 || n.atom_count > MAX_NUC_ATOMS) return false;
    const int count = n.atom_count;
    // Every index must name a real atom, even where the residue has no such atom, as the 5' end
    // has no phosphate. An index of -1 would be refused here, so code that needs to know whether
    // the atom exists compares its name, as atom_now does.
    auto in_range = [count](int i) { return i >= 0 && i < count; };
    for (int k = 0; k < 3; k++) {
        if (!in_range(n.triad_atom[k])) return false;
    }
    for (short s : n.sugar_ring) {
        if (!in_range(s)) return false;
    }
    for (short s : n.base_ring) {
        if (!in_range(s)) return false;
    }
    for (short s : n.role) {
        if (!in_range(s)) return false;
    }
    for (short s : n.backbone) {
        if (!in_range(s)) return false;
    }
    for (int a = 0; a < count; a++) {
        const atom_rec& at = n.atoms[a];
        if (!terminated(at.name, sizeof at.name)) return false;
        for (int c = 0; c < 3; c++) {
            if (!std::isfinite(at.pos[c]) || !std::isfinite(at.rel[c]) || !std::isfinite(at.loc[c])) return false;
        }
    }
    return true;
}

// The overload for two dimensions calls this one row by row, so a triad goes out as nine
// consecutive floats, point by point.
template <size_t N>
void write_floats(byte_writer& w, const float (&v)[N]) {
    for (float f : v) w.f32(f);
}
template <size_t N, size_t M>
void write_floats(byte_writer& w, const float (&v)[N][M]) {
    for (const auto& row : v) write_floats(w, row);
}
// Stops at the first value that is not finite; the closing b.ok() is what reports a reader that
// ran out of bytes.
template <size_t N>
bool read_floats(byte_reader& b, float (&v)[N]) {
    for (float& f : v) {
        f = b.f32();
        if (!std::isfinite(f)) return false;
    }
    return b.ok();
}
template <size_t N, size_t M>
bool read_floats(byte_reader& b, float (&v)[N][M]) {
    for (auto& row : v) {
        if (!read_floats(b, row)) return false;
    }
    return true;
}

// The field order is the file format and must match read_ref_bp_template. It comes to 3 * 3 + 4 *
// 9 = 45 floats, or 180 bytes; swapping two fields would keep that size, so the reader could not
// notice it.
std::vector<std::uint8_t> bp_template_bytes(const bp_template_rec& t) {
    byte_writer w;
    write_floats(w, t.p0);
    write_floats(w, t.p1);
    write_floats(w, t.p2);
    write_floats(w, t.triad1);
    write_floats(w, t.triad2);
    write_floats(w, t.loc1);
    write_floats(w, t.loc2);
    return w.data();
}

// 3 * 3 + 2 * 9 = 27 floats, or 108 bytes, in the order read_ref_b_template expects.
std::vector<std::uint8_t> b_template_bytes(const b_template_rec& t) {
    byte_writer w;
    write_floats(w, t.p0);
    write_floats(w, t.p1);
    write_floats(w, t.p2);
    write_floats(w, t.triad);
    write_floats(w, t.loc);
    return w.data();
}

// Prints the rel coordinates, not the positions parsed from the PDB file, so the records must have
// been through finish_ref_nuc. ref_files_present does not ask for the dump, so deleting it causes
// no rebuild.
std::string dump_text(const nuc_rec* recs, int n) {
    std::string s;
    for (int k = 0; k < n; k++) {
        const nuc_rec& r = recs[k];
        s += format("\n%d: %s %d\n ", k, r.form_name, r.atom_count);
        for (int a = 0; a < r.atom_count && a < MAX_NUC_ATOMS; a++) {
            const atom_rec& at = r.atoms[a];
            s += format("\t%d: %s %8.3f %8.3f %8.3f\n", a, at.name, at.rel[0], at.rel[1], at.rel[2]);
        }
    }
    return s;
}

void set_index(std::int16_t& slot, int a) { slot = static_cast<std::int16_t>(a); }

}  // namespace

// Moves the origin to p0 and projects what is left on the three axes triad_frame builds from the
// points. When they give no frame it returns false and leaves out as it was.
bool template_frame_coords(const float* p0, const float* p1, const float* p2, const float* q, float* out) {
    float e[3][3];
    if (!triad_frame(p0, p1, p2, e)) return false;
    const float d[3] = {q[0] - p0[0], q[1] - p0[1], q[2] - p0[2]};
    for (int k = 0; k < 3; k++) out[k] = scalar_prod(d, e[k]);
    return true;
}

// Collects residues in recs and appends them to out only on reaching TER, so a failed parse leaves
// out unchanged. A residue stays open in cur, with m atoms so far, until the P of the next one or
// TER closes it. Lines after TER are not read.
bool parse_ref_trinucleotide(std::istream& in, const std::string& label, char expected_base,
                             std::vector<nuc_rec>& out, std::string& error) {
    std::vector<nuc_rec> recs;
    nuc_rec cur{};
    bool open = false;
    int m = 0;
    int lineno = 0;
    std::string line;
    auto close_current = [&]() {
        cur.atom_count = m;
        recs.push_back(cur);
        cur = nuc_rec{};
        open = false;
        m = 0;
    };
    while (std::getline(in, line)) {
        lineno++;
        std::istringstream fields(line);
        std::vector<std::string> tok;
        for (std::string t; fields >> t;) tok.push_back(t);
        if (!tok.empty() && tok[0] == "TER") {
            if (open) close_current();
            out.insert(out.end(), recs.begin(), recs.end());
            return true;
        }
        int serial = 0, resnum = 0;
        float xyz[3];
        // Fields are split at blanks, not taken from fixed columns. A chain letter between residue
        // name and number would land in tok[4] and be refused, and so would a blank line or a
        // header before TER.
        if (tok.size() < 8 || !parse_int(tok[1], serial) || !parse_int(tok[4], resnum) ||
            !parse_float(tok[5], xyz[0]) || !parse_float(tok[6], xyz[1]) || !parse_float(tok[7], xyz[2])) {
            error = format("%s, line %d: expected an atom line (record, serial, atom, residue, residue "
                           "number, x, y, z) or TER.",
                           label.c_str(), lineno);
            return false;
        }
        const std::string& name = tok[2];
        const std::string& resname = tok[3];
        if (name == "P" || serial == 1) {
            // A P atom closes the nucleotide before it; serial number 1 starts
            // one without closing (the 5'-end residue has no P).
            if (serial != 1 && open) close_current();
            if (!open) {
                // recs counts closed residues only, and the one before has just been closed, so
                // three here means that this atom would open a fourth.
                if (recs.size() >= 3) {
                    error = format("%s, line %d: more than three residues.", label.c_str(), lineno);
                    return false;
                }
                open = true;
            }
            // Only the last letter counts, so "A" and "RA" both give A, while a name such as "RA5"
            // ends in a digit and is refused.
            const char base = resname.back();
            const char* bname = base_name(base);
            if (!bname) {
                error = format("%s, line %d: residue '%s' is not A, C, G or U.", label.c_str(), lineno,
                               resname.c_str());
                return false;
            }
            if (base != expected_base) {
                error = format("%s, line %d: residue '%s' in the file of %c.", label.c_str(), lineno,
                               resname.c_str(), expected_base);
                return false;
            }
            cur.base = base;
            std::string form = bname;
            // Residue 1 of the A file becomes "adenine5", residue 3 "adenine3", and any other
            // number plain "adenine". These strings must equal the entries of ref_nuc_name.
            if (resnum == 1) form += "5";
            else if (resnum == 3) form += "3";
            std::snprintf(cur.form_name, sizeof cur.form_name, "%s", form.c_str());
        }
        if (!open) {
            error = format("%s, line %d: atom before the first residue (serial 1 or a P atom).",
                           label.c_str(), lineno);
            return false;
        }
        // m is the slot the next atom would take, so the test must come before the write to
        // cur.atoms[m].
        if (m >= MAX_NUC_ATOMS) {
            error = format("%s, line %d: more than %d atoms in residue %d.", label.c_str(), lineno,
                           MAX_NUC_ATOMS, static_cast<int>(recs.size()) + 1);
            return false;
        }
        // Leaves room for the terminating zero, so the snprintf below cannot cut a name short;
        // later steps find atoms by their exact names.
        if (name.size() >= sizeof cur.atoms[0].name) {
            error = format("%s, line %d: atom name '%s' is longer than 7 characters.", label.c_str(),
                           lineno, name.c_str());
            return false;
        }
        atom_rec& at = cur.atoms[m];
        std::snprintf(at.name, sizeof at.name, "%s", name.c_str());
        for (int c = 0; c < 3; c++) at.pos[c] = xyz[c];
        m++;
    }
    error = format("%s: no TER line.", label.c_str());
    return false;
}

// Works in a set order: the three triad atoms are found first because mk_local_coords needs them,
// then the ring and role tables are filled, and last backbone is copied from the finished roles.
bool finish_ref_nuc(nuc_rec& n, std::string& error) {
    // Decides which nitrogen serves as the third triad atom. Purines have an N1 too, but in the
    // six-membered ring away from the sugar, so searching every base for N1 would pick the wrong
    // atom.
    const bool pyrimidine = n.base == 'C' || n.base == 'U';
    bool found[3] = {false, false, false};
    for (int a = 0; a < n.atom_count; a++) {
        const char* name = n.atoms[a].name;
        if (std::strcmp(name, "C1'") == 0) n.triad_atom[0] = a, found[0] = true;
        else if (std::strcmp(name, "C4'") == 0) n.triad_atom[1] = a, found[1] = true;
        else if (std::strcmp(name, pyrimidine ? "N1" : "N9") == 0) n.triad_atom[2] = a, found[2] = true;
    }
    const char* triad_names[3] = {"C1'", "C4'", pyrimidine ? "N1" : "N9"};
    for (int k = 0; k < 3; k++) {
        if (!found[k]) {
            error = format("Reference residue %s has no %s atom.", n.form_name, triad_names[k]);
            return false;
        }
    }
    if (!mk_local_coords(n)) {
        error = format("Reference residue %s: its C1', C4' and %s atoms are collinear.", n.form_name,
                       triad_names[2]);
        return false;
    }

    static const char* const sugar[5] = {"C1'", "C2'", "C3'", "C4'", "O4'"};
    // Both six-atom lists go round the ring, so neighbouring entries are bonded.
    static const char* const pyr_ring[6] = {"C4", "N3", "C2", "N1", "C6", "C5"};
    static const char* const pur_ring[6] = {"C6", "N1", "C2", "N3", "C4", "C5"};
    static const char* const pur_five[3] = {"N7", "C8", "N9"};
    for (int a = 0; a < n.atom_count; a++) {
        const char* name = n.atoms[a].name;
        for (int s = 0; s < 5; s++) {
            if (std::strcmp(name, sugar[s]) == 0) set_index(n.sugar_ring[s], a);
        }
        const char* const* ring = pyrimidine ? pyr_ring : pur_ring;
        for (int s = 0; s < 6; s++) {
            if (std::strcmp(name, ring[s]) == 0) set_index(n.base_ring[s], a);
        }
        // Purines use five more slots, 6 to 10, for the five-membered ring C4, C5, N7, C8, N9. C4
        // and C5 belong to both rings and are stored twice, C4 in slots 4 and 6, C5 in 5 and 7.
        // Pyrimidines leave these slots as they were.
        if (!pyrimidine) {
            if (std::strcmp(name, "C4") == 0) set_index(n.base_ring[6], a);
            if (std::strcmp(name, "C5") == 0) set_index(n.base_ring[7], a);
            for (int s = 0; s < 3; s++) {
                if (std::strcmp(name, pur_five[s]) == 0) set_index(n.base_ring[8 + s], a);
            }
        }
        const int r = atom_role(name);
        // atom_role gives a negative number for names without a role, which must not be used as an
        // index.
        if (r >= 0) set_index(n.role[r], a);
    }
    static const int backbone_roles[6] = {ROLE_P, ROLE_O1P, ROLE_O2P, ROLE_O5, ROLE_O3, ROLE_C3};
    for (int b = 0; b < 6; b++) n.backbone[b] = n.role[backbone_roles[b]];
    return true;
}

// The record names its own file, which read_ref_nucs later looks up through ref_nuc_name; a form
// name outside that table would be written but not found.
int store_ref_nuc(const nuc_rec& n) {
    byte_writer w;
    write_nuc_rec(w, n);
    return store_bytes(refdata_path(n.form_name), w.data().data(), w.size()) ? 1 : 0;
}

int store_bp_template() {
    const auto bytes = bp_template_bytes(bp_template);
    return store_bytes(ref_path(bp_template_file), bytes.data(), bytes.size()) ? 1 : 0;
}

int store_b_template() {
    const auto bytes = b_template_bytes(b_template);
    return store_bytes(ref_path(b_template_file), bytes.data(), bytes.size()) ? 1 : 0;
}

namespace {
void fill_bp_template_coords() {
    bp_template_rec& t = bp_template;
    for (int k = 0; k < 3; k++) {
        // triad1[0] is p0 itself, so loc1[0] comes out as zero, while loc2[0] is the step from p0
        // to p1, (0, 10.268, -3.54), about 10.86 Å long, expressed in the frame's axes.
        template_frame_coords(t.p0, t.p1, t.p2, t.triad1[k], t.loc1[k]);
        template_frame_coords(t.p0, t.p1, t.p2, t.triad2[k], t.loc2[k]);
    }
}
void fill_b_template_coords() {
    b_template_rec& t = b_template;
    for (int k = 0; k < 3; k++) template_frame_coords(t.p0, t.p1, t.p2, t.triad[k], t.loc[k]);
}
}  // namespace

// The coordinates are filled before the store, and stay in bp_template even when the write fails;
// the fallback in load_ref_data depends on that. The result tells only whether the file was
// written.
int mk_bp_template_coords() {
    fill_bp_template_coords();
    return store_bp_template();
}

int mk_b_template_coords() {
    fill_b_template_coords();
    return store_b_template();
}

// Returns 0 only when a source file is absent or malformed, and then nothing has been stored and
// nuc is unchanged. Failed writes still give 1, because the build in memory is complete;
// load_ref_data finds out by looking for the files again.
int mk_ref_nucs() {
    std::vector<nuc_rec> built;
    static const char letters[4] = {'A', 'C', 'G', 'U'};
    for (int f = 0; f < 4; f++) {
        const std::string path = ref_path(resgrp_name[f]);
        std::string text;
        if (!read_file(path, &text)) {
            confirm_msg(format("Cannot open the reference file '%s'.", path.c_str()));
            return 0;
        }
        std::istringstream in(text);
        std::string error;
        // Marks where this file's residues begin in built, which gathers all four files.
        const size_t first = built.size();
        if (!parse_ref_trinucleotide(in, path, letters[f], built, error)) {
            confirm_msg(error);
            return 0;
        }
        for (size_t k = first; k < built.size(); k++) {
            if (!finish_ref_nuc(built[k], error)) {
                confirm_msg(format("%s: %s", path.c_str(), error.c_str()));
                return 0;
            }
        }
        // Each file must give its base's three forms, in the table's order.
        bool forms_ok = built.size() - first == 3;
        // The count is tested first, so built[first + k] exists. For the C file, f = 1, and its
        // third residue is compared with entry 3 * 1 + 2 = 5, "cytosine3".
        for (size_t k = 0; forms_ok && k < 3; k++) {
            forms_ok = std::strcmp(built[first + k].form_name, ref_nuc_name[3 * f + k]) == 0;
        }
        if (!forms_ok) {
            confirm_msg(format("%s must hold residues 1, 2 and 3 (the 5'-end, inner and 3'-end forms).",
                               path.c_str()));
            return 0;
        }
    }
    // Every file has passed with exactly three residues, so built holds 4 * 3 = 12 records in the
    // order of ref_nuc_name.
    for (int k = 0; k < NREFNUCS; k++) nuc[k] = built[k];

    // Drops any failure left from an earlier build, so the message below speaks of this one. The
    // results of the stores can be ignored because store_bytes notes the first failure here.
    write_failure.clear();
    for (int k = 0; k < NREFNUCS; k++) store_ref_nuc(nuc[k]);
    const std::string dump = dump_text(nuc, NREFNUCS);
    store_bytes(ref_path(dump_file), dump.data(), dump.size());
    mk_bp_template_coords();
    mk_b_template_coords();
    if (!write_failure.empty()) {
        std::fprintf(stderr, "Reference data not written: %s\n", write_failure.c_str());
    }
    return 1;
}

namespace {
// One record file of 5,204 bytes, checked; false after a message.
bool read_refdata_file(const std::string& path, nuc_rec& out, bool any_base) {
    std::vector<std::uint8_t> bytes;
    if (!read_file(path, &bytes)) {
        confirm_msg(format("Cannot read the reference nucleotide file '%s'.", path.c_str()));
        return false;
    }
    byte_reader b(bytes);
    // The size is compared before anything is decoded, so a cut or overlong file is refused
    // outright. On failure out may already be partly filled, which is why the callers pass a local
    // record.
    if (bytes.size() != nuc_rec_image_size || !read_nuc_rec(b, out) || !nuc_image_valid(out, any_base)) {
        confirm_msg(format("'%s' is not a reference nucleotide file (%zu bytes, or values out of range).",
                           path.c_str(), bytes.size()));
        return false;
    }
    return true;
}
}  // namespace

// Reads everything into a local array first, so one bad file leaves refnuc entirely as it was and
// not a mix of old and new records.
int read_ref_nucs() {
    nuc_rec loaded[NREFNUCS];
    for (int k = 0; k < NREFNUCS; k++) {
        if (!read_refdata_file(refdata_path(ref_nuc_name[k]), loaded[k], false)) return 0;
    }
    for (int k = 0; k < NREFNUCS; k++) refnuc[k] = loaded[k];
    return 1;
}

// The names carry their own slash because they are joined straight to TRNADIR. Their order, A, G,
// U, C and then the fifth base, is not that of ref_nuc_name.
const char* const phetrna_name[NPHETRNA] = {"/adenine.refdata", "/guanine.refdata", "/uridine.refdata",
                                           "/cytosine.refdata", "/ps_uridine.refdata"};

// Puts its records at the start of refnuc, so the meaning of those entries changes: entry 1 is
// then guanine and no longer adenine. Unlike read_ref_nucs it also runs init_abondvecs on each
// record and accepts any capital as the base.
int read_phetrna_data() {
    nuc_rec loaded[NPHETRNA];
    for (int k = 0; k < NPHETRNA; k++) {
        if (!read_refdata_file(TRNADIR + phetrna_name[k], loaded[k], true)) return 0;
    }
    for (int k = 0; k < NPHETRNA; k++) {
        refnuc[k] = loaded[k];
        init_abondvecs(refnuc[k]);
    }
    return 1;
}

int read_ref_bp_template() {
    const std::string path = ref_path(bp_template_file);
    std::vector<std::uint8_t> bytes;
    if (!read_file(path, &bytes)) {
        confirm_msg(format("Cannot read the template file '%s'.", path.c_str()));
        return 0;
    }
    bp_template_rec t;
    byte_reader b(bytes);
    // Comparing with sizeof works because the record in memory takes the same 180 bytes as its 45
    // floats in the file. A member added to bp_template_rec must also be added to the writer and
    // to the chain of reads below.
    bool ok = bytes.size() == sizeof(bp_template_rec);
    ok = ok && read_floats(b, t.p0) && read_floats(b, t.p1) && read_floats(b, t.p2) && read_floats(b, t.triad1) &&
         read_floats(b, t.triad2) && read_floats(b, t.loc1) && read_floats(b, t.loc2);
    if (!ok) {
        confirm_msg(format("'%s' is not a base-pair template file (%zu bytes, expected 180).", path.c_str(),
                           bytes.size()));
        return 0;
    }
    // Reached only after every value has been read and found finite, so a bad file leaves the
    // template in use unchanged.
    ref_bp_template = t;
    return 1;
}

int read_ref_b_template() {
    const std::string path = ref_path(b_template_file);
    std::vector<std::uint8_t> bytes;
    if (!read_file(path, &bytes)) {
        confirm_msg(format("Cannot read the template file '%s'.", path.c_str()));
        return 0;
    }
    b_template_rec t;
    byte_reader b(bytes);
    // The same rule as for the base-pair template, here with 27 floats and 108 bytes.
    bool ok = bytes.size() == sizeof(b_template_rec);
    ok = ok && read_floats(b, t.p0) && read_floats(b, t.p1) && read_floats(b, t.p2) && read_floats(b, t.triad) &&
         read_floats(b, t.loc);
    if (!ok) {
        confirm_msg(format("'%s' is not a base template file (%zu bytes, expected 108).", path.c_str(),
                           bytes.size()));
        return 0;
    }
    ref_b_template = t;
    return 1;
}

namespace {
// One absent file is enough for a complete rebuild, which rewrites all twelve records and both
// templates. Only presence is checked: a damaged file does not cause a rebuild but makes its
// reader fail.
bool ref_files_present() {
    for (const char* name : ref_nuc_name) {
        if (!path_exists(refdata_path(name))) return false;
    }
    return path_exists(ref_path(bp_template_file)) && path_exists(ref_path(b_template_file));
}
}  // namespace

// Builds the files if any is absent, then reads them back, so a fresh build passes the same checks
// as an old one. Returns 0 after a failure and leaves the flag clear, so the next call tries
// again.
int load_ref_data() {
    if (phetrna_data_flag) return 1;
    if (!ref_files_present()) {
        if (!mk_ref_nucs()) return 0;
        if (!ref_files_present()) {
            // The folder cannot be written: use the build in memory.
            for (int k = 0; k < NREFNUCS; k++) refnuc[k] = nuc[k];
            // The templates already have their frame coordinates here, since mk_ref_nucs fills
            // them whether or not the files could be written.
            ref_bp_template = bp_template;
            ref_b_template = b_template;
            phetrna_data_flag = 1;
            return 1;
        }
    }
    // The readers run in this order and stop at the first failure, so refnuc may already hold the
    // new records when a template is refused; the flag is therefore set only after all three.
    if (!read_ref_nucs() || !read_ref_bp_template() || !read_ref_b_template()) return 0;
    phetrna_data_flag = 1;
    return 1;
}
