// PDB ATOM records by fixed columns, one chain read into local records, and
// the PDB store of the working tree.
#include "model/pdb_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "model/file_io.h"
#include "model/model_store.h"
#include "model/pdb_writer.h"
#include "model/ui_hooks.h"

// Rows are addressed by position: the coordinate readers take rows 8, 9 and 10 as X, Y and Z, so a
// row inserted above them would shift the coordinates. The text column is shared state that
// read_pdb_record overwrites for each record. The widest rows, at 8 columns, fill text exactly; a
// wider one would overflow it.
pdb_field_rec pdb_field[NPDB_FIELDS] = {
    {1, 4, {'A', 'T', 'O', 'M'}, {'c', 'l'}, "Record type"},
    {7, 11, {}, {'i', 'r'}, "Atom serial number"},
    {13, 16, {}, {'c', 'x'}, "Atom name"},
    {17, 17, {}, {'c', 'l'}, "Alternate location indicator"},
    {18, 20, {}, {'c', 'r'}, "Residue name"},
    {22, 22, {}, {'c', 'l'}, "Chain identifier"},
    {23, 26, {}, {'i', 'r'}, "Residue sequence number"},
    {27, 27, {}, {'c', 'l'}, "Code for insertion of residues"},
    {31, 38, {}, {'f', 'r'}, "X orthogonal coordinate"},
    {39, 46, {}, {'f', 'r'}, "Y orthogonal coordinate"},
    {47, 54, {}, {'f', 'r'}, "Z orthogonal coordinate"},
};

// Read when mk_dirs_PDBfiles runs, so a change here moves the store path at the next such call and
// not before.
int pdbfile_type = PDB_MSI;

// The array order must follow the PDB_* constants. A flavour out of range gives "msi".
const char* pdb_flavour_folder(int flavour) {
    static const char* const names[4] = {"tinker", "msi", "standard", "amber"};
    return flavour >= 0 && flavour < 4 ? names[flavour] : "msi";
}

// For first <= last the result has exactly last - first + 1 characters however short the line is.
// read_pdb_record and get_chain rely on that length.
std::string pdb_columns(const std::string& line, int first, int last) {
    std::string s;
    for (int c = first; c <= last; c++) {
        // Column 31 is index 30; an index past the end of the line yields a blank.
        const size_t i = static_cast<size_t>(c - 1);
        s += i < line.size() ? line[i] : ' ';
    }
    return s;
}

static std::string no_blanks(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c != ' ') r += c;
    return r;
}

// A line shorter than four characters, even an empty one, simply compares unequal. HETATM records
// do not match and are skipped by the readers.
bool is_atom_record(const std::string& line) { return line.compare(0, 4, "ATOM") == 0; }

// Fills the shared table from any line without testing the record type, so the fields hold the
// last line read until the next call.
void read_pdb_record(const std::string& line) {
    for (auto& f : pdb_field) {
        const std::string s = pdb_columns(line, f.first, f.last);
        std::memcpy(f.text, s.data(), s.size());
    }
}

static std::string field_text(int row) {
    const pdb_field_rec& f = pdb_field[row];
    // The length is given explicitly because an 8-column field leaves no room in text for a
    // terminating NUL.
    return std::string(f.text, static_cast<size_t>(f.last - f.first + 1));
}

// Leading blanks skipped; no digits give 0.
static int field_int(const std::string& line, int first, int last) {
    // atoi stops at the first character that is not part of the number, so trailing letters are
    // ignored. The fields read here are at most 5 columns wide, which keeps the value within int.
    return std::atoi(pdb_columns(line, first, last).c_str());
}

int get_atom_no(const std::string& line) { return field_int(line, 7, 11); }
int get_res_no(const std::string& line) { return field_int(line, 23, 26); }
char get_chain(const std::string& line) { return pdb_columns(line, 22, 22)[0]; }
std::string get_atom_name(const std::string& line) { return no_blanks(pdb_columns(line, 13, 16)); }
std::string get_residue_name(const std::string& line) {
    return no_blanks(pdb_columns(line, 18, 20));
}

// The first match from the left wins: "GUA" gives G, "URA" gives U and "RA5" gives A. "PSU" also
// gives U and "ALA" gives A, so a letter found does not prove a plain nucleotide; rna_residue_name
// tests that.
char get_base_char(const std::string& line) {
    for (char c : pdb_columns(line, 18, 20))
        if (c == 'A' || c == 'C' || c == 'G' || c == 'U') return c;
    return 0;
}

// Unchecked variant: a field that atof cannot read becomes 0. Use pdb_coords_checked where such a
// field must be refused.
void get_pdb_coords(const std::string& line, float xyz[3]) {
    read_pdb_record(line);
    for (int k = 0; k < 3; k++)
        xyz[k] = static_cast<float>(std::atof(no_blanks(field_text(8 + k)).c_str()));
}

// Each coordinate is stored as soon as it passes, so after a false return xyz may already hold the
// earlier ones.
bool pdb_coords_checked(const std::string& line, float xyz[3]) {
    read_pdb_record(line);
    for (int k = 0; k < 3; k++) {
        const std::string s = no_blanks(field_text(8 + k));
        // strtod on an empty string would return 0 with end at the terminator, and a blank field
        // would pass as coordinate 0.
        if (s.empty()) return false;
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        // The comparison is negated so that NaN, which compares false with everything, is refused
        // along with infinities and values that are too large. A character left over after the
        // number also refuses the field.
        if (*end != '\0' || !(std::fabs(v) <= MAX_MODEL_FLOAT)) return false;
        xyz[k] = static_cast<float>(v);
    }
    return true;
}

static std::string where(const std::string& label, int line_no) {
    return "File '" + label + "', line " + std::to_string(line_no) + ".";
}

bool rna_residue_name(const std::string& name) {
    static const char* const words[] = {"ADE", "CYT", "GUA", "URA", "URI"};
    for (const char* w : words)
        if (name == w) return true;
    std::string core = name;
    // The size tests keep a one-letter name from being stripped to nothing. "RA5" loses R, then 5,
    // and leaves "A", which is accepted; "DA" keeps both letters and is refused.
    if (core.size() > 1 && core[0] == 'R') core.erase(0, 1);
    if (core.size() > 1 && (core.back() == '5' || core.back() == '3')) core.pop_back();
    // strchr also finds the terminating NUL of its string, hence the separate test for '\0'.
    return core.size() == 1 && core[0] != '\0' && std::strchr("ACGU", core[0]);
}

bool holds_rna_residue(const std::string& text) {
    for (const std::string& line : split_lines(text))
        if (is_atom_record(line) && rna_residue_name(get_residue_name(line))) return true;
    return false;
}

// The empty result is a signal to the caller: the name is not the cause, and read_pdb_chain then
// reports the atom count instead.
std::string residue_name_fault(const std::string& name, int res_no, bool file_has_rna,
                               const std::string& label, int line_no) {
    if (rna_residue_name(name)) return "";
    const std::string no = std::to_string(res_no);
    const std::string what =
        file_has_rna ? "Residue " + no + " '" + name + "' is not one of A, C, G, U."
                     : "The file holds no RNA chain this program can read: its residue " + no +
                           " is '" + name + "', not one of A, C, G, U.";
    return "PDB file not acceptable.\n" + what + "\n" + where(label, line_no);
}

// Builds the chain in a local and moves it to *out at the end, so a refusal leaves *out as it was.
// The whole text is scanned again by holds_rna_residue only when a refusal message needs it.
bool read_pdb_chain(const std::string& text, const std::string& label, pdb_chain_text* out,
                    std::string* err) {
    pdb_chain_text chain;
    const std::vector<std::string> lines = split_lines(text);
    int prev_res = 0;
    bool first = true;
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string& line = lines[i];
        if (!is_atom_record(line)) continue;
        const int line_no = static_cast<int>(i) + 1;
        const char c = get_chain(line);
        // The first atom record fixes the chain letter. A blank counts as a letter, so a blank
        // chain followed by chain A is refused as a second chain.
        if (first) {
            chain.chain = c;
        } else if (c != chain.chain) {
            *err = "PDB file not acceptable.\nNumber of chains > 1.\n" + where(label, line_no);
            return false;
        }
        const int res_no = get_res_no(line);
        // The first flag is needed because a file may start at residue 0, which equals the initial
        // prev_res. A number that returns after another residue starts a new entry and is not
        // merged with the earlier one.
        if (first || res_no != prev_res) {
            pdb_residue r;
            r.res_no = res_no;
            r.base = get_base_char(line);
            r.name = get_residue_name(line);
            r.line_no = line_no;
            // Every name that rna_residue_name accepts contains one of the four letters, so
            // residue_name_fault cannot return an empty message here.
            if (r.base == 0) {  // a name without A, C, G, U is no nucleotide's
                *err = residue_name_fault(r.name, res_no, holds_rna_residue(text), label, line_no);
                return false;
            }
            if (rna_residue_name(r.name)) chain.rna_names = true;
            chain.residues.push_back(std::move(r));
        }
        first = false;
        prev_res = res_no;
        // Taken after the push_back above, which may move the vector's elements.
        pdb_residue& r = chain.residues.back();
        // Tested before the append, so a residue may hold MAX_NUC_ATOMS records and the next one
        // is refused. A name fault cites the residue's first line, a plain excess the line of the
        // surplus record.
        if (static_cast<int>(r.atoms.size()) >= MAX_NUC_ATOMS) {
            *err = residue_name_fault(r.name, res_no, holds_rna_residue(text), label, r.line_no);
            if (err->empty()) {
                *err = "PDB file not acceptable.\nResidue " + std::to_string(res_no) +
                       " has more than " + std::to_string(MAX_NUC_ATOMS) + " atoms.\n" +
                       where(label, line_no);
            }
            return false;
        }
        pdb_atom_rec a;
        a.name = get_atom_name(line);
        a.serial = get_atom_no(line);
        a.line_no = line_no;
        if (!pdb_coords_checked(line, a.xyz)) {
            *err = "PDB file not acceptable.\nCoordinates are not numbers.\n" + where(label, line_no);
            return false;
        }
        r.atoms.push_back(std::move(a));
    }
    if (chain.residues.empty()) {
        *err = "PDB file not acceptable.\nNo ATOM records in '" + label + "'.";
        return false;
    }
    *out = std::move(chain);
    return true;
}

// Matches whole names; others pass unchanged. When one residue holds both "2HO'" and "HO2", both
// become "HO2'" and fill_nuc_from_residue reports the atom twice.
std::string pdb_reader_atom_name(const std::string& name) {
    if (name == "2HO'" || name == "HO2") return "HO2'";
    if (name == "HO3") return "HO3'";
    if (name == "1H2'") return "H2'";
    return name;
}

// Returns -1 when no atom has the name. The count is clamped to the array, and the comparison is
// bounded by the size of the name field.
static int atom_index(const nuc_rec& nuc, const std::string& name) {
    const int n = nuc.atom_count < 0 ? 0 : std::min(nuc.atom_count, MAX_NUC_ATOMS);
    for (int a = 0; a < n; a++)
        if (std::strncmp(nuc.atoms[a].name, name.c_str(), sizeof nuc.atoms[a].name) == 0) return a;
    return -1;
}

// Works in two passes: every record is first matched to an atom index, and positions are copied
// only once all checks have passed. That is what leaves the nucleotide untouched on failure.
bool fill_nuc_from_residue(nuc_rec* nuc, const pdb_residue& res, int k, const std::string& label,
                           std::string* err) {
    // Clamped to the same range as in atom_index, so each index found there fits in taken.
    const int count = std::min(std::max(nuc->atom_count, 0), MAX_NUC_ATOMS);
    char buf[200];
    // target[j] is the nucleotide's atom index for record j, which lets the file list the atoms in
    // any order.
    std::vector<int> target(res.atoms.size(), -1);
    std::vector<bool> taken(static_cast<size_t>(count), false);
    for (size_t j = 0; j < res.atoms.size(); j++) {
        const pdb_atom_rec& a = res.atoms[j];
        const std::string nname = pdb_reader_atom_name(a.name);
        const int idx = atom_index(*nuc, nname);
        if (idx < 0) {
            std::snprintf(buf, sizeof buf, "read_pdb error: nuc=%c,atom_no=%d,aname=%s,nname=%s,nuc_cnt=%d",
                          nuc->base, a.serial, a.name.c_str(), nname.c_str(), k);
            *err = std::string(buf) + "\n" + where(label, a.line_no);
            return false;
        }
        if (taken[static_cast<size_t>(idx)]) {
            *err = "read_pdb error: atom " + nname + " twice in residue " + std::to_string(res.res_no) +
                   ".\n" + where(label, a.line_no);
            return false;
        }
        taken[static_cast<size_t>(idx)] = true;
        target[j] = idx;
    }
    // By now each record has matched a different atom, so equal counts mean a complete residue.
    // With 30 atoms in the nucleotide and 29 records, exactly one entry of taken is still false
    // and is named in the message.
    if (static_cast<int>(res.atoms.size()) != count) {
        std::string missing;
        for (int a = 0; a < count; a++)
            if (!taken[static_cast<size_t>(a)]) missing += std::string(missing.empty() ? "" : " ") +
                                                           nuc->atoms[a].name;
        *err = "read_pdb error: residue " + std::to_string(res.res_no) + " (" + nuc->base +
               ") lacks atoms of " + nuc->form_name + ": " + missing + ".\n" + where(label, res.line_no);
        return false;
    }
    for (size_t j = 0; j < res.atoms.size(); j++)
        std::memcpy(nuc->atoms[target[j]].pos, res.atoms[j].xyz, sizeof(float) * 3);
    return true;
}

// Reports every difference instead of stopping at the first. Positions in the messages count from
// 0.
int same_primary_sequence(const pdb_chain_text& chain, const frame_t* frame) {
    int same = 1;
    for (size_t p = 0; p < chain.residues.size(); p++) {
        // A residue past the end of the frame is compared with '\0', so it counts as different and
        // is shown with a blank for the frame's base.
        const char fb = p < frame->sequence.size() && static_cast<int>(p) < frame->len
                            ? frame->sequence[p] : '\0';
        const char pb = chain.residues[p].base;
        if (fb != pb) {
            char buf[64];
            std::snprintf(buf, sizeof buf, ":Unequal bases (%c %c) at residue %d", fb ? fb : ' ', pb,
                          static_cast<int>(p));
            confirm_msg(buf);
            same = 0;
        }
    }
    // Catches a chain shorter than the frame, which the loop cannot see; this case gives 0 without
    // a message.
    if (static_cast<int>(chain.residues.size()) != frame->len) same = 0;
    return same;
}

// Empty until mk_dirs_PDBfiles has run.
static std::string PDB_dir_path;

const std::string& pdb_dir_path() { return PDB_dir_path; }

int mk_dirs_PDBfiles() {
    // Set before the folders are made, so the path names the wanted folder even when making it
    // fails. The folders follow parent first, as each needs the one above it.
    PDB_dir_path = std::string("./Strandweave/PDBfiles/") + pdb_flavour_folder(pdbfile_type);
    if (!make_folder_or_report("./Strandweave", "Strandweave")) return 0;
    if (!make_folder_or_report("./Strandweave/PDBfiles", "Strandweave/PDBfiles")) return 0;
    if (!make_folder_or_report(PDB_dir_path, PDB_dir_path)) return 0;
    return 1;
}

static std::string base_name(const std::string& path) {
    const size_t slash = path.rfind('/');
    // A path that ends in a slash gives an empty name, which the callers refuse.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The checks shared by the link and the copy; the base name, or empty.
static std::string store_target(int slot) {
    // The range test comes first because slot indexes the array in the last condition.
    if (slot < 0 || slot >= NSLOTS || BPL_source_type[slot] != 2) {
        confirm_msg("The Model A PDBfile is not EXTERNAL.");
        return {};
    }
    if (!mk_dirs_PDBfiles()) {
        confirm_msg("Error in mk_dirs_PDBfiles()!");
        return {};
    }
    const std::string base = base_name(BPL_source_path[slot]);
    // "." and ".." would name the store folder itself or its parent instead of a file in it.
    if (base.empty() || base == "." || base == "..") {
        confirm_msg("Cannot store '" + BPL_source_path[slot] + "': no file name.");
        return {};
    }
    return base;
}

// The link holds the absolute path of the source, so that it stays valid
// whatever the current directory was when the path was typed.
void save_PDBfile_link(int slot) {
    const std::string base = store_target(slot);
    if (base.empty()) return;
    const std::string& src = BPL_source_path[slot];
    std::string target = src;
    // With a null buffer realpath allocates the result, which must be freed here. It fails when
    // the source does not exist; a relative path is then completed from the current directory.
    if (char* abs = realpath(src.c_str(), nullptr)) {
        target = abs;
        std::free(abs);
    } else if (!src.empty() && src[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) target = std::string(cwd) + "/" + src;
    }
    const std::string link = PDB_dir_path + "/" + base;
    struct stat st;
    // lstat looks at the link itself. stat would follow it and report a dangling link as absent,
    // and symlink would then fail because the name is taken.
    if (lstat(link.c_str(), &st) == 0) {
        // An earlier link of the same name is replaced; a real file is kept.
        if (!S_ISLNK(st.st_mode)) {
            confirm_msg("'" + link + "' exists and is not a link: not replaced.");
            return;
        }
        unlink(link.c_str());
    }
    if (symlink(target.c_str(), link.c_str()) != 0) {
        confirm_msg("Cannot link '" + link + "': " + std::strerror(errno));
    }
}

void save_PDBfile_copy(int slot) {
    const std::string base = store_target(slot);
    if (base.empty()) return;
    std::string text, err;
    // The source is read in full before the target is touched, so an unreadable source changes
    // nothing in the store.
    if (!read_file(BPL_source_path[slot], &text)) {
        confirm_msg("The file '" + BPL_source_path[slot] + "' does not exist!");
        return;
    }
    const std::string target = PDB_dir_path + "/" + base;
    if (!write_file_atomic(target, text, &err)) confirm_msg("Could not open the file '" + target + "': " + err + ".");
}

// Independent of pdbfile_type and of the path kept by mk_dirs_PDBfiles. The result is relative to
// the current directory.
std::string mk_pdb_entry_folder(const std::string& name) {
    const std::string folder = "./Strandweave/PDBfiles/" + name;
    if (!make_folder_or_report("./Strandweave", "Strandweave") ||
        !make_folder_or_report("./Strandweave/PDBfiles", "Strandweave/PDBfiles") ||
        !make_folder_or_report(folder, folder))
        return {};
    return folder;
}

int link_pdbFile(const std::string& typed, const std::string& folder) {
    // The open only tests that the file can be read. O_NONBLOCK keeps it from waiting for a writer
    // when the path is a FIFO.
    const int fd = open(typed.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        confirm_msg("File '" + typed + "' NON-EXISTENT!");
        return 0;
    }
    close(fd);
    const std::string base = base_name(typed);
    if (base.empty() || base == "." || base == "..") {
        confirm_msg("Cannot store '" + typed + "': no file name.");
        return 0;
    }
    const std::string target = folder + "/" + base;
    // A hard link needs both paths on one file system and a free target name. Unlike
    // save_PDBfile_link, an existing entry is not replaced but reported as an error.
    if (link(typed.c_str(), target.c_str()) != 0) {
        confirm_msg("Cannot link '" + target + "': " + std::strerror(errno));
        return 0;
    }
    return 1;
}
