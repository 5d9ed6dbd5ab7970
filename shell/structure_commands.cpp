// Compacting and region-stacking commands of the 2D panels.
#include "shell/structure_commands.h"

#include "modelling/structure_edits.h"
#include "shell/command_registry.h"

// Binds eight command names to two pairs of edits, each taking its slot from the client data. The
// callbacks hold no state and do no checking of their own; they differ only in the fixed arguments
// they hand on.
void register_structure_commands() {
    // The last argument is the scope: 0 for the current frame, 1 for all frames.
    register_command("compact_single", [](Widget, XtPointer c, XtPointer) { compact_slot(client_int(c), 0); });
    register_command("compact_all", [](Widget, XtPointer c, XtPointer) { compact_slot(client_int(c), 1); });
    register_command("decompact_single", [](Widget, XtPointer c, XtPointer) { decompact_slot(client_int(c), 0); });
    register_command("decompact_all", [](Widget, XtPointer c, XtPointer) { decompact_slot(client_int(c), 1); });
    // Here the second argument picks the action, 1 to stack and 0 to unstack, and the third is the
    // scope: (slot, 0, 1) unstacks in all frames.
    register_command("stack_all_regs", [](Widget, XtPointer c, XtPointer) { stack_all_regions(client_int(c), 1, 0); });
    register_command("stack_all_regs_all_frames",
                     [](Widget, XtPointer c, XtPointer) { stack_all_regions(client_int(c), 1, 1); });
    register_command("unstack_all_regs", [](Widget, XtPointer c, XtPointer) { stack_all_regions(client_int(c), 0, 0); });
    register_command("unstack_all_regs_all_frames",
                     [](Widget, XtPointer c, XtPointer) { stack_all_regions(client_int(c), 0, 1); });
}
