// The pause and step control of a refinement run over its parts (single
// strands, loops): before each part the run may pause until the user
// answers Step, Skip, Quit or Automatic; each part's state (waiting, next,
// being refined, refined) is shown by its colour.
#pragma once

#include <cstdint>
#include <functional>

#include "model/frame.h"
#include "model/model_store.h"

// State colours (0-255): white waiting or skipped, green next, red being
// refined, yellow refined.
extern const std::int16_t whitevecs[3], greenvecs[3], redvecs[3], yellowvecs[3];

enum class part_state { waiting, current, refining, refined };
const std::int16_t* part_state_color(part_state s);

// The four stepping words of a run, ints of the frame record that the
// box's buttons raise or lower.
struct step_words {
    std::int32_t frame_rec::*step;
    std::int32_t frame_rec::*skip;
    std::int32_t frame_rec::*movie;  // 1: pause before each part
    std::int32_t frame_rec::*quit;
};
extern const step_words sstrand_step_words;  // ss_step, ss_skip, ss_movie, ss_quit
extern const step_words loop_step_words;     // loop_step, loop_skip, loop_movie, loop_quit
// The 2D-to-3D movie: its region step in place of step, its stem step in
// place of skip, movie_mode as the movie word and its abort request as quit.
extern const step_words movie_step_words;    // movie_bp_step, movie_stem_step, movie_mode, movie_word

// Answer of a pause.
enum class step_answer { go = 0, skip = 1, quit = 2 };

// A wait: returns once answered() holds (the interactive program runs a
// local event loop until then).
using step_wait = std::function<void(const std::function<bool()>& answered)>;

class refine_stepper {
public:
    explicit refine_stepper(const step_words& words) : words_(words) {}

    // Binds the run to the frame and clears its four words. A run paused
    // under an earlier binding ends at once (a box opened anew during a
    // pause made a new copy: the old run must not go on with it).
    void bind(frame_t* frame);
    // Binds to the frame and leaves its words as they are (a run that reads
    // words a box has set already).
    void attach(frame_t* frame) { frame_ = frame; }
    frame_t* frame() const { return frame_; }
    // The wait of a pause; unset, the program's local wait (ui_hooks.h), and
    // without one (the batch mode) every pause answers Step. A run paused on
    // a frame the store frees ends at once.
    void set_wait(step_wait wait) { wait_ = std::move(wait); }
    // Told of every state a part takes, after the run's own display (the
    // loop box keeps its result buttons off while a part is refined).
    void set_watch(std::function<void(int part, part_state)> watch) { watch_ = std::move(watch); }

    // The box's buttons.
    void request_step() { raise(words_.step); }
    void request_skip() { raise(words_.skip); }
    void request_quit() { raise(words_.quit); }
    void request_automatic();  // lowers movie: the rest runs without pausing

    bool pausing() const;  // the movie word is set
    // Changes with every bind: a run holds the value it started under.
    unsigned binding() const { return binding_; }
    bool answered() const;
    // The wait of a pause alone: while unanswered (and until also_done(),
    // when given, holds), waits. Returns false when the frame was released
    // meanwhile, else true; the words are left for the caller to read.
    bool wait_for_answer(const std::function<bool()>& also_done = nullptr);
    // The step test: while pausing and unanswered, waits; then Automatic
    // (movie lowered) or Step (cleared) give go, Skip (cleared) skip, Quit
    // (left raised for the box) or a released frame quit.
    step_answer pause();

    void tell(int part, part_state s) const {
        if (watch_) watch_(part, s);
    }

private:
    void raise(std::int32_t frame_rec::*word) {
        if (frame_) frame_->*word = 1;
    }
    step_words words_;
    held_frame frame_;
    unsigned binding_ = 0;
    step_wait wait_;
    std::function<void(int, part_state)> watch_;
};

// What a run does at its points; unset members do nothing (refine: fails).
struct refine_steps {
    std::function<void(int part, part_state)> show;  // colour the part (and redraw)
    std::function<void(int part)> announce_next;      // text while it waits
    std::function<void(int part)> announce_refining;  // text before the job
    std::function<bool(int part)> refine;             // the job; false when it failed
    std::function<void(int part)> after;              // after each part's job (spline refit)
};

struct refine_run_result {
    int refined = 0;  // parts refined
    int failed = 0;   // parts whose job failed (shown waiting again, unchanged)
    bool quit = false;
    int last = -1;    // the part in hand when the run ended
};

// Runs parts start..count-1: each while pausing is shown current, announced
// and paused on (skip: shown waiting; quit: the run ends at once); then it
// is shown refining, announced and refined, and shown refined (or waiting
// when its job failed), then `after`. A run whose frame went, or was bound
// anew, meanwhile (a message of a failed job waits in the event loop too)
// ends as if quit.
refine_run_result run_refine_parts(refine_stepper& stepper, int count, int start, const refine_steps& steps);
