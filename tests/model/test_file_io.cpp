// The shared file mechanics: line ends, whole-file reads that never block,
// atomic writes under any valid name, folder making.
#include "model/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "support/test_support.h"

TEST(FileIo, SplitLinesTakesLfCrlfAndNoFinalNewline) {
    struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"a\rb\n", {"a\rb"}},  // a lone CR is no line end
    };
    for (const auto& c : cases) EXPECT_EQ(split_lines(c.text), c.lines) << c.text;
}

TEST(FileIo, ReadRefusesFoldersAndFifosWithoutBlocking) {
    const std::string dir = fresh_dir("file_io_read");
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string text, err;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(read_file(fifo, &text, &err));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    EXPECT_EQ(err, "not a regular file");
    EXPECT_FALSE(read_file(dir, &text, &err));
    EXPECT_FALSE(read_file(dir + "/missing", &text, &err));
    EXPECT_EQ(err, "No such file or directory");
    EXPECT_FALSE(is_regular_file(fifo));
    EXPECT_TRUE(path_exists(fifo));
}

TEST(FileIo, AtomicWriteReplacesWholeAndTakesTheLongestNames) {
    const std::string dir = fresh_dir("file_io_write");
    // 255 bytes is the longest name a folder entry takes.
    for (const std::string& name : {std::string("plain.txt"), std::string(255, 'n')}) {
        const std::string path = dir + "/" + name;
        std::string err;
        ASSERT_TRUE(write_file_atomic(path, std::string("first"), &err)) << err;
        ASSERT_TRUE(write_file_atomic(path, std::string("second"), &err)) << err;
        std::string back;
        ASSERT_TRUE(read_file(path, &back));
        EXPECT_EQ(back, "second");
    }
    // Nothing but the two targets is left in the folder.
    std::string out, errs;
    run_capture("ls -A '" + dir + "' | wc -l", &out, &errs);
    EXPECT_EQ(std::stoi(out), 2);
    std::string err;
    EXPECT_FALSE(write_file_atomic(dir + "/missing/x", std::string("x"), &err));
    EXPECT_EQ(err, "No such file or directory");
    EXPECT_TRUE(write_file_atomic("file_io_relative.txt", std::string("x"), &err)) << err;
}

TEST(FileIo, MakeFoldersMakesEachLevelAndRefusesAFile) {
    const std::string dir = fresh_dir("file_io_dirs");
    std::string err;
    EXPECT_TRUE(make_folders(dir + "/a/b/c", &err)) << err;
    struct stat st;
    EXPECT_EQ(stat((dir + "/a/b/c").c_str(), &st), 0);
    EXPECT_TRUE(make_folder(dir + "/a", &err));  // an existing folder is fine
    ASSERT_TRUE(write_file_atomic(dir + "/f", std::string("x"), &err));
    EXPECT_FALSE(make_folder(dir + "/f", &err));
    EXPECT_EQ(err, "Not a directory");
}
