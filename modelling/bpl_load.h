// Loading a BPL file into a model slot: the file is read and checked whole,
// every list becomes a frame with its 2D drawing and its full-atom 3D model,
// all apart from the store; only then is the question asked and the slot
// replaced in one step (slot_load.h).
#pragma once

#include <string>

#include "model/bpl_reader.h"

// What the BPL file list hands the loader; the shell's file list fills it.
struct bpl_file_choice {
    int status = 0;         // 1 a listed name was picked, 2 a typed name
    std::string directory;  // ./Strandweave or the sample tree
    std::string selected;   // the chosen name; a name holding a '/' is a path
};
extern bpl_file_choice bpl_file;


// Loads a BPL file into a slot. source_type is 1 for a file of a BPL folder,
// 2 for an external path (linked into ./Strandweave/BPLfiles by the
// interactive program after the load); selected is the name it was chosen
// by. Returns 1 when the slot holds the new model, 0 when nothing changed
// (message shown, or the user kept the loaded model).
int load_BPL_path(int slot, const std::string& path, int source_type, const std::string& selected);
// The trace lines a load starts with.
void trace_BPL_load(int slot, const std::string& selected);
// The same for the contents of `path`, already read and checked (after
// trace_BPL_load).
int load_BPL_contents(int slot, bpl_contents bpl, const std::string& path, int source_type,
                      const std::string& selected, bool compact = false);
// Batch form: an external path.
int load_BPL_path(int slot, const std::string& path);

// File-list entry: the file of bpl_file into slot loading_model.
void load_BPL_file();
