// The pause and step control of refinement runs: scripted answers (Step,
// Skip, Quit, Automatic) give the sequence of part states and colours, the
// counts and the words left for the box.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "modelling/refine_stepping.h"

namespace {

char letter(part_state s) {
    const std::int16_t* c = part_state_color(s);
    return c == whitevecs ? 'W' : c == greenvecs ? 'G' : c == redvecs ? 'R' : c == yellowvecs ? 'Y' : '?';
}

struct run_case {
    const char* name;
    bool movie;        // pause before each part
    bool wait;         // a wait is given (the interactive program)
    std::string script;  // answers: s step, k skip, q quit, a automatic, x the frame freed
    int start;
    std::set<int> failing;  // parts whose job fails
    std::string trace;      // "<part><colour>" per state shown, "?" per wait
    int refined, failed;
    bool quit;
};

}  // namespace

TEST(RefineStepping, ScriptedAnswersGiveTheStateSequence) {
    const run_case cases[] = {
        {"step through", true, true, "sss", 0, {}, "0G?0R0Y1G?1R1Y2G?2R2Y", 3, 0, false},
        {"skip, step, quit", true, true, "ksq", 0, {}, "0G?0W1G?1R1Y2G?", 1, 0, true},
        {"automatic at the first pause", true, true, "a", 0, {}, "0G?0R0Y1R1Y2R2Y", 3, 0, false},
        {"no pauses", false, true, "", 0, {}, "0R0Y1R1Y2R2Y", 3, 0, false},
        {"batch: every pause answers Step", true, false, "", 0, {}, "0G0R0Y1G1R1Y2G2R2Y", 3, 0, false},
        {"a failed job shows waiting", false, true, "", 0, {1}, "0R0Y1R1W2R2Y", 2, 1, false},
        {"resumed at a later part", true, true, "ss", 1, {}, "1G?1R1Y2G?2R2Y", 2, 0, false},
        {"frame freed in a pause", true, true, "sx", 0, {}, "0G?0R0Y1G?", 1, 0, true},
        // The box opened anew during a pause bound the runs to a new copy.
        {"bound anew in a pause", true, true, "sn", 0, {}, "0G?0R0Y1G?", 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = std::make_unique<frame_t>();
        auto other = std::make_unique<frame_t>();
        refine_stepper stepper(sstrand_step_words);
        stepper.bind(frame.get());
        frame->ss_movie = c.movie;
        std::string trace, watched, script = c.script;
        if (c.wait)
            stepper.set_wait([&](const std::function<bool()>& answered) {
                trace += '?';
                ASSERT_FALSE(answered());
                ASSERT_FALSE(script.empty());
                const char a = script[0];
                script.erase(0, 1);
                if (a == 's') stepper.request_step();
                if (a == 'k') stepper.request_skip();
                if (a == 'q') stepper.request_quit();
                if (a == 'a') stepper.request_automatic();
                if (a == 'x') release_held_frames(frame.get(), 1);
                if (a == 'n') stepper.bind(other.get());
                EXPECT_TRUE(answered());
            });
        stepper.set_watch([&](int i, part_state s) { watched += std::to_string(i) + letter(s); });
        refine_steps steps;
        steps.show = [&](int i, part_state s) { trace += std::to_string(i) + letter(s); };
        steps.refine = [&](int i) { return c.failing.count(i) == 0; };
        const refine_run_result r = run_refine_parts(stepper, 3, c.start, steps);
        EXPECT_EQ(c.trace, trace);
        std::string shown = c.trace;
        shown.erase(std::remove(shown.begin(), shown.end(), '?'), shown.end());
        EXPECT_EQ(shown, watched);  // the watch sees every state too
        EXPECT_EQ(c.refined, r.refined);
        EXPECT_EQ(c.failed, r.failed);
        EXPECT_EQ(c.quit, r.quit);
        EXPECT_TRUE(script.empty()) << script;
        // Step and Skip are used up; a Quit stays raised for the box.
        EXPECT_EQ(0, frame->ss_step + frame->ss_skip);
        EXPECT_EQ(c.script.find('q') != std::string::npos ? 1 : 0, frame->ss_quit);
    }
}

TEST(RefineStepping, AFrameThatGoesDuringAPartsJobEndsTheRun) {
    // A failed job's message waits in the event loop, where the box may quit.
    auto frame = std::make_unique<frame_t>();
    refine_stepper stepper(sstrand_step_words);
    stepper.bind(frame.get());
    std::string trace;
    refine_steps steps;
    steps.show = [&](int i, part_state s) { trace += std::to_string(i) + letter(s); };
    steps.refine = [&](int) {
        release_held_frames(frame.get(), 1);
        return false;
    };
    steps.after = [&](int) { trace += "after"; };
    const refine_run_result r = run_refine_parts(stepper, 3, 0, steps);
    EXPECT_EQ("0R", trace);
    EXPECT_TRUE(r.quit);
    EXPECT_EQ(0, r.refined);
}

TEST(RefineStepping, EachRunHasItsOwnWords) {
    auto owned = std::make_unique<frame_t>();
    frame_t& frame = *owned;
    refine_stepper strands(sstrand_step_words), loops(loop_step_words);
    frame.ss_quit = frame.loop_step = 1;
    strands.bind(&frame);  // clears the single-strand words only
    EXPECT_EQ(0, frame.ss_quit);
    EXPECT_EQ(1, frame.loop_step);
    loops.bind(&frame);
    frame.loop_movie = 1;
    strands.request_skip();
    EXPECT_EQ(1, frame.ss_skip);
    EXPECT_FALSE(loops.answered());
    loops.request_step();
    EXPECT_EQ(step_answer::go, loops.pause());
    EXPECT_EQ(0, frame.loop_step);
    EXPECT_EQ(1, frame.loop_movie);
    // Without a frame every pause is a quit.
    release_held_frames(&frame, 1);
    EXPECT_EQ(step_answer::quit, loops.pause());
}
