// Hydrogen-bond constraints of a frame: entries typed or read from an hbond
// file ("n:atom-n:atom") checked into the pending list, accepted into the
// frame's list, marked void and removed; hbond files hold one label a line.
// The Tinker key writer turns each constraint into a distance restraint.
#pragma once

#include <string>

#include "model/frame.h"
#include "modelling/constraint_labels.h"

constexpr int MAX_HBONDS = 100;         // the frame's list
constexpr int MAX_PENDING_HBONDS = 50;  // entered, not yet accepted

// Checks the two atoms (nucleotides the frame's level offers, names in their
// nucleotides' atom lists) and appends "%d:%s-%d:%s" to the pending list.
// 1 added; 0 after the message that says why.
int convert_hbond_spec(frame_t* frame, int n1, const std::string& atom1, int n2, const std::string& atom2);

// One typed entry or file line: parse, then convert_hbond_spec. A format
// error is told with "Error in bond specification format!\n" and the entry.
// 1 added.
int get_new_bond(frame_t* frame, const std::string& line);

// Every line of an hbond file's text as an entry; a refused line is told and
// skipped, blank lines are passed over. Returns the number added.
int read_hbond_text(frame_t* frame, const std::string& text);
// The same for the file at the path; "File '%s' NON-EXISTENT!" when there
// is none. Returns the number added.
int read_hbond_file(frame_t* frame, const std::string& path);

// The labels of the frame's list, one a line.
std::string hbond_file_text(const frame_t& frame);
// Writes them to the path (created or replaced whole) and says so; a failure
// is told instead. 1 when saved.
int save_hbond_file(const frame_t& frame, const std::string& path);

// The default hbond file of the frame of the slot: "%s-%s.hb" of the
// frame's name and the slot's current list name, in the current directory.
// False, after a message, when that is not a plain file name.
bool default_hbond_file(const frame_t& frame, int slot, std::string* name);

// Index of the constraint labelled so; 1 found, 0 not.
int get_hbond_no(const frame_t* frame, const std::string& label, int* index);
// Marks constraint `index` void unless it is; 1 when newly marked.
int mark_hbond_void(frame_t* frame, int index);

// Accept: in an add mode the pending constraints join the list (refused whole,
// with a message, when the list would exceed MAX_HBONDS); otherwise the void
// ones leave it. Returns 1 when the list changed.
int accept_hbonds(frame_t* frame);
// Cancel: the picked atoms are dropped; in an add mode the pending list is
// emptied, otherwise every void mark is cleared.
void cancel_hbonds(frame_t* frame);

// The box's modes: 0 add manually, 1 add from a file, 2 delete, 3 browse.
void set_hbond_mode(frame_t* frame, int mode);
// The box closes: its words are lowered, nothing stays pending and no
// constraint stays marked void.
void quit_hbond_mode(frame_t* frame);
