// Tecto assemblies in slot C: monomer k is frame k of slot C (frame 0 is
// unused), k = 1..mono_count. An assembly is built from a TPL file (monomer
// 3DM files and pairing words): the monomers are read, checked and paired
// apart from the store, then put into slot C in one step. The pairing words
// are shifted after stem-length and tail-pairing edits.
#pragma once

#include <string>
#include <vector>

#include "model/frame.h"
#include "modelling/tpl_files.h"

constexpr int MONO_TABLE_SIZE = 500;  // records 1..499; record 0 unused
constexpr int MAX_MONOMERS = MONO_TABLE_SIZE - 1;

extern mono_rec mono[MONO_TABLE_SIZE];
extern int mono_count;

// What a file list hands the tecto loaders; the shell's file lists fill them.
struct tecto_file_choice {
    int status = 0;         // 1 a listed name was picked, 2 a typed name
    std::string directory;  // the list's folder
    std::string selected;   // the chosen or typed name
};
extern tecto_file_choice tpl_file;  // TPL lists (user and sample)
extern int TPL_display_flag;  // DISPLAY: show the TPL file in the text pane
extern int TPL_apply_flag;    // APPLY: build the assembly

// Checks every applied pairing word against the monomer count and the
// lengths of the monomers (lens[k] for monomer k). 1, or 0 with the reason.
int check_pairing_words(const std::vector<mono_rec>& monos, const std::vector<int>& lens, const std::string& source,
                        const std::vector<int>* line_of, std::string* why);

// Reads the TPL file at `path` (chosen as `name`) and checks it. With apply
// it builds the assembly from it (monomer models in the folder beside
// `tpl_dir`: its part up to the last '/' followed by "3DModels"); with
// display the program shows the file itself. Returns 1 when done, 0 after a
// message (slot C, mono and mono_count as they were).
int load_TPL_path(const std::string& path, const std::string& tpl_dir, const std::string& name, int display,
                  int apply);
// File-list entry: the file of tpl_file by TPL_display_flag and TPL_apply_flag.
// A good file to display leaves its path in *display_path for the program
// to show. Returns load_TPL_path's result (0 for a refused name).
int load_TPL_file(std::string* display_path = nullptr);

// Loads the monomers of records 1..count from the monomer folder of
// `tpl_dir`, checks the pairing words and pairs the monomers apart from the
// store, then replaces slot C, mono and mono_count. Returns 1, or 0 after a
// message with nothing replaced. source and line_of name the TPL file and
// its MONO lines in messages.
int construct_tecto(const std::vector<mono_rec>& monos, const std::string& tpl_dir, const std::string& source = "",
                    const std::vector<int>* line_of = nullptr);
// Puts the monomer frames (frame 0 unused) into slot C with frame 1 current
// and the records 1..count into mono, then tells the program.
void install_tecto_assembly(std::vector<frame_t> frames, const std::vector<mono_rec>& monos);

// Applies every pairing of mono to the frames of slot C.
void do_tecto_pairing();

// Pairs of heavy atoms (hydrogens left out) of two different monomers of
// slot C that lie closer than `cutoff` Å: chains that interpenetrate.
int interchain_contacts(float cutoff);

// Pairing-word shifts after stem-length and tail-pairing edits.
void update_MONOintra_group_array(int s, int n);
void update_MONOinter_group_array(int n);
void update_interGroup_array(int n);
