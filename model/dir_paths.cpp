/*
 * Defines the shared path strings, each empty until something assigns it.
 */
#include "model/dir_paths.h"

std::string HELP_DIR;
std::string REFNUCDIR;
std::string TRNADIR;
std::string PROTO_HP_LOOP_DIR;
std::string TINKER_DIR;
std::string SAMPLE_DIR;
