// BPL file reader: the description block, the sequence and the base-pair
// lists of a file, read and checked whole into a bpl_contents.
#include "model/bpl_reader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "model/file_io.h"
#include "model/stem_topology.h"
#include "model/text_format.h"

namespace {

// Parses the text of a BPL file into a bpl_contents and checks it. The text is split into lines,
// and the steps then run in a fixed order: description, sequence, pair lists, topology. The lists
// need the sequence first, because its length bounds the base numbers. Each list is collected in
// file order, sorted together with its line numbers, and searched for bases used twice. The first
// step that fails stores its message in bpl->error and ends the read, so after a 0 the contents
// may be only partly filled.
constexpr int MAX_DESCRIPTION = 60;
constexpr size_t MAX_LIST_NAME = 35;

bool starts_with(const std::string& line, char c) { return !line.empty() && line[0] == c; }

// First word after the marker character, leading blanks skipped.
std::string first_word(const std::string& line) {
    // Index 0 is the marker, so the line must not be empty. "$ List1 x" gives "List1", and a
    // marker alone gives an empty word.
    size_t b = 1;
    while (b < line.size() && std::isspace(static_cast<unsigned char>(line[b]))) b++;
    size_t e = b;
    while (e < line.size() && !std::isspace(static_cast<unsigned char>(line[e]))) e++;
    return line.substr(b, e - b);
}

// Up to three integers at the start of a pair line, as "%d %d %d" reads
// them. A number outside the int range is not read: its text goes to *big
// and the result is -1.
int scan_ints(const std::string& line, long long v[3], std::string* big) {
    const char* p = line.c_str();
    int n = 0;
    while (n < 3) {
        char* end = nullptr;
        errno = 0;
        const long long x = std::strtoll(p, &end, 10);
        // No digits were found: the line has ended or other text begins, and that text is ignored.
        if (end == p) break;
        // Keeping values within int lets the caller negate and add them as long long without
        // overflow.
        if (errno == ERANGE || x < INT_MIN || x > INT_MAX) {
            while (std::isspace(static_cast<unsigned char>(*p))) p++;
            *big = std::string(p, static_cast<const char*>(end));
            return -1;
        }
        v[n++] = x;
        p = end;
    }
    return n;
}

std::string letter_text(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    // An unprintable byte is shown by number, so byte 7 reads "(code 7)".
    if (std::isprint(u)) return format("'%c'", c);
    return format("(code %d)", u);
}

// Where a pair line stands in the file, for messages.
std::string where(const bpl_contents& bpl, int line_no, const bpl_t& list) {
    return format("File '%s', line %d (list '%s'): ", bpl.source.c_str(), line_no, list.name);
}

// Appends the pairs one pair line stands for; 0 with bpl->error when a pair
// lies outside the sequence or pairs a base with itself.
int add_pair_line(bpl_contents* bpl, const std::string& line, int line_no, bpl_t* list) {
    // The third number is the run length, 1 when the line leaves it out.
    long long v[3] = {0, 0, 1};
    std::string big;
    const int n = scan_ints(line, v, &big);
    if (n < 0) {
        bpl->error = where(*bpl, line_no, *list) + "the number " + big + " lies outside the integer range.";
        return 0;
    }
    // Blank lines and lines with fewer than two leading numbers are skipped, not refused.
    if (n < 2) return 1;
    long long i = v[0], j = v[1];
    const long long k = (n == 3) ? v[2] : 1;
    if (k < 1) return 1;
    // One minus sign is enough to mark the line as tertiary; both numbers are then made positive.
    const bool tertiary = i < 0 || j < 0;
    if (tertiary) {
        i = i < 0 ? -i : i;
        j = j < 0 ? -j : j;
    } else if (i >= j) {
        // A secondary pair counts only when written with its lower base first, so "20 3" adds
        // nothing and a pair listed from both sides is stored once.
        return 1;
    }
    const long long len = static_cast<long long>(bpl->sequence.size());
    std::vector<pair_rec>& dst = tertiary ? list->tpairs : list->pairs;
    for (long long m = 0; m < k; m++) {
        // A run steps inward from both ends: "3 20 3" stands for 3-20, 4-19 and 5-18.
        const long long a = i + m, b = j - m;
        // Testing before the push also bounds the loop: however large the run length, it stops at
        // the first base outside the sequence.
        if (a < 1 || a > len || b < 1 || b > len) {
            bpl->error = where(*bpl, line_no, *list) +
                         format("the pair %lld-%lld lies outside the sequence (1..%lld).", a, b, len);
            return 0;
        }
        // "5 9 3" reaches 7-7 and is refused here. "5 8 3" passes its middle without meeting and
        // adds 7-6, which check_unique_bases then refuses because 6-7 holds the same bases.
        if (a == b) {
            bpl->error = where(*bpl, line_no, *list) + format("base %lld is paired with itself.", a);
            return 0;
        }
        pair_rec p{};
        p.base5 = static_cast<int>(a);
        p.base3 = static_cast<int>(b);
        dst.push_back(p);
    }
    return 1;
}

void sort_pairs(std::vector<pair_rec>& v) {
    // Entry 0 stays in place as the placeholder, so the vector must hold at least that one entry.
    std::stable_sort(v.begin() + 1, v.end(),
                     [](const pair_rec& a, const pair_rec& b) { return bprcomp(&a, &b) < 0; });
}

// Finishes one list: entry 0 empty, both copies sorted, counts in both fields.
void close_list(bpl_t* list) {
    // The caller has already sorted the secondary pairs; a stable sort leaves them as they are, so
    // its separate line numbers still match.
    sort_pairs(list->pairs);
    sort_pairs(list->tpairs);
    list->pairs_saved = list->pairs;
    list->tpairs_saved = list->tpairs;
    // The counts leave out entry 0.
    list->npairs = list->npairs_saved = static_cast<int>(list->pairs.size()) - 1;
    list->ntpairs = list->ntpairs_saved = static_cast<int>(list->tpairs.size()) - 1;
}

// Each base in at most one secondary pair of a list.
int check_unique_bases(bpl_contents* bpl, const bpl_t& list, const std::vector<int>& line_of) {
    // Maps a base to the entry that uses it, 0 for none. add_pair_line has kept the bases within
    // 1..len, so the index needs no test here.
    std::vector<int> owner(bpl->sequence.size() + 2, 0);
    for (int e = 1; e <= list.npairs; e++) {
        for (int b : {list.pairs[e].base5, list.pairs[e].base3}) {
            if (owner[b] != 0) {
                const int first = std::min(line_of[owner[b]], line_of[e]);
                const int second = std::max(line_of[owner[b]], line_of[e]);
                bpl->error = where(*bpl, second, list) +
                             format("base %d is already paired (line %d).", b, first);
                return 0;
            }
            owner[b] = e;
        }
    }
    return 1;
}

// The stems of every list must fit the inner-stem lists of their loops.
int check_topology(bpl_contents* bpl) {
    // One scratch frame serves the lists in turn and works on a copy of the pairs, so the trial
    // leaves the lists themselves unchanged.
    auto scratch = std::make_unique<frame_t>();
    for (const bpl_t& list : bpl->lists) {
        if (list.npairs == 0) continue;
        scratch->len = static_cast<int>(bpl->sequence.size());
        scratch->npairs = list.npairs;
        scratch->pairs = list.pairs;
        scratch->pair_cap = static_cast<int>(scratch->pairs.size());
        std::string why;
        if (!rebuild_stem_topology(scratch.get(), &why)) {
            bpl->error = format("File '%s' (list '%s'): ", bpl->source.c_str(), list.name) + why;
            return 0;
        }
    }
    return 1;
}

void copy_name(char* dst, size_t room, const std::string& src) {
    // One byte is kept for the terminator, so room must be at least 1; a longer name is cut.
    const size_t n = std::min(src.size(), room - 1);
    std::memcpy(dst, src.data(), n);
    dst[n] = '\0';
}

}  // namespace

// The block runs from the first '#' line to the line before '>', including lines in between that
// lack a '#'. Without a '#' it stays empty, which is no error.
int load_description(bpl_contents* bpl) {
    bpl->description.clear();
    const auto& L = bpl->lines;
    size_t seq_line = 0;
    while (seq_line < L.size() && !starts_with(L[seq_line], '>')) seq_line++;
    size_t h = 0;
    while (h < seq_line && !starts_with(L[h], '#')) h++;
    // Lines are kept whole; only the first 60 of the block.
    for (size_t k = h; k < seq_line && bpl->description.size() < MAX_DESCRIPTION; k++) {
        bpl->description.push_back(L[k] + "\n");
    }
    return 1;
}

int load_seq(bpl_contents* bpl) {
    const auto& L = bpl->lines;
    size_t g = 0;
    while (g < L.size() && !starts_with(L[g], '$') && !starts_with(L[g], '>')) g++;
    // A '$' met before any '>' fails as well, since the sequence has to come before the lists.
    if (g == L.size() || !starts_with(L[g], '>')) {
        bpl->error = "NO SEQUENCE MARKER ('>')!";
        return 0;
    }
    bpl->seq_name = first_word(L[g]);
    bpl->sequence.clear();
    // Reading starts below the marker line, so the text beside '>' serves as the name only.
    for (size_t k = g + 1; k < L.size() && !starts_with(L[k], '$'); k++) {
        for (char c : L[k]) {
            if (c == ' ' || c == '\t') continue;
            char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (u == 'T') u = 'U';
            if (!is_base_letter(u)) {
                // The message shows the letter as typed, before the change to upper case and U.
                // The position counts accepted letters across lines, without blanks.
                bpl->error = format("File '%s', line %zu: Invalid base %s at position %zu.", bpl->source.c_str(),
                                    k + 1, letter_text(c).c_str(), bpl->sequence.size() + 1);
                return 0;
            }
            bpl->sequence.push_back(u);
        }
    }
    if (bpl->sequence.empty()) {
        bpl->error = format("File '%s', line %zu: the sequence after '>' is empty.", bpl->source.c_str(), g + 1);
        return 0;
    }
    return 1;
}

int load_basepairs(bpl_contents* bpl) {
    const auto& L = bpl->lines;
    bpl->lists.clear();
    size_t k = 0;
    while (k < L.size() && !starts_with(L[k], '$')) k++;
    if (k == L.size()) {
        bpl->error = "NO BASEPAIR MARKER ('$')!";
        return 0;
    }
    // Every list becomes a frame: the bounds hold before any list is made.
    const long long nlists = std::count_if(L.begin() + static_cast<long>(k), L.end(),
                                           [](const std::string& l) { return starts_with(l, '$'); });
    const long long len = static_cast<long long>(bpl->sequence.size());
    if (nlists > MAX_BPL_LISTS) {
        bpl->error = format("File '%s': %lld base-pair lists, more than the %d one file may hold.",
                            bpl->source.c_str(), nlists, MAX_BPL_LISTS);
        return 0;
    }
    // The list count was bounded just above, which keeps this product small enough for long long.
    if (nlists * len > MAX_MODEL_NUCLEOTIDES) {
        bpl->error = format("File '%s': %lld base-pair lists of %lld nucleotides, more than the %lld "
                            "nucleotides (lists x sequence length) one load may model.",
                            bpl->source.c_str(), nlists, len, MAX_MODEL_NUCLEOTIDES);
        return 0;
    }
    // At the top of each turn L[k] is a '$' line; the inner loop stops at the next one or at the
    // end, so each marker makes one list, even an empty one.
    while (k < L.size()) {
        bpl_t list{};
        copy_name(list.name, sizeof list.name, first_word(L[k]).substr(0, MAX_LIST_NAME));
        list.pairs.assign(1, pair_rec{});
        list.tpairs.assign(1, pair_rec{});
        std::vector<int> line_of(1, 0);  // file line of each secondary pair
        for (k++; k < L.size() && !starts_with(L[k], '$'); k++) {
            if (!add_pair_line(bpl, L[k], static_cast<int>(k + 1), &list)) return 0;
            line_of.resize(list.pairs.size(), static_cast<int>(k + 1));
        }
        // Sort the secondary pairs together with their line numbers.
        std::vector<int> order(list.pairs.size() - 1);
        // Entry numbers are sorted instead of the pairs, so that one order can rearrange both
        // pairs and line numbers.
        for (size_t e = 0; e < order.size(); e++) order[e] = static_cast<int>(e + 1);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return bprcomp(&list.pairs[a], &list.pairs[b]) < 0; });
        std::vector<pair_rec> sorted(1, pair_rec{});
        std::vector<int> sorted_lines(1, 0);
        for (int e : order) {
            sorted.push_back(list.pairs[e]);
            sorted_lines.push_back(line_of[e]);
        }
        list.pairs = std::move(sorted);
        // Has to come before the check, which reads npairs.
        close_list(&list);
        if (!check_unique_bases(bpl, list, sorted_lines)) return 0;
        bpl->lists.push_back(std::move(list));
    }
    return 1;
}

int read_BPL_text(const std::string& text, const std::string& source, bpl_contents* bpl) {
    bpl->source = source;
    bpl->error.clear();
    bpl->lines = split_lines(text);
    // The && chain keeps the order and skips the steps after a failure.
    return load_description(bpl) && load_seq(bpl) && load_basepairs(bpl) && check_topology(bpl);
}

int read_BPL_file(const std::string& path, bpl_contents* bpl) {
    std::string text;
    if (!read_file(path, &text)) {
        // read_BPL_text is not reached on this path, so the source is set here.
        bpl->source = path;
        bpl->error = format("File '%s' non_existent!", path.c_str());
        return 0;
    }
    return read_BPL_text(text, path, bpl);
}

