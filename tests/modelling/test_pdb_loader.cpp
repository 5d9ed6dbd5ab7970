// PDB files of full models: the conversion table of the repository's
// templates against the reference forms, loads into slots (new model,
// coordinate-only reload, refusals that leave the slot alone), the external
// link, and gemmi reading the written standard files of every sample model.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/file_io.h"
#include "build_fixtures.h"
#include "model/dir_paths.h"
#include "model/model_store.h"
#include "model/pdb_convert.h"
#include "model/pdb_reader.h"
#include "model/pdb_writer.h"
#include "model/ui_hooks.h"
#include "modelling/pdb_loader.h"
#include "modelling/build3d/reference_data.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// The templates' BIOSYM lists are the reference forms' atoms in order (the
// Tinker writer takes atom indices from them), and both namings link.
TEST(PdbConversionTable, RepositoryTemplatesMatchTheReferenceForms) {
    ASSERT_TRUE(ensure_reference_data());
    const std::string saved = REFNUCDIR;
    // REFNUCDIR is a global shared with the other tests. It is put back before the first ASSERT
    // after the call, because a failing ASSERT returns at once and would leave the changed
    // directory behind.
    REFNUCDIR = source_dir() + "/data/default/residue.dir";
    testing::internal::CaptureStderr();
    const int ok = mk_pdb_conversion_table();
    const std::string err = testing::internal::GetCapturedStderr();
    REFNUCDIR = saved;
    ASSERT_EQ(ok, 1) << err;
    const char* const bases = "AGUC";  // table order; reference order is A, C, G, U
    for (int form = 0; form < NRESIDUE_FORMS; form++) {
        // Three forms follow each other per base, but the two tables order the bases differently.
        // Form 4 has bases[1] = 'G', which is at 2 in "ACGU", so it is compared with refnuc[2 * 3
        // + 1], entry 7.
        const int b = static_cast<int>(std::string("ACGU").find(bases[form / 3]));
        const nuc_rec& ref = refnuc[b * 3 + form % 3];
        int a = 0;
        for (; residue[form][0][a].name[0]; a++) {
            // Stops the test before a template longer than the reference form would index past the
            // form's atoms.
            ASSERT_LT(a, ref.atom_count) << residue_name[2 * form];
            EXPECT_STREQ(residue[form][0][a].name, ref.atoms[a].name) << residue_name[2 * form];
            // The two namings must link both ways: the index stored with atom a in list 0 picks an
            // entry of list 1, whose own index has to lead back to a.
            EXPECT_EQ(residue[form][1][residue[form][0][a].index].index, a);
        }
        // The loop ends at the first empty name, so this catches a template that is shorter than
        // its reference form.
        EXPECT_EQ(a, ref.atom_count) << residue_name[2 * form];
    }
}

// Loads run in a working tree of their own, interactive, with the answers
// to the questions given by the test.
class PdbLoad : public ::testing::Test {
protected:
    // The old directory is saved as an absolute path before chdir, so TearDown can return to it.
    // The process id and the test name keep the trees of parallel runs apart. Recording starts
    // last, after the fixture's own model is loaded, so the tests look at what their own loads
    // report.
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        char cwd[PATH_MAX];
        ASSERT_TRUE(getcwd(cwd, sizeof cwd));
        old_cwd = cwd;
        dir = fresh_dir("pdbload." + std::to_string(getpid()) + "." +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Twelve bases with pairs 1-10, 2-9 and 3-8: a loop of 4 to 7 and an unpaired tail of 11
        // and 12. This model sits in slot 0, so loads into slot 0 meet an existing model and loads
        // into slot 1 do not.
        model = load_bpl_text("pdbload", bpl_text("GGCGAAAGCCUA", {{1, 10}, {2, 9}, {3, 8}}));
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        interactive_mode_flag = 1;
        shown.record();
    }
    void TearDown() override {
        interactive_mode_flag = 0;
        for (int s = 0; s < 2; s++) delete_model(s);
        EXPECT_EQ(chdir(old_cwd.c_str()), 0);
    }
    // Writes model A as a standard file.
    std::string write_std(const std::string& name) {
        const color_segment_rec all{1, static_cast<short>(model->len), {}, {}, {}};
        // EXPECT and not ASSERT, since ASSERT can only be used in a function returning void. After
        // a failed write the path is still returned, and the load that follows fails too.
        EXPECT_EQ(mk_biosym_pdb_file(dir + "/" + name, model, &all, 1, PDB_TYPE_STD), 1);
        return dir + "/" + name;
    }
    // load_pdb_model takes no arguments: slot, flavour and path reach it through globals, which
    // must all be set before the call. Status 2 goes with a typed path, as opposed to the 1 that
    // the sample list test sets. Captured stderr is dropped, as the tests judge by the result and
    // the recorded messages.
    int load(int slot, int flavour, const std::string& path) {
        loading_model = slot;
        pdbfile_type = flavour;
        pdb_file.status = 2;
        pdb_file.directory = "./Strandweave";
        pdb_file.selected = path;
        testing::internal::CaptureStderr();
        const int r = load_pdb_model();
        testing::internal::GetCapturedStderr();
        return r;
    }

    std::string old_cwd, dir;
    frame_t* model = nullptr;
    test_ui shown;
    // These references are bound to members of shown, so shown has to be declared before them:
    // members are initialised in order of declaration.
    std::vector<std::string>& messages = shown.messages;
    std::vector<std::string>& questions = shown.questions;
    int& answer = shown.answer;
};

TEST_F(PdbLoad, StandardFileGivesTheModelBack) {
    const std::string path = write_std("hairpin.std.pdb");
    ASSERT_EQ(load(1, PDB_STANDARD, path), 1) << (messages.empty() ? "" : messages[0]);
    // Slot 1 was empty, so there was nothing to replace and nothing to ask.
    EXPECT_TRUE(questions.empty());
    frame_t* b = current_frame(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(nBPL[1], 1);
    EXPECT_EQ(b->source, 2);
    EXPECT_EQ(b->has_3D, 1);
    EXPECT_EQ(b->has_2D, 1);
    // The source model has three pairs, but a model read as new from the file starts with none.
    EXPECT_EQ(b->npairs, 0);
    EXPECT_EQ(b->len, model->len);
    EXPECT_EQ(std::string(b->sequence.data(), b->len), std::string(model->sequence.data(), model->len));
    EXPECT_STREQ(b->name, "hairpin.std.pdb");
    EXPECT_EQ(stringB, "ModelB: 'hairpin.std.pdb'(PDB)");
    for (int i = 1; i <= b->len; i++) {
        const nuc_rec& x = model->nucs[i];
        const nuc_rec& y = b->nucs[i];
        ASSERT_EQ(x.atom_count, y.atom_count);
        for (int a = 0; a < x.atom_count; a++) {
            for (int c = 0; c < 3; c++) {
                // The file holds coordinates to three decimals, so rounding moves a position by at
                // most about 0.0005. The local coordinates get ten times the tolerance of the
                // positions.
                EXPECT_NEAR(y.atoms[a].pos[c], x.atoms[a].pos[c], 0.001) << i << " " << x.atoms[a].name;
                EXPECT_NEAR(y.atoms[a].loc[c], x.atoms[a].loc[c], 0.01) << i << " " << x.atoms[a].name;
            }
        }
    }
    // The typed path is linked into the store by its absolute path.
    char target[PATH_MAX] = {};
    // readlink writes no terminating zero; the zeroed buffer and the one byte held back supply it.
    // The relative path works because the test runs inside its own tree.
    ASSERT_GT(readlink("Strandweave/PDBfiles/standard/hairpin.std.pdb", target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), path);
    EXPECT_EQ(BPL_source_path[1], path);
    EXPECT_EQ(model_source[1], slot_source::pdb);
    using change = std::pair<int, slot_change>;
    EXPECT_EQ(shown.changes, std::vector<change>{change(1, slot_change::loaded)});
}

// The sample tree holds a file of every flavour (made by
// tools/make_sample_pdbs from the sample hairpin.bpl); each loads from its
// sample list into model B as the hairpin, chain and bases whole.
TEST_F(PdbLoad, TheSampleFileOfEveryFlavourLoads) {
    const struct {
        int flavour;
        const char *folder, *name;
    } samples[] = {{PDB_TINKER, "tinker", "hairpin_stem6.tinker.pdb"},
                   {PDB_MSI, "msi", "hairpin_stem6.msi.pdb"},
                   {PDB_STANDARD, "standard", "hairpin_stem6.std.pdb"},
                   {PDB_AMBER, "amber", "hairpin_stem6.amber.pdb"}};
    const std::string tree = source_dir() + "/samples";
    for (const auto& k : samples) {
        SCOPED_TRACE(k.name);
        // The one file of its flavour's folder: what the sample list offers.
        std::vector<std::string> listed;
        for (const auto& e : fs::directory_iterator(tree + "/PDBfiles/" + k.folder))
            listed.push_back(e.path().filename());
        // Comparing the whole list also fails on a stray second file, and with a single entry the
        // unspecified order of directory_iterator does not matter.
        EXPECT_EQ(listed, std::vector<std::string>{k.name});
        // Empties the slot before each flavour, so the model checked below cannot be the one left
        // by the previous pass.
        delete_model(1);
        loading_model = 1;
        pdbfile_type = k.flavour;
        pdb_file.status = 1;
        pdb_file.directory = tree;
        // With status 1 the selection is a bare file name, and the loader finds the flavour's
        // folder below the given directory.
        pdb_file.selected = k.name;
        testing::internal::CaptureStderr();
        const int loaded = load_pdb_model();
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(loaded, 1) << (messages.empty() ? "" : messages.back());
        const frame_t* b = current_frame(1);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->has_3D, 1);
        EXPECT_EQ(std::string(b->sequence.data(), b->len), "GGACUCGAAAGAGUCC");
    }
}

TEST_F(PdbLoad, SameSequenceReplacesOnlyTheNucleotides) {
    const std::string path = write_std("same.std.pdb");
    // Move the model in the file: every atom 3 Å along x.
    std::string text, moved;
    text = read_file_text(path);
    for (const std::string& l : split_lines(text)) {
        if (is_atom_record(l)) {
            float xyz[3];
            get_pdb_coords(l, xyz);
            xyz[0] += 3.0f;
            char buf[16];
            std::snprintf(buf, sizeof buf, "%8.3f", xyz[0]);
            // x fills the 8 characters from offset 30 to 37. The new text has the same width, so
            // y, z and all later columns stay in place.
            moved += l.substr(0, 30) + buf + l.substr(38) + "\n";
        } else {
            moved += l + "\n";
        }
    }
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the load reads it.
    std::ofstream(path, std::ios::binary) << moved;
    frame_t* a = current_frame(0);
    // The coordinate is copied now because the load writes into this same frame; read afterwards,
    // it would already be the moved value.
    const float x0 = a->basepos(0, 5)[0];
    const int npairs = a->npairs;
    ASSERT_EQ(load(0, PDB_STANDARD, path), 1);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Model A exists! Replace it?");
    EXPECT_EQ(current_frame(0), a);  // the same frame, its pairs kept
    EXPECT_EQ(a->npairs, npairs);
    EXPECT_NEAR(a->basepos(0, 5)[0], x0 + 3.0f, 0.001);
    EXPECT_STREQ(a->name, "same.std.pdb");
    EXPECT_EQ(stringA, "ModelA: 'same.std.pdb'(PDB)");
    EXPECT_EQ(model_source[0], slot_source::pdb);
}

TEST_F(PdbLoad, OtherBasesOfTheSameLengthMakeANewModel) {
    // The file has to be written before the model's last base is changed, so that it keeps the A.
    // Both sequences are still 12 long, which leaves the comparison of bases to tell them apart.
    const std::string path = write_std("other.std.pdb");
    // Model A now ends in G, the file in A.
    model->sequence[11] = 'G';
    ASSERT_EQ(load(0, PDB_STANDARD, path), 1);
    ASSERT_EQ(messages.size(), 1u);
    // The number is the index into sequence, counted from 0: 11 is the twelfth base.
    EXPECT_EQ(messages[0], ":Unequal bases (G A) at residue 11");
    EXPECT_NE(current_frame(0), nullptr);
    EXPECT_EQ(current_frame(0)->source, 2);
    // No pairs shows that a new model was made; a coordinate-only reload would have kept the three
    // of model A.
    EXPECT_EQ(current_frame(0)->npairs, 0);
}

TEST_F(PdbLoad, RefusalsLeaveTheSlotAsItWas) {
    const std::string good = write_std("good.std.pdb");
    const std::string text = read_file_text(good);
    // Chain B from residue 7 on.
    std::string two_chains;
    for (std::string l : split_lines(text)) {
        // Offset 21 is the chain column. Residues 1 to 6 stay in chain A, 7 to 12 become chain B.
        if (is_atom_record(l) && get_res_no(l) >= 7) l[21] = 'B';
        two_chains += l + "\n";
    }
    std::string no_atom = text;
    // Only the first match is renamed, so a single unknown atom must be enough to refuse the file.
    // The replacement is as long as the original and keeps the columns aligned.
    no_atom.replace(no_atom.find(" O4* "), 5, " X4* ");
    const struct {
        const char* what;
        int flavour;
        std::string text;
        int answer;
        // Null when no message is expected: answering no is a choice of the user, not an error.
        const char* message;
    } cases[] = {
        {"two chains", PDB_STANDARD, two_chains, 1, "Number of chains > 1."},
        {"an atom the form lacks", PDB_STANDARD, no_atom, 1, "Std2mis error"},
        {"'*' names read as msi", PDB_MSI, text, 1, "read_pdb error: nuc=G,atom_no=1,aname=O5*,nname=O5*,nuc_cnt=1\nFile "},
        {"no to the question", PDB_STANDARD, text, 0, nullptr},
    };
    frame_t* a = current_frame(0);
    // A copy, not a reference, so that it can show any change the loads make to the frame's
    // nucleotides.
    const std::vector<nuc_rec> nucs = a->nucs;
    const std::string source = BPL_source_path[0];
    const std::string title_a = stringA;
    // Marker values for slot data that a load could reset. They have to outlive every refusal
    // below.
    M3D_name[0] = "kept.3dm";
    BPL_description[0] = {"# kept\n"};
    shown.changes.clear();
    for (const auto& c : cases) {
        messages.clear();
        answer = c.answer;
        const std::string path = dir + "/bad.pdb";
        std::ofstream(path, std::ios::binary) << c.text;
        EXPECT_EQ(load(0, c.flavour, path), 0) << c.what;
        EXPECT_EQ(current_frame(0), a) << c.what;
        EXPECT_EQ(nBPL[0], 1) << c.what;
        // Compared byte by byte and without a tolerance: a refused load may not even rewrite the
        // coordinates with rounded ones.
        EXPECT_EQ(std::memcmp(a->nucs.data(), nucs.data(), nucs.size() * sizeof(nuc_rec)), 0) << c.what;
        EXPECT_EQ(BPL_source_path[0], source) << c.what;
        EXPECT_EQ(BPL_source_type[0], 2) << c.what;
        EXPECT_EQ(stringA, title_a) << c.what;
        EXPECT_EQ(M3D_name[0], "kept.3dm") << c.what;
        EXPECT_EQ(BPL_description[0], std::vector<std::string>{"# kept\n"}) << c.what;
        EXPECT_EQ(model_source[0], slot_source::bpl) << c.what;
        EXPECT_TRUE(shown.changes.empty()) << c.what;
        // The loader makes this directory in the working tree when it links a file, as the first
        // test of this fixture relies on, so its absence shows that a refusal comes before the
        // linking.
        EXPECT_FALSE(fs::exists("Strandweave")) << c.what;  // nothing linked into the working tree
        if (c.message) {
            ASSERT_FALSE(messages.empty()) << c.what;
            EXPECT_NE(messages.back().find(c.message), std::string::npos) << c.what << ": " << messages.back();
            EXPECT_NE(messages.back().find("bad.pdb"), std::string::npos) << messages.back();
        }
    }
    // A missing file.
    messages.clear();
    EXPECT_EQ(load(0, PDB_MSI, dir + "/none.pdb"), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "'temp' PDB file '" + dir + "/none.pdb' non-existent!");
}

// Refusals name the residue at fault as the file numbers it: one short of
// atoms (read before together with the next one, and loaded), a modified
// base, a protein.
TEST_F(PdbLoad, MessagesNameTheResidueAtFault) {
    const std::string text = read_file_text(write_std("good.std.pdb"));
    std::string short5, psu;  // residue 5 keeps its first five atoms; residue 11 (U) is PSU
    int kept5 = 0, first5_line = 0, first11_line = 0, line_no = 0;
    for (const std::string& l : split_lines(text)) {
        line_no++;
        if (is_atom_record(l) && get_res_no(l) == 5) {
            // Drops the sixth and later atoms of residue 5. The line number is taken at its first
            // atom, before anything is dropped, so it is valid in the shortened text as well.
            if (++kept5 > 5) continue;
            if (!first5_line) first5_line = line_no;
        }
        short5 += l + "\n";
    }
    line_no = 0;
    for (std::string l : split_lines(text)) {
        line_no++;
        if (is_atom_record(l) && get_res_no(l) == 11) {
            if (!first11_line) first11_line = line_no;
            // Residue name and atom name are overwritten within their fixed columns, offsets 17 to
            // 19 and 12 to 15. No line is added or removed, so first11_line also holds for the
            // changed text.
            l.replace(17, 3, "PSU");
            if (get_atom_name(l) == "H5") l.replace(12, 4, " H1 ");  // on N1, C5 bears the ribose
        }
        psu += l + "\n";
    }
    std::string protein;
    const char* const residues[][2] = {{"ALA", "N"}, {"ALA", "CA"}, {"ALA", "C"}, {"ALA", "O"},
                                       {"ALA", "CB"}, {"GLY", "N"}, {"GLY", "CA"}, {"GLY", "C"}};
    for (int k = 0; k < 8; k++) {
        char line[100];
        // The first five atoms belong to residue 1 (ALA), the last three to residue 2 (GLY). The
        // message expected below names only residue 1.
        std::snprintf(line, sizeof line, "ATOM  %5d  %-3s %3s A%4d    %8.3f%8.3f%8.3f  1.00  0.00\n", k + 1,
                      residues[k][1], residues[k][0], k < 5 ? 1 : 2, 1.0 * k, 2.0, 3.0);
        protein += line;
    }
    protein += "TER\n";
    const std::string no_rna =
        "The file holds no RNA chain this program can read: its residue 1 is 'ALA', not one of A, C, G, U.\n"
        "File '";
    const struct {
        const char* what;
        int flavour;
        std::string text;
        std::string message;
    } cases[] = {
        {"residue 5 short of atoms", PDB_STANDARD, short5,
         "Residue 5 (A) lacks the atom C5'.\nFile '" + dir + "/bad.pdb', line " + std::to_string(first5_line) + "."},
        {"a modified base", PDB_STANDARD, psu,
         "PDB file not acceptable.\nResidue 11 'PSU' is not one of A, C, G, U.\nFile '" + dir + "/bad.pdb', line " +
             std::to_string(first11_line) + "."},
        {"a protein", PDB_STANDARD, protein, no_rna},
        {"a protein read as msi", PDB_MSI, protein, no_rna},
    };
    for (const auto& c : cases) {
        messages.clear();
        // The same file is overwritten for each case, so the path in the expected messages never
        // changes, only the line number.
        std::ofstream(dir + "/bad.pdb", std::ios::binary) << c.text;
        EXPECT_EQ(load(0, c.flavour, dir + "/bad.pdb"), 0) << c.what;
        EXPECT_EQ(current_frame(0), model) << c.what;
        // Exactly one message: the residue at fault must not be followed by a second, more general
        // complaint.
        ASSERT_EQ(messages.size(), 1u) << c.what;
        EXPECT_NE(messages[0].find(c.message), std::string::npos) << c.what << ":\n" << messages[0];
    }
}

// A real PDB reader takes the written standard files: residues, atom names
// and coordinates of every frame of every sample model.
TEST(PdbGemmi, ReadsTheStandardFilesOfTheSampleModels) {
    int files = 0;
    for (const auto& e : fs::directory_iterator(source_dir() + "/samples/BPLfiles")) {
        frame_t* f0 = load_bpl_path(e.path().string());
        ASSERT_NE(f0, nullptr) << e.path();
        for (int h = 0; h < nBPL[0]; h++) {
            frame_t* f = &Model[0][h];
            // A frame without 3D has no coordinates to write and does not count as a file.
            if (!f->has_3D) continue;
            // The frame number in the name keeps the frames of one sample from overwriting each
            // other's file.
            const std::string out = output_dir() + "/gemmi_" + e.path().stem().string() + "_" +
                                    std::to_string(h) + ".std.pdb";
            const color_segment_rec all{1, static_cast<short>(f->len), {}, {}, {}};
            ASSERT_EQ(mk_biosym_pdb_file(out, f, &all, 1, PDB_TYPE_STD), 1) << out;
            std::string dump, err;
            ASSERT_TRUE(gemmi_atom_lines(out, &dump, &err)) << err;
            std::ostringstream want;
            want << frame_atom_lines(*f, 'A');
            // One ion fewer than there are nucleotides, numbered on from the last residue: a frame
            // of 16 expects ions 17 to 31. The entries end in a space instead of a newline, to
            // match the trimmed ion lines collected below.
            for (int k = 1; k < f->len; k++) want << "I " << f->len + k << " het Na+ ";
            std::string got = dump;
            // The ion lines: compare their chain, number and names only.
            std::string atoms_part, ions_part;
            for (const std::string& l : split_lines(got)) {
                // Cuts just after the space that follows "Na+", which leaves out the ion's
                // coordinates.
                if (l.compare(0, 2, "I ") == 0) ions_part += l.substr(0, l.find("Na+") + 4);
                else atoms_part += l + "\n";
            }
            std::string want_s = want.str();
            // Splits the expected text at the first ion. A frame of one nucleotide has none: find
            // then gives npos, the atom part is the whole text and the ion part is empty.
            const size_t ions_at = want_s.find("I ");
            EXPECT_EQ(atoms_part, want_s.substr(0, ions_at)) << out;
            EXPECT_EQ(ions_part, ions_at == std::string::npos ? "" : want_s.substr(ions_at)) << out;
            files++;
        }
    }
    // Without a lower bound the test would pass when the sample directory is empty or no frame has
    // 3D.
    EXPECT_GE(files, 7);
    // This test does not use the fixture, so it empties slot 0 itself for the tests that follow.
    delete_model(0);
}

}  // namespace
