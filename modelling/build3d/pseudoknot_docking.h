// Docking of the second stem of a pseudoknot on its partner during the
// helix rebuild: the stem continues its partner's helix, bent at the
// junction where its loops could not otherwise reach from one stem to the
// other.
#pragma once

#include <utility>
#include <vector>

#include "model/crossing_stems.h"

struct frame_t;

// Places t, the innermost 5' base of second pseudoknot stem s stacked on
// its partner P, from which the rest of s is then grown:
// - as the 2D drawing stacks them, beyond P's innermost pair with its 5'
//   strand on P's 3' strand side: t one backward step before P's innermost
//   3' base, the loop between them closed. When bases lie there one level
//   is left free for them;
// - when s's 5' strand follows P's 5' strand directly instead, beyond P's
//   innermost pair on that strand (tried as well when neither join has a
//   base: the stack whose loops reach with the least bend is kept);
// - when s's 3' strand follows P's 3' strand directly, also beyond P's
//   outer pair: t one backward step before P's outer 5' base, so that the
//   join is a step of P's helix carried on into s.
// When a loop of the pseudoknot without a stem of its own (between P's
// innermost 5' base and s's outer 5' base, between t and P's innermost 3'
// base, between P's outer 3' base and s's innermost 3' base) would then span
// more than a single strand of its length reaches, s is turned about the
// junction, up to a half turn: by the least angle that brings every such
// loop easily within what its nucleotides and links laid end to end reach
// (else within that), else by the bend that brings the loops nearest that
// while within 6 Å a step, else as near 6 Å a step as a bend can. A join of
// no base at the junction stays closed. A bend keeps the
// heavy atoms of the two stems a contact apart (the O3' and P about the
// nick a stack on a join leaves aside, which stand a link apart), or
// closer, a step at a time and never overlapping, where no such bend
// brings every loop within what a strand of its length reaches.
void dock_second_stem(frame_t* frame, int s, int P, int t);

// While one is open on a frame, the dockings of that frame note the second
// stems whose loops no placement brings within reach: two of the
// pseudoknot's three loops are joins of no base, which hold the stem fast,
// and every stack and bend tried leaves a loop or a join beyond reach. The
// innermost watch open takes the notes.
class unplaced_watch {
public:
    explicit unplaced_watch(const frame_t* frame);
    ~unplaced_watch();
    unplaced_watch(const unplaced_watch&) = delete;
    unplaced_watch& operator=(const unplaced_watch&) = delete;
    // The noted pseudoknots of which a loop is still beyond reach in the
    // frame as built (its O3'-P more than 6 Å a step, 2 Å for a join), each
    // once.
    std::vector<unplaced_knot> unplaced(const frame_t* frame) const;

private:
    friend void dock_second_stem(frame_t*, int, int, int);
    struct note {
        unplaced_knot knot;
        std::vector<std::pair<int, int>> loops;  // O3' of first to P of second
    };
    const frame_t* frame_;
    unplaced_watch* outer_;
    std::vector<note> notes_;
};
