// The one channel from the pick actions to the control boxes.
#include "graphics/pick_news.h"

#include <utility>

namespace {
std::function<void(const pick_report&)>& listener() {
    static std::function<void(const pick_report&)> l;
    return l;
}
}  // namespace

void report_pick(const pick_report& report) {
    if (listener()) listener()(report);
}

void listen_to_picks(std::function<void(const pick_report&)> l) { listener() = std::move(l); }
