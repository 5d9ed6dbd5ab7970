// Dihedral motif files.
#include "modelling/dihedral_motifs.h"

#include <cctype>

#include "model/file_io.h"
#include "model/model_files.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "modelling/backbone_dihedrals.h"
#include "modelling/constraint_labels.h"

// Turns the measured torsions of a segment into a text file named after the frame and the
// segment's base letters, and checks such a text against the letters a name gives. Saving tests
// the row count, then the name, then the folder, and writes last, stopping with a message at the
// first failure. Both directions count six rows a base, and the check also holds each row to the
// order of dihedral_names.
const char* const USER_MOTIFS_DIR = "Strandweave/Dihedral_Motifs";

// The parent folder comes first because the second lies inside it. Both paths are relative to the
// working directory.
int mk_dir_Dihedral_Motifs() {
    if (!make_folder_or_report("./Strandweave", "Strandweave")) return 0;
    return make_folder_or_report(std::string("./") + USER_MOTIFS_DIR, USER_MOTIFS_DIR) ? 1 : 0;
}

std::string get_dh_segment_sequence(const frame_t& f, int b1, int b2) {
    std::string letters;
    // Stops after MAX_MOTIF_BASES letters even when b2 lies further on; b1 past b2 gives an empty
    // text.
    for (int b = b1; b <= b2 && letters.size() < MAX_MOTIF_BASES; b++) {
        // Bases count from 1 and the string from 0, so base 1 reads sequence[0]. Both limits are
        // tested because a sequence may be padded beyond len.
        const bool in_seq = b >= 1 && b <= f.len && static_cast<std::size_t>(b) <= f.sequence.size();
        letters += in_seq ? f.sequence[b - 1] : '?';
    }
    return letters;
}

std::string motif_rows_fault(const std::string& text, const std::string& letters, const std::string& source) {
    const std::string file = "Motif file '" + source + "'";
    if (letters.empty()) return file + ": its name gives no bases (none after its last '.').";
    const std::vector<std::string> lines = split_lines(text);
    // Counts only the rows that are not blank, while k counts every line, so messages still give
    // the line number in the file.
    std::size_t row = 0;
    for (std::size_t k = 0; k < lines.size(); k++) {
        if (lines[k].find_first_not_of(" \t") == std::string::npos) continue;
        const std::string at = format("%s, line %zu: ", file.c_str(), k + 1);
        dhc_entry e;
        if (!parse_dhc_entry(lines[k], true, &e)) return at + "not a row \"n:letter:angle:value\".";
        // Row 13, counted from 0, belongs to letters[2] (13 / 6) and must carry dihedral_names[1]
        // (13 % 6).
        const std::size_t base = row / 6;
        if (base >= letters.size())
            return at + format("a row past the %zu bases '%s' of its name.", letters.size(), letters.c_str());
        const char want = static_cast<char>(std::toupper(static_cast<unsigned char>(letters[base])));
        if (std::toupper(static_cast<unsigned char>(e.letter)) != want)
            return at + format("base '%c' where its name gives '%c'.", e.letter ? e.letter : '?', want);
        if (e.angle != dihedral_names[row % 6])
            return at + "angle '" + e.angle + "' where '" + dihedral_names[row % 6] + "' belongs.";
        row++;
    }
    // Surplus rows have already returned inside the loop, so this catches a text that ends early:
    // three letters take 18 rows, and 17 fail here.
    if (row != 6 * letters.size())
        return format("%s: %zu rows for the %zu bases '%s' of its name, which take %zu.", file.c_str(), row,
                      letters.size(), letters.c_str(), 6 * letters.size());
    return "";
}

int save_motif_file(const frame_t& f, int b1, const std::vector<std::string>& rows) {
    // The division drops a remainder, so 13 rows would pass as 2 bases without the % 6 test below;
    // no rows give 0 bases and are refused.
    const int bases = static_cast<int>(rows.size() / 6);
    if (bases < 1 || bases > MAX_MOTIF_BASES || rows.size() % 6 != 0) {
        confirm_msg(format("Measure a segment of at most %d bases first.", MAX_MOTIF_BASES));
        return 0;
    }
    const std::string name =
        file_name_from(field_text(f.name) + "." + get_dh_segment_sequence(f, b1, b1 + bases - 1));
    if (!is_plain_file_name(name)) {
        confirm_msg("Cannot write '" + name + "': " + BAD_FILE_NAME_TEXT);
        return 0;
    }
    if (!mk_dir_Dihedral_Motifs()) {
        confirm_msg("Error in mk_dir_Dihedral_Motifs()!");
        return 0;
    }
    const std::string path = std::string("./") + USER_MOTIFS_DIR + "/" + name;
    std::string text, err;
    for (const std::string& row : rows) text += row + "\n";
    if (!write_file_atomic(path, text, &err)) {
        confirm_msg("Could not save the segment dihedrals as\n '" + path + "':\n" + err);
        return 0;
    }
    confirm_msg("The segment dihedrals saved as\n '" + path + "'");
    return 1;
}
