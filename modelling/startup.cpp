// Configuration from the environment.
#include "modelling/startup.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "model/dir_paths.h"

// Prepares the configuration variables and the folder paths derived from them. require_environment
// comes first, as it may fill in variables that set_dir_paths reads; require_data_folder comes
// last, as it tests a path set there. A failed check ends the program.
static const char* const config_vars[] = {"KEL_RNA_ROOT", "KEL_RNA_CONTEXT", "TINKER_DIR",
                                          "SAMPLE_DIR"};

static std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The tree that an install puts beside the program (SW_INSTALL_TREE, from
// the program's folder): empty for a program run where it was built.
static std::string installed_tree() {
#ifdef SW_INSTALL_TREE
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    // With SW_INSTALL_TREE as ../share and the program in /opt/x/bin this gives /opt/x/share; the
    // .. is resolved on the text alone.
    const std::filesystem::path tree = (exe.parent_path() / SW_INSTALL_TREE).lexically_normal();
    if (std::filesystem::is_directory(tree / "data", ec)) return tree.string();
#endif
    return "";
}

void require_environment(const char* program) {
    const std::string tree = installed_tree();
    if (!tree.empty()) {
        // Must stay in the order of config_vars, because the loop pairs the two by index.
        const std::string defaults[] = {tree + "/data", "default", tree + "/tinker", tree + "/samples"};
        for (int k = 0; k < 4; k++) {
            // The overwrite flag 1 matters for a variable that is set but empty, which setenv
            // would otherwise leave as it is.
            if (env(config_vars[k]).empty()) setenv(config_vars[k], defaults[k].c_str(), 1);
        }
    }
    for (const char* name : config_vars) {
        if (env(name).empty()) {
            std::fprintf(stderr, "%s: environment variable %s is not set\n", program, name);
            std::exit(1);
        }
    }
}

void set_dir_paths() {
    const std::string base = env("KEL_RNA_ROOT") + "/" + env("KEL_RNA_CONTEXT") + "/";
    HELP_DIR = base + "help.dir";
    REFNUCDIR = base + "residue.dir";
    TRNADIR = base + "6tna.dir";
    PROTO_HP_LOOP_DIR = base + "proto_hp_loop.dir";
    TINKER_DIR = env("TINKER_DIR");
    SAMPLE_DIR = env("SAMPLE_DIR");
}

void require_data_folder(const char* program) {
    struct stat st;
    if (stat(REFNUCDIR.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "%s: data folder %s is missing\n", program, REFNUCDIR.c_str());
        std::exit(1);
    }
}
