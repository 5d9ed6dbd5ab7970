// The sequence editor box once opened: its mode words follow the radio
// box's first toggle, its Accept lays the spoilt 2D drawing out again and
// the picture comes back, the sequence as it was; its buttons are made but
// not shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Xm/Xm.h>

#include "controlboxes/sequence_box.h"
#include "controlboxes/side_panel.h"
#include "graphics/graphics_modes.h"
#include "gui_support/images.h"
#include "gui_support/xvfb_harness.h"
#include "model/model_store.h"
#include "modelling/bpl_load.h"
#include "shell/main_window.h"
#include "shell/menu_tables.h"
#include "support/test_support.h"
#include "sample_a_fixture.h"

namespace {

rgb_image picture2D() {
    refresh_2DmodelA();
    settle();
    return window_pixels(main_window().glw01);
}

}  // namespace

TEST_F(SampleModelA, SequenceBoxAcceptLaysOutAgainAndKeepsTheSequence) {
    set_graphics_mode(2);
    settle();
    frame_t* f = current_frame(0);
    const rgb_image before = picture2D();
    edit_sequence(nullptr, &Mix[0], nullptr);
    settle();
    ASSERT_NE(nullptr, box_form("form_editSequence"));
    EXPECT_EQ(box_form("form_editSequence"), shown_box_form());
    EXPECT_EQ(quit_editSequence, open_box_quit());
    EXPECT_EQ("SEQUENCE EDITING\nPick insertion pt\nwith Mouse Btn1", 
              xm_string_lines(main_window().process_label, XmNlabelString));
    EXPECT_EQ(1, f->keep_picking);
    EXPECT_EQ(1, f->base_pick);
    EXPECT_EQ(1, f->seq_edit_mode);
    EXPECT_EQ(0, f->seq_edit_pick);
    Widget buttons = XtNameToWidget(box_form("form_editSequence"), "rowcol");
    ASSERT_NE(nullptr, buttons);
    EXPECT_FALSE(XtIsManaged(buttons));
    for (const char* name : {"Accept", "Quit", "Cancel", "Reset"}) EXPECT_NE(nullptr, XtNameToWidget(buttons, name));

    // "Delete" switches the first toggle off: the words swap; "Add" back.
    Widget add = XtNameToWidget(box_form("form_editSequence"), "editSequenceMode.radio_box.button_0");
    Widget del = XtNameToWidget(box_form("form_editSequence"), "editSequenceMode.radio_box.button_1");
    ASSERT_TRUE(add && del);
    click(del);
    settle();
    EXPECT_EQ(0, f->seq_edit_mode);
    EXPECT_EQ(1, f->seq_edit_pick);
    click(add);
    settle();
    EXPECT_EQ(1, f->seq_edit_mode);
    EXPECT_EQ(0, f->seq_edit_pick);

    // A spoilt drawing; Accept lays it out again from the same sequence.
    const std::vector<char> sequence = f->sequence;
    for (xy_row& r : f->xy) r = {0, 0};
    ASSERT_GT(fraction_changed(before, picture2D()), 0.002);
    f->seq_insert_point = 5;
    XtCallCallbacks(XtNameToWidget(buttons, "Accept"), XmNactivateCallback, nullptr);
    settle();
    f = current_frame(0);
    EXPECT_EQ(0, f->seq_insert_point);
    EXPECT_EQ(sequence, f->sequence);
    const rgb_image after = picture2D();
    keep_screenshot("sequence_box_accepted", after);
    EXPECT_LT(fraction_changed(before, after), 0.001);

    XtCallCallbacks(XtNameToWidget(buttons, "Quit"), XmNactivateCallback, nullptr);
    settle();
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(0, f->seq_edit_mode);
    EXPECT_EQ(0, f->base_pick);
    EXPECT_EQ(nullptr, shown_box_form());
}
