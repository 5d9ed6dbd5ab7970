// PDB files of every flavour through the PDB load: the first byte of an
// input chooses the flavour (Tinker, MSI, standard, Amber), the rest is the
// file.
#include "fuzz/fuzz_target.h"

#include "model/model_store.h"
#include "model/pdb_reader.h"
#include "model/pdb_writer.h"
#include "model/ui_hooks.h"
#include "modelling/build_fixtures.h"
#include "modelling/pdb_loader.h"
#include "modelling/tinker_pdb_writer.h"
#include "support/test_support.h"

std::vector<std::string> fuzz_seeds() {
    fuzz_setup();
    frame_t* f = load_bpl_text("fuzz_pdb", bpl_text("GGCGAAAGCCUA", {{1, 10}, {2, 9}, {3, 8}}));
    if (!f) fuzz_fault("PDB: no model for the seeds");
    const color_segment_rec all = seg(1, f->len);
    std::vector<std::string> seeds;
    if (!mk_pdb_file(job_here(f, "seed", {all}))) fuzz_fault("PDB: no Tinker seed");
    seeds.push_back(std::string(1, char(PDB_TINKER)) + read_file_text("seed.tinker.pdb"));
    for (int type : {PDB_TYPE_MSI, PDB_TYPE_STD}) {
        if (!mk_biosym_pdb_file("seed.pdb", f, &all, 1, type)) fuzz_fault("PDB: no seed file");
        seeds.push_back(std::string(1, char(type == PDB_TYPE_MSI ? PDB_MSI : PDB_STANDARD)) + read_file_text("seed.pdb"));
    }
    seeds.push_back(std::string(1, char(PDB_AMBER)) + seeds.back().substr(1));
    clear_slot0();
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_setup();
    if (size == 0) return 0;
    interactive_mode_flag = 1;  // messages reach the interface, where they are counted
    delete_model(1);
    fuzz_messages();
    loading_model = 1;
    pdbfile_type = data[0] % 4;
    pdb_file.status = 2;
    pdb_file.directory = "./Strandweave";
    pdb_file.selected = fuzz_file("f.pdb", data + 1, size - 1);
    if (load_pdb_model()) {
        fuzz_check_slot(1, "PDB");
    } else {
        fuzz_expect_message("PDB");
        fuzz_expect_empty(1, "PDB");
    }
    delete_model(1);
    return 0;
}
