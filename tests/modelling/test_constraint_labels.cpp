// The entry parsers and labels of the H-bond and dihedral constraints.
#include <gtest/gtest.h>

#include "modelling/constraint_labels.h"

TEST(ConstraintLabels, HBondEntries) {
    struct hb_case {
        const char* text;
        bool ok;
        int n1;
        const char* atom1;
        int n2;
        const char* atom2;
    };
    const hb_case cases[] = {
        {"1:N1-16:N3", true, 1, "N1", 16, "N3"},
        {"  1 : n1 -\t16 :  n3 ", true, 1, "N1", 16, "N3"},  // blanks anywhere, names upper-cased
        {"4:o2'-13:O4", true, 4, "O2'", 13, "O4"},
        {"1:-16:N3", true, 1, "", 16, "N3"},  // an empty first name is the atom check's to refuse
        {"1N1-16:N3", false, 0, "", 0, ""},                 // no ':' after the first number
        {"1:N1 16:N3", false, 0, "", 0, ""},                // no '-'
        {"1:N1-16N3", false, 0, "", 0, ""},                 // no second ':'
        {"1:N1-16:", false, 0, "", 0, ""},                  // empty second name
        {"1:N1-16:  ", false, 0, "", 0, ""},
        {"x:N1-16:N3", false, 0, "", 0, ""},  // numbers are decimal integers
        {"1:N1-1e1:N3", false, 0, "", 0, ""},
        {"", false, 0, "", 0, ""},
    };
    for (const hb_case& c : cases) {
        SCOPED_TRACE(c.text);
        hbond_entry e;
        ASSERT_EQ(c.ok, parse_hbond_entry(c.text, &e));
        if (!c.ok) continue;
        EXPECT_EQ(c.n1, e.n1);
        EXPECT_EQ(c.atom1, e.atom1);
        EXPECT_EQ(c.n2, e.n2);
        EXPECT_EQ(c.atom2, e.atom2);
    }
    EXPECT_EQ("1:N1-16:N3", hbond_label(1, "N1", 16, "N3"));
}

TEST(ConstraintLabels, DihedralEntriesTypedAndMotifRows) {
    struct dhc_case {
        const char* text;
        bool motif;
        bool ok;
        int n;
        const char* angle;
        double value;
    };
    const dhc_case cases[] = {
        {"5:alpha:-70", false, true, 5, "alpha", -70},
        {" 5 : ALPHA :\t-70.5 ", false, true, 5, "alpha", -70.5},
        {"12:zeta:55.0 ", false, true, 12, "zeta", 55},  // a label: the value padded to 5
        {"5:chi:10", false, true, 5, "chi", 10},          // the name is the check's to refuse
        {"5alpha:-70", false, false, 0, "", 0},                     // no ':' after the number
        {"5:alpha-70", false, false, 0, "", 0},                     // no ':' after the name
        {"5:alpha:", false, false, 0, "", 0},                       // empty value
        {"5:alpha:abc", false, false, 0, "", 0},
        {"5:alpha:nan", false, false, 0, "", 0},
        {"5:alpha:inf", false, false, 0, "", 0},
        {"5:alpha:0x10", false, false, 0, "", 0},
        {"5:alpha:1e6", false, false, 0, "", 0},  // its label would not fit
        {"five:alpha:1", false, false, 0, "", 0},
        // Motif rows: the three characters after the number are passed over.
        {"5:G:alpha:-70.0 ", true, true, 5, "alpha", -70},
        {"7 : u : Beta : 170.5", true, true, 7, "beta", 170.5},
        {"5:G:alpha:-70.0", false, false, 0, "", 0},  // read as typed: the value would be "alpha:-70.0"
        {"5:G", true, false, 0, "", 0},
        {"5:G:", true, false, 0, "", 0},
    };
    for (const dhc_case& c : cases) {
        SCOPED_TRACE(c.text);
        dhc_entry e;
        ASSERT_EQ(c.ok, parse_dhc_entry(c.text, c.motif, &e));
        if (!c.ok) continue;
        EXPECT_EQ(c.n, e.n);
        EXPECT_EQ(c.angle, e.angle);
        EXPECT_DOUBLE_EQ(c.value, e.value);
    }
}

TEST(ConstraintLabels, DihedralLabelsKeepTheValueInFiveColumns) {
    EXPECT_EQ("3:alpha:55.0 ", dhc_label(3, "alpha", 55.0f));  // four characters and a blank
    EXPECT_EQ("3:beta:5.0  ", dhc_label(3, "beta", 5.0f));
    EXPECT_EQ("3:gamma:-70.0", dhc_label(3, "gamma", -70.0f));
    EXPECT_EQ("40:zeta:180.1", dhc_label(40, "zeta", 180.09f));
    EXPECT_EQ("1:delta:-0.1 ", dhc_label(1, "delta", -0.06f));
}
