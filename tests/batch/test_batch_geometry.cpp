// Geometry of the models the batch program writes, measured by the project's
// own check (tools/geometry_check.py, gemmi): A-form pairs, closed links in
// stems and between stems joined without a base, loops whose anchors a
// single strand can reach, and crossing stems kept as tertiary contacts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

std::string corpus(const std::string& name) { return source_dir() + "/../shared/corpus/archiveII/" + name; }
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

// What every built model keeps: Watson-Crick pairs of A-form width, bonded
// steps inside stems, no join without a base left open, every loop within
// reach of its strand, no atoms of two nucleotides overlapping (hydrogens
// included).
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
}

// A corpus file and the model written for its list.
struct corpus_model {
    const char* file;
    const char* model;
};

// Each corpus file's model has every link closed, none threading another
// nucleotide, and is sound (skipped without the corpus).
void expect_loops_closed(const std::vector<corpus_model>& cases, const std::string& prefix) {
    for (const corpus_model& c : cases) {
        if (!fs::exists(corpus(c.file))) GTEST_SKIP() << "no corpus";
        const built b = run_batch(prefix + std::string(c.file).substr(0, 12), corpus(c.file));
        ASSERT_EQ(b.status, 0) << c.file << ": " << b.log;
        auto g = geometry(b, c.model, corpus(c.file), "ct");
        EXPECT_EQ(g["threaded"], 0) << c.file << ": a link passes through another nucleotide's atoms";
        EXPECT_EQ(g["long_links"], 0) << c.file << ": largest link " << g["link_max"];
        expect_sound(g, c.file);
    }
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

// Real structures whose crossing stems the layout cannot place all: the
// fewest pairs are kept as tertiary contacts, named on one line, and the
// rest is modelled soundly (a 16S rRNA of 1,538 nucleotides among them).
TEST(BatchGeometry, CorpusStructuresWithUnplacedPseudoknots) {
    if (!have_gemmi()) GTEST_SKIP() << "no gemmi";
    if (!fs::exists(corpus("16s_B.burgdorferi.bpl"))) GTEST_SKIP() << "no corpus";
    struct Case {
        const char* file;
        const char* model;
        const char* warning;
    } const cases[] = {
        {"16s_B.burgdorferi.bpl", "16s_B_ct.tinker.pdb",
         "pairs 501-522 (3 pairs), 566-857 (2 pairs) kept as tertiary contacts: pseudoknot not placed\n"},
        {"RNaseP_SM-A3254.bpl", "RNaseP_SM-A3254_ct.tinker.pdb",
         "pairs 22-226 (4 pairs) kept as tertiary contacts: pseudoknot not placed\n"},
        {"telomerase_AY058901.1-397.bpl", "telomerase_AY058901_ct.tinker.pdb", nullptr},
        // A pseudoknot group in a stem's loop: each loop is left slack enough
        // for a refined strand, every one within reach.
        {"RNaseP_C.trachomatis-2.bpl", "RNaseP_C_ct.tinker.pdb",
         "pairs 75-259 (4 pairs) kept as tertiary contacts: pseudoknot not placed\n"},
        // A second stem that no docking places within reach of its loops.
        {"tmRNA_Meso.viri._AF166114_1-359.bpl", "tmRNA_Meso_ct.tinker.pdb",
         "pairs 187-216 (8 pairs) kept as tertiary contacts: pseudoknot not placed\n"},
        // Stems joined without a base on two sides that dock within reach.
        {"tmRNA_Stre.agal._AE014233_1-350.bpl", "tmRNA_Stre_ct.tinker.pdb", nullptr},
    };
    for (const Case& c : cases) {
        const built b = run_batch(std::string(c.file).substr(0, 12), corpus(c.file));
        ASSERT_EQ(b.status, 0) << c.file << ": " << b.log;
        if (c.warning) {
            EXPECT_NE(b.log.find(c.warning), std::string::npos) << c.file << ": " << b.log;
        } else {
            EXPECT_EQ(b.log.find("kept as tertiary contacts"), std::string::npos) << c.file;
        }
        auto g = geometry(b, c.model, corpus(c.file), "ct");
        expect_sound(g, c.file);
    }
}

// Real structures where a nucleotide was left wedged in a neighbour after
// the backbone's closure (one at the nick of the T stem stacked on the
// acceptor stem, one inside a hairpin's stem): it is shifted clear, and no
// atoms overlap.
TEST(BatchGeometry, CorpusNucleotidesWedgedInNeighboursAreShiftedClear) {
    if (!have_gemmi()) GTEST_SKIP() << "no gemmi";
    const corpus_model cases[] = {
        {"tRNA_tdbR00000387-Bacillus_subtilis-1423-Ser-5GA.bpl",
         "tRNA_tdbR00000387-Bacillus_subtilis-1423-Ser-5GA_ct.tinker.pdb"},
        {"RNaseP_E.eschscholtzii-2.bpl", "RNaseP_E_ct.tinker.pdb"},
    };
    for (const corpus_model& c : cases) {
        if (!fs::exists(corpus(c.file))) GTEST_SKIP() << "no corpus";
        const built b = run_batch(std::string("wedged_") + std::string(c.file).substr(0, 12), corpus(c.file));
        ASSERT_EQ(b.status, 0) << c.file << ": " << b.log;
        expect_sound(geometry(b, c.model, corpus(c.file), "ct"), c.file);
    }
}

// Loops whose links the closure's first passes draw through a base: the
// telomerase RNA's loop 57-64 across the base of 141 in another stem (link
// 62-63 left 2.6 Å open), and in the RNase P RNA the closed link 42-43 of
// loop 41-44 1.2 Å from the base of 44. The loop is swung about its anchors
// clear of the base, and its links close.
TEST(BatchGeometry, CorpusLoopsThreadedThroughABaseAreSwungOut) {
    if (!have_gemmi()) GTEST_SKIP() << "no gemmi";
    const std::vector<corpus_model> cases = {
        {"telomerase_AY058901.1-397.bpl", "telomerase_AY058901_ct.tinker.pdb"},
        {"RNaseP_B.anthracis.bpl", "RNaseP_B_ct.tinker.pdb"},
    };
    expect_loops_closed(cases, "threaded_");
}

// Real structures whose first closure leaves loops open or threaded (the
// group I intron: links 222-223 and 223-224 3.6 and 5.4 Å, the second
// through the base of 301; the tmRNA: links 313-316 2.0-2.5 Å, two of them
// threading 241 and 268): the closure run again from the same start along
// another path closes them, and that end is kept.
TEST(BatchGeometry, CorpusLoopsLeftOpenByTheFirstClosureAreClosedByTheSecond) {
    if (!have_gemmi()) GTEST_SKIP() << "no gemmi";
    const std::vector<corpus_model> cases = {
        {"grp1_a.I1.m.S.pombe.B1.OX1.bpl", "grp1_a_ct.tinker.pdb"},
        {"tmRNA_Pseu.syri._CP000058_1-388.bpl", "tmRNA_Pseu_ct.tinker.pdb"},
    };
    expect_loops_closed(cases, "again_");
}

// A loop swung clear of what it threads and then met with the rest held:
// in the tRNA's variable loop (44-57) the links stay open against the held
// stems until contacts part to little more than a bond, as at the end of
// the whole closure. Without that the second path ran, and the model it
// kept had link 42-43 through the base of 68.
TEST(BatchGeometry, CorpusLoopSwungAgainstHeldStemsClosesWhenContactsPart) {
    if (!have_gemmi()) GTEST_SKIP() << "no gemmi";
    expect_loops_closed({{"tRNA_tdbR00000228-Glycine_max-3847-Leu-BAA.bpl",
                          "tRNA_tdbR00000228-Glycine_max-3847-Leu-BAA_ct.tinker.pdb"}},
                        "swung_");
}

// A real hairpin closed over a single base (pair 25-27): the pair is kept as
// a tertiary contact, its loop becomes three bases and every loop is within
// reach.
TEST(BatchGeometry, CorpusHairpinOverOneBaseIsKeptAsTertiary) {
    if (!have_gemmi()) GTEST_SKIP() << "no gemmi";
    const std::string bpl = corpus("srp_Tetr.rost._SDB-5909.bpl");
    if (!fs::exists(bpl)) GTEST_SKIP() << "no corpus";
    const built b = run_batch("srp_Tetr", bpl);
    ASSERT_EQ(b.status, 0) << b.log;
    EXPECT_NE(b.log.find("pairs 25-27 (1 pair) kept as tertiary contacts: hairpin loop too short\n"),
              std::string::npos)
        << b.log;
    auto g = geometry(b, "srp_Tetr_ct.tinker.pdb", bpl, "ct");
    EXPECT_EQ(g["tertiary"], 1);
    expect_sound(g, "srp_Tetr");
}

// A pseudoknot whose second stem fills its partner's loop (no base at either
// join) and reaches its partner's 3' strand from no placement: the partner,
// the stem of fewer pairs, is kept as tertiary contacts and the rest is
// built soundly; a pseudoknot of no base at both joins whose docking
// reaches is built whole.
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
        expect_sound(geometry(b, std::string(c.name) + "_pk.tinker.pdb", bpl, "pk"), c.name);
    }
}
