// The base rotation box and the base-base relation box as a user drives
// them once opened: a base picked in the 2D window, turned by the arrows of
// the parameter row up to the counter's bound, turned back by "R"; the
// relation box turns the first base of an unfinished pair only.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleBG.h>
#include <Xm/Xm.h>

#include "controlboxes/base_rotation_boxes.h"
#include "controlboxes/side_panel.h"
#include "graphics/graphics_modes.h"
#include "graphics/overlays_3d.h"
#include "gui_support/images.h"
#include "gui_support/xvfb_harness.h"
#include "gui_support/xvfb_view_pixels.h"
#include "model/model_store.h"
#include "modelling/bpl_load.h"
#include "shell/main_window.h"
#include "shell/menu_tables.h"
#include "support/test_support.h"
#include "sample_a_fixture.h"

namespace {

std::vector<Widget> children(Widget w) {
    WidgetList list = nullptr;
    Cardinal n = 0;
    XtVaGetValues(w, XmNchildren, &list, XmNnumChildren, &n, nullptr);
    return std::vector<Widget>(list, list + n);
}

// How far the base's N9 or N1 triad point has moved from where it was.
struct base_position {
    const frame_t* f;
    int base;
    float start[3];
    base_position(const frame_t* frame, int i) : f(frame), base(i) {
        for (int m = 0; m < 3; m++) start[m] = f->basepos(2, i)[m];
    }
    float moved() const {
        const float* p = f->basepos(2, base);
        return std::sqrt((p[0] - start[0]) * (p[0] - start[0]) + (p[1] - start[1]) * (p[1] - start[1]) +
                         (p[2] - start[2]) * (p[2] - start[2]));
    }
};

// The box's widgets by their names.
struct box_widgets {
    Widget form, radio, label, field, negative, positive, reset;
    std::vector<Widget> toggles;
    explicit box_widgets(Widget f, const char* mode_row, const char* ctrl_row, const char* label_name)
        : form(f),
          radio(XtNameToWidget(f, (std::string(mode_row) + ".radio_box").c_str())),
          label(XtNameToWidget(f, (std::string(ctrl_row) + "." + label_name).c_str())),
          field(XtNameToWidget(f, (std::string(ctrl_row) + ".param_text.param_value").c_str())),
          negative(XtNameToWidget(f, (std::string(ctrl_row) + ".control.negative").c_str())),
          positive(XtNameToWidget(f, (std::string(ctrl_row) + ".control.positive").c_str())),
          reset(XtNameToWidget(f, (std::string(ctrl_row) + ".control.R").c_str())) {
        if (radio) toggles = children(radio);
    }
    std::string shown() const {
        char* s = XmTextFieldGetString(field);
        std::string out = s ? s : "";
        XtFree(s);
        return out;
    }
    std::string label_text() const { return xm_string_lines(label, XmNlabelString); }
    void press(Widget w, int times = 1) const {
        for (int k = 0; k < times; k++) click(w);
        settle();
    }
    void type(const char* text) const {
        XmTextFieldSetString(field, const_cast<char*>(text));
        XtCallCallbacks(field, XmNactivateCallback, nullptr);
        settle();
    }
    // Chooses the increment row of that label in the row's option menu.
    void increment(const char* label) const {
        Widget menu = nullptr;
        for (Widget w : children(XtParent(positive)))
            if (XmIsRowColumn(w)) menu = w;
        Widget pane = nullptr;
        if (menu) XtVaGetValues(menu, XmNsubMenuId, &pane, nullptr);
        for (Widget w : pane ? children(pane) : std::vector<Widget>{})
            if (std::string(XtName(w)) == label) XtCallCallbacks(w, XmNactivateCallback, nullptr);
        settle();
    }
};

// Model A of the sample fixture (32 bases, 17-20 unpaired), its messages
// recorded.
class BaseRotationBoxes : public SampleModelA {
protected:
    void SetUp() override {
        SampleModelA::SetUp();
        answers.record();
        f = current_frame(0);
        ASSERT_TRUE(model_A_2D_window_size(&w, &h));
    }
    void pick(int base) { pick_base_2DmodelA(f, w, h, base); }
    frame_t* f = nullptr;
    unsigned w = 0, h = 0;
};

}  // namespace

TEST_F(BaseRotationBoxes, APickedBaseTurnsToTheBoundAndRTurnsItBack) {
    base_dh_angles(nullptr, &Mix[0], nullptr);
    settle();
    ASSERT_NE(nullptr, box_form("form_rotBase"));
    EXPECT_EQ(box_form("form_rotBase"), shown_box_form());
    EXPECT_EQ(quit_rotBase, open_box_quit());
    EXPECT_EQ("BASE DH ANGLES\n(Pick base\nwith Mouse Btn1)", 
              xm_string_lines(main_window().process_label, XmNlabelString));
    EXPECT_EQ(2, graphics_mode);
    EXPECT_EQ(1, f->rot_base_active);
    EXPECT_EQ(1, f->base_pick);
    EXPECT_EQ(1, f->keep_picking);
    const box_widgets box(box_form("form_rotBase"), "rotBaseMode", "rotBaseCtrl", "rotLabel");
    ASSERT_TRUE(box.radio && box.label && box.field && box.negative && box.positive && box.reset);
    ASSERT_EQ(10u, box.toggles.size());
    EXPECT_EQ("radioButton", std::string(XtName(box.toggles[0])));
    EXPECT_TRUE(XmToggleButtonGadgetGetState(box.toggles[0]));
    EXPECT_FALSE(XmToggleButtonGadgetGetState(box.toggles[1]));
    EXPECT_EQ("P-O5 Rotation", box.label_text());
    EXPECT_EQ("   0.000", box.shown());
    keep_screenshot("base_rotation_box", window_pixels(main_window().form_sidepanel));

    // The context of a base near either end stops at the chain's ends.
    pick(3);
    EXPECT_EQ(3, f->rot_base);
    EXPECT_EQ(1, f->rot_base_first);
    EXPECT_EQ(8, f->rot_base_last);
    pick(30);
    EXPECT_EQ(25, f->rot_base_first);
    EXPECT_EQ(32, f->rot_base_last);

    pick(18);
    ASSERT_EQ(18, f->rot_base);
    ASSERT_EQ(18, f->last_base);
    const base_position base(f, 18);
    const rgb_image before = picture_3DmodelA();

    // Five presses reach 3.140; the sixth stops there and turns nothing.
    box.press(box.positive, 5);
    EXPECT_EQ("   3.140", box.shown());
    const float at_bound = base.moved();
    EXPECT_GT(at_bound, 1.0f);
    box.press(box.positive);
    EXPECT_EQ("   3.140", box.shown());
    EXPECT_NEAR(at_bound, base.moved(), 1e-3f);
    const rgb_image turned = picture_3DmodelA();
    keep_screenshot("base_rotation_turned", turned);
    EXPECT_GT(fraction_changed(before, turned), 0.0005);

    // "R" turns the base back by the counter.
    box.press(box.reset);
    EXPECT_EQ("   0.000", box.shown());
    EXPECT_LT(base.moved(), 2e-3f);
    EXPECT_LT(fraction_changed(before, picture_3DmodelA()), 0.0005);

    // A typed counter turns nothing; "R" then turns by its negative.
    box.type("1.5");
    EXPECT_EQ("   1.500", box.shown());
    EXPECT_LT(base.moved(), 2e-3f);
    box.press(box.reset);
    EXPECT_EQ("   0.000", box.shown());
    EXPECT_GT(base.moved(), 1.0f);

    // Another box closes this one and lowers its words.
    clear_panel(nullptr, nullptr, nullptr);
    settle();
    EXPECT_EQ(0, f->rot_base_active);
    EXPECT_EQ(nullptr, open_box_quit());
}

// Each button keeps its own counter and step; the label and the field
// follow the button; bond codes without a rotation turn nothing.
TEST_F(BaseRotationBoxes, ButtonsKeepTheirCountersAndSteps) {
    base_dh_angles(nullptr, &Mix[0], nullptr);
    settle();
    const box_widgets box(box_form("form_rotBase"), "rotBaseMode", "rotBaseCtrl", "rotLabel");
    ASSERT_EQ(10u, box.toggles.size());
    pick(18);
    box.press(box.toggles[1]);
    EXPECT_EQ(1, baseRotAxis);
    EXPECT_EQ("O3-P Rotation", box.label_text());
    box.increment(".01");
    box.press(box.negative, 2);
    EXPECT_EQ("  -0.126", box.shown());
    box.press(box.toggles[0]);
    EXPECT_EQ("P-O5 Rotation", box.label_text());
    EXPECT_EQ("   0.000", box.shown());
    box.press(box.positive);
    EXPECT_EQ("   0.628", box.shown());
    box.press(box.toggles[1]);
    EXPECT_EQ("  -0.126", box.shown());
    box.press(box.positive);
    EXPECT_EQ("  -0.063", box.shown());

    box.press(box.toggles[4]);
    EXPECT_EQ("gly Rotation", box.label_text());
    const base_position base(f, 18);
    box.press(box.positive);
    EXPECT_EQ("   0.628", box.shown());
    EXPECT_EQ(0.0f, base.moved());
}

TEST_F(BaseRotationBoxes, RelationBoxTurnsTheFirstBaseOfAPairOnly) {
    base_base_relations(nullptr, &Mix[0], nullptr);
    settle();
    ASSERT_NE(nullptr, box_form("form_bbRel"));
    EXPECT_EQ(box_form("form_bbRel"), shown_box_form());
    EXPECT_EQ("BASE-BASE RELATIONS\n(Pick 2 bases\nwith Mouse Btn1)", 
              xm_string_lines(main_window().process_label, XmNlabelString));
    EXPECT_EQ(1, f->bb_distance_pick);
    EXPECT_EQ(0, f->rot_base_active);
    const box_widgets box(box_form("form_bbRel"), "bbRelMode", "bbRelCtrl", "relLabel");
    ASSERT_TRUE(box.field && box.positive && box.reset);
    ASSERT_EQ(5u, box.toggles.size());
    EXPECT_EQ("C1'-C1' Rotation", box.label_text());
    box.press(box.toggles[1]);
    EXPECT_EQ("Tangent rot", box.label_text());
    box.press(box.toggles[0]);
    EXPECT_EQ("C1'-C1' rot", box.label_text());

    pick(18);
    const base_position first(f, 18);
    box.press(box.positive);
    EXPECT_EQ("   0.628", box.shown());
    EXPECT_GT(first.moved(), 0.3f);

    // The second pick reports the distances; the arrows then turn nothing.
    pick(10);
    ASSERT_EQ(1u, answers.messages.size());
    EXPECT_EQ(0u, answers.messages[0].find("A(18) to G(10)\n\nC1'-C1':")) << answers.messages[0];
    EXPECT_EQ(0, f->last_base);
    std::vector<base_position> all;
    for (int i = 1; i <= f->len; i++) all.emplace_back(f, i);
    box.press(box.positive);
    box.press(box.reset);
    for (const base_position& b : all) EXPECT_EQ(0.0f, b.moved()) << b.base;

    const char* const labels[] = {"Normal rot", "C1'-C1' dist", ""};
    for (int k : {2, 3, 4}) {
        box.press(box.toggles[static_cast<size_t>(k)]);
        EXPECT_EQ(labels[k - 2], box.label_text());
    }
}

TEST_F(BaseRotationBoxes, TheSecondEntrySaysItDoesNotWork) {
    const Widget shown = shown_box_form();
    rotate_base(nullptr, nullptr, nullptr);
    ASSERT_EQ(1u, answers.messages.size());
    EXPECT_EQ("Not operational yet!", answers.messages[0]);
    EXPECT_EQ(shown, shown_box_form());
}
