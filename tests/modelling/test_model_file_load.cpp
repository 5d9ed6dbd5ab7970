// Loading 3DM files into a slot: a saved full-atom model comes back rebuilt
// from its triads with the same atoms; the slot tables the load sets; and
// every refusal (missing or damaged file, a bad name, No to the question)
// leaves the slot, its tables and the title as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "build_fixtures.h"
#include "model/model_files.h"
#include "model/model_store.h"
#include "modelling/model_file_load.h"
#include "support/test_support.h"

namespace {

using changes_t = std::vector<std::pair<int, slot_change>>;

class ModelFileLoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        a = load_bpl_path(source_dir() + "/samples/BPLfiles/pseudoknot.bpl");
        ASSERT_NE(nullptr, a);
        save_mix = 0;
        ASSERT_EQ(1, save_model(name));
        interactive_mode_flag = 1;
        shown.record();
    }
    void TearDown() override {
        interactive_mode_flag = 0;
        delete_model(1);
        loading_model = 0;
        clear_slot0();
        // The next test saves under the same name: it must not find this one.
        std::remove((std::string(MODELS_DIR) + "/" + name).c_str());
    }
    const std::string name = "load_test_" + std::to_string(getpid()) + ".3dm";
    frame_t* a = nullptr;
    test_ui shown;
};

TEST_F(ModelFileLoad, SavedModelLoadsBackWithTheSameAtoms) {
    delete_model(1);
    BPL_description[1] = {"# old\n"};
    loading_model = 1;
    ASSERT_EQ(1, load_model(MODELS_DIR, name));
    frame_t* b = current_frame(1);
    ASSERT_NE(nullptr, b);
    a = current_frame(0);
    ASSERT_EQ(a->len, b->len);
    // The same atoms, and reset triads on them (the loaded triads are taken
    // from the atoms, equal to the built ones within rounding).
    float worst = 0, worst_reset = 0;
    for (int i = 1; i <= a->len; i++) {
        ASSERT_EQ(a->nucs[i].atom_count, b->nucs[i].atom_count);
        for (int k = 0; k < a->nucs[i].atom_count; k++)
            for (int c = 0; c < 3; c++)
                worst = std::max(worst, std::fabs(a->nucs[i].atoms[k].pos[c] - b->nucs[i].atoms[k].pos[c]));
        for (int k = 0; k < 3; k++)
            for (int c = 0; c < 3; c++)
                worst_reset = std::max(worst_reset, std::fabs(a->nucs[i].reset_triad[k][c] - b->nucs[i].reset_triad[k][c]));
    }
    EXPECT_LT(worst, 1e-3f);
    EXPECT_LT(worst_reset, 1e-3f);

    EXPECT_EQ(nBPL[1], 1);
    EXPECT_EQ(std::string(b->file_name), name);
    EXPECT_EQ(M3D_name[1], name);
    EXPECT_TRUE(BPL_description[1].empty());
    EXPECT_EQ(stringB, "ModelB: '" + name + "'(3DM)");
    EXPECT_EQ(model_source[1], slot_source::model_file);
    EXPECT_TRUE(shown.questions.empty());
    EXPECT_EQ(shown.changes, (changes_t{{1, slot_change::loaded}}));
}

TEST_F(ModelFileLoad, RefusalsLeaveTheSlotAsItWas) {
    // Model A as a 3DM model with a description and a title of its own.
    loading_model = 0;
    shown.answer = 1;
    ASSERT_EQ(1, load_model(MODELS_DIR, name));
    const frame_t* kept = current_frame(0);
    BPL_description[0] = {"# kept\n"};
    const std::string title_a = stringA;
    {
        std::ifstream in(std::string(MODELS_DIR) + "/" + name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bytes.resize(bytes.size() - 1);
        std::ofstream(std::string(MODELS_DIR) + "/damaged_" + name, std::ios::binary) << bytes;
    }
    struct stage {
        const char* what;
        std::string file;
        int answer;
    };
    const stage stages[] = {
        {"missing file", "absent_" + name, 1},
        {"damaged file", "damaged_" + name, 1},
        {"not one file name", "../" + name, 1},
        {"no to the question", name, 0},
    };
    for (const stage& s : stages) {
        SCOPED_TRACE(s.what);
        shown.changes.clear();
        shown.questions.clear();
        shown.answer = s.answer;
        testing::internal::CaptureStderr();
        EXPECT_EQ(0, load_model(MODELS_DIR, s.file));
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(current_frame(0), kept);
        EXPECT_EQ(nBPL[0], 1);
        EXPECT_EQ(M3D_name[0], name);
        EXPECT_EQ(BPL_description[0], std::vector<std::string>{"# kept\n"});
        EXPECT_EQ(stringA, title_a);
        EXPECT_TRUE(shown.changes.empty());
        // Only a file that was read and checked leads to the question.
        EXPECT_EQ(shown.questions.size(), s.answer == 0 ? 1u : 0u);
    }
}

}  // namespace
