// Entry of the interactive program; with arguments it runs the batch mode.
#include <cstdio>

#include "model/ui_hooks.h"
#include "modelling/batch_mode.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    require_environment("strandweave");
    if (argc > 1) {
        interactive_mode_flag = 0;
        set_dir_paths();
        return do_standAlone_mode(argc, argv);
    }
    std::fprintf(stderr, "strandweave: the interactive program is not available in this version\n");
    return 1;
}
