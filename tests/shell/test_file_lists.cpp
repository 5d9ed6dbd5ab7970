// File lists without a display: what each list shows and where it reads,
// what each button does, the listings and their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "model/dir_paths.h"
#include "model/model_store.h"
#include "model/pdb_reader.h"
#include "shell/command_registry.h"
#include "shell/file_lists.h"
#include "support/test_support.h"

namespace {
// Checks the path from a file list to its loader in stages: a kind and a sample flag give the
// folder, labels and loader name, a button gives an outcome, and applying that outcome fills a
// descriptor and calls the loader registered under the name. The folder readers are tested beside
// it, and they leave their result in the shared seqfile_names and filecount. User folders are
// relative to the working directory, while sample and help folders hang from SAMPLE_DIR and
// HELP_DIR, so the fixture sets all three before each test.
bool is_dir(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void touch(const std::string& p) {
    FILE* f = std::fopen(p.c_str(), "w");
    if (f) std::fclose(f);
}

// A private working folder, made current for the test.
class FileLists : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = output_dir() + "/file_lists_XXXXXX";
        // mkdtemp replaces the six X's in place, so dir_ holds the real folder name afterwards. A
        // failed assertion in SetUp keeps the test body from running in the wrong folder.
        ASSERT_NE(nullptr, mkdtemp(&dir_[0]));
        ASSERT_EQ(0, chdir(dir_.c_str()));
        // These two are only assigned, not created; a test that needs entries there makes the
        // folders itself, and the others rely on their absence.
        SAMPLE_DIR = dir_ + "/samples";
        HELP_DIR = dir_ + "/help";
    }
    void TearDown() override { (void)chdir(output_dir().c_str()); }
    std::string dir_;
};
}  // namespace

TEST_F(FileLists, FolderTitlesLabelsDirectoryButtonsAndLoaderOfEveryList) {
    SAMPLE_DIR = "/s";
    HELP_DIR = "/h";
    const char* user = "Selection\n(new file entry: use MODEL A)";
    // flavour goes into pdbfile_type and makes a difference only in the pdb rows; sample is the
    // second argument of file_list_spec_of.
    struct row {
        file_list_kind kind;
        int sample, flavour;
        file_list_spec want;
    };
    using K = file_list_kind;
    // The directory is not always the listed folder: the bpl and pdb rows have the root above it,
    // the others the folder itself. An empty apply label marks a list with one button. For pdb,
    // flavours 0 to 3 pick the tinker, msi, standard and amber folders, so sample 1 with flavour 2
    // gives "/s/PDBfiles/standard".
    const std::vector<row> rows = {
        {K::bpl, 0, 0, {K::bpl, "./Strandweave/BPLfiles", "User BPL Files", user, "./Strandweave", "MODEL A", "MODEL B", "load_BPL_file"}},
        {K::bpl, 1, 0, {K::bpl, "/s/BPLfiles", "Sample BPL Files", "Selection", "/s", "MODEL A", "MODEL B", "load_BPL_file"}},
        {K::model, 0, 0, {K::model, "./Strandweave/3DModels", "User A/B 3D Model Files", "Model selection:", "./Strandweave/3DModels", "MODEL A", "MODEL B", "load_model"}},
        {K::model, 1, 0, {K::model, "/s/3DModels", "Sample A/B 3D Model Files", "Model selection:", "/s/3DModels", "MODEL A", "MODEL B", "load_model"}},
        {K::tecto_model, 0, 0, {K::tecto_model, "./Strandweave/Tecto3DModels", "User TECTO 3D Model Files", "Model selection:", "./Strandweave/Tecto3DModels", "OK", "", "load_TECTOmodel"}},
        {K::tecto_model, 1, 0, {K::tecto_model, "/s/Tecto3DModels", "Sample TECTO 3D Model Files", "Model selection:", "/s/Tecto3DModels", "OK", "", "load_TECTOmodel"}},
        {K::pdb, 0, 0, {K::pdb, "./Strandweave/PDBfiles/tinker", "(TINKER format) PDB Files", user, "./Strandweave", "MODEL A", "MODEL B", "load_pdb_model"}},
        {K::pdb, 0, 1, {K::pdb, "./Strandweave/PDBfiles/msi", "(MSI format PDB Files", user, "./Strandweave", "MODEL A", "MODEL B", "load_pdb_model"}},
        {K::pdb, 1, 2, {K::pdb, "/s/PDBfiles/standard", "(STANDARD format) PDB Files", user, "/s", "MODEL A", "MODEL B", "load_pdb_model"}},
        {K::pdb, 0, 3, {K::pdb, "./Strandweave/PDBfiles/amber", "(AMBER format) PDB Files", user, "./Strandweave", "MODEL A", "MODEL B", "load_pdb_model"}},
        {K::tpl, 0, 0, {K::tpl, "./Strandweave/TPLfiles", "User TPL Files", "Selection\n(new file entry: use NEW)", "./Strandweave/TPLfiles", "DISPLAY", "APPLY", "load_TPL_file"}},
        {K::tpl, 1, 0, {K::tpl, "/s/TPLfiles", "Sample TPL Files", "Selection", "/s/TPLfiles", "DISPLAY", "APPLY", "load_TPL_file"}},
        {K::topic, 0, 0, {K::topic, "/h/Topics", "Help Topic Files", "Select Topic", "/h/Topics", "OK", "", "read_topic_file"}},
    };
    for (const row& r : rows) {
        // The flavour reaches file_list_spec_of through this global, not as an argument, so it has
        // to be set before the call.
        pdbfile_type = r.flavour;
        const file_list_spec got = file_list_spec_of(r.kind, r.sample);
        SCOPED_TRACE(r.want.title);
        EXPECT_EQ(r.want.folder, got.folder);
        EXPECT_EQ(r.want.title, got.title);
        EXPECT_EQ(r.want.selection_label, got.selection_label);
        EXPECT_EQ(r.want.directory, got.directory);
        EXPECT_EQ(r.want.ok_label, got.ok_label);
        EXPECT_EQ(r.want.apply_label, got.apply_label);
        EXPECT_EQ(std::string(r.want.loader), got.loader);
    }
}

TEST_F(FileLists, ButtonsChooseTheSlotTheTplFlagsAndWhetherTheDialogGoes) {
    using K = file_list_kind;
    using R = dialog_reason;
    // status is 2 for no_match and 1 for the other reasons. A -1 in display or apply stands in the
    // rows whose choice gives that flag no value of 0 or 1.
    struct row {
        K kind;
        R reason;
        bool load;
        int status, slot, tecto, display, apply;
        bool destroy;
    };
    // A name that matches no entry is still loaded, into the same slot as ok. Slot 0 is model A, 1
    // is model B and 2 belongs to the tecto models. Thus apply means slot 1 for bpl and pdb, but
    // for tecto_model it keeps slot 2, sets display 0 and apply 1, and closes the dialog.
    const std::vector<row> rows = {
        {K::bpl, R::ok, true, 1, 0, 0, -1, -1, false},
        {K::bpl, R::apply, true, 1, 1, 0, -1, -1, false},  // model B, dialog stays
        {K::bpl, R::no_match, true, 2, 0, 0, -1, -1, false},
        {K::pdb, R::apply, true, 1, 1, 0, -1, -1, false},
        {K::model, R::ok, true, 1, 0, 0, -1, -1, false},
        {K::tpl, R::ok, true, 1, 0, 1, 1, 0, false},       // DISPLAY
        {K::tpl, R::apply, true, 1, 0, 1, 0, 1, true},     // APPLY builds and closes
        {K::tecto_model, R::ok, true, 1, 2, 1, -1, -1, false},
        {K::tecto_model, R::apply, true, 1, 2, 1, 0, 1, true},
        {K::tecto_model, R::no_match, true, 2, 2, 1, -1, -1, false},
        {K::topic, R::ok, true, 1, 0, 0, -1, -1, false},
        {K::bpl, R::other, false, 1, 0, 0, -1, -1, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(r.kind)) + "/" + std::to_string(static_cast<int>(r.reason)));
        const dialog_outcome o = dialog_choice(r.kind, r.reason);
        EXPECT_EQ(r.load, o.load);
        EXPECT_EQ(r.status, o.status);
        EXPECT_EQ(r.slot, o.loading_model);
        EXPECT_EQ(r.tecto, o.tecto_flag);
        EXPECT_EQ(r.display, o.display_flag);
        EXPECT_EQ(r.apply, o.apply_flag);
        EXPECT_EQ(r.destroy, o.destroy_dialog);
    }
}

namespace {
// The registry takes a plain function, which cannot capture locals, so the fake loader reports
// through these variables. The pointer is good only while the test's descriptor lives; the name is
// a copy and outlasts it.
file_list_rec* seen = nullptr;
std::string seen_name;
int seen_display = -1, seen_slot = -1;
void fake_tpl_loader(Widget, XtPointer client_data, XtPointer) {
    seen = static_cast<file_list_rec*>(client_data);
    seen_name = seen->selected;
    seen_display = seen->display_flag;
    // Reading the global during the call shows that the slot was already set when the loader
    // started.
    seen_slot = loading_model;
}
}  // namespace

TEST_F(FileLists, LoadersOfOtherUnitsAreFoundByNameAndGetTheDescriptor) {
    file_list_rec list;
    fill_descriptor(list, file_list_spec_of(file_list_kind::tpl, 0), nullptr);
    register_command("load_TPL_file", fake_tpl_loader);
    // The result is true here and also below, where no loader is registered, so it does not tell
    // whether a loader ran.
    EXPECT_TRUE(apply_dialog_outcome(list, dialog_choice(file_list_kind::tpl, dialog_reason::ok), "pair.tpl"));
    EXPECT_EQ(&list, seen);
    EXPECT_EQ("pair.tpl", seen_name);
    EXPECT_EQ(1, seen_display);
    EXPECT_EQ(1, tecto_flag);
    EXPECT_EQ(0, seen_slot);

    // Without the loader the choice is only reported.
    register_command("load_TPL_file", nullptr);
    // Cleared so that the pointer left by the first call cannot be taken for a second one.
    seen = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(apply_dialog_outcome(list, dialog_choice(file_list_kind::tpl, dialog_reason::apply), "x.tpl"));
    EXPECT_EQ(not_available_text("load_TPL_file") + "\n", testing::internal::GetCapturedStderr());
    EXPECT_EQ(nullptr, seen);
    // The flags of the APPLY choice reach the descriptor even though no loader is there to read
    // them.
    EXPECT_EQ(0, list.display_flag);
    EXPECT_EQ(1, list.apply_flag);
}

TEST_F(FileLists, ListingsSkipDotEntriesAndAMissingFolderGivesAnEmptyList) {
    // mkdir makes one level at a time, so the parent has to come first.
    mkdir(SAMPLE_DIR.c_str(), 0755);
    mkdir((SAMPLE_DIR + "/BPLfiles").c_str(), 0755);
    for (const char* f : {"b.bpl", "a.bpl", "C.bpl"}) touch(SAMPLE_DIR + "/BPLfiles/" + f);
    EXPECT_EQ(3, getBPLPaths(1));
    EXPECT_EQ(3, filecount);
    // Sorting a copy leaves the shared list as the reader filled it. Upper case comes before lower
    // case, hence "C.bpl" first.
    std::vector<std::string> names = seqfile_names;
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"C.bpl", "a.bpl", "b.bpl"}), names);

    // Never the names of an earlier listing.
    EXPECT_EQ(0, get3DModelPaths(1));
    EXPECT_TRUE(seqfile_names.empty());
    EXPECT_EQ(0, filecount);
    EXPECT_EQ(0, getBPLPaths(0));
    EXPECT_EQ(0, getPdbPaths(0));
    get_topic_files();
    EXPECT_EQ(0, filecount);
}

TEST_F(FileLists, TheUserTplListMakesItsFolderTheSampleListDoesNot) {
    // The sample list goes first to show that reading a missing folder does not create it. The
    // user call then has to make both levels, as the working folder starts empty, and still
    // returns 0.
    EXPECT_EQ(0, getTPLPaths(1));
    EXPECT_FALSE(is_dir(SAMPLE_DIR + "/TPLfiles"));
    EXPECT_EQ(0, getTPLPaths(0));
    EXPECT_TRUE(is_dir("./Strandweave/TPLfiles"));
    touch("./Strandweave/TPLfiles/two.tpl");
    EXPECT_EQ(1, getTPLPaths(0));
    EXPECT_EQ(std::vector<std::string>{"two.tpl"}, seqfile_names);
}

TEST_F(FileLists, NamesSortInByteOrder) {
    // Bytes must compare as unsigned: 0xc3 taken as a negative char would put the accented name
    // first instead of last. "1" precedes "10" because a name that is the start of another sorts
    // before it.
    std::vector<std::string> names = {"b", "a", "B", "_x", "10", "1", "\xc3\xa9", "Z"};
    std::sort(names.begin(), names.end(), name_comp);
    EXPECT_EQ((std::vector<std::string>{"1", "10", "B", "Z", "_x", "a", "b", "\xc3\xa9"}), names);
}

TEST_F(FileLists, LongNamesAndLargeFoldersAreListedWholeAndChosenWhole) {
    mkdir("./Strandweave", 0755);
    mkdir("./Strandweave/BPLfiles", 0755);
    const std::string long_name = std::string(120, 'n') + ".bpl";
    touch("./Strandweave/BPLfiles/" + long_name);
    for (int i = 0; i < 150; i++) touch("./Strandweave/BPLfiles/f" + std::to_string(i));
    // The 124-character name plus f0 to f149 make 151.
    EXPECT_EQ(151, getBPLPaths(0));
    EXPECT_NE(seqfile_names.end(), std::find(seqfile_names.begin(), seqfile_names.end(), long_name));

    // A chosen name of any length reaches the loader unchanged.
    file_list_rec list;
    fill_descriptor(list, file_list_spec_of(file_list_kind::topic, 0), nullptr);
    register_command("read_topic_file", fake_tpl_loader);
    apply_dialog_outcome(list, dialog_choice(file_list_kind::topic, dialog_reason::ok), long_name);
    EXPECT_EQ(long_name, seen_name);
    // The count comes from the BPL listing read above, although the descriptor is for topics: it
    // follows the last listing, not the descriptor's own folder.
    EXPECT_EQ(151, list.count);
}
