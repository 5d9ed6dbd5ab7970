// The feed's test drivers over the lists of one BPL file.
#include "modelling/ga_test_drivers.h"

#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "modelling/ga_feed.h"

// Reads one BPL file and hands its contents to update_bpl as text, first the sequence, then one
// pair list a call. The feed's own bpl_count picks the next list, so the sequence has to be fed
// before the lists.
const char* const GA_TEST_FILE = "Strandweave/BPLfiles/old_varnel";

namespace {

std::vector<bpl_t> ga_test_lists[2];  // the lists read by load_basepairs_test, per slot

bool read_test_file(const std::string& path, bpl_contents* bpl) {
    if (read_BPL_file(path, bpl)) return true;
    confirm_msg(bpl->error);
    return false;
}

}  // namespace

std::string ga_pair_list_text(const bpl_t& list) {
    std::string text = field_text(list.name) + "\n";
    for (int k = 1; k <= list.npairs; k++) text += format("%4d %4d\n", list.pairs[k].base5, list.pairs[k].base3);
    // The minus signs mark a tertiary pair: 5 with 20 is written as "  -5  -20". Entry 0 of either
    // list is skipped.
    for (int k = 1; k <= list.ntpairs; k++) text += format("%4d %4d\n", -list.tpairs[k].base5, -list.tpairs[k].base3);
    return text;
}

int load_basepairs_test(const std::string& path, int slot) {
    if (slot != 0 && slot != 1) return 0;
    bpl_contents bpl;
    if (!read_test_file(path, &bpl)) return 0;
    // Replaced only after a good read, so a failure keeps the earlier lists.
    ga_test_lists[slot] = std::move(bpl.lists);
    return 1;
}

int get_sequence_test() {
    bpl_contents bpl;
    if (!read_test_file(GA_TEST_FILE, &bpl)) return 0;
    confirm_msg("got test_sequence");
    my_update_info info;
    info.flag = 1;
    info.slot = 0;
    info.sequence = bpl.seq_name + "\n" + bpl.sequence;
    return update_bpl(info);
}

int get_next_bpl_test() {
    // A count of 0 reads the file again. After three fed lists the count is 3 and picks the
    // fourth; a refused list leaves the count alone and is tried again.
    if (bpl_count == 0 && !load_basepairs_test(GA_TEST_FILE, 0)) return 0;
    if (bpl_count < 0 || static_cast<size_t>(bpl_count) >= ga_test_lists[0].size()) return 0;
    my_update_info info;
    info.flag = 0;
    info.slot = 0;
    info.pairs = ga_pair_list_text(ga_test_lists[0][static_cast<size_t>(bpl_count)]);
    return update_bpl(info);
}
