// Tecto assemblies in slot C: monomer k is frame k of slot C (frame 0 is
// unused), k = 1..mono_count. Built from TPL files (monomer 3DM files and
// pairing words), paired by base pairs, saved and loaded as tecto model
// files, written as one PDB file.
//
// TPL file (text): every line whose first four characters are "MONO" is the
// next monomer: "MONO <id> <3DM file> <group> <word1> <word2>"; a word is
// [*]a:b-c:d (nucleotide b of monomer a pairs with nucleotide d of monomer
// c; '*' = not applied); all other lines are ignored.
//
// Tecto model file (little-endian, no magic): tecto_hdr_rec (56 bytes), the
// mono_rec records 1..count (68 bytes each), then for each monomer in order
// the body of a 3DM file of its frame (model_files.h).
#pragma once

#include <string>
#include <vector>

#include "model/frame.h"
#include "model/record_io.h"

constexpr int MONO_TABLE_SIZE = 500;  // records 1..499; record 0 unused
constexpr int MAX_MONOMERS = MONO_TABLE_SIZE - 1;

extern mono_rec mono[MONO_TABLE_SIZE];
extern int mono_count;
extern tecto_hdr_rec tecto_hdr;

extern const char* const TECTO_MODELS_DIR;  // "./Strandweave/Tecto3DModels"

// What a file list hands the tecto loaders; the shell's file lists fill them.
struct tecto_file_choice {
    int status = 0;         // 1 a listed name was picked, 2 a typed name
    std::string directory;  // the list's folder
    std::string selected;   // the chosen or typed name
};
extern tecto_file_choice tpl_file;         // TPL lists (user and sample)
extern tecto_file_choice TECTOmodel_file;  // tecto model lists
extern int TPL_display_flag;  // DISPLAY: show the TPL file in the text pane
extern int TPL_apply_flag;    // APPLY: build the assembly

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

// Checks every applied pairing word against the monomer count and the
// lengths of the monomers (lens[k] for monomer k). 1, or 0 with the reason.
int check_pairing_words(const std::vector<mono_rec>& monos, const std::vector<int>& lens, const std::string& source,
                        const std::vector<int>* line_of, std::string* why);

// Reads the TPL file at `path` (chosen as `name`); with display shows it in the text pane, with
// apply builds the assembly from it (monomer models in the folder beside
// `tpl_dir`: its part up to the last '/' followed by "3DModels"), then
// graphics mode 11 and a redraw. Returns 1 when done, 0 after a message
// (slot C, mono and mono_count as they were).
int load_TPL_path(const std::string& path, const std::string& tpl_dir, const std::string& name, int display,
                  int apply);
// File-list entry: the file of tpl_file by TPL_display_flag and TPL_apply_flag.
void load_TPL_file();

// Loads the monomers of records 1..count from the monomer folder of
// `tpl_dir`, checks the pairing words, then replaces slot C, mono and
// mono_count and pairs the monomers. Returns 1, or 0 after a message with
// nothing replaced. source and line_of name the TPL file and its MONO lines
// in messages.
int construct_tecto(const std::vector<mono_rec>& monos, const std::string& tpl_dir, const std::string& source = "",
                    const std::vector<int>* line_of = nullptr);
// Applies every pairing of mono to the frames of slot C.
void do_tecto_pairing();

// Pairing-word shifts after stem-length and tail-pairing edits.
void update_MONOintra_group_array(int s, int n);
void update_MONOinter_group_array(int n);
void update_interGroup_array(int n);

// Writes the assembly as TECTO_MODELS_DIR/<name>. Returns 1, or 0 after a
// message (nothing written).
int save_tecto_array(const std::string& name);
// Appends one monomer body (the 3DM preparation is done on the frame first).
void put_modelTECTO(frame_t* frame, byte_writer& w);

// Loads <directory>/<name> into slot C, then graphics mode 11 and a redraw.
// Returns 1, or 0 after a message with slot C, mono and mono_count kept.
int load_TECTO_path(const std::string& directory, const std::string& name);
// File-list entry: the file of TECTOmodel_file.
void load_TECTOmodel();
// Reads a whole tecto model image into the header, the records 1..count
// and count + 1 frames (frame 0 empty), checking counts, sizes and every
// body. Returns false with the reason in *why.
bool restore_tecto_array(byte_reader& b, tecto_hdr_rec* hdr, std::vector<mono_rec>* monos,
                         std::vector<frame_t>* frames, std::string* why);
// Reads one monomer body and rebuilds the frame as the 3DM loader does.
bool get_modelTECTO(frame_t* frame, byte_reader& b, std::string* why);

// Writes "TECTO.<tinker|msi|std>.pdb" (choice 0, 1, 2) in the current
// directory: every monomer as one chain, "TER" after each. Returns 1, or 0
// after a message.
int make_pdbFileModelCDEF(int choice);

// Make ./Strandweave and its sub-folder when missing; 1, or 0 after the
// system error on standard error.
int mk_dirs_Tecto3DModels();
int mk_dirs(const std::string& name);
