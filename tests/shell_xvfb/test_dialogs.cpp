// Message, question and prompt dialogs answered by real button presses from
// toolkit timers, while the caller waits in its local event loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/MessageB.h>
#include <Xm/SelectioB.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include "gui_support/xvfb_harness.h"
#include "model/ui_hooks.h"
#include "shell/dialogs.h"
#include "shell/main_window.h"

namespace {

// Checks the look of the posted dialogs, then the values their answers give back. PostDialog and
// PostPromptDialog return the widget at once, so those tests inspect it and click directly.
// post_question and confirm_msg return only when their dialog is answered or closed, so each of
// those tests sets a timer first and lets it act during the call. The dialogs hang under
// menu_bar0, where newest_dialog finds the latest one; with nested dialogs, a test must fetch the
// outer widget before the inner one is posted.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override { start_program_window(); }
};

Widget button(Widget dialog, unsigned char which) { return XmMessageBoxGetChild(dialog, which); }

// Presses a button of the newest dialog under the parent after ms.
void press_later(Widget parent, unsigned char which, int ms = 50) {
    // The lambda copies its arguments because press_later has returned by the time it runs. A
    // failed ASSERT inside leaves only the lambda, without a click, so it does not end the
    // caller's wait.
    after(ms, [parent, which] {
        Widget d = newest_dialog(parent);
        ASSERT_NE(nullptr, d);
        click(button(d, which));
    });
}

}  // namespace

TEST_F(Dialogs, MessageShowsOnlyOkAndBreaksLines) {
    Widget d = PostDialog(main_window().menu_bar0, dialog_type_message, "first line\nsecond line\nthird");
    ASSERT_NE(nullptr, d);
    settle();
    EXPECT_STREQ("dialog", XtName(d));
    EXPECT_TRUE(XtIsManaged(d));
    EXPECT_TRUE(XtIsManaged(button(d, XmDIALOG_OK_BUTTON)));
    EXPECT_FALSE(XtIsManaged(button(d, XmDIALOG_CANCEL_BUTTON)));
    EXPECT_FALSE(XtIsManaged(button(d, XmDIALOG_HELP_BUTTON)));
    // Motif hands out a copy of the compound string here, so the test has to free it.
    XmString s = nullptr;
    XtVaGetValues(d, XmNmessageString, &s, nullptr);
    EXPECT_EQ(3, XmStringLineCount(s));
    XmStringFree(s);
    unsigned char type = 0;
    XtVaGetValues(d, XmNdialogType, &type, nullptr);
    EXPECT_EQ(XmDIALOG_MESSAGE, type);

    click(button(d, XmDIALOG_OK_BUTTON));
    // The dialog goes down through the event loop, so its removal is waited for rather than read
    // right after the click.
    EXPECT_TRUE(wait_until([] { return newest_dialog(main_window().menu_bar0) == nullptr; }));
}

// A message line wider than the screen (a 300-character name) is wrapped:
// the dialog and its OK button stay on the screen, and every word is kept.
TEST_F(Dialogs, LongMessagesWrapToTheScreen) {
    // The name has no space in it, so a wrap at word gaps alone could not make this line fit; it
    // has to be broken inside the word.
    const std::string name(300, 'n');
    const std::string text = "Cannot write '" + name + "_list.std.pdb': Invalid file name: a name must not be empty";
    Widget d = PostDialog(main_window().menu_bar0, dialog_type_message, text.c_str());
    ASSERT_NE(nullptr, d);
    settle();
    Widget shell = XtParent(d);
    ASSERT_TRUE(wait_until([shell] { return XtIsRealized(shell); }));
    const int screen = WidthOfScreen(XtScreen(d));
    Dimension width = 0;
    XtVaGetValues(shell, XmNwidth, &width, nullptr);
    EXPECT_LE(width, screen);
    Widget ok = button(d, XmDIALOG_OK_BUTTON);
    Position x = 0, y = 0;
    // Turns the button's own origin into screen coordinates, so the checks on x compare with the
    // screen's edges and not with the dialog's.
    XtTranslateCoords(ok, 0, 0, &x, &y);
    Dimension ok_width = 0;
    XtVaGetValues(ok, XmNwidth, &ok_width, nullptr);
    EXPECT_GE(x, 0);
    EXPECT_LE(x + ok_width, screen);
    const std::string shown = xm_string_lines(d, XmNmessageString);
    EXPECT_GT(std::count(shown.begin(), shown.end(), '\n'), 1);
    // A wrap may replace a space by a line break or put a break inside a word, so both texts are
    // compared without either: "a b" and "a\nb" both become "ab". Only a lost, added or reordered
    // character makes them differ.
    std::string joined = shown;
    joined.erase(std::remove(joined.begin(), joined.end(), '\n'), joined.end());
    std::string spaceless = text;
    spaceless.erase(std::remove(spaceless.begin(), spaceless.end(), ' '), spaceless.end());
    joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
    EXPECT_EQ(spaceless, joined);
    click(ok);
    EXPECT_TRUE(wait_until([] { return newest_dialog(main_window().menu_bar0) == nullptr; }));
}

TEST_F(Dialogs, QuestionShowsYesNoAndAnInsensitiveHelp) {
    Widget d = PostDialog(main_window().menu_bar0, dialog_type_question, "Model A exists! Replace it?");
    settle();
    EXPECT_EQ("YES", xm_string_resource(d, XmNokLabelString));
    EXPECT_EQ("NO", xm_string_resource(d, XmNcancelLabelString));
    EXPECT_TRUE(XtIsManaged(button(d, XmDIALOG_CANCEL_BUTTON)));
    EXPECT_TRUE(XtIsManaged(button(d, XmDIALOG_HELP_BUTTON)));
    EXPECT_FALSE(XtIsSensitive(button(d, XmDIALOG_HELP_BUTTON)));
    // An error dialog keeps the toolkit's three buttons.
    Widget e = PostDialog(main_window().menu_bar0, dialog_type_error, "bad");
    settle();
    // The error dialog is checked while the question is still up, so the buttons are read from its
    // own widget e.
    for (unsigned char b : {XmDIALOG_OK_BUTTON, XmDIALOG_CANCEL_BUTTON, XmDIALOG_HELP_BUTTON}) {
        EXPECT_TRUE(XtIsManaged(button(e, b)));
    }
}

TEST_F(Dialogs, AnswersOfQuestionsAndMessages) {
    struct {
        unsigned char press;
        int expected;
    } cases[] = {{XmDIALOG_OK_BUTTON, 1}, {XmDIALOG_CANCEL_BUTTON, 0}};
    for (const auto& c : cases) {
        // Must come before post_question, which does not return until a button is pressed.
        press_later(main_window().menu_bar0, c.press);
        // Starts at -1, which is neither YES (1) nor NO (0), so the check on 0 proves that an
        // answer was written.
        int answer = -1;
        EXPECT_EQ(0, post_question(main_window().menu_bar0, "Replace it?", &answer));
        EXPECT_EQ(c.expected, answer);
    }
    press_later(main_window().menu_bar0, XmDIALOG_OK_BUTTON);
    EXPECT_EQ(0, confirm_msg(main_window().menu_bar0, "done"));
    EXPECT_EQ(0, OK_flag) << "the message clears the flag when it returns";

    // The model code's dialogs reach the same windows through the hooks.
    press_later(main_window().menu_bar0, XmDIALOG_OK_BUTTON);
    // The one-argument form returns the answer itself, 1 for YES; the form with a parent returns 0
    // and writes the answer through the pointer.
    EXPECT_EQ(1, post_question("Model A exists! Replace it?"));
    press_later(main_window().menu_bar0, XmDIALOG_OK_BUTTON);
    EXPECT_EQ(0, confirm_msg(std::string("File not found")));
    settle();
    EXPECT_EQ(nullptr, newest_dialog(main_window().menu_bar0));
}

TEST_F(Dialogs, NestedQuestionKeepsItsOwnAnswer) {
    // While the outer question waits, a timer asks an inner question that is
    // answered YES; the outer one is then answered NO.
    int inner = -1;
    after(50, [&inner] {
        // Taken before the inner question is posted, after which newest_dialog would give the
        // inner one.
        Widget outer_dialog = newest_dialog(main_window().menu_bar0);
        ASSERT_NE(nullptr, outer_dialog);
        press_later(main_window().menu_bar0, XmDIALOG_OK_BUTTON);
        post_question(main_window().menu_bar0, "inner?", &inner);
        // Reached only once the inner question has returned. The order is: outer posted, inner
        // posted, inner YES sets 1, outer NO sets 0.
        click(button(outer_dialog, XmDIALOG_CANCEL_BUTTON));
    });
    int outer = -1;
    post_question(main_window().menu_bar0, "outer?", &outer);
    EXPECT_EQ(1, inner);
    EXPECT_EQ(0, outer);
}

TEST_F(Dialogs, OuterQuestionWaitsThroughANestedMessage) {
    bool outer_answered_early = false;
    int outer = -1;
    after(50, [&] {
        Widget outer_dialog = newest_dialog(main_window().menu_bar0);
        ASSERT_NE(nullptr, outer_dialog);
        press_later(main_window().menu_bar0, XmDIALOG_OK_BUTTON);
        confirm_msg(main_window().menu_bar0, "inner message");
        // Read right after the inner message returns: outer still holds -1 unless the press on the
        // message also answered the question.
        outer_answered_early = outer != -1;
        // The outer question is still up, waiting for its own button.
        after(50, [outer_dialog] { click(button(outer_dialog, XmDIALOG_OK_BUTTON)); });
    });
    post_question(main_window().menu_bar0, "outer?", &outer);
    EXPECT_FALSE(outer_answered_early);
    EXPECT_EQ(1, outer);
}

TEST_F(Dialogs, ClosingFromTheWindowManagerEndsTheWait) {
    // The close request goes to the shell, which is the parent of the dialog widget.
    after(50, [] { close_from_window_manager(XtParent(newest_dialog(main_window().menu_bar0))); });
    int answer = -1;
    post_question(main_window().menu_bar0, "Replace it?", &answer);
    EXPECT_EQ(0, answer) << "a closed question answers no";

    after(50, [] { close_from_window_manager(XtParent(newest_dialog(main_window().menu_bar0))); });
    confirm_msg(main_window().menu_bar0, "closed as OK");
    settle();
    EXPECT_EQ(nullptr, newest_dialog(main_window().menu_bar0));
}

namespace {
std::string prompt_text;
// Counts the callbacks, and its address doubles as the client data that prompt_cb expects to get
// back.
int prompt_calls = 0;
void prompt_cb(Widget, XtPointer client, XtPointer call) {
    prompt_calls++;
    EXPECT_EQ(&prompt_calls, client);
    auto* cbs = static_cast<XmSelectionBoxCallbackStruct*>(call);
    // The unparsed text is allocated for the caller, so it is copied into prompt_text and then
    // freed.
    char* text = static_cast<char*>(XmStringUnparse(cbs->value, nullptr, XmCHARSET_TEXT,
                                                    XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
    prompt_text = text ? text : "";
    XtFree(text);
}
}  // namespace

TEST_F(Dialogs, PromptReturnsAtOnceAndCallsBackOnlyOnOk) {
    // The counter outlives a single test, so it is reset before the exact counts below.
    prompt_calls = 0;
    Widget d = PostPromptDialog(main_window().menu_bar0, "Enter name\nof the model:", prompt_cb, &prompt_calls);
    ASSERT_NE(nullptr, d);
    EXPECT_STREQ("dialog", XtName(d));
    EXPECT_EQ(0, prompt_calls);
    settle();
    EXPECT_FALSE(XtIsSensitive(XmSelectionBoxGetChild(d, XmDIALOG_HELP_BUTTON)));
    // The field is filled before OK is pressed, since the callback gets the text as it stands at
    // that moment.
    XmTextSetString(XmSelectionBoxGetChild(d, XmDIALOG_TEXT), const_cast<char*>("hairpin"));
    click(XmSelectionBoxGetChild(d, XmDIALOG_OK_BUTTON));
    ASSERT_TRUE(wait_until([] { return prompt_calls == 1; }));
    EXPECT_EQ("hairpin", prompt_text);
    EXPECT_TRUE(wait_until([] { return newest_dialog(main_window().menu_bar0) == nullptr; }));

    Widget c = PostPromptDialog(main_window().menu_bar0, "Enter name:", prompt_cb, &prompt_calls);
    settle();
    click(XmSelectionBoxGetChild(c, XmDIALOG_CANCEL_BUTTON));
    EXPECT_TRUE(wait_until([c] { return !XtIsManaged(c); }));
    // Still 1 from the OK press on the first prompt: Cancel took the second one down without
    // calling back.
    EXPECT_EQ(1, prompt_calls);
}
