// Folder listings over opendir/readdir.
#include "shell/dir_listings.h"

#include <dirent.h>

#include <cstring>
#include <functional>

namespace {
// Walks a folder once and reports the entries that a filter accepts; the two public functions
// differ just in their filter. Either names or count may be null, and both are added to, so one
// list can gather several folders.
int list_folder(const std::string& folder, std::vector<std::string>* names, int* count,
                const std::function<bool(const char*)>& take) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    while (const dirent* entry = readdir(dir)) {
        if (!take(entry->d_name)) continue;
        if (names) names->emplace_back(entry->d_name);
        if (count) ++*count;
    }
    closedir(dir);
    return 1;
}
}  // namespace

int printDirectory(const std::string& folder, std::vector<std::string>* names, int* count) {
    return list_folder(folder, names, count, [](const char* name) {
        return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
    });
}

int printMaskedDirectory(const std::string& folder, std::vector<std::string>* names,
                         const std::string& prefix, int* count) {
    return list_folder(folder, names, count, [&prefix](const char* name) {
        // The comparison covers the prefix's length: with "ab", the name "abc" passes and "a" does
        // not.
        return std::strncmp(name, prefix.c_str(), prefix.size()) == 0;
    });
}
