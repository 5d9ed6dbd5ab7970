// Frame defaults, slot lifecycle and deep copies.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

#include "model/model_store.h"
#include "model/ui_hooks.h"

namespace {

// One stretch of the frame image that init_model must leave non-zero. The offset counts from the
// start of frame_rec, and the label only names the entry when a comparison fails.
struct DefaultField {
    const char* what;
    size_t offset;
    std::vector<unsigned char> bytes;  // expected image bytes
};

// Copies the object's memory as it stands, so the expected bytes follow the host's byte order and
// float format, just as the image does. Only meant for plain types that can be copied with memcpy.
template <class T>
std::vector<unsigned char> bytes_of(const T& v) {
    std::vector<unsigned char> b(sizeof(T));
    std::memcpy(b.data(), &v, sizeof(T));
    return b;
}

// The value goes in twice, in the third and fourth fields: scale(1500, 100, 1000, 40) yields the
// record {1500, 100, 1000, 1000, 40, 0}. The last field is expected to be zero.
std::vector<unsigned char> scale(short max, short min, short value, short step) {
    scale_param_rec s{max, min, value, value, step, 0};
    return bytes_of(s);
}

// Sixteen floats make 64 bytes, so the matrix at V3 + 36 ends exactly where the one at V3 + 100
// begins.
std::vector<unsigned char> identity() {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<unsigned char> b(sizeof m);
    std::memcpy(b.data(), m, sizeof m);
    return b;
}

// Base of the view record inside the frame, so that the entries for its fields can be written
// relative to it.
const size_t V3 = offsetof(frame_rec, view3d);

// The entries also define which bytes may differ from zero: whatever they do not cover is required
// to be zero. The axis entry covers one byte, for example, so V3 + 317 to V3 + 319 must stay zero.
// A new default in init_model needs an entry here, or its bytes count as stray.
const std::vector<DefaultField> defaults = {
    {"backbone red", 281612, scale(255, 0, 255, 25)},
    {"backbone green", 281624, scale(255, 0, 255, 25)},
    {"backbone blue", 281636, scale(255, 0, 255, 25)},
    {"backbone_width", 281648, scale(10, 1, 2, 1)},
    {"cbond_width", 281660, scale(10, 1, 2, 1)},
    {"nbond_width", 281672, scale(10, 1, 2, 1)},
    {"depth_range", V3 + 264, scale(1500, 100, 1000, 40)},
    {"depth_centre", V3 + 284, scale(1000, -1000, -350, 100)},
    {"depth_cue", V3 + 296, scale(255, 10, 255, 10)},
    {"spline_atom", 282012, bytes_of<int32_t>(2)},
    {"nuc_markers_mode", 281460, bytes_of<int32_t>(1)},
    {"splinefit", 281476, bytes_of<int32_t>(1)},
    {"show_obonds", 281484, bytes_of<int32_t>(1)},
    {"show_cbonds", 281488, bytes_of<int32_t>(1)},
    {"speed", V3 + 320, bytes_of<float>(1.0f)},
    {"speed_reset", V3 + 324, bytes_of<float>(1.0f)},
    {"amplitude", V3 + 328, bytes_of<float>(90.0f)},
    {"amplitude_reset", V3 + 332, bytes_of<float>(90.0f)},
    {"axis", V3 + 316, {'X'}},
    {"hconk", 281848, bytes_of<float>(20.0f)},
    {"hconk_reset", 281852, bytes_of<float>(20.0f)},
    {"tconk", 281856, bytes_of<float>(30.0f)},
    {"tconk_reset", 281860, bytes_of<float>(30.0f)},
    {"view3d.rot", V3 + 36, identity()},
    {"view3d.rot_home", V3 + 100, identity()},
};

// Builds a small frame with something in its lists, for the copy, delete and reset tests. It
// resets the frame first, so values a test wants to keep must be set after this call. With len 8
// the pair capacity is 408, the sequence reads ACGUACGU and nucs has 60 entries.
frame_t* filled_frame(frame_t* f, int len) {
    init_model(f);
    f->len = len;
    f->pair_cap = len + 400;
    f->tpair_cap = 50;
    f->nstems = 2;
    // Has to follow the lengths and capacities above, because it sizes the lists from them, and to
    // precede the writes below, which index into those lists.
    get_2D_space(f);
    for (int i = 0; i < len; i++) f->sequence[i] = "ACGU"[i % 4];
    f->npairs = 1;
    // The single pair sits at index 1, not 0, and joins the first base to the last; its base3
    // therefore equals len, which the copy test relies on.
    f->pairs[1] = pair_rec{1, len, 0, 0, 0, 0, 0, 0, 0};
    f->stems[1].regions.assign(1, region_rec{1, 1, 0, 0, 0, 1});
    f->stems[1].nregions = 1;
    f->nucs.assign(len + 52, nuc_rec{});
    // Each x coordinate equals its index, so a test can recognise an entry by value: nucs[3] holds
    // 3.0. The loop ends at len + 1, well within the len + 52 entries.
    for (int i = 0; i <= len + 1; i++) f->nucs[i].atoms[0].pos[0] = float(i);
    f->has_2D = f->has_3D = 1;
    return f;
}

}  // namespace

TEST(InitModel, EveryByteIsZeroButTheDefaults) {
    auto f = std::make_unique<frame_t>();
    // Filling the image with a non-zero pattern makes a byte that init_model forgets show up,
    // where fresh zeroed memory would hide it.
    std::memset(&f->image(), 0x5a, sizeof(frame_rec));
    // Set after the fill, because a request for lists would make init_model size them, and the
    // pair lists are expected to be empty below.
    f->alloc_lists = 0;
    init_model(f.get());
    const auto* img = reinterpret_cast<const unsigned char*>(&f->image());
    // Collects the offsets the table accounts for; the loop after it then checks the rest of the
    // image.
    std::set<size_t> covered;
    for (const auto& d : defaults) {
        SCOPED_TRACE(d.what);
        EXPECT_EQ(0, std::memcmp(img + d.offset, d.bytes.data(), d.bytes.size()));
        for (size_t i = 0; i < d.bytes.size(); i++) covered.insert(d.offset + i);
    }
    // Counted rather than checked byte by byte, so a broken reset gives one failure with a total
    // instead of thousands of messages.
    size_t stray = 0;
    for (size_t i = 0; i < sizeof(frame_rec); i++)
        if (!covered.count(i) && img[i] != 0) stray++;
    EXPECT_EQ(0u, stray);
    EXPECT_TRUE(f->pairs.empty());
    EXPECT_TRUE(f->tpairs.empty());
    EXPECT_EQ(nullptr, f->selected_subset());
}

// The sizes 100 and 20 are room, not content: the counts of pairs in use stay 0. The request is
// cleared once served.
TEST(InitModel, AllocListsRequestGivesEmptyListsAndIsCleared) {
    auto f = std::make_unique<frame_t>();
    f->alloc_lists = 1;
    init_model(f.get());
    EXPECT_EQ(0, f->alloc_lists);
    EXPECT_EQ(100, f->pair_cap);
    EXPECT_EQ(20, f->tpair_cap);
    EXPECT_EQ(100u, f->pairs.size());
    EXPECT_EQ(100u, f->pairs_saved.size());
    EXPECT_EQ(20u, f->tpairs.size());
    EXPECT_EQ(20u, f->tpairs_saved.size());
    EXPECT_EQ(0, f->npairs);
    EXPECT_EQ(0, f->ntpairs);
}

// The per-base lists get len + 52 entries, so 10 bases give 62, while the pair lists follow their
// capacities, 410 and 50, whatever the length. The returned pointer is the start of the frame's
// own stem list.
TEST(Get2DSpace, SizesFollowTheRecordAndLeaveRoomAfterTheLastStem) {
    auto f = std::make_unique<frame_t>();
    init_model(f.get());
    f->len = 10;
    f->pair_cap = 410;
    f->tpair_cap = 50;
    f->nstems = 3;
    stem_t* stems = get_2D_space(f.get());
    EXPECT_EQ(f->stems.data(), stems);
    EXPECT_EQ(62u, f->sequence.size());
    EXPECT_EQ(62u, f->xy.size());
    EXPECT_EQ(62u, f->xy_saved.size());
    EXPECT_EQ(410u, f->pairs.size());
    EXPECT_EQ(50u, f->tpairs_saved.size());
    EXPECT_GE(f->stems.size(), 5u);  // stems 0..3 and stem 4 written by the stacking layout
}

TEST(CopyModel, CopyIsIndependentOfTheSource) {
    auto src = std::make_unique<frame_t>();
    auto dst = std::make_unique<frame_t>();
    filled_frame(src.get(), 8);
    copy_model(dst.get(), src.get());
    // Compared before the edits below, while both images should still agree byte for byte.
    EXPECT_EQ(0, std::memcmp(&src->image(), &dst->image(), sizeof(frame_rec)));

    // One edit in each kind of list, including the regions nested inside a stem; a list shared
    // between the two frames would show the change in the source as well.
    dst->sequence[0] = 'G';
    dst->pairs[1].base3 = 7;
    dst->stems[1].regions[0].first_pair = 9;
    dst->nucs[3].atoms[0].pos[0] = -1.0f;
    EXPECT_EQ('A', src->sequence[0]);
    EXPECT_EQ(8, src->pairs[1].base3);
    EXPECT_EQ(1, src->stems[1].regions[0].first_pair);
    EXPECT_EQ(3.0f, src->nucs[3].atoms[0].pos[0]);

    // Freeing the source must not reach the copy, which keeps its edited values and its 60 nucs.
    free_model(src.get());
    EXPECT_TRUE(src->pairs.empty());
    EXPECT_EQ(7, dst->pairs[1].base3);
    EXPECT_EQ(8u + 52u, dst->nucs.size());
    EXPECT_EQ(-1.0f, dst->nucs[3].atoms[0].pos[0]);
}

// The selected subset is an address inside the frame's own subset_list, so a copied pointer would
// still refer to the source. Index 3 is the last of the four subsets.
TEST(CopyModel, SelectedSubsetIsReaimedAtTheCopy) {
    auto src = std::make_unique<frame_t>();
    auto dst = std::make_unique<frame_t>();
    filled_frame(src.get(), 4);
    src->nsubsets = 4;
    src->cur_subset = 3;
    copy_model(dst.get(), src.get());
    EXPECT_EQ(&dst->subset_list[3], dst->selected_subset());

    // An index of -1 means no selection. The target still has one from the first copy, so this
    // also checks that a repeated copy resets it.
    src->cur_subset = -1;
    copy_model(dst.get(), src.get());
    EXPECT_EQ(nullptr, dst->selected_subset());
}

TEST(Slots, DeleteLeavesTheSlotEmptyAndAnEmptySlotAlone) {
    delete_model(3);  // empty: nothing happens
    EXPECT_EQ(0, nBPL[3]);
    frame_t* frames = new_slot_frames(3, 2);
    filled_frame(&frames[0], 5);
    filled_frame(&frames[1], 6);
    set_current_frame(3, 1);
    EXPECT_EQ(&frames[1], current_frame(3));
    delete_model(3);
    EXPECT_EQ(0, nBPL[3]);
    EXPECT_EQ(nullptr, Model[3]);
    EXPECT_EQ(nullptr, current_frame(3));
    // A second delete finds the slot already empty and must do nothing, as with the first call of
    // the test.
    delete_model(3);
}

TEST(Slots, ResetRestoresTheSavedTriads) {
    auto f = std::make_unique<frame_t>();
    filled_frame(f.get(), 3);
    for (int i = 1; i <= 3; i++) {
        f->nucs[i].triad_atom[0] = 0;
        f->nucs[i].triad_atom[1] = 1;
        f->nucs[i].triad_atom[2] = 2;
        // The values 10 * i + 3 * k + c are all different, so swapped indices cannot go unnoticed.
        // For nucleotide 2, triad atom 2 and coordinate 1 this gives 20 + 6 + 1 = 27.
        for (int k = 0; k < 3; k++)
            for (int c = 0; c < 3; c++) f->nucs[i].reset_triad[k][c] = float(10 * i + 3 * k + c);
    }
    reset_3D(f.get());
    // basepos takes the triad atom first and the nucleotide second. The atom positions from
    // filled_frame differ from these values, so reset_3D must have written them.
    EXPECT_EQ(20.0f + 3 * 2 + 1, f->basepos(2, 2)[1]);
    EXPECT_EQ(30.0f, f->basepos(0, 3)[0]);
}

TEST(Title, EmptySlotsGiveTwelveBlanksAndOne) {
    // The title parts are globals shared between tests, hence cleared here and again at the end; a
    // later test expects stringA to be empty.
    stringA.clear();
    stringB.clear();
    EXPECT_EQ(1, refresh_toplevel_title());
    // Twelve blanks follow the first part and one follows the second, so two empty parts leave 13
    // blanks.
    EXPECT_EQ(std::string(13, ' '), title);
    stringA = "A: tRNA";
    stringB = "B: hairpin";
    refresh_toplevel_title();
    EXPECT_EQ("A: tRNA            B: hairpin ", title);
    stringA.clear();
    stringB.clear();
}

// Slot 0 alone enables entries 0 to 2 and leaves 3, 6 and 9 off. Adding slot 1 enables 5 and 8,
// but 11 stays off with just these two slots filled. Deleting both turns all twelve off again.
TEST(Sensitivity, ViewButtonsFollowTheFilledSlots) {
    new_slot_frames(0, 1);
    std::array<bool, 12> on = graphicsModes_sensitivity();
    EXPECT_TRUE(on[0] && on[1] && on[2]);
    EXPECT_FALSE(on[3] || on[6] || on[9]);
    new_slot_frames(1, 1);
    on = graphicsModes_sensitivity();
    EXPECT_TRUE(on[5] && on[8]);
    EXPECT_FALSE(on[11]);
    delete_model(0);
    delete_model(1);
    for (bool b : graphicsModes_sensitivity()) EXPECT_FALSE(b);
}

TEST(Messages, BatchModeWritesToStandardErrorAndAnswersNo) {
    interactive_mode_flag = 0;
    bool dialog = false;
    // The installed callbacks are shared by the whole program. The one below captures a local
    // variable by reference, so the saved set must be put back before this test returns.
    const program_ui saved = ui();
    program_ui u;
    u.question = [&](const std::string&) {
        dialog = true;
        return 1;
    };
    install_ui(u);
    testing::internal::CaptureStderr();
    EXPECT_EQ(0, confirm_msg("cannot read"));
    EXPECT_EQ(0, post_question("Model A exists! Replace it?"));
    EXPECT_EQ("cannot read\nModel A exists! Replace it?\n", testing::internal::GetCapturedStderr());
    EXPECT_FALSE(dialog);
    // With the flag set, the same question reaches the callback, and its answer of 1 is passed
    // through instead of the batch answer 0.
    interactive_mode_flag = 1;
    EXPECT_EQ(1, post_question("Model A exists! Replace it?"));
    interactive_mode_flag = 0;
    install_ui(saved);
}

// A record of three frames named by their labels, frame 1 current.
static slot_record three_frames() {
    slot_record rec;
    rec.frames.resize(3);
    for (int h = 0; h < 3; h++) {
        init_model(&rec.frames[h]);
        // Written after init_model, which resets the frame. The letters a, b and c let a test tell
        // which frame it is looking at.
        rec.frames[h].label[0] = static_cast<char>('a' + h);
    }
    rec.current = 1;
    rec.source = slot_source::bpl;
    return rec;
}

TEST(Store, LoadPutsTheRecordInWholeAndKeepsWhatItDoesNotSet) {
    // Values from before the load: the record sets no BPL_name, so that must survive, while the
    // sequence is replaced and nBases must move from 2 to 4 with it.
    BPL_name[4] = "kept";
    Sequence[4] = "GG";
    nBases[4] = 2;
    slot_record rec = three_frames();
    // Taken before the record is moved from. Moving a vector hands over its buffer, so the slot
    // can own the frames at this same address.
    const frame_t* built = rec.frames.data();
    rec.tables.sequence = "ACGU";
    rec.tables.description = std::vector<std::string>{"# about\n"};
    EXPECT_TRUE(load_slot(4, std::move(rec)).empty());
    EXPECT_EQ(Model[4], built);  // the frames keep their addresses
    EXPECT_EQ(nBPL[4], 3);
    EXPECT_EQ(Frame[4], 1);
    EXPECT_EQ(model_source[4], slot_source::bpl);
    EXPECT_EQ(Sequence[4], "ACGU");
    EXPECT_EQ(nBases[4], 4);
    EXPECT_EQ(BPL_description[4], std::vector<std::string>{"# about\n"});
    EXPECT_EQ(BPL_name[4], "kept");
    EXPECT_EQ(slot_of(&Model[4][2]), 4);
    // A frame allocated on its own lies in no slot's array, and slot_of answers -1 for it.
    auto apart = std::make_unique<frame_t>();
    EXPECT_EQ(slot_of(apart.get()), -1);

    // The next load hands the former frames back, still readable.
    const std::vector<frame_t> former = load_slot(4, three_frames());
    ASSERT_EQ(former.size(), 3u);
    EXPECT_EQ(former[2].label[0], 'c');
    // The former frames are still alive in the returned vector, so the new ones cannot occupy the
    // same address.
    EXPECT_NE(Model[4], built);
    delete_model(4);
    EXPECT_EQ(model_source[4], slot_source::none);
    // Deleting drops the frames and their source, but not the slot's tables.
    EXPECT_EQ(Sequence[4], "ACGU");
}

TEST(Store, CurrentFrameAndReplacedFrame) {
    load_slot(4, three_frames());
    // Valid indices are 0 to 2 here. Both 3 and -1 are refused with 0, and the current frame stays
    // at 1.
    EXPECT_EQ(set_current_frame(4, 3), 0);
    EXPECT_EQ(set_current_frame(4, -1), 0);
    EXPECT_EQ(Frame[4], 1);
    EXPECT_EQ(set_current_frame(4, 2), 1);
    EXPECT_EQ(current_frame(4), &Model[4][2]);

    frame_t* f = &Model[4][0];
    held_frame held = f;
    auto other = std::make_unique<frame_t>();
    init_model(other.get());
    other->label[0] = 'z';
    slot_tables t;
    t.m3d_name = "new";
    // The new content is moved into the existing frame object, so pointers and held references to
    // it stay valid, unlike after load_slot.
    EXPECT_EQ(replace_frame(4, 0, std::move(*other), slot_source::pdb, std::move(t)), 1);
    EXPECT_EQ(held.get(), f);  // the same frame, a new content
    EXPECT_EQ(f->label[0], 'z');
    EXPECT_EQ(M3D_name[4], "new");
    EXPECT_EQ(model_source[4], slot_source::pdb);
    // Index 3 is past the last frame, so the call is refused; that the argument was already moved
    // from does not matter.
    EXPECT_EQ(replace_frame(4, 3, std::move(*other), slot_source::pdb, {}), 0);
    delete_model(4);
    M3D_name[4].clear();
}

TEST(Store, HeldFramesReadNullOnceTheStoreLetsThemGo) {
    load_slot(4, three_frames());
    held_frame a = &Model[4][0], b = &Model[4][2];
    // A copied reference must be cleared along with the one it was copied from.
    held_frame copy = b;
    auto apart = std::make_unique<frame_t>();
    held_frame apart_ref;
    apart_ref = apart.get();
    load_slot(4, three_frames());
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_EQ(apart_ref.get(), apart.get());  // a frame apart is not the store's

    held_frame c = &Model[4][1];
    delete_model(4);
    EXPECT_FALSE(c);

    // Appending within the room keeps the frames; growing moves them.
    slot_record rec;
    // Room for two frames but none present yet. The first two additions fit; the third has to move
    // the frames, which turns references to them null.
    rec.capacity = 2;
    load_slot(4, std::move(rec));
    std::vector<frame_t> fs(3);
    frame_t* first = add_frame(4, std::move(fs[0]), 2, {});
    held_frame d = first;
    add_frame(4, std::move(fs[1]), 2, {});
    EXPECT_EQ(d.get(), first);
    // Each added frame becomes the current one: index 1 after the second, 2 after the third.
    EXPECT_EQ(Frame[4], 1);
    slot_tables t;
    t.title = "ModelA: 'x'(BPL)";  // slot 4 has no title part
    add_frame(4, std::move(fs[2]), 12, std::move(t));
    EXPECT_EQ(nBPL[4], 3);
    EXPECT_EQ(Frame[4], 2);
    EXPECT_EQ(d.get(), nullptr);
    EXPECT_TRUE(stringA.empty());
    delete_model(4);
}


namespace {
// The copy between slots: one frame whatever the target held, "_cpy" added
// to the name (cut to its field), no subset selected while the level stays,
// and the target's own tables untouched.
TEST(Store, ModelCopyIsOneFrameNamedCpyWithoutSubset) {
    slot_record a = three_frames();
    frame_t& src = a.frames[1];  // current
    std::strcpy(src.name, "hairpin");
    src.level = 2;
    src.nsubsets = 2;
    src.cur_subset = 1;
    src.len = 4;
    src.sequence.assign(56, 'G');
    load_slot(0, std::move(a));
    slot_record b;
    // Five frames and filled tables in the target make it visible that the copy replaces the
    // frames alone, leaving a single one.
    b.frames.resize(5);
    load_slot(1, std::move(b));
    BPL[1].resize(5);
    std::strcpy(BPL[1][0].name, "blist");
    M3D_name[1] = "b.3dm";
    stringB = "ModelB: 'b.3dm'(3DM)";

    load_slot(1, current_frame_copy(0));
    ASSERT_EQ(nBPL[1], 1);
    EXPECT_EQ(Frame[1], 0);
    const frame_t& c = Model[1][0];
    EXPECT_STREQ(c.name, "hairpin_cpy");
    EXPECT_EQ(c.label[0], 'b');
    EXPECT_EQ(c.cur_subset, -1);
    EXPECT_EQ(c.selected_subset(), nullptr);
    EXPECT_EQ(c.level, 2);
    EXPECT_EQ(c.nsubsets, 2);
    EXPECT_EQ(c.sequence, Model[0][1].sequence);
    EXPECT_NE(c.sequence.data(), Model[0][1].sequence.data());
    EXPECT_EQ(Model[0][1].cur_subset, 1);  // the source keeps its subset
    EXPECT_EQ(model_source[1], model_source[0]);
    EXPECT_EQ(BPL[1].size(), 5u);
    EXPECT_STREQ(BPL[1][0].name, "blist");
    EXPECT_EQ(M3D_name[1], "b.3dm");
    EXPECT_EQ(stringB, "ModelB: 'b.3dm'(3DM)");

    // A name that fills its field loses its end, never its terminating zero.
    std::memset(Model[0][1].name, 'x', sizeof Model[0][1].name);
    slot_record long_name = current_frame_copy(0);
    ASSERT_EQ(long_name.frames.size(), 1u);
    EXPECT_EQ(std::string(long_name.frames[0].name), std::string(51, 'x'));

    delete_model(0);
    // An empty slot yields a record without frames rather than a failure.
    EXPECT_TRUE(current_frame_copy(0).frames.empty());
    delete_model(1);
    // These tables outlive delete_model, so they are emptied by hand to keep other tests
    // independent.
    BPL[1].clear();
    M3D_name[1].clear();
    stringB.clear();
}
}  // namespace
