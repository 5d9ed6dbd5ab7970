// The export commands of the "Utils" menus of the 3D panels and of the A and
// B panel's "Utilities": PDB files (client data: the PDB type), Tinker XYZ
// and BPL files (client data: the slot).
#pragma once

// Registers make_pdbFileModelA, make_pdbFileModelB, make_pdbFileModelAB,
// make_xyz_file and make_bpl_file.
void register_export_commands();
