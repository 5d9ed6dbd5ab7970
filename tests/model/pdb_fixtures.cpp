/*
 * Builds the nucleotides, frames and template files that PDB tests work on, from fixed atom name
 * lists and computed coordinates instead of measured data. The name lists are the common source:
 * they set the atom order of the reference forms and of the template files. A frame copies a
 * reference form for each sequence letter and then moves its atoms onto a helix. The reference
 * forms are built once and shared, while message capture swaps the global user interface hooks for
 * as long as the capturing object lives.
 */
#include "pdb_fixtures.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "model/model_store.h"
#include "model/ui_hooks.h"

namespace {

// The position in this table is the index into nuc_rec::role, so the order must match the role
// numbers used elsewhere, such as those in make_ref().
const char* const role_names[NUM_ROLES] = {
    "P",    "O1P",  "O2P", "O5'", "O4'", "O3'", "O2'", "C1'",  "C2'",  "C3'",  "C4'",  "C5'", "N1",
    "N9",   "N3",   "N2",  "O2",  "N4",  "O4",  "N6",  "N7",   "O6",   "C2",   "C4",   "C5",  "C6",
    "C8",   "H5'",  "HO3'", "HO5'", "H1'", "H2'", "H3'", "H4'", "1H5'", "2H5'", "HO2'", "1H6", "2H6",
    "H8",   "H2",   "1H4", "2H4", "H6",  "H5",  "1H2", "2H2",  "H1",   "H3"};

// Any letter other than A, G or C gets the uridine atoms.
std::vector<std::string> base_atoms(char base) {
    switch (base) {
        case 'A': return {"N9", "C8", "H8", "N7", "C5", "C6", "N6", "1H6", "2H6", "N1", "C2", "H2", "N3", "C4"};
        case 'G': return {"N9", "C8", "H8", "N7", "C5", "C6", "O6", "N1", "H1", "C2", "N2", "1H2", "2H2", "N3", "C4"};
        case 'C': return {"N1", "C6", "H6", "C5", "H5", "C4", "N4", "1H4", "2H4", "N3", "C2", "O2"};
        default: return {"N1", "C6", "H6", "C5", "H5", "C4", "O4", "N3", "H3", "C2", "O2"};
    }
}

// Local coordinates: the triad atoms give the identity frame; the others are
// spread out by their index.
void local_of(const std::string& name, const char* glycosidic_n, int j, float loc[3]) {
    if (name == "C1'") {
        loc[0] = loc[1] = loc[2] = 0;
    } else if (name == "C4'") {
        loc[0] = 2.2f, loc[1] = -0.9f, loc[2] = 0;
    } else if (name == glycosidic_n) {
        loc[0] = 0, loc[1] = 1.47f, loc[2] = 0;
    } else {
        // x grows with the atom index, so no two of these atoms coincide. Atom 3 gets x = -3 +
        // 0.87 = -2.13, y = -2.5 + 0.43 * 10 = 1.8 and z = 0.61.
        loc[0] = -3.0f + 0.29f * j;
        loc[1] = -2.5f + 0.43f * ((j * 7) % 11);
        loc[2] = 0.61f * ((j % 5) - 2);
    }
}

// The zeroed record leaves the role of an absent atom at 0, which is also the index of the first
// atom. A 5' form has no P, O1P or O2P, so those three roles read 0.
nuc_rec make_ref(char base, int end) {
    nuc_rec n;
    std::memset(&n, 0, sizeof n);
    static const char* const stem[4] = {"adenine", "cytosine", "guanine", "uridine"};
    // The base must be A, C, G or U: the position found indexes the name table directly.
    std::string fname = stem[std::string("ACGU").find(base)];
    if (end == 0) fname += "5";
    if (end == 2) fname += "3";
    std::strcpy(n.form_name, fname.c_str());
    n.base = base;
    const std::vector<std::string> names = fixture_atom_names(base, end);
    n.atom_count = static_cast<int>(names.size());
    for (size_t j = 0; j < names.size(); j++) {
        atom_rec& a = n.atoms[j];
        std::strcpy(a.name, names[j].c_str());
        local_of(names[j], base == 'A' || base == 'G' ? "N9" : "N1", static_cast<int>(j), a.loc);
        // C1' is the local origin, so positions and offsets from C1' start out as the same numbers
        // as loc.
        std::memcpy(a.pos, a.loc, sizeof a.pos);
        std::memcpy(a.rel, a.loc, sizeof a.rel);
        for (int r = 0; r < NUM_ROLES; r++)
            if (names[j] == role_names[r]) n.role[r] = static_cast<std::int16_t>(j);
        // The triad order is C1', C4', then the base nitrogen bound to the sugar: N9 in A and G,
        // N1 in C and U.
        if (names[j] == "C1'") n.triad_atom[0] = static_cast<int>(j);
        if (names[j] == "C4'") n.triad_atom[1] = static_cast<int>(j);
        const bool purine = base == 'A' || base == 'G';
        if (names[j] == (purine ? "N9" : "N1")) n.triad_atom[2] = static_cast<int>(j);
    }
    for (int b = 0; b < 6; b++) {
        // Positions in role_names: P, O1P, O2P, O5', O3' and C3'.
        static const int roles[6] = {0, 1, 2, 3, 5, 9};
        n.backbone[b] = n.role[roles[b]];
    }
    return n;
}

}  // namespace

// The order returned is the atom index order of the form. A 5' form starts with H5' and O5'
// instead of the phosphate, and a 3' form ends with an extra HO3'. For A this gives 31, 33 and 34
// atoms for the 5', inner and 3' forms.
std::vector<std::string> fixture_atom_names(char base, int end) {
    std::vector<std::string> names;
    if (end == 0) names = {"H5'", "O5'"};
    else names = {"P", "O1P", "O2P", "O5'"};
    for (const char* s : {"C5'", "1H5'", "2H5'", "C4'", "H4'", "O4'", "C1'", "H1'"}) names.push_back(s);
    for (const std::string& s : base_atoms(base)) names.push_back(s);
    for (const char* s : {"C3'", "H3'", "C2'", "H2'", "O2'", "HO2'", "O3'"}) names.push_back(s);
    if (end == 2) names.push_back("HO3'");
    return names;
}

const std::vector<nuc_rec>& fixture_refs() {
    static const std::vector<nuc_rec> refs = [] {
        std::vector<nuc_rec> r;
        // Three ends per base, bases in the order ACGU, so a form is at base * 3 + end: the 3'
        // form of G is at 2 * 3 + 2 = 8.
        for (char b : std::string("ACGU"))
            for (int e = 0; e < 3; e++) r.push_back(make_ref(b, e));
        return r;
    }();
    return refs;
}

// Nucleotides count from 1 while sequence letters count from 0. Letters must be A, C, G or U,
// since their position in "ACGU" selects the reference form.
void make_fixture_frame(frame_t* frame, const std::string& seq) {
    init_model(frame);
    const int n = static_cast<int>(seq.size());
    frame->len = n;
    // The zero bytes after the letters also let the buffer be read as a C string.
    frame->sequence.assign(static_cast<size_t>(n) + 52, '\0');
    std::memcpy(frame->sequence.data(), seq.data(), seq.size());
    const std::vector<nuc_rec>& refs = fixture_refs();
    frame->nucs.assign(static_cast<size_t>(n) + 52, refs[0]);
    frame->nucs[n + 1] = refs[2];
    for (int i = 1; i <= n; i++) {
        const int b = static_cast<int>(std::string("ACGU").find(seq[i - 1]));
        // The first position is tested before the last, so a sequence of one nucleotide gets the
        // 5' form.
        const int e = i == 1 ? 0 : i == n ? 2 : 1;
        nuc_rec& nuc = frame->nucs[i];
        nuc = refs[b * 3 + e];
        // A-form-like placement: a turn of 32.7 degrees and a rise of 2.81 Å.
        const double t = 32.7 * i * M_PI / 180.0, tilt = 20.0 * M_PI / 180.0;
        // A tilt of 20 degrees about x followed by a turn of t about z. Both are pure rotations,
        // so distances within a nucleotide are kept.
        const double R[3][3] = {
            {std::cos(t), -std::sin(t) * std::cos(tilt), std::sin(t) * std::sin(tilt)},
            {std::sin(t), std::cos(t) * std::cos(tilt), -std::cos(t) * std::sin(tilt)},
            {0, std::sin(tilt), std::cos(tilt)}};
        // C1' is at the local origin and so lands exactly here, 9 Å from the helix axis. For
        // nucleotide 2 the turn is 65.4 degrees and the height 5.62.
        const double T[3] = {9.0 * std::cos(t), 9.0 * std::sin(t), 2.81 * i};
        const float* c1 = nullptr;
        for (int a = 0; a < nuc.atom_count; a++) {
            atom_rec& at = nuc.atoms[a];
            for (int r = 0; r < 3; r++)
                at.pos[r] = static_cast<float>(R[r][0] * at.loc[0] + R[r][1] * at.loc[1] +
                                               R[r][2] * at.loc[2] + T[r]);
        }
        // Taken after all positions are moved, since the offsets must be measured from the placed
        // C1'. The loop below writes rel and leaves pos alone, so c1 keeps its value.
        c1 = nuc.atoms[nuc.triad_atom[0]].pos;
        for (int a = 0; a < nuc.atom_count; a++)
            for (int r = 0; r < 3; r++) nuc.atoms[a].rel[r] = nuc.atoms[a].pos[r] - c1[r];
    }
    frame->has_3D = 1;
}

// The directory must exist: write_text() does not report a file it cannot open. Stems look like
// "A5", "A" and "A3".
void write_fixture_templates(const std::string& dir) {
    // Form order of the table: A, G, U, C.
    for (char b : std::string("AGUC")) {
        for (int e = 0; e < 3; e++) {
            const std::string stem = std::string(1, b) + (e == 0 ? "5" : e == 2 ? "3" : "");
            std::ostringstream bio, amb;
            int k = 1;
            for (const std::string& name : fixture_atom_names(b, e)) {
                std::string am = name;
                // The amber files use other names for these four hydrogens, at the same position
                // in the list. Names are compared whole, so "1H5'" is not changed.
                if (am == "H5'") am = "H5T";
                else if (am == "HO2'") am = "2HO'";
                else if (am == "H2'") am = "1H2'";
                else if (am == "HO3'") am = "H3T";
                bio << "  " << k << " " << name << " " << b << "\n";
                amb << "ATOM " << am << "\n";
                k++;
            }
            write_text(dir + "/" + stem + "_biosym", bio.str());
            write_text(dir + "/" + stem + "_amber", amb.str());
        }
    }
}

void write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The current hooks are copied and one is replaced, so the others go on working. The new hook
// holds this object's address, so the object must stay in place while it is installed.
message_capture::message_capture() : saved_(ui()) {
    interactive_mode_flag = 1;
    program_ui u = saved_;
    u.message = [this](const std::string& m) { messages.push_back(m); };
    install_ui(u);
}

// Puts the saved hooks back before the message list is destroyed, so no hook is left pointing at
// it. Nested captures must end in reverse order.
message_capture::~message_capture() {
    install_ui(saved_);
    interactive_mode_flag = 0;
}

std::string message_capture::all() const {
    std::string s;
    for (const std::string& m : messages) s += m + "\n";
    return s;
}
