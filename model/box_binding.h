// What a control box is bound to: a slot and the frame that was current
// when the box was set up. The frame reads as null once the store frees it
// (a load or delete while the box is open), so a box never edits a freed
// frame. Every box keeps one of these in its own state record; a box that
// turns a stem a pick chose keeps a reference to it too.
#pragma once

#include "model/model_store.h"

struct box_binding {
    int slot = -1;
    held_frame frame;

    // Binds to the slot and its current frame (null for an empty slot or a
    // slot number outside 0..NSLOTS-1). Returns the frame.
    frame_t* bind(int s) {
        slot = s;
        frame = s >= 0 && s < NSLOTS ? current_frame(s) : nullptr;
        return frame.get();
    }
    frame_t* get() const { return frame.get(); }
    // The bound frame is still the slot's current one (no other frame was
    // chosen while the box was open).
    bool is_current() const { return frame.get() && frame.get() == current_frame(slot); }
    // The slot's 2D and 3D windows (1 and 2 for A, 3 and 4 for B; 0 other slots).
    int window2D() const { return slot == 0 ? 1 : slot == 1 ? 3 : 0; }
    int window3D() const { return slot == 0 ? 2 : slot == 1 ? 4 : 0; }
};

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
