// Placement of tecto monomers (frames of slot C) by a base pair: monomer pmY
// alone, or the group Ygroup_start..Ygroup_end that holds it, is moved
// rigidly so that its nucleotide bp_align_pair takes the place of the
// template partner of pmX's nucleotide bp_align_pair.
#pragma once

#include "model/frame.h"

extern frame_t* pmX;  // the monomer that stays
extern frame_t* pmY;  // the monomer that moves
extern int Ygroup_start, Ygroup_end;  // monomer numbers (frames of slot C)

// Moves pmY alone; both monomers aligned = 1, align_kind = 3. Returns 1, or
// 0 when a nucleotide is outside its monomer or the template cannot be read
// (nothing moved).
int basepair_alignmentCDEF();
// Moves monomers Ygroup_start..Ygroup_end of slot C together and tells the
// program (slot_change::aligned: graphics mode 10 and a redraw). Returns 1,
// or 0 with nothing moved as above.
int frame_alignmentCDEF();
// The same move over monomer frames built apart (frame k is monomer k,
// nframes frames), telling nobody.
int align_monomer_group(frame_t* frames, int nframes);

// Nucleotide i of frame s relative to nucleotide j of frame y (j's frame as
// last stored) into s's rel_triad of i.
void my_get_nuc_relcoords(int i, int j, frame_t* s, frame_t* y);
// Refreshes j's frame in y, then places i's triad in s from its rel_triad.
void my_generate_nuc(int i, int j, frame_t* s, frame_t* y);
