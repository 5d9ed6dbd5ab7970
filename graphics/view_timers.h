// The event-loop services the view controls run on: work procedures that
// repeat while an arrow is held and one-shot timeouts that chain the
// auto-rotation ticks. The interactive program sets them to the toolkit's;
// tests set a fake queue. Unset, nothing is registered.
#pragma once

#include <functional>

struct view_timer_ops {
    // Runs step whenever the event loop idles until removed; returns a
    // nonzero id.
    std::function<unsigned long(std::function<void()> step)> add_idle;
    std::function<void(unsigned long id)> remove_idle;
    // Runs tick once, ms milliseconds from now.
    std::function<void(unsigned long ms, std::function<void()> tick)> add_timeout;
};
extern view_timer_ops view_timers;
