// 3DM model files: layout and size, round trips, damaged and missing files,
// names, and the save and rename failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "model/model_files.h"
#include "model/model_store.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Returns the whole file as bytes. A file that cannot be opened yields an empty vector rather than
// an error, so a missing file shows up as a size or content mismatch in the caller.
std::vector<std::uint8_t> slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Replaces the file's whole content. It makes no folders and reports no failure, so the target
// folder has to exist before the call.
void spit(const std::string& path, const std::vector<std::uint8_t>& b) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Writes v at byte offset off, low byte first, whatever the byte order of the machine: 100000
// (0x000186A0) becomes A0 86 01 00. The vector must already reach off + 4, as nothing is grown or
// checked here.
void put32(std::vector<std::uint8_t>& b, size_t off, std::uint32_t v) {
    for (int i = 0; i < 4; i++) b[off + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Inverse of put32. The top byte is widened to unsigned before the shift, because a byte of 0x80
// or more shifted by 24 as an int would run into the sign bit; the three lower bytes fit an int.
std::uint32_t get32(const std::vector<std::uint8_t>& b, size_t off) {
    return b[off] | b[off + 1] << 8 | b[off + 2] << 16 | std::uint32_t(b[off + 3]) << 24;
}

// Ten nucleotides GGGAAAUCCC, pairs 1-10, 2-9, 3-8 in stem 1 of one region,
// stem 0 with one region too, no tertiary pair.
std::unique_ptr<frame_t> small_frame() {
    // Lengths, capacities and the stem count are set before get_2D_space, since the lines after it
    // write into the sequence, rows, pairs and stems without sizing them. The nucleotide, aux and
    // spline arrays are sized by hand further down, to 62, 61 and 360 entries, the same sizes the
    // round trip expects from a loaded frame.
    auto f = std::make_unique<frame_t>();
    init_model(f.get());
    f->len = f->len_orig = 10;
    f->pair_cap = 20;
    f->tpair_cap = 5;
    f->nstems = 1;
    get_2D_space(f.get());
    std::memcpy(f->sequence.data(), "GGGAAAUCCC", 10);
    // Multiples of 1.5 and 0.25 are exact in a float, so the tests can compare rows with plain
    // equality; row 3 is (4.5, -0.75).
    for (int i = 0; i < 62; i++) f->xy[i] = {1.5f * i, -0.25f * i};
    f->npairs = 3;
    // Entry 0 is no real pair: it joins positions 0 and 11, one beyond each end of the ten bases.
    // Real pairs count from 1, so npairs = 3 means four stored entries.
    f->pairs[0] = pair_rec{0, 11, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 1; i <= 3; i++) f->pairs[i] = pair_rec{i, 11 - i, i, 0, 0, 0, 0, 0, 0};
    f->stems[0].nincl = 1;
    f->stems[0].incl[0] = 1;
    f->stems[0].nregions = 1;
    f->stems[0].regions = {region_rec{0, 0, 0, 0, 0, 0}};
    f->stems[1].first_pair = 1;
    f->stems[1].last_pair = 3;
    f->stems[1].nregions = 1;
    // The last word of a region names its stem, 1 here and 0 for the region of stem 0.
    f->stems[1].regions = {region_rec{3, 1, 0, 0, 0, 1}};
    f->nucs.assign(62, nuc_rec{});
    for (int i = 0; i < 62; i++) {
        nuc_rec& n = f->nucs[i];
        // Nucleotides count from 1 and the sequence from 0, hence the i - 1. Entry 0 and the
        // entries past 10 get no letter.
        n.base = i >= 1 && i <= 10 ? f->sequence[i - 1] : 0;
        n.atom_count = 20;
        // The triad entries are indexes into this nucleotide's own atoms and must stay below
        // atom_count. Entry 1 names atom 5, which the round trip uses to check the reset triad.
        n.triad_atom[0] = 0;
        n.triad_atom[1] = 5;
        n.triad_atom[2] = 10;
        for (int a = 0; a < 20; a++) {
            const std::string name = "A" + std::to_string(a);
            std::memcpy(n.atoms[a].name, name.c_str(), name.size() + 1);
            // Each term is exact in binary, so positions survive a save bit for bit. Nucleotide 4,
            // atom 5, component 2 gives 2 + 5 + 0.25 = 7.25.
            for (int k = 0; k < 3; k++) n.atoms[a].pos[k] = 0.5f * i + a + 0.125f * k;
        }
    }
    f->nuc_aux.assign(61, aux_rec{});
    // The fill value is the index plus one, so an entry read from the wrong offset is noticed:
    // entry 10 holds 11 in all its bytes.
    for (int i = 0; i < 61; i++) f->nuc_aux[i].fill(static_cast<std::uint8_t>(i + 1));
    f->spline_pts.assign(360, xyz_pt{});
    f->has_2D = f->has_3D = 1;
    std::strcpy(f->name, "hairpin");
    std::strcpy(f->label, "list1");
    std::strcpy(f->comment, "a hairpin\n");
    return f;
}

// Fills the record image with a byte pattern, then puts back valid values
// where the reader checks counts and references: every other byte of the
// image must come back from a file as it went in.
void pattern_image(frame_t& f) {
    // The copy is taken before the pattern overwrites the image, as the true counts are read back
    // from it below.
    frame_t keep = f;
    auto* p = reinterpret_cast<unsigned char*>(&f.image());
    // The high byte of every 4-byte word stays below 0x48, so that every
    // float of the image is finite and below the reader's limit.
    for (size_t i = 0; i < sizeof(frame_rec); i++)
        p[i] = static_cast<unsigned char>((i * 131 + 7) % (i % 4 == 3 ? 0x48 : 251));
    frame_rec& r = f.image();
    r.len = keep.len;
    r.len_orig = keep.len_orig;
    r.nstems = keep.nstems;
    r.pair_cap = keep.pair_cap;
    r.tpair_cap = keep.tpair_cap;
    // Current and saved counts are set alike because a save refreshes the saved ones; differing
    // values would not describe a frame that has been through a save.
    r.npairs = r.npairs_saved = keep.npairs;
    r.ntpairs = r.ntpairs_saved = keep.ntpairs;
    r.nhbonds = 1;
    r.hbonds[0].donor = 102;
    r.hbonds[0].acceptor = 905;
    r.ndihedrals = 1;
    r.dihedrals[0].nucleotide = 4;
    r.nstem_stack = r.nstem_stack_saved = 2;
    r.nreg_stack = r.nreg_stack_saved = 3;
    // A count set in this function has to agree with the entries given valid contents further
    // down, since the reader checks the entries a count covers. Raising one without filling the
    // new entry leaves pattern bytes where a reference is expected. Entries beyond the count keep
    // the pattern and must still come back unchanged.
    r.npending_pairs = r.npending_tpairs = r.npending_stem_stack = r.npending_reg_stack = 1;
    r.nuser_segments = r.npicked_segments = r.ninsert_segments = r.nsegment_list4 = 2;
    r.nreplace_segments = r.nsegment_list6 = r.nremake_segments = 2;
    r.nsubsets = 2;
    for (int i = 0; i < 2; i++) {
        subset_rec& s = r.subset_list[i];
        s.nsegments = 3;
        s.nuser_segments = 1;
        s.npicked_segments = 1;
        s.npairs = 2;
        s.ntpairs = 0;
    }
    r.nbelly_groups = 1;
    r.npending_hbonds = r.npending_dihedrals = 1;
    r.natoms_picked = 2;
    r.nrot_segments = r.nrot_segments_b = 1;
    r.stem_group.count = 1;
    r.seg_group.count = 1;
    r.cur_branch = 0;
    for (auto& b : r.branch_colors) b.ncolors = b.npicked = 1;
    r.stack_reg1 = r.stack_reg2 = 0;  // a load clears them
    // Texts, and the words that name nucleotides, pairs, stems and regions.
    auto text = [](char* dst, size_t size, const char* v) {
        // Clearing the whole field first removes the pattern bytes behind the terminator as well.
        // The text plus its terminator must fit in size, for strcpy does not check.
        std::memset(dst, 0, size);
        std::strcpy(dst, v);
    };
    text(r.name, sizeof r.name, "patterned");
    text(r.label, sizeof r.label, "list 1");
    text(r.dhc_text, sizeof r.dhc_text, "4:alpha:60");
    text(r.comment, sizeof r.comment, "two\nlines\n");
    for (hbond_rec* h : {&r.hbonds[0], &r.pending_hbonds[0]}) {
        text(h->text, sizeof h->text, "1:N1-9:N3");
        h->donor = 103;
        h->acceptor = 904;
    }
    for (dihedral_rec* d : {&r.dihedrals[0], &r.pending_dihedrals[0]}) {
        text(d->text, sizeof d->text, "4:alpha:60.0");
        text(d->angle, sizeof d->angle, "alpha");
        d->nucleotide = 4;
    }
    // Gives segments 1-5, 2-6, 3-7 and so on. With n at most 3 here they stay inside the range
    // 0..11 that the reader accepts for a chain of ten.
    auto segs = [](color_segment_rec* seg, int n) {
        for (int i = 0; i < n; i++) {
            seg[i].first = static_cast<std::int16_t>(i + 1);
            seg[i].last = static_cast<std::int16_t>(i + 5);
        }
    };
    for (color_segment_rec* seg : {r.user_segments, r.picked_segments, r.insert_segments, r.segment_list4,
                                   r.replace_segments, r.segment_list6, r.remake_segments})
        segs(seg, 2);
    segs(r.bg_segments, 1);
    segs(r.seg_group.member, 1);
    for (auto& b : r.branch_colors) {
        segs(b.colors, 1);
        segs(b.picked, 1);
    }
    for (int i = 0; i < 2; i++) {
        subset_rec& s = r.subset_list[i];
        segs(s.segments, 3);
        segs(s.user_segments, 1);
        segs(s.picked_segments, 1);
        // Both entries name existing pairs, as the frame has pairs 1 to 3; npairs = 2 above covers
        // exactly these two.
        s.pairs[0] = 1;
        s.pairs[1] = 3;
    }
    for (rot_segment_rec* g : {&r.rot_segments[0], &r.rot_segments_b[0]}) {
        g->first = 2;
        g->last = 6;
    }
    r.picked_atom[0] = 305;
    r.picked_atom[1] = 712;
    r.last_atom = 712;
    r.pending_pairs[0] = pair_rec{4, 7, 0, 0, 0, 0, 0, 0, 0};
    r.pending_tpairs[0] = pair_rec{5, 9, 0, 0, 0, 0, 0, 0, 0};
    for (stack_pair_rec* q : {&r.stem_stack[0], &r.stem_stack[1], &r.stem_stack_saved[0], &r.stem_stack_saved[1],
                              &r.pending_stem_stack[0]})
        *q = stack_pair_rec{0, 1};
    // region_ref takes a stem and a region index within that stem. Stems 0 and 1 have one region
    // each, so index 0 is the only one that names a region here.
    for (stack_pair_rec* q : {&r.reg_stack[0], &r.reg_stack[1], &r.reg_stack[2], &r.reg_stack_saved[0],
                              &r.reg_stack_saved[1], &r.reg_stack_saved[2], &r.pending_reg_stack[0]})
        *q = stack_pair_rec{region_ref(0, 0), region_ref(1, 0)};
    r.stem_group.stem[0] = 1;
    // The remainder keeps the thirty entries within 0..10, so none names a nucleotide past the
    // chain.
    for (int i = 0; i < 30; i++) r.nuc_display_list[i] = i % 11;
    r.branch_stem = r.branch_sel = r.picked_stem = r.stack_stem1 = r.stem_length_stem = 1;
    r.picked_pair = 2;
    r.picked_tpair = 1;
    // 11 is len + 1, the position just past the last base, and so the upper end of the accepted
    // range.
    r.last_base = 11;
    r.rot_base = 10;
    r.rot_base_first = 3;
    r.rot_base_last = 8;
    r.align_segment[0] = 2;
    r.align_segment[1] = 9;
    r.level = 1;
    r.spline_atom = 1;
    // The words ending in _p hold pointer values that a load resets to zero. Left patterned they
    // would differ after the round trip although nothing was lost.
    r.sequence_p = r.sequence_orig_p = r.pairs_saved_p = r.pairs_p = 0;
    r.xy_block_saved_p = r.xy_block_p = r.tpairs_saved_p = r.tpairs_p = 0;
    r.stems_p = r.xy_saved_p = r.xy_p = r.nucs_p = r.cur_subset_p = r.spline_pts_p = 0;
    r.nuc_pts_p = r.nuc_aux_p = r.pair_aux_p = r.tpair_aux_p = r.loops_p = 0;
    for (int k = 0; k < 3; k++) r.basepos_p[k] = r.basevel_p[k] = r.nuc_vecs_p[k] = 0;
}

// Runs a writer into memory and returns the bytes, which lets the round trip compare two frame
// records in the form they are written out instead of field by field.
template <class F>
std::vector<std::uint8_t> image_of(F write) {
    byte_writer w;
    write(w);
    return w.data();
}

// Runs each test in a fresh folder of its own with empty model slots. The code under test works on
// globals (Model, Frame, M3D_name, stringA, save_mix) and on a path relative to the working
// directory, so both are reset in SetUp and released in TearDown; otherwise one test's model or
// file would be seen by the next. Messages, questions and slot changes are collected in shown_,
// whose answer decides the questions.
class ModelFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fresh_dir(std::string("model_files/") + info->name());
        // Kept so that TearDown can go back. MODELS_DIR is relative, so entering dir_ is what
        // keeps saved files inside the test's folder.
        old_cwd_ = fs::current_path();
        fs::current_path(dir_);
        for (int s = 0; s < NSLOTS; s++) {
            delete_model(s);
            M3D_name[s].clear();
            BPL_description[s].clear();
            Frame[s] = 0;
        }
        stringA.clear();
        stringB.clear();
        // With the flag on, errors reach the recorded messages as well as the error stream; the
        // missing-file test turns it off to see the batch behaviour.
        interactive_mode_flag = 1;
        shown_.record();
    }
    void TearDown() override {
        for (int s = 0; s < NSLOTS; s++) delete_model(s);
        interactive_mode_flag = 0;
        fs::current_path(old_cwd_);
    }

    // Puts the frame into the slot as its only frame.
    frame_t* put_in_slot(int slot, std::unique_ptr<frame_t> f) {
        // The slot must have its one frame before the assignment. The returned pointer refers to
        // the frame in the slot, not to a copy, so a test can watch what a save or a refused load
        // does to it.
        new_slot_frames(slot, 1);
        Model[slot][0] = std::move(*f);
        return &Model[slot][0];
    }

    // Saves a small frame of slot 0 as `name` and returns the file's bytes.
    std::vector<std::uint8_t> saved_file(const std::string& name) {
        put_in_slot(0, small_frame());
        // save_mix selects the slot that save_model and rename_model act on, so it has to be 0 to
        // match put_in_slot. The save also leaves `name` in M3D_name[0], which several tests build
        // on.
        save_mix = 0;
        EXPECT_EQ(save_model(name), 1);
        return slurp(std::string(MODELS_DIR) + "/" + name);
    }

    // Lists everything in the models folder, including any partial file a failed save might leave.
    // The folder must exist, because directory_iterator throws when it does not.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(MODELS_DIR)) names.push_back(e.path().filename());
        return names;
    }

    std::string dir_;
    fs::path old_cwd_;
    test_ui shown_;
    // A reference into shown_, so shown_ has to be declared before it: members are initialised in
    // the order of declaration.
    std::vector<std::string>& messages_ = shown_.messages;
};

TEST_F(ModelFiles, SizeFollowsTheCountsAndTheLayout) {
    auto f = small_frame();
    // A save refreshes this count from npairs, as checked below; model_file_size is called here
    // without a save, so the test sets it.
    f->npairs_saved = 3;
    // 282,504 + 10 + 12 x 8 + 4 x 28 + 1 x 28 + 2 x 3,672 + 2 x 24 + 12 x 5,204 + 11 x 20
    EXPECT_EQ(model_file_size(*f), 352810u);

    const auto b = saved_file("hairpin.list1");
    ASSERT_EQ(b.size(), 352810u);
    // Each block starts where the one before ends, without padding: the rows begin at 282,514,
    // which is not a multiple of 4. That is why values are put together from bytes and not read
    // through a typed pointer.
    const size_t seq = 282504, xy = seq + 10, pairs = xy + 12 * 8, tpairs = pairs + 4 * 28;
    const size_t stems = tpairs + 28, regions = stems + 2 * 3672, nucs = regions + 2 * 24;
    const size_t aux = nucs + 12 * 5204;
    EXPECT_EQ(std::string(b.begin() + seq, b.begin() + seq + 10), "GGGAAAUCCC");
    float x;
    std::uint32_t u = get32(b, xy + 3 * 8);  // row 3: x = 4.5
    // Copies the bit pattern into the float; an ordinary conversion would turn the integer's value
    // into a number instead.
    std::memcpy(&x, &u, 4);
    EXPECT_EQ(x, 4.5f);
    EXPECT_EQ(get32(b, 49244), 1u);                // nstems in the image
    EXPECT_EQ(get32(b, 36680), 3u);                // npairs_saved refreshed by the save
    EXPECT_EQ(get32(b, pairs + 28 * 2 + 4), 9u);   // pair 2 is 2-9
    EXPECT_EQ(get32(b, stems + 3672 + 4), 1u);     // stem 1 first_pair
    EXPECT_EQ(get32(b, regions + 24 + 20), 1u);    // its region's stem
    EXPECT_EQ(b[nucs + 5204 * 4 + 15], 'A');       // nucleotide 4
    EXPECT_EQ(b[aux + 20 * 10], 11);               // nuc_aux entry 10
}

TEST_F(ModelFiles, RoundTripKeepsEveryStoredByte) {
    frame_t* a = put_in_slot(0, small_frame());
    pattern_image(*a);
    // pattern_image does not put file_name back, so it still holds pattern bytes. It gets a
    // terminated text before the save.
    std::memset(a->file_name, 0, sizeof a->file_name);
    std::strcpy(a->file_name, "kept");
    save_mix = 0;
    ASSERT_EQ(save_model("kept"), 1) << (messages_.empty() ? "" : messages_.back());
    EXPECT_EQ(M3D_name[0], "kept");
    EXPECT_EQ(stringA, "ModelA: 'kept'(3DM)");
    using change = std::pair<int, slot_change>;
    // Exactly one notice is expected, for slot 0: a save that gives the model a new file name
    // counts as a rename.
    EXPECT_EQ(shown_.changes, std::vector<change>{change(0, slot_change::renamed)});

    auto read = std::make_unique<frame_t>();
    ASSERT_EQ(read_model_file(std::string(MODELS_DIR) + "/kept", read.get()), 1)
        << (messages_.empty() ? "" : messages_.back());
    // The comparison is with the frame as the save left it, with its saved counts and reset triads
    // refreshed, and not with the frame as it was built.
    a = current_frame(0);
    const frame_t* b = read.get();

    EXPECT_EQ(image_of([&](byte_writer& w) { write_frame_rec(w, a->image()); }),
              image_of([&](byte_writer& w) { write_frame_rec(w, b->image()); }));
    EXPECT_EQ(std::string(b->sequence.data(), 10), "GGGAAAUCCC");
    // The file holds len + 2 = 12 rows, for positions 0 to 11. The single stored block fills both
    // the current and the saved rows, so both are checked against the same source; the pairs below
    // work the same way.
    for (int i = 0; i < 12; i++) {
        EXPECT_EQ(b->xy[i], a->xy[i]);
        EXPECT_EQ(b->xy_saved[i], a->xy[i]);
    }
    for (int i = 0; i <= 3; i++) {
        EXPECT_EQ(0, std::memcmp(&b->pairs[i], &a->pairs[i], sizeof(pair_rec)));
        EXPECT_EQ(0, std::memcmp(&b->pairs_saved[i], &a->pairs[i], sizeof(pair_rec)));
    }
    // The array is sized by pair_cap, not by the four entries stored, which leaves room to add
    // pairs after a load.
    EXPECT_EQ(b->pairs.size(), 20u);
    EXPECT_EQ(0, std::memcmp(&b->tpairs[0], &a->tpairs[0], sizeof(pair_rec)));
    for (int k = 0; k <= 1; k++) {
        // The casts limit the comparison to the plain record part of a stem. The regions live in a
        // vector, whose own bytes differ between two equal stems, and are compared by content
        // below.
        EXPECT_EQ(0, std::memcmp(static_cast<const stem_rec*>(&b->stems[k]),
                                 static_cast<const stem_rec*>(&a->stems[k]), sizeof(stem_rec)));
        ASSERT_EQ(b->stems[k].regions.size(), 1u);
        EXPECT_EQ(0, std::memcmp(&b->stems[k].regions[0], &a->stems[k].regions[0], sizeof(region_rec)));
    }
    // Only 12 nucleotides are stored, yet the array comes back with its full 62 entries.
    ASSERT_EQ(b->nucs.size(), 62u);
    for (int i = 0; i < 12; i++) EXPECT_EQ(0, std::memcmp(&b->nucs[i], &a->nucs[i], sizeof(nuc_rec)));
    // The save copied every triad point into the reset triad.
    EXPECT_EQ(b->nucs[4].reset_triad[1][2], a->nucs[4].atoms[5].pos[2]);
    for (int i = 0; i <= 10; i++) EXPECT_EQ(b->nuc_aux[i], a->nuc_aux[i]);
    EXPECT_EQ(b->nuc_aux.size(), 61u);
    EXPECT_EQ(b->spline_pts.size(), 360u);
    EXPECT_EQ(b->cur_subset, -1);
}

TEST_F(ModelFiles, StoredPointerValuesAreNeverUsed) {
    auto bytes = saved_file("m");
    // Overwrites words of the frame record that held pointers when the file was written. The load
    // must ignore them, size its own arrays and leave the words zero; following one would read
    // from a wild address.
    for (size_t off : {212u, 36656u, 36660u, 49240u, 49248u, 49280u, 256948u, 281824u}) {
        put32(bytes, off, 0xdeadbeef);
    }
    // Adds up the blocks before the stems, skips stem 0 and takes the word at byte 164 of stem 1,
    // right after its nregions at 160.
    put32(bytes, 282504 + 10 + 96 + 112 + 28 + 3672 + 164, 0xdeadbeef);  // stem 1 regions
    spit("m2", bytes);
    frame_t f;
    ASSERT_EQ(read_model_file("m2", &f), 1);
    EXPECT_EQ(f.nucs.size(), 62u);
    EXPECT_EQ(f.stems_p, 0u);
    EXPECT_EQ(f.nucs_p, 0u);
    EXPECT_EQ(f.cur_subset_p, 0u);
    EXPECT_EQ(f.stems[1].regions_p, 0u);
    EXPECT_EQ(f.stems[1].regions.size(), 1u);
}

// One way to spoil a good file: apply edits a private copy of the bytes in place, and says is text
// that the refusal message must contain.
struct Damage {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> apply;
    const char* says = "";  // part of the reason the message gives
};

void put_float(std::vector<std::uint8_t>& b, size_t off, float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    put32(b, off, u);
}

TEST_F(ModelFiles, DamagedFileIsRefusedAndTheSlotKept) {
    const auto good = saved_file("good");
    // The same block sums as in the size test: 290,142 for the nucleotides and, on the next line,
    // 286,422 for stem 1. They hold only for small_frame's counts, so a change there shifts both.
    const size_t nucs = 282504 + 10 + 96 + 112 + 28 + 2 * 3672 + 48;
    const size_t stem1 = 282504 + 10 + 96 + 112 + 28 + 3672;
    // Several cases sit just past a limit. Twenty pairs need 21 entries with entry 0, one more
    // than pair_cap; pair base 12 is one past the end position 11; triad atom 50 exceeds the 20
    // atoms present. Many leave the file size right, so they are caught only by checks on the
    // values themselves, and the huge counts have to be refused before anything is sized by them.
    const std::vector<Damage> cases = {
        {"empty", [](auto& b) { b.clear(); }},
        {"part of the record", [](auto& b) { b.resize(1000); }},
        {"record only", [](auto& b) { b.resize(282504); }},
        {"last byte missing", [](auto& b) { b.pop_back(); }},
        {"a byte too many", [](auto& b) { b.push_back(0); }},
        {"negative len", [](auto& b) { put32(b, 220, 0xffffffff); }},
        {"len beyond the file", [](auto& b) { put32(b, 220, 100000); }},
        {"nstems beyond the file", [](auto& b) { put32(b, 49244, 0x10000000); }},
        {"more pairs than room", [](auto& b) { put32(b, 36680, 20); }},
        {"huge pair capacity", [](auto& b) { put32(b, 36676, 0x7fffffff); }},
        {"hbond count", [](auto& b) { put32(b, 36712, 101); }},
        {"bad letter", [](auto& b) { b[282504 + 4] = 'X'; }},
        {"pair base out of range", [](auto& b) { put32(b, 282504 + 10 + 96 + 28, 12); }},
        {"stem nincl", [stem1](auto& b) { put32(b, stem1 + 24, 21); }},
        {"negative nregions", [stem1](auto& b) { put32(b, stem1 + 160, 0xffffffff); }},
        {"atom count", [nucs](auto& b) { put32(b, nucs + 3 * 5204 + 16, 51); }},
        {"triad atom", [nucs](auto& b) { put32(b, nucs + 3 * 5204 + 4824 + 8, 50); }},
        // Numbers, names and index tables that the writers and views would
        // carry on into PDB files and pictures.
        {"NaN atom position", [nucs](auto& b) { put_float(b, nucs + 3 * 5204 + 24 + 2 * 96 + 8, NAN); },
         "nucleotide 3: a number that is not finite or exceeds 1e+06 in magnitude"},
        {"infinite 2D row", [](auto& b) { put_float(b, 282504 + 10 + 4 * 8, INFINITY); },
         "the 2D coordinates: a number that is not finite"},
        {"runaway view scale", [](auto& b) { put_float(b, 49288 + 12, 1e30f); }, "the frame record: a number"},
        {"line end in an atom name", [nucs](auto& b) { b[nucs + 3 * 5204 + 24 + 96 + 1] = '\n'; },
         "nucleotide 3 atom 1 has no name of 1 to 4 characters"},
        {"atom name of five letters",
         [nucs](auto& b) { std::memcpy(&b[nucs + 5204 + 24], "ABCDE", 6); }, "nucleotide 1 atom 0 has no name"},
        {"role index 32767", [nucs](auto& b) { b[nucs + 3 * 5204 + 5092] = 0xff, b[nucs + 3 * 5204 + 5093] = 0x7f; },
         "nucleotide 3 role atom is 32767, expected 0..19"},
        {"base letter", [nucs](auto& b) { b[nucs + 2 * 5204 + 15] = 'X'; }, "nucleotide 2 has a base letter"},
        {"unterminated name", [](auto& b) { std::memset(&b[160], 'n', 52); }, "name is not a text of at most 51"},
        {"control character in the label", [](auto& b) { b[36606] = 0x1b; }, "label is not a text"},
        {"branch stem beyond the stems", [](auto& b) { put32(b, 51280, 5); }, "branch_stem is 5, expected 0..1"},
        {"partner stem", [stem1](auto& b) { put32(b, stem1 + 112, 7); }, "stem 1 holds a bad partner"},
        {"segment beyond the chain",
         [](auto& b) {
             // The count is raised to 1 first, because segments beyond the count are not examined.
             // The next line then sets the low byte of the segment's first base to 99, where 11 is
             // the highest allowed.
             put32(b, 54400, 1);
             b[53600] = 99;
         },
         "user segment 0 first is 99, expected 0..11"},
        {"stacking region", [](auto& b) {
             put32(b, 49236, 1);
             // Stem 1 has a single region, index 0, so index 4 names nothing; the count set just
             // before makes the reader look at this pair.
             put32(b, 48832, std::uint32_t(region_ref(1, 4)));
         }, "region stacking pair 0 names no region"},
    };
    frame_t* kept = current_frame(0);
    // A copy of the record, compared byte for byte after every case. The reads go straight into
    // the slot's frame, so a reader that filled it before finishing its checks would be found out
    // here.
    const frame_rec before = kept->image();
    M3D_name[0] = "good";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from the good bytes, so damage does not add up from one case to
        // the next.
        auto b = good;
        c.apply(b);
        spit(std::string(MODELS_DIR) + "/bad", b);
        messages_.clear();
        EXPECT_EQ(read_model_file(std::string(MODELS_DIR) + "/bad", kept), 0);
        // One message per refusal: a second would mean that the reader went on after the first
        // error.
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].find("Bad 3DM file './Strandweave/3DModels/bad': "), std::string::npos)
            << messages_[0];
        EXPECT_NE(messages_[0].find(c.says), std::string::npos) << messages_[0];
        EXPECT_EQ(current_frame(0), kept);
        EXPECT_EQ(nBPL[0], 1);
        EXPECT_EQ(0, std::memcmp(&before, &kept->image(), sizeof(frame_rec)));
        EXPECT_EQ(M3D_name[0], "good");
    }
}

TEST_F(ModelFiles, MissingFileIsReportedAndTheSlotKept) {
    put_in_slot(0, small_frame());
    frame_t* kept = current_frame(0);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(read_model_file(std::string(MODELS_DIR) + "/absent", kept), 0);
    // The error stream gets the line with its newline, the recorded message the same text without
    // it.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "could not open './Strandweave/3DModels/absent'\n");
    EXPECT_EQ(messages_, std::vector<std::string>{"could not open './Strandweave/3DModels/absent'"});
    EXPECT_EQ(current_frame(0), kept);

    // In the batch mode the line alone, and a failure result.
    interactive_mode_flag = 0;
    frame_t f;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(read_model_file("nowhere/x", &f), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "could not open 'nowhere/x'\n");
}

TEST_F(ModelFiles, NamesMustBeOneFileName) {
    for (const char* ok : {"hairpin.list1", "a b", "model-2", ".hidden"}) EXPECT_TRUE(is_plain_file_name(ok)) << ok;
    // A double point is refused anywhere in a name, so a..b fails although it leads nowhere, while
    // a single leading point is accepted. The case with a NUL gives its length of 5, because a
    // string built from the bare literal would end at the NUL and look valid.
    const std::vector<std::string> bad = {"", ".", "..", "../x", "a/b", "/etc/x", "a..b",
                                          "tab\there", std::string("nul\0x", 5), "del\x7f"};
    put_in_slot(0, small_frame());
    // The folder is made beforehand so that the refusals come from the names and not from a
    // missing folder, and so that leftovers can list it.
    ASSERT_EQ(mk_dirs_3DModels(), 1);
    save_mix = 0;
    for (const auto& name : bad) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(is_plain_file_name(name));
        messages_.clear();
        EXPECT_EQ(save_model(name), 0);
        EXPECT_EQ(messages_.size(), 1u);
    }
    EXPECT_TRUE(leftovers().empty());
    EXPECT_TRUE(M3D_name[0].empty());
    EXPECT_FALSE(fs::exists("x"));

    ASSERT_EQ(save_model("m"), 1);
    // A refused rename keeps both the recorded name and the file under it.
    EXPECT_EQ(rename_model("../m"), 0);
    EXPECT_EQ(M3D_name[0], "m");
    EXPECT_TRUE(fs::exists(std::string(MODELS_DIR) + "/m"));
}

TEST_F(ModelFiles, SaveFailuresAreReportedAndChangeNothing) {
    save_mix = 0;
    EXPECT_EQ(save_model("m"), 0);
    EXPECT_EQ(messages_, std::vector<std::string>{"NO 3D Model to save!"});

    // ./Strandweave is a plain file: the folders cannot be made.
    frame_t* f = put_in_slot(0, small_frame());
    // A plain file in the place of the first folder makes creating the folders fail. It is removed
    // again below so that the later steps can make them.
    spit("Strandweave", {1});
    messages_.clear();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(save_model("m"), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Strandweave"), std::string::npos);
    EXPECT_EQ(messages_, std::vector<std::string>{"Error in mk_dirs_3DModels()!"});
    fs::remove("Strandweave");

    // The target is a folder: the file cannot be put there.
    ASSERT_EQ(mk_dirs_3DModels(), 1);
    fs::create_directory(std::string(MODELS_DIR) + "/taken");
    // Set apart from npairs, which is 3, so that a refresh done before the write succeeded would
    // show as a 3 in the check below.
    f->npairs_saved = 1;
    messages_.clear();
    EXPECT_EQ(save_model("taken"), 0);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].rfind("Cannot write the 3DM file './Strandweave/3DModels/taken': ", 0), 0u);
    EXPECT_TRUE(M3D_name[0].empty());
    EXPECT_EQ(f->npairs_saved, 1);  // the saved copies were not refreshed
    // Only the blocking folder is left, so the failed save has cleared away whatever it had
    // written.
    EXPECT_EQ(leftovers(), std::vector<std::string>{"taken"});
    EXPECT_TRUE(stringA.empty());

    // A good save over an older file replaces it whole.
    spit(std::string(MODELS_DIR) + "/m", std::vector<std::uint8_t>(500000, 7));
    // The old file is longer than the new one, so the size of 352,810 shows that no tail of the
    // 500,000 bytes remains. The slot has no file name yet, so the question about replacing arises
    // too and must be answered yes by default.
    EXPECT_EQ(save_model("m"), 1);
    EXPECT_EQ(fs::file_size(std::string(MODELS_DIR) + "/m"), 352810u);
}

TEST_F(ModelFiles, RenameMovesTheFileOrKeepsTheOldName) {
    saved_file("old");
    save_mix = 0;
    spit(std::string(MODELS_DIR) + "/new", {1, 2, 3});  // replaced by the rename
    EXPECT_EQ(rename_model("new"), 1);
    EXPECT_EQ(M3D_name[0], "new");
    EXPECT_EQ(stringA, "ModelA: 'new'(3DM)");
    EXPECT_FALSE(fs::exists(std::string(MODELS_DIR) + "/old"));
    EXPECT_EQ(fs::file_size(std::string(MODELS_DIR) + "/new"), 352810u);

    // Takes away the slot's own file, so the next rename fails for want of a source. The name and
    // the title string must then still say 'new'.
    fs::remove(std::string(MODELS_DIR) + "/new");
    messages_.clear();
    EXPECT_EQ(rename_model("other"), 0);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].rfind("Cannot rename the 3DM file './Strandweave/3DModels/new' to "
                                 "'./Strandweave/3DModels/other': ", 0),
              0u);
    EXPECT_EQ(M3D_name[0], "new");
    EXPECT_EQ(stringA, "ModelA: 'new'(3DM)");

    // Slot 1 holds neither a model nor a file name, so with save_mix at 1 there is nothing to
    // rename.
    M3D_name[1].clear();
    save_mix = 1;
    EXPECT_EQ(rename_model("x"), 0);
    EXPECT_EQ(messages_.back(), "Command not applicable.");
}

// Rename, Save as and Replace ask before they write over a file other than
// the slot's own 3DM file; "no" leaves both files and the name as they were.
TEST_F(ModelFiles, AnotherFileIsReplacedOnlyAfterAsking) {
    // Both functions share one signature, which lets the same sequence of steps run first with
    // rename and then with save.
    const std::pair<const char*, int (*)(const std::string&)> writes[] = {{"rename", rename_model},
                                                                           {"save", save_model}};
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        saved_file("old");
        // The rename pass ends with its file called 'fresh', which would bring up an extra
        // question in the save pass. Removing a file that is not there is no error.
        for (const char* name : {"other", "fresh"}) fs::remove(std::string(MODELS_DIR) + "/" + name);
        // Cleared in each pass, as the checks below count from zero.
        shown_.questions.clear();
        save_mix = 0;
        const std::string other = std::string(MODELS_DIR) + "/other";
        spit(other, {1, 2, 3});
        shown_.answer = 0;
        EXPECT_EQ(write("other"), 0);
        EXPECT_EQ(shown_.questions, std::vector<std::string>{"The 3DM file 'other' exists! Replace it?"});
        EXPECT_EQ(slurp(other), (std::vector<std::uint8_t>{1, 2, 3}));
        EXPECT_TRUE(fs::exists(std::string(MODELS_DIR) + "/old"));
        EXPECT_EQ(M3D_name[0], "old");

        shown_.answer = 1;
        EXPECT_EQ(write("other"), 1);
        EXPECT_EQ(M3D_name[0], "other");
        EXPECT_EQ(fs::file_size(other), 352810u);
        // Its own name, or a name no file has, asks nothing.
        EXPECT_EQ(write("other"), 1);
        EXPECT_EQ(write("fresh"), 1);
        // One question for the refused write and one for the accepted write; the two writes after
        // them added none.
        EXPECT_EQ(shown_.questions.size(), 2u);
    }
    // Save as of a model never saved asks too.
    M3D_name[0].clear();
    // This relies on save being the last pass: saving as 'fresh' leaves 'other' in place, where a
    // rename would have moved it away. The refusal adds one question to that pass's two, hence
    // three.
    shown_.answer = 0;
    EXPECT_EQ(save_model("other"), 0);
    EXPECT_EQ(shown_.questions.size(), 3u);
    EXPECT_TRUE(M3D_name[0].empty());
}

TEST_F(ModelFiles, DefaultNameIsNamePointLabel) {
    auto f = small_frame();
    std::strcpy(f->name, "hairpin");
    std::strcpy(f->label, "list1");
    EXPECT_EQ(default_model_file_name(*f), "hairpin.list1");
    // Names from a file's content are made one file name.
    std::strcpy(f->name, "slash/name");
    // The parts are joined before they are made fit: slash/name and .l/x give slash/name..l/x,
    // whose slashes and second point become '_'. Treating each part alone would let the joining
    // point meet the label's leading point and form a double point.
    std::strcpy(f->label, ".l/x");
    EXPECT_EQ(default_model_file_name(*f), "slash_name._l_x");
}

// Text from file content made fit for a file name: what the typed-name check
// refuses is turned into '_', the rest is kept.
TEST(FileNameFrom, EveryResultIsOneFileName) {
    // A point turns into '_' when it follows a point that was kept or when it ends the name. In
    // a...b the second point is changed, and the third then follows '_' and stays, giving a._.b.
    const std::pair<std::string, std::string> cases[] = {
        {"hairpin.stem6", "hairpin.stem6"}, {"a b-c", "a b-c"},   {".hidden", ".hidden"},
        {"slash/name_l", "slash_name_l"},   {"/abs/x", "_abs_x"}, {"..", "._"},
        {"a..b", "a._b"},                   {"a...b", "a._.b"},   {".", "_"},
        {"ends.", "ends_"},                 {"tab\there", "tab_here"}, {"del\x7f", "del_"},
    };
    for (const auto& [in, want] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(file_name_from(in), want);
        EXPECT_TRUE(is_plain_file_name(file_name_from(in)));
        // Callers may append an ending, which is why a final point cannot stay: 'ends.' with this
        // ending would contain a double point and be refused.
        EXPECT_TRUE(is_plain_file_name(file_name_from(in) + ".std.pdb"));
    }
    EXPECT_EQ(file_name_from(""), "");
}

// Delete asks, removes the file and keeps the slot's name; a file already
// gone is no error, one that cannot be removed is reported.
TEST_F(ModelFiles, DeleteRemovesTheFileOrSaysWhyNot) {
    // With no file name on the slot the call stops at once and gives a message instead of a
    // question.
    EXPECT_EQ(delete_3DM_file(0), 0);
    EXPECT_EQ(messages_.back(), "3D model not previously saved. No deletion.");

    saved_file("m");
    // It asks first; "no" keeps the file.
    shown_.answer = 0;
    EXPECT_EQ(delete_3DM_file(0), 0);
    EXPECT_EQ(shown_.questions, std::vector<std::string>{"Delete the 3DM file 'm'?"});
    EXPECT_TRUE(fs::exists(std::string(MODELS_DIR) + "/m"));
    shown_.answer = 1;
    EXPECT_EQ(delete_3DM_file(0), 1);
    EXPECT_EQ(messages_.back(), "The 3DM file 'm' has been deleted.");
    EXPECT_FALSE(fs::exists(std::string(MODELS_DIR) + "/m"));
    EXPECT_EQ(M3D_name[0], "m");
    // The slot still holds the name, so a second delete runs the same way with the file already
    // gone, and ends with the same result and message.
    EXPECT_EQ(delete_3DM_file(0), 1);
    EXPECT_EQ(messages_.back(), "The 3DM file 'm' has been deleted.");

    // A folder of that name holding a file cannot be removed.
    fs::create_directory(std::string(MODELS_DIR) + "/m");
    // The file inside matters: an empty folder could be removed by a general remove call, while
    // one with contents cannot.
    spit(std::string(MODELS_DIR) + "/m/inside", {1});
    EXPECT_EQ(delete_3DM_file(0), 0);
    EXPECT_EQ(messages_.back().rfind("Cannot delete the 3DM file './Strandweave/3DModels/m': ", 0), 0u)
        << messages_.back();
    EXPECT_TRUE(fs::exists(std::string(MODELS_DIR) + "/m/inside"));
}

}  // namespace
