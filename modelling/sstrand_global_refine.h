// Global-context single-strand refinement: the whole span of a stem (or the
// segments of a subset) written as one Tinker job in which the strands are
// the belly groups, in atom serials; one strand at a time or all at once.
// Also the belly groups of a loop's strands, the rigid carrying of the
// stems between loop strands, and the colouring of refined segments.
// The flows work on the frame bound by setup_rna_tinker.
#pragma once

#include <cstdint>
#include <vector>

#include "model/frame.h"
#include "modelling/sstrand_run.h"
#include "modelling/tinker_job.h"

// Recomputes the pairing markers and finds the strands of the bound frame
// into the run (its current strand the first): over the segments of its
// selected subset (`subset`), or over the range of stem s
// (stem_sstrand_range). *span gets the segments the job writes: the
// subset's segments, the stem's range, or for s = 0 the whole chain.
// Returns 0 (after a message) when there is nothing to refine.
int find_sstrands(sstrand_run& run, int s, bool subset, std::vector<color_segment_rec>* span);

// Belly group of strand i of the run in atom serials of the job's PDB file
// (its mk_pdb_file must have run): from the P atom of the first free
// nucleotide to the atom before the P atom of the fixed one after it; named
// "group <number>". Reports "pbg->start=%d,pbg->end=%d\n" on standard
// error. 0 when a serial is missing.
int define_sstrand_belly_group(const frame_t* frame, const sstrand_run& run, int i, int number,
                               belly_group_rec* group);
// Every strand of the run as one group ("group 1", ...) of the job; more
// than MAX_BELLY_GROUPS strands give "Belly group count > 8!" and 0.
int define_all_bellygroups(tinker_job& job, const sstrand_run& run);

// One strand at a time (job "stem_gc" or "subset_gc"), with the stepping of
// the local context; each job minimises at the run's gradient with the
// strand as the only belly group and reads the strands back by atom serial.
void minimize_stem_sstrands_gc_smode(sstrand_run& run, int s);
void minimize_subset_sstrands_gc_smode(sstrand_run& run);
// All strands at once: one job with every strand a belly group.
void minimize_stem_sstrands_gc_pmode(sstrand_run& run, int s);
void minimize_subset_sstrands_gc_pmode(sstrand_run& run);

// Belly groups of a loop's strands into the job (unit "ATOM"), in the
// serials of its frame's last Tinker PDB file: strand 0 from the P atom of
// its first free nucleotide, the others from the atom before the O5' atom of
// their first nucleotide; each to the O3' atom of its last nucleotide (the
// last strand: of the one before its fixed end). A negative end (a
// pseudoknot link) names the nucleotide next to it inside the strand.
// Returns 1, or 0 after a message (the job's groups unchanged).
int define_loop_bellygroups(tinker_job& job, const color_segment_rec* strands, int count);

// Between neighbouring loop strands (facing ends r and e not negative): the
// triad points of nucleotides r+1..e recorded in r's frame (their atoms'
// xloc), and after r has moved put back with r's new frame and their atoms
// rebuilt, so that the stems between strands follow the strand ends.
void define_truncation_relative_coords(frame_t* frame, const color_segment_rec* strands, int count);
void update_truncation_coordinates(frame_t* frame, const color_segment_rec* strands, int count);

// Every nucleotide of the strands (with ends not negative) gets its frame
// from its triad and its atoms' rel and loc from their positions.
void update_loop_Vframes(frame_t* frame, const color_segment_rec* strands, int count);

// The frame's picked_segments as one segment first..last in the colour;
// model B is redrawn when `redraw` is 1.
void color_refine_segment(frame_t* frame, int first, int last, const std::int16_t* color, int redraw);
// The segments 0..current of the list into picked_segments: the earlier
// ones yellow, the last in the colour; model B is redrawn.
void do_refine_segment_coloring(frame_t* frame, const std::vector<color_segment_rec>& segments, int current,
                                const std::int16_t* color);
