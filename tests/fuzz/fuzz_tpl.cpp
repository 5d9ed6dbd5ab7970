// TPL files read and applied: the monomers come from the sample models.
#include "fuzz/fuzz_target.h"

#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/tecto_assembly.h"
#include "support/test_support.h"

std::vector<std::string> fuzz_seeds() {
    return {read_file_text(source_dir() + "/samples/TPLfiles/kiss_square.tpl"),
            "MONO 1 kiss_hairpin.3dm 1 *1:5-2:17 0:0-0:0\nMONO 2 kiss_hairpin.3dm 2 2:17-1:5 0:0-0:0\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_setup();
    interactive_mode_flag = 1;  // messages reach the interface, where they are counted
    delete_model(2);
    mono_count = 0;
    fuzz_messages();
    const std::string tpl = source_dir() + "/samples/TPLfiles";
    if (load_TPL_path(fuzz_file("f.tpl", data, size), tpl, "f.tpl", 0, 1)) {
        fuzz_check_slot(2, "TPL");
    } else {
        fuzz_expect_message("TPL");
        fuzz_expect_empty(2, "TPL");
    }
    delete_model(2);
    mono_count = 0;
    return 0;
}
