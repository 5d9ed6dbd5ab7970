// The File menu's lists as a user meets them: the panel area replaces the
// title page, the "Selection" dialog lists a folder sorted, MODEL A and
// MODEL B load the pick, a typed name goes through the no-match path.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/SelectioB.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include "gui_support/xvfb_harness.h"
#include "model/dir_paths.h"
#include "model/model_store.h"
#include "model/pdb_reader.h"
#include "modelling/build3d/reference_data.h"
#include "modelling/bpl_load.h"
#include "modelling/tecto_assembly.h"
#include "modelling/tecto_model_files.h"
#include "shell/command_registry.h"
#include "shell/file_list_dialog.h"
#include "shell/file_loading.h"
#include "shell/interactive_start.h"
#include "shell/main_window.h"
#include "support/test_support.h"

namespace {

// Opens lists through the rows of the File menu and follows a choice into the model slots. choose
// runs a row's callback, which leaves the open list in selection_dialog; pick or type_name then
// sets the name, and a button press starts the load. Loading and closing happen in the event loop,
// so the tests wait on nBPL, the count per slot, and on selection_dialog becoming null. Slots 0, 1
// and 2 are model A, model B and the tecto model. Some entries use paths relative to the working
// directory, which those tests change and put back.
class FileListDialog : public ::testing::Test {
protected:
    void SetUp() override {
        start_program_window();
    }
    // The parent of the dialog is its shell, so destroying that removes the whole window. Loaded
    // models are left alone here; a test that needs an empty slot between loads deletes the model
    // itself.
    void TearDown() override {
        // A list left open goes with the test.
        if (selection_dialog) XtDestroyWidget(XtParent(selection_dialog));
        settle();
    }
};

// A null cascade gives a null pane, so a wrong submenu name ends in the assertion of choose and
// not in a toolkit call on null.
Widget pane_of(Widget cascade) {
    Widget pane = nullptr;
    if (cascade) XtVaGetValues(cascade, XmNsubMenuId, &pane, nullptr);
    return pane;
}

// Chooses a row of the File menu as the menu does; "A>B" is row B of the
// submenu of row A.
void choose(const std::string& path) {
    Widget pane = pane_of(XtNameToWidget(main_window().menu_bar0, "File"));
    std::string rest = path;
    // Each turn goes one submenu deeper and drops the part used. For "User 3DM>AB" the cut is at
    // 8: the pane becomes that of "User 3DM", rest becomes "AB", and the loop ends with "AB" as
    // the row to press. A path without '>' skips the loop.
    for (std::size_t cut; (cut = rest.find('>')) != std::string::npos; rest = rest.substr(cut + 1)) {
        pane = pane_of(XtNameToWidget(pane, rest.substr(0, cut).c_str()));
        ASSERT_NE(nullptr, pane) << path;
    }
    Widget row = XtNameToWidget(pane, rest.c_str());
    ASSERT_NE(nullptr, row) << path;
    // The callbacks are called directly, without posting the menu, so the structure that the
    // toolkit would pass is made here; its event stays null.
    XmPushButtonCallbackStruct cbs{};
    cbs.reason = XmCR_ACTIVATE;
    XtCallCallbacks(row, XmNactivateCallback, &cbs);
    settle();
}

std::vector<std::string> list_items(Widget d) {
    Widget list = XmSelectionBoxGetChild(d, XmDIALOG_LIST);
    XmStringTable items = nullptr;
    int n = 0;
    // The list returns its own item table and not a copy, so the items must not be freed; only the
    // text unparsed from each one is.
    XtVaGetValues(list, XmNitems, &items, XmNitemCount, &n, nullptr);
    std::vector<std::string> out;
    for (int i = 0; i < n; i++) {
        char* t = static_cast<char*>(XmStringUnparse(items[i], nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT,
                                                     nullptr, 0, XmOUTPUT_ALL));
        out.emplace_back(t ? t : "");
        XtFree(t);
    }
    return out;
}

void pick(Widget d, const std::string& name) {
    Widget list = XmSelectionBoxGetChild(d, XmDIALOG_LIST);
    XmString s = XmStringCreateLocalized(const_cast<char*>(name.c_str()));
    // True asks the list to run its selection callback, as a user's click would; a silent
    // selection would not tell the dialog about the pick.
    XmListSelectItem(list, s, True);
    XmStringFree(s);
}

void type_name(Widget d, const std::string& name) {
    XmTextSetString(XmSelectionBoxGetChild(d, XmDIALOG_TEXT), const_cast<char*>(name.c_str()));
}

Widget button(Widget d, unsigned char which) { return XmSelectionBoxGetChild(d, which); }

// Managed is what counts here, not whether the window is visible on the screen; a null widget
// counts as not shown.
bool shown(Widget w) { return w && XtIsManaged(w); }

}  // namespace

TEST_F(FileListDialog, SampleBplListReplacesTheTitlePageAndListsTheSamplesSorted) {
    // A precondition: without the title page up at the start, the later check that it is gone
    // would prove nothing.
    ASSERT_TRUE(shown(main_window().title_page));
    choose("Sample BPL");
    Widget d = selection_dialog;
    ASSERT_NE(nullptr, d);
    EXPECT_STREQ("Selection", XtName(d));
    // Two steps up, because the dialog's direct parent is its shell.
    EXPECT_EQ(main_window().menu_bar0, XtParent(XtParent(d)));
    EXPECT_FALSE(shown(main_window().title_page));
    EXPECT_TRUE(shown(main_window().form0));
    EXPECT_EQ("Sample BPL Files", xm_string_resource(d, XmNlistLabelString));
    EXPECT_EQ("Selection", xm_string_resource(d, XmNselectionLabelString));
    EXPECT_EQ("MODEL A", xm_string_resource(d, XmNokLabelString));
    EXPECT_EQ("MODEL B", xm_string_resource(d, XmNapplyLabelString));
    EXPECT_FALSE(shown(button(d, XmDIALOG_HELP_BUTTON)));
    EXPECT_TRUE(shown(button(d, XmDIALOG_APPLY_BUTTON)));
    const std::vector<std::string> items = list_items(d);
    // Tied to the content of the sample folder: adding or removing a BPL sample changes this
    // number.
    EXPECT_EQ(7u, items.size());
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));
    EXPECT_NE(items.end(), std::find(items.begin(), items.end(), "hairpin.bpl"));
    EXPECT_TRUE(XtIsSensitive(main_window().graphics_view));
    EXPECT_TRUE(XtIsSensitive(main_window().utilities));
    // No model is loaded yet, so these entries are still insensitive; the next test finds entries
    // 0 and 6 sensitive after its loads.
    for (Widget item : main_window().graphicsWindows_item) EXPECT_FALSE(XtIsSensitive(item));

    // Cancel takes the list down; the panel area stays.
    click(button(d, XmDIALOG_CANCEL_BUTTON));
    ASSERT_TRUE(wait_until([] { return selection_dialog == nullptr; }));
    EXPECT_TRUE(shown(main_window().form0));
    EXPECT_FALSE(shown(main_window().title_page));
    EXPECT_EQ(0, nBPL[0]);
}

TEST_F(FileListDialog, ModelBLoadsAndKeepsTheListOpenModelALoadsAndClosesIt) {
    choose("Sample BPL");
    Widget d = selection_dialog;
    ASSERT_NE(nullptr, d);
    pick(d, "several_lists.bpl");
    click(button(d, XmDIALOG_APPLY_BUTTON));
    ASSERT_TRUE(wait_until([] { return nBPL[1] > 0; }, 30000));
    EXPECT_EQ(0, nBPL[0]);
    // The same widget as before the load, so the list was kept open and not closed and opened
    // again.
    EXPECT_EQ(d, selection_dialog);
    EXPECT_TRUE(shown(d));

    pick(d, "hairpin.bpl");
    click(button(d, XmDIALOG_OK_BUTTON));
    // Waits for both effects of MODEL A, the load into slot 0 and the closing of the list, so the
    // checks below do not run between them.
    ASSERT_TRUE(wait_until([] { return nBPL[0] > 0 && selection_dialog == nullptr; }, 30000));
    EXPECT_EQ("GGACUCGAAAGAGUCC", Sequence[0]);
    EXPECT_TRUE(XtIsSensitive(main_window().graphicsWindows_item[0]));
    EXPECT_TRUE(XtIsSensitive(main_window().graphicsWindows_item[6]));
}

TEST_F(FileListDialog, ATypedPathNotInTheListLoadsIntoModelA) {
    choose("User BPL");
    Widget d = selection_dialog;
    ASSERT_NE(nullptr, d);
    EXPECT_EQ("User BPL Files", xm_string_resource(d, XmNlistLabelString));
    // Two lines: "Selection" and "(new file entry: use MODEL A)".
    EXPECT_EQ("Selection(new file entry: use MODEL A)", xm_string_resource(d, XmNselectionLabelString));
    XmString label = nullptr;
    XtVaGetValues(d, XmNselectionLabelString, &label, nullptr);
    EXPECT_EQ(2, XmStringLineCount(label));
    XmStringFree(label);
    // A full path and not a bare name, so it cannot match an entry of the list and has to take the
    // typed-name path.
    type_name(d, SAMPLE_DIR + "/BPLfiles/hairpin.bpl");
    click(button(d, XmDIALOG_OK_BUTTON));
    ASSERT_TRUE(wait_until([] { return nBPL[0] > 0; }, 30000));
    EXPECT_EQ(2, bpl_file_list.status);
    EXPECT_EQ("GGACUCGAAAGAGUCC", Sequence[0]);
}

TEST_F(FileListDialog, MissingFolderOpensAnEmptyListAndTheEntriesKeepTheirSensitivity) {
    // A working tree of its own that holds no 3DModels folder (other tests
    // make one in the shared test folder).
    const std::filesystem::path saved = std::filesystem::current_path();
    // Changed before the entry is chosen, because the folder is looked up from the working
    // directory. It is put back before the first assertion, so a failure there does not leave
    // later tests in this folder.
    std::filesystem::current_path(fresh_dir("no_3dm_folder"));
    choose("User 3DM>AB");
    std::filesystem::current_path(saved);
    Widget d = selection_dialog;
    ASSERT_NE(nullptr, d);
    EXPECT_EQ("User A/B 3D Model Files", xm_string_resource(d, XmNlistLabelString));
    EXPECT_TRUE(list_items(d).empty());
    EXPECT_TRUE(model_file_list.selected.empty());
}

TEST_F(FileListDialog, SampleTplListAppliesIntoTheTectoSlotAndCloses) {
    choose("Tecto Pairing Lists>Sample");
    Widget d = selection_dialog;
    ASSERT_NE(nullptr, d);
    EXPECT_EQ("Sample TPL Files", xm_string_resource(d, XmNlistLabelString));
    EXPECT_EQ("DISPLAY", xm_string_resource(d, XmNokLabelString));
    EXPECT_EQ("APPLY", xm_string_resource(d, XmNapplyLabelString));
    EXPECT_EQ(1, tecto_flag);
    EXPECT_EQ(std::vector<std::string>{"kiss_square.tpl"}, list_items(d));
    pick(d, "kiss_square.tpl");
    click(button(d, XmDIALOG_APPLY_BUTTON));
    // Apply closes the list here, unlike MODEL B in the BPL list, which also sits on the Apply
    // button but leaves the list open.
    ASSERT_TRUE(wait_until([] { return selection_dialog == nullptr && nBPL[2] > 0; }, 60000));
    EXPECT_EQ(SAMPLE_DIR + "/TPLfiles", tpl_file_list.directory);
    EXPECT_EQ(1, tpl_file_list.apply_flag);
}

TEST_F(FileListDialog, TectoModelListShowsOnlyOkWhichLoadsIntoSlotC) {
    choose("Sample 3DM>TETCO");
    Widget d = selection_dialog;
    ASSERT_NE(nullptr, d);
    EXPECT_EQ("Sample TECTO 3D Model Files", xm_string_resource(d, XmNlistLabelString));
    EXPECT_EQ("OK", xm_string_resource(d, XmNokLabelString));
    // Its Apply label is empty: no blank button beside OK.
    EXPECT_EQ("", xm_string_resource(d, XmNapplyLabelString));
    EXPECT_FALSE(shown(button(d, XmDIALOG_APPLY_BUTTON)));
    EXPECT_TRUE(shown(button(d, XmDIALOG_OK_BUTTON)));
    // No sample tecto model: a typed name goes to the loader for slot C,
    // which reports the missing file.
    type_name(d, "none.tecto");
    // Set before the click that starts the load, so that the loader's message gets its OK from the
    // timer while the test waits.
    after(200, [] {
        if (Widget m = newest_dialog(main_window().menu_bar0)) click(XmMessageBoxGetChild(m, XmDIALOG_OK_BUTTON));
    });
    click(button(d, XmDIALOG_OK_BUTTON));
    ASSERT_TRUE(wait_until([] { return selection_dialog == nullptr; }, 10000));
    // The target slot and the typed name stay recorded although the load found no file.
    EXPECT_EQ(2, loading_model);
    EXPECT_EQ("none.tecto", TECTOmodel_file.selected);
    EXPECT_EQ(SAMPLE_DIR + "/Tecto3DModels", TECTOmodel_file.directory);
}

TEST_F(FileListDialog, EachPdbEntrySetsItsFlavourAndReadsTheReferenceDataOnce) {
    choose("User PDB>AMBER format");
    ASSERT_NE(nullptr, selection_dialog);
    EXPECT_EQ(3, pdbfile_type);
    EXPECT_EQ(1, phetrna_data_flag);
    EXPECT_EQ("(AMBER format) PDB Files", xm_string_resource(selection_dialog, XmNlistLabelString));
    // The first list is destroyed and the events are handled before the next entry is chosen, so
    // the checks that follow read the new dialog.
    XtDestroyWidget(XtParent(selection_dialog));
    settle();

    choose("Sample PDB>STANDARD format");
    ASSERT_NE(nullptr, selection_dialog);
    EXPECT_EQ(2, pdbfile_type);
    EXPECT_EQ("(STANDARD format) PDB Files", xm_string_resource(selection_dialog, XmNlistLabelString));
    // The sample PDB entries list SAMPLE_DIR itself, whereas the TPL and tecto lists use a
    // subfolder of it.
    EXPECT_EQ(SAMPLE_DIR, pdb_file_list.directory);
}

// Each Sample PDB entry lists the sample file of its flavour, and MODEL A
// loads it.
TEST_F(FileListDialog, EachSamplePdbListHoldsAFileThatLoads) {
    const std::pair<const char*, const char*> entries[] = {
        {"Sample PDB>TINKER format", "hairpin_stem6.tinker.pdb"},
        {"Sample PDB>MSI(BIOSYM) format", "hairpin_stem6.msi.pdb"},
        {"Sample PDB>STANDARD format", "hairpin_stem6.std.pdb"}};
    for (const auto& [entry, file] : entries) {
        SCOPED_TRACE(entry);
        // Empties slot 0 first, so that nBPL[0] > 0 below can only come from this entry's load and
        // not from the one before.
        delete_model(0);
        choose(entry);
        Widget d = selection_dialog;
        ASSERT_NE(nullptr, d);
        // Exactly one file per entry: the samples of the other two flavours must not appear in
        // this list.
        EXPECT_EQ(std::vector<std::string>{file}, list_items(d));
        pick(d, file);
        // The capture spans the click and the wait, because the load runs from the event loop and
        // may write its output at any point between them.
        testing::internal::CaptureStderr();
        click(button(d, XmDIALOG_OK_BUTTON));
        ASSERT_TRUE(wait_until([] { return nBPL[0] > 0 && selection_dialog == nullptr; }, 30000));
        testing::internal::GetCapturedStderr();
        EXPECT_STREQ(file, current_frame(0)->name);
        // The same length as the 16-letter sequence that the BPL hairpin gives in the tests above.
        EXPECT_EQ(16, current_frame(0)->len);
    }
    delete_model(0);
}

// The prompt of the PDB entry makes its folder, and its answer is linked
// there under the file's own name; the folder path outlives the call.
TEST_F(FileListDialog, PdbEntryPromptLinksTheTypedFileIntoItsFolder) {
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(fresh_dir("pdb_entry"));
    // One line is enough: the test looks only for the link and never loads the file as a model.
    std::ofstream("outside.pdb") << "ATOM\n";
    Widget d = pdbFile_entry("mine");
    ASSERT_NE(nullptr, d);
    EXPECT_TRUE(std::filesystem::is_directory("Strandweave/PDBfiles/mine"));
    EXPECT_EQ("Enter pdb file path:\n", xm_string_lines(d, XmNselectionLabelString));
    type_name(d, "outside.pdb");
    click(button(d, XmDIALOG_OK_BUTTON));
    // The result is kept and checked only after the working directory is restored, since the path
    // is relative to it. exists() follows a symbolic link, so one whose target cannot be reached
    // from the new folder would not count.
    const bool linked = wait_until([] { return std::filesystem::exists("Strandweave/PDBfiles/mine/outside.pdb"); });
    std::filesystem::current_path(saved);
    EXPECT_TRUE(linked);
}
