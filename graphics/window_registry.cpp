// The registry of drawing areas.
#include "graphics/window_registry.h"

#include <array>

namespace {
// Keeps the drawing areas in a fixed table indexed by window number and searches it for the
// reverse lookup; slot 0 stays empty because 0 means no window.
std::array<Widget, 20> areas{};
}  // namespace

void register_window(int window, Widget w) {
    if (window >= 1 && window < static_cast<int>(areas.size())) areas[window] = w;
}

Widget window_widget(int window) {
    return window >= 1 && window < static_cast<int>(areas.size()) ? areas[window] : nullptr;
}

int window_number(Widget w) {
    if (!w) return 0;
    // The lowest number wins if a widget is registered twice.
    for (int n = 1; n < static_cast<int>(areas.size()); n++) {
        if (areas[n] == w) return n;
    }
    return 0;
}
