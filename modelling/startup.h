// Start-up services shared by both programs.
#pragma once

// An installed program first sets those of the four configuration variables
// that are unset or empty to the trees installed with it. Then exits with
// status 1 after one line naming the first that is still unset or empty.
void require_environment(const char* program);

// Fills the data-directory paths from the environment.
void set_dir_paths();

// Exits with status 1 after one line naming the data folder (REFNUCDIR) when
// it is not a directory. Needs set_dir_paths first.
void require_data_folder(const char* program);
