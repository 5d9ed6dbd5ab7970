// Toolkit work procedures and timeouts behind the view controls.
#include "shell/xt_view_timers.h"

#include <functional>
#include <map>
#include <memory>

#include "graphics/view_timers.h"

namespace {

using task = std::function<void()>;

XtAppContext context = nullptr;
// The steps of the registered work procedures by id; removing one frees it.
std::map<XtWorkProcId, std::unique_ptr<task>> idle_steps;

Boolean run_idle_step(XtPointer data) {
    (*static_cast<task*>(data))();
    return False;  // stays registered until removed
}

void run_timeout(XtPointer data, XtIntervalId*) {
    std::unique_ptr<task> tick(static_cast<task*>(data));
    (*tick)();
}

}  // namespace

void install_xt_view_timers(XtAppContext app) {
    context = app;
    view_timers.add_idle = [](task step) -> unsigned long {
        auto owned = std::make_unique<task>(std::move(step));
        const XtWorkProcId id = XtAppAddWorkProc(context, run_idle_step, owned.get());
        idle_steps[id] = std::move(owned);
        return id;
    };
    view_timers.remove_idle = [](unsigned long id) {
        XtRemoveWorkProc(id);
        idle_steps.erase(id);
    };
    view_timers.add_timeout = [](unsigned long ms, task tick) {
        XtAppAddTimeOut(context, ms, run_timeout, new task(std::move(tick)));
    };
}
