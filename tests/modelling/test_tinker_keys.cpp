// Tinker key files in the loop, group and belly forms, diffed whole, and
// belly groups read from a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "build_fixtures.h"
#include "model/dir_paths.h"
#include "model/model_store.h"
#include "model/pdb_convert.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/tinker_belly_groups.h"
#include "modelling/tinker_key_writer.h"
#include "modelling/tinker_pdb_writer.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Working folder of one key test. The installation path is plain text that ends up in the
// PARAMETERS card, so the expected files are the same on every machine. Create it before the job
// and the key writer run, because they must see this TINKER_DIR.
struct keydir : job_dir {
    explicit keydir(const std::string& name) : job_dir("tinker_keys_" + name) { TINKER_DIR = "/opt/tk"; }
};

// The opening text of the key files compared below. The expected cards are appended to it and the
// whole file is compared, so a missing, extra or reordered card fails the test.
const std::string head = "PARAMETERS\t/opt/tk/params/amber99.prm\n\nPRINTOUT 100\n";

// Atom counts of the repository's forms: inner A 33, C 31, G 34; 5' G 32,
// 3' C 32.

}  // namespace

// Ties the key file to the PDB file of the same job: the lines where residues 1 and 5 end and
// begin are checked first, then the inactive ranges must name those same atoms.
TEST(TinkerKeys, LoopFormHairpinHoldsTheClosingPair) {
    ASSERT_TRUE(ensure_reference_data());
    struct Case {
        const char* seq;
        std::vector<std::pair<int, int>> pairs;
        // The closing nucleotides in model numbering. They belong to the strand, so the job's span
        // s..t includes both.
        int s, t;
    };
    // The closing pair inside the chain (capped span: G 34 - 3 + H5T = 32
    // lines, C 31 + H3T = 32) and at the chain's ends (5' G 32 lines, 3' C
    // 32, no caps): both spans hold 32 + 3 x 33 + 32 = 163 atoms.
    const Case cases[] = {
        {"GGGAAACCC", {{1, 9}, {2, 8}, {3, 7}}, 3, 7},
        {"GAAAC", {{1, 5}}, 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seq);
        frame_t* f = load_bpl_text("keyloop", bpl_text(c.seq, c.pairs));
        ASSERT_NE(nullptr, f);
        keydir d("loop");
        const color_segment_rec strand = seg(c.s, c.t);
        tinker_job job = job_here(f, "loop_1", {strand});
        // The inactive ranges are exactly the closing nucleotides' lines.
        ASSERT_TRUE(load_name_tables());
        // The residue columns checked below come from this file. The interior loop test writes its
        // key without making this call, so the ranges themselves are worked out from the model and
        // the job.
        ASSERT_EQ(1, mk_pdb_file(job));
        const std::string pdb = read_file_text("loop_1.tinker.pdb");
        // There is one line per atom and no TER or END line, so the line count is the atom count.
        EXPECT_EQ(163, std::count(pdb.begin(), pdb.end(), '\n'));
        EXPECT_EQ("   1", pdb.substr(31 * 55 + 22, 4));
        EXPECT_EQ("   2", pdb.substr(32 * 55 + 22, 4));
        EXPECT_EQ("   5", pdb.substr(131 * 55 + 22, 4));
        EXPECT_EQ("   4", pdb.substr(130 * 55 + 22, 4));
        // Both counts are set by hand because no XYZ file is made here. The ions are numbered
        // after the atoms, so four ions take 164..167.
        job.natoms = 163;
        job.nions = 4;
        job.loop_strands = {strand};
        job.loop_type = 0;
        ASSERT_EQ(1, mk_tinker_key_file(job));
        // In Tinker a negative number opens a range, so -1 32 means atoms 1 to 32. The second
        // range starts at 163 - 32 + 1 = 132. No atom group precedes the ions, so their groups
        // count from 1.
        EXPECT_EQ(head +
                      "INACTIVE -1\t32\nINACTIVE -132\t163\n"
                      "GROUP 1\t164\nGROUP 2\t165\nGROUP 3\t166\nGROUP 4\t167\n",
                  read_file_text("loop_1.tinker.key"));
        clear_slot0();
    }
}

// With two strands the free nucleotides get a group apiece, while the stem stretch between the
// strands shares one group and so moves as a unit.
TEST(TinkerKeys, LoopFormInteriorLoopGroupsEveryFreeNucleotideAndTheStem) {
    ASSERT_TRUE(ensure_reference_data());
    // Interior loop closed by 2-14 and 5-11: strands 2..5 and 11..14.
    frame_t* f = load_bpl_text("keyint", bpl_text("GGAAGGAAACCAACC", {{1, 15}, {2, 14}, {5, 11}, {6, 10}}));
    ASSERT_NE(nullptr, f);
    keydir d("interior");
    // The job is one unbroken chain 2..14, though the loop has two strands. The stretch 6..10 is
    // in the job but in neither strand, which is what makes it the stem group.
    tinker_job job = job_here(f, "loop_2", {seg(2, 14)});
    job.loop_strands = {seg(2, 5), seg(11, 14)};
    // The ranges below add up to this count: 32 + 33 + 33 + 34 + 164 + 31 + 33 + 33 + 32 = 425.
    // Thirteen residues carry twelve ions, since the first has none.
    job.natoms = 425;
    job.nions = 12;
    job.loop_type = 2;
    ASSERT_EQ(1, mk_tinker_key_file(job));
    std::string ions;
    // Ion groups carry on after the seven atom groups: ion 1 is group 8 and atom 426, ion 12 is
    // group 19 and atom 437.
    for (int k = 1; k <= 12; k++) ions += "GROUP " + std::to_string(7 + k) + "\t" + std::to_string(425 + k) + "\n";
    EXPECT_EQ(head +
                  "RIGID-INTER\n"
                  "INACTIVE -1\t32\n"        // G2 capped: 34 - 2
                  "GROUP 1\t-33 65\n"        // A3
                  "GROUP 2\t-66 98\n"        // A4
                  "GROUP 3\t-99 132\n"       // G5
                  "GROUP 4\t-133 296\n"      // stem stretch 6..10: 34 + 3 x 33 + 31
                  "GROUP 5\t-297 327\n"      // C11
                  "GROUP 6\t-328 360\n"      // A12
                  "GROUP 7\t-361 393\n"      // A13
                  "INACTIVE -394\t425\n" +   // C14 capped: 31 + 1
                  ions,
              read_file_text("loop_2.tinker.key"));
    clear_slot0();
}

TEST(TinkerKeys, GroupFormAndAtomBellyForm) {
    ASSERT_TRUE(ensure_reference_data());
    ASSERT_TRUE(load_name_tables());
    frame_t* f = load_bpl_text("keygrp", bpl_text("GGGAAACCC", {{1, 9}, {2, 8}, {3, 7}}));
    ASSERT_NE(nullptr, f);
    keydir d("group");
    // Binds the frame that atom_distance reads; its arguments name nucleotides and atom indices
    // but no frame.
    setup_utils_tinker(f);
    tinker_job job = job_here(f, "g", {seg(1, 9)});
    ASSERT_EQ(1, mk_pdb_file(job));
    // atom_distance on the bound frame; no second frame outside the A+B form.
    const float* q1 = f->nucs[1].atoms[0].pos;
    const float* q2 = f->nucs[2].atoms[3].pos;
    EXPECT_FLOAT_EQ(std::hypot(q1[0] - q2[0], q1[1] - q2[1], q1[2] - q2[2]), atom_distance(1, 0, 2, 3, 0));
    EXPECT_EQ(-1.0f, atom_distance(1, 0, 2, 3, 1));
    // Atom index 60 is past the end of nucleotide 2, a G of 34 atoms, and gives -1 instead of a
    // distance.
    EXPECT_EQ(-1.0f, atom_distance(1, 0, 2, 60, 0));
    // Goes from role to atom index to serial. It is used after mk_pdb_file, so the serials are
    // those of this job.
    auto serial = [&](int n, int role) { return std::to_string(f->nucs[n].atoms[f->nucs[n].role[role]].serial); };
    job.natoms = 293;  // 32 + 2 x 34 + 3 x 33 + 2 x 31 + 32
    job.nions = 8;
    job.ktypg = "ATOM";
    job.groups.count = 3;
    // Group bounds as atom serials, both ends included. The gaps go to the group that follows:
    // 13..19 joins group 2 and 22..29 joins group 3, while atoms before 10 and after 30 get no
    // GROUP card.
    const int bounds[3][2] = {{10, 12}, {20, 21}, {30, 30}};
    for (int g = 0; g < 3; g++) {
        job.groups.groups[g].first = bounds[g][0];
        job.groups.groups[g].last = bounds[g][1];
    }
    ASSERT_EQ(1, mk_tinker_key_file(job));
    std::string ions;
    for (int k = 1; k <= 8; k++) ions += "GROUP " + std::to_string(3 + k) + "\t" + std::to_string(293 + k) + "\n";
    // Both end nucleotides are held. The range of nucleotide 1 starts at O5' and that of
    // nucleotide 9 at P.
    EXPECT_EQ(head + "GROUP-INTER\n" + "INACTIVE\t-" + serial(1, ROLE_O5) + " " + serial(1, ROLE_O3) + "\n" +
                  "INACTIVE\t-" + serial(9, ROLE_P) + " " + serial(9, ROLE_O3) + "\n" +
                  "GROUP 1\t10\nGROUP 1\t11\nGROUP 1\t12\nGROUP 2\t-13 19\n"
                  "GROUP 2\t20\nGROUP 2\t21\nGROUP 3\t-22 29\nGROUP 3\t30\n" +
                  ions,
              read_file_text("g.tinker.key"));

    // One group in atom serials: belly form, the atoms and the ions of the
    // phosphates among them.
    const int p2 = std::stoi(serial(2, ROLE_P)), p3 = std::stoi(serial(3, ROLE_P));
    // A count of one switches to the belly form although ktypg is still ATOM. The old bounds in
    // groups 1 and 2 stay in the array and must not show up in the file.
    job.groups.count = 1;
    job.groups.groups[0].first = p2;
    job.groups.groups[0].last = p3;
    ASSERT_EQ(1, mk_tinker_key_file(job));
    // The ion of nucleotide n is atom 293 + n - 1, so the phosphates of 2 and 3 bring in 294 and
    // 295.
    EXPECT_EQ(head + "ACTIVE\t-" + std::to_string(p2) + " " + std::to_string(p3) + "\nACTIVE\t-294 295\n",
              read_file_text("g.tinker.key"));
    clear_slot0();
}

TEST(TinkerKeys, BellyGroupsFromAFile) {
    ASSERT_TRUE(ensure_reference_data());
    frame_t* f = load_bpl_text("keybg", bpl_text("GGGAAACCC", {{1, 9}, {2, 8}, {3, 7}}));
    ASSERT_NE(nullptr, f);
    keydir d("bgfile");
    setup_utils_tinker(f);
    std::string unit = "ATOM";
    belly_group_list bg;
    // Mixes a plain line, a line without numbers that ends in a carriage return, a line with
    // trailing text, and a lone number without a newline. Two of the four give a group.
    std::ofstream("groups") << "1 2\nnot a group\r\n3  4 extra\n5";
    ASSERT_EQ(1, get_bg_list("groups", &bg, &unit));
    // On success the unit is overwritten too: it goes in as ATOM and comes out as RES.
    EXPECT_EQ("RES", unit);
    ASSERT_EQ(2, bg.count);
    EXPECT_STREQ("group 1", bg.groups[1].name);
    // A line "a b" gives first = 2a - 1 and last = 2b, so "1 2" becomes 1..4 and "3 4" becomes
    // 5..8.
    EXPECT_EQ(1, bg.groups[0].first);
    EXPECT_EQ(4, bg.groups[0].last);
    EXPECT_EQ(5, bg.groups[1].first);
    EXPECT_EQ(8, bg.groups[1].last);

    // Nine well-formed groups are refused as a whole; the list is not filled with the first few.
    std::string nine;
    for (int k = 1; k <= 9; k++) nine += std::to_string(k) + " " + std::to_string(k) + "\n";
    std::ofstream("nine") << nine;
    EXPECT_EQ(0, get_bg_list("nine", &bg, &unit));
    EXPECT_EQ(2, bg.count);  // unchanged
    EXPECT_EQ(0, get_bg_list("missing", &bg, &unit));

    // No file of this name was written: the word itself asks for one group over the whole chain,
    // 1..18 for nine nucleotides by the same doubling.
    ASSERT_EQ(1, get_bg_list("default", &bg, &unit));
    ASSERT_EQ(1, bg.count);
    EXPECT_STREQ("group 0", bg.groups[0].name);
    EXPECT_EQ(1, bg.groups[0].first);
    EXPECT_EQ(18, bg.groups[0].last);
    clear_slot0();
}

// Freeing the bound frame drops the binding, so no later job reads it.
TEST(TinkerKeys, FreedFrameIsNoLongerBound) {
    ASSERT_TRUE(ensure_reference_data());
    frame_t* f = load_bpl_text("bound", bpl_text("GGGAAACCC", {{1, 9}, {2, 8}}));
    ASSERT_NE(f, nullptr);
    setup_utils_tinker(f);
    // Checked before the slot is cleared, so that the null afterwards shows a dropped binding and
    // not one that was never made.
    ASSERT_EQ(tinker_bound_frame(), f);
    clear_slot0();
    EXPECT_EQ(tinker_bound_frame(), nullptr);
}
