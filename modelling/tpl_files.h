// TPL files (tecto pairing lists), text: every line whose first four
// characters are "MONO" is the next monomer:
// "MONO <id> <3DM file> <group> <word1> <word2>"; a pairing word is
// [*]a:b-c:d (nucleotide b of monomer a pairs with nucleotide d of monomer
// c; '*' = not applied); all other lines are ignored.
#pragma once

#include <string>
#include <vector>

#include "model/records.h"

// A TPL file read into records 1..count (entry 0 unused).
struct tpl_contents {
    std::string source;             // the path, named in messages
    std::vector<mono_rec> monos;    // entry 0 unused
    std::vector<int> line_of;       // line number of each MONO line
    std::string error;
};

// One pairing word: no_align from a leading '*', then a:b-c:d. Returns 1,
// or 0 with the reason in *why when a separator or a number is missing.
int decode_pairing_word(const std::string& text, pairing_word* w, std::string* why);
// Both words of a monomer record; 1, or 0 with the reason.
int decode_pairing_words(mono_rec* m, const std::string& word1, const std::string& word2, std::string* why);

// Core reader over the text of a TPL file: 1, or 0 with tpl->error naming
// the file and the line.
int read_TPL_text(const std::string& text, const std::string& source, tpl_contents* tpl);
