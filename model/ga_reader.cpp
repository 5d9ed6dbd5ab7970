// Genetic-algorithm input: the sequence and pair-list texts of the feed.
#include "model/ga_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/text_format.h"
#include "model/ui_hooks.h"

// Checks and decodes the texts of a feed and keeps the feed within its size limits. The sequence
// parser and the room check return their reason in *why, while load_ga_bpl reports through
// confirm_msg. load_ga_bpl needs frame->len set beforehand, since it checks pairs against it, and
// it collects both lists in local vectors first, so a rejected text does not touch the frame. The
// functions share no state beyond the limits from the headers.
int parse_ga_sequence(const std::string& text, ga_sequence* out, std::string* why) {
    const std::size_t nl = text.find('\n');
    if (nl == std::string::npos || nl + 1 >= text.size()) {
        *why = "GA sequence text: no sequence after the name line.";
        return 0;
    }
    out->name = text.substr(0, nl);
    if (!out->name.empty() && out->name.back() == '\r') out->name.pop_back();
    // Counts all characters after the first line end, a final line end included. The limit works
    // out at 100000 / 100 = 1000.
    if (static_cast<long long>(text.size() - nl - 1) > MAX_GA_LETTERS) {
        *why = format("GA sequence text: %zu letters, more than the %lld of a feed: its room for %d structures "
                      "may hold %lld nucleotides in all.",
                      text.size() - nl - 1, MAX_GA_LETTERS, GA_FIRST_FRAMES, MAX_MODEL_NUCLEOTIDES);
        return 0;
    }
    out->letters.clear();
    for (std::size_t i = nl + 1; i < text.size(); i++) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        if (c == 'T') c = 'U';
        // strchr also finds the terminating null of its string, so a null character needs its own
        // test. The position reported is 1 for the first character after the line end.
        if (!std::strchr("ACGUV", c) || c == '\0') {
            *why = format("GA sequence text: invalid base '%s' at position %zu.",
                          std::isprint(static_cast<unsigned char>(text[i])) ? std::string(1, text[i]).c_str() : "?",
                          i - nl);
            // By now out holds the name and the letters before the bad one, so a caller must go by
            // the return value.
            return 0;
        }
        out->letters.push_back(c);
    }
    return 1;
}

int ga_room_for_structure(int frames, long long len, std::string* why) {
    // n counts the new structure as well, in long long so that neither the sum nor the product
    // below overflows an int.
    const long long n = static_cast<long long>(frames) + 1;
    if (n > MAX_BPL_LISTS) {
        *why = format("GA structure %lld: a feed holds at most %d structures.", n, MAX_BPL_LISTS);
        return 0;
    }
    // With 1000 nucleotides, 99 structures held give 100 x 1000 = 100000, which is accepted; 100
    // held give 101000, which is refused.
    if (n * len > MAX_MODEL_NUCLEOTIDES) {
        *why = format("GA structure %lld: %lld structures of %lld nucleotides, more than the %lld nucleotides "
                      "(structures x sequence length) one feed may model.",
                      n, n, len, MAX_MODEL_NUCLEOTIDES);
        return 0;
    }
    return 1;
}

namespace {

// Cuts src to room - 1 bytes and zeroes the rest, so dst is always terminated. room must be at
// least 1.
void copy_text(char* dst, std::size_t room, const std::string& src) {
    const std::size_t n = std::min(src.size(), room - 1);
    std::memset(dst, 0, room);
    std::memcpy(dst, src.data(), n);
}

}  // namespace

int load_ga_bpl(const std::string& text, frame_t* frame) {
    const std::size_t nl = text.find('\n');
    // Without a line end the whole text becomes the label and the body is empty, which loads as a
    // frame without pairs.
    std::string label = text.substr(0, nl);
    if (!label.empty() && label.back() == '\r') label.pop_back();
    const std::string body = nl == std::string::npos ? std::string() : text.substr(nl + 1);

    // Numbers, each optionally preceded by '-'; anything else separates them.
    std::vector<long> nums;
    for (std::size_t i = 0; i < body.size();) {
        // A '-' is a sign only directly before a digit: "12-15" reads as 12 and -15, but "12 - 15"
        // as 12 and 15.
        const bool neg = body[i] == '-' && i + 1 < body.size() && std::isdigit(static_cast<unsigned char>(body[i + 1]));
        if (!neg && !std::isdigit(static_cast<unsigned char>(body[i]))) {
            i++;
            continue;
        }
        std::size_t j = neg ? i + 1 : i;
        long v = 0;
        for (; j < body.size() && std::isdigit(static_cast<unsigned char>(body[j])); j++) {
            // Once v has nine digits further ones are consumed but ignored, so v stays below
            // 1000000000 and cannot overflow even a 32-bit long.
            if (v < 100000000) v = v * 10 + (body[j] - '0');
        }
        nums.push_back(neg ? -v : v);
        i = j;
    }
    if (nums.size() % 2 != 0) {
        confirm_msg(format("BASEPAIR LIST '%s': %zu numbers do not make pairs.", label.c_str(), nums.size()));
        return 0;
    }
    const long len = frame->len;
    // Entry 0 is a placeholder, matching the frame's lists, which start at 1; hence the sorts and
    // copies below begin at begin() + 1.
    std::vector<pair_rec> sec(1), ter(1);
    std::vector<int> owner(static_cast<std::size_t>(len) + 2, 0);
    for (std::size_t k = 0; k < nums.size(); k += 2) {
        const long a = nums[k], b = nums[k + 1];
        // A zero counts as neither sign, so "0 5" passes the mismatch test and is refused by the
        // range test with x = 0.
        const int poscount = (a > 0) + (b > 0), negcount = (a < 0) + (b < 0);
        if (poscount == 1 && negcount == 1) {
            confirm_msg("sign mismatch in BASEPAIR LIST!");
            std::fprintf(stderr, "negcount=%d,poscount=%d\n", negcount, poscount);
            return 0;
        }
        // Orders the two bases, so "30 5" and "5 30" both give base5 = 5 and base3 = 30.
        const long x = std::min(std::labs(a), std::labs(b)), y = std::max(std::labs(a), std::labs(b));
        if (x < 1 || y > len || x == y) {
            confirm_msg(format("BASEPAIR LIST '%s': the pair %ld %ld lies outside the sequence (1..%ld).",
                               label.c_str(), a, b, len));
            return 0;
        }
        pair_rec p{};
        p.base5 = static_cast<int>(x);
        p.base3 = static_cast<int>(y);
        if (poscount == 2) {
            // One base in two secondary pairs has no 2D drawing.
            for (long base : {x, y}) {
                if (owner[base] != 0) {
                    confirm_msg(format("BASEPAIR LIST '%s': base %ld is already paired.", label.c_str(), base));
                    return 0;
                }
                owner[base] = 1;
            }
            sec.push_back(p);
        } else {
            // Only two negative numbers get here. Tertiary pairs do not consult owner, so a base
            // may be in several of them and in a secondary pair too.
            ter.push_back(p);
        }
    }
    auto by5 = [](const pair_rec& p, const pair_rec& q) { return p.base5 < q.base5; };
    // The stable sort keeps pairs with equal base5, possible among tertiary pairs, in the order of
    // the text.
    std::stable_sort(sec.begin() + 1, sec.end(), by5);
    std::stable_sort(ter.begin() + 1, ter.end(), by5);

    // All checks have passed; from here on the frame is changed and no path returns 0.
    copy_text(frame->label, sizeof frame->label, label);
    frame->npairs = frame->npairs_saved = static_cast<int>(sec.size()) - 1;
    frame->ntpairs = frame->ntpairs_saved = static_cast<int>(ter.size()) - 1;
    // Leaves spare entries after the last pair: 10 pairs give a capacity of 410, with the pairs at
    // 1..10.
    frame->pair_cap = frame->npairs + 400;
    frame->tpair_cap = frame->ntpairs + 50;
    frame->pairs.assign(static_cast<std::size_t>(frame->pair_cap), pair_rec{});
    frame->tpairs.assign(static_cast<std::size_t>(frame->tpair_cap), pair_rec{});
    std::copy(sec.begin() + 1, sec.end(), frame->pairs.begin() + 1);
    std::copy(ter.begin() + 1, ter.end(), frame->tpairs.begin() + 1);
    frame->pairs_saved = frame->pairs;
    frame->tpairs_saved = frame->tpairs;
    return 1;
}
