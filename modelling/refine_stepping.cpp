// Pause and step control of refinement runs.
#include "modelling/refine_stepping.h"

#include "model/ui_hooks.h"

// Drives a refinement run part by part and lets the user steer it between parts. Buttons raise or
// lower words in the frame record, the stepper waits on those words and turns them into an answer,
// and `run_refine_parts` acts on it while reporting each part's colour state. A binding number
// shared by stepper and run tells a run that its frame was replaced during a wait or a job.
const std::int16_t whitevecs[3] = {255, 255, 255};
const std::int16_t greenvecs[3] = {0, 255, 0};
const std::int16_t redvecs[3] = {255, 0, 0};
const std::int16_t yellowvecs[3] = {255, 255, 0};

const step_words sstrand_step_words = {&frame_rec::ss_step, &frame_rec::ss_skip, &frame_rec::ss_movie,
                                       &frame_rec::ss_quit};
const step_words loop_step_words = {&frame_rec::loop_step, &frame_rec::loop_skip, &frame_rec::loop_movie,
                                    &frame_rec::loop_quit};

const step_words movie_step_words = {&frame_rec::movie_bp_step, &frame_rec::movie_stem_step, &frame_rec::movie_mode,
                                     &frame_rec::movie_word};

const std::int16_t* part_state_color(part_state s) {
    switch (s) {
    case part_state::current: return greenvecs;
    case part_state::refining: return redvecs;
    case part_state::refined: return yellowvecs;
    case part_state::waiting: break;
    }
    return whitevecs;
}

void refine_stepper::bind(frame_t* frame) {
    frame_ = frame;
    // A run waiting under the former number sees the change and stops. Clearing movie as well
    // means that pausing has to be switched on after the bind.
    binding_++;
    if (frame) frame->*words_.step = frame->*words_.skip = frame->*words_.movie = frame->*words_.quit = 0;
}

void refine_stepper::request_automatic() {
    if (frame_) frame_->*words_.movie = 0;
}

bool refine_stepper::pausing() const { return frame_ && frame_->*words_.movie; }

bool refine_stepper::answered() const {
    const frame_t* f = frame_;
    // A missing frame counts as answered, otherwise a wait on a freed frame would never end.
    return !f || f->*words_.step || f->*words_.skip || f->*words_.quit || !(f->*words_.movie);
}

bool refine_stepper::wait_for_answer(const std::function<bool()>& also_done) {
    const unsigned mine = binding_;
    // The predicate refers to also_done and this stepper, so a wait function must not keep it
    // after returning.
    auto done = [this, mine, &also_done] { return binding_ != mine || answered() || (also_done && also_done()); };
    if (!done()) {
        if (wait_) wait_(done);
        else local_wait(done);
    }
    return binding_ == mine && frame_ != nullptr;
}

step_answer refine_stepper::pause() {
    // A released frame (freed during the wait) ends the run.
    if (!wait_for_answer()) return step_answer::quit;
    frame_t* f = frame_;
    // Movie is read first: once it is 0 the answer is go, whatever the other words hold.
    if (!(f->*words_.movie)) return step_answer::go;
    // One word is used up per pause. With step and skip both raised, this pause gives go and the
    // next one gives skip.
    if (f->*words_.step) {
        f->*words_.step = 0;
        return step_answer::go;
    }
    if (f->*words_.skip) {
        f->*words_.skip = 0;
        return step_answer::skip;
    }
    if (f->*words_.quit) return step_answer::quit;
    return step_answer::go;  // no wait to pause in: Step
}

refine_run_result run_refine_parts(refine_stepper& stepper, int count, int start, const refine_steps& steps) {
    refine_run_result r;
    const unsigned binding = stepper.binding();
    auto gone = [&] { return stepper.binding() != binding || !stepper.frame(); };
    auto show = [&](int i, part_state s) {
        if (steps.show) steps.show(i, s);
        stepper.tell(i, s);
    };
    // A negative start begins at part 0; a start at or beyond count runs nothing and leaves last
    // at -1.
    for (int i = start < 0 ? 0 : start; i < count; i++) {
        r.last = i;
        if (stepper.pausing()) {
            show(i, part_state::current);
            if (steps.announce_next) steps.announce_next(i);
            const step_answer a = stepper.pause();
            if (a == step_answer::quit) {
                r.quit = true;
                return r;
            }
            if (a == step_answer::skip) {
                show(i, part_state::waiting);
                // A skipped part counts as neither refined nor failed, and `after` is not called
                // for it.
                continue;
            }
        }
        show(i, part_state::refining);
        if (steps.announce_refining) steps.announce_refining(i);
        const bool ok = steps.refine && steps.refine(i);
        // Tested before any further display, because the callbacks would otherwise draw an old
        // run's result on a new copy. The part in hand is then left out of both counts.
        if (gone()) {
            r.quit = true;
            return r;
        }
        show(i, ok ? part_state::refined : part_state::waiting);
        if (ok) r.refined++;
        else r.failed++;
        if (steps.after) steps.after(i);
    }
    return r;
}
