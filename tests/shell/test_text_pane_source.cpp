// Where SAVE CHANGES puts the pane's text (a frame comment, bounded, or the
// file shown, written whole) and the help paths.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "model/dir_paths.h"
#include "model/model_files.h"
#include "model/model_store.h"
#include "shell/text_pane_source.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(TextPaneSource, CommentIsStoredWholeOrRefusedWhenTooLong) {
    new_slot_frames(0, 1);
    frame_t* f = current_frame(0);
    pane_source = text_pane_source{};
    pane_source.comment = true;
    pane_source.comment_of = f;

    const std::string ten_lines = "1\n2\n3\n4\n5\n6\n7\n8\n9\nten";
    EXPECT_EQ(save_pane_text(ten_lines), "Changes saved.");
    EXPECT_EQ(frame_comment(*f), ten_lines);
    // Saved again after more edits, into the same comment.
    const std::string full(COMMENT_CAPACITY, 'c');
    EXPECT_EQ(save_pane_text(full), "Changes saved.");
    EXPECT_EQ(frame_comment(*f), full);
    EXPECT_EQ(f->comment[COMMENT_CAPACITY], '\0');
    EXPECT_EQ(save_pane_text(full + "d"), "The comment has 484 characters; it holds at most 483. Nothing saved.");
    EXPECT_EQ(frame_comment(*f), full);

    // The frame leaves the store while its comment is shown.
    delete_model(0);
    EXPECT_EQ(save_pane_text("x"), "The model of this comment is no longer loaded. Nothing saved.");
    pane_source = text_pane_source{};
}

TEST(TextPaneSource, FileIsReplacedWholeOrTheFailureSaid) {
    const std::string dir = fresh_dir("text_pane_source");
    pane_source = text_pane_source{};
    EXPECT_EQ(save_pane_text("x"), "There is no file to save the text to.");
    pane_source.file = dir + "/shown.txt";
    EXPECT_EQ(save_pane_text("edited\n"), "Changes saved.");
    EXPECT_EQ(read_file_text(pane_source.file), "edited\n");
    pane_source.file = dir + "/no_folder/shown.txt";
    EXPECT_EQ(save_pane_text("x").rfind("Cannot save '" + pane_source.file + "': ", 0), 0u);
    EXPECT_FALSE(fs::exists(dir + "/no_folder"));
    pane_source = text_pane_source{};
}

TEST(TextPaneSource, HelpAndTopicPaths) {
    HELP_DIR = "/h";
    EXPECT_EQ(help_file_path(0), "/h/Overview");
    EXPECT_EQ(help_file_path(1), "/h/Getting_Started");
    EXPECT_EQ(help_file_path(2), "/h/Release_Notes");
    EXPECT_EQ(help_file_path(3), "");
    EXPECT_EQ(topic_file_path("stand_alone"), "/h/Topics/stand_alone");
    EXPECT_EQ(topic_file_path(""), "/h/Topics/");  // no topic chosen yet: the folder
    for (const char* bad : {"../Overview", "a/b", ".."}) EXPECT_EQ(topic_file_path(bad), "") << bad;
}

}  // namespace
