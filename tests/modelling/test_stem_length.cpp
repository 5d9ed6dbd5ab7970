// Stem length edits: INCREASE then DECREASE gives the model back, what one
// INCREASE changes (letters, pair numbers, stems, the lists that name
// nucleotides), the refusals, and the tecto assembly edited monomer by
// monomer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "build_fixtures.h"
#include "model/model_store.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "modelling/stem_length.h"
#include "modelling/tecto_assembly.h"
#include "support/test_support.h"

namespace {

// Every atom of nucleotides 1..len.
std::vector<float> atoms_of(const frame_t& f) {
    std::vector<float> v;
    for (int i = 1; i <= f.len; i++) {
        const nuc_rec& n = f.nucs[i];
        for (int a = 0; a < n.atom_count; a++) v.insert(v.end(), n.atoms[a].pos, n.atoms[a].pos + 3);
    }
    return v;
}

std::vector<std::pair<int, int>> pairs_of(const std::vector<pair_rec>& list, int n) {
    std::vector<std::pair<int, int>> v;
    for (int k = 1; k <= n; k++) v.emplace_back(list[k].base5, list[k].base3);
    return v;
}

std::string sequence_of(const frame_t& f) { return std::string(f.sequence.data(), f.len); }

class StemLength : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensure_reference_data());
        f = load_bpl_text("two_hairpins", TWO_HAIRPINS_BPL);
        ASSERT_NE(nullptr, f);
        ui.record().interactive();  // after the load, which has its own
        ASSERT_EQ(2, f->nstems);
        ui.messages.clear();
    }
    void TearDown() override { clear_slot0(); }
    test_ui ui;
    frame_t* f = nullptr;
};

}  // namespace

// Stem 1 (pairs 1-16 .. 6-11) and stem 2 (21-32 .. 24-29) of the two hairpins.
TEST_F(StemLength, IncreaseThenDecreaseGivesTheModelBack) {
    // Lists that name nucleotides: a tertiary pair from loop to loop, a
    // colour segment across both stems and an H-bond constraint.
    f->tpairs[1] = pair_rec{};
    f->tpairs[1].base5 = 8;
    f->tpairs[1].base3 = 26;
    f->ntpairs = 1;
    f->user_segments[0] = seg(7, 30);
    f->nuser_segments = 1;
    f->hbonds[0] = hbond_rec{};
    set_field_text(f->hbonds[0].text, "9:N1-25:N3");
    f->hbonds[0].donor = 9 * 100 + 3;
    f->hbonds[0].acceptor = 25 * 100 + 4;
    f->nhbonds = 1;

    const frame_t before = *f;
    for (int stem : {1, 2}) {
        SCOPED_TRACE(stem);
        f->stem_length_stem = stem;
        ASSERT_EQ(1, insert_AU_basepair(f));
        EXPECT_EQ(before.len + 2, f->len);
        EXPECT_EQ(before.npairs + 1, f->npairs);
        EXPECT_EQ(f->len + 1, f->pairs[0].base3);
        ASSERT_EQ(1, cut_basepair(f));
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(sequence_of(before), sequence_of(*f));
        EXPECT_EQ(pairs_of(before.pairs, before.npairs), pairs_of(f->pairs, f->npairs));
        EXPECT_EQ(pairs_of(before.tpairs, 1), pairs_of(f->tpairs, f->ntpairs));
        EXPECT_EQ(7, f->user_segments[0].first);
        EXPECT_EQ(30, f->user_segments[0].last);
        EXPECT_STREQ("9:N1-25:N3", f->hbonds[0].text);
        for (int s = 1; s <= 2; s++) {
            EXPECT_EQ(before.stems[s].first_pair, f->stems[s].first_pair);
            EXPECT_EQ(before.stems[s].last_pair, f->stems[s].last_pair);
        }
        expect_near(atoms_of(before), atoms_of(*f), 0.01f);
    }
}

TEST_F(StemLength, IncreaseInsertsAnAUPairNextToTheInnermostPair) {
    f->tpairs[1] = pair_rec{};
    f->tpairs[1].base5 = 8;  // in stem 1's loop
    f->tpairs[1].base3 = 26;  // in stem 2's loop
    f->ntpairs = 1;
    f->hbonds[0] = hbond_rec{};
    set_field_text(f->hbonds[0].text, "9:N1-25:N3");
    f->hbonds[0].donor = 903;
    f->hbonds[0].acceptor = 2504;
    f->nhbonds = 1;
    f->user_segments[0] = seg(30, 5);  // picked from its 3' end
    f->nuser_segments = 1;
    const std::string seq = sequence_of(*f);
    std::vector<float> loop_shape = relative_triad(f, 6, f, 9);

    f->stem_length_stem = 1;
    ASSERT_EQ(1, insert_AU_basepair(f));
    // A at 6, U at 13: the new pair (6, 13) just outside the former
    // innermost pair, now (7, 12).
    EXPECT_EQ(seq.substr(0, 5) + "A" + seq.substr(5, 6) + "U" + seq.substr(11), sequence_of(*f));
    ASSERT_EQ(11, f->npairs);  // stem 1 holds pairs 1..6, stem 2 pairs 7..10
    EXPECT_EQ(6, f->pairs[6].base5);
    EXPECT_EQ(13, f->pairs[6].base3);
    EXPECT_EQ(0, f->pairs[6].compact);
    EXPECT_GT(f->pairs[6].eqlen, 0);
    EXPECT_EQ(7, f->pairs[7].base5);
    EXPECT_EQ(12, f->pairs[7].base3);
    EXPECT_EQ(1, f->pairs[1].base5);
    EXPECT_EQ(18, f->pairs[1].base3);
    EXPECT_EQ(23, f->pairs[8].base5);  // stem 2 moved by 2
    EXPECT_EQ(34, f->pairs[8].base3);
    EXPECT_EQ(7, f->stems[1].last_pair);
    EXPECT_EQ(7, f->stems[1].regions.back().last_pair);
    EXPECT_EQ(8, f->stems[2].first_pair);
    EXPECT_EQ(11, f->stems[2].last_pair);
    // The tertiary pair, the constraint and the segment name the same
    // nucleotides as before.
    EXPECT_EQ(9, f->tpairs[1].base5);
    EXPECT_EQ(28, f->tpairs[1].base3);
    EXPECT_STREQ("10:N1-27:N3", f->hbonds[0].text);
    EXPECT_EQ(1003, f->hbonds[0].donor);
    EXPECT_EQ(2704, f->hbonds[0].acceptor);
    EXPECT_EQ(32, f->user_segments[0].first);
    EXPECT_EQ(5, f->user_segments[0].last);
    // The loop went along rigidly with its closing base; the new bases are
    // full nucleotides one A-form step apart from their neighbours.
    expect_near(loop_shape, relative_triad(f, 7, f, 10), 1e-3f);
    EXPECT_EQ('A', f->nucs[6].base);
    EXPECT_EQ('U', f->nucs[13].base);
    EXPECT_NEAR(dist3(f->basepos(0, 5), f->basepos(0, 6)), dist3(f->basepos(0, 6), f->basepos(0, 7)), 0.01f);
    EXPECT_NEAR(dist3(f->basepos(0, 12), f->basepos(0, 13)), dist3(f->basepos(0, 13), f->basepos(0, 14)), 0.01f);
}

TEST_F(StemLength, IncreaseIsRefusedOnceTheSpareEntriesAreUsed) {
    f->stem_length_stem = 2;
    const int len = f->len;
    for (int k = 1; k <= 25; k++) ASSERT_EQ(1, insert_AU_basepair(f)) << k;
    EXPECT_EQ(len + 50, f->len);
    EXPECT_TRUE(ui.messages.empty());
    const std::string seq = sequence_of(*f);
    EXPECT_EQ(0, insert_AU_basepair(f));
    ASSERT_EQ(1u, ui.messages.size());
    EXPECT_EQ("The stem cannot be lengthened:\nthe model has no room for more nucleotides.", ui.messages[0]);
    EXPECT_EQ(seq, sequence_of(*f));
    // Shortening works all the way back to the original stem.
    for (int k = 1; k <= 25; k++) ASSERT_EQ(1, cut_basepair(f)) << k;
    EXPECT_EQ(len, f->len);
}

TEST_F(StemLength, DecreaseIsRefusedOnAStemOfOnePair) {
    // Two pairs that do not stack: each helix holds one pair.
    ASSERT_NE(nullptr, f = load_bpl_text("one_pair", bpl_text("GAAAACAAAAGUUU", {{6, 11}, {1, 14}})));
    test_ui shown;
    shown.record().interactive();
    ASSERT_GE(f->nstems, 1);
    for (int stem = 1; stem <= f->nstems; stem++) {
        f->stem_length_stem = stem;
        EXPECT_EQ(0, cut_basepair(f)) << stem;
    }
    ASSERT_EQ(static_cast<std::size_t>(f->nstems), shown.messages.size());
    EXPECT_EQ("The stem cannot be shortened:\nits innermost helix has only one base pair.", shown.messages[0]);
    EXPECT_EQ(14, f->len);
    EXPECT_EQ(2, f->npairs);
    EXPECT_EQ("Pick a stem first.", stem_length_refusal(f, 0, true));
}

// The sample square: four monomers of the kissing hairpin.
TEST(StemLengthTecto, EveryMonomerIsEditedAtMonomerOnesStem) {
    ASSERT_TRUE(ensure_reference_data());
    interactive_mode_flag = 0;
    const std::string tpl = source_dir() + "/samples/TPLfiles";
    ASSERT_EQ(1, load_TPL_path(tpl + "/kiss_square.tpl", tpl, "kiss_square.tpl", 0, 1));
    ASSERT_EQ(4, mono_count);
    const int len = Model[2][1].len, npairs = Model[2][1].npairs;
    const pairing_word w1 = mono[2].word1, w2 = mono[3].word2;
    Model[2][1].stem_length_stem = 1;
    Model[2][3].stem_length_stem = 0;  // taken from monomer 1
    ASSERT_EQ(1, change_stem_length(2, &Model[2][1], +1));
    for (int m = 1; m <= 4; m++) {
        EXPECT_EQ(len + 2, Model[2][m].len) << m;
        EXPECT_EQ(npairs + 1, Model[2][m].npairs) << m;
        EXPECT_EQ(1, Model[2][m].stem_length_stem) << m;
    }
    // The pairing words follow the longer stem 1.
    EXPECT_EQ(w1.nuc_b + 2, mono[2].word1.nuc_b);
    EXPECT_EQ(w1.nuc_d + 1, mono[2].word1.nuc_d);
    EXPECT_EQ(w2.nuc_b + 2, mono[3].word2.nuc_b);
    ASSERT_EQ(1, change_stem_length(2, &Model[2][1], -1));
    for (int m = 1; m <= 4; m++) EXPECT_EQ(len, Model[2][m].len) << m;
    EXPECT_EQ(w1.nuc_b, mono[2].word1.nuc_b);
    EXPECT_EQ(w2.nuc_d, mono[3].word2.nuc_d);
    delete_model(2);
    mono_count = 0;
}
