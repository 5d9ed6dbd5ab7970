// The feed's test drivers: the working tree's test file starts a feed of
// model A, each call feeds its next list as a frame, and a missing file is a
// message.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/file_io.h"
#include "model/model_store.h"
#include "model/text_format.h"
#include "modelling/build_fixtures.h"
#include "modelling/ga_feed.h"
#include "modelling/ga_test_drivers.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

class GaTestDrivers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        old_cwd_ = fs::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fs::current_path(fresh_dir(std::string("ga_test_drivers/") + info->name()));
        shown_.record().interactive();
    }
    void TearDown() override {
        delete_model(0);
        bpl_count = 0;
        ga_input_flag = 0;
        fs::current_path(old_cwd_);
    }
    fs::path old_cwd_;
    test_ui shown_;
};

TEST_F(GaTestDrivers, EveryListOfTheFileBecomesAFrame) {
    ASSERT_TRUE(make_folders("Strandweave/BPLfiles"));
    // Three lists: both hairpins (10 pairs), the first alone (6), none.
    fs::copy_file(source_dir() + "/samples/BPLfiles/several_lists.bpl", GA_TEST_FILE);
    ASSERT_EQ(get_sequence_test(), 1);
    EXPECT_EQ(shown_.messages, std::vector<std::string>{"got test_sequence"});
    EXPECT_EQ(Sequence[0], "GGGAGCUUCGGCUCCCAAAAGCGCGAAAGCGC");
    const char* labels[] = {"both", "first", "open"};
    const int pairs[] = {10, 6, 0};
    for (int k = 0; k < 3; k++) {
        ASSERT_EQ(get_next_bpl_test(), 1) << k;
        ASSERT_EQ(nBPL[0], k + 1);
        EXPECT_EQ(field_text(Model[0][k].label), labels[k]);
        EXPECT_EQ(Model[0][k].npairs, pairs[k]) << k;
        EXPECT_EQ(Model[0][k].has_3D, 1) << k;
    }
    EXPECT_EQ(get_next_bpl_test(), 0);  // every list fed
    EXPECT_EQ(nBPL[0], 3);
    EXPECT_EQ(shown_.messages.size(), 1u);
}

TEST_F(GaTestDrivers, AMissingFileIsAMessage) {
    EXPECT_EQ(get_sequence_test(), 0);
    EXPECT_EQ(get_next_bpl_test(), 0);
    ASSERT_EQ(shown_.messages.size(), 2u);
    EXPECT_NE(shown_.messages[0].find("old_varnel"), std::string::npos) << shown_.messages[0];
    EXPECT_EQ(nBPL[0], 0);
}

}  // namespace
