// BPL files: an optional description block ('#'), a sequence ('>') and one or
// more base-pair lists ('$'). A file is read and checked whole into a
// bpl_contents; nothing of a slot changes here.
#pragma once

#include <string>
#include <vector>

#include "model/frame.h"

// A BPL file read into temporaries.
struct bpl_contents {
    std::string source;                    // the path, named in messages
    std::vector<std::string> lines;        // the file's lines without line ends
    std::vector<std::string> description;  // up to 60 lines, each with "\n"
    std::string seq_name;                  // empty when the '>' line has no word
    std::string sequence;                  // upper case, T read as U
    std::vector<bpl_t> lists;              // entries 1..count sorted by 5' base
    std::string error;                     // message of the step that failed
};

// Core reader over the text of a file: description, sequence, lists, then the
// checks (bases in 1..len, no base in two secondary pairs of a list, valid
// letters, loops within the inner-stem lists). 1 = good, 0 = bpl->error set.
int read_BPL_text(const std::string& text, const std::string& source, bpl_contents* bpl);
// The same from a file; "File '%s' non_existent!" when it cannot be read.
int read_BPL_file(const std::string& path, bpl_contents* bpl);

// The three steps of the reader over bpl->lines (each 1 = good).
int load_description(bpl_contents* bpl);
int load_seq(bpl_contents* bpl);
int load_basepairs(bpl_contents* bpl);
