// Generates the tecto sample of the sample tree: the monomer model
// 3DModels/kiss_hairpin.3dm (a hairpin of five pairs whose loop C GGCGCC A
// kisses, with the 3' tail AAGGGC, built by the BPL load chain) and the TPL
// file TPLfiles/kiss_square.tpl that joins four copies of it: 1 and 2 by
// their loops, 3 and 4 by theirs, and the group 3-4 onto monomer 2 by
// monomer 2's tail and monomer 3's loop. It then assembles the square from the files written and fails when
// monomers interpenetrate (heavy atoms of two monomers closer than 1.5 A):
// after a change of the 3D build, other pairing bases are to be chosen.
//
//   make_tecto_sample <residue folder> <sample folder>
//
// The residue folder gets the reference-data files when it lacks them.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "model/file_io.h"
#include "modelling/bpl_load.h"
#include "model/dir_paths.h"
#include "model/model_files.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/tecto_assembly.h"

static const char* const MONOMER_BPL =
    "# Kissing-loop hairpin: stem of five pairs, loop C GGCGCC A, 3' tail AAGGGC\n"
    ">kiss_hairpin\n"
    "GGCACCGGCGCCAGUGCCAAGGGC\n"
    "$kiss\n"
    "1 18\n2 17\n3 16\n4 15\n5 14\n";

static const char* const SQUARE_TPL =
    "# Four copies of the kissing-loop hairpin.\n"
    "# MONO id 3DM-file group first-pairing second-pairing\n"
    "# Monomer 2 pairs C6 of monomer 1's loop with G8 of its own; monomer 4\n"
    "# does the same with monomer 3; the second word of monomer 3 moves the\n"
    "# group 3-4 so that G10 of its loop pairs with C24 of monomer 2's tail.\n"
    "MONO 1 kiss_hairpin.3dm 1 *0:0-0:0 *0:0-0:0\n"
    "MONO 2 kiss_hairpin.3dm 1 1:6-2:8 *0:0-0:0\n"
    "MONO 3 kiss_hairpin.3dm 2 *0:0-0:0 2:24-3:10\n"
    "MONO 4 kiss_hairpin.3dm 2 3:6-4:8 0:0-0:0\n";

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_tecto_sample <residue folder> <sample folder>\n");
        return 1;
    }
    REFNUCDIR = argv[1];
    const std::string out = argv[2];
    interactive_mode_flag = 0;

    const std::string bpl_path = out + "/.kiss_hairpin.bpl.tmp";
    std::ofstream(bpl_path) << MONOMER_BPL;
    const int loaded = load_BPL_path(0, bpl_path);
    std::remove(bpl_path.c_str());
    if (!loaded || !Model[0] || !Model[0][0].has_3D) {
        std::fprintf(stderr, "make_tecto_sample: the monomer could not be built\n");
        return 1;
    }
    auto f = std::make_unique<frame_t>(Model[0][0]);
    prepare_3DM_save(f.get());
    byte_writer w;
    write_3DM_body(w, *f);
    mkdir((out + "/3DModels").c_str(), 0755);
    mkdir((out + "/TPLfiles").c_str(), 0755);
    std::string err;
    if (!write_file_atomic(out + "/3DModels/kiss_hairpin.3dm", w.data(), &err)) {
        std::fprintf(stderr, "make_tecto_sample: %s\n", err.c_str());
        return 1;
    }
    const std::string tpl(SQUARE_TPL);
    if (!write_file_atomic(out + "/TPLfiles/kiss_square.tpl", std::vector<std::uint8_t>(tpl.begin(), tpl.end()),
                               &err)) {
        std::fprintf(stderr, "make_tecto_sample: %s\n", err.c_str());
        return 1;
    }
    const std::string tpl_dir = out + "/TPLfiles";
    if (!load_TPL_path(tpl_dir + "/kiss_square.tpl", tpl_dir, "kiss_square.tpl", 0, 1)) {
        std::fprintf(stderr, "make_tecto_sample: the square could not be assembled\n");
        return 1;
    }
    const int contacts = interchain_contacts(1.5f);
    if (contacts != 0) {
        std::fprintf(stderr,
                     "make_tecto_sample: the square's monomers interpenetrate (%d heavy-atom pairs closer "
                     "than 1.5 A): choose other pairing bases\n",
                     contacts);
        return 1;
    }
    return 0;
}
