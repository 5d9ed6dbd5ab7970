// BPL files through the whole load: reader, 2D layout and 3D build.
#include "fuzz/fuzz_target.h"

#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/bpl_load.h"
#include "support/test_support.h"

std::vector<std::string> fuzz_seeds() {
    std::vector<std::string> seeds;
    for (const char* s : {"hairpin", "several_lists", "pseudoknot", "tertiary", "stem_tails"})
        seeds.push_back(read_file_text(source_dir() + "/samples/BPLfiles/" + s + ".bpl"));
    seeds.push_back("# short\n>v\nGGGAVACCC\n$ L\n1 9 3\n$\n-2 -8\n$ L\n1 9\n");
    return seeds;
}

// Slot 0 is empty before and after the call, so no input sees the model of the one before it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_setup();
    interactive_mode_flag = 1;  // messages reach the interface, where they are counted
    delete_model(0);
    // Zeroes the count, so that the check after a refused load sees only messages of this load.
    fuzz_messages();
    if (load_BPL_path(0, fuzz_file("f.bpl", data, size))) {
        // The sign is tested first: a negative count never reaches the cast, which would make it
        // huge.
        if (nBPL[0] < 1 || static_cast<std::size_t>(nBPL[0]) != BPL[0].size()) fuzz_fault("BPL: frames and lists differ");
        fuzz_check_slot(0, "BPL");
    } else {
        fuzz_expect_message("BPL");
        fuzz_expect_empty(0, "BPL");
    }
    delete_model(0);
    return 0;
}
