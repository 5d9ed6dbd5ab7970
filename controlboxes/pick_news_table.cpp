// The pick news of the boxes, by kind.
#include "controlboxes/pick_news_table.h"

#include <map>
#include <utility>

namespace {
// Keeps one handler for each kind of pick news and passes a report to the handler of its kind; the
// map is a local static, so it exists as soon as the first box registers.
std::map<pick_news, std::function<void(const pick_report&)>>& table() {
    static std::map<pick_news, std::function<void(const pick_report&)>> t;
    return t;
}

void hand_on(const pick_report& r) {
    const auto it = table().find(r.what);
    if (it != table().end() && it->second) it->second(r);
}
}  // namespace

void take_pick_news(pick_news what, std::function<void(const pick_report&)> show) {
    table()[what] = std::move(show);
    listen_to_picks(hand_on);
}
