// Tinker results read back into a model: the input is the job's result
// file ("<job>.tinker.pdb_2") of a whole-chain refinement.
#include "fuzz/fuzz_target.h"

#include <sstream>

#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/build_fixtures.h"
#include "modelling/tinker_pdb_writer.h"
#include "modelling/tinker_readback.h"
#include "support/test_support.h"

namespace {

frame_t* model = nullptr;
tinker_job job;

// A hairpin in slot A and its job's PDB file, once.
void setup_job() {
    fuzz_setup();
    if (model) return;
    model = load_bpl_text("fuzz_rb", bpl_text("GGGAAACCC", {{1, 9}, {2, 8}, {3, 7}}));
    if (!model) fuzz_fault("Tinker result: no model");
    job = job_here(model, "j", {seg(1, model->len)});
    if (!mk_pdb_file(job)) fuzz_fault("Tinker result: no job file");
}

std::vector<float> atoms_of(const frame_t* f) {
    std::vector<float> v;
    for (int i = 1; i <= f->len; i++)
        for (int k = 0; k < f->nucs[i].atom_count; k++) v.insert(v.end(), f->nucs[i].atoms[k].pos, f->nucs[i].atoms[k].pos + 3);
    return v;
}

}  // namespace

std::vector<std::string> fuzz_seeds() {
    setup_job();
    // The job's atoms as xyzpdb gives them back: TER, an ion, END.
    return {read_file_text("j.tinker.pdb") + "TER\nHETATM99999  Na+  NA     1       0.000   0.000   0.000\nEND\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setup_job();
    static const frame_t original = *model;
    *model = original;
    interactive_mode_flag = 1;  // messages reach the interface, where they are counted
    fuzz_messages();
    fuzz_file("j.tinker.pdb_2", data, size);
    const std::vector<float> before = atoms_of(model);
    if (recover_local_segment(job, 1)) {
        fuzz_check_slot(0, "Tinker result");
    } else {
        fuzz_expect_message("Tinker result");
        if (atoms_of(model) != before) fuzz_fault("Tinker result: a refused result changed the model");
    }
    return 0;
}
