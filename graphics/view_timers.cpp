// The event-loop services of the view controls.
#include "graphics/view_timers.h"

view_timer_ops view_timers;
