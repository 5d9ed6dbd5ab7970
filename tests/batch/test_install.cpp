// The install: both programs, their trees and the manual pages under a
// prefix outside the checkout, run from there with none of the four
// configuration variables set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {
// A fresh folder outside the checkout, removed with the object.
struct temp_folder {
    std::string path = (fs::temp_directory_path() / "sw_install.XXXXXX").string();
    temp_folder() {
        if (!mkdtemp(path.data())) path.clear();
    }
    ~temp_folder() {
        if (!path.empty()) fs::remove_all(path);
    }
};
}  // namespace

TEST(Install, InstalledProgramsRunOnTheirOwnTrees) {
    const temp_folder tmp;
    ASSERT_FALSE(tmp.path.empty());
    const std::string root = tmp.path, prefix = root + "/prefix", work = root + "/work";
    const std::string tree = prefix + "/share/strandweave";
    std::string out, err;
    ASSERT_EQ(0, run_capture(std::string(SW_CMAKE_COMMAND) + " --install " + build_dir() + " --prefix " + prefix,
                             &out, &err))
        << out << err;

    for (const char* program : {"/bin/strandweave", "/bin/strandweave_batch", "/share/strandweave/tinker/bin/minimize"})
        EXPECT_EQ(0, access((prefix + program).c_str(), X_OK)) << program;
    for (const char* page : {"strandweave.1", "strandweave_batch.1"}) {
        EXPECT_EQ(read_file_text(source_dir() + "/docs/man/" + page),
                  read_file_text(prefix + "/share/man/man1/" + page))
            << page;
    }
    // The install built the reference nucleotides into its own tree.
    EXPECT_TRUE(fs::exists(tree + "/data/default/residue.dir/adenine.refdata"));
    EXPECT_TRUE(fs::exists(tree + "/samples/BPLfiles/cloverleaf.bpl"));

    // The sample, modelled and refined by the installed programs alone.
    fs::create_directory(work);
    const std::string bare = "cd " + work + " && env -u KEL_RNA_ROOT -u KEL_RNA_CONTEXT -u TINKER_DIR -u SAMPLE_DIR ";
    EXPECT_EQ(0, run_capture(bare + prefix + "/bin/strandweave_batch " + tree + "/samples/BPLfiles/cloverleaf.bpl -o std",
                             nullptr, &err))
        << err;
    EXPECT_TRUE(fs::exists(work + "/cloverleaf_cloverleaf.std.pdb")) << err;
    EXPECT_EQ(0, run_capture(bare + prefix + "/bin/strandweave_batch " + tree + "/samples/BPLfiles/hairpin.bpl -global",
                             nullptr, &err))
        << err;
    EXPECT_EQ(std::string::npos, err.find("Refinement failed")) << err;

    // The interactive program takes the batch branch with the same defaults;
    // a variable that is set wins over them.
    EXPECT_EQ(0, run_capture(bare + prefix + "/bin/strandweave -u", &out, &err)) << err;
    EXPECT_NE(std::string::npos, out.find("STAND-ALONE")) << out;
    fs::create_directories(root + "/own/default/help.dir/Topics");
    std::ofstream(root + "/own/default/help.dir/Topics/stand_alone") << "OWN USAGE\n";
    EXPECT_EQ(0, run_capture(bare + "KEL_RNA_ROOT=" + root + "/own " + prefix + "/bin/strandweave_batch -u", &out,
                             &err))
        << err;
    EXPECT_EQ("OWN USAGE\n", out);
}
