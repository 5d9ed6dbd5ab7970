// 3DM model files through the model load into slot A.
#include "fuzz/fuzz_target.h"

#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/model_file_load.h"
#include "support/test_support.h"

std::vector<std::string> fuzz_seeds() {
    return {read_file_text(source_dir() + "/samples/3DModels/kiss_hairpin.3dm")};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_setup();
    interactive_mode_flag = 1;  // messages reach the interface, where they are counted
    delete_model(0);
    fuzz_messages();
    loading_model = 0;
    fuzz_file("f.3dm", data, size);
    if (load_model(".", "f.3dm")) {
        fuzz_check_slot(0, "3DM");
    } else {
        fuzz_expect_message("3DM");
        fuzz_expect_empty(0, "3DM");
    }
    delete_model(0);
    return 0;
}
