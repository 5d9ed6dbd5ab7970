// Tecto model files (little-endian, no magic): tecto_hdr_rec (56 bytes), the
// mono_rec records 1..count (68 bytes each), then for each monomer in order
// the body of a 3DM file of its frame (model_files.h). Saved into and loaded
// from ./Strandweave/Tecto3DModels; a load is read and rebuilt whole before
// slot C changes.
#pragma once

#include <string>
#include <vector>

#include "model/frame.h"
#include "model/record_io.h"
#include "modelling/tecto_assembly.h"

extern tecto_hdr_rec tecto_hdr;
extern const char* const TECTO_MODELS_DIR;  // "./Strandweave/Tecto3DModels"
extern tecto_file_choice TECTOmodel_file;   // tecto model lists

// Writes the assembly as TECTO_MODELS_DIR/<name>. Returns 1, or 0 after a
// message (nothing written).
int save_tecto_array(const std::string& name);
// Appends one monomer body (the 3DM preparation is done on the frame first).
void put_modelTECTO(frame_t* frame, byte_writer& w);

// Loads <directory>/<name> into slot C; the program then shows the tecto
// view. Returns 1, or 0 after a message with slot C, mono and mono_count kept.
int load_TECTO_path(const std::string& directory, const std::string& name);
// File-list entry: the file of TECTOmodel_file.
void load_TECTOmodel();
// Reads a whole tecto model image into the header, the records 1..count
// and count + 1 frames (frame 0 empty), checking counts, sizes and every
// body, and rebuilds the frames. Returns false with the reason in *why.
bool restore_tecto_array(byte_reader& b, tecto_hdr_rec* hdr, std::vector<mono_rec>* monos,
                         std::vector<frame_t>* frames, std::string* why);
// Reads one monomer body and rebuilds the frame as the 3DM loader does.
bool get_modelTECTO(frame_t* frame, byte_reader& b, std::string* why);

// Make ./Strandweave and its sub-folder when missing; 1, or 0 after the
// system error on standard error.
int mk_dirs_Tecto3DModels();
int mk_dirs(const std::string& name);
