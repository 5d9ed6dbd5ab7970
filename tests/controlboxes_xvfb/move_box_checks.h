// What the move-box tests share: a sample model A with presses in its 2D
// window, finding and driving the widgets of a box form (children of a
// widget, the step rows and their fields, option menus) and comparing where
// nucleotides are.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Xm/PushB.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>

#include "gui_support/xvfb_harness.h"
#include "gui_support/xvfb_view_pixels.h"
#include "model/frame.h"
#include "sample_a_fixture.h"

inline std::vector<Widget> children(Widget w) {
    WidgetList list = nullptr;
    Cardinal n = 0;
    XtVaGetValues(w, XmNchildren, &list, XmNnumChildren, &n, nullptr);
    return std::vector<Widget>(list, list + n);
}

// The k-th step row "control" of a row-column of step rows.
inline Widget step_row(Widget rc, int k) {
    for (Widget w : children(rc)) {
        if (std::string(XtName(w)) == "control" && k-- == 0) return w;
    }
    return nullptr;
}

// The text of a step row's field "angle_value".
inline std::string field_of(Widget row) {
    char* s = XmTextFieldGetString(XtNameToWidget(row, "angle_value"));
    std::string out = s ? s : "";
    XtFree(s);
    return out;
}

// Types the text into a step row's field and confirms it with Enter.
inline void type_into(Widget row, const char* text) {
    Widget field = XtNameToWidget(row, "angle_value");
    XmTextFieldSetString(field, const_cast<char*>(text));
    XtCallCallbacks(field, XmNactivateCallback, nullptr);
    settle();
}

// Presses a step row's arrow ("negative" or "positive").
inline void press_arrow(Widget row, const char* arrow) {
    click(XtNameToWidget(row, arrow));
    settle();
}

// Chooses a row of an option menu of a box as the menu does: the row
// becomes the menu's shown entry and its activate callbacks run. Rows are
// found by their names, which may hold a '.'.
inline void choose(Widget box, const char* menu, const char* row) {
    Widget option = XtNameToWidget(box, menu);
    ASSERT_NE(nullptr, option) << menu;
    Widget pulldown = nullptr;
    XtVaGetValues(option, XmNsubMenuId, &pulldown, nullptr);
    Widget item = nullptr;
    for (Widget w : children(pulldown)) {
        if (std::string(XtName(w)) == row) item = w;
    }
    ASSERT_NE(nullptr, item) << row;
    XtVaSetValues(option, XmNmenuHistory, item, nullptr);
    XmPushButtonCallbackStruct cbs{};
    cbs.reason = XmCR_ACTIVATE;
    XtCallCallbacks(item, XmNactivateCallback, &cbs);
    settle();
}

// The C1' points of nucleotides first..last, x, y, z each.
inline std::vector<float> c1s(frame_t* f, int first, int last) {
    std::vector<float> out;
    for (int i = first; i <= last; i++) out.insert(out.end(), f->basepos(0, i), f->basepos(0, i) + 3);
    return out;
}

inline void expect_close(const std::vector<float>& a, const std::vector<float>& b, float tol, const char* what) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); k++) EXPECT_NEAR(a[k], b[k], tol) << what << " " << k;
}

// A sample BPL file loaded as model A (the picks of TextModelA); a press
// between the two bases of pair k.
class SampleBoxTest : public TextModelA {
protected:
    // Call from SetUp, then return on HasFatalFailure().
    void load_sample(const char* file) {
        show_panels_with_boxes();
        ASSERT_EQ(1, load_BPL_path(0, source_dir() + "/samples/BPLfiles/" + file));
        f = current_frame(0);
        ASSERT_NE(nullptr, f);
        ASSERT_TRUE(model_A_2D_window_size(&w, &h));
    }
    void pick_pair(int k) { TextModelA::pick_pair(f->pairs[k].base5, f->pairs[k].base3); }
};
