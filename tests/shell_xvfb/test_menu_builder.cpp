// Menus built from tables, and the busy cursor's nesting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Xm/CascadeBG.h>
#include <Xm/Form.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/ToggleBG.h>
#include <Xm/Xm.h>

#include "gui_support/xvfb_harness.h"
#include "shell/interactive_start.h"
#include "shell/main_window.h"
#include "shell/menu_builder.h"

namespace {

std::vector<std::string> warnings;
void record_warning(String msg) { warnings.emplace_back(msg ? msg : "?"); }

int toggled = 0;
XtPointer toggled_with = nullptr;
void on_toggle(Widget, XtPointer client, XtPointer) {
    toggled++;
    // Keeps the pointer itself, so a test can check that the row's client data arrives as the same
    // address and not just with an equal value.
    toggled_with = client;
}

int values[2] = {10, 11};

class MenuBuilder : public ::testing::Test {
protected:
    void SetUp() override {
        start_program_window();
        // Cleared after the program has started, so that the counts in the tests hold only
        // warnings from the menus they build.
        warnings.clear();
        XtAppSetWarningHandler(app_context, record_warning);
        // Each test builds its menus in a shell of its own, which leaves the program's menu bars
        // as other tests expect them. The shell stays off the screen until a test pops it up.
        shell = XtVaCreatePopupShell("menu_test", topLevelShellWidgetClass, toplevel, nullptr);
        form = XtVaCreateManagedWidget("form", xmFormWidgetClass, shell, nullptr);
        bar = XmCreateMenuBar(form, const_cast<char*>("bar"), nullptr, 0);
        // The XmCreate functions return an unmanaged widget, unlike XtVaCreateManagedWidget above.
        XtManageChild(bar);
    }
    Widget shell = nullptr, form = nullptr, bar = nullptr;
};

Widget pane_of(Widget cascade) {
    Widget pane = nullptr;
    XtVaGetValues(cascade, XmNsubMenuId, &pane, nullptr);
    return pane;
}

std::vector<Widget> children(Widget w) {
    WidgetList list = nullptr;
    Cardinal n = 0;
    XtVaGetValues(w, XmNchildren, &list, XmNnumChildren, &n, nullptr);
    // The list belongs to the widget and can move when children are added, so a copy is returned.
    return std::vector<Widget>(list, list + n);
}

// A null label ends a table. An empty label does not: the separator row in mixed_table has "" and
// rows follow it.
menu_item_rec empty_table[] = {{nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr}};

menu_item_rec sub_table[] = {
    {"Inner", &xmPushButtonGadgetClass, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
    {nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr}};

// Mixes widget and gadget classes on purpose, since they are treated differently in the item
// array. The sixth row stores a push button class but also has a submenu, so the two disagree
// about what to build.
menu_item_rec mixed_table[] = {
    {"Toggle", &xmToggleButtonGadgetClass, 0, nullptr, nullptr, on_toggle, &values[1], nullptr},
    {"", &xmSeparatorWidgetClass, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"Widget push", &xmPushButtonWidgetClass, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"Gadget push", &xmPushButtonGadgetClass, 'G', "Ctrl<Key>g", "Ctrl+G", nullptr, nullptr, nullptr},
    {"Cascade", &xmCascadeButtonGadgetClass, 0, nullptr, nullptr, nullptr, nullptr, sub_table},
    {"Push with sub", &xmPushButtonWidgetClass, 0, nullptr, nullptr, nullptr, nullptr, sub_table},
    {nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr}};

}  // namespace

TEST_F(MenuBuilder, EmptyTableStillMakesTheCascadeOrOptionMenu) {
    Widget cascade = BuildMenu(bar, menu_type_pulldown, "Empty", 0, empty_table, nullptr);
    ASSERT_NE(nullptr, cascade);
    EXPECT_STREQ("Empty", XtName(cascade));
    EXPECT_TRUE(XtIsManaged(cascade));
    ASSERT_NE(nullptr, pane_of(cascade));
    // A pulldown yields two widgets: the cascade, which carries the title and is returned, and the
    // pane behind it with a fixed name.
    EXPECT_STREQ("_pulldown", XtName(pane_of(cascade)));
    EXPECT_TRUE(children(pane_of(cascade)).empty());

    Widget option = BuildMenu(form, menu_type_option, "Choice", 0, empty_table, nullptr);
    ASSERT_NE(nullptr, option);
    EXPECT_STREQ("Choice", XtName(option));
    EXPECT_FALSE(XtIsManaged(option)) << "the caller manages an option menu";

    Widget popup = BuildMenu(form, menu_type_popup, "Pop", 0, empty_table, nullptr);
    ASSERT_NE(nullptr, popup);
    // A popup has no cascade, so the pane itself comes back and the title "Pop" does not become
    // its name.
    EXPECT_STREQ("_popup", XtName(popup));
}

TEST_F(MenuBuilder, RowsBecomeItemsAndOnlyGadgetRowsFillTheItemArray) {
    // An address that is no widget, used only for comparison. Unlike null, it shows whether an
    // entry was left alone or overwritten with null.
    Widget sentinel = reinterpret_cast<Widget>(&values[0]);
    Widget items[6] = {sentinel, sentinel, sentinel, sentinel, sentinel, sentinel};
    Widget cascade = BuildMenu(bar, menu_type_pulldown, "Mixed", 0, mixed_table, items);
    std::vector<Widget> made = children(pane_of(cascade));
    // Six rows give six children; the end row makes none.
    ASSERT_EQ(6u, made.size());
    EXPECT_EQ(xmToggleButtonGadgetClass, XtClass(made[0]));
    EXPECT_EQ(xmSeparatorWidgetClass, XtClass(made[1]));
    EXPECT_STREQ("", XtName(made[1]));
    EXPECT_EQ(xmPushButtonWidgetClass, XtClass(made[2]));
    // Submenu rows become cascades whatever class they store.
    EXPECT_EQ(xmCascadeButtonGadgetClass, XtClass(made[4]));
    EXPECT_EQ(xmCascadeButtonGadgetClass, XtClass(made[5]));
    EXPECT_STREQ("Inner", XtName(children(pane_of(made[5]))[0]));

    EXPECT_EQ(made[0], items[0]);
    EXPECT_EQ(sentinel, items[1]);
    EXPECT_EQ(sentinel, items[2]) << "a push-button widget row leaves its entry alone";
    // Entries go by row number and are not packed: the fourth row lands in items[3] although two
    // rows before it stored nothing. An item array therefore needs room for every row of its
    // table.
    EXPECT_EQ(made[3], items[3]);
    EXPECT_EQ(made[4], items[4]);
    // The class stored in the row decides, not the class that was made. This row became a cascade
    // gadget, but it stores a push button widget class, so its entry stays untouched.
    EXPECT_EQ(sentinel, items[5]);

    KeySym mnemonic = 0;
    XtVaGetValues(made[3], XmNmnemonic, &mnemonic, nullptr);
    EXPECT_EQ(static_cast<KeySym>('G'), mnemonic);
    EXPECT_EQ("Ctrl+G", xm_string_resource(made[3], XmNacceleratorText));
}

TEST_F(MenuBuilder, ToggleRowCallsBackOnEveryValueChange) {
    Widget items[6] = {};
    BuildMenu(bar, menu_type_pulldown, "Mixed", 0, mixed_table, items);
    // The counter is shared by the file, so it is reset before the changes that are counted.
    toggled = 0;
    // The last argument asks for the callbacks to be run; with False the state would change
    // silently. Once on and once off makes two calls.
    XmToggleButtonGadgetSetState(items[0], True, True);
    XmToggleButtonGadgetSetState(items[0], False, True);
    EXPECT_EQ(2, toggled);
    EXPECT_EQ(&values[1], toggled_with);
}

TEST_F(MenuBuilder, WrongTypeAndOptionSubmenusWarn) {
    // 7 is not one of the menu types. The call gives null and one warning, which stays at
    // warnings[0] while the option menu below adds to the list.
    EXPECT_EQ(nullptr, BuildMenu(bar, 7, "Bad", 0, empty_table, nullptr));
    ASSERT_EQ(1u, warnings.size());
    EXPECT_EQ("Invalid menu type passed to BuildMenu()", warnings[0]);

    Widget option = BuildMenu(form, menu_type_option, "Choice", 0, mixed_table, nullptr);
    ASSERT_EQ(3u, warnings.size()) << "two submenu rows skipped";
    EXPECT_EQ("You can't have submenus from option menu items.", warnings[1]);
    // Of the six rows, the two with submenus are skipped and the other four are still made.
    EXPECT_EQ(4u, children(pane_of(option)).size());
}

namespace {
// Puts a button press for the window on the queue, as if the user clicked
// during a computation.
void queue_click(Widget w) {
    XEvent ev{};
    ev.xbutton.type = ButtonPress;
    ev.xbutton.display = XtDisplay(w);
    ev.xbutton.window = XtWindow(w);
    ev.xbutton.button = Button1;
    // With an empty event mask the server sends the event to the client that created the window,
    // whether or not it selected button presses. XSync then waits until the server has handled the
    // request, so the event has arrived on return.
    XSendEvent(XtDisplay(w), XtWindow(w), False, NoEventMask, &ev);
    XSync(XtDisplay(w), False);
}

bool click_queued(Widget w) {
    XSync(XtDisplay(w), False);
    XEvent ev;
    if (!XCheckTypedWindowEvent(XtDisplay(w), XtWindow(w), ButtonPress, &ev)) return false;
    // The check took the event off the queue, so it is put back. Otherwise looking would itself
    // discard the click, and the tests could not tell whether the last off did.
    XPutBackEvent(XtDisplay(w), &ev);
    return true;
}
}  // namespace

TEST_F(MenuBuilder, BusyCursorDiscardsQueuedInputOnlyAtTheOutermostOff) {
    settle();
    // Three ons need three offs. The click must survive the first two, which take the depth from 3
    // to 1, and go with the third, which brings it to 0.
    for (int i = 0; i < 3; i++) TimeoutCursors(1, 0, toplevel);
    queue_click(toplevel);
    TimeoutCursors(0, 0, toplevel);
    TimeoutCursors(0, 0, toplevel);
    EXPECT_TRUE(click_queued(toplevel));
    TimeoutCursors(0, 0, toplevel);
    EXPECT_FALSE(click_queued(toplevel));
}

TEST_F(MenuBuilder, UnmatchedOffDoesNotBreakLaterNesting) {
    settle();
    // Offs without an on must leave the depth at 0. If it fell to -2, the two ons below would only
    // bring it back to 0, and the inner off could not be told from the outer one.
    TimeoutCursors(0, 0, toplevel);
    TimeoutCursors(0, 0, toplevel);
    TimeoutCursors(1, 0, toplevel);
    TimeoutCursors(1, 0, toplevel);
    queue_click(toplevel);
    TimeoutCursors(0, 0, toplevel);
    EXPECT_TRUE(click_queued(toplevel)) << "the inner off must not end the busy state";
    TimeoutCursors(0, 0, toplevel);
    EXPECT_FALSE(click_queued(toplevel));
}

TEST_F(MenuBuilder, TargetCursorSetsAndResets) {
    // No request may fail: an error would reach the toolkit's error handler.
    TargetCursor(1, main_window().glw01);
    TargetCursor(0, main_window().glw01);
    // X requests are buffered and their errors arrive later. The sync makes an error from either
    // call show up in this test and not in a later one.
    XSync(XtDisplay(main_window().glw01), False);
    SUCCEED();
}

namespace {
int other_presses = 0;
void on_other(Widget, XtPointer, XtPointer) { other_presses++; }
}  // namespace

// A stop button clicked during a computation raises the flag through the
// poll; a click elsewhere is dropped; the next busy period starts cleared.
TEST_F(MenuBuilder, InterruptPollRunsTheStopButtonAndDropsOtherInput) {
    Widget stop_button = XtVaCreateManagedWidget("stop", xmPushButtonWidgetClass, form, XmNtopAttachment,
                                                 XmATTACH_WIDGET, XmNtopWidget, bar, nullptr);
    XtAddCallback(stop_button, XmNactivateCallback, interrupt_stop, nullptr);
    Widget other = XtVaCreateManagedWidget("other", xmPushButtonWidgetClass, form, XmNtopAttachment,
                                           XmATTACH_WIDGET, XmNtopWidget, stop_button, nullptr);
    XtAddCallback(other, XmNactivateCallback, on_other, nullptr);
    XtPopup(shell, XtGrabNone);
    // A click needs a window that is really on the screen, so the test waits until the second
    // button is realized and has a size.
    ASSERT_TRUE(wait_until([&] { return XtIsRealized(other) && window_pixels(other).width > 0; }));
    TimeoutCursors(1, 0, toplevel);
    other_presses = 0;
    // With nothing clicked yet, the poll must report no interrupt.
    EXPECT_EQ(0, CheckForInterrupt(XtWindow(stop_button), stop_button));
    click(other);
    XSync(XtDisplay(other), False);
    EXPECT_EQ(0, CheckForInterrupt(XtWindow(stop_button), stop_button));
    EXPECT_FALSE(click_queued(other)) << "input for another window is taken from the queue";
    click(stop_button);
    XSync(XtDisplay(stop_button), False);
    // The poll itself must deliver the click to the button, as no event loop runs between the
    // click and this call. The button's callback, interrupt_stop, then raises the flag that is
    // returned.
    EXPECT_EQ(1, CheckForInterrupt(XtWindow(stop_button), stop_button));
    TimeoutCursors(0, 0, toplevel);
    settle();
    // Checked only after the busy state has ended and events have been handled again, which shows
    // that the click on the other button was dropped and not merely delayed.
    EXPECT_EQ(0, other_presses);
    TimeoutCursors(1, 0, toplevel);
    // The flag was raised in the previous busy period. Without clearing at the new on, the next
    // computation would stop at its first poll.
    EXPECT_EQ(0, CheckForInterrupt(XtWindow(stop_button), stop_button));
    TimeoutCursors(0, 0, toplevel);
    XtPopdown(shell);
}
