// The TPL reader and the pairing words.
#include "modelling/tpl_files.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "model/file_io.h"
#include "model/model_files.h"
#include "model/text_format.h"
#include "modelling/tecto_assembly.h"

namespace {

// A whole decimal integer of at most nine digits, optionally signed.
bool parse_int(const std::string& s, int* v) {
    // The parts of a pairing word may be empty, as in ":5-2:7", and count as not a number.
    if (s.empty()) return false;
    std::size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
    // Refuses a sign without digits. Nine digits give at most 999999999, which fits a 32-bit int,
    // so atoi cannot overflow.
    if (i == s.size() || s.size() - i > 9) return false;
    for (std::size_t k = i; k < s.size(); k++) {
        if (s[k] < '0' || s[k] > '9') return false;
    }
    *v = std::atoi(s.c_str());
    return true;
}

std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> w;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') j++;
        // Blanks at the end of the line leave j equal to i, and no empty word is added.
        if (j > i) w.push_back(line.substr(i, j - i));
        i = j;
    }
    return w;
}

}  // namespace

int decode_pairing_word(const std::string& text, pairing_word* w, std::string* why) {
    // The result is built in r, so a failure leaves *w as it was.
    pairing_word r{};
    std::string t = text;
    if (!t.empty() && t[0] == '*') r.no_align = 1;
    // Every star is dropped, but only one in first place sets no_align.
    t.erase(std::remove(t.begin(), t.end(), '*'), t.end());
    const std::size_t c1 = t.find(':');
    // Each search starts after the separator before it, and a failed one passes npos on. In
    // "*1:12-2:7" the star goes first, then c1 is 1, dash 4 and c2 6, which gives 1, 12, 2 and 7.
    const std::size_t dash = c1 == std::string::npos ? c1 : t.find('-', c1 + 1);
    const std::size_t c2 = dash == std::string::npos ? dash : t.find(':', dash + 1);
    if (c1 == std::string::npos || dash == std::string::npos || c2 == std::string::npos) {
        *why = format("pairing word '%s' lacks a separator (expected a:b-c:d)", text.c_str());
        return 0;
    }
    int a = 0, b = 0, c = 0, d = 0;
    if (!parse_int(t.substr(0, c1), &a) || !parse_int(t.substr(c1 + 1, dash - c1 - 1), &b) ||
        !parse_int(t.substr(dash + 1, c2 - dash - 1), &c) || !parse_int(t.substr(c2 + 1), &d)) {
        *why = format("pairing word '%s' holds a part that is not a number (expected a:b-c:d)", text.c_str());
        return 0;
    }
    r.mono_a = a;
    r.nuc_b = b;
    r.mono_c = c;
    r.nuc_d = d;
    *w = r;
    return 1;
}

int decode_pairing_words(mono_rec* m, const std::string& word1, const std::string& word2, std::string* why) {
    // Both words are decoded before either is stored, so the record never gets just one of them.
    // The reason given is that of the first word that fails.
    pairing_word w1, w2;
    if (!decode_pairing_word(word1, &w1, why) || !decode_pairing_word(word2, &w2, why)) return 0;
    m->word1 = w1;
    m->word2 = w2;
    return 1;
}

// Records are numbered by the order of their lines, not by the id they carry. Reading stops at the
// first bad line, and the records read before it stay in tpl.
int read_TPL_text(const std::string& text, const std::string& source, tpl_contents* tpl) {
    tpl->source = source;
    tpl->monos.assign(1, mono_rec{});
    tpl->line_of.assign(1, 0);
    tpl->error.clear();
    const std::vector<std::string> lines = split_lines(text);
    for (std::size_t l = 0; l < lines.size(); l++) {
        const std::string& line = lines[l];
        const int line_no = static_cast<int>(l) + 1;
        if (line.compare(0, 4, "MONO") != 0) continue;
        auto fail = [&](const std::string& what) {
            tpl->error = format("TPL file '%s', line %d: ", source.c_str(), line_no) + what + ".";
            return 0;
        };
        // The size includes the unused entry 0, so it exceeds MAX_MONOMERS once that many records
        // are held, and one more MONO line is refused.
        if (static_cast<int>(tpl->monos.size()) > MAX_MONOMERS) {
            return fail(format("more than %d MONO lines", MAX_MONOMERS));
        }
        const std::vector<std::string> w = words_of(line);
        // Words after the sixth are ignored.
        if (w.size() < 6) {
            return fail("expected MONO, the id, the 3DM file name, the group id and two pairing words");
        }
        mono_rec m{};
        if (!parse_int(w[1], &m.id)) return fail("the id '" + w[1] + "' is not a number");
        // A name as long as the field is refused too, because one byte must remain for the
        // terminating zero.
        if (!is_plain_file_name(w[2]) || w[2].size() >= sizeof m.file) {
            return fail(format("the 3DM file name '%s' is not a plain name of at most %zu characters", w[2].c_str(),
                               sizeof m.file - 1));
        }
        // No terminator is copied: m starts zeroed and the length check leaves at least one zero
        // byte after the name.
        std::memcpy(m.file, w[2].data(), w[2].size());
        if (!parse_int(w[3], &m.group)) return fail("the group id '" + w[3] + "' is not a number");
        std::string why;
        if (!decode_pairing_words(&m, w[4], w[5], &why)) return fail(why);
        tpl->monos.push_back(m);
        // Added together with the record, so line_of and monos share one index.
        tpl->line_of.push_back(line_no);
    }
    if (tpl->monos.size() < 2) {
        tpl->error = format("TPL file '%s' holds no MONO line.", source.c_str());
        return 0;
    }
    return 1;
}
