// Dihedral motif files: the name from the model and the segment's letters,
// six rows per nucleotide, and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_fixtures.h"
#include "model/file_io.h"
#include "model/text_format.h"
#include "modelling/backbone_dihedrals.h"
#include "modelling/dihedral_motifs.h"
#include "support/test_support.h"

namespace {

// The measured rows of bases b1..b2.
std::vector<std::string> rows_of(const frame_t* f, int b1, int b2) {
    std::vector<std::string> rows;
    for (int n = b1; n <= b2; n++) {
        for (int code = 0; code < 6; code++) {
            float mid[3];
            rows.push_back(torsion_row(f, n, code, get_dihedral(code, n, f, mid)));
        }
    }
    return rows;
}

}  // namespace

TEST(DihedralMotifs, SegmentSavedUnderTheModelNameAndItsLetters) {
    frame_t* f = load_bpl_text("motifs", TWO_HAIRPINS_BPL);
    ASSERT_NE(nullptr, f);
    test_ui ui;
    ui.record().interactive();
    job_dir here("motif_files");
    set_field_text(f->name, "M");
    EXPECT_EQ("GCU", get_dh_segment_sequence(*f, 5, 7));

    const std::vector<std::string> rows = rows_of(f, 5, 7);
    EXPECT_EQ(0u, rows[0].find("5:G:alpha:"));
    EXPECT_EQ(0u, rows[17].find("7:U:zeta:"));
    ASSERT_EQ(1, save_motif_file(*f, 5, rows));
    const std::string path = "./Strandweave/Dihedral_Motifs/M.GCU";
    EXPECT_EQ(std::vector<std::string>{"The segment dihedrals saved as\n '" + path + "'"}, ui.messages);
    EXPECT_EQ(rows, split_lines(read_file_text(path)));
    // The same model and letters again: the file is replaced.
    ASSERT_EQ(1, save_motif_file(*f, 5, rows_of(f, 5, 7)));
    EXPECT_EQ(18u, split_lines(read_file_text(path)).size());

    ui.messages.clear();
    EXPECT_EQ(0, save_motif_file(*f, 5, {}));                 // nothing measured yet
    EXPECT_EQ(0, save_motif_file(*f, 1, rows_of(f, 1, 21)));  // more than 20 bases
    // A model name that is no file name is made one.
    set_field_text(f->name, "a/b");
    EXPECT_EQ(1, save_motif_file(*f, 5, rows));
    ASSERT_EQ(3u, ui.messages.size());
    EXPECT_EQ("Measure a segment of at most 20 bases first.", ui.messages[0]);
    EXPECT_EQ("The segment dihedrals saved as\n './Strandweave/Dihedral_Motifs/a_b.GCU'", ui.messages[2]);
    clear_slot0();
}

TEST(DihedralMotifs, FolderThatCannotBeMadeIsTold) {
    test_ui ui;
    ui.record().interactive();
    job_dir here("motif_no_folder");
    ASSERT_TRUE(write_file_atomic("Strandweave", "a file in the folder's place", nullptr));
    frame_t f;
    f.len = 1;
    f.sequence = {'G', 0};
    set_field_text(f.name, "M");
    EXPECT_EQ(0, save_motif_file(f, 1, std::vector<std::string>(6, "1:G:alpha:0.0  ")));
    EXPECT_EQ(std::vector<std::string>{"Error in mk_dir_Dihedral_Motifs()!"}, ui.messages);
}
