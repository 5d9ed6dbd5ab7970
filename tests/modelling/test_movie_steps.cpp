// The 2D-to-3D movie's rules: the pauses after each region or stem, and
// Do Remaining (or a Reset and then Do Remaining) at any pause ending with
// the model Automatic builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "build_fixtures.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/movie_steps.h"
#include "modelling/structure_edits.h"

namespace {

const std::string seq = "GGCACGACCUGAGCGUUCGCGCCAGGAAGGUGCC";  // three regions in one stem

class MovieSteps : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        f = load_bpl_text("movie", bpl_text(seq, {{1, 34}, {2, 33}, {3, 32}, {4, 31}, {5, 30}, {8, 26}, {9, 25},
                                                  {10, 24}, {11, 23}, {13, 22}, {14, 21}, {15, 20}}));
        ASSERT_NE(nullptr, f);
        ASSERT_EQ(1, rebuild_current_3D(0));
        automatic = triads_of(f);
        program_ui u;
        u.slot_changed = [this](int, slot_change what) {
            if (what == slot_change::frames_changed) shown++;
        };
        // Each pause: the user's answer, bounded so that a fault cannot hang.
        u.wait = [this](const std::function<bool()>& done) {
            pauses++;
            for (int n = 0; n < 100 && !done(); n++) answer(pauses);
        };
        install_ui(u);
    }
    void TearDown() override {
        install_ui(program_ui{});
        clear_slot0();
    }
    frame_t* f = nullptr;
    std::vector<float> automatic;
    int pauses = 0, shown = 0;
    std::function<void(int pause)> answer;
};

float largest_difference(const std::vector<float>& a, const std::vector<float>& b) {
    float d = a.size() == b.size() ? 0.0f : 1e9f;
    for (size_t k = 0; k < a.size() && k < b.size(); k++) d = std::max(d, std::fabs(a[k] - b[k]));
    return d;
}

}  // namespace

TEST_F(MovieSteps, RegionStepsPauseAfterEachRegion) {
    answer = [this](int) { movie_region_step(f); };
    start_movie_words(f);
    EXPECT_EQ(1, run_movie(f));
    EXPECT_GE(pauses, 3);  // one per region of the stem at least
    EXPECT_EQ(1, f->movie_mode);
    EXPECT_EQ(pauses + 2, shown);  // the flat embedding, each pause, the end
    // Stepped to the end, the movie reaches Automatic's triads before the
    // backbone closure, which starts from atoms built in another order.
    EXPECT_LT(largest_difference(automatic, triads_of(f)), 0.05f) << "the movie run through";
}

TEST_F(MovieSteps, DoRemainingAtAnyPauseBuildsTheAutomaticModel) {
    for (int at : {1, 2, 3}) {
        pauses = 0;
        answer = [this, at](int pause) {
            if (pause == at) finish_movie(f);
            else movie_region_step(f);
        };
        start_movie_words(f);
        EXPECT_EQ(0, run_movie(f)) << at;  // the paused rebuild was abandoned
        EXPECT_EQ(at, pauses);
        EXPECT_EQ(0, f->movie_mode);
        EXPECT_LT(largest_difference(automatic, triads_of(f)), 1e-4f) << "Do Remaining at pause " << at;
    }
}

TEST_F(MovieSteps, StemStepsThenResetThenDoRemainingStillEndAsAutomatic) {
    answer = [this](int pause) {
        if (pause == 1) movie_stem_step(f);
        else if (pause == 2) restart_movie(f);  // nested: pauses again from the flat embedding
        else finish_movie(f);
    };
    start_movie_words(f);
    run_movie(f);
    EXPECT_GE(pauses, 3);
    EXPECT_LT(largest_difference(automatic, triads_of(f)), 1e-4f);
}

TEST_F(MovieSteps, AutomaticTwiceIsAutomaticOnce) {
    ASSERT_EQ(1, rebuild_current_3D(0));
    EXPECT_LT(largest_difference(automatic, triads_of(f)), 1e-5f);
}
