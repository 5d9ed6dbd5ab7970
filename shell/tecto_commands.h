// The tecto window's Utilities rows: saving the assembly as a tecto model
// file (after a name prompt) and writing it as one PDB file.
#pragma once

// Registers save_tectoModel and make_pdbFileModelCDEF.
void register_tecto_commands();
