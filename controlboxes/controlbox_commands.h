// The control boxes' commands and hooks, installed once by the program entry.
#pragma once

// Registers every box command by name (menu rows find them there), sets the
// loaders' frame-browser hook and the View menu's browser opener, and chains
// the side panel's release hook after the modelling hooks. Call after
// install_modelling_hooks.
void register_controlbox_commands();
