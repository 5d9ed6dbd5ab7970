// Directory listings: the entry names of a folder, in directory order, added
// to a list of names held in memory.
#pragma once

#include <string>
#include <vector>

// Appends every entry name except "." and ".." to names and adds their number
// to *count (added to, not reset). Returns 0 when the folder cannot be opened
// (nothing added, count unchanged), else 1.
int printDirectory(const std::string& folder, std::vector<std::string>* names, int* count);

// The same for the entries whose names begin with the prefix; an empty
// prefix matches every entry, "." and ".." included.
int printMaskedDirectory(const std::string& folder, std::vector<std::string>* names,
                         const std::string& prefix, int* count);
