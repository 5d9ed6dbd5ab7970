// A fake event loop for the view controls: idle work procedures run when
// the test says so, timeouts queue in order and run one at a time.
#pragma once

#include <deque>
#include <functional>
#include <map>

#include "graphics/view_timers.h"

struct fake_view_timers {
    std::map<unsigned long, std::function<void()>> idle;
    std::deque<std::function<void()>> timeouts;
    std::deque<unsigned long> delays;  // the ms of each queued timeout
    unsigned long next_id = 1;

    fake_view_timers() {
        view_timers.add_idle = [this](std::function<void()> step) {
            idle[next_id] = std::move(step);
            return next_id++;
        };
        view_timers.remove_idle = [this](unsigned long id) { idle.erase(id); };
        view_timers.add_timeout = [this](unsigned long ms, std::function<void()> tick) {
            timeouts.push_back(std::move(tick));
            delays.push_back(ms);
        };
    }
    ~fake_view_timers() { view_timers = {}; }

    // The event loop idles n times: every registered step runs once each time.
    void idle_passes(int n) {
        for (int k = 0; k < n; k++) {
            auto steps = idle;
            for (auto& s : steps) s.second();
        }
    }
    // Runs the oldest queued timeout; false when none is queued.
    bool next_timeout() {
        if (timeouts.empty()) return false;
        auto tick = std::move(timeouts.front());
        timeouts.pop_front();
        delays.pop_front();
        tick();
        return true;
    }
};
