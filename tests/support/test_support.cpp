/*
 * Gives tests their paths, files, child processes and a replaceable program interface. Scratch
 * files go below the output folder, and names that carry the process id keep test programs running
 * in parallel apart. Environment defaults are set during static initialisation, so commands
 * started later through the shell inherit them. A test_ui object swaps the global interface hooks
 * and mode flag, and its destructor puts back what it changed.
 */
#include "support/test_support.h"

#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

std::string source_dir() { return SW_SOURCE_DIR; }
std::string output_dir() { return std::string(SW_BUILD_DIR) + "/test_output"; }
std::string build_dir() { return SW_BUILD_DIR; }

std::string fresh_dir(const std::string& name) {
    const std::string dir = output_dir() + "/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The programs and the data code under test read the repository's own trees
// unless the caller set the variables.
static const bool env_ready = [] {
    const std::string src = SW_SOURCE_DIR;
    // The final 0 means no overwrite, so a value already in the environment wins.
    setenv("KEL_RNA_ROOT", (src + "/data").c_str(), 0);
    setenv("KEL_RNA_CONTEXT", "default", 0);
    setenv("TINKER_DIR", (src + "/platform/tinker").c_str(), 0);
    setenv("SAMPLE_DIR", (src + "/samples").c_str(), 0);
    return true;
}();

std::string read_file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string reference_residue_copy(const std::string& name) {
    const std::string src = source_dir() + "/data/default/residue.dir";
    const std::string dst = output_dir() + "/" + name;
    // The result is ignored because the folder may already exist; mkdir makes one level only, so
    // the output folder must be there first.
    mkdir(dst.c_str(), 0755);
    for (const char* base : {"A", "C", "G", "U"}) {
        const std::string file = std::string(base) + "_nuc.pdb";
        std::ifstream in(src + "/" + file, std::ios::binary);
        if (!in) return "";
        const std::string tmp = dst + "/" + file + ".tmp" + std::to_string(getpid());
        {
            // The inner scope closes the stream, so buffered bytes are written out before the
            // rename.
            std::ofstream out(tmp, std::ios::binary);
            out << in.rdbuf();
            if (!out) return "";
        }
        // Source and target share a folder, so the rename replaces the file in one step and a
        // reader sees the old or the new copy, whole.
        if (std::rename(tmp.c_str(), (dst + "/" + file).c_str()) != 0) return "";
    }
    return dst;
}

int run_capture(const std::string& cmd, std::string* out, std::string* err) {
    const std::string base = output_dir() + "/capture." + std::to_string(getpid());
    // The parentheses make the redirections cover a compound command such as "a; b", not just its
    // last part.
    const std::string full = "(" + cmd + ") >" + base + ".out 2>" + base + ".err";
    int rc = std::system(full.c_str());
    if (out) *out = read_file_text(base + ".out");
    if (err) *err = read_file_text(base + ".err");
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    // An exit status of 3 arrives as 768 in rc and is unpacked to 3; -1 means the shell did not
    // exit normally.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

test_ui::test_ui() = default;

test_ui::~test_ui() {
    // The installed hooks capture this object, so they must be replaced before it goes.
    if (taken_) install_ui(saved_);
    if (saved_mode_ >= 0) interactive_mode_flag = saved_mode_;
}

test_ui& test_ui::interactive() {
    if (saved_mode_ < 0) saved_mode_ = interactive_mode_flag;
    interactive_mode_flag = 1;
    return *this;
}

program_ui test_ui::take_over() {
    // Only the first call saves, so chaining record() and answer_questions() still restores the
    // set from before both.
    if (!taken_) saved_ = ui();
    taken_ = true;
    return ui();
}

test_ui& test_ui::record() {
    program_ui u = take_over();
    u.message = [this](const std::string& t) { messages.push_back(t); };
    u.question = [this](const std::string& t) {
        questions.push_back(t);
        return answer;
    };
    u.slot_changed = [this](int slot, slot_change what) { changes.emplace_back(slot, what); };
    install_ui(u);
    return *this;
}

test_ui& test_ui::answer_questions(int yes) {
    answer = yes;
    program_ui u = take_over();
    u.question = [this](const std::string& t) {
        questions.push_back(t);
        return answer;
    };
    install_ui(u);
    return *this;
}

namespace {

bool process_gone(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return true;
    // The process name may itself hold spaces or parentheses, so the last ')' is sought: in "42
    // (a) b) Z" it is at 8 and the state at 10.
    const size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

}  // namespace

bool process_ends_within(int pid, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!process_gone(pid)) {
        // Tested after a probe, so even 0 seconds checks the process once.
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

int pid_in_file(const std::string& path) {
    // 200 waits of 20 ms give the 4 s limit; text still empty then makes atoi return 0.
    for (int k = 0; k < 200 && read_file_text(path).empty(); k++)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string text = read_file_text(path);
    return std::atoi(text.c_str());
}
