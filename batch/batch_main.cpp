// Entry of the batch-only program.
#include <cstdio>

#include "model/batch_heap.h"
#include "model/ui_hooks.h"
#include "modelling/batch_mode.h"
#include "modelling/startup.h"

// With any argument the program sets up batch mode and returns the job's result as its exit
// status; with none it prints a notice and returns 0.
int main(int argc, char** argv) {
    if (argc != 1) {
        prepare_batch_heap();
        interactive_mode_flag = 0;
        require_environment("strandweave_batch");
        set_dir_paths();
        return do_standAlone_mode(argc, argv);
    }
    interactive_mode_flag = 1;
    std::printf("\n\n %s \n\n", "NOTE: INTERACTIVE STRANDWEAVE IS NOT DISTRIBUTED WITH FOLDBENCH.");
    return 0;
}
