// Folder listings into memory: "." and "..", counts added to, prefixes, a
// missing folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "shell/dir_listings.h"
#include "support/test_support.h"

namespace {
// Each test fills a fresh temporary folder, lists it into a names vector and a counter, and
// compares both. printDirectory leaves out "." and ".." while printMaskedDirectory keeps them when
// the prefix matches. Both append and add, so a caller wanting only the new listing must clear the
// vector and the counter first. They return 1 for a folder that was read and 0 for a missing one.
std::string make_folder(const std::vector<std::string>& files) {
    std::string dir = output_dir() + "/listing_XXXXXX";
    if (!mkdtemp(&dir[0])) return "";
    for (const std::string& f : files) {
        FILE* fp = std::fopen((dir + "/" + f).c_str(), "w");
        if (fp) std::fclose(fp);
    }
    return dir;
}

std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}
}  // namespace

TEST(DirListings, EmptyFolderAddsNothingAndKeepsTheCount) {
    const std::string dir = make_folder({});
    std::vector<std::string> names = {"kept"};
    int count = 5;
    EXPECT_EQ(1, printDirectory(dir, &names, &count));
    EXPECT_EQ(std::vector<std::string>{"kept"}, names);
    EXPECT_EQ(5, count);
}

TEST(DirListings, NamesAreAppendedAndCountedOnTopOfTheOldCount) {
    // Four entries are added here, since the hidden file and the subfolder count too: 2 + 4 = 6,
    // while names grows from 1 to 5.
    const std::string dir = make_folder({"b.bpl", "a.bpl", ".hidden"});
    mkdir((dir + "/sub").c_str(), 0755);
    std::vector<std::string> names = {"kept"};
    int count = 2;
    EXPECT_EQ(1, printDirectory(dir, &names, &count));
    EXPECT_EQ(6, count);
    ASSERT_EQ(5u, names.size());
    EXPECT_EQ("kept", names[0]);
    // A directory is read in no fixed order, so the part after "kept" is sorted before comparing.
    EXPECT_EQ((std::vector<std::string>{".hidden", "a.bpl", "b.bpl", "sub"}),
              sorted({names.begin() + 1, names.end()}));
}

TEST(DirListings, MissingFolderReturnsZeroAndWritesNothing) {
    std::vector<std::string> names;
    int count = 3;
    EXPECT_EQ(0, printDirectory(output_dir() + "/no_such_folder", &names, &count));
    EXPECT_EQ(0, printMaskedDirectory(output_dir() + "/no_such_folder", &names, "", &count));
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(3, count);
}

TEST(DirListings, PrefixMatchesTheStartOfANameOnly) {
    // "abc_10.dhc_2" also begins with "abc_1" and matches; "x_abc_1" has it too late and "abc_" is
    // too short.
    const std::string dir = make_folder({"abc_1.dhc_1", "abc_10.dhc_2", "x_abc_1", "abc_"});
    std::vector<std::string> names;
    int count = 0;
    EXPECT_EQ(1, printMaskedDirectory(dir, &names, "abc_1", &count));
    EXPECT_EQ((std::vector<std::string>{"abc_1.dhc_1", "abc_10.dhc_2"}), sorted(names));
    EXPECT_EQ(2, count);

    // An empty prefix matches every entry, "." and ".." included.
    names.clear();
    count = 0;
    EXPECT_EQ(1, printMaskedDirectory(dir, &names, "", &count));
    EXPECT_EQ((std::vector<std::string>{".", "..", "abc_", "abc_1.dhc_1", "abc_10.dhc_2", "x_abc_1"}),
              sorted(names));
    EXPECT_EQ(6, count);
}
