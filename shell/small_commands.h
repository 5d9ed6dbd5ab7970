// Menu commands that do their own small job: the outside snapshot program,
// a slot's BPL description, the recomputed centre of mass, the menu-bar
// lock, and the rows that answer with a message or with nothing.
#pragma once

#include <string>

// Runs the outside program "snapshot" (looked up in PATH) with no arguments
// and waits for it; its exit status is not used. A program that cannot be
// started is reported.
void snapshot_cmnd();

// The description block of the slot's BPL file, as shown in the text pane;
// empty when the slot has none.
std::string bpl_description_text(int slot);

// Makes the menu bars of the 2D and 3D panels of A and B insensitive, and
// sensitive again.
void lock_menubars();
void unlock_menubars();

void register_small_commands();
