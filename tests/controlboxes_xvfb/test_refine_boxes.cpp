// The refinement boxes as a user drives them: the single-strand box from
// model A's Refine menu, stepped, skipped, run through, cancelled at a
// pause or opened anew there, and accepted (with the fake Tinker, and once
// with the Tinker stand-in); its global context; the loop box; the
// active-segment box from definition to runs, abort and accept. Every box
// works on a copy in slot B shown over model A in the A+B window.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <Xm/Xm.h>

#include "controlboxes/belly_group_box.h"
#include "controlboxes/loop_refine_box.h"
#include "controlboxes/sstrand_refine_box.h"
#include "model/dir_paths.h"
#include "model/file_io.h"
#include "modelling/loop_refine.h"
#include "modelling/sstrand_refine.h"
#include "modelling/tinker_readback.h"
#include "modelling/tinker_run.h"
#include "sample_a_fixture.h"
#include "shell/interactive_start.h"
#include "shell/text_pane.h"
#include "support/fake_tinker.h"

namespace {

// Runs action once pred holds, looking every 50 ms from a toolkit timer
// (these run inside the boxes' pauses); gives up after 40 s.
void when(std::function<bool()> pred, std::function<void()> action, int tries = 800) {
    after(50, [pred, action, tries] {
        if (pred()) action();
        else if (tries > 0) when(pred, action, tries - 1);
    });
}

std::vector<float> positions(const frame_t* f, int first, int last) {
    std::vector<float> v;
    for (int i = first; i <= last; i++)
        for (int k = 0; k < f->nucs[i].atom_count; k++)
            v.insert(v.end(), f->nucs[i].atoms[k].pos, f->nucs[i].atoms[k].pos + 3);
    return v;
}

float largest_move(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return 1e9f;
    float m = 0;
    for (size_t k = 0; k + 2 < a.size(); k += 3)
        m = std::max(m, std::hypot(a[k] - b[k], a[k + 1] - b[k + 1], a[k + 2] - b[k + 2]));
    return m;
}

bool coloured(const color_segment_rec& s, const std::int16_t* c) {
    return s.red.value == c[0] && s.green.value == c[1] && s.blue.value == c[2];
}

// The run waits at strand i (green).
bool paused_at(int i) {
    const sstrand_run& r = sstrand_box_run();
    return r.count() > i && r.current == i && coloured(r.strands[size_t(i)], greenvecs);
}

int pixels_like(const rgb_image& img, bool green) {
    int n = 0;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            const rgb p = img.at(x, y);
            const bool is_green = p.g > 120 && p.r < p.g / 3 && p.b < p.g / 3;
            const bool is_yellow = p.r > 120 && p.g > 120 && p.b < p.r / 3;
            if (green ? is_green : is_yellow) n++;
        }
    return n;
}

// Model A is the two hairpins of the sample's first list (strands 7-10,
// 17-20 and 25-28); the jobs run in a fresh folder with the fake Tinker.
class RefineBoxes : public SampleModelA {
protected:
    void SetUp() override {
        SampleModelA::SetUp();
        a = current_frame(0);
        ASSERT_EQ(32, a->len);
        ASSERT_EQ(2, a->nstems);
        dir = fresh_dir(std::string("refine_boxes/") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        saved_cwd = std::filesystem::current_path().string();
        saved_tinker = TINKER_DIR;
        std::filesystem::current_path(dir);  // the jobs' work folder goes here
        TINKER_DIR = make_fake_tinker(dir + "/tk");
    }
    void TearDown() override {
        SampleModelA::TearDown();
        std::filesystem::current_path(saved_cwd);
        TINKER_DIR = saved_tinker;
    }
    // By exact name: some labels hold a '.', which a name path would split.
    static Widget child(Widget w, const std::string& name) {
        if (name == XtName(w)) return w;
        if (!XtIsComposite(w)) return nullptr;
        WidgetList kids = nullptr;
        Cardinal n = 0;
        XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
        for (Cardinal k = 0; k < n; k++)
            if (Widget found = child(kids[k], name)) return found;
        return nullptr;
    }
    static bool sensitive(Widget form, const std::string& name) { return XtIsSensitive(child(form, name)); }
    static std::string prompt() { return xm_string_lines(main_window().process_label, XmNlabelString); }
    // "start" returns once the run has ended; the pauses in between are
    // answered from timers.
    void press(Widget form, const std::string& name) {
        click(child(form, name));
        settle();
    }
    std::string sstrand_buttons() {
        std::string s;
        for (const char* b : {"start", "do current sstrand", "skip current sstrand", "do all remaining",
                              "accept & terminate", "Cancel"})
            s += sensitive(box_form("form_refineSStrand"), b) ? '1' : '0';
        return s;
    }
    // What the fake Tinker ran: one line per program and its arguments.
    std::string tinker_log() {
        std::string log;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
            if (e.path().filename() == "log") log += read_file_text(e.path().string());
        return log;
    }
    int minimisations() {
        const std::string log = tinker_log();
        int n = 0;
        for (size_t p = log.find("minimize|"); p != std::string::npos; p = log.find("minimize|", p + 1)) n++;
        return n;
    }

    frame_t* a = nullptr;
    std::string dir, saved_cwd, saved_tinker;
};

}  // namespace

TEST_F(RefineBoxes, CancelWithoutStartingEmptiesSlotBAndLeavesModelA) {
    const std::vector<float> before = positions(a, 1, a->len);
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Refine", "Single Strands (LC)"}));
    EXPECT_EQ(box_form("form_refineSStrand"), shown_box_form());
    EXPECT_EQ(quit_refineSStrand, open_box_quit());
    EXPECT_EQ(8, graphics_mode);
    EXPECT_EQ("SSTRAND REFINEMENT\nunrefined: white\ncurrent: green\nrefining: red\nrefined: yellow", prompt());
    ASSERT_EQ(1, nBPL[1]);
    EXPECT_NE(a, current_frame(1));
    EXPECT_EQ(1, current_frame(1)->ss_movie);
    EXPECT_EQ("100001", sstrand_buttons());

    press(box_form("form_refineSStrand"), "Cancel");
    EXPECT_EQ(0, nBPL[1]);
    EXPECT_EQ(2, graphics_mode);
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(nullptr, shown_box_form());
    EXPECT_EQ(before, positions(a, 1, a->len));
}

// A model in slot B gives way to the working copy only after the loaders'
// question; the window title names the copy while the box is open and no
// model B once it is closed.
TEST_F(RefineBoxes, AModelBIsReplacedOnlyAfterTheQuestionAndTheTitleStaysTrue) {
    show_slot_changes();
    ASSERT_EQ(1, load_BPL_path(1, source_dir() + "/samples/BPLfiles/hairpin.bpl"));
    settle();
    auto shown_title = [] {
        String t = nullptr;
        XtVaGetValues(toplevel, XmNtitle, &t, nullptr);
        return std::string(t ? t : "");
    };
    ASSERT_NE(std::string::npos, shown_title().find("ModelB: 'hairpin'(BPL)"));
    answers.answer = 0;
    const XtCallbackProc open_box = open_box_quit();  // the frame browser of model A
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Refine", "Single Strands (LC)"}));
    EXPECT_EQ(answers.questions, std::vector<std::string>{"Model B exists! Replace it?"});
    EXPECT_EQ(open_box, open_box_quit());
    EXPECT_STREQ("hairpin", current_frame(1)->name);

    answers.answer = 1;
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Refine", "Single Strands (LC)"}));
    EXPECT_EQ(2u, answers.questions.size());
    EXPECT_EQ(quit_refineSStrand, open_box_quit());
    EXPECT_STREQ("two_hairpins", current_frame(1)->name);
    EXPECT_NE(std::string::npos, shown_title().find("ModelB: 'two_hairpins'(working copy)")) << shown_title();
    // Opening the box again replaces its own copy without a question.
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Refine", "Single Strands (LC)"}));
    EXPECT_EQ(2u, answers.questions.size());

    press(box_form("form_refineSStrand"), "Cancel");
    EXPECT_EQ(0, nBPL[1]);
    EXPECT_EQ(std::string::npos, shown_title().find("ModelB")) << shown_title();
}

TEST_F(RefineBoxes, SteppingRefinesTheGreenStrandSkipLeavesItAndAcceptCopiesBack) {
    const std::vector<float> before = positions(a, 1, a->len);
    const std::vector<float> s0 = positions(a, 7, 10), s1 = positions(a, 17, 20), s2 = positions(a, 25, 28);
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Refine", "Single Strands (LC)"}));
    // FINE: the jobs minimise to 0.1.
    click(child(box_form("form_refineSStrand"), "button_1"));
    settle();
    EXPECT_FLOAT_EQ(0.1f, sstrand_box_run().rms_grad);

    std::string at_first_pause;
    int green_at_pause = 0;
    when([] { return paused_at(0); }, [&] {
        at_first_pause = sstrand_buttons();
        green_at_pause = pixels_like(window_pixels(main_window().glw05), true);
        click(child(box_form("form_refineSStrand"), "do current sstrand"));
        when([] { return paused_at(1); }, [&] {
            click(child(box_form("form_refineSStrand"), "skip current sstrand"));
            when([] { return paused_at(2); },
                 [&] { click(child(box_form("form_refineSStrand"), "do current sstrand")); });
        });
    });
    press(box_form("form_refineSStrand"), "start");
    ASSERT_TRUE(wait_until([&] { return sensitive(box_form("form_refineSStrand"), "accept & terminate") &&
                                        !sensitive(box_form("form_refineSStrand"), "do current sstrand"); }, 40000));
    EXPECT_EQ("011111", at_first_pause);
    EXPECT_GT(green_at_pause, 20);  // the current strand shows green in the A+B window
    EXPECT_EQ(3, sstrand_box_run().count());
    EXPECT_TRUE(coloured(sstrand_box_run().strands[0], yellowvecs));
    EXPECT_TRUE(coloured(sstrand_box_run().strands[1], whitevecs));
    EXPECT_TRUE(coloured(sstrand_box_run().strands[2], yellowvecs));
    EXPECT_EQ("SStrand Refinement\n\n2 of 3 sstrands\nrefined", prompt());
    EXPECT_EQ("000011", sstrand_buttons());
    EXPECT_EQ(2, minimisations());
    EXPECT_NE(std::string::npos, tinker_log().find("minimize|sstrand.tinker.xyz|0.100000"));
    EXPECT_GT(pixels_like(window_pixels(main_window().glw05), false), 20);  // refined strands yellow
    EXPECT_EQ(before, positions(a, 1, a->len));  // model A untouched so far

    a->nuc_show_mode = 2;
    a->show_obonds = 0;
    press(box_form("form_refineSStrand"), "accept & terminate");
    EXPECT_EQ(0, nBPL[1]);
    EXPECT_EQ(2, graphics_mode);
    EXPECT_EQ(a, current_frame(0));
    // The refined strands moved (the fake result: 1 Å along x), the skipped one not.
    EXPECT_NEAR(1.0f, largest_move(s0, positions(a, 7, 10)), 1e-3f);
    EXPECT_EQ(s1, positions(a, 17, 20));
    EXPECT_NEAR(1.0f, largest_move(s2, positions(a, 25, 28)), 1e-3f);
    EXPECT_EQ(0, a->nuc_show_mode);
    EXPECT_EQ(1, a->show_obonds);
    EXPECT_EQ(0, sstrand_box_run().count());
}

TEST_F(RefineBoxes, CancelAtAPauseStopsTheRun) {
    const std::vector<float> before = positions(a, 1, a->len);
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Refine", "Single Strands (LC)"}));
    when([] { return paused_at(0); }, [&] { click(child(box_form("form_refineSStrand"), "Cancel")); });
    press(box_form("form_refineSStrand"), "start");
    ASSERT_TRUE(wait_until([] { return open_box_quit() == nullptr; }, 40000));
    settle();
    EXPECT_EQ(0, nBPL[1]);
    EXPECT_EQ(2, graphics_mode);
    EXPECT_EQ(0, minimisations());
    EXPECT_EQ(before, positions(a, 1, a->len));
}

TEST_F(RefineBoxes, OpeningTheBoxAgainAtAPauseStartsOverWithAFreshCopy) {
    const std::vector<float> before = positions(a, 1, a->len);
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Refine", "Single Strands (LC)"}));
    bool reopened = false;
    when([] { return paused_at(0); }, [&] {
        choose_menu_row(main_window().menubar02, {"Refine", "Single Strands (LC)"});
        reopened = true;
    });
    press(box_form("form_refineSStrand"), "start");
    ASSERT_TRUE(wait_until([&] { return reopened; }, 40000));
    settle();
    // The old run ended with the old copy; the new box is ready.
    EXPECT_EQ(quit_refineSStrand, open_box_quit());
    EXPECT_EQ("100001", sstrand_buttons());
    ASSERT_EQ(1, nBPL[1]);
    EXPECT_EQ(1, current_frame(1)->ss_movie);
    EXPECT_EQ(0, current_frame(1)->ss_quit);
    EXPECT_EQ(0, minimisations());

    // The new copy runs through and its result is accepted.
    when([] { return paused_at(0); }, [&] { click(child(box_form("form_refineSStrand"), "do all remaining")); });
    press(box_form("form_refineSStrand"), "start");
    ASSERT_TRUE(wait_until([&] { return sensitive(box_form("form_refineSStrand"), "accept & terminate"); }, 40000));
    EXPECT_EQ(3, minimisations());
    EXPECT_EQ(before, positions(a, 1, a->len));
    press(box_form("form_refineSStrand"), "accept & terminate");
    EXPECT_NEAR(1.0f, largest_move(before, positions(a, 1, a->len)), 1e-3f);
}

TEST_F(RefineBoxes, TheGlobalContextRunsAllStrandsAtOnce) {
    a->ss_simultaneous = 1;
    refine_sstrand_global_context(nullptr, nullptr, nullptr);
    settle();
    EXPECT_EQ(box_form("form_refineSStrand"), shown_box_form());
    EXPECT_EQ("GC SStrand REFINE\nunrefined: white\nrefining: red\nrefined: yellow", prompt());
    EXPECT_EQ("ATOM", sstrand_box_run().ktypg);
    press(box_form("form_refineSStrand"), "start");
    ASSERT_TRUE(wait_until([&] { return sensitive(box_form("form_refineSStrand"), "accept & terminate"); }, 40000));
    EXPECT_EQ("GC SStrand Refine\nFinished", prompt());
    EXPECT_EQ("000011", sstrand_buttons());
    EXPECT_EQ(1, minimisations());  // one job for the three strands
    press(box_form("form_refineSStrand"), "Cancel");
    EXPECT_EQ(0, nBPL[1]);
}

TEST_F(RefineBoxes, TheLoopBoxIsRefusedAtSubsetLevelAndAcceptsItsLoops) {
    answers.record();
    a->level = 2;
    refine_loops(nullptr, nullptr, nullptr);
    settle();
    EXPECT_EQ(std::vector<std::string>{"This loop routine not\napplicable at SUBSET level!"}, answers.messages);
    EXPECT_EQ(0, nBPL[1]);
    EXPECT_NE(quit_refineLoop, open_box_quit());
    a->level = 0;

    const std::vector<float> before = positions(a, 1, a->len);
    refine_loops(nullptr, nullptr, nullptr);
    settle();
    EXPECT_EQ(box_form("form_refineLoops"), shown_box_form());
    EXPECT_EQ(8, graphics_mode);
    EXPECT_EQ(2u, loops.size());  // the two hairpin loops
    EXPECT_FALSE(sensitive(box_form("form_refineLoops"), "read input PDB file"));
    when([] { return current_frame(1) && loops.size() == 2 && loops[0].color == greenvecs; },
         [&] { click(child(box_form("form_refineLoops"), "do all remaining")); });
    press(box_form("form_refineLoops"), "start");
    ASSERT_TRUE(wait_until([&] { return sensitive(box_form("form_refineLoops"), "read input PDB file"); }, 40000));
    EXPECT_FALSE(sensitive(box_form("form_refineLoops"), "do current loop"));
    EXPECT_TRUE(sensitive(box_form("form_refineLoops"), "accept & terminate"));
    EXPECT_EQ(loops[1].color, yellowvecs);

    // The current loop's job file in the text pane.
    press(box_form("form_refineLoops"), "read input PDB file");
    EXPECT_NE(std::string::npos, text_pane_text().find("ATOM"));

    press(box_form("form_refineLoops"), "accept & terminate");
    EXPECT_EQ("Loop Refinement ACCEPTED", answers.messages.back());
    EXPECT_EQ(0, nBPL[1]);
    EXPECT_EQ(0, a->loop_refine_shown);
    // The nucleotides inside each closing pair moved, the pairs did not.
    const std::vector<float> now = positions(a, 1, a->len);
    EXPECT_GT(largest_move(before, now), 0.5f);
    const std::vector<float> stem(before.begin(), before.begin() + positions(a, 1, 6).size());
    EXPECT_LT(largest_move(stem, positions(a, 1, 6)), 1e-3f);
}

TEST_F(RefineBoxes, ActiveSegmentsAreDefinedRunTwiceAbortedThenAccepted) {
    answers.record();
    show_slot_changes();
    const std::vector<float> before = positions(a, 1, a->len);
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Refine", "Specified Segments (GC)"}));
    EXPECT_EQ(box_form("form_bellygroups"), shown_box_form());
    EXPECT_EQ("DEFINE ACTIVE SEGMENTS", prompt());
    EXPECT_TRUE(sensitive(box_form("form_bellygroups"), "bgCtrl"));
    EXPECT_FALSE(sensitive(box_form("form_bellygroups"), "refineType"));
    EXPECT_FALSE(sensitive(box_form("form_bellygroups"), "rowcol_control"));

    // Nothing defined: refused, still defining, no copy made.
    press(box_form("form_bellygroups"), "Accept definition");
    EXPECT_EQ("No active segment defined!", answers.messages.back());
    EXPECT_TRUE(sensitive(box_form("form_bellygroups"), "bgCtrl"));
    EXPECT_EQ(0, nBPL[1]);

    // Two ranges picked one by one (as the pick code appends them).
    press(box_form("form_bellygroups"), "INDIVIDUALLY");
    EXPECT_EQ(1, a->bg_pick);
    a->picked_segments[0] = color_segment_rec{7, 10, {}, {}, {}};
    a->picked_segments[1] = color_segment_rec{25, 28, {}, {}, {}};
    a->npicked_segments = 2;
    press(box_form("form_bellygroups"), "Accept definition");
    EXPECT_EQ(2, a->nbelly_groups);
    EXPECT_EQ(0, a->bg_pick);
    EXPECT_EQ("DEFINED ACTIVE SEGMENTS\nACCEPTED.\nCHOOSE REFINEMENT TYPE.", prompt());
    EXPECT_FALSE(sensitive(box_form("form_bellygroups"), "bgCtrl"));
    EXPECT_TRUE(sensitive(box_form("form_bellygroups"), "refineType"));
    ASSERT_EQ(1, nBPL[1]);
    EXPECT_EQ(8, graphics_mode);
    EXPECT_EQ("RES", bellygroup_job().ktypg);
    EXPECT_EQ(2, bellygroup_job().groups.count);

    press(box_form("form_bellygroups"), "MIN (fine 0.1)");
    EXPECT_FLOAT_EQ(0.1f, bellygroup_rms_grad());
    EXPECT_EQ("MIN at FINE level.\nReady to start.\n", prompt());
    EXPECT_TRUE(sensitive(box_form("form_bellygroups"), "rowcol_control"));
    for (int run = 1; run <= 2; run++) {
        press(box_form("form_bellygroups"), "start");
        EXPECT_EQ("Fine MIN\ncompleted", prompt());
        EXPECT_EQ(run, minimisations());
    }
    // The copy took the result (the fake's: 1 Å along x), model A did not.
    EXPECT_NEAR(1.0f, largest_move(before, positions(current_frame(1), 1, a->len)), 1e-3f);
    EXPECT_EQ(before, positions(a, 1, a->len));
    press(box_form("form_bellygroups"), "abort");
    EXPECT_EQ(0, nBPL[1]);
    EXPECT_EQ(2, graphics_mode);
    EXPECT_EQ(nullptr, open_box_quit());
    EXPECT_EQ(before, positions(a, 1, a->len));

    // Once more over the whole molecule with dynamics, and accepted.
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Refine", "Specified Segments (GC)"}));
    EXPECT_EQ(0, a->nbelly_groups);  // reset by the opening
    press(box_form("form_bellygroups"), "ENTIRE MOLECULE");
    press(box_form("form_bellygroups"), "Accept definition");
    EXPECT_EQ(1, a->nbelly_groups);
    press(box_form("form_bellygroups"), "MIN-DYN");
    EXPECT_EQ("MIN-MD\nReady to start.", prompt());
    press(box_form("form_bellygroups"), "start");
    EXPECT_EQ("MIN-DYNAMICS\ncompleted", prompt());
    press(box_form("form_bellygroups"), "more refinement");
    EXPECT_TRUE(sensitive(box_form("form_bellygroups"), "refineType"));
    EXPECT_FALSE(sensitive(box_form("form_bellygroups"), "rowcol_control"));
    press(box_form("form_bellygroups"), "MIN (coarse 1.0)");
    press(box_form("form_bellygroups"), "accept & terminate");
    EXPECT_EQ(0, nBPL[1]);
    EXPECT_EQ(a, current_frame(0));
    EXPECT_NEAR(1.0f, largest_move(before, positions(a, 1, a->len)), 1e-3f);
    EXPECT_TRUE(coloured(a->bg_segments[0], whitevecs));
}

TEST_F(RefineBoxes, WithTheTinkerStandInTheAcceptedStrandHasMoved) {
    // One hairpin of six pairs and a GAAA loop: one strand, 7..10.
    ASSERT_EQ(1, load_BPL_path(0, source_dir() + "/samples/BPLfiles/hairpin.bpl"));
    settle();
    a = current_frame(0);
    TINKER_DIR = source_dir() + "/platform/tinker";
    const std::vector<float> loop = positions(a, 7, 10), stem = positions(a, 1, 6);
    ASSERT_TRUE(choose_menu_row(main_window().menubar02, {"Refine", "Single Strands (LC)"}));
    when([] { return paused_at(0); }, [&] { click(child(box_form("form_refineSStrand"), "do all remaining")); });
    press(box_form("form_refineSStrand"), "start");
    ASSERT_TRUE(wait_until([&] { return sensitive(box_form("form_refineSStrand"), "accept & terminate"); }, 100000));
    EXPECT_EQ(1, sstrand_box_run().refined);
    press(box_form("form_refineSStrand"), "accept & terminate");
    EXPECT_GT(largest_move(loop, positions(a, 7, 10)), 0.01f);  // the free nucleotides moved
    EXPECT_LT(largest_move(stem, positions(a, 1, 6)), 1e-3f);    // the fixed ones did not
}
