// The run control of the refinement boxes as plain state: which phase a
// box is in, which of its buttons act, and which run is the box's own. A
// run (a refinement flow with pauses, or a Tinker job whose message waits)
// keeps the events of the program going; when the box is closed or opened
// anew meanwhile, the run's ticket goes stale and the run leaves the box
// alone afterwards.
#pragma once

#include <array>
#include <initializer_list>

// The buttons (or rows of buttons) by role. results: the loop box's two
// file buttons; define_row, type_row, control_row: the rows of the
// active-segment box.
enum class refine_button { start, step, skip, automatic, results, accept, cancel, define_row, type_row, control_row };
constexpr int refine_button_count = 10;

// The boxes' rules.
enum class refine_flavour {
    local_strands,   // single strands, each refined by itself
    global_strands,  // single strands as belly groups of one job
    loops,           // the loops of the stem tree
    active_segments  // picked segments, all strands or the molecule
};

enum class refine_phase {
    closed,
    defining,  // active segments: being defined
    choosing,  // active segments: the refinement type is chosen
    ready,     // a run can start
    running,
    finished
};

class refine_run_state {
public:
    explicit refine_run_state(refine_flavour flavour) : flavour_(flavour) {}

    // The box opened: a fresh ticket. Strands and loops: start and cancel
    // act. Active segments: defining, only the definition row acts.
    void open();
    void open(refine_flavour flavour) {
        flavour_ = flavour;
        open();
    }
    // Active segments: definition accepted (the type row acts), a type
    // chosen (the control row acts), "more refinement" (the type row again).
    void defined();
    void type_chosen();
    void more();

    // A run starts; returns its ticket. all_at_once: the global strands run
    // with every strand in one job, during which no button acts.
    unsigned start(bool all_at_once = false);
    // "do all remaining": the rest runs without pausing.
    void automatic();
    // Loops: a part's job runs (the file buttons are off) or has ended.
    void part_running(bool on);
    // The run ended with `refined` parts refined.
    void finish(int refined);
    // Closed (Accept, Cancel, quit, another box): every ticket goes stale.
    void close();

    bool on(refine_button b) const { return on_[static_cast<int>(b)]; }
    refine_phase phase() const { return phase_; }
    bool running() const { return phase_ == refine_phase::running; }
    // True while the run of that ticket belongs to the open box.
    bool current(unsigned ticket) const { return ticket == ticket_ && phase_ != refine_phase::closed; }
    unsigned ticket() const { return ticket_; }

private:
    void set(refine_button b, bool value) { on_[static_cast<int>(b)] = value; }
    void set(std::initializer_list<refine_button> bs, bool value) {
        for (refine_button b : bs) set(b, value);
    }
    refine_flavour flavour_;
    refine_phase phase_ = refine_phase::closed;
    std::array<bool, refine_button_count> on_{};
    unsigned ticket_ = 0;
};
