// Backbone statistics: the "x6tna_info" report of a small model.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "build_fixtures.h"
#include "modelling/backbone_statistics.h"
#include "modelling/build3d/nucleotides.h"
#include "support/test_support.h"

namespace {

// Width 8 with three decimals has to match the report's number columns exactly, because the
// expected lines are compared as whole strings; 1.6 becomes three spaces and "1.600".
std::string fixed3(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%8.3f", v);
    return b;
}

}  // namespace

TEST(BackboneStatistics, ReportOfASmallHairpin) {
    ASSERT_TRUE(ensure_reference_data());
    // The report is read back from this directory's path below, so it has to exist before
    // output_x6tna_info runs.
    job_dir here("H_x6tna");
    frame_t* f = load_bpl_text("x6tna", bpl_text("GGCGAAAGCC", {{1, 10}, {2, 9}, {3, 8}}));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(output_x6tna_info(f), 1);
    const std::string text = read_file_text(here.path + "/x6tna_info");
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // 9 links, 8 angles between them, 9 C4'-P-C4' steps, two means.
    ASSERT_EQ(lines.size(), 1u + 9 + 1 + 8 + 1 + 9 + 2) << text;
    // Ten nucleotides fix the layout: headings at 0, 10 and 19, links at 1..9, angles at 11..18,
    // steps at 20..28 and the means at 29 and 30.
    EXPECT_EQ(lines[0], "bond lengths  O3'-P':");
    EXPECT_EQ(lines[1], "\t 1" + fixed3(dist3(atom_of(f, 1, ROLE_O3), atom_of(f, 2, ROLE_P))));
    EXPECT_EQ(lines[10], "angle bewteen successive O3'-P bonds:");
    EXPECT_EQ(lines[19], "ob_len C4'-P, P-C4':");
    double sum = 0;
    std::vector<float> c4p;
    // Stops at 9 because each length runs from C4' of i to P of i + 1.
    for (int i = 1; i < 10; i++) {
        c4p.push_back(dist3(atom_of(f, i, ROLE_C4), atom_of(f, i + 1, ROLE_P)));
        sum += c4p.back();
    }
    const std::string& step1 = lines[20];
    // rfind from position 0 tests only the start of the line, so the angle's value after the label
    // stays unchecked.
    EXPECT_EQ(step1.rfind("\t 1" + fixed3(c4p[0]) +
                              fixed3(dist3(atom_of(f, 2, ROLE_P), atom_of(f, 2, ROLE_C4))) + "  angle_c4pc4 = ",
                          0),
              0u)
        << step1;
    EXPECT_NE(step1.find("\tangle_pc4p = "), std::string::npos);
    EXPECT_EQ(lines[28].find("angle_pc4p"), std::string::npos);  // the last step has no next P
    const double mean = sum / 9;
    double dev = 0;
    for (float v : c4p) dev += (v - mean) * (v - mean);
    // The "stdevmean" figure is relative: the root of the mean squared deviation (divided by 9,
    // not 8) over the mean.
    EXPECT_EQ(lines[29], "mean_C4'-P_len = " + fixed3(float(mean)) +
                             ", stdevmean = " + fixed3(float(std::sqrt(dev / 9) / mean)));
    EXPECT_EQ(lines[30].rfind("mean_P-C4'_len = ", 0), 0u);
    clear_slot0();
}
