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
// The stem colour box's three scales show the stem's colour values.
extern std::function<void(const scale_param_rec rgb[3])> stem_colour_scales;
// The stem-length box's INCREASE and DECREASE buttons become sensitive.
extern std::function<void()> stem_length_edit_buttons;
// The pseudoknot box's angle fields show the angles of pk_rotation.
extern std::function<void()> pknot_angle_fields;
// The stem-group box's six counters are zeroed.
extern std::function<void()> stem_group_counters;
// The segment-group box's counters are zeroed.
extern std::function<void()> seg_group_counters;
// The segment-position box follows a rotation segment of the frame that a
// pick has made or chosen (tecto monomer i of slot C: monomer > 0).
extern std::function<void(frame_t*, rot_segment_rec*, int monomer)> new_rot_segment;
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

// A stem of a frame by its number, read as null once the frame has left the
// store or no longer has the stem.
class stem_ref {
public:
    void set(frame_t* frame, int stem) {
        frame_ = frame;
        stem_ = stem;
    }
    stem_t* get() const {
        frame_t* f = frame_.get();
        if (!f || stem_ < 1 || stem_ > f->nstems || static_cast<std::size_t>(stem_) >= f->stems.size()) return nullptr;
        return &f->stems[stem_];
    }
    int number() const { return get() ? stem_ : 0; }

private:
    held_frame frame_;
    int stem_ = 0;
};

// The stem the stem colour box edits.
extern stem_ref pcoloringStem;

// The pseudoknot stem the pseudoknot box turns (its pk_angle_x .. _v take
// the place of the xrot .. vrot pointers) and the angles accepted last.
struct pk_rotation_rec {
    stem_ref stem;
    int reset[4];  // x, y, z, v (degrees)
};
extern pk_rotation_rec pk_rotation;
