// Menu tables of the main window. A row's callback that names a command not
// yet available is written LATER(name): the row shows and does nothing.
#include "shell/menu_tables.h"

#include <cstdlib>

#include <Xm/CascadeBG.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/Separator.h>
#include <Xm/ToggleBG.h>

int Mix[6] = {0, 1, 2, 3, 4, 5};
int gmode[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
int subject_no[4] = {0, 1, 2, 3};
int file_no[4] = {0, 1, 2, 3};
int gap[3] = {0, 1, 2};
int bba[4] = {0, 1, 2, 3};
int nsm[5] = {0, 1, 2, 3, 4};
int pdb_type[7] = {0, 1, 2, 3, 4, 5, 6};

void quit_main_cb(Widget, XtPointer, XtPointer) { std::exit(0); }

#define LATER(name) nullptr
#define PG &xmPushButtonGadgetClass
#define PW &xmPushButtonWidgetClass
#define TG &xmToggleButtonGadgetClass
#define CG &xmCascadeButtonGadgetClass
#define ROW(label, cls, cb, data, sub) {label, cls, 0, nullptr, nullptr, cb, data, sub}
#define SEP {"", &xmSeparatorWidgetClass, 0, nullptr, nullptr, nullptr, nullptr, nullptr}
#define END {nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr}

// ---- Main menu bar ----

static menu_item_rec menu_3DMFileSource[] = {
    ROW("AB", PW, LATER(get_3DModel), nullptr, nullptr),
    ROW("TECTO", PW, LATER(get_tecto3DModel), nullptr, nullptr),
    END};

static menu_item_rec menu_pdbFileSource[] = {
    ROW("TINKER format", PW, LATER(get_tinkerPDB_file), nullptr, nullptr),
    ROW("MSI(BIOSYM) format", PW, LATER(get_biosymPDB_file), nullptr, nullptr),
    ROW("STANDARD format", PW, LATER(get_standardPDB_file), nullptr, nullptr),
    ROW("AMBER format", PW, LATER(get_amberPDB_file), nullptr, nullptr),
    END};

static menu_item_rec menu_sample3DMFileSource[] = {
    ROW("AB", PW, LATER(get_sample3DModel), nullptr, nullptr),
    ROW("TETCO", PW, LATER(get_sampleTecto3DModel), nullptr, nullptr),
    END};

static menu_item_rec menu_sample_pdbFileSource[] = {
    ROW("TINKER format", PW, LATER(get_sample_tinkerPDB_file), nullptr, nullptr),
    ROW("MSI(BIOSYM) format", PW, LATER(get_sample_biosymPDB_file), nullptr, nullptr),
    ROW("STANDARD format", PW, LATER(get_sample_standardPDB_file), nullptr, nullptr),
    END};

static menu_item_rec menu_tecto_RNA[] = {
    ROW("User", PW, LATER(get_TPL_file), &Mix[0], nullptr),
    ROW("Sample", PW, LATER(get_TPL_file), &Mix[1], nullptr),
    END};

menu_item_rec menu_source[] = {
    ROW("User BPL", PW, LATER(get_BPL_file), nullptr, nullptr),
    ROW("User 3DM", PW, nullptr, nullptr, menu_3DMFileSource),
    ROW("User PDB", PW, nullptr, nullptr, menu_pdbFileSource),
    SEP,
    ROW("Sample BPL", PW, LATER(get_sampleBPL_file), nullptr, nullptr),
    ROW("Sample 3DM", PW, nullptr, nullptr, menu_sample3DMFileSource),
    ROW("Sample PDB", PW, nullptr, nullptr, menu_sample_pdbFileSource),
    SEP,
    SEP,
    ROW("Tecto Pairing Lists", CG, nullptr, nullptr, menu_tecto_RNA),
    SEP,
    ROW("QUIT", PG, quit_main_cb, nullptr, nullptr),
    END};

menu_item_rec menu_graphicsWindows[] = {
    ROW("2D A", PG, LATER(graphics_windows), &gmode[0], nullptr),
    ROW("3D A", PG, LATER(graphics_windows), &gmode[1], nullptr),
    ROW("2D A & 3D A", PG, LATER(graphics_windows), &gmode[2], nullptr),
    ROW("2D B", PG, LATER(graphics_windows), &gmode[3], nullptr),
    ROW("3D B", PG, LATER(graphics_windows), &gmode[4], nullptr),
    ROW("2D B & 3D B", PG, LATER(graphics_windows), &gmode[5], nullptr),
    ROW("2D A & 2D B", PG, LATER(graphics_windows), &gmode[6], nullptr),
    ROW("3D A & 3D B", PG, LATER(graphics_windows), &gmode[7], nullptr),
    ROW("3D AB", PG, LATER(graphics_windows), &gmode[8], nullptr),
    ROW("2D & 3D mono #1", PG, LATER(graphics_windows), &gmode[9], nullptr),
    ROW("2D momo #1 & 3D TECTO", PG, LATER(graphics_windows), &gmode[10], nullptr),
    ROW("3D TECTO", PG, LATER(graphics_windows), &gmode[11], nullptr),
    END};

menu_item_rec menu_utilities[] = {
    ROW("snapshot", PG, LATER(snapshot_cmnd), nullptr, nullptr),
    END};

menu_item_rec menu_help[] = {
    ROW("Overview", PG, LATER(new_help), &subject_no[0], nullptr),
    ROW("Getting Started", PG, LATER(new_help), &subject_no[1], nullptr),
    ROW("Topics", PG, LATER(new_help), &subject_no[3], nullptr),
    END};

// ---- 2D A panel ----

menu_item_rec menu_title2DmodelA[] = {
    ROW("Reset", PG, LATER(xrefresh_2DmodelA), &Mix[1], nullptr),
    ROW("BPL Description", PG, LATER(bpl_description), &Mix[0], nullptr),
    END};

menu_item_rec menu_level2DmodelA[] = {
    ROW("Molecule", PG, LATER(set_level0), &Mix[0], nullptr),
    ROW("Branch", PG, LATER(branch), &Mix[0], nullptr),
    ROW("Subset", PG, LATER(subsets), &Mix[0], nullptr),
    END};

static menu_item_rec menu_Compact_modelA[] = {
    ROW("This Frame", PG, LATER(compact_single), &Mix[0], nullptr),
    ROW("All Frames", PG, LATER(compact_all), &Mix[0], nullptr),
    END};

static menu_item_rec menu_deCompact_modelA[] = {
    ROW("This Frame", PG, LATER(decompact_single), &Mix[0], nullptr),
    ROW("All Frames", PG, LATER(decompact_all), &Mix[0], nullptr),
    END};

static menu_item_rec menu_editBasepairing_modelA[] = {
    ROW("Secondary", PG, LATER(edit_basepairSecondary), &Mix[0], nullptr),
    ROW("Tertiary", PG, LATER(edit_basepairTertiary), &Mix[0], nullptr),
    END};

static menu_item_rec menu_regStackingAllModelA[] = {
    ROW("This Frame", PG, LATER(stack_all_regs), &Mix[0], nullptr),
    ROW("All Frames", PG, LATER(stack_all_regs_all_frames), &Mix[0], nullptr),
    END};

static menu_item_rec menu_regUnStackingAllModelA[] = {
    ROW("This Frame", PG, LATER(unstack_all_regs), &Mix[0], nullptr),
    ROW("All Frames", PG, LATER(unstack_all_regs_all_frames), &Mix[0], nullptr),
    END};

static menu_item_rec menu_regStackingModelA[] = {
    ROW("Edit single", PG, LATER(edit_reg_stacking), &Mix[0], nullptr),
    ROW("Stack all", CG, nullptr, nullptr, menu_regStackingAllModelA),
    ROW("Unstack all", CG, nullptr, nullptr, menu_regUnStackingAllModelA),
    END};

menu_item_rec menu_edit2DmodelA[] = {
    ROW("Compacting", CG, nullptr, nullptr, menu_Compact_modelA),
    ROW("DeCompacting", CG, nullptr, nullptr, menu_deCompact_modelA),
    ROW("Base Pairing", CG, nullptr, nullptr, menu_editBasepairing_modelA),
    ROW("Stem Stacking", PG, LATER(edit_stem_stacking), &Mix[0], nullptr),
    ROW("Region Stacking", CG, nullptr, nullptr, menu_regStackingModelA),
    ROW("Stem Length", PG, LATER(edit_stem_length), &Mix[0], nullptr),
    END};

static menu_item_rec menu_basesHideShowModelA[] = {
    ROW("This Frame", PG, LATER(bases_hide_show), &Mix[0], nullptr),
    ROW("All Frames", PG, LATER(bases_hide_show_all), &Mix[0], nullptr),
    END};

static menu_item_rec menu_tcbondsHideShowModelA[] = {
    ROW("Hide", PG, LATER(tcbonds_hide), &Mix[0], nullptr),
    ROW("Show", PG, LATER(tcbonds_show), &Mix[0], nullptr),
    END};

menu_item_rec menu_render2DmodelA[] = {
    ROW("Stem Coloring", PG, LATER(colorStem), &Mix[0], nullptr),
    ROW("Stem Hide/Show", PG, LATER(stem_hide_show), &Mix[0], nullptr),
    ROW("Segment Coloring", PG, LATER(color_segment), &Mix[0], nullptr),
    ROW("Bases Hide/Show", CG, nullptr, nullptr, menu_basesHideShowModelA),
    ROW("TCbonds Hide/Show", CG, nullptr, nullptr, menu_tcbondsHideShowModelA),
    END};

menu_item_rec menu_winding_modelA[] = {
    ROW("Automatic", PG, LATER(wind_auto_mode), &Mix[0], nullptr),
    ROW("Movie", PG, LATER(wind_movie_mode), &Mix[0], nullptr),
    END};

// ---- 3D A panel ----

menu_item_rec menu_title3DmodelA[] = {
    ROW("Reset", PG, LATER(xrefresh_3DmodelA), &Mix[1], nullptr),
    END};

menu_item_rec menu_edit3DmodelA[] = {
    ROW("Segment Position", PG, LATER(edit_segment_position), &Mix[0], nullptr),
    ROW("Segment-Group Position", PG, LATER(edit_seg_group_position), &Mix[0], nullptr),
    ROW("Stem-Group Position", PG, LATER(edit_stem_group_position), &Mix[0], nullptr),
    ROW("Pseudoknot Stacking", PG, LATER(edit_pseudoknot_stacking), &Mix[0], nullptr),
    SEP,
    ROW("Hydrogen Bonding Constraints", PG, LATER(edit_hydrogen_bonding), &Mix[0], nullptr),
    ROW("Backbone Dihedral Constraints", PG, LATER(edit_dihedral_constraints), &Mix[0], nullptr),
    ROW("Extend Single Strand Helicity", PG, LATER(edit_sstrand_helicity), &gap[0], nullptr),
    END};

menu_item_rec menu_rtoggles3DmodelA[] = {
    ROW("Nucleotides", TG, LATER(show_nucs_mode), &Mix[0], nullptr),
    ROW("SplineFit", TG, LATER(splinefit_mode), &Mix[0], nullptr),
    ROW("HelixFill", TG, LATER(helixfill_mode), &Mix[0], nullptr),
    ROW("Hydrogens", TG, LATER(show_hydrogens_mode), &Mix[0], nullptr),
    ROW("Nuc markers", TG, LATER(show_nuc_markers_mode), &Mix[0], nullptr),
    ROW("Backbone", TG, LATER(show_obonds_mode), &Mix[0], nullptr),
    ROW("Cbonds", TG, LATER(show_cbonds_mode), &Mix[0], nullptr),
    SEP,
    ROW("All Frames", PG, LATER(mk_3Dfeatures_common), &Mix[0], nullptr),
    END};

static menu_item_rec menu_nucShowMode_modelA[] = {
    ROW("None", PG, LATER(nuc_showMode_modelA), &nsm[0], nullptr),
    ROW("All", PG, LATER(nuc_showMode_modelA), &nsm[1], nullptr),
    ROW("InBasepairsOnly", PG, LATER(nuc_showMode_modelA), &nsm[2], nullptr),
    ROW("InTerBasepairsOnly", PG, LATER(nuc_showMode_modelA), &nsm[3], nullptr),
    ROW("InSingleStrandsOnly", PG, LATER(nuc_showMode_modelA), &nsm[4], nullptr),
    END};

static menu_item_rec menu_backboneAtom_modelA[] = {
    ROW("C1'", PG, LATER(backboneAtom_modelA), &bba[0], nullptr),
    ROW("C3'", PG, LATER(backboneAtom_modelA), &bba[1], nullptr),
    ROW("P", PG, LATER(backboneAtom_modelA), &bba[2], nullptr),
    END};

menu_item_rec menu_params3DmodelA[] = {
    ROW("NucShowMode", CG, nullptr, nullptr, menu_nucShowMode_modelA),
    ROW("BackboneAtom", CG, nullptr, nullptr, menu_backboneAtom_modelA),
    ROW("BackboneWidth", PG, LATER(backboneWidth), &Mix[0], nullptr),
    ROW("CbondWidth", PG, LATER(cbondWidth), &Mix[0], nullptr),
    ROW("NbondWidth", PG, LATER(nbondWidth), &Mix[0], nullptr),
    ROW("BackboneColor", PG, LATER(backboneColor), &Mix[0], nullptr),
    ROW("DepthQ/Clipping", PG, LATER(dq_clip), &Mix[0], nullptr),
    SEP,
    ROW("All Frames", PG, LATER(mk_3Dparams_common), &Mix[0], nullptr),
    END};

static menu_item_rec menu_traceAtom_modelA[] = {
    ROW("C1'", PG, LATER(make_pdbFileModelA), &pdb_type[4], nullptr),
    ROW("C3'", PG, LATER(make_pdbFileModelA), &pdb_type[5], nullptr),
    ROW("P", PG, LATER(make_pdbFileModelA), &pdb_type[6], nullptr),
    END};

static menu_item_rec menu_pdb3DmodelA[] = {
    ROW("TINKER format", PG, LATER(make_pdbFileModelA), &pdb_type[0], nullptr),
    ROW("STANDARD format", PG, LATER(make_pdbFileModelA), &pdb_type[2], nullptr),
    ROW("STANDARD TRACE", CG, nullptr, nullptr, menu_traceAtom_modelA),
    END};

static menu_item_rec menu_modelUtilsModelA[] = {
    ROW("Save as 3DM file", PG, LATER(save_3Dmodel), &Mix[0], nullptr),
    ROW("Rename 3DM file", PG, LATER(rename_current_3Dmodel), &Mix[0], nullptr),
    ROW("Replace 3DM file", PG, LATER(replace_current_3Dmodel), &Mix[0], nullptr),
    ROW("Delete 3DM file", PG, LATER(delete_3Dmodel), &Mix[0], nullptr),
    ROW("Edit Model Comments", PG, LATER(edit_comments_current_model), &Mix[0], nullptr),
    ROW("Replace a B subset with an A subset", PG, LATER(replace_Bsubset_with_Asubset), &Mix[0], nullptr),
    ROW("Copy Model A to  Model B", PG, LATER(copy_AtoB), &Mix[1], nullptr),
    END};

menu_item_rec menu_utils3DmodelA[] = {
    ROW("Make a PDB file", PG, nullptr, nullptr, menu_pdb3DmodelA),
    ROW("Make a Tinker XYZ file", PG, LATER(make_xyz_file), &Mix[0], nullptr),
    ROW("Make a BPL file", PG, LATER(make_bpl_file), &Mix[0], nullptr),
    SEP,
    ROW("Measure Atom-Atom Distance", PG, LATER(atom_atom_distance), &Mix[0], nullptr),
    ROW("Measure Base-Base Distance", PG, LATER(base_base_distance), &Mix[0], nullptr),
    ROW("Measure Backbone Dihedrals", PG, LATER(backbone_dihedrals), &Mix[0], nullptr),
    SEP,
    ROW("Recompute Center-of-Mass", PG, LATER(recompute_com), &Mix[0], nullptr),
    ROW("Specify Center-of-Mass", PG, LATER(specify_com), &Mix[0], nullptr),
    SEP,
    ROW("3DM Utils", PG, nullptr, nullptr, menu_modelUtilsModelA),
    SEP,
    END};

menu_item_rec menu_refine3DmodelA[] = {
    ROW("Single Strands (LC)", PG, LATER(refine_sstrand_local_context), &Mix[0], nullptr),
    ROW("Specified Segments (GC)", PG, LATER(define_bg_globalLocalMode), &Mix[0], nullptr),
    END};

// ---- 2D B panel ----

menu_item_rec menu_title2DmodelB[] = {
    ROW("Reset", PG, LATER(xrefresh_2DmodelB), &Mix[1], nullptr),
    ROW("BPL Description", PG, LATER(bpl_description), &Mix[1], nullptr),
    END};

// Cascade rows without a submenu work as plain command entries.
menu_item_rec menu_level2DmodelB[] = {
    ROW("Molecule", CG, LATER(set_level0), &Mix[1], nullptr),
    ROW("Branch", CG, LATER(branch), &Mix[1], nullptr),
    ROW("Subset", CG, LATER(subsets), &Mix[1], nullptr),
    END};

static menu_item_rec menu_Compact_modelB[] = {
    ROW("This Frame", PG, LATER(compact_single), &Mix[1], nullptr),
    ROW("All Frames", PG, LATER(compact_all), &Mix[1], nullptr),
    END};

static menu_item_rec menu_deCompact_modelB[] = {
    ROW("This Frame", PG, LATER(decompact_single), &Mix[1], nullptr),
    ROW("All Frames", PG, LATER(decompact_all), &Mix[1], nullptr),
    END};

static menu_item_rec menu_editBasepairing_modelB[] = {
    ROW("Secondary", CG, LATER(edit_basepairSecondary), &Mix[1], nullptr),
    ROW("Tertiary", CG, LATER(edit_basepairTertiary), &Mix[1], nullptr),
    END};

static menu_item_rec menu_regStackingAllModelB[] = {
    ROW("This Frame", PG, LATER(stack_all_regs), &Mix[1], nullptr),
    ROW("All Frames", PG, LATER(stack_all_regs_all_frames), &Mix[1], nullptr),
    END};

static menu_item_rec menu_regUnStackingAllModelB[] = {
    ROW("This Frame", PG, LATER(unstack_all_regs), &Mix[1], nullptr),
    ROW("All Frames", PG, LATER(unstack_all_regs_all_frames), &Mix[1], nullptr),
    END};

static menu_item_rec menu_regStackingModelB[] = {
    ROW("Edit single", PG, LATER(edit_reg_stacking), &Mix[1], nullptr),
    ROW("Stack all", CG, nullptr, nullptr, menu_regStackingAllModelB),
    ROW("Unstack all", PG, nullptr, nullptr, menu_regUnStackingAllModelB),
    END};

menu_item_rec menu_edit2DmodelB[] = {
    ROW("Compacting", CG, nullptr, nullptr, menu_Compact_modelB),
    ROW("DeCompacting", CG, nullptr, nullptr, menu_deCompact_modelB),
    ROW("Base Pairing", CG, nullptr, nullptr, menu_editBasepairing_modelB),
    ROW("Stem Stacking", CG, LATER(edit_stem_stacking), &Mix[1], nullptr),
    ROW("Region Stacking", CG, nullptr, nullptr, menu_regStackingModelB),
    END};

static menu_item_rec menu_basesHideShowModelB[] = {
    ROW("This Frame", PG, LATER(bases_hide_show), &Mix[1], nullptr),
    ROW("All Frames", PG, LATER(bases_hide_show_all), &Mix[1], nullptr),
    END};

static menu_item_rec menu_tcbondsHideShowModelB[] = {
    ROW("Hide", PG, LATER(tcbonds_hide), &Mix[1], nullptr),
    ROW("Show", PG, LATER(tcbonds_show), &Mix[1], nullptr),
    END};

menu_item_rec menu_render2DmodelB[] = {
    ROW("Stem Coloring", PG, LATER(colorStem), &Mix[1], nullptr),
    ROW("Stem Hide/Show", PG, LATER(stem_hide_show), &Mix[1], nullptr),
    ROW("Segment Coloring", PG, LATER(color_segment), &Mix[1], nullptr),
    ROW("Bases Hide/Show", CG, nullptr, nullptr, menu_basesHideShowModelB),
    ROW("TCbonds Hide/Show", CG, nullptr, nullptr, menu_tcbondsHideShowModelB),
    END};

// ---- 3D B panel ----

menu_item_rec menu_title3DmodelB[] = {
    ROW("Reset", PG, LATER(xrefresh_3DmodelB), &Mix[1], nullptr),
    END};

menu_item_rec menu_edit3DmodelB[] = {
    ROW("Segment Position", PG, LATER(edit_segment_position), &Mix[1], nullptr),
    ROW("Stem-Group Position", PG, LATER(edit_stem_group_position), &Mix[1], nullptr),
    ROW("Pseudoknot Stacking", PG, LATER(edit_pseudoknot_stacking), &Mix[1], nullptr),
    END};

menu_item_rec menu_rtoggles3DmodelB[] = {
    ROW("Nucleotides", TG, LATER(show_nucs_mode), &Mix[1], nullptr),
    ROW("SplineFit", TG, LATER(splinefit_mode), &Mix[1], nullptr),
    ROW("HelixFill", TG, LATER(helixfill_mode), &Mix[1], nullptr),
    ROW("Hydrogens", TG, LATER(show_hydrogens_mode), &Mix[1], nullptr),
    ROW("Nuc markers", TG, LATER(show_nuc_markers_mode), &Mix[1], nullptr),
    ROW("Backbone", TG, LATER(show_obonds_mode), &Mix[1], nullptr),
    ROW("Cbonds", TG, LATER(show_cbonds_mode), &Mix[1], nullptr),
    SEP,
    ROW("All Frames", PG, LATER(mk_3Dfeatures_common), &Mix[1], nullptr),
    END};

static menu_item_rec menu_nucShowMode_modelB[] = {
    ROW("None", PG, LATER(nuc_showMode_modelB), &nsm[0], nullptr),
    ROW("All", PG, LATER(nuc_showMode_modelB), &nsm[1], nullptr),
    ROW("InBasepairsOnly", PG, LATER(nuc_showMode_modelB), &nsm[2], nullptr),
    ROW("InTerBasepairsOnly", PG, LATER(nuc_showMode_modelB), &nsm[3], nullptr),
    ROW("InSingleStrandsOnly", PG, LATER(nuc_showMode_modelB), &nsm[4], nullptr),
    END};

static menu_item_rec menu_backboneAtom_modelB[] = {
    ROW("C1'", PG, LATER(backboneAtom_modelB), &bba[0], nullptr),
    ROW("C3'", PG, LATER(backboneAtom_modelB), &bba[1], nullptr),
    ROW("P", PG, LATER(backboneAtom_modelB), &bba[2], nullptr),
    END};

menu_item_rec menu_params3DmodelB[] = {
    ROW("NucShowMode", CG, nullptr, nullptr, menu_nucShowMode_modelB),
    ROW("BackboneAtom", CG, nullptr, nullptr, menu_backboneAtom_modelB),
    ROW("BackboneWidth", PG, LATER(backboneWidth), &Mix[1], nullptr),
    ROW("CbondWidth", PG, LATER(cbondWidth), &Mix[1], nullptr),
    ROW("NbondWidth", PG, LATER(nbondWidth), &Mix[1], nullptr),
    ROW("BackboneColor", PG, LATER(backboneColor), &Mix[1], nullptr),
    ROW("DepthQ/Clipping", PG, LATER(dq_clip), &Mix[1], nullptr),
    SEP,
    ROW("All Frames", PG, LATER(mk_3Dparams_common), &Mix[1], nullptr),
    END};

static menu_item_rec menu_pdb3DmodelB[] = {
    ROW("TINKER format", PG, LATER(make_pdbFileModelB), &pdb_type[0], nullptr),
    ROW("STANDARD format", PG, LATER(make_pdbFileModelB), &pdb_type[2], nullptr),
    END};

static menu_item_rec menu_modelUtilsModelB[] = {
    ROW("Save as 3DM file", PG, LATER(save_3Dmodel), &Mix[1], nullptr),
    ROW("Rename 3DM file", PG, LATER(rename_current_3Dmodel), &Mix[1], nullptr),
    ROW("Replace 3DM file", PG, LATER(replace_current_3Dmodel), &Mix[1], nullptr),
    ROW("Delete 3DM file", PG, LATER(delete_3Dmodel), &Mix[1], nullptr),
    ROW("Copy Model B to  Model A", PG, LATER(copy_BtoA), &Mix[1], nullptr),
    ROW("Edit Model Comments", PG, LATER(edit_comments_current_model), &Mix[1], nullptr),
    END};

menu_item_rec menu_utils3DmodelB[] = {
    ROW("Make a PDB file", PG, nullptr, nullptr, menu_pdb3DmodelB),
    ROW("Make a Tinker XYZ file", PG, LATER(make_xyz_file), &Mix[1], nullptr),
    ROW("Make a BPL file", PG, LATER(make_bpl_file), &Mix[1], nullptr),
    SEP,
    ROW("Measure Atom-Atom Distance", PG, LATER(atom_atom_distance), &Mix[1], nullptr),
    ROW("Measure Base-Base Distance", PG, LATER(base_base_distance), &Mix[1], nullptr),
    ROW("Measure Backbone Dihedrals", PG, LATER(backbone_dihedrals), &Mix[1], nullptr),
    SEP,
    ROW("Recompute Center-of-Mass", PG, LATER(recompute_com), &Mix[1], nullptr),
    ROW("Specify Center-of-Mass", PG, LATER(specify_com), &Mix[1], nullptr),
    SEP,
    ROW("3DM Utils", PG, nullptr, nullptr, menu_modelUtilsModelB),
    SEP,
    END};

// ---- Superposed A+B panel ----

static menu_item_rec menu_pdb3DmodelAB[] = {
    ROW("TINKER format", PG, LATER(make_pdbFileModelAB), &pdb_type[0], nullptr),
    ROW("MIS(ACCELRYS) format", PG, LATER(make_pdbFileModelAB), &pdb_type[1], nullptr),
    ROW("STANDARD format", PG, LATER(make_pdbFileModelAB), &pdb_type[2], nullptr),
    END};

static menu_item_rec menu_refineGlobal3DmodelAB[] = {
    ROW("On local host", PG, LATER(refineGlobal3DmodelAB), &file_no[0], nullptr),
    END};

menu_item_rec menu_utilsAB[] = {
    ROW("Make a PDB file", PG, nullptr, nullptr, menu_pdb3DmodelAB),
    ROW("Refine", PG, nullptr, nullptr, menu_refineGlobal3DmodelAB),
    END};

menu_item_rec menu_alignment[] = {
    ROW("Set to 'None'", PG, LATER(no_alignment), nullptr, nullptr),
    ROW("Do Local", PG, LATER(setup_local_alignment), nullptr, nullptr),
    ROW("Do Global", PG, LATER(setup_global_alignment), nullptr, nullptr),
    ROW("Do Base Pairing", PG, LATER(setup_basepair_alignment), nullptr, nullptr),
    END};

// ---- Tecto panels ----

static menu_item_rec menu_pdb3DmodelCDEF[] = {
    ROW("TINKER format", PG, LATER(make_pdbFileModelCDEF), &pdb_type[0], nullptr),
    ROW("MIS(ACCELRYS) format", PG, LATER(make_pdbFileModelCDEF), &pdb_type[1], nullptr),
    ROW("STANDARD format", PG, LATER(make_pdbFileModelCDEF), &pdb_type[2], nullptr),
    END};

menu_item_rec menu_utilsTECTO[] = {
    ROW("Save the Tecto Model", PG, LATER(save_tectoModel), nullptr, nullptr),
    ROW("Make a PDB file", PG, nullptr, nullptr, menu_pdb3DmodelCDEF),
    ROW("Edit Stem Length", PG, LATER(edit_stem_length), &Mix[2], nullptr),
    ROW("Edit 3' Tail Pairing (kissing)", PG, LATER(edit_tail_pairing), nullptr, nullptr),
    ROW("Edit Segment Position", PG, LATER(edit_segment_positionModelC), &Mix[2], nullptr),
    END};

menu_item_rec menu_paramsCDEF[] = {
    ROW("DepthQ/Clipping", PG, LATER(dq_clip), &Mix[2], nullptr),
    SEP,
    END};

menu_item_rec menu_helpTECTO[] = {END};

menu_item_rec menu_title2DmodelC[] = {
    ROW("Reset", PG, LATER(xrefresh_2DmodelC), &Mix[1], nullptr),
    ROW("BPL Description", PG, LATER(bpl_description), &Mix[2], nullptr),
    END};

menu_item_rec menu_title3DmodelC[] = {
    ROW("Reset", PG, LATER(xrefresh_3DmodelC), &Mix[1], nullptr),
    END};
