// H-bond constraints on a built model: typed entries and their refusals, the
// nucleotides each level allows, Accept, Cancel and Quit of the pending list
// and of void marks, and hbond files saved and read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_fixtures.h"
#include "model/file_io.h"
#include "model/model_store.h"
#include "model/text_format.h"
#include "modelling/hbond_constraints.h"
#include "support/test_support.h"

namespace {

// Fixture for one loaded model. Typed text becomes a record in f->pending_hbonds through
// get_new_bond, and accept_hbonds moves the pending records on to f->hbonds. The tests compare
// both lists by their labels, so order matters as well as content.
class HBonds : public ::testing::Test {
protected:
    void SetUp() override {
        f = load_bpl_text("hbonds", TWO_HAIRPINS_BPL);
        ASSERT_NE(nullptr, f);
        // The recorder is made interactive after the load because a load ends interactive mode.
        // Without this order the refusals would not arrive in ui.messages.
        ui.record().interactive();
        // Mode 0 is an add mode and starts with an empty pending list, so a test can type entries
        // at once.
        set_hbond_mode(f, 0);
    }
    void TearDown() override { clear_slot0(); }

    // The count comes separately because the records sit in a list whose length is kept in its own
    // field of the frame. Entries past n are leftovers and must not be read.
    std::vector<std::string> labels(const hbond_rec* list, int n) {
        std::vector<std::string> out;
        for (int k = 0; k < n; k++) out.push_back(field_text(list[k].text));
        return out;
    }
    std::vector<std::string> pending() { return labels(f->pending_hbonds, f->npending_hbonds); }
    std::vector<std::string> current() { return labels(f->hbonds, f->nhbonds); }
    // Types and accepts the entries.
    void accept(const std::vector<std::string>& entries) {
        // Entering the mode again empties the pending list, so exactly the given entries are
        // accepted. A failed ASSERT here leaves this helper but not the calling test.
        set_hbond_mode(f, 0);
        for (const std::string& e : entries) ASSERT_EQ(1, get_new_bond(f, e)) << e;
        ASSERT_EQ(1, accept_hbonds(f));
    }
    // Index of atom `name` in nucleotide n.
    int atom(int n, const std::string& name) {
        // The comparison is exact and case-sensitive, so callers pass names in upper case. With -1
        // for a missing atom, the expected code for nucleotide 4 would become 399 and the
        // comparison would fail.
        for (int a = 0; a < f->nucs[n].atom_count; a++)
            if (field_text(f->nucs[n].atoms[a].name) == name) return a;
        return -1;
    }

    frame_t* f = nullptr;
    test_ui ui;
};

}  // namespace

TEST_F(HBonds, TypedEntriesAndTheirRefusals) {
    struct entry_case {
        const char* typed;
        const char* label;    // pending label, or null when refused
        const char* message;  // the refusal
    };
    // The accepted labels show the normal form: blanks dropped and atom names in upper case.
    // "1:-16:N3" still has its separators and is refused for its empty atom name, whereas a
    // missing dash or nothing after the last colon is refused as a format error.
    const entry_case cases[] = {
        {"1:N1-16:N3", "1:N1-16:N3", nullptr},
        {" 4 : n6 - 13 : o4 ", "4:N6-13:O4", nullptr},
        {"2:o2'-15:n4", "2:O2'-15:N4", nullptr},
        {"0:N1-16:N3", nullptr, "nuc_no 0 not in current subset"},
        {"1:N1-33:N3", nullptr, "nuc_no 33 not in current subset"},
        {"1:XX-16:N3", nullptr, "atom 'XX' not in nuc 1"},
        {"1:N1-16:N9", nullptr, "atom 'N9' not in nuc 16"},  // a C has no N9
        {"1:-16:N3", nullptr, "atom '' not in nuc 1"},
        {"1:N1 16:N3", nullptr, "Error in bond specification format!\n1:N1 16:N3"},
        {"1:N1-16:", nullptr, "Error in bond specification format!\n1:N1-16:"},
    };
    for (const entry_case& c : cases) {
        SCOPED_TRACE(c.typed);
        ui.messages.clear();
        // The pending list is not cleared between cases, so growth is measured against the count
        // before the entry.
        const int before = f->npending_hbonds;
        EXPECT_EQ(c.label ? 1 : 0, get_new_bond(f, c.typed));
        if (c.label) {
            EXPECT_TRUE(ui.messages.empty());
            ASSERT_EQ(before + 1, f->npending_hbonds);
            EXPECT_EQ(c.label, pending().back());
        } else {
            // Comparing the whole vector also proves that a refusal gives one message and not
            // several.
            EXPECT_EQ(std::vector<std::string>{c.message}, ui.messages);
            EXPECT_EQ(before, f->npending_hbonds);
        }
    }
    // Donor and acceptor: nucleotide x 100 + atom index; nothing dashed or void.
    const hbond_rec& hb = f->pending_hbonds[1];
    // Index 1 is the second accepted case, 4:N6-13:O4, since the accepted cases stay pending in
    // table order. The hundreds give the nucleotide, so atom indexes must stay below 100.
    EXPECT_EQ(400 + atom(4, "N6"), hb.donor);
    EXPECT_EQ(1300 + atom(13, "O4"), hb.acceptor);
    EXPECT_EQ(0, hb.dashed + hb.voided);
}

TEST_F(HBonds, TheLevelDecidesTheNucleotidesAllowed) {
    f->level = 1;
    f->branch_stem = 2;  // bases 21..32
    // Both bases lie outside 21..32, yet the message list below names just nucleotide 1: checking
    // stops at the first one refused.
    EXPECT_EQ(0, get_new_bond(f, "1:N1-16:N3"));
    EXPECT_EQ(1, get_new_bond(f, "21:N1-32:N3"));
    f->level = 2;
    f->cur_subset = 0;
    f->subset_list[0].nsegments = 1;
    // The subset is now the single segment 1..4. In 1:N1-16:N3 the first base therefore passes and
    // the message names 16, unlike at level 1.
    f->subset_list[0].segments[0].first = 1, f->subset_list[0].segments[0].last = 4;
    EXPECT_EQ(0, get_new_bond(f, "21:N1-32:N3"));
    EXPECT_EQ(0, get_new_bond(f, "1:N1-16:N3"));
    EXPECT_EQ(1, get_new_bond(f, "1:N1-4:N6"));
    EXPECT_EQ((std::vector<std::string>{"nuc_no 1 not in current subset", "nuc_no 21 not in current subset",
                                        "nuc_no 16 not in current subset"}),
              ui.messages);
}

TEST_F(HBonds, AcceptAppendsOrRemovesTheVoidOnes) {
    EXPECT_EQ(0, accept_hbonds(f));  // nothing pending: nothing changes
    EXPECT_EQ(0, f->nhbonds);
    accept({"1:N1-16:N3", "2:N1-15:N3"});
    accept({"3:N1-14:N3", "4:N6-13:O4"});
    EXPECT_EQ((std::vector<std::string>{"1:N1-16:N3", "2:N1-15:N3", "3:N1-14:N3", "4:N6-13:O4"}), current());
    EXPECT_EQ(0, f->npending_hbonds);

    set_hbond_mode(f, 2);
    EXPECT_EQ(0, accept_hbonds(f));  // delete mode, nothing marked
    EXPECT_EQ(4, f->nhbonds);
    int k;
    // The label is looked up in the accepted list and its index comes back through k, here 1.
    ASSERT_EQ(1, get_hbond_no(f, "2:N1-15:N3", &k));
    EXPECT_EQ(1, mark_hbond_void(f, k));
    EXPECT_EQ(0, mark_hbond_void(f, k));  // marked once
    // Index 3 is 4:N6-13:O4. Marking does not shift the list, so indexes stay valid until Accept.
    EXPECT_EQ(1, mark_hbond_void(f, 3));
    EXPECT_EQ(2, f->nhb_void);
    EXPECT_EQ(0, get_hbond_no(f, "9:N1-15:N3", &k));
    ASSERT_EQ(1, accept_hbonds(f));
    // The entries at 1 and 3 are gone, and the survivors close up in their old order.
    EXPECT_EQ((std::vector<std::string>{"1:N1-16:N3", "3:N1-14:N3"}), current());
    EXPECT_EQ(0, f->nhb_void);
}

TEST_F(HBonds, CancelAndQuitClearTheVoidMarks) {
    accept({"1:N1-16:N3", "2:N1-15:N3", "3:N1-14:N3"});
    set_hbond_mode(f, 2);
    mark_hbond_void(f, 0);
    cancel_hbonds(f);
    // Both the mark on the record and the count must go, since they are separate fields.
    EXPECT_EQ(0, f->hbonds[0].voided + f->nhb_void);

    // A mark left by Quit would be removed by the next Accept of another box.
    mark_hbond_void(f, 1);
    quit_hbond_mode(f);
    EXPECT_EQ(0, f->hbonds[1].voided + f->nhb_void);
    set_hbond_mode(f, 2);
    mark_hbond_void(f, 2);
    accept_hbonds(f);
    // Just the entry marked last is removed. The two marks cleared earlier leave no trace.
    EXPECT_EQ((std::vector<std::string>{"1:N1-16:N3", "2:N1-15:N3"}), current());

    set_hbond_mode(f, 0);
    get_new_bond(f, "4:N6-13:O4");
    f->natoms_picked = 1;
    cancel_hbonds(f);  // in an add mode: the pending list goes
    EXPECT_EQ(0, f->npending_hbonds + f->natoms_picked);
}

TEST_F(HBonds, ListsAreBoundedAndRefusedWhole) {
    // The same entry is repeated on purpose: duplicates are accepted, so the limit alone stops the
    // list.
    for (int k = 0; k < MAX_PENDING_HBONDS; k++) ASSERT_EQ(1, get_new_bond(f, "1:N1-16:N3"));
    EXPECT_EQ(0, get_new_bond(f, "1:N1-16:N3"));
    EXPECT_EQ(MAX_PENDING_HBONDS, f->npending_hbonds);
    ASSERT_EQ(1, accept_hbonds(f));
    for (int k = 0; k < MAX_PENDING_HBONDS; k++) get_new_bond(f, "2:N1-15:N3");
    ASSERT_EQ(1, accept_hbonds(f));
    // Two full pending lists of 50 fill the frame's 100 places exactly.
    EXPECT_EQ(MAX_HBONDS, f->nhbonds);
    ui.messages.clear();
    get_new_bond(f, "3:N1-14:N3");
    EXPECT_EQ(0, accept_hbonds(f));
    EXPECT_EQ(MAX_HBONDS, f->nhbonds);
    // The refused entry stays pending, so a failed Accept loses nothing.
    EXPECT_EQ(1, f->npending_hbonds);
    EXPECT_EQ(std::vector<std::string>{"No room for the new H-bond constraints:\nthe frame holds 100."}, ui.messages);
}

TEST_F(HBonds, SavedFileReadsBackAsTheSameList) {
    const std::string dir = fresh_dir("hbond_files");
    accept({"1:N1-16:N3", "4:N6-13:O4", "2:O2'-15:N4"});
    const std::vector<std::string> saved = current();
    const std::string path = dir + "/list.hb";
    ui.messages.clear();
    ASSERT_EQ(1, save_hbond_file(*f, path));
    EXPECT_EQ(std::vector<std::string>{"Current hbond list saved in\n'" + path + "'"}, ui.messages);
    EXPECT_EQ("1:N1-16:N3\n4:N6-13:O4\n2:O2'-15:N4\n", read_file_text(path));

    // Dropping the accepted list makes sure that what is compared below comes from the file.
    f->nhbonds = 0;
    set_hbond_mode(f, 1);
    EXPECT_EQ(3, read_hbond_file(f, path));
    EXPECT_EQ(saved, pending());
    EXPECT_EQ(0, f->nhbonds);  // pending until Accept
    accept_hbonds(f);
    EXPECT_EQ(saved, current());
}

TEST_F(HBonds, FileLinesAreWholeAndARefusedOneIsSkipped) {
    const std::string dir = fresh_dir("hbond_lines");
    // CRLF, a line far longer than 39 characters, a blank line, a refused
    // line in the middle and a last line without a line feed.
    const std::string text = "1:N1-16:N3\r\n" + std::string(40, ' ') + "4 : N6 - 13 : O4" + std::string(30, ' ') +
                             "\n\n1:XX-16:N3\n3:N1-14:N3";
    ASSERT_TRUE(write_file_atomic(dir + "/lines.hb", text, nullptr));
    // The result counts accepted entries, not lines. The long line has 86 characters and its entry
    // starts after 40 blanks, so a reader cutting at 39 would see nothing but blanks. The blank
    // line gives no message.
    EXPECT_EQ(3, read_hbond_file(f, dir + "/lines.hb"));
    EXPECT_EQ((std::vector<std::string>{"1:N1-16:N3", "4:N6-13:O4", "3:N1-14:N3"}), pending());
    EXPECT_EQ(std::vector<std::string>{"atom 'XX' not in nuc 1"}, ui.messages);
}

TEST_F(HBonds, FailuresAreToldAndNothingIsSaidSaved) {
    const std::string dir = fresh_dir("hbond_failures");
    EXPECT_EQ(0, read_hbond_file(f, dir + "/none.hb"));
    EXPECT_EQ(0, save_hbond_file(*f, dir + "/no_folder/list.hb"));
    ASSERT_EQ(2u, ui.messages.size());
    EXPECT_EQ("File '" + dir + "/none.hb' NON-EXISTENT!", ui.messages[0]);
    // Finding the text at position 0 tests the beginning of the message; what follows the line
    // feed is left open.
    EXPECT_EQ(0u, ui.messages[1].find("Could not save the hbond list in\n'" + dir + "/no_folder/list.hb':\n"));
    EXPECT_EQ(0, f->npending_hbonds);
}

TEST_F(HBonds, DefaultFileIsNamedAfterTheModelAndItsList) {
    std::string name;
    ASSERT_TRUE(default_hbond_file(*f, 0, &name));
    EXPECT_EQ(field_text(f->name) + "-both.hb", name);
    set_field_text(f->name, "../up");  // a name that would leave the folder is made a file name
    ASSERT_TRUE(default_hbond_file(*f, 0, &name));
    // The second dot and the slash each become an underscore, so "../up" turns into ".__up".
    EXPECT_EQ(".__up-both.hb", name);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(HBonds, ModesRaiseTheirWords) {
    f->npending_hbonds = 3;
    set_hbond_mode(f, 0);
    // The flags are 0 or 1, so a sum equal to the number of terms means that all are raised, and a
    // sum of 0 that all are down.
    EXPECT_EQ(2, f->atom_pick + f->hb_add_mode);
    EXPECT_EQ(0, f->hbond_pick + f->hb_delete_mode + f->hb_browse_one + f->show_hbonds + f->npending_hbonds);
    // A stale count is planted first to show that entering delete mode resets it.
    f->nhb_void = 2;
    set_hbond_mode(f, 2);
    EXPECT_EQ(3, f->hbond_pick + f->hb_delete_mode + f->show_hbonds);
    EXPECT_EQ(0, f->atom_pick + f->hb_add_mode + f->hb_browse_one + f->nhb_void);
    f->browse_index = 2;
    set_hbond_mode(f, 3);
    EXPECT_EQ(2, f->hb_browse_one + f->show_hbonds);
    // Browsing starts again at index 0, whatever entry was shown before.
    EXPECT_EQ(0, f->atom_pick + f->hb_add_mode + f->hbond_pick + f->hb_delete_mode + f->browse_index);
    f->keep_picking = 1;
    quit_hbond_mode(f);
    EXPECT_EQ(0, f->atom_pick + f->hb_add_mode + f->hb_delete_mode + f->show_hbonds + f->keep_picking);
}
