// Batch mode entry. Only the help texts are available so far.
#include "modelling/batch_mode.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "model/dir_paths.h"

static void show_help_file(const std::string& path) {
    std::ifstream in(path);
    if (!in) return;
    std::cout << in.rdbuf();
    std::cout.flush();
}

static void output_usage() { show_help_file(HELP_DIR + "/Topics/stand_alone"); }

int do_standAlone_mode(int argc, char** argv) {
    const std::string a1 = argv[1];
    if (a1 == "-u") {
        output_usage();
        return 0;
    }
    std::fprintf(stderr, "Building models from a BPL file is not available in this version.\n");
    output_usage();
    return 1;
    (void)argc;
}
