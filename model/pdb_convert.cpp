// BIOSYM/AMBER atom-name table from the residue templates, and the tinker,
// standard and AMBER to BIOSYM converters.
#include "model/pdb_convert.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "model/dir_paths.h"
#include "model/file_io.h"
#include "model/pdb_reader.h"
#include "model/pdb_writer.h"
#include "model/ui_hooks.h"

// Does two separate jobs: it pairs the atoms of the BIOSYM and AMBER residue templates in the
// table below, and it rewrites PDB text of three flavours with BIOSYM atom names. The second job
// does not use the table. It buffers the atoms of one residue, settles the base letter on the way,
// and at the residue's end writes them in the order and under the names of a reference nucleotide
// supplied by the caller. Atoms the reference lacks are dropped, and a missing one stops the run.
// The result is handed over only when the whole text has been converted.
residue_atom_rec residue[NRESIDUE_FORMS][2][MAX_TEMPLATE_ATOMS + 1];

// Indexed as 2 * form + naming, with 0 for BIOSYM and 1 for AMBER: form 4 gives entries 8 and 9,
// "G_biosym" and "G_amber". The bases run A, G, U, C here, unlike the A, C, G, U of ref_index.
const char* const residue_name[2 * NRESIDUE_FORMS] = {
    "A5_biosym", "A5_amber", "A_biosym", "A_amber", "A3_biosym", "A3_amber",
    "G5_biosym", "G5_amber", "G_biosym", "G_amber", "G3_biosym", "G3_amber",
    "U5_biosym", "U5_amber", "U_biosym", "U_amber", "U3_biosym", "U3_amber",
    "C5_biosym", "C5_amber", "C_biosym", "C_amber", "C3_biosym", "C3_amber",
};

namespace {

// Tables of these pairs end with an empty biosym name, which stops the loops over them.
struct name_pair {
    const char* biosym;
    const char* other;
};

// BIOSYM and AMBER hydrogen names that differ in the templates.
const name_pair hydrogen_table[] = {
    {"H5'", "H5T"}, {"HO2'", "2HO'"}, {"H2'", "1H2'"}, {"HO3'", "H3T"}, {"", ""}};

// The three tables below are searched by BIOSYM name and give the name to look for in the input
// file.
const name_pair name_tinker[] = {
    {"H2'", "1H2'"}, {"HO2'", "2HO'"}, {"H5'", "H5T"}, {"HO3'", "H3T"}, {"", ""}};
// Has no entry for H2', so that atom is looked up under its BIOSYM name in standard files.
const name_pair name_standard[] = {{"HO2'", "2HO'"}, {"H5'", "H5T"}, {"HO3'", "H3T"}, {"", ""}};
const name_pair name_amber[] = {
    {"H2'", "1H2'"}, {"HO2'", "2HO'"}, {"H5'", "H5T"}, {"HO3'", "H3T"}, {"1H4", "H41"},
    {"2H4", "H42"},  {"H2'", "1H2'"},  {"1H2", "H21"}, {"2H2", "H22"},  {"1H6", "H61"},
    {"2H6", "H62"},  {"", ""}};

// The first match wins, and a name without an entry comes back unchanged, so the tables need to
// hold only the names that differ.
std::string map_name(const name_pair* map, const std::string& name) {
    for (const name_pair* p = map; p->biosym[0]; p++)
        if (name == p->biosym) return p->other;
    return name;
}

std::string where(const std::string& label, int line_no) {
    return "File '" + label + "', line " + std::to_string(line_no) + ".";
}

// Reads one template into names; false after a message on standard error.
bool read_template(const std::string& path, std::vector<std::string>* names) {
    std::string text;
    if (!read_file(path, &text)) {
        std::fprintf(stderr, "Cannot open the residue template '%s'.\n", path.c_str());
        return false;
    }
    const std::vector<std::string> lines = split_lines(text);
    for (size_t l = 0; l < lines.size(); l++) {
        const std::string& line = lines[l];
        // The atom name is the second word of the line. In "12 O5' x" the position p goes from 0
        // to 2 (the blank) to 3, and the name ends before position 6. Only blanks separate words,
        // not tabs.
        size_t p = line.find_first_not_of(' ');
        if (p == std::string::npos) continue;  // a blank line holds no atom
        p = line.find(' ', p);                 // past the first word
        if (p != std::string::npos) p = line.find_first_not_of(' ', p);
        if (p == std::string::npos) {
            std::fprintf(stderr, "Residue template '%s', line %zu: no atom name.\n", path.c_str(),
                         l + 1);
            return false;
        }
        const size_t e = line.find(' ', p);
        const std::string name = line.substr(p, e == std::string::npos ? std::string::npos : e - p);
        // Keeps a name and its closing NUL within 8 bytes for the copy made in residue_conversion.
        if (name.size() > 7) {
            std::fprintf(stderr, "Residue template '%s', line %zu: atom name '%s' is too long.\n",
                         path.c_str(), l + 1, name.c_str());
            return false;
        }
        // The arrays hold MAX_TEMPLATE_ATOMS + 1 entries, so this limit leaves at least one zeroed
        // entry after the last atom.
        if (names->size() >= static_cast<size_t>(MAX_TEMPLATE_ATOMS)) {
            std::fprintf(stderr, "Residue template '%s', line %zu: more than %d atoms.\n",
                         path.c_str(), l + 1, MAX_TEMPLATE_ATOMS);
            return false;
        }
        names->push_back(name);
    }
    return true;
}

// Index of the reference nucleotide: A, C, G, U times three, plus 0 for the
// 5' end, 1 inner, 2 the 3' end; -1 for another letter.
int ref_index(char base, int end) {
    const char* const bases = "ACGU";
    // strchr would find the string's own terminator for a zero base, so zero is ruled out first.
    // An inner G gives 2 * 3 + 1 = 7.
    const char* p = base ? std::strchr(bases, base) : nullptr;
    return p ? static_cast<int>(p - bases) * 3 + end : -1;
}

// These values are the offsets ref_index adds, so they must match the order of the reference
// nucleotides.
constexpr int FORM_5 = 0, FORM_INNER = 1, FORM_3 = 2;
constexpr int MAX_BUFFERED = 50;

struct buffered_atom {
    std::string name;
    float xyz[3];
    int line_no;
    int res_no;            // as the file numbers it
    std::string res_name;  // whole, blanks removed
};

// One converter run over the lines of a file.
class converter {
public:
    // Keeps a reference to the label and plain pointers to the rest, so all of them must outlive
    // the converter. refs must cover the indices 0..11 that ref_index can give.
    converter(int flavour, const std::string& label, const nuc_rec* refs, std::string* out,
              std::string* err)
        : flavour_(flavour), label_(label), refs_(refs), out_(out), err_(err) {}

    bool run(const std::string& text);

private:
    bool add(const std::string& line, int line_no);
    bool end_residue(int form, char chain, int line_no);
    bool fail(const std::string& msg, int line_no) {
        *err_ = msg + "\n" + where(label_, line_no);
        return false;
    }
    // True, with the message, when the buffered residue is refused for what
    // its name says it is (an amino acid, a modified base).
    bool refused_by_name() {
        // The first buffered atom speaks for the residue. When there is no fault the error text is
        // left empty, so a caller that gives up anyway must still call fail.
        if (buf_.empty()) return false;
        const buffered_atom& a = buf_.front();
        *err_ = residue_name_fault(a.res_name, a.res_no, file_has_rna_, label_, a.line_no);
        return !err_->empty();
    }
    // A residue also ends where the residue number changes, so that a
    // residue short of atoms is not read together with the next one.
    bool starts_residue(const std::string& line) const {
        return !buf_.empty() && get_res_no(line) != buf_.front().res_no;
    }

    int flavour_;
    const std::string& label_;
    const nuc_rec* refs_;
    std::string* out_;
    std::string* err_;
    std::vector<buffered_atom> buf_;
    // Settled in add, at the second atom of a standard residue and at the fourth in the other
    // flavours.
    char base_ = 0;
    int nuc_cnt_ = 0;   // residues ended so far
    int serial_ = 0;    // over the whole output
    // Goes back to 0 after each strand closed by H3T, while serial_ runs on.
    int res_no_ = 0;    // within the output chain
    char chain_ = ' ';  // of the last buffered atom
    bool file_has_rna_ = false;  // some residue is named as a plain nucleotide
};

bool converter::add(const std::string& line, int line_no) {
    // Tested before the atom is stored, so the 51st atom is the one refused. The check by name
    // comes first because its message says more than a bare atom count.
    if (buf_.size() >= static_cast<size_t>(MAX_BUFFERED)) {
        if (refused_by_name()) return false;
        return fail("PDB file not acceptable.\nResidue " + std::to_string(buf_.front().res_no) +
                        " has more than " + std::to_string(MAX_BUFFERED) + " atoms.",
                    line_no);
    }
    buffered_atom a;
    a.name = get_atom_name(line);
    a.res_no = get_res_no(line);
    a.res_name = get_residue_name(line);
    if (flavour_ == PDB_STANDARD) standardize_atom_name(&a.name);
    if (!pdb_coords_checked(line, a.xyz)) {
        return fail("PDB file not acceptable.\nCoordinates are not numbers.", line_no);
    }
    a.line_no = line_no;
    buf_.push_back(a);
    chain_ = get_chain(line);

    std::string rname = get_residue_name(line);
    if (flavour_ == PDB_STANDARD) {
        standardize_residue_name(&rname);
        // standardize_residue_name has cut the name to its last character, so "DG" gives G.
        if (buf_.size() == 2) base_ = rname.empty() ? 0 : rname[0];
    } else if (buf_.size() == 4) {
        if (flavour_ == PDB_TINKER) {
            base_ = rname.empty() ? 0 : rname[0];
        } else {
            base_ = 0;
            // Takes the first of the four letters found anywhere in the name: "RA5" gives A.
            for (char c : rname) {
                if (c == 'A' || c == 'C' || c == 'G' || c == 'U') {
                    base_ = c;
                    break;
                }
            }
            if (!base_) return refused_by_name() ? false : fail("unknown base", line_no);
        }
    }
    return true;
}

bool converter::end_residue(int form, char chain, int line_no) {
    // Counted before any check, so messages number residues from 1. Callers test for nuc_cnt_ == 0
    // before the call to recognise the first residue.
    nuc_cnt_++;
    if (flavour_ == PDB_AMBER) {
        static const char* const tag[3] = {"H5T", "H3T", "other"};
        std::fprintf(stderr, "%s:nuc.base = %c\n", tag[form == FORM_5 ? 0 : form == FORM_3 ? 1 : 2],
                     base_ ? base_ : ' ');
    }
    const int r = ref_index(base_, form);
    if (r < 0) {
        if (refused_by_name()) return false;
        return fail("PDB file not acceptable.\nResidue " + std::to_string(nuc_cnt_) +
                        " has no base letter A, C, G or U.",
                    line_no);
    }
    // Replaces every '*' in a name, whereas standard names had just a trailing one changed when
    // they were buffered.
    if (flavour_ == PDB_TINKER) {
        for (buffered_atom& a : buf_)
            for (char& c : a.name)
                if (c == '*') c = '\'';
    }
    const nuc_rec& ref = refs_[r];
    // Keeps the loop inside the atom array whatever count the reference carries.
    const int count = std::min(std::max(ref.atom_count, 0), MAX_NUC_ATOMS);
    std::string lines;
    // The reference drives the loop, so the output follows its atom order and not that of the
    // file.
    for (int k = 0; k < count; k++) {
        // A name that fills all 8 bytes has no NUL, so the length is bounded.
        const std::string rname(ref.atoms[k].name, strnlen(ref.atoms[k].name, 8));
        const std::string nname = flavour_ == PDB_STANDARD ? get_new_name_standard(rname)
                                  : flavour_ == PDB_TINKER ? get_new_name_tinker(rname)
                                                           : get_new_name_amber(rname);
        const buffered_atom* found = nullptr;
        // When a name occurs twice in the residue, the first atom is used.
        for (const buffered_atom& a : buf_) {
            if (a.name == nname) {
                found = &a;
                break;
            }
        }
        char msg[200];
        if (!found) {
            if (refused_by_name()) return false;
            if (flavour_ == PDB_STANDARD) {
                std::snprintf(msg, sizeof msg, "Std2mis error\nnuc_cnt=%d,ref_atom_name = %s,nname = %s",
                              nuc_cnt_, rname.c_str(), nname.c_str());
            } else {
                std::snprintf(msg, sizeof msg, "%spdb error: nname=%s,atom_no=%d,nuc_cnt=%d,nuc.atom_count=%d",
                              flavour_ == PDB_AMBER ? "amber " : "", nname.c_str(), k, nuc_cnt_,
                              static_cast<int>(buf_.size()));
            }
            // The residue as the file numbers it, which the count may not be.
            const std::string which = "\nResidue " + std::to_string(buf_.front().res_no) + " (" +
                                      base_ + ") lacks the atom " + nname + ".";
            return fail(msg + which, buf_.front().line_no);
        }
        // The name column is 4 characters wide; a longer name would push the coordinates out of
        // their columns.
        if (rname.size() > 4) return fail("Reference atom name '" + rname + "' is too long.", line_no);
        // The formats allow 5 digits for the serial and 4 for the residue number. The last ones
        // written are 99999 and 9999, since both numbers are raised after this test.
        if (serial_ >= 99999 || res_no_ >= 9999) {
            return fail("PDB file not acceptable.\nToo many atoms or residues.", line_no);
        }
        // Puts the name in columns 13 to 16, the base in 18, the chain in 22 and x from 31. Even
        // the largest floats take 44 characters each, which makes 30 + 132 + 1 = 163 and fits the
        // buffer.
        std::snprintf(msg, sizeof msg, "ATOM  %5d %-4s %c   %c%4d    %8.3f%8.3f%8.3f\n", ++serial_,
                      rname.c_str(), base_, chain, res_no_ + 1, found->xyz[0], found->xyz[1],
                      found->xyz[2]);
        lines += msg;
    }
    // Raised only once the residue is complete; all its atoms were written with res_no_ + 1.
    res_no_++;
    *out_ += lines;
    return true;
}

bool converter::run(const std::string& text) {
    out_->clear();
    // Needed before the first residue is judged, because refused_by_name passes this flag on.
    file_has_rna_ = holds_rna_residue(text);
    const std::vector<std::string> lines = split_lines(text);
    bool ended_by_ter = false;
    size_t l = 0;
    for (; l < lines.size(); l++) {
        const std::string& line = lines[l];
        const int line_no = static_cast<int>(l) + 1;
        const bool atom = is_atom_record(line);
        if (flavour_ == PDB_STANDARD) {
            const bool ter = line.compare(0, 3, "TER") == 0;
            if (!atom && !ter) continue;
            if (ter) {
                if (buf_.empty()) return fail("PDB file not acceptable.\nTER record before any atom.", line_no);
                // A TER record without a chain letter takes the chain of the last buffered atom.
                const char c = get_chain(line) != ' ' ? get_chain(line) : chain_;
                // A strand of a single residue counts as the 5' form, not the 3' form.
                if (!end_residue(nuc_cnt_ == 0 ? FORM_5 : FORM_3, c, line_no)) return false;
                buf_.clear();
                ended_by_ter = true;
                // Reading stops at the first TER, so later chains of a standard file are not
                // converted.
                break;
            }
            // A P atom splits residues that share a number, but only after more than 10 atoms, so
            // a P that follows a few leading atoms does not cut its own residue in two.
            if (starts_residue(line) || (get_atom_name(line) == "P" && buf_.size() > 10)) {
                if (!end_residue(nuc_cnt_ == 0 ? FORM_5 : FORM_INNER, get_chain(line), line_no))
                    return false;
                buf_.clear();
            }
            if (!add(line, line_no)) return false;
            continue;
        }
        if (!atom) continue;
        const std::string rname = get_residue_name(line);
        // Nothing after this point is read. A residue still in the buffer is then reported as
        // incomplete below.
        if (rname == (flavour_ == PDB_TINKER ? "004" : "CIO")) break;  // the counter ions
        const std::string aname = get_atom_name(line);
        // Either condition implies a filled buffer, so buf_.front() can be read below.
        if ((aname == "P" && !buf_.empty()) || starts_residue(line)) {
            // The tinker flavour knows the 5' end by its place as the first residue, AMBER by H5T
            // as the residue's first atom.
            const int form = flavour_ == PDB_TINKER ? (nuc_cnt_ == 0 ? FORM_5 : FORM_INNER)
                                                    : (buf_.front().name == "H5T" ? FORM_5 : FORM_INNER);
            if (!end_residue(form, get_chain(line), line_no)) return false;
            buf_.clear();
        }
        if (!add(line, line_no)) return false;
        // H3T closes the strand at once, so it has to be the last atom of its residue; an atom
        // after it would start a new one.
        if (aname == "H3T") {
            const int form = flavour_ == PDB_TINKER && nuc_cnt_ == 0 ? FORM_5
                             : flavour_ == PDB_AMBER && buf_.front().name == "H5T" ? FORM_5
                                                                                   : FORM_3;
            if (!end_residue(form, get_chain(line), line_no)) return false;
            *out_ += "TER \n";
            res_no_ = 0;
            buf_.clear();
        }
    }
    if (flavour_ == PDB_STANDARD && !ended_by_ter && !buf_.empty()) {
        // Many files leave out the final TER: the last residue ends with the file.
        if (!end_residue(nuc_cnt_ == 0 ? FORM_5 : FORM_3, chain_, static_cast<int>(lines.size()))) return false;
        buf_.clear();
    }
    // Concerns tinker and AMBER input, where the last residue must end with H3T; a standard buffer
    // has been emptied by now.
    if (!buf_.empty()) {
        return fail("PDB file '" + label_ + "' is incomplete: it ends inside residue " +
                        std::to_string(nuc_cnt_ + 1) + ".",
                    static_cast<int>(l < lines.size() ? l + 1 : lines.size()));
    }
    if (nuc_cnt_ == 0) return fail("PDB file not acceptable.\nNo residue.", static_cast<int>(l));
    // The other flavours have already written a TER after each strand.
    if (flavour_ == PDB_STANDARD) {
        *out_ += "TER\n";
    }
    return true;
}

}  // namespace

// Looks for an H anywhere in the name, because digits can come first, as in "1H5'".
int hydrogen_test(const std::string& name) { return name.find('H') != std::string::npos ? 1 : 0; }

// `naming` tells which convention the name is in now: 0 turns BIOSYM into AMBER ("H5'" to "H5T"),
// any other value goes the other way. A name in neither column stays as it is.
void rename_hydrogen(std::string* name, int naming) {
    for (const name_pair* p = hydrogen_table; p->biosym[0]; p++) {
        if (*name == (naming == 0 ? p->biosym : p->other)) {
            *name = naming == 0 ? p->other : p->biosym;
            return;
        }
    }
}

std::string get_new_name_tinker(const std::string& biosym) { return map_name(name_tinker, biosym); }
std::string get_new_name_standard(const std::string& biosym) {
    return map_name(name_standard, biosym);
}
std::string get_new_name_amber(const std::string& biosym) { return map_name(name_amber, biosym); }

void standardize_atom_name(std::string* name) {
    // Changes the last character only: "C1*" becomes "C1'".
    if (!name->empty() && name->back() == '*') name->back() = '\'';
}

void standardize_residue_name(std::string* name) {
    if (name->size() > 1) *name = name->substr(name->size() - 1);
}

// Fills one form of the table in both directions: each atom gets the position of its partner in
// the other naming's list. Any failure returns 0 and leaves the form's earlier contents in place.
int residue_conversion(int form) {
    if (form < 0 || form >= NRESIDUE_FORMS) return 0;
    std::vector<std::string> names[2];
    for (int l = 0; l < 2; l++) {
        if (!read_template(REFNUCDIR + "/" + residue_name[2 * form + l], &names[l])) return 0;
    }
    // Lists of different length cannot be paired one to one.
    if (names[0].size() != names[1].size()) {
        std::fprintf(stderr, "Atom counts %d and %d don't match!\n", static_cast<int>(names[0].size()),
                     static_cast<int>(names[1].size()));
        return 0;
    }
    residue_atom_rec lists[2][MAX_TEMPLATE_ATOMS + 1] = {};
    for (int l = 0; l < 2; l++) {
        for (size_t a = 0; a < names[l].size(); a++) {
            std::string look = names[l][a];
            // The name is translated into the other convention before the search: "2HO'" from the
            // AMBER list is looked up as "HO2'" among the BIOSYM names.
            if (hydrogen_test(look)) rename_hydrogen(&look, l);
            int found = -1;
            for (size_t b = 0; b < names[1 - l].size() && found < 0; b++)
                if (names[1 - l][b] == look) found = static_cast<int>(b);
            if (found < 0) {
                std::fprintf(stderr, "conversion error: rno=%d,l=%d,old_atom=%s,atom=%s\n", form, l,
                             names[l][a].c_str(), look.c_str());
                return 0;
            }
            std::memcpy(lists[l][a].name, names[l][a].c_str(), names[l][a].size() + 1);
            lists[l][a].index = found;
        }
    }
    // Copied only after every atom has found its partner, so the global table never holds half a
    // form.
    std::memcpy(residue[form], lists, sizeof lists);
    return 1;
}

int mk_pdb_conversion_table() {
    int ok = 1;
    // Goes on after a failure, so that each bad form is reported and the good ones are still
    // filled.
    for (int form = 0; form < NRESIDUE_FORMS; form++)
        if (!residue_conversion(form)) ok = 0;
    return ok;
}

int convert_pdb_text(int flavour, const std::string& in_text, const std::string& label,
                     const nuc_rec* refs, std::string* out, std::string* err) {
    // Checked first because the converter treats a flavour that is neither standard nor tinker as
    // AMBER when it picks atom names.
    if (flavour != PDB_TINKER && flavour != PDB_STANDARD && flavour != PDB_AMBER) {
        *err = "No converter for PDB flavour " + std::to_string(flavour) + ".";
        return 0;
    }
    // The output is built here and moved out on success, so *out is unchanged after a failure.
    std::string text;
    converter conv(flavour, label, refs, &text, err);
    if (!conv.run(in_text)) return 0;
    *out = std::move(text);
    return 1;
}

// Shows every failure to the user itself, so callers need only pass the 0 on. The input path also
// serves as the label in the messages.
int pdb_file_to_biosym_text(int flavour, const std::string& in, const nuc_rec* refs,
                            std::string* out) {
    std::string text;
    if (!read_file(in, &text)) {
        confirm_msg("The file '" + in + "' does not exist!");
        return 0;
    }
    std::string err;
    if (!convert_pdb_text(flavour, text, in, refs, out, &err)) {
        confirm_msg(err);
        return 0;
    }
    return 1;
}

static int convert_file(int flavour, const std::string& in, const std::string& out,
                        const nuc_rec* refs) {
    std::string text;
    // The conversion is finished in memory before the output is opened, so bad input leaves an
    // existing output file as it was.
    if (!pdb_file_to_biosym_text(flavour, in, refs, &text)) return 0;
    std::string err;
    if (!write_file_atomic(out, text, &err)) {
        confirm_msg("Could not open the file '" + out + "': " + err + ".");
        return 0;
    }
    return 1;
}

int standardPDB_to_biosymPDB(const std::string& in, const std::string& out, const nuc_rec* refs) {
    return convert_file(PDB_STANDARD, in, out, refs);
}
int tinkerPDB_to_biosymPDB(const std::string& in, const std::string& out, const nuc_rec* refs) {
    return convert_file(PDB_TINKER, in, out, refs);
}
int amberPDB_to_biosymPDB(const std::string& in, const std::string& out, const nuc_rec* refs) {
    return convert_file(PDB_AMBER, in, out, refs);
}
