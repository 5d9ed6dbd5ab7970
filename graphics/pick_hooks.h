// What the pick actions share with the control boxes, which sit above the
// graphics: the boxes set these hooks when they are built; unset, nothing
// is shown there. Also the colour segment the segment colour box edits.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/model_store.h"

namespace pick_hooks {
// The subset box's first (end 1) or second (end 2) end field shows the base.
extern std::function<void(int end, int base)> subset_end;
// The segment colour box moves the frame's picked segments into its colour
// segments, empties the picked list and redraws (accept_colorSegment).
extern std::function<void(frame_t*)> accept_color_segment;
// The segment colour box's red, green and blue scales show the colour.
extern std::function<void(const color_segment_rec&)> segment_colour_scales;
// The backbone-dihedral box's list gets these items in place of its own.
extern std::function<void(const std::vector<std::string>&)> dihedral_list;
// The dihedral constraint box refills its lists of pending and of current
// constraints of the frame.
extern std::function<void(frame_t*)> dihedral_lists_changed;
}  // namespace pick_hooks

// A colour segment inside a frame, read as null once the frame has left the
// store.
class segment_ref {
public:
    void set(frame_t* frame, color_segment_rec* segment) {
        frame_ = frame;
        segment_ = frame ? segment : nullptr;
    }
    color_segment_rec* get() const { return frame_.get() ? segment_ : nullptr; }

private:
    held_frame frame_;
    color_segment_rec* segment_ = nullptr;
};

// The colour segment the segment colour box edits (chosen by a pick).
extern segment_ref pcoloringSegment;
