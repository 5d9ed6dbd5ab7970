// Data-directory paths, filled once at start-up from the environment.
#pragma once

#include <string>

extern std::string HELP_DIR;           // <root>/<context>/help.dir
extern std::string REFNUCDIR;          // <root>/<context>/residue.dir
extern std::string TRNADIR;            // <root>/<context>/6tna.dir
extern std::string PROTO_HP_LOOP_DIR;  // <root>/<context>/proto_hp_loop.dir
extern std::string TINKER_DIR;         // the Tinker installation
extern std::string SAMPLE_DIR;         // the sample tree
