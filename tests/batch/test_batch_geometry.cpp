// Geometry of the models the batch program writes, measured by the project's
// own check (tools/geometry_check.py, gemmi): A-form pairs, links closed with
// the reference step's geometry, loops whose anchors a single strand can
// reach, and crossing stems kept as tertiary contacts.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "support/test_support.h"

namespace {

std::string fixture(const std::string& name) { return source_dir() + "/tests/fixtures/archiveII/" + name; }
std::string sample(const std::string& name) { return source_dir() + "/samples/BPLfiles/" + name; }

bool have_gemmi() { return run_capture("/usr/bin/python3 -c 'import gemmi'", nullptr, nullptr) == 0; }

struct built {
    int status = -1;
    std::string dir, log;
};

// Runs the batch program on a BPL file in a fresh folder; its standard error
// is kept in batch.log there.
built run_batch(const std::string& name, const std::string& bpl, const std::string& args = "") {
    built b;
    b.dir = fresh_dir("batch_geometry_" + name);
    b.status = run_capture("cd " + b.dir + " && " + build_dir() + "/strandweave_batch " + bpl + " " + args +
                               " 2> batch.log",
                           nullptr, nullptr);
    b.log = read_file_text(b.dir + "/batch.log");
    return b;
}

// The summary words of the check for one written model.
std::map<std::string, double> geometry(const built& b, const std::string& model, const std::string& bpl,
                                       const std::string& list) {
    std::string out, err;
    const int rc = run_capture("/usr/bin/python3 " + source_dir() + "/tools/geometry_check.py " + b.dir + "/" +
                                   model + " " + bpl + " --list " + list + " --log " + b.dir +
                                   "/batch.log --quiet",
                               &out, &err);
    std::map<std::string, double> words;
    EXPECT_EQ(rc, 0) << err;
    std::istringstream in(out);
    std::string w;
    in >> w;
    EXPECT_EQ(w, "summary") << out;
    while (in >> w) {
        const size_t eq = w.find('=');
        if (eq != std::string::npos) words[w.substr(0, eq)] = std::stod(w.substr(eq + 1));
    }
    return words;
}

// What every sample model keeps: Watson-Crick pairs of A-form width, bonded
// steps inside stems, every link closed with the reference step's geometry,
// every loop within reach of its strand, no atoms of two nucleotides
// overlapping (hydrogens included) and no heavy atoms in contact (of two
// nucleotides, chain neighbours too, or of a phosphate and its own base or
// sugar).
void expect_sound(std::map<std::string, double> g, const std::string& what) {
    EXPECT_EQ(g["off_aform"], 0) << what << ": C1'-C1' outside 10.4-11.0";
    if (g["pairs"] > 0) {
        EXPECT_GE(g["c1_min"], 10.4) << what;
        EXPECT_LE(g["c1_max"], 11.0) << what;
        EXPECT_LT(g["stem_link_max"], 2.0) << what;
    }
    EXPECT_EQ(g["junction_gaps"], 0) << what << ": stems joined without a base, link open";
    EXPECT_EQ(g["unspannable"], 0) << what << ": loop beyond the reach of its strand";
    EXPECT_EQ(g["overlaps"], 0) << what << ": heavy atoms under 1 A apart";
    EXPECT_EQ(g["h_overlaps"], 0) << what << ": a hydrogen under 1 A from an atom of another nucleotide";
    EXPECT_EQ(g["long_links"], 0) << what << ": largest link " << g["link_max"];
    EXPECT_EQ(g["bent"], 0) << what << ": a bent phosphate";
    EXPECT_EQ(g["folded"], 0) << what << ": a folded phosphate";
    EXPECT_EQ(g["threaded"], 0) << what << ": a link through another nucleotide";
    EXPECT_EQ(g["contacts"], 0) << what << ": heavy atoms of two nucleotides under 2.2 A";
    EXPECT_EQ(g["next_contacts"], 0) << what << ": heavy atoms of chain neighbours under 2.2 A";
    EXPECT_EQ(g["own_contacts"], 0) << what << ": a base or a sugar under 2.2 A from its own phosphate";
}

}  // namespace

TEST(BatchGeometry, SampleModelsAreSound) {
    if (!have_gemmi()) GTEST_SKIP() << "no gemmi";
    struct Case {
        const char* file;
        std::vector<const char*> lists;
    } const cases[] = {
        {"hairpin", {"stem6"}},
        {"stem_tails", {"stem7"}},
        {"interior_bulge", {"regions3"}},
        {"several_lists", {"both", "first", "open"}},
        {"cloverleaf", {"cloverleaf"}},  // the T stem stacked on the acceptor stem
        {"tertiary", {"tertiary"}},
        {"pseudoknot", {"htype"}},
    };
    for (const Case& c : cases) {
        const std::string bpl = sample(std::string(c.file) + ".bpl");
        const built b = run_batch(c.file, bpl);
        ASSERT_EQ(b.status, 0) << c.file << ": " << b.log;
        for (const char* list : c.lists) {
            const std::string model = std::string(c.file) + "_" + list + ".tinker.pdb";
            expect_sound(geometry(b, model, bpl, list), model);
        }
    }
}

TEST(BatchGeometry, SingleStrandRefinementClosesThePseudoknotsLoops) {
    if (!have_gemmi()) GTEST_SKIP() << "no gemmi";
    const std::string bpl = sample("pseudoknot.bpl");
    const built b = run_batch("pseudoknot_sstrand", bpl, "-sstrand");
    ASSERT_EQ(b.status, 0) << b.log;
    auto g = geometry(b, "pseudoknot_htype.tinker.pdb", bpl, "htype");
    EXPECT_EQ(g["long_links"], 0) << "largest link " << g["link_max"];
    EXPECT_EQ(g["off_aform"], 0);
}

// Real structures (tests/fixtures/archiveII): every link is closed with the
// reference step's geometry except in the loops the run names as left open,
// every pair keeps its A-form width, and the pairs the build cannot place are
// kept as tertiary contacts on one line. In the tRNA, whose D stem is joined
// to the anticodon stem without a base, no chain neighbours are in contact
// and no phosphate touches its own nucleotide. In the SRP RNA of Zea, whose
// short helices hang between loops of one base, the two anchors of each
// such loop keep their heavy atoms apart, as do all nucleotides apart there
// and in the 5S and RNase P RNAs; in the RNase P RNA of A. chroococcum, two
// helices whose coarse points touch lightly keep an O3' off a phosphate.
TEST(BatchGeometry, RealStructuresHaveClosedLoopsOfStandardGeometry) {
    if (!have_gemmi()) GTEST_SKIP() << "no gemmi";
    struct Case {
        const char* file;
        const char* model;
        const char* warning;  // a line the run writes, or none of "kept as tertiary"
        bool neighbours_clear = false;
        bool apart_clear = false;  // no heavy-atom contacts of nucleotides apart
    } const cases[] = {
        {"tRNA_tdbR00000254-Candida_cylindracea-44322-Leu-IAG.bpl",
         "tRNA_tdbR00000254-Candida_cylindracea-44322-Leu-IAG_ct.tinker.pdb", nullptr, true},
        {"5s_Acholeplasma-laidlawii-1.bpl", "5s_Acholeplasma-laidlawii-1_ct.tinker.pdb", nullptr, false, true},
        {"srp_Tetr.rost._SDB-5909.bpl", "srp_Tetr_ct.tinker.pdb",
         "pairs 25-27 (1 pair) kept as tertiary contacts: hairpin loop too short\n"},
        {"srp_Zea.mays._CF919998.bpl", "srp_Zea_ct.tinker.pdb", nullptr, false, true},
        {"RNaseP_SM-A3254.bpl", "RNaseP_SM-A3254_ct.tinker.pdb",
         "pairs 22-226 (4 pairs) kept as tertiary contacts: pseudoknot not placed\n", false, true},
        {"RNaseP_A.chroococcum.bpl", "RNaseP_A_ct.tinker.pdb",
         "pairs 22-212 (4 pairs) kept as tertiary contacts: pseudoknot not placed\n", false, true},
        {"tmRNA_Stre.agal._AE014233_1-350.bpl", "tmRNA_Stre_ct.tinker.pdb", nullptr},
    };
    for (const Case& c : cases) {
        const std::string bpl = fixture(c.file);
        const built b = run_batch(std::string("real_") + std::string(c.file).substr(0, 12), bpl);
        ASSERT_EQ(b.status, 0) << c.file << ": " << b.log;
        if (c.warning) {
            EXPECT_NE(b.log.find(c.warning), std::string::npos) << c.file << ": " << b.log;
        } else {
            EXPECT_EQ(b.log.find("kept as tertiary contacts"), std::string::npos) << c.file;
        }
        auto g = geometry(b, c.model, bpl, "ct");
        EXPECT_EQ(g["off_aform"], 0) << c.file;
        EXPECT_EQ(g["long_unnamed"], 0) << c.file << ": a link over 2 A outside the loops named open";
        EXPECT_EQ(g["bent_unnamed"], 0) << c.file << ": a bent phosphate outside the loops named open";
        EXPECT_EQ(g["folded_unnamed"], 0) << c.file << ": a folded phosphate outside the loops named open";
        EXPECT_LE(g["open_loops_links"], 2) << c.file << ": " << b.log;
        if (c.apart_clear) {
            EXPECT_EQ(g["contacts"], 0) << c.file << ": heavy atoms of nucleotides apart under 2.2 A";
        }
        if (c.neighbours_clear) {
            EXPECT_EQ(g["next_contacts"], 0) << c.file << ": heavy atoms of chain neighbours under 2.2 A";
            EXPECT_EQ(g["own_contacts"], 0) << c.file << ": a base or a sugar under 2.2 A from its own phosphate";
        }
    }
}

// A pseudoknot whose second stem fills its partner's hairpin loop (no base
// at either join) reaches its partner's 3' strand from no placement: the
// partner, the stem of fewer pairs, is kept as tertiary contacts and the
// rest is built soundly. One of no base at both joins whose docking reaches
// is built whole; a join its docking leaves is named as left open.
TEST(BatchGeometry, PseudoknotsNoDockingPlaces) {
    if (!have_gemmi()) GTEST_SKIP() << "no gemmi";
    struct Case {
        const char* name;
        const char* text;
        const char* warning;
    } const cases[] = {
        {"filled_loop", "# a hairpin loop that is a whole strand of the second stem\n>filled_loop\n"
                        "GGCGGACUCGCCAAAAAAAGAGUCCAAA\n$ pk\n1 12 3\n4 25 6\n",
         "pairs 1-12 (3 pairs) kept as tertiary contacts: pseudoknot not placed\n"},
        {"docks", "# stems joined without a base on two sides that dock\n>docks\n"
                  "GCGGGACCCCGCAAAAAGGUCAAA\n$ pk\n1 12 4\n5 21 4\n",
         nullptr},
    };
    for (const Case& c : cases) {
        const std::string dir = fresh_dir(std::string("pk_unplaced_") + c.name);
        const std::string bpl = dir + "/" + c.name + ".bpl";
        {
            std::ofstream(bpl) << c.text;
        }
        const built b = run_batch(std::string("pk_unplaced_run_") + c.name, bpl);
        ASSERT_EQ(b.status, 0) << c.name << ": " << b.log;
        if (c.warning) {
            EXPECT_NE(b.log.find(c.warning), std::string::npos) << c.name << ": " << b.log;
        } else {
            EXPECT_EQ(b.log.find("kept as tertiary contacts"), std::string::npos) << c.name << ": " << b.log;
        }
        auto g = geometry(b, std::string(c.name) + "_pk.tinker.pdb", bpl, "pk");
        EXPECT_EQ(g["off_aform"], 0) << c.name;
        EXPECT_EQ(g["long_unnamed"], 0) << c.name;
        EXPECT_EQ(g["bent_unnamed"], 0) << c.name;
        EXPECT_EQ(g["folded_unnamed"], 0) << c.name;
        EXPECT_EQ(g["overlaps"], 0) << c.name;
    }
}
