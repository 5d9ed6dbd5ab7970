// Entry of the interactive program; with arguments it runs the batch mode.
#include <cstdio>

#include <X11/Intrinsic.h>

#include "controlboxes/controlbox_commands.h"
#include "model/batch_heap.h"
#include "model/ui_hooks.h"
#include "modelling/batch_mode.h"
#include "modelling/startup.h"
#include "shell/interactive_start.h"

int main(int argc, char** argv) {
    require_environment("strandweave");
    if (argc > 1) {
        prepare_batch_heap();
        interactive_mode_flag = 0;
        set_dir_paths();
        return do_standAlone_mode(argc, argv);
    }
    interactive_startup(argc, argv);
    // After the shell's commands: a box opener replaces a shell command of
    // the same name.
    register_controlbox_commands();
    XtAppMainLoop(app_context);
    return 0;
}
