// Box forms declared as rows: the widgets each row makes, by name, and what
// real presses on them run (arrow steps and typed values with their
// counter, radio toggles, presets, list choices, scales with Set, Reset and
// Quit).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Xm/List.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>

#include "controlboxes/box_rows.h"
#include "controlboxes/side_panel.h"
#include "gui_support/xvfb_harness.h"
#include "shell/main_window.h"

namespace {

// Holds the client data of each toggle that went on. It lives at file scope and outlasts a test,
// so a test clears it before its first press.
std::vector<int> toggled_on;
int quits = 0;

void toggled(Widget, XtPointer client_data, XtPointer call_data) {
    // Motif calls a radio box's value-changed callback for the button going off as well as the one
    // going on. Only the set one is recorded, so pressing button_2 adds a single 2.
    auto* cbs = static_cast<XmToggleButtonCallbackStruct*>(call_data);
    if (cbs && cbs->set) toggled_on.push_back(static_cast<int>(reinterpret_cast<std::intptr_t>(client_data)));
}

void quit_test_box(Widget, XtPointer, XtPointer) { quits++; }

// The rows are given the addresses of members here (field, radio, list, step, scales), so the
// object must live as long as the form. That is why the one instance is at file scope.
struct test_box {
    Widget form = nullptr, field = nullptr, radio = nullptr, list = nullptr;
    std::vector<int> moves, presets;
    std::vector<std::string> typed, chosen;
    arrow_step step;
    scale_param_rec width{10, 1, 2, 2, 1, 0};
    box_scales scales;
    int redraws = 0;
};

test_box box;

void make_box() {
    // The form is built once and shared by the tests in this file. Whatever a test leaves in box
    // is still there for the next one.
    if (box.form) return;
    // One arrow press moves by this amount, +5 to the right and -5 to the left.
    box.step.step = 5;
    box.step.move = [](int amount) { box.moves.push_back(amount); };
    // The scale works on box.width through this pointer, so the tests can read its edits straight
    // from the record.
    box.scales.params = {&box.width};
    box.scales.changed = [](int) { box.redraws++; };
    box.form = create_box_form(
        "form_kitTest",
        {text_field_row("name_row", "Name", "name_value", 10, [](const std::string& t) { box.typed.push_back(t); },
                        &box.field),
         radio_row("modeRow", "    Mode", {"One", "Two", "Three"}, 0, toggled, &box.radio),
         arrow_step_row("turnRow", "x", &box.step),
         preset_row("presetRow", {{"red", 2}, {"blue", 4}}, 2, [](int v) { box.presets.push_back(v); }),
         list_row("listRow", "Items", 4, [](int pos, const std::string& item) {
             box.chosen.push_back(std::to_string(pos) + ":" + item);
         }, &box.list),
         scale_row("rowcol", {"scale_scalar"}, {nullptr}, "rowcolx", &box.scales, quit_test_box)});
}

class BoxRows : public ::testing::Test {
protected:
    // The program window is started before the form is made. On later tests make_box returns at
    // once and the same form is shown again.
    void SetUp() override {
        start_program_window();
        make_box();
        show_box_form(box.form);
        settle();
    }
    void TearDown() override {
        show_box_form(nullptr);
        settle();
    }
    // Each dot goes down exactly one widget level below the form, and a path that doesn't match
    // gives a null widget.
    Widget child(const char* path) { return XtNameToWidget(box.form, path); }
};

}  // namespace

TEST_F(BoxRows, EveryRowMakesItsNamedWidgets) {
    // A label's text is also its widget name, so the four leading blanks of "    Mode" belong to
    // the path.
    for (const char* path : {"name_row.Name", "name_row.name_value", "modeRow.    Mode", "modeRow.radio_box.button_0",
                             "modeRow.radio_box.button_2", "turnRow.arrow_left", "turnRow.step_value",
                             "turnRow.arrow_right", "presetRow.red", "presetRow.blue", "listRow.Items",
                             "rowcol.scale_scalar", "rowcol.rowcolx.Set", "rowcol.rowcolx.Reset",
                             "rowcol.rowcolx.Quit"}) {
        EXPECT_NE(nullptr, child(path)) << path;
    }
    EXPECT_EQ(box.field, child("name_row.name_value"));
    // The counter is padded to three characters. This expects a count no test has moved yet, so it
    // has to run before the arrow test, which leaves 30.
    EXPECT_EQ("  0", field_text(box.step.field));
}

TEST_F(BoxRows, ArrowsAndTypedValuesMoveAndCount) {
    box.moves.clear();
    // Starts the count from 0, so that two presses right and one left give 5 + 5 - 5 = 5.
    box.step.reset();
    click(child("turnRow.arrow_right"));
    click(child("turnRow.arrow_right"));
    click(child("turnRow.arrow_left"));
    settle();
    EXPECT_EQ((std::vector<int>{5, 5, -5}), box.moves);
    EXPECT_EQ("  5", field_text(box.step.field));
    // A typed 30 moves by 30 - 5; text that is no number moves nothing.
    set_field_text(box.step.field, "30");
    // Runs the field's activate callbacks directly, as Return would, with no call data.
    XtCallCallbacks(box.step.field, XmNactivateCallback, nullptr);
    EXPECT_EQ(25, box.moves.back());
    EXPECT_EQ(" 30", field_text(box.step.field));
    set_field_text(box.step.field, "abc");
    XtCallCallbacks(box.step.field, XmNactivateCallback, nullptr);
    // Three arrow presses and the typed 30 make four moves; "abc" adds none, and the field goes
    // back to the last good count.
    EXPECT_EQ(4u, box.moves.size());
    EXPECT_EQ(" 30", field_text(box.step.field));
}

TEST_F(BoxRows, TogglesPresetsListsAndFieldsRunTheirRules) {
    toggled_on.clear();
    click(child("modeRow.radio_box.button_2"));
    settle();
    EXPECT_EQ(std::vector<int>{2}, toggled_on);
    set_radio_choice(box.radio, 0);
    EXPECT_TRUE(XmToggleButtonGetState(child("modeRow.radio_box.button_0")));
    EXPECT_FALSE(XmToggleButtonGetState(child("modeRow.radio_box.button_2")));

    click(child("presetRow.blue"));
    settle();
    // The vector is not cleared first: this is the only preset press in the file, so it holds
    // exactly blue's 4.
    EXPECT_EQ(std::vector<int>{4}, box.presets);

    set_list_items(box.list, {"alpha", "beta"});
    // List positions count from 1, so 2 is "beta"; True makes the call run the selection callback
    // too.
    XmListSelectPos(box.list, 2, True);
    ASSERT_FALSE(box.chosen.empty());
    EXPECT_EQ("2:beta", box.chosen.back());

    set_field_text(box.field, "stem7");
    XtCallCallbacks(box.field, XmNactivateCallback, nullptr);
    EXPECT_EQ(std::vector<std::string>{"stem7"}, box.typed);
}

TEST_F(BoxRows, AScaleEditsItsRecordSetResetAndQuit) {
    // Puts the shared record back to its first values, then show() brings the scale in line with
    // it.
    box.width = {10, 1, 2, 2, 1, 0};
    box.scales.show();
    Widget scale = child("rowcol.scale_scalar");
    int value = 0;
    XmScaleGetValue(scale, &value);
    EXPECT_EQ(2, value);
    XmScaleCallbackStruct cbs{};
    cbs.reason = XmCR_VALUE_CHANGED;
    cbs.value = 7;
    // Calling the callbacks by hand changes the record but does not itself drag the slider. The 7
    // read from the scale after Reset was therefore put there by the box.
    XtCallCallbacks(scale, XmNvalueChangedCallback, &cbs);
    EXPECT_EQ(7, box.width.value);
    EXPECT_GE(box.redraws, 1);
    click(child("rowcol.rowcolx.Set"));
    settle();
    EXPECT_EQ(7, box.width.saved);
    // Moves away from the saved 7 without Set, so that Reset has something to undo.
    cbs.value = 3;
    XtCallCallbacks(scale, XmNvalueChangedCallback, &cbs);
    click(child("rowcol.rowcolx.Reset"));
    settle();
    EXPECT_EQ(7, box.width.value);
    XmScaleGetValue(scale, &value);
    EXPECT_EQ(7, value);
    quits = 0;
    click(child("rowcol.rowcolx.Quit"));
    settle();
    EXPECT_EQ(1, quits);
}
