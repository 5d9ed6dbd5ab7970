// The menu tables as data, row by row, the menus on the menu bars, and the
// rows whose commands nobody has registered yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <Xm/CascadeBG.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/ToggleBG.h>
#include <Xm/Xm.h>

#include "controlboxes/controlbox_commands.h"
#include "gui_support/xvfb_harness.h"
#include "shell/command_registry.h"
#include "shell/interactive_start.h"
#include "shell/main_window.h"
#include "shell/menu_tables.h"

namespace {

// label, class (PW push widget, PG push gadget, TG toggle gadget, CG cascade
// gadget, SEP separator widget), command, client data, submenu; "-" none.
struct row_text {
    std::string label, cls, command, data, submenu;
};
struct table_text {
    const char* name;
    std::vector<row_text> rows;
};

const std::vector<table_text> expected_tables = {
    {"menu_source", {
        {"User BPL", "PW", "get_BPL_file", "-", "-"},
        {"User 3DM", "PW", "-", "-", "menu_3DMFileSource"},
        {"User PDB", "PW", "-", "-", "menu_pdbFileSource"},
        {"", "SEP", "-", "-", "-"},
        {"Sample BPL", "PW", "get_sampleBPL_file", "-", "-"},
        {"Sample 3DM", "PW", "-", "-", "menu_sample3DMFileSource"},
        {"Sample PDB", "PW", "-", "-", "menu_sample_pdbFileSource"},
        {"", "SEP", "-", "-", "-"},
        {"", "SEP", "-", "-", "-"},
        {"Tecto Pairing Lists", "CG", "-", "-", "menu_tecto_RNA"},
        {"", "SEP", "-", "-", "-"},
        {"QUIT", "PG", "quit_main_cb", "-", "-"},
    }},
    {"menu_3DMFileSource", {
        {"AB", "PW", "get_3DModel", "-", "-"},
        {"TECTO", "PW", "get_tecto3DModel", "-", "-"},
    }},
    {"menu_pdbFileSource", {
        {"TINKER format", "PW", "get_tinkerPDB_file", "-", "-"},
        {"MSI(BIOSYM) format", "PW", "get_biosymPDB_file", "-", "-"},
        {"STANDARD format", "PW", "get_standardPDB_file", "-", "-"},
        {"AMBER format", "PW", "get_amberPDB_file", "-", "-"},
    }},
    {"menu_sample3DMFileSource", {
        {"AB", "PW", "get_sample3DModel", "-", "-"},
        {"TETCO", "PW", "get_sampleTecto3DModel", "-", "-"},
    }},
    {"menu_sample_pdbFileSource", {
        {"TINKER format", "PW", "get_sample_tinkerPDB_file", "-", "-"},
        {"MSI(BIOSYM) format", "PW", "get_sample_biosymPDB_file", "-", "-"},
        {"STANDARD format", "PW", "get_sample_standardPDB_file", "-", "-"},
    }},
    {"menu_tecto_RNA", {
        {"User", "PW", "get_TPL_file", "Mix[0]", "-"},
        {"Sample", "PW", "get_TPL_file", "Mix[1]", "-"},
    }},
    {"menu_graphicsWindows", {
        {"2D A", "PG", "graphics_windows", "gmode[0]", "-"},
        {"3D A", "PG", "graphics_windows", "gmode[1]", "-"},
        {"2D A & 3D A", "PG", "graphics_windows", "gmode[2]", "-"},
        {"2D B", "PG", "graphics_windows", "gmode[3]", "-"},
        {"3D B", "PG", "graphics_windows", "gmode[4]", "-"},
        {"2D B & 3D B", "PG", "graphics_windows", "gmode[5]", "-"},
        {"2D A & 2D B", "PG", "graphics_windows", "gmode[6]", "-"},
        {"3D A & 3D B", "PG", "graphics_windows", "gmode[7]", "-"},
        {"3D AB", "PG", "graphics_windows", "gmode[8]", "-"},
        {"2D & 3D mono #1", "PG", "graphics_windows", "gmode[9]", "-"},
        {"2D momo #1 & 3D TECTO", "PG", "graphics_windows", "gmode[10]", "-"},
        {"3D TECTO", "PG", "graphics_windows", "gmode[11]", "-"},
    }},
    {"menu_utilities", {
        {"snapshot", "PG", "snapshot_cmnd", "-", "-"},
    }},
    {"menu_help", {
        {"Overview", "PG", "new_help", "subject_no[0]", "-"},
        {"Getting Started", "PG", "new_help", "subject_no[1]", "-"},
        {"Topics", "PG", "new_help", "subject_no[3]", "-"},
    }},
    {"menu_title2DmodelA", {
        {"Reset", "PG", "xrefresh_2DmodelA", "Mix[1]", "-"},
        {"BPL Description", "PG", "bpl_description", "Mix[0]", "-"},
    }},
    {"menu_level2DmodelA", {
        {"Molecule", "PG", "set_level0", "Mix[0]", "-"},
        {"Branch", "PG", "branch", "Mix[0]", "-"},
        {"Subset", "PG", "subsets", "Mix[0]", "-"},
    }},
    {"menu_edit2DmodelA", {
        {"Compacting", "CG", "-", "-", "menu_Compact_modelA"},
        {"DeCompacting", "CG", "-", "-", "menu_deCompact_modelA"},
        {"Base Pairing", "CG", "-", "-", "menu_editBasepairing_modelA"},
        {"Stem Stacking", "PG", "edit_stem_stacking", "Mix[0]", "-"},
        {"Region Stacking", "CG", "-", "-", "menu_regStackingModelA"},
        {"Stem Length", "PG", "edit_stem_length", "Mix[0]", "-"},
    }},
    {"menu_Compact_modelA", {
        {"This Frame", "PG", "compact_single", "Mix[0]", "-"},
        {"All Frames", "PG", "compact_all", "Mix[0]", "-"},
    }},
    {"menu_deCompact_modelA", {
        {"This Frame", "PG", "decompact_single", "Mix[0]", "-"},
        {"All Frames", "PG", "decompact_all", "Mix[0]", "-"},
    }},
    {"menu_editBasepairing_modelA", {
        {"Secondary", "PG", "edit_basepairSecondary", "Mix[0]", "-"},
        {"Tertiary", "PG", "edit_basepairTertiary", "Mix[0]", "-"},
    }},
    {"menu_regStackingModelA", {
        {"Edit single", "PG", "edit_reg_stacking", "Mix[0]", "-"},
        {"Stack all", "CG", "-", "-", "menu_regStackingAllModelA"},
        {"Unstack all", "CG", "-", "-", "menu_regUnStackingAllModelA"},
    }},
    {"menu_regStackingAllModelA", {
        {"This Frame", "PG", "stack_all_regs", "Mix[0]", "-"},
        {"All Frames", "PG", "stack_all_regs_all_frames", "Mix[0]", "-"},
    }},
    {"menu_regUnStackingAllModelA", {
        {"This Frame", "PG", "unstack_all_regs", "Mix[0]", "-"},
        {"All Frames", "PG", "unstack_all_regs_all_frames", "Mix[0]", "-"},
    }},
    {"menu_render2DmodelA", {
        {"Stem Coloring", "PG", "colorStem", "Mix[0]", "-"},
        {"Stem Hide/Show", "PG", "stem_hide_show", "Mix[0]", "-"},
        {"Segment Coloring", "PG", "color_segment", "Mix[0]", "-"},
        {"Bases Hide/Show", "CG", "-", "-", "menu_basesHideShowModelA"},
        {"TCbonds Hide/Show", "CG", "-", "-", "menu_tcbondsHideShowModelA"},
    }},
    {"menu_basesHideShowModelA", {
        {"This Frame", "PG", "bases_hide_show", "Mix[0]", "-"},
        {"All Frames", "PG", "bases_hide_show_all", "Mix[0]", "-"},
    }},
    {"menu_tcbondsHideShowModelA", {
        {"Hide", "PG", "tcbonds_hide", "Mix[0]", "-"},
        {"Show", "PG", "tcbonds_show", "Mix[0]", "-"},
    }},
    {"menu_winding_modelA", {
        {"Automatic", "PG", "wind_auto_mode", "Mix[0]", "-"},
        {"Movie", "PG", "wind_movie_mode", "Mix[0]", "-"},
    }},
    {"menu_title3DmodelA", {
        {"Reset", "PG", "xrefresh_3DmodelA", "Mix[1]", "-"},
    }},
    {"menu_edit3DmodelA", {
        {"Segment Position", "PG", "edit_segment_position", "Mix[0]", "-"},
        {"Segment-Group Position", "PG", "edit_seg_group_position", "Mix[0]", "-"},
        {"Stem-Group Position", "PG", "edit_stem_group_position", "Mix[0]", "-"},
        {"Pseudoknot Stacking", "PG", "edit_pseudoknot_stacking", "Mix[0]", "-"},
        {"", "SEP", "-", "-", "-"},
        {"Hydrogen Bonding Constraints", "PG", "edit_hydrogen_bonding", "Mix[0]", "-"},
        {"Backbone Dihedral Constraints", "PG", "edit_dihedral_constraints", "Mix[0]", "-"},
        {"Extend Single Strand Helicity", "PG", "edit_sstrand_helicity", "gap[0]", "-"},
    }},
    {"menu_rtoggles3DmodelA", {
        {"Nucleotides", "TG", "show_nucs_mode", "Mix[0]", "-"},
        {"SplineFit", "TG", "splinefit_mode", "Mix[0]", "-"},
        {"HelixFill", "TG", "helixfill_mode", "Mix[0]", "-"},
        {"Hydrogens", "TG", "show_hydrogens_mode", "Mix[0]", "-"},
        {"Nuc markers", "TG", "show_nuc_markers_mode", "Mix[0]", "-"},
        {"Backbone", "TG", "show_obonds_mode", "Mix[0]", "-"},
        {"Cbonds", "TG", "show_cbonds_mode", "Mix[0]", "-"},
        {"", "SEP", "-", "-", "-"},
        {"All Frames", "PG", "mk_3Dfeatures_common", "Mix[0]", "-"},
    }},
    {"menu_params3DmodelA", {
        {"NucShowMode", "CG", "-", "-", "menu_nucShowMode_modelA"},
        {"BackboneAtom", "CG", "-", "-", "menu_backboneAtom_modelA"},
        {"BackboneWidth", "PG", "backboneWidth", "Mix[0]", "-"},
        {"CbondWidth", "PG", "cbondWidth", "Mix[0]", "-"},
        {"NbondWidth", "PG", "nbondWidth", "Mix[0]", "-"},
        {"BackboneColor", "PG", "backboneColor", "Mix[0]", "-"},
        {"DepthQ/Clipping", "PG", "dq_clip", "Mix[0]", "-"},
        {"", "SEP", "-", "-", "-"},
        {"All Frames", "PG", "mk_3Dparams_common", "Mix[0]", "-"},
    }},
    {"menu_nucShowMode_modelA", {
        {"None", "PG", "nuc_showMode_modelA", "nsm[0]", "-"},
        {"All", "PG", "nuc_showMode_modelA", "nsm[1]", "-"},
        {"InBasepairsOnly", "PG", "nuc_showMode_modelA", "nsm[2]", "-"},
        {"InTerBasepairsOnly", "PG", "nuc_showMode_modelA", "nsm[3]", "-"},
        {"InSingleStrandsOnly", "PG", "nuc_showMode_modelA", "nsm[4]", "-"},
    }},
    {"menu_backboneAtom_modelA", {
        {"C1'", "PG", "backboneAtom_modelA", "bba[0]", "-"},
        {"C3'", "PG", "backboneAtom_modelA", "bba[1]", "-"},
        {"P", "PG", "backboneAtom_modelA", "bba[2]", "-"},
    }},
    {"menu_utils3DmodelA", {
        {"Make a PDB file", "PG", "-", "-", "menu_pdb3DmodelA"},
        {"Make a Tinker XYZ file", "PG", "make_xyz_file", "Mix[0]", "-"},
        {"Make a BPL file", "PG", "make_bpl_file", "Mix[0]", "-"},
        {"", "SEP", "-", "-", "-"},
        {"Measure Atom-Atom Distance", "PG", "atom_atom_distance", "Mix[0]", "-"},
        {"Measure Base-Base Distance", "PG", "base_base_distance", "Mix[0]", "-"},
        {"Measure Backbone Dihedrals", "PG", "backbone_dihedrals", "Mix[0]", "-"},
        {"", "SEP", "-", "-", "-"},
        {"Recompute Center-of-Mass", "PG", "recompute_com", "Mix[0]", "-"},
        {"Specify Center-of-Mass", "PG", "specify_com", "Mix[0]", "-"},
        {"", "SEP", "-", "-", "-"},
        {"3DM Utils", "PG", "-", "-", "menu_modelUtilsModelA"},
        {"", "SEP", "-", "-", "-"},
    }},
    {"menu_pdb3DmodelA", {
        {"TINKER format", "PG", "make_pdbFileModelA", "pdb_type[0]", "-"},
        {"STANDARD format", "PG", "make_pdbFileModelA", "pdb_type[2]", "-"},
        {"STANDARD TRACE", "CG", "-", "-", "menu_traceAtom_modelA"},
    }},
    {"menu_traceAtom_modelA", {
        {"C1'", "PG", "make_pdbFileModelA", "pdb_type[4]", "-"},
        {"C3'", "PG", "make_pdbFileModelA", "pdb_type[5]", "-"},
        {"P", "PG", "make_pdbFileModelA", "pdb_type[6]", "-"},
    }},
    {"menu_modelUtilsModelA", {
        {"Save as 3DM file", "PG", "save_3Dmodel", "Mix[0]", "-"},
        {"Rename 3DM file", "PG", "rename_current_3Dmodel", "Mix[0]", "-"},
        {"Replace 3DM file", "PG", "replace_current_3Dmodel", "Mix[0]", "-"},
        {"Delete 3DM file", "PG", "delete_3Dmodel", "Mix[0]", "-"},
        {"Edit Model Comments", "PG", "edit_comments_current_model", "Mix[0]", "-"},
        {"Replace a B subset with an A subset", "PG", "replace_Bsubset_with_Asubset", "Mix[0]", "-"},
        {"Copy Model A to  Model B", "PG", "copy_AtoB", "Mix[1]", "-"},
    }},
    {"menu_refine3DmodelA", {
        {"Single Strands (LC)", "PG", "refine_sstrand_local_context", "Mix[0]", "-"},
        {"Specified Segments (GC)", "PG", "define_bg_globalLocalMode", "Mix[0]", "-"},
    }},
    {"menu_editBasepairing_modelB", {
        {"Secondary", "CG", "edit_basepairSecondary", "Mix[1]", "-"},
        {"Tertiary", "CG", "edit_basepairTertiary", "Mix[1]", "-"},
    }},
    {"menu_level2DmodelB", {
        {"Molecule", "CG", "set_level0", "Mix[1]", "-"},
        {"Branch", "CG", "branch", "Mix[1]", "-"},
        {"Subset", "CG", "subsets", "Mix[1]", "-"},
    }},
    {"menu_edit2DmodelB", {
        {"Compacting", "CG", "-", "-", "menu_Compact_modelB"},
        {"DeCompacting", "CG", "-", "-", "menu_deCompact_modelB"},
        {"Base Pairing", "CG", "-", "-", "menu_editBasepairing_modelB"},
        {"Stem Stacking", "CG", "edit_stem_stacking", "Mix[1]", "-"},
        {"Region Stacking", "CG", "-", "-", "menu_regStackingModelB"},
    }},
    {"menu_regStackingModelB", {
        {"Edit single", "PG", "edit_reg_stacking", "Mix[1]", "-"},
        {"Stack all", "CG", "-", "-", "menu_regStackingAllModelB"},
        {"Unstack all", "PG", "-", "-", "menu_regUnStackingAllModelB"},
    }},
    {"menu_edit3DmodelB", {
        {"Segment Position", "PG", "edit_segment_position", "Mix[1]", "-"},
        {"Stem-Group Position", "PG", "edit_stem_group_position", "Mix[1]", "-"},
        {"Pseudoknot Stacking", "PG", "edit_pseudoknot_stacking", "Mix[1]", "-"},
    }},
    {"menu_pdb3DmodelB", {
        {"TINKER format", "PG", "make_pdbFileModelB", "pdb_type[0]", "-"},
        {"STANDARD format", "PG", "make_pdbFileModelB", "pdb_type[2]", "-"},
    }},
    {"menu_modelUtilsModelB", {
        {"Save as 3DM file", "PG", "save_3Dmodel", "Mix[1]", "-"},
        {"Rename 3DM file", "PG", "rename_current_3Dmodel", "Mix[1]", "-"},
        {"Replace 3DM file", "PG", "replace_current_3Dmodel", "Mix[1]", "-"},
        {"Delete 3DM file", "PG", "delete_3Dmodel", "Mix[1]", "-"},
        {"Copy Model B to  Model A", "PG", "copy_BtoA", "Mix[1]", "-"},
        {"Edit Model Comments", "PG", "edit_comments_current_model", "Mix[1]", "-"},
    }},
    {"menu_utilsAB", {
        {"Make a PDB file", "PG", "-", "-", "menu_pdb3DmodelAB"},
        {"Refine", "PG", "-", "-", "menu_refineGlobal3DmodelAB"},
    }},
    {"menu_pdb3DmodelAB", {
        {"TINKER format", "PG", "make_pdbFileModelAB", "pdb_type[0]", "-"},
        {"MIS(ACCELRYS) format", "PG", "make_pdbFileModelAB", "pdb_type[1]", "-"},
        {"STANDARD format", "PG", "make_pdbFileModelAB", "pdb_type[2]", "-"},
    }},
    {"menu_refineGlobal3DmodelAB", {
        {"On local host", "PG", "refineGlobal3DmodelAB", "file_no[0]", "-"},
    }},
    {"menu_alignment", {
        {"Set to 'None'", "PG", "no_alignment", "-", "-"},
        {"Do Local", "PG", "setup_local_alignment", "-", "-"},
        {"Do Global", "PG", "setup_global_alignment", "-", "-"},
        {"Do Base Pairing", "PG", "setup_basepair_alignment", "-", "-"},
    }},
    {"menu_utilsTECTO", {
        {"Save the Tecto Model", "PG", "save_tectoModel", "-", "-"},
        {"Make a PDB file", "PG", "-", "-", "menu_pdb3DmodelCDEF"},
        {"Edit Stem Length", "PG", "edit_stem_length", "Mix[2]", "-"},
        {"Edit 3' Tail Pairing (kissing)", "PG", "edit_tail_pairing", "-", "-"},
        {"Edit Segment Position", "PG", "edit_segment_positionModelC", "Mix[2]", "-"},
    }},
    {"menu_pdb3DmodelCDEF", {
        {"TINKER format", "PG", "make_pdbFileModelCDEF", "pdb_type[0]", "-"},
        {"MIS(ACCELRYS) format", "PG", "make_pdbFileModelCDEF", "pdb_type[1]", "-"},
        {"STANDARD format", "PG", "make_pdbFileModelCDEF", "pdb_type[2]", "-"},
    }},
    {"menu_paramsCDEF", {
        {"DepthQ/Clipping", "PG", "dq_clip", "Mix[2]", "-"},
        {"", "SEP", "-", "-", "-"},
    }},
    {"menu_title2DmodelC", {
        {"Reset", "PG", "xrefresh_2DmodelC", "Mix[1]", "-"},
        {"BPL Description", "PG", "bpl_description", "Mix[2]", "-"},
    }},
    {"menu_title3DmodelC", {
        {"Reset", "PG", "xrefresh_3DmodelC", "Mix[1]", "-"},
    }},
    {"menu_title2DmodelB", {
        {"Reset", "PG", "xrefresh_2DmodelB", "Mix[1]", "-"},
        {"BPL Description", "PG", "bpl_description", "Mix[1]", "-"},
    }},
    {"menu_title3DmodelB", {
        {"Reset", "PG", "xrefresh_3DmodelB", "Mix[1]", "-"},
    }},
    {"menu_Compact_modelB", {
        {"This Frame", "PG", "compact_single", "Mix[1]", "-"},
        {"All Frames", "PG", "compact_all", "Mix[1]", "-"},
    }},
    {"menu_deCompact_modelB", {
        {"This Frame", "PG", "decompact_single", "Mix[1]", "-"},
        {"All Frames", "PG", "decompact_all", "Mix[1]", "-"},
    }},
    {"menu_regStackingAllModelB", {
        {"This Frame", "PG", "stack_all_regs", "Mix[1]", "-"},
        {"All Frames", "PG", "stack_all_regs_all_frames", "Mix[1]", "-"},
    }},
    {"menu_regUnStackingAllModelB", {
        {"This Frame", "PG", "unstack_all_regs", "Mix[1]", "-"},
        {"All Frames", "PG", "unstack_all_regs_all_frames", "Mix[1]", "-"},
    }},
    {"menu_render2DmodelB", {
        {"Stem Coloring", "PG", "colorStem", "Mix[1]", "-"},
        {"Stem Hide/Show", "PG", "stem_hide_show", "Mix[1]", "-"},
        {"Segment Coloring", "PG", "color_segment", "Mix[1]", "-"},
        {"Bases Hide/Show", "CG", "-", "-", "menu_basesHideShowModelB"},
        {"TCbonds Hide/Show", "CG", "-", "-", "menu_tcbondsHideShowModelB"},
    }},
    {"menu_basesHideShowModelB", {
        {"This Frame", "PG", "bases_hide_show", "Mix[1]", "-"},
        {"All Frames", "PG", "bases_hide_show_all", "Mix[1]", "-"},
    }},
    {"menu_tcbondsHideShowModelB", {
        {"Hide", "PG", "tcbonds_hide", "Mix[1]", "-"},
        {"Show", "PG", "tcbonds_show", "Mix[1]", "-"},
    }},
    {"menu_rtoggles3DmodelB", {
        {"Nucleotides", "TG", "show_nucs_mode", "Mix[1]", "-"},
        {"SplineFit", "TG", "splinefit_mode", "Mix[1]", "-"},
        {"HelixFill", "TG", "helixfill_mode", "Mix[1]", "-"},
        {"Hydrogens", "TG", "show_hydrogens_mode", "Mix[1]", "-"},
        {"Nuc markers", "TG", "show_nuc_markers_mode", "Mix[1]", "-"},
        {"Backbone", "TG", "show_obonds_mode", "Mix[1]", "-"},
        {"Cbonds", "TG", "show_cbonds_mode", "Mix[1]", "-"},
        {"", "SEP", "-", "-", "-"},
        {"All Frames", "PG", "mk_3Dfeatures_common", "Mix[1]", "-"},
    }},
    {"menu_params3DmodelB", {
        {"NucShowMode", "CG", "-", "-", "menu_nucShowMode_modelB"},
        {"BackboneAtom", "CG", "-", "-", "menu_backboneAtom_modelB"},
        {"BackboneWidth", "PG", "backboneWidth", "Mix[1]", "-"},
        {"CbondWidth", "PG", "cbondWidth", "Mix[1]", "-"},
        {"NbondWidth", "PG", "nbondWidth", "Mix[1]", "-"},
        {"BackboneColor", "PG", "backboneColor", "Mix[1]", "-"},
        {"DepthQ/Clipping", "PG", "dq_clip", "Mix[1]", "-"},
        {"", "SEP", "-", "-", "-"},
        {"All Frames", "PG", "mk_3Dparams_common", "Mix[1]", "-"},
    }},
    {"menu_nucShowMode_modelB", {
        {"None", "PG", "nuc_showMode_modelB", "nsm[0]", "-"},
        {"All", "PG", "nuc_showMode_modelB", "nsm[1]", "-"},
        {"InBasepairsOnly", "PG", "nuc_showMode_modelB", "nsm[2]", "-"},
        {"InTerBasepairsOnly", "PG", "nuc_showMode_modelB", "nsm[3]", "-"},
        {"InSingleStrandsOnly", "PG", "nuc_showMode_modelB", "nsm[4]", "-"},
    }},
    {"menu_backboneAtom_modelB", {
        {"C1'", "PG", "backboneAtom_modelB", "bba[0]", "-"},
        {"C3'", "PG", "backboneAtom_modelB", "bba[1]", "-"},
        {"P", "PG", "backboneAtom_modelB", "bba[2]", "-"},
    }},
    {"menu_utils3DmodelB", {
        {"Make a PDB file", "PG", "-", "-", "menu_pdb3DmodelB"},
        {"Make a Tinker XYZ file", "PG", "make_xyz_file", "Mix[1]", "-"},
        {"Make a BPL file", "PG", "make_bpl_file", "Mix[1]", "-"},
        {"", "SEP", "-", "-", "-"},
        {"Measure Atom-Atom Distance", "PG", "atom_atom_distance", "Mix[1]", "-"},
        {"Measure Base-Base Distance", "PG", "base_base_distance", "Mix[1]", "-"},
        {"Measure Backbone Dihedrals", "PG", "backbone_dihedrals", "Mix[1]", "-"},
        {"", "SEP", "-", "-", "-"},
        {"Recompute Center-of-Mass", "PG", "recompute_com", "Mix[1]", "-"},
        {"Specify Center-of-Mass", "PG", "specify_com", "Mix[1]", "-"},
        {"", "SEP", "-", "-", "-"},
        {"3DM Utils", "PG", "-", "-", "menu_modelUtilsModelB"},
        {"", "SEP", "-", "-", "-"},
    }},
    {"menu_helpTECTO", {
    }},
    {"menu_tecto_DNA", {
    }},    {"menu_descpn", {
        {"Sequence Group", "PW", "seqgrp_descpn", "-", "-"},
        {"Sequence", "PW", "seq_descpn", "-", "-"},
        {"BasePairing", "PG", "bpl_descpn", "-", "-"},
        {"Model", "PW", "model_descpn", "-", "-"},
    }},
    {"menu_ga_input", {
        {"get_sequence", "PW", "get_sequence_test", "-", "-"},
        {"get_next_bpl", "PW", "get_next_bpl_test", "-", "-"},
    }},
    {"menu_save_BPLfile_modelA", {
        {"as a copy", "PW", "save_BPLfile_copy", "Mix[0]", "-"},
        {"as a link copy", "PW", "save_BPLfile_link", "Mix[0]", "-"},
    }},
    {"menu_save_BPLfile_modelB", {
        {"as a copy", "PW", "save_BPLfile_copy", "Mix[1]", "-"},
        {"as a link copy", "PW", "save_BPLfile_link", "Mix[1]", "-"},
    }},
    {"menu_save_PDBfile_modelA", {
        {"as a copy", "PW", "save_PDBfile_copy", "Mix[0]", "-"},
        {"as a link copy", "PW", "save_PDBfile_link", "Mix[0]", "-"},
    }},
    {"menu_save_PDBfile_modelB", {
        {"as a copy", "PW", "save_PDBfile_copy", "Mix[1]", "-"},
        {"as a link copy", "PW", "save_PDBfile_link", "Mix[1]", "-"},
    }},
    {"menu_tecto", {
        {"Tecto RNA", "CG", "-", "-", "menu_tecto_RNA"},
        {"Tecto DNA", "CG", "-", "-", "menu_tecto_DNA"},
    }},
    {"menu_editSegmentModelA", {
        {"Redefine", "PG", "redefineSegment", "Mix[0]", "-"},
        {"Insert", "CG", "insertSegment", "Mix[0]", "-"},
        {"Cut", "CG", "cutSegment", "Mix[0]", "-"},
    }},
    {"menu_winding_modelB", {
        {"Automatic", "PG", "wind_auto_mode", "Mix[1]", "-"},
        {"Movie", "PG", "wind_movie_mode", "Mix[1]", "-"},
    }},
    {"menu_2Dto3DmodelA", {
        {"show it", "PG", "wind_movie_mode", "Mix[0]", "-"},
    }},
    {"menu_2Dto3DmodelB", {
        {"do it", "PG", "wind_movie_mode", "Mix[1]", "-"},
    }},
    {"menu_alignFramesModelA", {
        {"to this frame", "PG", "align_to_thisFrame", "Mix[0]", "-"},
        {"to consensus frame", "PG", "align_to_concensusFrame", "Mix[0]", "-"},
        {"to min energy frame", "PG", "align_to_minEnergyFrame", "Mix[0]", "-"},
    }},
    {"menu_refineGlobal3DmodelA", {
        {"On local host", "PG", "define_bg_globalLocalMode", "Mix[0]", "-"},
    }},
    {"menu_refineSingleStrands", {
        {"local_context", "PG", "refine_sstrand_local_context", "Mix[0]", "-"},
        {"global_context", "PG", "refine_sstrand_global_context", "Mix[0]", "-"},
    }},
    {"menu_refineGlobal3DmodelCDEF", {
        {"On local host", "PG", "refineGlobal3DmodelCDEF", "file_no[0]", "-"},
    }},
    {"menu_editCDEF", {
        {"Segment Position", "PG", "edit_segment_positionModelC", "Mix[2]", "-"},
        {"Stem Length", "PG", "edit_stem_length", "Mix[2]", "-"},
    }},
};

std::string class_text(WidgetClass* wc) {
    if (!wc) return "null";
    if (wc == &xmPushButtonWidgetClass) return "PW";
    if (wc == &xmPushButtonGadgetClass) return "PG";
    if (wc == &xmToggleButtonGadgetClass) return "TG";
    if (wc == &xmCascadeButtonGadgetClass) return "CG";
    if (wc == &xmSeparatorWidgetClass) return "SEP";
    return "other";
}

template <std::size_t N>
bool entry_of(XtPointer p, int (&table)[N], const char* name, std::string* out) {
    for (std::size_t i = 0; i < N; i++) {
        if (p == &table[i]) {
            *out = std::string(name) + "[" + std::to_string(i) + "]";
            return true;
        }
    }
    return false;
}

std::string data_text(XtPointer p) {
    if (!p) return "-";
    std::string s;
    if (entry_of(p, Mix, "Mix", &s) || entry_of(p, gmode, "gmode", &s) ||
        entry_of(p, subject_no, "subject_no", &s) || entry_of(p, file_no, "file_no", &s) ||
        entry_of(p, gap, "gap", &s) || entry_of(p, bba, "bba", &s) || entry_of(p, nsm, "nsm", &s) ||
        entry_of(p, pdb_type, "pdb_type", &s)) {
        return s;
    }
    return "unknown";
}

std::string table_name(const menu_item_rec* rows) {
    if (!rows) return "-";
    for (const menu_table_ref* t = all_menu_tables; t->name; t++) {
        if (t->rows == rows) return t->name;
    }
    return "unknown";
}

std::string command_text(XtCallbackProc proc) {
    if (!proc) return "-";
    const char* name = menu_command_name(proc);
    return name ? name : "not a row command";
}

const menu_item_rec* table_of(const std::string& name) {
    for (const menu_table_ref* t = all_menu_tables; t->name; t++) {
        if (name == t->name) return t->rows;
    }
    return nullptr;
}

}  // namespace

TEST(MenuTables, EveryTableRowByRow) {
    std::set<std::string> expected_names;
    for (const table_text& t : expected_tables) {
        SCOPED_TRACE(t.name);
        expected_names.insert(t.name);
        const menu_item_rec* rows = table_of(t.name);
        ASSERT_NE(nullptr, rows);
        std::size_t n = 0;
        for (; rows[n].label; n++) {
            if (n >= t.rows.size()) continue;
            const menu_item_rec& r = rows[n];
            const row_text& e = t.rows[n];
            SCOPED_TRACE("row " + std::to_string(n) + " " + e.label);
            EXPECT_EQ(e.label, r.label);
            EXPECT_EQ(e.cls, class_text(r.wclass));
            EXPECT_EQ(e.command, command_text(r.callback));
            EXPECT_EQ(e.data, data_text(r.callback_data));
            EXPECT_EQ(e.submenu, table_name(r.subitems));
            EXPECT_EQ(0, r.mnemonic);
            EXPECT_EQ(nullptr, r.accelerator);
            EXPECT_EQ(nullptr, r.accel_text);
        }
        EXPECT_EQ(t.rows.size(), n);
        // The end row is all zero.
        EXPECT_EQ(nullptr, rows[n].wclass);
        EXPECT_EQ(nullptr, rows[n].callback);
        EXPECT_EQ(nullptr, rows[n].subitems);
    }
    for (const menu_table_ref* t = all_menu_tables; t->name; t++) {
        EXPECT_EQ(1u, expected_names.count(t->name)) << t->name << " is not a table of the menus";
    }
}

namespace {
std::vector<Widget> children_of(Widget w) {
    WidgetList list = nullptr;
    Cardinal n = 0;
    XtVaGetValues(w, XmNchildren, &list, XmNnumChildren, &n, nullptr);
    return std::vector<Widget>(list, list + n);
}

Widget pane_of(Widget cascade) {
    Widget pane = nullptr;
    XtVaGetValues(cascade, XmNsubMenuId, &pane, nullptr);
    return pane;
}
}  // namespace

TEST(MenuTables, MenuBarsCarryTheirMenusInOrder) {
    start_program_window();
    struct bar_text {
        Widget bar;
        std::vector<std::string> titles;
        std::string right_end;
    };
    const std::vector<bar_text> bars = {
        {menu_bar0, {"File", "View", "Utilities", "Help"}, "Help"},
        {menubar01, {"2D A:", "Level", "Edit", "Features", "(2D->3D) Mode"}, ""},
        {menubar02, {"3D A:", "Edit", "Features", "Params", "Utils", "Refine"}, ""},
        {menubar03, {"2D B:", "Level", "Edit", "Features"}, ""},
        {menubar04, {"3D B:", "Edit", "Features", "Params", "Utils"}, ""},
        {menubar05, {"Utilities", "Alignment"}, "Alignment"},
        {menubar06, {"Utils ", "Params", "Help"}, "Help"},
        {menubar07, {"2D (tecto monomer #1)"}, ""},
        {menubar08, {"3D (tecto monomer #1)"}, ""},
    };
    for (const bar_text& b : bars) {
        ASSERT_NE(nullptr, b.bar);
        SCOPED_TRACE(XtName(b.bar));
        std::vector<std::string> titles;
        for (Widget c : children_of(b.bar)) {
            if (XtIsManaged(c) && XtClass(c) == xmCascadeButtonGadgetClass) {
                titles.push_back(xm_string_resource(c, XmNlabelString));
            }
        }
        EXPECT_EQ(b.titles, titles);
        Widget help = nullptr;
        XtVaGetValues(b.bar, XmNmenuHelpWidget, &help, nullptr);
        EXPECT_EQ(b.right_end, help ? XtName(help) : "");
    }
    // The tecto panel's Help opens an empty pane; the View menu starts insensitive.
    Widget tecto_help = nullptr;
    XtVaGetValues(menubar06, XmNmenuHelpWidget, &tecto_help, nullptr);
    EXPECT_TRUE(children_of(pane_of(tecto_help)).empty());
    EXPECT_FALSE(XtIsSensitive(graphics_view));
}

// Rows whose command no unit has registered yet, after the registrations the
// program makes (start-up and program entry): the list shrinks as the
// commands land.
TEST(MenuTables, CommandsNotAvailableYet) {
    start_program_window();
    register_controlbox_commands();
    std::set<std::string> missing;
    for (const menu_table_ref* t = all_menu_tables; t->name; t++) {
        for (const menu_item_rec* r = t->rows; r->label; r++) {
            if (!r->callback) continue;
            const char* name = menu_command_name(r->callback);
            ASSERT_NE(nullptr, name) << t->name << " " << r->label;
            if (!find_command(name)) missing.insert(name);
        }
    }
    const std::set<std::string> not_yet = {
        "align_to_concensusFrame", "align_to_minEnergyFrame", "align_to_thisFrame",
        "atom_atom_distance", "backboneAtom_modelA", "backboneAtom_modelB", "backboneColor",
        "backboneWidth", "backbone_dihedrals", "base_base_distance", "bases_hide_show",
        "bases_hide_show_all", "bpl_descpn", "bpl_description", "branch", "cbondWidth",
        "colorStem", "color_segment", "compact_all", "compact_single", "copy_AtoB", "copy_BtoA",
        "cutSegment", "decompact_all", "decompact_single", "define_bg_globalLocalMode",
        "delete_3Dmodel", "dq_clip", "edit_basepairSecondary", "edit_basepairTertiary",
        "edit_comments_current_model", "edit_dihedral_constraints", "edit_hydrogen_bonding",
        "edit_pseudoknot_stacking", "edit_reg_stacking", "edit_seg_group_position",
        "edit_segment_position", "edit_segment_positionModelC", "edit_sstrand_helicity",
        "edit_stem_group_position", "edit_stem_length", "edit_stem_stacking",
        "edit_tail_pairing", "get_next_bpl_test", "get_sequence_test", "helixfill_mode",
        "insertSegment", "make_bpl_file", "make_pdbFileModelA", "make_pdbFileModelAB",
        "make_pdbFileModelB", "make_pdbFileModelCDEF", "make_xyz_file", "mk_3Dfeatures_common",
        "mk_3Dparams_common", "model_descpn", "nbondWidth", "new_help", "no_alignment",
        "nuc_showMode_modelA", "nuc_showMode_modelB", "recompute_com", "redefineSegment",
        "refineGlobal3DmodelAB", "refineGlobal3DmodelCDEF", "refine_sstrand_global_context",
        "refine_sstrand_local_context", "rename_current_3Dmodel",
        "replace_Bsubset_with_Asubset", "replace_current_3Dmodel", "save_3Dmodel",
        "save_BPLfile_copy", "save_BPLfile_link", "save_PDBfile_copy", "save_PDBfile_link",
        "save_tectoModel", "seq_descpn", "seqgrp_descpn", "set_level0",
        "setup_basepair_alignment", "setup_global_alignment", "setup_local_alignment",
        "show_cbonds_mode", "show_hydrogens_mode", "show_nuc_markers_mode", "show_nucs_mode",
        "show_obonds_mode", "snapshot_cmnd", "specify_com", "splinefit_mode", "stack_all_regs",
        "stack_all_regs_all_frames", "stem_hide_show", "subsets", "tcbonds_hide",
        "tcbonds_show", "unstack_all_regs", "unstack_all_regs_all_frames", "wind_auto_mode",
        "wind_movie_mode",
    };
    EXPECT_EQ(not_yet, missing);
}

TEST(MenuTables, ARowWithoutItsCommandSaysSoAndTheProgramGoesOn) {
    start_program_window();
    // "snapshot" of the Utilities menu; activated as a choice from the pane.
    Widget pane = pane_of(utilities);
    Widget row = XtNameToWidget(pane, "snapshot");
    ASSERT_NE(nullptr, row);
    register_command("snapshot_cmnd", nullptr);  // unregistered for this test
    std::string shown;
    after(50, [&] {
        Widget d = newest_dialog(menu_bar0);
        if (!d) return;
        shown = xm_string_resource(d, XmNmessageString);
        click(XmMessageBoxGetChild(d, XmDIALOG_OK_BUTTON));
    });
    XmPushButtonCallbackStruct cbs{};
    cbs.reason = XmCR_ACTIVATE;
    XtCallCallbacks(row, XmNactivateCallback, &cbs);
    EXPECT_EQ(not_available_text("snapshot"), shown);
    EXPECT_EQ("snapshot: this command is not available yet.", shown);
}
