// The export commands of the "Utils" menus of the 3D panels and of the A and
// B panel's "Utilities": PDB files (client data: the PDB type), Tinker XYZ
// and BPL files (client data: the slot), and the copies and links of a
// slot's external BPL or PDB file into the working tree.
#pragma once

// Registers make_pdbFileModelA, make_pdbFileModelB, make_pdbFileModelAB,
// make_xyz_file, make_bpl_file and save_{BPL,PDB}file_{copy,link}.
void register_export_commands();
