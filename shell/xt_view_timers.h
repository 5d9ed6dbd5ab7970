// The view controls' work procedures and timeouts on the toolkit's
// application context.
#pragma once

#include <X11/Intrinsic.h>

// Sets view_timers (graphics/view_timers.h) to XtAppAddWorkProc,
// XtRemoveWorkProc and XtAppAddTimeOut on the context. Called once at start.
void install_xt_view_timers(XtAppContext app);
