// Start-up shared by the benchmarks that build models: batch mode and the
// reference nucleotides of the data tree.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/dir_paths.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/reference_data.h"

namespace bench {

// False (with a message naming the program) when the reference data cannot
// be read.
inline bool load_reference_data(const char* program) {
    const char* root = std::getenv("KEL_RNA_ROOT");
    const char* context = std::getenv("KEL_RNA_CONTEXT");
    REFNUCDIR = std::string(root ? root : "data") + "/" + (context ? context : "default") + "/residue.dir";
    interactive_mode_flag = 0;
    if (load_ref_data()) return true;
    std::fprintf(stderr, "%s: no reference data in %s\n", program, REFNUCDIR.c_str());
    return false;
}

}  // namespace bench
