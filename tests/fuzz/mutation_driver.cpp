// The mutation driver: runs a fuzz target over its kept regression inputs
// and its seeds, then over mutations of them for a time or a number of
// runs. An input that crashes, hangs or takes too much memory is written to
// fuzz-crash-<target> in the working directory and the run fails.
//
//   fuzz_<reader> [-seconds=S] [-runs=N] [-seed=N] [-timeout=S]
//                 [-rss_limit_mb=M] [-write_seeds=DIR] [DIR or FILE ...]
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "fuzz/fuzz_target.h"

// Weak references: without a sanitizer runtime in the link both addresses are null, so main tests
// them before calling.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));
extern "C" void __sanitizer_set_report_fd(void* fd) __attribute__((weak));

namespace fs = std::filesystem;

namespace {

// The input being run, for the crash handlers.
const std::string* current = nullptr;
// Set by main before the handlers are installed, and absolute because the targets change the
// working directory. save_current just reads it, so the signal handler need not build a string.
std::string crash_path;

// A write whose failure leaves nothing more to do (async-signal-safe).
void put(int fd, const char* s, std::size_t n) {
    if (write(fd, s, n) < 0) return;
}

void report(const std::string& text) { put(fuzz_report_fd, text.data(), text.size()); }

// The input being run goes to crash_path, with plain system calls.
void save_current() {
    // Null while the seeds are made and between inputs, when there is nothing to save. It is also
    // null after a completed save, so a death callback followed by SIGABRT writes the file once.
    if (!current) return;
    const int fd = open(crash_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    put(fd, current->data(), current->size());
    close(fd);
    const char note[] = "fuzz: the failing input is in ";
    put(fuzz_report_fd, note, sizeof note - 1);
    put(fuzz_report_fd, crash_path.c_str(), crash_path.size());
    put(fuzz_report_fd, "\n", 1);
    current = nullptr;
}

void on_signal(int sig) {
    if (sig == SIGALRM) {
        const char note[] = "fuzz fault: an input ran longer than the time limit\n";
        put(fuzz_report_fd, note, sizeof note - 1);
    }
    save_current();
    // _exit skips destructors and exit handlers, which must not run inside a signal handler.
    if (sig == SIGALRM) _exit(1);
    // With the default action restored, the raised signal ends the process, and whoever started it
    // sees the original signal as the cause.
    std::signal(sig, SIG_DFL);
    raise(sig);
}

// Binary mode keeps the bytes as they are on disk. A path that cannot be opened gives an empty
// string.
std::string read_whole(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Texts that the readers give a meaning to.
const char* const tokens[] = {"\n",     "\r\n",   " ",     "$",     ">",          "#",        "-",
                              ":",      "*",      "\0",    "MONO ", "ATOM  ",     "HETATM",   "TER\n",
                              "END\n",  "nan",    "inf",   "-inf",  "1e39",       "0",        "-1",
                              "99999",  "100000", "2147483647",     "2147483648", "-2147483649",
                              "-9223372036854775808", "18446744073709551616",     "V",        "T",
                              "N",      "  P  ",  " C1'",  " O3'",  "\t"};

// Little-endian words that the binary records give a meaning to.
const std::uint32_t words[] = {0,          1,          2,          20,         49,         50,
                               51,         100,        0x7fff,     0x8000,     0xffff,     0x7fffffff,
                               0x80000000, 0xffffffff, 0x7fc00000, 0x7f800000, 0xff800000, 0x7149f2ca,
                               0x0000000a, 0x00000a41};

// Makes inputs from a fixed pool; results are not fed back into it. The same seed and the same
// pool in the same order give the same sequence.
class mutator {
public:
    mutator(unsigned seed, std::vector<std::string> pool) : rng_(seed), pool_(std::move(pool)) {}

    // Works on a copy of a pool entry and applies one to four edits to it. The pool must hold at
    // least one entry.
    std::string next() {
        std::string s = pool_[pick(pool_.size())];
        const int n = 1 + static_cast<int>(pick(4));
        for (int k = 0; k < n; k++) once(s);
        return s;
    }

private:
    // A uniform index from 0 to n - 1. The test for 0 matters because n - 1 would wrap round to
    // the largest size_t.
    std::size_t pick(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

    // Applies one of eleven edits in place. An edit that finds nothing to work on, such as a digit
    // in a text without one, leaves s unchanged, so a mutation can equal its source.
    void once(std::string& s) {
        const std::size_t max_size = 4 << 20;
        switch (pick(11)) {
        case 0:
            if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1 << pick(8));
            break;
        case 1:
            if (!s.empty()) s[pick(s.size())] = static_cast<char>(pick(256));
            break;
        case 2: {
            std::string r(1 + pick(8), '\0');
            for (char& c : r) c = static_cast<char>(pick(256));
            s.insert(pick(s.size() + 1), r);
            break;
        }
        case 3:
            if (!s.empty()) {
                const std::size_t at = pick(s.size());
                s.erase(at, 1 + pick(std::min<std::size_t>(s.size() - at, 64)));
            }
            break;
        case 4: {  // a piece repeated, up to thousands of times
            if (s.empty()) break;
            // The piece cannot run past the end: with 10 bytes and at = 7, len is 1 to 3.
            const std::size_t at = pick(s.size()), len = 1 + pick(std::min<std::size_t>(s.size() - at, 32));
            const std::string piece = s.substr(at, len);
            // One time in three the count is drawn from 1 to 20000, otherwise from 1 to 8. A piece
            // of 32 bytes can so add up to 640000 bytes.
            std::size_t times = pick(3) == 0 ? 1 + pick(20000) : 1 + pick(8);
            times = std::min(times, max_size / len);
            std::string rep;
            rep.reserve(piece.size() * times);
            for (std::size_t t = 0; t < times; t++) rep += piece;
            s.insert(pick(s.size() + 1), rep);
            break;
        }
        case 5:
            if (s.size() >= 4) {
                // Aligned to four bytes from the start of the input: with 10 bytes, at is 0 or 4,
                // and the last two bytes stay untouched.
                const std::size_t at = pick(s.size() / 4) * 4;
                const std::uint32_t w = words[pick(sizeof words / sizeof words[0])];
                for (int b = 0; b < 4; b++) s[at + b] = static_cast<char>((w >> (8 * b)) & 0xff);
            }
            break;
        case 6: {  // a decimal number replaced by another
            if (s.empty()) break;
            std::size_t at = s.find_first_of("0123456789", pick(s.size()));
            if (at == std::string::npos) break;
            std::size_t end = s.find_first_not_of("0123456789.", at);
            if (end == std::string::npos) end = s.size();
            // Indices 15 to 27 are the numeric tokens, from "nan" to "18446744073709551616".
            // Adding or moving entries in tokens must keep this range in step.
            s.replace(at, end - at, tokens[15 + pick(13)]);
            break;
        }
        case 7: {
            const std::string t(tokens[pick(sizeof tokens / sizeof tokens[0])]);
            // The "\0" entry ends at its first byte when read as a C string, so t is empty for it
            // and a single NUL byte is inserted instead.
            s.insert(pick(s.size() + 1), t.empty() ? std::string(1, '\0') : t);
            break;
        }
        case 8: {  // splice with another input
            const std::string& o = pool_[pick(pool_.size())];
            s = s.substr(0, pick(s.size() + 1)) + o.substr(pick(o.size() + 1));
            break;
        }
        case 9:
            s.resize(pick(s.size() + 1));
            break;
        default: {  // a line moved or doubled
            const std::size_t a = s.find('\n', pick(s.size() + 1));
            if (a == std::string::npos) break;
            const std::size_t b = s.find('\n', a + 1);
            if (b == std::string::npos) break;
            // The copy takes its closing newline along: in "x\nyy\nz" with a = 1 and b = 4 it is
            // "yy\n". It may land in the middle of another line.
            s.insert(pick(s.size() + 1), s.substr(a + 1, b - a));
            break;
        }
        }
        // Applied after each edit, so repeats and splices cannot build up beyond 4 MiB over
        // several edits.
        if (s.size() > max_size) s.resize(max_size);
    }

    std::mt19937 rng_;
    std::vector<std::string> pool_;
};

// The "=" is part of the prefix, so "-seed=" cannot match "-seconds=". A value that is not a
// number reads as 0.
bool flag(const std::string& arg, const char* name, long* v) {
    const std::string p = std::string("-") + name + "=";
    if (arg.compare(0, p.size(), p) != 0) return false;
    *v = std::strtol(arg.c_str() + p.size(), nullptr, 10);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // A negative runs means that seconds decides when to stop.
    long seconds = 3, runs = -1, seed = 1, timeout = 60, rss_limit_mb = 2048;
    std::string write_seeds;
    std::vector<fs::path> inputs;
    for (int k = 1; k < argc; k++) {
        const std::string a = argv[k];
        if (flag(a, "seconds", &seconds) || flag(a, "runs", &runs) || flag(a, "seed", &seed) ||
            flag(a, "timeout", &timeout) || flag(a, "rss_limit_mb", &rss_limit_mb))
            continue;
        if (a.rfind("-write_seeds=", 0) == 0) {
            write_seeds = fs::absolute(a.substr(13)).string();  // the targets change the working directory
            continue;
        }
        if (fs::is_directory(a)) {
            std::vector<fs::path> in_dir;
            for (const auto& e : fs::directory_iterator(a))
                if (e.is_regular_file()) in_dir.push_back(e.path());
            // Directory order is unspecified; sorting keeps the pool order, and with it the
            // mutations of a given seed, repeatable.
            std::sort(in_dir.begin(), in_dir.end());
            inputs.insert(inputs.end(), in_dir.begin(), in_dir.end());
        } else {
            inputs.emplace_back(a);
        }
    }
    const std::string target = fs::path(argv[0]).filename().string();
    crash_path = fs::absolute("fuzz-crash-" + target).string();

    // Standard output and error (the readers' trace lines) go to /dev/null;
    // reports keep the original standard error.
    fuzz_report_fd = dup(2);
    const int null_fd = open("/dev/null", O_WRONLY);
    if (fuzz_report_fd < 0 || null_fd < 0 || dup2(null_fd, 1) < 0 || dup2(null_fd, 2) < 0) {
        std::perror("fuzz");
        return 1;
    }
    // The sanitizer takes the descriptor number itself, carried in a pointer argument.
    if (__sanitizer_set_report_fd) __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<long>(fuzz_report_fd)));
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(save_current);
    for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGALRM}) std::signal(sig, on_signal);

    std::vector<std::string> pool;
    // Read before fuzz_seeds, whose setup changes the working directory and would break relative
    // paths.
    for (const fs::path& p : inputs) pool.push_back(read_whole(p));
    const std::size_t kept = pool.size();
    const std::vector<std::string> seeds = fuzz_seeds();
    pool.insert(pool.end(), seeds.begin(), seeds.end());
    // Writes the target's own seeds, not the kept inputs, and ends without running any input.
    if (!write_seeds.empty()) {
        fs::create_directories(write_seeds);
        for (std::size_t k = 0; k < seeds.size(); k++)
            std::ofstream(fs::path(write_seeds) / ("seed" + std::to_string(k + 1)), std::ios::binary) << seeds[k];
        report(target + ": " + std::to_string(seeds.size()) + " seeds written to " + write_seeds + "\n");
        return 0;
    }

    const std::time_t start = std::time(nullptr);
    long done = 0;
    // Runs one input with current pointing at it, so the string must outlive the call. The alarm
    // covers the target alone and is cancelled before the memory check.
    auto run = [&](const std::string& input) {
        current = &input;
        alarm(static_cast<unsigned>(timeout));
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        alarm(0);
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        // ru_maxrss is in kilobytes on Linux and is the peak of the whole process, which never
        // falls. The check after each input therefore catches the first one that takes the peak
        // past the limit.
        if (u.ru_maxrss / 1024 > rss_limit_mb) {
            report("fuzz fault: memory use passed " + std::to_string(rss_limit_mb) + " MB\n");
            save_current();
            std::exit(1);
        }
        current = nullptr;
        done++;
    };
    for (const std::string& input : pool) run(input);
    mutator m(static_cast<unsigned>(seed), pool);
    // done already includes the pool: with 12 pool inputs and -runs=100 the loop stops at 112. In
    // timed mode the clock also started before the pool, and it is read only between inputs.
    while (runs >= 0 ? done < static_cast<long>(pool.size()) + runs : std::time(nullptr) - start < seconds) {
        const std::string input = m.next();
        run(input);
    }
    // Reached only if every input returned. The mutations number done less kept and seeds.
    report(target + ": " + std::to_string(done) + " inputs (" + std::to_string(kept) + " kept, " +
           std::to_string(seeds.size()) + " seeds) in " + std::to_string(std::time(nullptr) - start) +
           " s, no fault\n");
    return 0;
}
