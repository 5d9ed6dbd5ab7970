// Single-strand refinement: the unpaired runs of a stem, of the whole
// molecule or of a subset, each minimised by one Tinker job whose fixed
// neighbours hold its ends, with Step, Skip and Quit pauses between strands
// and each strand's state shown by its colour. The run's strands, counts
// and gradient are the sstrand_run its owner hands in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/frame.h"
#include "modelling/refine_stepping.h"
#include "modelling/sstrand_run.h"

// Waiting and done colours set by setup_rna_tinker (green and yellow).
extern const std::int16_t* begin_color;
extern const std::int16_t* end_color;

// Binds the refinement runs to the frame and clears its stepping words
// (ss_step, ss_skip, ss_movie, ss_quit and the loop words).
void setup_rna_tinker(frame_t* frame);
// The bound frame; null before a binding and after the frame was released.
frame_t* rna_tinker_frame();
// The pause and step control of the single-strand runs on the bound frame
// (its ss_ words); the box gives it its wait and presses its buttons here.
refine_stepper& sstrand_stepper();

// Finds the strands of nucleotides a..b of the bound frame (a free
// nucleotide is in no secondary and no tertiary pair): appended to the
// run's strands. More than MAX_SSTRANDS is refused with a message (the list
// is then emptied); returns 0 then, else 1.
int find_range_sstrands(sstrand_run& run, int a, int b);
// The same on any frame (its pairing markers as they stand); with
// tertiary_pairs false a nucleotide in a tertiary pair alone is free too.
int find_frame_sstrands(sstrand_run& run, const frame_t* frame, int a, int b, bool tertiary_pairs);

// The nucleotides a..b whose strands belong to stem s: for 0 the first to
// the last paired nucleotide, else from the 5' to the 3' base of s's
// outermost pair that is not a compaction pair (to the 3' base of the
// partner's outermost pair for the first stem of a pseudoknot). Returns 0
// for a stem the frame does not hold; a..b is then empty.
int stem_sstrand_range(const frame_t* frame, int s, int* a, int* b);

// Local-context refinement of the strands under stem s (0 the whole
// molecule, without its free tails), starting at the run's current strand.
void minimize_stem_sstrands_lc(sstrand_run& run, int s);
// The same over the segments of the selected subset, from its first strand.
void minimize_subset_sstrands_lc(sstrand_run& run);
// Nucleotides a single strand's job holds fixed around its free ones (the
// strand first..last with its fixed ends excluded): first - 1, last + 1 and
// every nucleotide with an atom within SSTRAND_CONTEXT_RADIUS of an atom of
// a free one, as runs in chain order, gaps of up to two nucleotides (more
// when there would be over MAX_CONTEXT_CHAINS runs) bridged, none across
// the strand; the last nucleotide never alone.
constexpr float SSTRAND_CONTEXT_RADIUS = 6.0f;  // Å
constexpr size_t MAX_CONTEXT_CHAINS = 48;
std::vector<color_segment_rec> sstrand_context(const frame_t* frame, int first, int last);
// Refines the run's current strand of the frame: job "sstrand" in the work
// folder, the strand's context held fixed (sstrand_context), one belly
// group over the free residues, one minimisation at the run's gradient,
// inner read-back. Returns 1 when the strand was read back; 0 after a
// message when a step failed (the strand is then unchanged).
int minimize_current_sstrand(frame_t* frame, const sstrand_run& run);

// Pause before a strand while ss_movie is set: 0 go on (Step, or Automatic
// lowered ss_movie), 1 skip, 2 quit (ss_quit stays raised for the box).
int sstrand_step_test();
void set_current_sstrand_color(sstrand_run& run, const std::int16_t* color);
// A run's display of strand i in a state: made the current strand,
// coloured (begin_color next, end_color refined), model B redrawn when it
// turns next or is being refined.
void show_sstrand_state(sstrand_run& run, int i, part_state state);
// A strand's (a segment's) display colour.
void set_segment_color(color_segment_rec& seg, const std::int16_t* color);

