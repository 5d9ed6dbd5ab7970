// Loop refinement: the loop table of the stem tree (hairpins, a junction,
// interior loops, a pseudoknot, a branch), loop types, scripted Step, Skip
// and Quit with their colours, a loop without a closing pair, and one real
// hairpin-loop minimisation with the Tinker stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "build_fixtures.h"
#include "model/dir_paths.h"
#include "model/model_store.h"
#include "model/pdb_convert.h"
#include "model/ui_hooks.h"
#include "modelling/loop_refine.h"
#include "modelling/sstrand_refine.h"
#include "modelling/tinker_readback.h"
#include "support/fake_tinker.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

using loop_t = std::vector<std::pair<int, int>>;

frame_t* sample(const char* name) {
    return load_bpl_path(source_dir() + "/samples/BPLfiles/" + name + ".bpl");
}

std::vector<loop_t> loop_table() {
    std::vector<loop_t> v;
    for (const auto& L : loops) {
        loop_t l;
        for (int k = 0; k < L.nsegs; k++) l.push_back({L.segs[k].first, L.segs[k].last});
        v.push_back(l);
    }
    return v;
}

std::string colours() {
    std::string s;
    for (const auto& L : loops) {
        const std::int16_t* c = L.color;
        s += c == whitevecs ? 'W' : c == greenvecs ? 'G' : c == redvecs ? 'R' : c == yellowvecs ? 'Y' : '?';
    }
    return s;
}

class LoopRefine : public testing::Test {
protected:
    std::unique_ptr<job_dir> work;
    std::vector<std::string> redraws, texts;
    std::vector<int> buttons;

    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        ASSERT_TRUE(load_name_tables());  // the Tinker PDB writer's atom names
        work = std::make_unique<job_dir>(std::string("loop_refine_") +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        watch_model_B([this] { redraws.push_back(colours()); }, &texts);
        // The box's result buttons: off while a loop is refined.
        loop_stepper().set_watch([this](int, part_state s) {
            if (s == part_state::refining) buttons.push_back(0);
            else if (!buttons.empty() && buttons.back() == 0) buttons.push_back(1);
        });
    }
    void TearDown() override {
        install_ui(program_ui{});
        free_loops();
        work.reset();
        clear_slot0();
    }
    // A fake Tinker installation of canned results, or none at all (every
    // job is then refused before it writes anything).
    void fake_tinker() { TINKER_DIR = make_fake_tinker(work->path + "/tk"); }
    void no_tinker() { TINKER_DIR = work->path + "/no_tinker"; }
};

}  // namespace

TEST_F(LoopRefine, LoopTable) {
    struct { const char* sample; int branch; std::vector<loop_t> want; } const cases[] = {
        // Inner stems first: three hairpins, then the four-way junction
        // closed by 7-66 (its last strand 65..66 has no free base).
        {"cloverleaf", 0, {{{13, 22}}, {{31, 39}}, {{53, 61}}, {{7, 10}, {25, 27}, {43, 49}, {65, 66}}}},
        {"cloverleaf", 3, {{{31, 39}}}},
        // One stem of three regions: its hairpin, then the interior loops
        // from the inside out.
        {"interior_bulge", 0, {{{15, 20}}, {{11, 13}, {22, 23}}, {{5, 8}, {26, 30}}}},
        // The second stem's loop lacks its strand 0; the first stem's loop
        // lacks its last strand (the partner's).
        {"pseudoknot", 0, {{{20, 28}}, {{6, 9}}}},
    };
    for (const auto& c : cases) {
        frame_t* f = sample(c.sample);
        ASSERT_NE(nullptr, f) << c.sample;
        f->branch_stem = c.branch;
        setup_rna_tinker(f);
        EXPECT_EQ(int(c.want.size()), get_loop_space()) << c.sample;
        EXPECT_EQ(int(c.want.size()), get_nloops(c.branch));
        EXPECT_EQ(int(c.want.size()), f->nloops);
        EXPECT_EQ(c.want, loop_table()) << c.sample << " branch " << c.branch;
        EXPECT_EQ(std::string(c.want.size(), 'W'), colours());
    }
}

TEST_F(LoopRefine, LoopTypes) {
    no_tinker();
    struct { const char* sample; std::vector<int> types; } const cases[] = {
        {"cloverleaf", {0, 0, 0, 3}},
        {"interior_bulge", {0, 2, 2}},
        // -1: no pair closes the first strand (it starts at the partner's
        // 3' end); the loop is left as it is and the program goes on.
        {"pseudoknot", {-1, 1}},
    };
    for (const auto& c : cases) {
        frame_t* f = sample(c.sample);
        ASSERT_NE(nullptr, f) << c.sample;
        setup_rna_tinker(f);
        get_loop_space();
        for (size_t i = 0; i < c.types.size(); i++) {
            current_loop = int(i);
            loop_type = -1;
            const auto before = triads_of(f);
            EXPECT_EQ(0, minimize_current_loop());  // nothing runs
            EXPECT_EQ(c.types[i], loop_type) << c.sample << " loop " << i;
            const auto after = triads_of(f);
            for (size_t k = 0; k < before.size(); k++) ASSERT_NEAR(before[k], after[k], 1e-4f) << k;
        }
    }
}

TEST_F(LoopRefine, StepSkipQuitColours) {
    fake_tinker();
    frame_t* f = sample("interior_bulge");
    ASSERT_NE(nullptr, f);
    setup_rna_tinker(f);
    get_loop_space();
    f->loop_movie = 1;
    std::deque<char> answers = {'s', 'k', 'q'};
    loop_stepper().set_wait([&](const std::function<bool()>& answered) {
        ASSERT_FALSE(answers.empty());
        const char a = answers.front();
        answers.pop_front();
        (a == 's' ? f->loop_step : a == 'k' ? f->loop_skip : f->loop_quit) = 1;
        EXPECT_TRUE(answered());
    });
    minimize_loops();
    // The hairpin loop's job redraws after its run and after its spline refit.
    EXPECT_EQ((std::vector<std::string>{"GWW", "RWW", "RWW", "RWW", "YWW", "YGW", "YWG"}), redraws);
    EXPECT_EQ((std::vector<std::string>{"Current loop is\n#1 of 3", "\nRefining loop\n#1 of 3",
                                        "Current loop is\n#2 of 3", "Current loop is\n#3 of 3"}),
              texts);
    EXPECT_EQ((std::vector<int>{0, 1}), buttons);
    EXPECT_EQ(1, f->loop_quit);
    EXPECT_EQ(1, f->loop_movie);  // kept after a Quit

    // Automatic: the rest without waits, loop_movie lowered at the end. The
    // interior loops write their files but run nothing: they stay white.
    f->loop_quit = 0;
    redraws.clear();
    loop_stepper().set_wait([](const std::function<bool()>&) { loop_stepper().request_automatic(); });
    minimize_loops();
    EXPECT_EQ("YWW", colours());
    EXPECT_EQ(0, f->loop_movie);
    EXPECT_EQ("YWW", redraws.back());
    EXPECT_TRUE(fs::exists(tinker_work_folder() + "/loop_3.tinker.key"));
}

TEST_F(LoopRefine, HairpinLoopMinimisedWithTheStandIn) {
    TINKER_DIR = source_dir() + "/platform/tinker";
    frame_t* f = sample("hairpin");  // stem 1-6/11-16, loop GAAA 7..10
    ASSERT_NE(nullptr, f);
    std::ofstream("loopy.txt") << "mine\n";
    std::ofstream("loop_1.tinker.pdb_2") << "stale\n";
    setup_rna_tinker(f);
    ASSERT_EQ(1, get_loop_space());
    const auto before = triads_of(f);
    minimize_loops();
    EXPECT_EQ("Y", colours());
    EXPECT_TRUE(fs::exists("loopy.txt"));
    EXPECT_EQ("stale\n", read_file_text("loop_1.tinker.pdb_2"));  // not the job's
    const std::string key = read_file_text(tinker_work_folder() + "/loop_1.tinker.key");
    EXPECT_EQ(std::string::npos, key.find("RIGID-INTER")) << key;  // hairpin form
    EXPECT_NE(std::string::npos, key.find("INACTIVE")) << key;
    const auto after = triads_of(f);
    for (int i = 0; i <= f->len + 1; i++) {
        float d = 0;
        for (int k = 0; k < 9; k++) d = std::max(d, std::fabs(before[size_t(9 * i + k)] - after[size_t(9 * i + k)]));
        if (i >= 7 && i <= 10) {
            EXPECT_GT(d, 0.01f) << i;
        } else {
            EXPECT_LT(d, 1e-4f) << i;  // the closing pair is only rebuilt
        }
    }
}
