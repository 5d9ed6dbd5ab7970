// The pick-mode words that lower_picking_flags clears, by byte offset.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

#include "controlboxes/side_panel.h"

namespace {

// The side panel's table of pick words, by their offsets in the frame image.
const int pick_word_offsets[] = {
    49812, 49816, 49820, 49824, 49828,          // keep_picking, base_pick, bp add/pick/delete
    52144, 52148, 52152,                        // tertiary pick, add, delete
    51268, 51272, 51724, 51688,                 // stem, stem stacking, region stacking, stem length
    51696, 51704, 51720, 280536, 280528,        // branch pick/isolated, stem group x2, pseudoknot
    266824, 266828,                             // stem colour, stem hide/show
    53576, 53580, 53584, 53588, 53592, 53596,   // colour-segment words, bp alignment
    280516, 280524,                             // rotation segment pick, mode
    280624, 280628, 280632, 280636, 280640,     // segment-group words
    60060, 266796, 266800, 266836,              // subset, sequence box x2, base distance
    266972, 267008, 266976, 266980, 266984,     // atom, atom distance, H-bond words
    272496, 281872,                             // rotation base, local alignment
};

TEST(LowerPickingFlags, ZeroesExactlyThePickWords) {
    auto frame = std::make_unique<frame_rec>();
    auto* bytes = reinterpret_cast<unsigned char*>(frame.get());
    std::memset(bytes, 0x5A, sizeof(frame_rec));
    lower_picking_flags(frame.get());

    std::set<std::size_t> cleared;
    for (int off : pick_word_offsets) {
        for (int k = 0; k < 4; k++) cleared.insert(static_cast<std::size_t>(off + k));
    }
    ASSERT_EQ(sizeof(pick_word_offsets) / sizeof(int) * 4, cleared.size()) << "offsets repeat";
    std::size_t changed = 0;
    for (std::size_t i = 0; i < sizeof(frame_rec); i++) {
        const bool pick = cleared.count(i) != 0;
        if (bytes[i] != (pick ? 0 : 0x5A)) {
            ADD_FAILURE() << "byte " << i << (pick ? " not cleared" : " cleared");
            if (++changed > 10) break;
        }
    }
    EXPECT_EQ(picking_flag_words().size(), sizeof(pick_word_offsets) / sizeof(int));
}

TEST(LowerPickingFlags, NullFrameIsIgnored) { lower_picking_flags(nullptr); }

}  // namespace
