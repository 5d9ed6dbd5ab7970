// The control boxes' commands and hooks, installed once by the program entry.
#pragma once

// Registers every box command by name (menu rows find them there), sets the
// View menu's browser opener and the boxes' part of the slot display (the
// box bound to a reloaded slot closes, the frame browser follows a load,
// the mode text).
void register_controlbox_commands();
