// Tail-pairing shifts of the sample square: the two steps are inverses,
// pairings not in use stay, and the bounds are refused with nothing moved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_fixtures.h"
#include "model/model_store.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "modelling/tecto_assembly.h"
#include "modelling/tecto_tail_pairing.h"
#include "support/test_support.h"

namespace {

// The triads of every monomer's nucleotides 1..len (not the chain ends).
std::vector<float> assembly_triads() {
    std::vector<float> v;
    for (int m = 1; m <= mono_count; m++) {
        frame_t* f = &Model[2][m];
        for (int i = 1; i <= f->len; i++) {
            for (int k = 0; k < 3; k++) v.insert(v.end(), f->basepos(k, i), f->basepos(k, i) + 3);
        }
    }
    return v;
}

std::vector<int> words() {
    std::vector<int> v;
    for (int m = 1; m <= mono_count; m++) {
        for (const pairing_word& w : {mono[m].word1, mono[m].word2}) v.insert(v.end(), {w.mono_a, w.nuc_b, w.mono_c, w.nuc_d});
    }
    return v;
}

class TailPairing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        const std::string tpl = source_dir() + "/samples/TPLfiles";
        ASSERT_EQ(1, load_TPL_path(tpl + "/kiss_square.tpl", tpl, "kiss_square.tpl", 0, 1));
        ASSERT_EQ(4, mono_count);
        // Monomer 3's second word pairs nucleotide 24 of monomer 2 with 10 of
        // monomer 3: the 10 moves. The other monomers have no tail pairing.
        ASSERT_EQ(24, mono[3].word2.nuc_b);
        ASSERT_EQ(10, mono[3].word2.nuc_d);
        ui.record().interactive();
    }
    void TearDown() override {
        delete_model(2);
        mono_count = 0;
    }
    test_ui ui;
};

}  // namespace

TEST_F(TailPairing, IncreaseAndDecreaseAreInverses) {
    const std::vector<int> w = words();
    const std::vector<float> at = assembly_triads();
    for (int first : {-1, +1}) {
        SCOPED_TRACE(first);
        ASSERT_EQ(1, shift_tail_pairing(first));
        EXPECT_EQ(10 + first, mono[3].word2.nuc_d);
        EXPECT_EQ(24, mono[3].word2.nuc_b);
        for (int m : {1, 2, 4}) EXPECT_EQ(w[8 * (m - 1) + 7], mono[m].word2.nuc_d) << m;
        ASSERT_EQ(1, shift_tail_pairing(-first));
        EXPECT_EQ(w, words());
        expect_near(at, assembly_triads(), 0.01f);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(TailPairing, ShiftsPastTheChainOrThePartnerAreRefused) {
    struct bound_case {
        int b, d, delta;
        std::string says;
    };
    const int len3 = Model[2][3].len;
    const bound_case cases[] = {
        {13, 1, -1, "The tail pairing of monomer 3 cannot be lengthened:\nmonomer 3 has no nucleotide 0."},
        // The smaller number is monomer 3's; the larger one is out of its chain.
        {len3 + 5, len3, +1,
         format("The tail pairing of monomer 3 cannot be shortened:\nmonomer 3 has no nucleotide %d.", len3 + 1)},
        // The two numbers would meet.
        {13, 12, +1, "The tail pairing of monomer 3 cannot be shortened further."},
        {13, 13, +1, "The tail pairing of monomer 3 cannot be shortened further."},
    };
    for (const bound_case& c : cases) {
        SCOPED_TRACE(c.says);
        mono[3].word2.nuc_b = c.b;
        mono[3].word2.nuc_d = c.d;
        ui.messages.clear();
        const std::vector<int> w = words();
        const std::vector<float> at = assembly_triads();
        EXPECT_EQ(0, shift_tail_pairing(c.delta));
        ASSERT_EQ(1u, ui.messages.size());
        EXPECT_EQ(c.says, ui.messages[0]);
        EXPECT_EQ(w, words());
        EXPECT_EQ(at, assembly_triads());
    }
}
