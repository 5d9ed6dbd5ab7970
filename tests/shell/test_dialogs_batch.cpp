// Messages and questions without a window: standard error, and no for an
// answer.
#include <gtest/gtest.h>

#include "model/ui_hooks.h"
#include "shell/dialogs.h"
#include "shell/slot_display.h"

TEST(DialogsBatch, MessageGoesToStandardErrorAndQuestionAnswersNo) {
    interactive_mode_flag = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(0, confirm_msg(nullptr, "Error reading BPL file\nline 3"));
    EXPECT_EQ("Error reading BPL file\nline 3\n", testing::internal::GetCapturedStderr());

    int answer = -1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(0, post_question(nullptr, "Model A exists! Replace it?", &answer));
    EXPECT_EQ(0, answer);
    EXPECT_EQ("Model A exists! Replace it?\n", testing::internal::GetCapturedStderr());
}

TEST(DialogsBatch, InteractiveFlagWithoutAToolkitStillWritesToStandardError) {
    // Before the toolkit is up nothing can be posted: nothing is lost.
    interactive_mode_flag = 1;
    install_ui(interactive_ui());
    testing::internal::CaptureStderr();
    EXPECT_EQ(0, confirm_msg(std::string("early message")));
    EXPECT_EQ(0, post_question(std::string("early question")));
    EXPECT_EQ("early message\nearly question\n", testing::internal::GetCapturedStderr());
    interactive_mode_flag = 0;
}
