// Dihedral motif files.
#include "modelling/dihedral_motifs.h"

#include "model/file_io.h"
#include "model/model_files.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"

const char* const USER_MOTIFS_DIR = "Strandweave/Dihedral_Motifs";

int mk_dir_Dihedral_Motifs() {
    if (!make_folder_or_report("./Strandweave", "Strandweave")) return 0;
    return make_folder_or_report(std::string("./") + USER_MOTIFS_DIR, USER_MOTIFS_DIR) ? 1 : 0;
}

std::string get_dh_segment_sequence(const frame_t& f, int b1, int b2) {
    std::string letters;
    for (int b = b1; b <= b2 && letters.size() < MAX_MOTIF_BASES; b++) {
        const bool in_seq = b >= 1 && b <= f.len && static_cast<std::size_t>(b) <= f.sequence.size();
        letters += in_seq ? f.sequence[b - 1] : '?';
    }
    return letters;
}

int save_motif_file(const frame_t& f, int b1, const std::vector<std::string>& rows) {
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
