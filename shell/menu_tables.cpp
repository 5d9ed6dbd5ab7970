// Menu tables of the main window. Every row names its command: the row's
// callback is a small function that runs the command of that name from the
// registry when the row is chosen.
#include "shell/menu_tables.h"

#include <cstring>

#include <Xm/CascadeBG.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/Separator.h>
#include <Xm/ToggleBG.h>

#include "shell/command_registry.h"

// Callback data is a pointer, so each number a row hands over needs a variable whose address lasts
// as long as the program. Every element holds its own index: &Mix[1] points to 1. In the panel
// tables Mix[0] mostly goes with model A, Mix[1] with B and Mix[2] with the tecto panels. Rows
// share these variables, so writing to one would change what all of them pass.
int Mix[6] = {0, 1, 2, 3, 4, 5};
// One value for each row of menu_graphicsWindows, in row order, so the value is also the row's
// index in the array of item widgets.
int gmode[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
int subject_no[4] = {0, 1, 2, 3};
int file_no[4] = {0, 1, 2, 3};
int gap[3] = {0, 1, 2};
// 0, 1 and 2 stand for C1', C3' and P in the backbone atom menus.
int bba[4] = {0, 1, 2, 3};
int nsm[5] = {0, 1, 2, 3, 4};
// In the tables below 0 goes with TINKER, 1 with MIS(ACCELRYS), 2 with STANDARD, and 4 to 6 with
// the traces of C1', C3' and P. The rows that write PDB files pass the format by this number, so
// label and element have to be kept in step by hand.
int pdb_type[7] = {0, 1, 2, 3, 4, 5, 6};

// Every command a row names.
#define MENU_COMMANDS(X) \
    X(get_3DModel) X(get_tecto3DModel) X(get_tinkerPDB_file) X(get_biosymPDB_file) \
    X(get_standardPDB_file) X(get_amberPDB_file) X(get_sample3DModel) X(get_sampleTecto3DModel) \
    X(get_sample_tinkerPDB_file) X(get_sample_biosymPDB_file) X(get_sample_standardPDB_file) X(get_TPL_file) \
    X(get_BPL_file) X(get_sampleBPL_file) X(graphics_windows) X(snapshot_cmnd) \
    X(new_help) X(xrefresh_2DmodelA) X(bpl_description) X(set_level0) \
    X(branch) X(subsets) X(compact_single) X(compact_all) \
    X(decompact_single) X(decompact_all) X(edit_basepairSecondary) X(edit_basepairTertiary) \
    X(stack_all_regs) X(stack_all_regs_all_frames) X(unstack_all_regs) X(unstack_all_regs_all_frames) \
    X(edit_reg_stacking) X(edit_stem_stacking) X(edit_stem_length) X(bases_hide_show) \
    X(bases_hide_show_all) X(tcbonds_hide) X(tcbonds_show) X(colorStem) \
    X(stem_hide_show) X(color_segment) X(wind_auto_mode) X(wind_movie_mode) \
    X(xrefresh_3DmodelA) X(edit_segment_position) X(edit_seg_group_position) X(edit_stem_group_position) \
    X(edit_pseudoknot_stacking) X(edit_hydrogen_bonding) X(edit_dihedral_constraints) X(edit_sstrand_helicity) \
    X(show_nucs_mode) X(splinefit_mode) X(helixfill_mode) X(show_hydrogens_mode) \
    X(show_nuc_markers_mode) X(show_obonds_mode) X(show_cbonds_mode) X(mk_3Dfeatures_common) \
    X(nuc_showMode_modelA) X(backboneAtom_modelA) X(backboneWidth) X(cbondWidth) \
    X(nbondWidth) X(backboneColor) X(dq_clip) X(mk_3Dparams_common) \
    X(make_pdbFileModelA) X(save_3Dmodel) X(rename_current_3Dmodel) X(replace_current_3Dmodel) \
    X(delete_3Dmodel) X(edit_comments_current_model) X(replace_Bsubset_with_Asubset) X(copy_AtoB) \
    X(make_xyz_file) X(make_bpl_file) X(atom_atom_distance) X(base_base_distance) \
    X(backbone_dihedrals) X(recompute_com) X(specify_com) X(refine_sstrand_local_context) \
    X(define_bg_globalLocalMode) X(xrefresh_2DmodelB) X(xrefresh_3DmodelB) X(nuc_showMode_modelB) \
    X(backboneAtom_modelB) X(make_pdbFileModelB) X(copy_BtoA) X(make_pdbFileModelAB) \
    X(refineGlobal3DmodelAB) X(no_alignment) X(setup_local_alignment) X(setup_global_alignment) \
    X(setup_basepair_alignment) X(make_pdbFileModelCDEF) X(save_tectoModel) X(edit_tail_pairing) \
    X(edit_segment_positionModelC) X(xrefresh_2DmodelC) X(xrefresh_3DmodelC) X(quit_main_cb) \
    X(seqgrp_descpn) X(seq_descpn) X(bpl_descpn) X(model_descpn) \
    X(get_sequence_test) X(get_next_bpl_test) X(save_BPLfile_copy) X(save_BPLfile_link) \
    X(save_PDBfile_copy) X(save_PDBfile_link) X(redefineSegment) X(insertSegment) \
    X(cutSegment) X(align_to_thisFrame) X(align_to_concensusFrame) X(align_to_minEnergyFrame) \
    X(refine_sstrand_global_context) X(refineGlobal3DmodelCDEF)

namespace {
// Makes one small function for each name; for dq_clip it is row_dq_clip, which calls run_command
// with the text "dq_clip". A function per command is needed because the callback data is already
// taken by the row's own argument and cannot carry the name too. The registry is asked when the
// row is chosen, not when the table is built.
#define ROW_COMMAND(name) \
    void row_##name(Widget w, XtPointer client_data, XtPointer call_data) { \
        run_command(#name, w, client_data, call_data);                      \
    }
// The list is expanded here to functions and below to name entries, so the two cannot drift apart.
// A command missing from the list makes CMD fail to compile, but whether the registry knows the
// text shows only at run time.
MENU_COMMANDS(ROW_COMMAND)
#undef ROW_COMMAND

struct row_command_name {
    XtCallbackProc proc;
    const char* name;
};
#define ROW_NAME(name) {row_##name, #name},
const row_command_name row_command_names[] = {MENU_COMMANDS(ROW_NAME)};
#undef ROW_NAME
}  // namespace

// Goes from a row's callback back to its command name by comparing function addresses, one entry
// after another. A null callback, as in separators and submenu rows, matches no entry and gives
// null, and so does a function not generated here. The text is a literal, so the caller must not
// free it.
const char* menu_command_name(XtCallbackProc proc) {
    for (const auto& entry : row_command_names) {
        if (entry.proc == proc) return entry.name;
    }
    return nullptr;
}

#define CMD(name) row_##name
// The address is stored, not the class, because the toolkit's class variables are not compile-time
// constants whereas their addresses are. BuildMenu dereferences it when it creates the row.
#define PG &xmPushButtonGadgetClass
#define PW &xmPushButtonWidgetClass
#define TG &xmToggleButtonGadgetClass
#define CG &xmCascadeButtonGadgetClass
// Mnemonic and both accelerator fields are fixed at nothing, so a row that needs them has to be
// written out in full. The fields keep the order of menu_item_rec.
#define ROW(label, cls, cb, data, sub) {label, cls, 0, nullptr, nullptr, cb, data, sub}
// The label pointer is not null, so the row does not end the table, and it counts as a row index
// like the others.
#define SEP {"", &xmSeparatorWidgetClass, 0, nullptr, nullptr, nullptr, nullptr, nullptr}
// Every table has to close with this row: BuildMenu looks for the null label and is given no
// length.
#define END {nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr}

// ---- Main menu bar ----

static const menu_item_rec menu_3DMFileSource[] = {
    ROW("AB", PW, CMD(get_3DModel), nullptr, nullptr),
    ROW("TECTO", PW, CMD(get_tecto3DModel), nullptr, nullptr),
    END};

// Each format has a command of its own and no data, unlike the tables that write PDB files, where
// a single command is told the format through pdb_type.
static const menu_item_rec menu_pdbFileSource[] = {
    ROW("TINKER format", PW, CMD(get_tinkerPDB_file), nullptr, nullptr),
    ROW("MSI(BIOSYM) format", PW, CMD(get_biosymPDB_file), nullptr, nullptr),
    ROW("STANDARD format", PW, CMD(get_standardPDB_file), nullptr, nullptr),
    ROW("AMBER format", PW, CMD(get_amberPDB_file), nullptr, nullptr),
    END};

static const menu_item_rec menu_sample3DMFileSource[] = {
    ROW("AB", PW, CMD(get_sample3DModel), nullptr, nullptr),
    ROW("TETCO", PW, CMD(get_sampleTecto3DModel), nullptr, nullptr),
    END};

static const menu_item_rec menu_sample_pdbFileSource[] = {
    ROW("TINKER format", PW, CMD(get_sample_tinkerPDB_file), nullptr, nullptr),
    ROW("MSI(BIOSYM) format", PW, CMD(get_sample_biosymPDB_file), nullptr, nullptr),
    ROW("STANDARD format", PW, CMD(get_sample_standardPDB_file), nullptr, nullptr),
    END};

// Both rows run get_TPL_file; the value behind the pointer tells them apart, 0 for User and 1 for
// Sample. Here Mix does not select a model.
static const menu_item_rec menu_tecto_RNA[] = {
    ROW("User", PW, CMD(get_TPL_file), &Mix[0], nullptr),
    ROW("Sample", PW, CMD(get_TPL_file), &Mix[1], nullptr),
    END};

// A submenu table has to be defined above the table that names it, which is why this one follows
// its submenus. For the rows that open one, BuildMenu ignores the class when it creates the
// button, so PW and CG give the same cascade button there. The File menu is built without an item
// array, so moving its rows shifts no stored widget.
const menu_item_rec menu_source[] = {
    ROW("User BPL", PW, CMD(get_BPL_file), nullptr, nullptr),
    ROW("User 3DM", PW, nullptr, nullptr, menu_3DMFileSource),
    ROW("User PDB", PW, nullptr, nullptr, menu_pdbFileSource),
    SEP,
    ROW("Sample BPL", PW, CMD(get_sampleBPL_file), nullptr, nullptr),
    ROW("Sample 3DM", PW, nullptr, nullptr, menu_sample3DMFileSource),
    ROW("Sample PDB", PW, nullptr, nullptr, menu_sample_pdbFileSource),
    SEP,
    SEP,
    ROW("Tecto Pairing Lists", CG, nullptr, nullptr, menu_tecto_RNA),
    SEP,
    ROW("QUIT", PG, CMD(quit_main_cb), nullptr, nullptr),
    END};

// The row position, the gmode value and the slot in graphicsWindows_item are the same number: 3D
// AB is row 8, passes 8 and is stored in slot 8. A row added here needs a further gmode element
// and a larger array in main_window_widgets; BuildMenu does not check the bounds.
const menu_item_rec menu_graphicsWindows[] = {
    ROW("2D A", PG, CMD(graphics_windows), &gmode[0], nullptr),
    ROW("3D A", PG, CMD(graphics_windows), &gmode[1], nullptr),
    ROW("2D A & 3D A", PG, CMD(graphics_windows), &gmode[2], nullptr),
    ROW("2D B", PG, CMD(graphics_windows), &gmode[3], nullptr),
    ROW("3D B", PG, CMD(graphics_windows), &gmode[4], nullptr),
    ROW("2D B & 3D B", PG, CMD(graphics_windows), &gmode[5], nullptr),
    ROW("2D A & 2D B", PG, CMD(graphics_windows), &gmode[6], nullptr),
    ROW("3D A & 3D B", PG, CMD(graphics_windows), &gmode[7], nullptr),
    ROW("3D AB", PG, CMD(graphics_windows), &gmode[8], nullptr),
    ROW("2D & 3D mono #1", PG, CMD(graphics_windows), &gmode[9], nullptr),
    ROW("2D momo #1 & 3D TECTO", PG, CMD(graphics_windows), &gmode[10], nullptr),
    ROW("3D TECTO", PG, CMD(graphics_windows), &gmode[11], nullptr),
    END};

const menu_item_rec menu_utilities[] = {
    ROW("snapshot", PG, CMD(snapshot_cmnd), nullptr, nullptr),
    END};

// All four rows run new_help and differ only in the subject number. The number is tied to the row
// itself, not to its position in the menu.
const menu_item_rec menu_help[] = {
    ROW("Overview", PG, CMD(new_help), &subject_no[0], nullptr),
    ROW("Getting Started", PG, CMD(new_help), &subject_no[1], nullptr),
    // The title page points here.
    ROW("Release Notes", PG, CMD(new_help), &subject_no[2], nullptr),
    ROW("Topics", PG, CMD(new_help), &subject_no[3], nullptr),
    END};

// ---- 2D A panel ----

const menu_item_rec menu_title2DmodelA[] = {
    ROW("Reset", PG, CMD(xrefresh_2DmodelA), &Mix[1], nullptr),
    ROW("BPL Description", PG, CMD(bpl_description), &Mix[0], nullptr),
    END};

// The same three commands serve model B in menu_level2DmodelB; only the pointer, Mix[0] here and
// Mix[1] there, says which model is meant.
const menu_item_rec menu_level2DmodelA[] = {
    ROW("Molecule", PG, CMD(set_level0), &Mix[0], nullptr),
    ROW("Branch", PG, CMD(branch), &Mix[0], nullptr),
    ROW("Subset", PG, CMD(subsets), &Mix[0], nullptr),
    END};

// This Frame and All Frames are separate commands, because the data pointer is already used for
// the model.
static const menu_item_rec menu_Compact_modelA[] = {
    ROW("This Frame", PG, CMD(compact_single), &Mix[0], nullptr),
    ROW("All Frames", PG, CMD(compact_all), &Mix[0], nullptr),
    END};

static const menu_item_rec menu_deCompact_modelA[] = {
    ROW("This Frame", PG, CMD(decompact_single), &Mix[0], nullptr),
    ROW("All Frames", PG, CMD(decompact_all), &Mix[0], nullptr),
    END};

static const menu_item_rec menu_editBasepairing_modelA[] = {
    ROW("Secondary", PG, CMD(edit_basepairSecondary), &Mix[0], nullptr),
    ROW("Tertiary", PG, CMD(edit_basepairTertiary), &Mix[0], nullptr),
    END};

// Third menu level, under Region Stacking and Stack all. BuildMenu reaches it by calling itself
// for each table named as subitems.
static const menu_item_rec menu_regStackingAllModelA[] = {
    ROW("This Frame", PG, CMD(stack_all_regs), &Mix[0], nullptr),
    ROW("All Frames", PG, CMD(stack_all_regs_all_frames), &Mix[0], nullptr),
    END};

static const menu_item_rec menu_regUnStackingAllModelA[] = {
    ROW("This Frame", PG, CMD(unstack_all_regs), &Mix[0], nullptr),
    ROW("All Frames", PG, CMD(unstack_all_regs_all_frames), &Mix[0], nullptr),
    END};

static const menu_item_rec menu_regStackingModelA[] = {
    ROW("Edit single", PG, CMD(edit_reg_stacking), &Mix[0], nullptr),
    ROW("Stack all", CG, nullptr, nullptr, menu_regStackingAllModelA),
    ROW("Unstack all", CG, nullptr, nullptr, menu_regUnStackingAllModelA),
    END};

// The six widgets land in EditButtons_2DmodelA in this order: slot 0 is the Compacting cascade,
// slot 5 the Stem Length button. Code that uses a slot depends on the row order, so a new row is
// best put just before END; the array has eight slots.
const menu_item_rec menu_edit2DmodelA[] = {
    ROW("Compacting", CG, nullptr, nullptr, menu_Compact_modelA),
    ROW("DeCompacting", CG, nullptr, nullptr, menu_deCompact_modelA),
    ROW("Base Pairing", CG, nullptr, nullptr, menu_editBasepairing_modelA),
    ROW("Stem Stacking", PG, CMD(edit_stem_stacking), &Mix[0], nullptr),
    ROW("Region Stacking", CG, nullptr, nullptr, menu_regStackingModelA),
    ROW("Stem Length", PG, CMD(edit_stem_length), &Mix[0], nullptr),
    END};

static const menu_item_rec menu_basesHideShowModelA[] = {
    ROW("This Frame", PG, CMD(bases_hide_show), &Mix[0], nullptr),
    ROW("All Frames", PG, CMD(bases_hide_show_all), &Mix[0], nullptr),
    END};

// Here the command decides between hiding and showing. The table for bases splits the other way:
// its two commands differ in the frames they cover.
static const menu_item_rec menu_tcbondsHideShowModelA[] = {
    ROW("Hide", PG, CMD(tcbonds_hide), &Mix[0], nullptr),
    ROW("Show", PG, CMD(tcbonds_show), &Mix[0], nullptr),
    END};

const menu_item_rec menu_render2DmodelA[] = {
    ROW("Stem Coloring", PG, CMD(colorStem), &Mix[0], nullptr),
    ROW("Stem Hide/Show", PG, CMD(stem_hide_show), &Mix[0], nullptr),
    ROW("Segment Coloring", PG, CMD(color_segment), &Mix[0], nullptr),
    ROW("Bases Hide/Show", CG, nullptr, nullptr, menu_basesHideShowModelA),
    ROW("TCbonds Hide/Show", CG, nullptr, nullptr, menu_tcbondsHideShowModelA),
    END};

// Built on the 2D A bar under the title (2D->3D) Mode. menu_winding_modelB passes Mix[1] to the
// same two commands.
const menu_item_rec menu_winding_modelA[] = {
    ROW("Automatic", PG, CMD(wind_auto_mode), &Mix[0], nullptr),
    ROW("Movie", PG, CMD(wind_movie_mode), &Mix[0], nullptr),
    END};

// ---- 3D A panel ----

const menu_item_rec menu_title3DmodelA[] = {
    ROW("Reset", PG, CMD(xrefresh_3DmodelA), &Mix[1], nullptr),
    END};

// The helicity row passes gap[0] instead of Mix[0]. Both hold 0, but they are separate variables,
// so changing one does not affect the other.
const menu_item_rec menu_edit3DmodelA[] = {
    ROW("Segment Position", PG, CMD(edit_segment_position), &Mix[0], nullptr),
    ROW("Segment-Group Position", PG, CMD(edit_seg_group_position), &Mix[0], nullptr),
    ROW("Stem-Group Position", PG, CMD(edit_stem_group_position), &Mix[0], nullptr),
    ROW("Pseudoknot Stacking", PG, CMD(edit_pseudoknot_stacking), &Mix[0], nullptr),
    SEP,
    ROW("Hydrogen Bonding Constraints", PG, CMD(edit_hydrogen_bonding), &Mix[0], nullptr),
    ROW("Backbone Dihedral Constraints", PG, CMD(edit_dihedral_constraints), &Mix[0], nullptr),
    ROW("Extend Single Strand Helicity", PG, CMD(edit_sstrand_helicity), &gap[0], nullptr),
    END};

// Toggle gadgets make BuildMenu attach the callback to the value change, so it runs on switching
// on as well as off. The widgets go to FeatureToggles_3DmodelA by row: Nucleotides in slot 0,
// Cbonds in slot 6, nothing in slot 7 for the separator, All Frames in slot 8. Code going through
// the array must expect the null slots and the push button at the end.
const menu_item_rec menu_rtoggles3DmodelA[] = {
    ROW("Nucleotides", TG, CMD(show_nucs_mode), &Mix[0], nullptr),
    ROW("SplineFit", TG, CMD(splinefit_mode), &Mix[0], nullptr),
    ROW("HelixFill", TG, CMD(helixfill_mode), &Mix[0], nullptr),
    ROW("Hydrogens", TG, CMD(show_hydrogens_mode), &Mix[0], nullptr),
    ROW("Nuc markers", TG, CMD(show_nuc_markers_mode), &Mix[0], nullptr),
    ROW("Backbone", TG, CMD(show_obonds_mode), &Mix[0], nullptr),
    ROW("Cbonds", TG, CMD(show_cbonds_mode), &Mix[0], nullptr),
    SEP,
    ROW("All Frames", PG, CMD(mk_3Dfeatures_common), &Mix[0], nullptr),
    END};

// The data pointer carries the mode, so it cannot name the model too; models A and B therefore
// have commands of their own here, unlike in the tables that pass a Mix element.
static const menu_item_rec menu_nucShowMode_modelA[] = {
    ROW("None", PG, CMD(nuc_showMode_modelA), &nsm[0], nullptr),
    ROW("All", PG, CMD(nuc_showMode_modelA), &nsm[1], nullptr),
    ROW("InBasepairsOnly", PG, CMD(nuc_showMode_modelA), &nsm[2], nullptr),
    ROW("InTerBasepairsOnly", PG, CMD(nuc_showMode_modelA), &nsm[3], nullptr),
    ROW("InSingleStrandsOnly", PG, CMD(nuc_showMode_modelA), &nsm[4], nullptr),
    END};

static const menu_item_rec menu_backboneAtom_modelA[] = {
    ROW("C1'", PG, CMD(backboneAtom_modelA), &bba[0], nullptr),
    ROW("C3'", PG, CMD(backboneAtom_modelA), &bba[1], nullptr),
    ROW("P", PG, CMD(backboneAtom_modelA), &bba[2], nullptr),
    END};

const menu_item_rec menu_params3DmodelA[] = {
    ROW("NucShowMode", CG, nullptr, nullptr, menu_nucShowMode_modelA),
    ROW("BackboneAtom", CG, nullptr, nullptr, menu_backboneAtom_modelA),
    ROW("BackboneWidth", PG, CMD(backboneWidth), &Mix[0], nullptr),
    ROW("CbondWidth", PG, CMD(cbondWidth), &Mix[0], nullptr),
    ROW("NbondWidth", PG, CMD(nbondWidth), &Mix[0], nullptr),
    ROW("BackboneColor", PG, CMD(backboneColor), &Mix[0], nullptr),
    ROW("DepthQ/Clipping", PG, CMD(dq_clip), &Mix[0], nullptr),
    SEP,
    ROW("All Frames", PG, CMD(mk_3Dparams_common), &Mix[0], nullptr),
    END};

// The traces use the same command as the full formats and take the numbers 4 to 6, so
// make_pdbFileModelA can tell a trace from a full file only by the value.
static const menu_item_rec menu_traceAtom_modelA[] = {
    ROW("C1'", PG, CMD(make_pdbFileModelA), &pdb_type[4], nullptr),
    ROW("C3'", PG, CMD(make_pdbFileModelA), &pdb_type[5], nullptr),
    ROW("P", PG, CMD(make_pdbFileModelA), &pdb_type[6], nullptr),
    END};

// The numbers jump from 0 to 2 because type 1, offered for A+B and the tecto model, has no row
// here. The element index counts, not the row position.
static const menu_item_rec menu_pdb3DmodelA[] = {
    ROW("TINKER format", PG, CMD(make_pdbFileModelA), &pdb_type[0], nullptr),
    ROW("STANDARD format", PG, CMD(make_pdbFileModelA), &pdb_type[2], nullptr),
    ROW("STANDARD TRACE", CG, nullptr, nullptr, menu_traceAtom_modelA),
    END};

// Copy Model A to Model B passes Mix[1], while the other six rows pass Mix[0]. The direction of
// the copy lies in the command name.
static const menu_item_rec menu_modelUtilsModelA[] = {
    ROW("Save as 3DM file", PG, CMD(save_3Dmodel), &Mix[0], nullptr),
    ROW("Rename 3DM file", PG, CMD(rename_current_3Dmodel), &Mix[0], nullptr),
    ROW("Replace 3DM file", PG, CMD(replace_current_3Dmodel), &Mix[0], nullptr),
    ROW("Delete 3DM file", PG, CMD(delete_3Dmodel), &Mix[0], nullptr),
    ROW("Edit Model Comments", PG, CMD(edit_comments_current_model), &Mix[0], nullptr),
    ROW("Replace a B subset with an A subset", PG, CMD(replace_Bsubset_with_Asubset), &Mix[0], nullptr),
    ROW("Copy Model A to  Model B", PG, CMD(copy_AtoB), &Mix[1], nullptr),
    END};

const menu_item_rec menu_utils3DmodelA[] = {
    ROW("Make a PDB file", PG, nullptr, nullptr, menu_pdb3DmodelA),
    ROW("Make a Tinker XYZ file", PG, CMD(make_xyz_file), &Mix[0], nullptr),
    ROW("Make a BPL file", PG, CMD(make_bpl_file), &Mix[0], nullptr),
    SEP,
    ROW("Measure Atom-Atom Distance", PG, CMD(atom_atom_distance), &Mix[0], nullptr),
    ROW("Measure Base-Base Distance", PG, CMD(base_base_distance), &Mix[0], nullptr),
    ROW("Measure Backbone Dihedrals", PG, CMD(backbone_dihedrals), &Mix[0], nullptr),
    SEP,
    ROW("Recompute Center-of-Mass", PG, CMD(recompute_com), &Mix[0], nullptr),
    ROW("Specify Center-of-Mass", PG, CMD(specify_com), &Mix[0], nullptr),
    SEP,
    ROW("3DM Utils", PG, nullptr, nullptr, menu_modelUtilsModelA),
    SEP,
    END};

// Stored in refine_item by row, so slots 0 and 1 are filled and 2 and 3 stay null. The cascade
// itself is kept as mw.refine, which makes it possible to address the whole menu or a single
// entry.
const menu_item_rec menu_refine3DmodelA[] = {
    ROW("Single Strands (LC)", PG, CMD(refine_sstrand_local_context), &Mix[0], nullptr),
    ROW("Specified Segments (GC)", PG, CMD(define_bg_globalLocalMode), &Mix[0], nullptr),
    END};

// ---- 2D B panel ----

const menu_item_rec menu_title2DmodelB[] = {
    ROW("Reset", PG, CMD(xrefresh_2DmodelB), &Mix[1], nullptr),
    ROW("BPL Description", PG, CMD(bpl_description), &Mix[1], nullptr),
    END};

// Cascade rows without a submenu work as plain command entries.
const menu_item_rec menu_level2DmodelB[] = {
    ROW("Molecule", CG, CMD(set_level0), &Mix[1], nullptr),
    ROW("Branch", CG, CMD(branch), &Mix[1], nullptr),
    ROW("Subset", CG, CMD(subsets), &Mix[1], nullptr),
    END};

// Same commands as for model A; Mix[1] in place of Mix[0] is the whole difference. When a row is
// copied between the A and B tables, the pointer has to change with it.
static const menu_item_rec menu_Compact_modelB[] = {
    ROW("This Frame", PG, CMD(compact_single), &Mix[1], nullptr),
    ROW("All Frames", PG, CMD(compact_all), &Mix[1], nullptr),
    END};

static const menu_item_rec menu_deCompact_modelB[] = {
    ROW("This Frame", PG, CMD(decompact_single), &Mix[1], nullptr),
    ROW("All Frames", PG, CMD(decompact_all), &Mix[1], nullptr),
    END};

// These are cascade gadgets with a callback and no submenu; BuildMenu creates them through the
// class in the row and hooks the callback to activate.
static const menu_item_rec menu_editBasepairing_modelB[] = {
    ROW("Secondary", CG, CMD(edit_basepairSecondary), &Mix[1], nullptr),
    ROW("Tertiary", CG, CMD(edit_basepairTertiary), &Mix[1], nullptr),
    END};

static const menu_item_rec menu_regStackingAllModelB[] = {
    ROW("This Frame", PG, CMD(stack_all_regs), &Mix[1], nullptr),
    ROW("All Frames", PG, CMD(stack_all_regs_all_frames), &Mix[1], nullptr),
    END};

static const menu_item_rec menu_regUnStackingAllModelB[] = {
    ROW("This Frame", PG, CMD(unstack_all_regs), &Mix[1], nullptr),
    ROW("All Frames", PG, CMD(unstack_all_regs_all_frames), &Mix[1], nullptr),
    END};

// Unstack all is marked PG and Stack all CG, yet both come out as cascade buttons, since the
// submenu decides.
static const menu_item_rec menu_regStackingModelB[] = {
    ROW("Edit single", PG, CMD(edit_reg_stacking), &Mix[1], nullptr),
    ROW("Stack all", CG, nullptr, nullptr, menu_regStackingAllModelB),
    ROW("Unstack all", PG, nullptr, nullptr, menu_regUnStackingAllModelB),
    END};

// Row order matches model A for slots 0 to 4 of EditButtons_2DmodelB, so the same index means the
// same entry for both models. Model B has no Stem Length row, so slots 5 to 7 remain null.
const menu_item_rec menu_edit2DmodelB[] = {
    ROW("Compacting", CG, nullptr, nullptr, menu_Compact_modelB),
    ROW("DeCompacting", CG, nullptr, nullptr, menu_deCompact_modelB),
    ROW("Base Pairing", CG, nullptr, nullptr, menu_editBasepairing_modelB),
    ROW("Stem Stacking", CG, CMD(edit_stem_stacking), &Mix[1], nullptr),
    ROW("Region Stacking", CG, nullptr, nullptr, menu_regStackingModelB),
    END};

static const menu_item_rec menu_basesHideShowModelB[] = {
    ROW("This Frame", PG, CMD(bases_hide_show), &Mix[1], nullptr),
    ROW("All Frames", PG, CMD(bases_hide_show_all), &Mix[1], nullptr),
    END};

static const menu_item_rec menu_tcbondsHideShowModelB[] = {
    ROW("Hide", PG, CMD(tcbonds_hide), &Mix[1], nullptr),
    ROW("Show", PG, CMD(tcbonds_show), &Mix[1], nullptr),
    END};

const menu_item_rec menu_render2DmodelB[] = {
    ROW("Stem Coloring", PG, CMD(colorStem), &Mix[1], nullptr),
    ROW("Stem Hide/Show", PG, CMD(stem_hide_show), &Mix[1], nullptr),
    ROW("Segment Coloring", PG, CMD(color_segment), &Mix[1], nullptr),
    ROW("Bases Hide/Show", CG, nullptr, nullptr, menu_basesHideShowModelB),
    ROW("TCbonds Hide/Show", CG, nullptr, nullptr, menu_tcbondsHideShowModelB),
    END};

// ---- 3D B panel ----

const menu_item_rec menu_title3DmodelB[] = {
    ROW("Reset", PG, CMD(xrefresh_3DmodelB), &Mix[1], nullptr),
    END};

// A shorter list than for model A: there is no segment-group entry, and the constraint and
// helicity rows are absent.
const menu_item_rec menu_edit3DmodelB[] = {
    ROW("Segment Position", PG, CMD(edit_segment_position), &Mix[1], nullptr),
    ROW("Stem-Group Position", PG, CMD(edit_stem_group_position), &Mix[1], nullptr),
    ROW("Pseudoknot Stacking", PG, CMD(edit_pseudoknot_stacking), &Mix[1], nullptr),
    END};

// Keeps the row order of menu_rtoggles3DmodelA, separator included, so an index into
// FeatureToggles_3DmodelB means the same feature as in the A array. A change to one table needs
// the same change in the other to keep this.
const menu_item_rec menu_rtoggles3DmodelB[] = {
    ROW("Nucleotides", TG, CMD(show_nucs_mode), &Mix[1], nullptr),
    ROW("SplineFit", TG, CMD(splinefit_mode), &Mix[1], nullptr),
    ROW("HelixFill", TG, CMD(helixfill_mode), &Mix[1], nullptr),
    ROW("Hydrogens", TG, CMD(show_hydrogens_mode), &Mix[1], nullptr),
    ROW("Nuc markers", TG, CMD(show_nuc_markers_mode), &Mix[1], nullptr),
    ROW("Backbone", TG, CMD(show_obonds_mode), &Mix[1], nullptr),
    ROW("Cbonds", TG, CMD(show_cbonds_mode), &Mix[1], nullptr),
    SEP,
    ROW("All Frames", PG, CMD(mk_3Dfeatures_common), &Mix[1], nullptr),
    END};

static const menu_item_rec menu_nucShowMode_modelB[] = {
    ROW("None", PG, CMD(nuc_showMode_modelB), &nsm[0], nullptr),
    ROW("All", PG, CMD(nuc_showMode_modelB), &nsm[1], nullptr),
    ROW("InBasepairsOnly", PG, CMD(nuc_showMode_modelB), &nsm[2], nullptr),
    ROW("InTerBasepairsOnly", PG, CMD(nuc_showMode_modelB), &nsm[3], nullptr),
    ROW("InSingleStrandsOnly", PG, CMD(nuc_showMode_modelB), &nsm[4], nullptr),
    END};

static const menu_item_rec menu_backboneAtom_modelB[] = {
    ROW("C1'", PG, CMD(backboneAtom_modelB), &bba[0], nullptr),
    ROW("C3'", PG, CMD(backboneAtom_modelB), &bba[1], nullptr),
    ROW("P", PG, CMD(backboneAtom_modelB), &bba[2], nullptr),
    END};

// Commands that took Mix[0] in the A table take Mix[1] here, while the two submenus switch to
// commands made for B.
const menu_item_rec menu_params3DmodelB[] = {
    ROW("NucShowMode", CG, nullptr, nullptr, menu_nucShowMode_modelB),
    ROW("BackboneAtom", CG, nullptr, nullptr, menu_backboneAtom_modelB),
    ROW("BackboneWidth", PG, CMD(backboneWidth), &Mix[1], nullptr),
    ROW("CbondWidth", PG, CMD(cbondWidth), &Mix[1], nullptr),
    ROW("NbondWidth", PG, CMD(nbondWidth), &Mix[1], nullptr),
    ROW("BackboneColor", PG, CMD(backboneColor), &Mix[1], nullptr),
    ROW("DepthQ/Clipping", PG, CMD(dq_clip), &Mix[1], nullptr),
    SEP,
    ROW("All Frames", PG, CMD(mk_3Dparams_common), &Mix[1], nullptr),
    END};

static const menu_item_rec menu_pdb3DmodelB[] = {
    ROW("TINKER format", PG, CMD(make_pdbFileModelB), &pdb_type[0], nullptr),
    ROW("STANDARD format", PG, CMD(make_pdbFileModelB), &pdb_type[2], nullptr),
    END};

// All six rows pass Mix[1], the copy row included. The subset replacement of the A menu has no
// counterpart here.
static const menu_item_rec menu_modelUtilsModelB[] = {
    ROW("Save as 3DM file", PG, CMD(save_3Dmodel), &Mix[1], nullptr),
    ROW("Rename 3DM file", PG, CMD(rename_current_3Dmodel), &Mix[1], nullptr),
    ROW("Replace 3DM file", PG, CMD(replace_current_3Dmodel), &Mix[1], nullptr),
    ROW("Delete 3DM file", PG, CMD(delete_3Dmodel), &Mix[1], nullptr),
    ROW("Copy Model B to  Model A", PG, CMD(copy_BtoA), &Mix[1], nullptr),
    ROW("Edit Model Comments", PG, CMD(edit_comments_current_model), &Mix[1], nullptr),
    END};

// The submenu rows must name the B tables; a row that still named an A table would compile and
// quietly run with model A's data.
const menu_item_rec menu_utils3DmodelB[] = {
    ROW("Make a PDB file", PG, nullptr, nullptr, menu_pdb3DmodelB),
    ROW("Make a Tinker XYZ file", PG, CMD(make_xyz_file), &Mix[1], nullptr),
    ROW("Make a BPL file", PG, CMD(make_bpl_file), &Mix[1], nullptr),
    SEP,
    ROW("Measure Atom-Atom Distance", PG, CMD(atom_atom_distance), &Mix[1], nullptr),
    ROW("Measure Base-Base Distance", PG, CMD(base_base_distance), &Mix[1], nullptr),
    ROW("Measure Backbone Dihedrals", PG, CMD(backbone_dihedrals), &Mix[1], nullptr),
    SEP,
    ROW("Recompute Center-of-Mass", PG, CMD(recompute_com), &Mix[1], nullptr),
    ROW("Specify Center-of-Mass", PG, CMD(specify_com), &Mix[1], nullptr),
    SEP,
    ROW("3DM Utils", PG, nullptr, nullptr, menu_modelUtilsModelB),
    SEP,
    END};

// ---- Superposed A+B panel ----

static const menu_item_rec menu_pdb3DmodelAB[] = {
    ROW("TINKER format", PG, CMD(make_pdbFileModelAB), &pdb_type[0], nullptr),
    ROW("MIS(ACCELRYS) format", PG, CMD(make_pdbFileModelAB), &pdb_type[1], nullptr),
    ROW("STANDARD format", PG, CMD(make_pdbFileModelAB), &pdb_type[2], nullptr),
    END};

// Passes &file_no[0] rather than a model number; the command name already says A+B.
static const menu_item_rec menu_refineGlobal3DmodelAB[] = {
    ROW("On local host", PG, CMD(refineGlobal3DmodelAB), &file_no[0], nullptr),
    END};

const menu_item_rec menu_utilsAB[] = {
    ROW("Make a PDB file", PG, nullptr, nullptr, menu_pdb3DmodelAB),
    ROW("Refine", PG, nullptr, nullptr, menu_refineGlobal3DmodelAB),
    END};

// Each choice is a command of its own, so no data is passed. build_panel_windows sets the cascade
// of this menu as the bar's help widget, which puts it apart from Utilities.
const menu_item_rec menu_alignment[] = {
    ROW("Set to 'None'", PG, CMD(no_alignment), nullptr, nullptr),
    ROW("Do Local", PG, CMD(setup_local_alignment), nullptr, nullptr),
    ROW("Do Global", PG, CMD(setup_global_alignment), nullptr, nullptr),
    ROW("Do Base Pairing", PG, CMD(setup_basepair_alignment), nullptr, nullptr),
    END};

// ---- Tecto panels ----

static const menu_item_rec menu_pdb3DmodelCDEF[] = {
    ROW("TINKER format", PG, CMD(make_pdbFileModelCDEF), &pdb_type[0], nullptr),
    ROW("MIS(ACCELRYS) format", PG, CMD(make_pdbFileModelCDEF), &pdb_type[1], nullptr),
    ROW("STANDARD format", PG, CMD(make_pdbFileModelCDEF), &pdb_type[2], nullptr),
    END};

// Mix[2] tells edit_stem_length, which model A's Edit menu also runs, that the tecto model is
// meant.
const menu_item_rec menu_utilsTECTO[] = {
    ROW("Save the Tecto Model", PG, CMD(save_tectoModel), nullptr, nullptr),
    ROW("Make a PDB file", PG, nullptr, nullptr, menu_pdb3DmodelCDEF),
    ROW("Edit Stem Length", PG, CMD(edit_stem_length), &Mix[2], nullptr),
    ROW("Edit 3' Tail Pairing (kissing)", PG, CMD(edit_tail_pairing), nullptr, nullptr),
    ROW("Edit Segment Position", PG, CMD(edit_segment_positionModelC), &Mix[2], nullptr),
    END};

// dq_clip serves A, B and the tecto view, told apart by 0, 1 and 2.
const menu_item_rec menu_paramsCDEF[] = {
    ROW("DepthQ/Clipping", PG, CMD(dq_clip), &Mix[2], nullptr),
    SEP,
    END};

// Holds nothing but the end row, so BuildMenu makes an empty pane and still returns a cascade
// button, which build_panel_windows needs as the help widget of the bar.
const menu_item_rec menu_helpTECTO[] = {END};

// The two rows pass different numbers: bpl_description is shared between panels and gets 2 for
// this one, while xrefresh_2DmodelC names its model and gets a pointer to 1, as the other Reset
// rows do.
const menu_item_rec menu_title2DmodelC[] = {
    ROW("Reset", PG, CMD(xrefresh_2DmodelC), &Mix[1], nullptr),
    ROW("BPL Description", PG, CMD(bpl_description), &Mix[2], nullptr),
    END};

const menu_item_rec menu_title3DmodelC[] = {
    ROW("Reset", PG, CMD(xrefresh_3DmodelC), &Mix[1], nullptr),
    END};

// ---- Tables that no menu bar builds (data only) ----

static const menu_item_rec menu_descpn[] = {
    ROW("Sequence Group", PW, CMD(seqgrp_descpn), nullptr, nullptr),
    ROW("Sequence", PW, CMD(seq_descpn), nullptr, nullptr),
    ROW("BasePairing", PG, CMD(bpl_descpn), nullptr, nullptr),
    ROW("Model", PW, CMD(model_descpn), nullptr, nullptr),
    END};

static const menu_item_rec menu_ga_input[] = {
    ROW("get_sequence", PW, CMD(get_sequence_test), nullptr, nullptr),
    ROW("get_next_bpl", PW, CMD(get_next_bpl_test), nullptr, nullptr),
    END};

// Copy or link is chosen by the command, the model by Mix[0]; the PDB tables below follow the same
// scheme.
static const menu_item_rec menu_save_BPLfile_modelA[] = {
    ROW("as a copy", PW, CMD(save_BPLfile_copy), &Mix[0], nullptr),
    ROW("as a link copy", PW, CMD(save_BPLfile_link), &Mix[0], nullptr),
    END};

static const menu_item_rec menu_save_BPLfile_modelB[] = {
    ROW("as a copy", PW, CMD(save_BPLfile_copy), &Mix[1], nullptr),
    ROW("as a link copy", PW, CMD(save_BPLfile_link), &Mix[1], nullptr),
    END};

static const menu_item_rec menu_save_PDBfile_modelA[] = {
    ROW("as a copy", PW, CMD(save_PDBfile_copy), &Mix[0], nullptr),
    ROW("as a link copy", PW, CMD(save_PDBfile_link), &Mix[0], nullptr),
    END};

static const menu_item_rec menu_save_PDBfile_modelB[] = {
    ROW("as a copy", PW, CMD(save_PDBfile_copy), &Mix[1], nullptr),
    ROW("as a link copy", PW, CMD(save_PDBfile_link), &Mix[1], nullptr),
    END};

// An empty table still needs its END row, and it has to exist because menu_tecto names it as a
// submenu.
static const menu_item_rec menu_tecto_DNA[] = {END};

// Shares menu_tecto_RNA with the File menu, so a change to that table affects both.
static const menu_item_rec menu_tecto[] = {
    ROW("Tecto RNA", CG, nullptr, nullptr, menu_tecto_RNA),
    ROW("Tecto DNA", CG, nullptr, nullptr, menu_tecto_DNA),
    END};

static const menu_item_rec menu_editSegmentModelA[] = {
    ROW("Redefine", PG, CMD(redefineSegment), &Mix[0], nullptr),
    ROW("Insert", CG, CMD(insertSegment), &Mix[0], nullptr),
    ROW("Cut", CG, CMD(cutSegment), &Mix[0], nullptr),
    END};

static const menu_item_rec menu_winding_modelB[] = {
    ROW("Automatic", PG, CMD(wind_auto_mode), &Mix[1], nullptr),
    ROW("Movie", PG, CMD(wind_movie_mode), &Mix[1], nullptr),
    END};

// This table and the one for B run the same command as the Movie row of the winding menus; just
// the label and the model pointer differ.
static const menu_item_rec menu_2Dto3DmodelA[] = {
    ROW("show it", PG, CMD(wind_movie_mode), &Mix[0], nullptr),
    END};

static const menu_item_rec menu_2Dto3DmodelB[] = {
    ROW("do it", PG, CMD(wind_movie_mode), &Mix[1], nullptr),
    END};

// The spelling concensus is part of the text handed to the registry, so it must match the
// registered name, whatever the label says.
static const menu_item_rec menu_alignFramesModelA[] = {
    ROW("to this frame", PG, CMD(align_to_thisFrame), &Mix[0], nullptr),
    ROW("to consensus frame", PG, CMD(align_to_concensusFrame), &Mix[0], nullptr),
    ROW("to min energy frame", PG, CMD(align_to_minEnergyFrame), &Mix[0], nullptr),
    END};

static const menu_item_rec menu_refineGlobal3DmodelA[] = {
    ROW("On local host", PG, CMD(define_bg_globalLocalMode), &Mix[0], nullptr),
    END};

// The local row repeats the command and data of Single Strands (LC) in menu_refine3DmodelA; the
// global one has a command of its own.
static const menu_item_rec menu_refineSingleStrands[] = {
    ROW("local_context", PG, CMD(refine_sstrand_local_context), &Mix[0], nullptr),
    ROW("global_context", PG, CMD(refine_sstrand_global_context), &Mix[0], nullptr),
    END};

static const menu_item_rec menu_refineGlobal3DmodelCDEF[] = {
    ROW("On local host", PG, CMD(refineGlobal3DmodelCDEF), &file_no[0], nullptr),
    END};

static const menu_item_rec menu_editCDEF[] = {
    ROW("Segment Position", PG, CMD(edit_segment_positionModelC), &Mix[2], nullptr),
    ROW("Stem Length", PG, CMD(edit_stem_length), &Mix[2], nullptr),
    END};

// ---- Every table by name ----

#define TABLE(t) {#t, t}
// Pairs each table with its own name as text, nested tables included, and ends with a null pair.
// BuildMenu does not read this list, so a new menu works without an entry; it has to be added by
// hand for code that goes through the tables by name.
const menu_table_ref all_menu_tables[] = {
    TABLE(menu_source), TABLE(menu_3DMFileSource), TABLE(menu_pdbFileSource),
    TABLE(menu_sample3DMFileSource), TABLE(menu_sample_pdbFileSource), TABLE(menu_tecto_RNA),
    TABLE(menu_graphicsWindows), TABLE(menu_utilities), TABLE(menu_help),
    TABLE(menu_title2DmodelA), TABLE(menu_level2DmodelA), TABLE(menu_edit2DmodelA),
    TABLE(menu_Compact_modelA), TABLE(menu_deCompact_modelA), TABLE(menu_editBasepairing_modelA),
    TABLE(menu_regStackingModelA), TABLE(menu_regStackingAllModelA),
    TABLE(menu_regUnStackingAllModelA), TABLE(menu_render2DmodelA),
    TABLE(menu_basesHideShowModelA), TABLE(menu_tcbondsHideShowModelA),
    TABLE(menu_winding_modelA), TABLE(menu_title3DmodelA), TABLE(menu_edit3DmodelA),
    TABLE(menu_rtoggles3DmodelA), TABLE(menu_params3DmodelA), TABLE(menu_nucShowMode_modelA),
    TABLE(menu_backboneAtom_modelA), TABLE(menu_utils3DmodelA), TABLE(menu_pdb3DmodelA),
    TABLE(menu_traceAtom_modelA), TABLE(menu_modelUtilsModelA), TABLE(menu_refine3DmodelA),
    TABLE(menu_title2DmodelB), TABLE(menu_level2DmodelB), TABLE(menu_edit2DmodelB),
    TABLE(menu_Compact_modelB), TABLE(menu_deCompact_modelB), TABLE(menu_editBasepairing_modelB),
    TABLE(menu_regStackingModelB), TABLE(menu_regStackingAllModelB),
    TABLE(menu_regUnStackingAllModelB), TABLE(menu_render2DmodelB),
    TABLE(menu_basesHideShowModelB), TABLE(menu_tcbondsHideShowModelB),
    TABLE(menu_title3DmodelB), TABLE(menu_edit3DmodelB), TABLE(menu_rtoggles3DmodelB),
    TABLE(menu_params3DmodelB), TABLE(menu_nucShowMode_modelB), TABLE(menu_backboneAtom_modelB),
    TABLE(menu_utils3DmodelB), TABLE(menu_pdb3DmodelB), TABLE(menu_modelUtilsModelB),
    TABLE(menu_utilsAB), TABLE(menu_pdb3DmodelAB), TABLE(menu_refineGlobal3DmodelAB),
    TABLE(menu_alignment), TABLE(menu_utilsTECTO), TABLE(menu_pdb3DmodelCDEF),
    TABLE(menu_paramsCDEF), TABLE(menu_helpTECTO), TABLE(menu_title2DmodelC),
    TABLE(menu_title3DmodelC),
    TABLE(menu_descpn), TABLE(menu_ga_input), TABLE(menu_save_BPLfile_modelA),
    TABLE(menu_save_BPLfile_modelB), TABLE(menu_save_PDBfile_modelA),
    TABLE(menu_save_PDBfile_modelB), TABLE(menu_tecto), TABLE(menu_tecto_DNA),
    TABLE(menu_editSegmentModelA), TABLE(menu_winding_modelB), TABLE(menu_2Dto3DmodelA),
    TABLE(menu_2Dto3DmodelB), TABLE(menu_alignFramesModelA), TABLE(menu_refineGlobal3DmodelA),
    TABLE(menu_refineSingleStrands), TABLE(menu_refineGlobal3DmodelCDEF), TABLE(menu_editCDEF),
    {nullptr, nullptr}};
#undef TABLE
