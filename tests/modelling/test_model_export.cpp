// PDB and XYZ export of a model: the part written and its file names by the
// frame's level, every naming read back by gemmi, the two-model marker, the
// XYZ export's clean-up by exact names, and the viewer script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "build_fixtures.h"
#include "model/dir_paths.h"
#include "model/model_files.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/model_export.h"
#include "support/fake_tinker.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// A 12-base hairpin in slot A: frame "test", list "test".
class ModelExport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        ASSERT_TRUE(load_name_tables());
        f_ = load_bpl_text("export", bpl_text("GGACGAAAGUCC", {{1, 12}, {2, 11}, {3, 10}, {4, 9}}));
        ASSERT_NE(nullptr, f_);
        interactive_mode_flag = 1;
        shown_.record();
    }
    void TearDown() override {
        interactive_mode_flag = 0;
        delete_model(1);
        clear_slot0();
    }

    // Chains, residue count and atom names ('*' read as a prime) that gemmi
    // reads from the file, the counter ions left out.
    struct read_back {
        std::set<std::string> chains, atom_names;
        int residues = 0;
    };
    static read_back gemmi_read(const std::string& path) {
        std::string lines, err;
        read_back r;
        EXPECT_TRUE(gemmi_atom_lines(path, &lines, &err)) << path << ": " << err;
        std::istringstream in(lines);
        std::string chain, name, atom;
        int num = 0, last = -1;
        std::string last_chain;
        while (in >> chain >> num >> name >> atom) {
            std::string rest;
            std::getline(in, rest);
            if (atom == "Na+") continue;
            std::replace(atom.begin(), atom.end(), '*', '\'');
            r.chains.insert(chain);
            r.atom_names.insert(atom);
            if (num != last || chain != last_chain) r.residues++;
            last = num;
            last_chain = chain;
        }
        return r;
    }

    frame_t* f_ = nullptr;
    test_ui shown_;
};

TEST_F(ModelExport, PartAndNamesFollowTheLevel) {
    export_part whole = export_part_of(0);
    EXPECT_EQ(whole.base, "test_test");
    ASSERT_EQ(whole.segments.size(), 1u);
    EXPECT_EQ(whole.segments[0].first, 1);
    EXPECT_EQ(whole.segments[0].last, 12);

    f_->branch_stem = 1;  // outermost pair (1, 12)
    f_->pairs[f_->stems[1].first_pair] = pair_rec{2, 11, 0, 0, 0, 0, 0, 0, 0};
    const export_part branch = export_part_of(0);
    EXPECT_EQ(branch.base, "test_test_branch1");
    ASSERT_EQ(branch.segments.size(), 1u);
    EXPECT_EQ(branch.segments[0].first, 2);
    EXPECT_EQ(branch.segments[0].last, 11);

    subset_rec& s = f_->subset_list[3];
    s.nsegments = 2;
    s.segments[0] = seg(1, 3);
    s.segments[1] = seg(9, 12);
    f_->cur_subset = 3;
    const export_part subset = export_part_of(0);
    EXPECT_EQ(subset.base, "test_test_subset");
    ASSERT_EQ(subset.segments.size(), 2u);
    EXPECT_EQ(subset.segments[1].first, 9);

    // A slot without base-pair-list records names its list "listx".
    load_slot(1, current_frame_copy(0));
    EXPECT_EQ(export_list_name(1), "listx");
    // The copy has no subset selected but keeps the branch.
    EXPECT_EQ(export_part_of(1).base, "test_cpy_listx_branch1");
    EXPECT_TRUE(export_part_of(2).segments.empty());

    EXPECT_EQ(pdb_export_file("b", 0), "b.tinker.pdb");
    EXPECT_EQ(pdb_export_file("b", 1), "b.msi.pdb");
    EXPECT_EQ(pdb_export_file("b", 2), "b.std.pdb");
    EXPECT_EQ(pdb_export_file("b", 4), "b.std_trace_C1p.pdb");
    EXPECT_EQ(pdb_export_file("b", 5), "b.std_trace_C3p.pdb");
    EXPECT_EQ(pdb_export_file("b", 6), "b.std_trace_P.pdb");
    EXPECT_EQ(pdb_export_file("b", 3), "");
}

// Every naming of the menus, written for the whole chain and read by gemmi;
// the traces hold their one atom per nucleotide.
TEST_F(ModelExport, EveryNamingIsReadByGemmi) {
    job_dir d("model_export_namings");
    struct naming {
        int type;
        const char* file;
        const char* trace_atom;  // null: the whole model
    };
    const naming namings[] = {
        {0, "test_test.tinker.pdb", nullptr},     {1, "test_test.msi.pdb", nullptr},
        {2, "test_test.std.pdb", nullptr},        {4, "test_test.std_trace_C1p.pdb", "C1'"},
        {5, "test_test.std_trace_C3p.pdb", "C3'"}, {6, "test_test.std_trace_P.pdb", "P"},
    };
    for (const naming& n : namings) {
        SCOPED_TRACE(n.file);
        testing::internal::CaptureStderr();
        ASSERT_EQ(make_pdb_files(0, n.type, 1, 0), 1);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(shown_.messages.back(), std::string("PDB file is '") + n.file + "'");
        const read_back r = gemmi_read(n.file);
        EXPECT_EQ(r.chains, std::set<std::string>{"A"});
        if (n.trace_atom) {
            EXPECT_EQ(r.atom_names, std::set<std::string>{n.trace_atom});
            EXPECT_GE(r.residues, 11);
        } else {
            EXPECT_EQ(r.residues, 12);
            EXPECT_TRUE(r.atom_names.count("C1'") && r.atom_names.count("P") && r.atom_names.count("N9"));
        }
    }
    EXPECT_FALSE(fs::exists("midas.script"));
    EXPECT_EQ(make_pdb_files(0, 3, 1, 0), 0);
    EXPECT_EQ(shown_.messages.back(), "Undefined PDB file type 3.");
}

// The A and B panel's export marks slot B's first frame for good: later
// exports of it, also from the 3D B panel, hold model A as chain B.
TEST_F(ModelExport, TwoModelMarkerStaysOnModelBsFirstFrame) {
    job_dir d("model_export_two_models");
    load_slot(1, current_frame_copy(0));
    testing::internal::CaptureStderr();
    ASSERT_EQ(make_pdb_files_AB(2), 1);
    EXPECT_EQ(Model[1][0].ab_model, 1);
    EXPECT_EQ(shown_.messages.back(), "PDB file is 'test_cpy_listx.std.pdb'");
    EXPECT_EQ(gemmi_read("test_cpy_listx.std.pdb").chains, (std::set<std::string>{"A", "B"}));
    ASSERT_EQ(make_pdb_files(1, 0, 1, 0), 1);
    testing::internal::GetCapturedStderr();
    const read_back tinker = gemmi_read("test_cpy_listx.tinker.pdb");
    EXPECT_EQ(tinker.chains, (std::set<std::string>{"A", "B"}));
    EXPECT_EQ(tinker.residues, 24);
    EXPECT_EQ(Model[0][0].ab_model, 0);
}

// The XYZ export removes the job's former files by their names, leaves
// every other file, and names the file it wrote.
TEST_F(ModelExport, XyzExportRemovesOnlyTheJobsOwnFiles) {
    job_dir d("model_export_xyz");
    TINKER_DIR = make_fake_tinker(d.path + "/tk");
    for (const char* name : {"test_test.tinker.pdb_2", "test_test.tinker.xyz_2", "test_test.tinker.key",
                             "test_test.tinker.notes", "tmp.pdb"}) {
        std::ofstream(name) << "old\n";
    }
    testing::internal::CaptureStderr();
    ASSERT_EQ(make_xyz_file(0), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown_.messages, std::vector<std::string>{"Tinker XYZ file is 'test_test.tinker.xyz'"});
    EXPECT_TRUE(fs::exists("test_test.tinker.pdb"));
    const std::string xyz = read_file_text("test_test.tinker.xyz");
    // 11 phosphates: 11 ions after the atoms.
    EXPECT_EQ(std::count(xyz.begin(), xyz.end(), '\n'), std::atoi(xyz.c_str()) + 1);
    EXPECT_NE(xyz.find("Na+"), std::string::npos);
    for (const char* gone : {"test_test.tinker.pdb_2", "test_test.tinker.xyz_2", "test_test.tinker.key"})
        EXPECT_FALSE(fs::exists(gone)) << gone;
    EXPECT_EQ(read_file_text("test_test.tinker.notes"), "old\n");
    EXPECT_EQ(read_file_text("tmp.pdb"), "old\n");
}

// A model name from the file's content that is no file name is made one
// (its '/' and ".." turned into '_'), so the export is written here and
// nowhere else; an empty slot has nothing to write.
TEST_F(ModelExport, NamesFromContentBecomeOneFileName) {
    job_dir d("model_export_names");
    std::strcpy(f_->name, "../up/x");
    EXPECT_EQ(make_pdb_files(0, 2, 1, 0), 1);
    EXPECT_EQ(shown_.messages.back(), "PDB file is '.__up_x_test.std.pdb'");
    EXPECT_TRUE(fs::exists(".__up_x_test.std.pdb"));
    EXPECT_FALSE(fs::exists("../up"));
    EXPECT_EQ(make_pdb_files(1, 0, 1, 0), 0);
    EXPECT_EQ(shown_.messages.back(), "NO 3D Model to write!");
}

// The viewer script names the Tinker file; the viewer is found in PATH and
// gets "-s midas.script".
TEST_F(ModelExport, MidasScriptAndViewer) {
    job_dir d("model_export_midas");
    const std::string bin = d.path + "/bin";
    fs::create_directory(bin);
    std::ofstream(bin + "/midas") << "#!/bin/sh\necho \"$@\" > midas.args\n";
    fs::permissions(bin + "/midas", fs::perms::owner_all);
    const std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin + ":" + saved_path).c_str(), 1);
    testing::internal::CaptureStderr();
    const int viewed = view_with_midas(0);
    setenv("PATH", "/nonexistent", 1);
    const int missing = view_with_midas(0);
    testing::internal::GetCapturedStderr();
    setenv("PATH", saved_path.c_str(), 1);

    EXPECT_EQ(viewed, 1);
    EXPECT_EQ(read_file_text("midas.args"), "-s midas.script\n");
    EXPECT_EQ(read_file_text("midas.script"), midas_script_text("test_test.tinker.pdb"));
    EXPECT_EQ(midas_script_text("m.tinker.pdb"),
              "open m.tinker.pdb\ncolor green:G\ncolor cyan:C\ncolor yellow:U\ncolor magenta:A\n"
              "color white,b:*@?H?@?H??\ncolor red,b:*@P\nset halfbond\ndevopt smooth off\nset linewidth 2\n");
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(shown_.messages.back(), "'midas' could not be started.");
}

}  // namespace
