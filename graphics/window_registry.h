// The drawing areas by window number (canvas.h numbering): the shell
// registers each area it creates, the views find their widget here.
#pragma once

#include <X11/Intrinsic.h>

// Registers (or, with null, forgets) the area of a window number 1..19.
void register_window(int window, Widget w);
// The area of a number, null for another number or an unregistered one.
Widget window_widget(int window);
// The number of an area, 0 for null or an unregistered widget.
int window_number(Widget w);
