// The snapshot command with fake programs on PATH, and the description text
// of a slot's BPL file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "shell/small_commands.h"
#include "support/test_support.h"

namespace {

// PATH replaced for one test.
struct path_override {
    explicit path_override(const std::string& path) : saved(std::getenv("PATH") ? std::getenv("PATH") : "") {
        setenv("PATH", path.c_str(), 1);
    }
    ~path_override() { setenv("PATH", saved.c_str(), 1); }
    std::string saved;
};

}  // namespace

TEST(SmallCommands, SnapshotStartsTheProgramOnPathOnceWithNoArguments) {
    const std::string dir = fresh_dir("snapshot_bin");
    const std::string log = dir + "/calls";
    // It records its arguments and fails: the status is not used.
    std::ofstream(dir + "/snapshot") << "#!/bin/sh\necho \"$#:$*\" >> '" << log << "'\nexit 3\n";
    chmod((dir + "/snapshot").c_str(), 0755);
    test_ui shown;
    shown.record();
    {
        path_override p(dir + ":/usr/bin:/bin");
        snapshot_cmnd();
    }
    EXPECT_EQ("0:\n", read_file_text(log));
    EXPECT_TRUE(shown.messages.empty());
}

TEST(SmallCommands, SnapshotNotOnPathIsReported) {
    const std::string dir = fresh_dir("snapshot_none");
    test_ui shown;
    shown.record();
    interactive_mode_flag = 1;  // a dialog, recorded
    {
        path_override p(dir);
        snapshot_cmnd();
    }
    interactive_mode_flag = 0;
    EXPECT_EQ(std::vector<std::string>{"'snapshot' could not be started."}, shown.messages);
}

TEST(SmallCommands, DescriptionTextOfASlot) {
    BPL_description[0].clear();
    EXPECT_EQ("", bpl_description_text(0));
    // Sixty lines, all shown, in order.
    std::string all;
    for (int k = 1; k <= 60; k++) {
        BPL_description[0].push_back("# line " + std::to_string(k) + "\n");
        all += BPL_description[0].back();
    }
    EXPECT_EQ(all, bpl_description_text(0));
    // The tecto monomer panel shows slot C's.
    BPL_description[2] = {"# tecto\n"};
    EXPECT_EQ("# tecto\n", bpl_description_text(2));
    BPL_description[0].clear();
    BPL_description[2].clear();
}
