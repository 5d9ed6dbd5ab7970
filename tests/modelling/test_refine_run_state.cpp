// The run control of the refinement boxes: which buttons act after each
// step of a box's life, per box, and the tickets by which a run finds out
// that its box was closed or opened anew while it waited.
#include <gtest/gtest.h>

#include <string>

#include "modelling/refine_run_state.h"

namespace {

// Buttons in the order of refine_button: start, step, skip, automatic,
// results, accept, cancel, define row, type row, control row.
std::string sensitivity(const refine_run_state& run) {
    std::string s;
    for (int b = 0; b < refine_button_count; b++) s += run.on(static_cast<refine_button>(b)) ? '1' : '0';
    return s;
}

// o open, s start, S start with all strands at once, a automatic, r a
// part's job starts, R it ends, f finish with one refined, z with none,
// d definition accepted, t type chosen, m more refinement, c close.
void play(refine_run_state& run, const std::string& events) {
    for (char e : events) {
        switch (e) {
        case 'o': run.open(); break;
        case 's': run.start(); break;
        case 'S': run.start(true); break;
        case 'a': run.automatic(); break;
        case 'r': run.part_running(true); break;
        case 'R': run.part_running(false); break;
        case 'f': run.finish(1); break;
        case 'z': run.finish(0); break;
        case 'd': run.defined(); break;
        case 't': run.type_chosen(); break;
        case 'm': run.more(); break;
        case 'c': run.close(); break;
        }
    }
}

}  // namespace

TEST(RefineRunState, ButtonsFollowEachBoxsRules) {
    using F = refine_flavour;
    const struct {
        const char* name;
        F flavour;
        const char* events;
        const char* on;  // start step skip auto results accept cancel define type control
    } cases[] = {
        {"strands: opened", F::local_strands, "o", "1000001000"},
        {"strands: running", F::local_strands, "os", "0111011000"},
        {"strands: do all remaining", F::local_strands, "osa", "0001000000"},
        {"strands: all remaining, none refined", F::local_strands, "osaz", "0000001000"},
        {"strands: all remaining, some refined", F::local_strands, "osaf", "0000011000"},
        {"strands: every strand skipped by hand", F::local_strands, "osz", "0000011000"},
        {"strands: closed", F::local_strands, "osc", "0000000000"},
        {"global, one at a time", F::global_strands, "osf", "0011011000"},
        {"global, all at once: nothing acts", F::global_strands, "oS", "0000000000"},
        {"global, all at once, finished", F::global_strands, "oSz", "0000011000"},
        {"loops: running, file buttons off", F::loops, "os", "0111011000"},
        {"loops: a loop's job runs", F::loops, "osr", "0111011000"},
        {"loops: after a loop's job", F::loops, "osrR", "0111111000"},
        {"loops: automatic changes no button", F::loops, "osa", "0111011000"},
        {"loops: finished", F::loops, "osz", "0001111000"},
        {"segments: defining", F::active_segments, "o", "0000000100"},
        {"segments: choosing", F::active_segments, "od", "0000000010"},
        {"segments: ready", F::active_segments, "odt", "0000000001"},
        {"segments: after a run", F::active_segments, "odtsf", "0000000001"},
        {"segments: more refinement", F::active_segments, "odtsfm", "0000000010"},
        {"segments: out of turn", F::active_segments, "omt", "0000000100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        refine_run_state run(c.flavour);
        play(run, c.events);
        EXPECT_EQ(c.on, sensitivity(run));
    }
}

TEST(RefineRunState, ARunKnowsWhenItsBoxWentOrOpenedAnew) {
    refine_run_state run(refine_flavour::local_strands);
    run.open();
    const unsigned first = run.start();
    EXPECT_TRUE(run.current(first));
    EXPECT_TRUE(run.running());
    // Opened anew during a pause: the quit, then a fresh opening.
    run.close();
    EXPECT_FALSE(run.current(first));
    run.open(refine_flavour::global_strands);
    EXPECT_FALSE(run.current(first));
    EXPECT_EQ(refine_phase::ready, run.phase());
    const unsigned second = run.start(true);
    EXPECT_TRUE(run.current(second));
    EXPECT_EQ("0000000000", sensitivity(run));  // the new flavour's rules
    run.finish(0);
    EXPECT_TRUE(run.current(second));  // finished, still the box's own
    run.close();
    EXPECT_FALSE(run.current(second));
}
