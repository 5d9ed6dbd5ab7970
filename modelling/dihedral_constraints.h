// Backbone dihedral constraints of a frame: entries typed, or read from a
// saved DHC file or a dihedral motif file, checked into the pending list and
// accepted into the frame's list (a motif once its starting base is picked);
// deletion by label; DHC files "<stem>.dhc_<n>" in
// Strandweave/Dihedral_Constraints, one label a line. The Tinker key writer
// turns each constraint into a torsion restraint.
#pragma once

#include <string>
#include <vector>

#include "model/frame.h"
#include "modelling/constraint_labels.h"
#include "modelling/dihedral_motifs.h"

constexpr int MAX_DIHEDRALS = 100;         // the frame's list
constexpr int MAX_PENDING_DIHEDRALS = 50;  // entered or read, not yet accepted

// Where the entries come from: typed or a saved DHC file, a user motif, a
// sample motif.
enum dhc_kind { dhc_saved = 0, dhc_user_motif = 1, dhc_sample_motif = 2 };

extern const char* const DHC_DIR;  // "Strandweave/Dihedral_Constraints"
// The folder of a kind's files (sample motifs: <SAMPLE_DIR>/Dihedral_Motifs).
std::string dhc_folder(int kind);

// Checks an entry (a nucleotide the frame's level offers, one of the six
// angle names) and appends it to the pending list; 1 added, 0 after the
// message that says why.
int convert_dhc_spec(frame_t* frame, int n, const std::string& angle, double value);

// A typed entry: parse, then convert_dhc_spec. A format error is told with
// "Error in dhc specification format!\n" and the entry. 1 added.
int get_new_dhc(frame_t* frame, const std::string& line);

// The lines of a DHC file (kind dhc_saved) or a motif file replace the
// pending list; a line that is refused is told and skipped, blank lines are
// passed over. Returns the number added.
int read_dhc_text(frame_t* frame, const std::string& text, int kind);

// The motif sequence of a file name: the part after its last '.', empty
// without one.
std::string motif_sequence_of(const std::string& entry);

// Reads the listed entry of the kind's folder into the pending list and
// keeps its motif sequence in the frame. A motif file is read whole or not
// at all: rows that do not fit the bases its name gives (motif_rows_fault),
// more bases than the pending list holds, or a row refused, leave nothing
// pending after the message. 1 when the file was read.
int file_to_selectionlist(frame_t* frame, int kind, const std::string& entry);

// Accept. With a motif pending (kind 1 or 2, entries read) the next base
// pick is to place it: the pick words go up, the mode text asks for the base
// and the result is 2. Otherwise the pending constraints join the list
// (refused whole, with a message, when the list would exceed MAX_DIHEDRALS):
// 1. Nothing pending outside an add mode: 0.
int accept_dhcs(frame_t* frame, int kind);
// The base pick that follows a motif's Accept: the frame's letters from
// `base` on must read the motif sequence, and six pending entries stand for
// each of its bases (so none lies past the chain's end). They then join the
// list renumbered, six (alpha to zeta) to a nucleotide from `base` on, the
// motif pick words go down and the mode text says so. 1 placed; 0 after a
// message (the motif stays pending).
int place_dhc_motif(frame_t* frame, int base);
// Cancel: nothing stays pending.
void cancel_dhcs(frame_t* frame);

// Index of the constraint labelled so; 1 found, 0 not.
int get_dhc_no(const frame_t* frame, const std::string& label, int* index);
// Removes the constraint labelled so at once, the later ones moving down;
// "Error in get_dhc_no()." when there is none. 1 removed.
int delete_dhc(frame_t* frame, const std::string& label);

// The box's states: 0 as opened, 1 add manually, 2 add from a file (saved
// list or motif), 3 delete from the current list.
void set_dhc_mode(frame_t* frame, int mode);
// The box closes: its words go down, nothing stays pending, no rendering.
void quit_dhc_mode(frame_t* frame);

// "%s_%s" of the slot's BPL file name and current list name.
std::string dhc_file_stem(int slot);
// "<stem>.dhc_<n>": n is 0 when no entry is named <stem>.dhc_<k>, else one
// more than the highest such k.
std::string create_dhc_filename(const std::string& stem, const std::vector<std::string>& entries);
// Makes ./Strandweave and its Dihedral_Constraints folder when missing; 1
// when both exist afterwards, 0 after the system error on standard error.
int mk_dir_Dihedral_Constraints();
// Saves the frame's list as a new numbered DHC file, `entries` being the
// names the folder holds, and says so; every failure is told. The file is
// created whole and exclusively: a number another program took since the
// folder was listed passes to the next, and no file is ever replaced. 1
// when saved.
int save_current_dhc_list(const frame_t& frame, const std::string& stem, const std::vector<std::string>& entries);
