// Dihedral constraints on a built model: typed entries and their refusals,
// saved DHC files and their numbers, motif files read with their base letters
// passed over and placed at a picked base, Accept, Cancel and deletion.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "build_fixtures.h"
#include "model/dir_paths.h"
#include "model/file_io.h"
#include "model/model_store.h"
#include "model/text_format.h"
#include "modelling/backbone_dihedrals.h"
#include "modelling/dihedral_constraints.h"
#include "modelling/dihedral_motifs.h"
#include "support/test_support.h"

namespace {

class Dihedrals : public ::testing::Test {
protected:
    void SetUp() override {
        f = load_bpl_text("dhcs", TWO_HAIRPINS_BPL);
        ASSERT_NE(nullptr, f);
        ui.record().interactive();
        set_dhc_mode(f, 1);
    }
    void TearDown() override { clear_slot0(); }

    std::vector<std::string> labels(const dihedral_rec* list, int n) {
        std::vector<std::string> out;
        for (int k = 0; k < n; k++) out.push_back(field_text(list[k].text));
        return out;
    }
    std::vector<std::string> pending() { return labels(f->pending_dihedrals, f->npending_dihedrals); }
    std::vector<std::string> current() { return labels(f->dihedrals, f->ndihedrals); }
    std::vector<std::string> folder(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
        return names;
    }

    frame_t* f = nullptr;
    test_ui ui;
};

}  // namespace

TEST_F(Dihedrals, TypedEntriesAndTheirRefusals) {
    struct entry_case {
        const char* typed;
        const char* label;    // pending label, or null when refused
        const char* message;  // the refusal
    };
    const entry_case cases[] = {
        {" 3 : ALPHA : -70", "3:alpha:-70.0", nullptr},
        {"5:epsilon:55", "5:epsilon:55.0 ", nullptr},
        {"32:Delta:82.25", "32:delta:82.2 ", nullptr},
        {"0:alpha:10", nullptr, "nuc_no 0 not in current branch"},
        {"33:beta:10", nullptr, "nuc_no 33 not in current branch"},
        {"3:chi:10", nullptr, "angle_name 'chi' unknown"},
        {"3:alpha:", nullptr, "Error in dhc specification format!\n3:alpha:"},
        {"3 alpha 10", nullptr, "Error in dhc specification format!\n3 alpha 10"},
    };
    for (const entry_case& c : cases) {
        SCOPED_TRACE(c.typed);
        ui.messages.clear();
        const int before = f->npending_dihedrals;
        EXPECT_EQ(c.label ? 1 : 0, get_new_dhc(f, c.typed));
        if (c.label) {
            EXPECT_TRUE(ui.messages.empty());
            ASSERT_EQ(before + 1, f->npending_dihedrals);
            EXPECT_EQ(c.label, pending().back());
        } else {
            EXPECT_EQ(std::vector<std::string>{c.message}, ui.messages);
            EXPECT_EQ(before, f->npending_dihedrals);
        }
    }
    const dihedral_rec& d = f->pending_dihedrals[0];
    EXPECT_EQ(3, d.nucleotide);
    EXPECT_STREQ("alpha", d.angle);
    EXPECT_FLOAT_EQ(-70.0f, d.value);
    EXPECT_EQ(0, d.voided);

    // At branch level the text names the branch, at subset level the subset.
    ui.messages.clear();
    f->level = 1;
    f->branch_stem = 2;
    EXPECT_EQ(0, get_new_dhc(f, "3:alpha:10"));
    f->level = 2;
    f->cur_subset = 0;
    f->subset_list[0].nsegments = 1;
    f->subset_list[0].segments[0].first = 21, f->subset_list[0].segments[0].last = 24;
    EXPECT_EQ(0, get_new_dhc(f, "25:alpha:10"));
    EXPECT_EQ(1, get_new_dhc(f, "24:alpha:10"));
    EXPECT_EQ((std::vector<std::string>{"nuc_no 3 not in current branch", "nuc_no 25 not in current subset"}),
              ui.messages);
}

TEST_F(Dihedrals, AcceptCancelAndDelete) {
    EXPECT_EQ(1, accept_dhcs(f, dhc_saved));  // add mode, nothing pending: an empty append
    EXPECT_EQ(0, f->ndihedrals);
    get_new_dhc(f, "3:alpha:-70");
    get_new_dhc(f, "3:beta:170");
    cancel_dhcs(f);
    EXPECT_EQ(0, f->npending_dihedrals);
    for (const char* e : {"3:alpha:-70", "3:beta:170", "4:gamma:55", "5:delta:80"}) get_new_dhc(f, e);
    ASSERT_EQ(1, accept_dhcs(f, dhc_saved));
    EXPECT_EQ((std::vector<std::string>{"3:alpha:-70.0", "3:beta:170.0", "4:gamma:55.0 ", "5:delta:80.0 "}), current());
    EXPECT_EQ(0, f->npending_dihedrals);

    set_dhc_mode(f, 3);
    EXPECT_EQ(0, accept_dhcs(f, dhc_saved));  // delete mode, nothing pending
    ui.messages.clear();
    EXPECT_EQ(1, delete_dhc(f, "3:beta:170.0"));
    EXPECT_EQ(0, delete_dhc(f, "3:beta:170.0"));
    EXPECT_EQ((std::vector<std::string>{"3:alpha:-70.0", "4:gamma:55.0 ", "5:delta:80.0 "}), current());
    EXPECT_EQ(std::vector<std::string>{"Error in get_dhc_no()."}, ui.messages);
}

TEST_F(Dihedrals, SavedListsAreNumberedAndReadBack) {
    struct name_case {
        std::vector<std::string> entries;
        const char* name;
    };
    const name_case names[] = {
        {{}, "m_l.dhc_0"},
        {{"m_l.dhc_0"}, "m_l.dhc_1"},
        {{"m_l.dhc_0", "m_l.dhc_5", "m_l.dhc_2"}, "m_l.dhc_6"},
        {{"m_l.dhc_x", "m_l.dhc_", "m_lx.dhc_9", "m_l.dhc_3~", "n_l.dhc_4"}, "m_l.dhc_0"},
    };
    for (const name_case& c : names) EXPECT_EQ(c.name, create_dhc_filename("m_l", c.entries));

    job_dir here("dhc_files");
    const std::string stem = dhc_file_stem(0);
    EXPECT_EQ(BPL_name[0] + "_both", stem);
    for (const char* e : {"3:alpha:-70", "3:beta:170", "24:zeta:-75.5"}) get_new_dhc(f, e);
    accept_dhcs(f, dhc_saved);
    const std::vector<std::string> saved = current();
    ui.messages.clear();
    ASSERT_EQ(1, save_current_dhc_list(*f, stem, {}));
    ASSERT_EQ(1, save_current_dhc_list(*f, stem, folder(DHC_DIR)));
    const std::string first = std::string(DHC_DIR) + "/" + stem + ".dhc_0";
    EXPECT_EQ((std::vector<std::string>{"Current dhc list saved in\n'" + first + "'",
                                        "Current dhc list saved in\n'" + first.substr(0, first.size() - 1) + "1'"}),
              ui.messages);
    EXPECT_EQ("3:alpha:-70.0\n3:beta:170.0\n24:zeta:-75.5\n", read_file_text(first));
    // A saved list is never replaced: numbers taken since the folder was
    // listed (by another program) pass to the next free one.
    ASSERT_TRUE(write_file_atomic(first, std::string("other\n"), nullptr));
    ui.messages.clear();
    EXPECT_EQ(1, save_current_dhc_list(*f, stem, {}));
    EXPECT_EQ(std::vector<std::string>{"Current dhc list saved in\n'" + first.substr(0, first.size() - 1) + "2'"},
              ui.messages);
    EXPECT_EQ("other\n", read_file_text(first));
    EXPECT_EQ(read_file_text(first.substr(0, first.size() - 1) + "2"),
              read_file_text(first.substr(0, first.size() - 1) + "1"));

    f->ndihedrals = 0;
    set_dhc_mode(f, 2);
    ASSERT_EQ(1, file_to_selectionlist(f, dhc_saved, stem + ".dhc_1"));
    EXPECT_EQ(saved, pending());
    ASSERT_EQ(1, accept_dhcs(f, dhc_saved));
    EXPECT_EQ(saved, current());
}

TEST_F(Dihedrals, MotifFilesPassTheBaseLettersOverAndArePlacedAtThePickedBase) {
    job_dir here("dhc_motifs");
    set_field_text(f->name, "M");
    // The measured rows of bases 5..7 (G, C, U), saved as the motif M.GCU.
    std::vector<std::string> rows;
    for (int n = 5; n <= 7; n++) {
        for (int code = 0; code < 6; code++) {
            float mid[3];
            rows.push_back(torsion_row(f, n, code, get_dihedral(code, n, f, mid)));
        }
    }
    ASSERT_EQ(1, save_motif_file(*f, 5, rows));
    ASSERT_EQ(18u, split_lines(read_file_text("Strandweave/Dihedral_Motifs/M.GCU")).size());

    // The sample tree's motifs are read the same way: six rows to each
    // base the name gives, blank lines and line ends aside.
    const std::string sample = SAMPLE_DIR;
    SAMPLE_DIR = here.path + "/samples";
    const std::string samples = SAMPLE_DIR + "/Dihedral_Motifs/";
    ASSERT_TRUE(make_folders(samples));
    auto rows_of = [](const std::string& letters, int from, const char* end = "\n") {
        std::string t;
        for (size_t b = 0; b < letters.size(); b++)
            for (int code = 0; code < 6; code++)
                t += std::to_string(from + int(b)) + ":" + letters[b] + ":" + dihedral_names[code] + ":-68.0" + end;
        return t;
    };
    const std::string gc = rows_of("GC", 1);
    ASSERT_TRUE(write_file_atomic(samples + "S.GC", "\n" + rows_of("GC", 1, "\r\n"), nullptr));
    set_dhc_mode(f, 2);
    ui.messages.clear();
    ASSERT_EQ(1, file_to_selectionlist(f, dhc_sample_motif, "S.GC"));
    EXPECT_EQ(12, f->npending_dihedrals);
    EXPECT_EQ("2:zeta:-68.0", pending().back());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_STREQ("GC", f->dhc_text);

    // Rows that do not fit the bases of the name are refused whole, with the
    // file and line, and leave nothing pending.
    std::string unordered = rows_of("GC", 1);
    unordered.replace(unordered.find("alpha"), 5, "beta");
    struct motif_case {
        const char* name;
        std::string text;
        const char* fault;  // after "Motif file '<path>'", or the refused row's message
        bool names_file;
    };
    const motif_case refused[] = {
        // Three bases of rows for a name of two: placed at base 31 they
        // would run past the chain's end.
        {"S.GC", rows_of("GCG", 1), ", line 13: a row past the 2 bases 'GC' of its name.", true},
        {"S.GC", rows_of("GA", 1), ", line 7: base 'A' where its name gives 'C'.", true},
        {"S.GC", unordered, ", line 1: angle 'beta' where 'alpha' belongs.", true},
        {"S.GC", rows_of("G", 1), ": 6 rows for the 2 bases 'GC' of its name, which take 12.", true},
        {"S.GC", "1:G:alpha:-68.0\n1:G:alpha\n", ", line 2: not a row \"n:letter:angle:value\".", true},
        {"S", rows_of("G", 1), ": its name gives no bases (none after its last '.').", true},
        {"S.GCGCGCGCG", rows_of("GCGCGCGCG", 1), ": 9 bases, more than the 8 the pending list holds.", true},
        {"S.GC", rows_of("GC", 32), "nuc_no 33 not in current branch", false},
    };
    ASSERT_TRUE(write_file_atomic(samples + "G.GC", gc, nullptr));
    for (const motif_case& c : refused) {
        SCOPED_TRACE(c.fault);
        ASSERT_EQ(1, file_to_selectionlist(f, dhc_sample_motif, "G.GC"));  // something pending
        ASSERT_TRUE(write_file_atomic(samples + c.name, c.text, nullptr));
        ui.messages.clear();
        EXPECT_EQ(0, file_to_selectionlist(f, dhc_sample_motif, c.name));
        EXPECT_EQ(0, f->npending_dihedrals);
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(c.names_file ? "Motif file '" + samples + c.name + "'" + c.fault : c.fault, ui.messages.back());
    }
    SAMPLE_DIR = sample;

    // A user motif replaces what was pending; Accept waits for the base.
    ASSERT_EQ(1, file_to_selectionlist(f, dhc_user_motif, "M.GCU"));
    EXPECT_EQ(18, f->npending_dihedrals);
    EXPECT_STREQ("GCU", f->dhc_text);
    EXPECT_EQ("5:" + rows[0].substr(4), pending()[0]);  // "5:G:alpha:..." without its letter
    ASSERT_EQ(2, accept_dhcs(f, dhc_user_motif));
    EXPECT_EQ(1, f->dhc_motif_pick);
    EXPECT_EQ(2, f->keep_picking + f->base_pick);
    EXPECT_EQ(0, f->ndihedrals);

    // Bases 22..24 read CGC: refused. Bases 29..31 read GCG; 5..7 again GCU.
    ui.messages.clear();
    EXPECT_EQ(0, place_dhc_motif(f, 22));
    EXPECT_EQ(std::vector<std::string>{"Error in motif segment starting base!"}, ui.messages);
    EXPECT_EQ(18, f->npending_dihedrals);
    // Six entries to each base: rows of three bases under a name of two
    // would run past the chain's end from base 31 (GC at 31..32).
    set_field_text(f->dhc_text, "GC");
    EXPECT_EQ(0, place_dhc_motif(f, 31));
    EXPECT_EQ(0, f->ndihedrals);
    set_field_text(f->dhc_text, "GCU");
    f->ndihedrals = 0;
    ASSERT_EQ(1, place_dhc_motif(f, 5));
    ASSERT_EQ(18, f->ndihedrals);
    for (int i = 0; i < 18; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(5 + i / 6, f->dihedrals[i].nucleotide);
        const std::string label = current()[i];
        EXPECT_EQ(std::to_string(5 + i / 6) + ":" + dihedral_names[i % 6], label.substr(0, label.rfind(':')));
    }
    EXPECT_EQ(0, f->npending_dihedrals + f->dhc_motif_pick + f->keep_picking + f->base_pick);
}

TEST_F(Dihedrals, ShippedSampleMotifIsPlacedOnAStem) {
    const std::string sample = SAMPLE_DIR;
    SAMPLE_DIR = source_dir() + "/samples";
    set_dhc_mode(f, 2);
    ASSERT_EQ(1, file_to_selectionlist(f, dhc_sample_motif, "A_form_stem.GGG"));
    SAMPLE_DIR = sample;
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(18, f->npending_dihedrals);
    ASSERT_EQ(2, accept_dhcs(f, dhc_sample_motif));
    ASSERT_EQ(1, place_dhc_motif(f, 1));  // GGG at bases 1..3
    EXPECT_EQ("3:zeta:-72.8", current().back());
}

TEST_F(Dihedrals, QuitLowersEveryWordOfTheBox) {
    get_new_dhc(f, "3:alpha:-70");
    f->dhc_render = f->dhc_motif_pick = f->keep_picking = f->base_pick = f->npicks = 1;
    quit_dhc_mode(f);
    EXPECT_EQ(0, f->atom_pick + f->dhc_mode2 + f->dhc_mode4 + f->dhc_mode5 + f->dhc_mode6 + f->npending_dihedrals);
    EXPECT_EQ(0, f->dhc_render + f->dhc_motif_pick + f->keep_picking + f->base_pick + f->npicks);
}
