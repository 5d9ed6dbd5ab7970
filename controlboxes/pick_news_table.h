// The box kit's table of pick news: each box takes the kinds of news it
// shows in its widgets, and the kit, the one listener of the picks, hands a
// report to the box that took its kind. A kind nobody took shows nothing.
#pragma once

#include <functional>

#include "graphics/pick_news.h"

// The box shows news of that kind from now on (in place of any before).
void take_pick_news(pick_news what, std::function<void(const pick_report&)> show);
