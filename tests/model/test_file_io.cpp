// The shared file mechanics: line ends, whole-file reads that never block,
// atomic writes under any valid name, folder making.
#include "model/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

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

// A new file is made whole and never replaces one, even by a writer that
// names it at the same moment: of eight, exactly one wins.
TEST(FileIo, NewFileNeverReplacesOne) {
    const std::string dir = fresh_dir("file_io_new");
    const std::string path = dir + "/list.dhc_0";
    std::string err;
    bool exists = true;
    ASSERT_TRUE(write_file_new(path, "first\n", &err, &exists)) << err;
    EXPECT_FALSE(exists);
    EXPECT_FALSE(write_file_new(path, "second\n", &err, &exists));
    EXPECT_TRUE(exists);
    EXPECT_EQ(err, "File exists");
    EXPECT_EQ(read_file_text(path), "first\n");
    EXPECT_FALSE(write_file_new(dir + "/missing/x", "x", &err, &exists));
    EXPECT_FALSE(exists);

    const std::string raced = dir + "/raced";
    std::atomic<int> wins{0};
    std::vector<std::thread> writers;
    for (int k = 0; k < 8; k++)
        writers.emplace_back([&, k] { wins += write_file_new(raced, std::string(4096, char('a' + k)), nullptr); });
    for (std::thread& t : writers) t.join();
    EXPECT_EQ(wins, 1);
    const std::string won = read_file_text(raced);
    EXPECT_EQ(won, std::string(4096, won[0]));
    // Nothing but the two files is left in the folder.
    std::string out, errs;
    run_capture("ls -A '" + dir + "' | wc -l", &out, &errs);
    EXPECT_EQ(std::stoi(out), 2);
}
