// Links and copies of external BPL files in the working tree.
#include "model/bpl_file_links.h"

#include <cstdio>
#include <string>
#include <unistd.h>

#include "model/file_io.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"

namespace {

// The part of a path after its last '/', or empty when that is no file name.
std::string link_name_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string b = slash == std::string::npos ? path : path.substr(slash + 1);
    return (b == "." || b == "..") ? std::string() : b;
}

// Common part of the link and the copy: the target path, or empty when refused.
std::string external_target(int slot) {
    if (slot < 0 || slot >= NSLOTS) return {};
    if (BPL_source_type[slot] != 2) {
        confirm_msg(slot == 0 ? "The Model A BPLfile is not EXTERNAL." : "The Model B BPLfile is not EXTERNAL.");
        return {};
    }
    if (!mk_dirs_BPLfiles()) {
        confirm_msg("Error in mk_dirs_BPLfiles()!");
        return {};
    }
    const std::string name = link_name_of(BPL_source_path[slot]);
    if (name.empty()) return {};
    return "./Strandweave/BPLfiles/" + name;
}

}  // namespace

int mk_dirs_BPLfiles() {
    return make_folder_or_report("./Strandweave", "Strandweave") &&
           make_folder_or_report("./Strandweave/BPLfiles", "Strandweave/BPLfiles");
}

int save_BPLfile_link(int slot) {
    const std::string target = external_target(slot);
    if (target.empty()) return 0;
    const std::string& source = BPL_source_path[slot];
    std::fprintf(stderr, "ln %s %s\n", source.c_str(), target.c_str());
    (void)link(source.c_str(), target.c_str());  // an existing target stays as it is
    return 1;
}

int save_BPLfile_copy(int slot) {
    const std::string target = external_target(slot);
    if (target.empty()) return 0;
    std::string text, err;
    if (!read_file(BPL_source_path[slot], &text, &err) || !write_file_atomic(target, text, &err))
        confirm_msg("Cannot copy '" + BPL_source_path[slot] + "' to '" + target + "': " + err);
    return 1;
}

