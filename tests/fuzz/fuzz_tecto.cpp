// Tecto model files through the tecto load into slot C.
#include "fuzz/fuzz_target.h"

#include <filesystem>

#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/tecto_assembly.h"
#include "modelling/tecto_model_files.h"
#include "support/test_support.h"

// The seed comes from a round trip: a sample TPL file is assembled, save_tecto_array writes the
// result, and the bytes of that file are returned.
std::vector<std::string> fuzz_seeds() {
    fuzz_setup();
    const std::string tpl = source_dir() + "/samples/TPLfiles";
    if (!load_TPL_path(tpl + "/kiss_square.tpl", tpl, "kiss_square.tpl", 0, 1) || !save_tecto_array("seed"))
        fuzz_fault("tecto: no seed assembly");
    delete_model(2);
    mono_count = 0;
    return {read_file_text(std::string(TECTO_MODELS_DIR) + "/seed")};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_setup();
    interactive_mode_flag = 1;  // messages reach the interface, where they are counted
    // An assembly still in slot 2 from before would make fuzz_expect_empty fault on a correctly
    // refused load.
    delete_model(2);
    mono_count = 0;
    // Called to restart the count, so that fuzz_expect_message judges this load alone.
    fuzz_messages();
    std::filesystem::create_directories(TECTO_MODELS_DIR);
    fuzz_file(std::string(TECTO_MODELS_DIR) + "/f", data, size);
    if (load_TECTO_path(TECTO_MODELS_DIR, "f")) {
        fuzz_check_slot(2, "tecto");
    } else {
        fuzz_expect_message("tecto");
        fuzz_expect_empty(2, "tecto");
    }
    delete_model(2);
    mono_count = 0;
    return 0;
}
