// The text pane on the real widgets: the Help entries the title page points
// to, Help > Overview's picture, the topic list, DONE, a TPL file shown by
// DISPLAY and a frame comment edited and saved back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <Xm/RowColumn.h>
#include <Xm/SelectioB.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include "gui_support/xvfb_harness.h"
#include "model/dir_paths.h"
#include "model/model_store.h"
#include "model/text_format.h"
#include "modelling/bpl_load.h"
#include "shell/command_registry.h"
#include "shell/file_list_dialog.h"
#include "shell/main_window.h"
#include "shell/text_pane.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

bool shown(Widget w) { return w && XtIsManaged(w); }

// Rows x columns of the pane and "editable" when both the text and SAVE
// CHANGES are, "read-only" when neither is.
std::string pane_settings() {
    Boolean editable = False;
    short rows = 0, columns = 0;
    XtVaGetValues(main_window().text_w, XmNeditable, &editable, XmNrows, &rows, XmNcolumns, &columns, nullptr);
    const bool save = XtIsSensitive(main_window().ok_button);
    const char* mode = editable && save ? "editable" : !editable && !save ? "read-only" : "mixed";
    return std::to_string(rows) + "x" + std::to_string(columns) + " " + mode;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

class TextPane : public ::testing::Test {
protected:
    void SetUp() override {
        start_program_window();
        shown_.record();
    }
    void TearDown() override {
        if (selection_dialog) XtDestroyWidget(XtParent(selection_dialog));
        cancel_helpText(nullptr, nullptr, nullptr);
        for (int s = 0; s < 3; s++) delete_model(s);
        settle();
    }
    test_ui shown_;
};

// Every Help entry the title page names exists and shows the help file of
// that name ("Getting started": Getting_Started), read-only.
TEST_F(TextPane, EveryPointerOfTheTitlePageOpensItsHelpText) {
    const std::string page = xm_string_lines(main_window().title_page, XmNlabelString);
    std::vector<std::string> pointed;
    for (std::size_t at = page.find("see Help"); at != std::string::npos; at = page.find("see Help", at + 1)) {
        const std::string line = page.substr(at, page.find('\n', at) - at);
        for (std::size_t q = line.find('\''); q != std::string::npos; q = line.find('\'', q + 1)) {
            const std::size_t e = line.find('\'', q + 1);
            pointed.push_back(line.substr(q + 1, e - q - 1));
            q = e;
        }
    }
    ASSERT_EQ(pointed, (std::vector<std::string>{"Overview", "Getting started", "Release Notes"}));

    Widget help = nullptr;
    XtVaGetValues(XtNameToWidget(main_window().menu_bar0, "Help"), XmNsubMenuId, &help, nullptr);
    WidgetList rows = nullptr;
    Cardinal n = 0;
    XtVaGetValues(help, XmNchildren, &rows, XmNnumChildren, &n, nullptr);
    for (const std::string& name : pointed) {
        SCOPED_TRACE(name);
        Widget row = nullptr;
        for (Cardinal k = 0; k < n; k++)
            if (lower(XtName(rows[k])) == lower(name)) row = rows[k];
        ASSERT_NE(nullptr, row);
        std::string file = name;
        std::replace(file.begin(), file.end(), ' ', '_');
        for (const auto& e : fs::directory_iterator(HELP_DIR))
            if (lower(e.path().filename()) == lower(file)) file = e.path().filename();
        const std::string want = read_file_text(HELP_DIR + "/" + file);
        ASSERT_FALSE(want.empty()) << file;
        ASSERT_TRUE(choose_menu_row(main_window().menu_bar0, {"Help", XtName(row)}));
        EXPECT_TRUE(shown(main_window().formHT));
        EXPECT_FALSE(shown(main_window().title_page));
        EXPECT_FALSE(shown(main_window().form0));
        EXPECT_EQ(text_pane_text(), want);
        EXPECT_EQ(pane_settings(), "30x62 read-only");
    }
    EXPECT_TRUE(shown_.messages.empty());
}

// Help > Overview: the pane's blue ground with the white letters of the
// text; DONE brings the panel area back and the title page stays hidden.
TEST_F(TextPane, OverviewFillsThePaneAndDoneShowsThePanels) {
    ASSERT_TRUE(choose_menu_row(main_window().menu_bar0, {"Help", "Overview"}));
    ASSERT_TRUE(wait_until([] { return !window_pixels(main_window().text_w).data.empty(); }));
    const rgb_image im = window_pixels(main_window().text_w);
    keep_screenshot("text_pane_overview", im);
    const rgb skyblue4{74, 112, 139}, white{255, 255, 255};
    EXPECT_GT(fraction_near(im, 0, 0, im.width, im.height, skyblue4, 10), 0.6);
    // The first lines of the text are drawn.
    EXPECT_GT(fraction_near(im, 0, 0, im.width, im.height / 3, white, 60), 0.005);
    EXPECT_EQ(text_pane_text().rfind("STRANDWEAVE - OVERVIEW", 0), 0u);

    click(main_window().cancel_button);
    ASSERT_TRUE(wait_until([] { return shown(main_window().form0); }));
    EXPECT_FALSE(shown(main_window().formHT));
    EXPECT_FALSE(shown(main_window().title_page));
}

// Help > Topics before any topic: one "not a regular file" line for the
// Topics folder and the list; OK in the list shows the topic, and the next
// Help > Topics shows it again at once; a topic that does not exist is
// said to be missing.
TEST_F(TextPane, TopicsListShowsTheChosenTopic) {
    topic_file_list.selected.clear();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(choose_menu_row(main_window().menu_bar0, {"Help", "Topics"}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), HELP_DIR + "/Topics/: not a regular file\n");
    Widget d = selection_dialog;
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(xm_string_resource(d, XmNlistLabelString), "Help Topic Files");
    XmTextSetString(XmSelectionBoxGetChild(d, XmDIALOG_TEXT), const_cast<char*>("stand_alone"));
    click(XmSelectionBoxGetChild(d, XmDIALOG_OK_BUTTON));
    const std::string topic = read_file_text(HELP_DIR + "/Topics/stand_alone");
    ASSERT_TRUE(wait_until([&] { return text_pane_text() == topic; }));
    EXPECT_TRUE(shown(main_window().formHT));

    show_text("something else");
    ASSERT_TRUE(choose_menu_row(main_window().menu_bar0, {"Help", "Topics"}));
    EXPECT_EQ(text_pane_text(), topic);
    // A topic that does not exist is said to be missing; the pane stays.
    d = selection_dialog;
    ASSERT_NE(nullptr, d);
    XmTextSetString(XmSelectionBoxGetChild(d, XmDIALOG_TEXT), const_cast<char*>("no_such_topic"));
    testing::internal::CaptureStderr();
    click(XmSelectionBoxGetChild(d, XmDIALOG_OK_BUTTON));
    ASSERT_TRUE(wait_until([&] { return !shown_.messages.empty(); }));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown_.messages, std::vector<std::string>{"The help topic 'no_such_topic' does not exist."});
    EXPECT_EQ(text_pane_text(), topic);
    // A typed topic that is not one file name is refused.
    topic_file_list.selected = "../Overview";
    read_topic_file();
    EXPECT_EQ(text_pane_text(), topic);
    ASSERT_FALSE(shown_.messages.empty());
    EXPECT_EQ(shown_.messages.back().rfind("Invalid file name", 0), 0u);
}

// A path that is no regular file leaves the pane as it was after one line
// on standard error; an empty file is shown empty, with the warning line.
TEST_F(TextPane, FilesThatCannotBeShownLeaveThePane) {
    const std::string dir = fresh_dir("text_pane_files");
    std::ofstream(dir + "/empty").close();
    show_text("before");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(show_text_file(dir));
    EXPECT_FALSE(show_text_file(dir + "/missing"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              dir + ": not a regular file\n" + dir + "/missing: not a regular file\n");
    EXPECT_EQ(text_pane_text(), "before");

    testing::internal::CaptureStderr();
    EXPECT_TRUE(show_text_file(dir + "/empty"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: may not have read entire file!\n");
    EXPECT_EQ(text_pane_text(), "");
    EXPECT_TRUE(shown(main_window().formHT));
}

// DISPLAY in the TPL list shows the file in the pane, read-only.
TEST_F(TextPane, TplDisplayShowsTheFile) {
    const std::string path = SAMPLE_DIR + "/TPLfiles/kiss_square.tpl";
    ASSERT_TRUE(choose_menu_row(main_window().menu_bar0, {"File", "Tecto Pairing Lists", "Sample"}));
    Widget d = selection_dialog;
    ASSERT_NE(nullptr, d);
    XmTextSetString(XmSelectionBoxGetChild(d, XmDIALOG_TEXT), const_cast<char*>("kiss_square.tpl"));
    click(XmSelectionBoxGetChild(d, XmDIALOG_OK_BUTTON));
    ASSERT_TRUE(wait_until([&] { return text_pane_text() == read_file_text(path); })) << text_pane_text();
    EXPECT_TRUE(shown(main_window().formHT));
    EXPECT_EQ(pane_settings(), "30x50 read-only");
    EXPECT_EQ(nBPL[2], 0);  // shown, not applied
}

// Edit Model Comments shows the whole comment, editable; SAVE CHANGES puts
// the edited text back into the frame, also a second time, and writes no
// file.
TEST_F(TextPane, CommentIsEditedWholeAndSavedIntoTheFrame) {
    const std::string dir = fresh_dir("text_pane_comment");
    const fs::path old_cwd = fs::current_path();
    fs::current_path(dir);
    shown_.answer_questions(1);
    testing::internal::CaptureStderr();
    ASSERT_EQ(1, load_BPL_path(0, source_dir() + "/samples/BPLfiles/hairpin.bpl"));
    testing::internal::GetCapturedStderr();
    frame_t* f = current_frame(0);
    const std::string ten_lines = "one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\nnine\nten\n";
    set_field_text(f->comment, ten_lines);

    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Utils", "3DM Utils", "Edit Model Comments"}));
    EXPECT_EQ(text_pane_text(), ten_lines);
    ASSERT_EQ(pane_settings(), "8x60 editable");

    XmTextSetString(main_window().text_w, const_cast<char*>("edited\ncomment"));
    click(main_window().ok_button);
    ASSERT_TRUE(wait_until([&] { return !shown_.messages.empty(); }));
    EXPECT_EQ(shown_.messages.back(), "Changes saved.");
    EXPECT_STREQ(f->comment, "edited\ncomment");
    XmTextSetString(main_window().text_w, const_cast<char*>("again"));
    click(main_window().ok_button);
    ASSERT_TRUE(wait_until([&] { return shown_.messages.size() == 2; }));
    EXPECT_STREQ(f->comment, "again");
    EXPECT_FALSE(fs::exists("temp_txt"));
    for (const auto& e : fs::directory_iterator(".")) EXPECT_EQ(e.path().filename(), "Strandweave");
    fs::current_path(old_cwd);
}

}  // namespace
