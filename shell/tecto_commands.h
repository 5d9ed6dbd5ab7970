// The tecto window's Utilities rows: saving the assembly as a tecto model
// file (after a name prompt), writing it as one PDB file, and the Tinker
// input of the whole assembly.
#pragma once

// Registers save_tectoModel, make_pdbFileModelCDEF and
// refineGlobal3DmodelCDEF.
void register_tecto_commands();
