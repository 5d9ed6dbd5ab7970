// The genetic-algorithm feed: a sequence text, then pair-list texts, the
// parts of an input parted by NUL bytes.
#include "fuzz/fuzz_target.h"

#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/ga_feed.h"

std::vector<std::string> fuzz_seeds() {
    using namespace std::string_literals;
    return {"fed\nGGGCGAAAGCCCAA\0list one\n1 11\n2 10\n3 9\n4 8\0two\n1,11;-5 -7"s,
            "v\nggavucc\0p\n1 7 2 6\0q\n-1 -7\0r\n3 3"s};
}

namespace {
int feed(int flag, const std::string& text) {
    my_update_info info;
    info.flag = flag;
    info.slot = 0;
    (flag ? info.sequence : info.pairs) = text;
    return update_bpl(info);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_setup();
    interactive_mode_flag = 1;  // messages reach the interface, where they are counted
    delete_model(0);
    fuzz_messages();
    const std::string all(reinterpret_cast<const char*>(data), size);
    std::size_t p = all.find('\0');
    if (!feed(1, all.substr(0, p))) {
        fuzz_expect_message("GA sequence");
    } else {
        // Every structure is a whole build: a few per input keep a run short.
        for (int k = 0; k < 16 && p != std::string::npos; k++) {
            const std::size_t q = all.find('\0', p + 1);
            const int before = nBPL[0];
            if (feed(0, all.substr(p + 1, q == std::string::npos ? std::string::npos : q - p - 1))) {
                if (nBPL[0] != before + 1) fuzz_fault("GA: a structure added no frame");
            } else {
                fuzz_expect_message("GA structure");
                if (nBPL[0] != before) fuzz_fault("GA: a refused structure changed the slot");
            }
            p = q;
        }
        fuzz_check_slot(0, "GA");
    }
    delete_model(0);
    return 0;
}
