// BPL files: an optional description block ('#'), a sequence ('>') and one or
// more base-pair lists ('$'). A file is read and checked whole into
// temporaries; only then is the slot replaced, with one frame per list.
#pragma once

#include <string>
#include <vector>

#include "model/frame.h"

// What the BPL file list hands the loader; the shell's file list fills it.
struct bpl_file_choice {
    int status = 0;         // 1 a listed name was picked, 2 a typed name
    std::string directory;  // ./Strandweave or the sample tree
    std::string selected;   // the chosen name; a name holding a '/' is a path
};
extern bpl_file_choice bpl_file;

extern std::string BPL_File;  // batch mode: the BPL file named on the command line
extern int compacting_flag;   // batch option -compact: every frame is built compacted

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

// Loads a BPL file into a slot: reads and checks it whole, asks before it
// replaces a loaded model, then builds one frame per list. source_type is 1
// for a file of a BPL folder, 2 for an external path; selected is the name it
// was chosen by. Returns 1 when the slot holds the new model, 0 when nothing
// changed (message shown, or the user kept the loaded model).
int load_BPL_path(int slot, const std::string& path, int source_type, const std::string& selected);
// Batch form: an external path.
int load_BPL_path(int slot, const std::string& path);

// File-list entry: the file of bpl_file (interactive) or BPL_File (batch)
// into slot loading_model.
void load_BPL_file();

// 2D part of a frame from its pair list: stems, inclusion tree, stacking.
// window: the drawing area fitted afterwards (1 glw01 model A 2D, 3 glw03
// model B 2D, 7 glw07; 0 none). Returns 1, or 0 when a loop holds more stems
// than its lists (message shown; the tree is then incomplete).
int mkpix(frame_t* frame, int window);

// Hard link (copy) of the slot's external BPL file into ./Strandweave/BPLfiles
// under its own name; an existing file there is left alone by the link.
// Returns 1 when attempted, 0 when refused (message shown).
int save_BPLfile_link(int slot);
int save_BPLfile_copy(int slot);
// Makes ./Strandweave and ./Strandweave/BPLfiles when missing; 1 = both exist.
int mk_dirs_BPLfiles();

// Dumps on standard error: the slot's sequence and lists as read, and its frames.
void output_BPL_lists(int slot);
void output_BPL_frames(int slot);
