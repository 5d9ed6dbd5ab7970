// The H-bond constraint, dihedral constraint and dihedral measurement boxes
// as a user drives them from model A's 3D panel menus: a typed H-bond
// accepted, listed and drawn, marked from the list and removed; a typed
// dihedral constraint accepted, rendered, saved and read back as a saved
// list; a segment measured and saved as a motif.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>

#include "controlboxes/bb_dihedrals_box.h"
#include "controlboxes/controlbox_commands.h"
#include "controlboxes/dhc_box.h"
#include "controlboxes/hbond_box.h"
#include "controlboxes/side_panel.h"
#include "graphics/graphics_modes.h"
#include "graphics/pick_dispatch.h"
#include "gui_support/images.h"
#include "gui_support/xvfb_harness.h"
#include "model/file_io.h"
#include "model/model_store.h"
#include "model/text_format.h"
#include "modelling/bpl_load.h"
#include "shell/main_window.h"
#include "support/test_support.h"
#include "sample_a_fixture.h"

namespace {

// Two hairpins: stem 1 pairs 1-16 to 6-11, stem 2 pairs 21-32 to 24-29.
const char* const two_hairpins = ">two\nGGGAGCUUCGGCUCCCAAAAGCGCGAAAGCGC\n$ both\n21 32 4\n1 16 6\n";

class ConstraintBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        show_panels_with_boxes();
        dir = fresh_dir(std::string("constraint_boxes/") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        const std::string path = dir + "/two.bpl";
        ASSERT_TRUE(write_file_atomic(path, std::string(two_hairpins), nullptr));
        ASSERT_EQ(1, load_BPL_path(0, path));
        f = current_frame(0);
        ASSERT_NE(nullptr, f);
        saved_cwd = std::filesystem::current_path().string();
        std::filesystem::current_path(dir);  // the boxes' files go here
        settle();
    }
    void TearDown() override {
        clear_panel(nullptr, nullptr, nullptr);
        delete_model(0);
        set_graphics_mode(0);
        settle();
        std::filesystem::current_path(saved_cwd);
    }
    static Widget child(Widget form, const char* name) { return XtNameToWidget(form, (std::string("*") + name).c_str()); }
    static void type_into(Widget field, const char* text) {
        XmTextFieldSetString(field, const_cast<char*>(text));
        XtCallCallbacks(field, XmNactivateCallback, nullptr);
        settle();
    }
    static std::vector<std::string> items(Widget list) {
        XmStringTable table = nullptr;
        int n = 0;
        XtVaGetValues(list, XmNitems, &table, XmNitemCount, &n, nullptr);
        std::vector<std::string> out;
        for (int i = 0; i < n; i++) {
            char* s = nullptr;
            if (XmStringGetLtoR(table[i], const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &s) && s) {
                out.emplace_back(s);
                XtFree(s);
            }
        }
        return out;
    }
    // The 3D view of model A once it is drawn.
    static rgb_image view_A() {
        rgb_image shot;
        wait_until([&] {
            refresh_3DmodelA();
            settle();
            shot = window_pixels(main_window().glw02);
            return shot.width > 0;
        });
        return shot;
    }
    // Answers the next message dialog with OK and keeps its text.
    void answer_next_message(std::string* text) {
        after(100, [text] {
            Widget d = newest_dialog(main_window().menu_bar0);
            if (!d) return;
            *text = xm_string_lines(d, XmNmessageString);
            click(XmMessageBoxGetChild(d, XmDIALOG_OK_BUTTON));
        });
    }

    frame_t* f = nullptr;
    std::string dir, saved_cwd;
};

// Pixels that differ between the two pictures; with `light` only those that
// are light grey to white in the second (the H-bond colour, dimmed by depth
// cueing at most).
int new_pixels(const rgb_image& before, const rgb_image& after, bool light) {
    if (before.width != after.width || before.height != after.height) return -1;
    int n = 0;
    for (int y = 0; y < after.height; y++) {
        for (int x = 0; x < after.width; x++) {
            const rgb a = before.at(x, y), b = after.at(x, y);
            if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
            if (!light || (b.r > 90 && std::abs(b.r - b.g) < 12 && std::abs(b.r - b.b) < 12)) n++;
        }
    }
    return n;
}

}  // namespace

TEST_F(ConstraintBoxes, AsAUserATypedHBondIsAcceptedListedDrawnAndDeleted) {
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Edit", "Hydrogen Bonding Constraints"}));
    ASSERT_NE(nullptr, box_form("form_editHBonds"));
    EXPECT_EQ(box_form("form_editHBonds"), shown_box_form());
    EXPECT_EQ(quit_editHBonds, open_box_quit());
    EXPECT_EQ(2, graphics_mode);
    EXPECT_EQ("Add HYDROGEN BONDS\nmanually\n(pick or type in\ndonor-acceptor pairs)",
              xm_string_lines(main_window().process_label, XmNlabelString));
    EXPECT_EQ(2, f->atom_pick + f->hb_add_mode);
    Widget field = child(box_form("form_editHBonds"), "bond_specs");
    Widget list = child(box_form("form_editHBonds"), "hbond_labels");
    ASSERT_NE(nullptr, field);
    ASSERT_NE(nullptr, list);

    // Typed with blanks and lower-case names; pending until Accept.
    type_into(field, " 1 : n1 - 32 : n3 ");
    type_into(field, "4:N6-13:O4");
    ASSERT_EQ(2, f->npending_hbonds);
    EXPECT_EQ(0, f->nhbonds);
    click(child(box_form("form_editHBonds"), "Accept selection(s)"));
    settle();
    ASSERT_EQ(2, f->nhbonds);
    EXPECT_EQ((std::vector<std::string>{"1:N1-32:N3", "4:N6-13:O4"}), items(list));

    // Delete mode draws the frame's H-bonds: the long one from base 1 to 32
    // shows as new light pixels.
    const rgb_image without = view_A();
    click(child(box_form("form_editHBonds"), "editHBondMode.radio_box.button_2"));
    settle();
    EXPECT_EQ(1, f->show_hbonds);
    EXPECT_EQ(1, f->hb_delete_mode);
    const rgb_image with = view_A();
    keep_screenshot("hbond_box_drawn", with);
    EXPECT_GT(new_pixels(without, with, true), 20);

    // The list item marks it void; Accept removes it.
    XmListSelectPos(list, 1, True);
    settle();
    EXPECT_EQ(1, f->hbonds[0].voided);
    click(child(box_form("form_editHBonds"), "Accept selection(s)"));
    settle();
    EXPECT_EQ((std::vector<std::string>{"4:N6-13:O4"}), items(list));
    EXPECT_EQ(1, f->nhbonds);

    click(child(box_form("form_editHBonds"), "Quit"));
    settle();
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(nullptr, shown_box_form());
    EXPECT_EQ(0, f->atom_pick + f->hb_add_mode + f->show_hbonds);
}

TEST_F(ConstraintBoxes, AsAUserADihedralConstraintIsAcceptedRenderedSavedAndReadBack) {
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Edit", "Backbone Dihedral Constraints"}));
    ASSERT_EQ(box_form("form_editDHC"), shown_box_form());
    EXPECT_EQ(quit_editDHC, open_box_quit());
    EXPECT_EQ("Edit Backbone\nDihedral Constraints", xm_string_lines(main_window().process_label, XmNlabelString));
    Widget field = child(box_form("form_editDHC"), "dhc_specs");
    Widget pending = child(box_form("form_editDHC"), "s_dhc_labels");
    Widget current = child(box_form("form_editDHC"), "w_dhc_labels");
    Widget files = child(box_form("form_editDHC"), "dhc_files");
    ASSERT_TRUE(field && pending && current && files);

    click(child(box_form("form_editDHC"), "Add manually"));
    settle();
    type_into(field, " 3 : ALPHA : -70");
    EXPECT_EQ((std::vector<std::string>{"3:alpha:-70.0"}), items(pending));
    click(child(box_form("form_editDHC"), "Accept selection(s)"));
    settle();
    EXPECT_EQ((std::vector<std::string>{"3:alpha:-70.0"}), items(current));
    EXPECT_TRUE(items(pending).empty());

    // Rendered: the target and current values at the torsion's central bond.
    const rgb_image plain = view_A();
    click(child(box_form("form_editDHC"), "Render current list"));
    settle();
    EXPECT_EQ(1, f->dhc_render);
    const rgb_image rendered = view_A();
    keep_screenshot("dhc_box_rendered", rendered);
    EXPECT_GT(new_pixels(plain, rendered, false), 20);
    click(child(box_form("form_editDHC"), "Render current list"));  // twice: off again
    settle();
    EXPECT_EQ(0, f->dhc_render);

    std::string told;
    answer_next_message(&told);
    click(child(box_form("form_editDHC"), "Save current list"));
    ASSERT_TRUE(wait_until([&] { return !told.empty(); }));
    const std::string saved = "Strandweave/Dihedral_Constraints/" + BPL_name[0] + "_both.dhc_0";
    EXPECT_EQ("Current dhc list saved in\n'" + saved + "'", told);
    EXPECT_EQ("3:alpha:-70.0\n", read_file_text(saved));

    // The saved list is offered for this model and list, and read back.
    click(child(box_form("form_editDHC"), "Add a saved list"));
    settle();
    EXPECT_TRUE(XtIsManaged(XtParent(XtParent(files))));
    EXPECT_EQ((std::vector<std::string>{BPL_name[0] + "_both.dhc_0"}), items(files));
    XmListSelectPos(files, 1, True);
    settle();
    EXPECT_FALSE(XtIsManaged(XtParent(XtParent(files))));
    EXPECT_EQ((std::vector<std::string>{"3:alpha:-70.0"}), items(pending));
    click(child(box_form("form_editDHC"), "Accept selection(s)"));
    settle();
    EXPECT_EQ(2, f->ndihedrals);

    // Delete mode: the chosen label goes at once.
    click(child(box_form("form_editDHC"), "Delete from curr list"));
    settle();
    XmListSelectPos(current, 2, True);
    settle();
    EXPECT_EQ(1, f->ndihedrals);
    EXPECT_EQ((std::vector<std::string>{"3:alpha:-70.0"}), items(current));

    click(child(box_form("form_editDHC"), "QUIT"));
    settle();
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(0, f->dhc_mode4 + f->dhc_render);
}

TEST_F(ConstraintBoxes, AMeasuredSegmentIsListedAndSavedAsAMotif) {
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Utils", "Measure Backbone Dihedrals"}));
    ASSERT_EQ(box_form("form_bbDihedrals"), shown_box_form());
    EXPECT_EQ(quit_bbDihedrals, open_box_quit());
    EXPECT_EQ(1, f->bb_dihedral_pick);
    click(child(box_form("form_bbDihedrals"), "bb_dihedralsCtrl.radio_box.button_1"));
    settle();
    EXPECT_EQ(1, f->bb_dihedral_mode);
    EXPECT_EQ(0, f->bb_dihedral_pick);
    EXPECT_EQ("Segment Dihedrals\n\nPick end bases with\nMouse Btn1", 
              xm_string_lines(main_window().process_label, XmNlabelString));
    // The two end bases, in either order, as the 3D view's picks hand them on.
    base_pick_hit(f, 7, 2);
    base_pick_hit(f, 5, 2);
    settle();
    const std::vector<std::string> rows = items(child(box_form("form_bbDihedrals"), "dihedral_labels"));
    ASSERT_EQ(18u, rows.size());
    EXPECT_EQ(0u, rows[0].find("5:G:alpha:"));

    std::string told;
    answer_next_message(&told);
    click(child(box_form("form_bbDihedrals"), "Save Segment Dihedrals"));
    ASSERT_TRUE(wait_until([&] { return !told.empty(); }));
    const std::string path = "./Strandweave/Dihedral_Motifs/" + field_text(f->name) + ".GCU";
    EXPECT_EQ("The segment dihedrals saved as\n '" + path + "'", told);
    EXPECT_EQ(18u, split_lines(read_file_text(path)).size());

    click(child(box_form("form_bbDihedrals"), "Quit"));
    settle();
    EXPECT_EQ(0, f->bb_dihedral_mode + f->base_pick + f->keep_picking);
}
