// Record images: byte-exact writes, round trips, short buffers and the
// generated serialisers kept in step with records.h.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "model/record_io.h"
#include "support/test_support.h"

namespace {

// A record whose every byte is a distinct-ish pattern, so a field written
// at the wrong place or in the wrong order shows as a byte mismatch.
// Heap-held: the frame image is 276 KiB.
template <class R>
std::unique_ptr<R> patterned(unsigned seed) {
    auto r = std::make_unique<R>();
    auto* p = reinterpret_cast<unsigned char*>(r.get());
    for (size_t i = 0; i < sizeof(R); i++) p[i] = static_cast<unsigned char>((i * 131 + seed) % 251);
    return r;
}

template <class R>
struct io {
    void (*write)(byte_writer&, const R&);
    bool (*read)(byte_reader&, R&);
    size_t image_size;
};

#define SW_IO(rec) io<rec>{write_##rec, read_##rec, rec##_image_size}

// On this little-endian host the struct's own bytes are the expected image
// (the records have no implicit padding), which checks every field at once.
template <class R>
void check_round_trip(const io<R>& f, const char* name) {
    SCOPED_TRACE(name);
    ASSERT_EQ(f.image_size, sizeof(R));
    const auto r = patterned<R>(17);
    byte_writer w;
    f.write(w, *r);
    ASSERT_EQ(w.size(), sizeof(R));
    EXPECT_EQ(0, std::memcmp(w.data().data(), r.get(), sizeof(R)));

    auto back = patterned<R>(99);
    byte_reader b(w.data());
    ASSERT_TRUE(f.read(b, *back));
    EXPECT_EQ(b.pos(), sizeof(R));
    EXPECT_EQ(0, std::memcmp(back.get(), r.get(), sizeof(R)));

    // One byte short: refused, nothing consumed, the record untouched.
    const auto before = patterned<R>(5);
    auto target = patterned<R>(5);
    byte_reader s(w.data().data(), w.size() - 1);
    EXPECT_FALSE(f.read(s, *target));
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.pos(), 0u);
    EXPECT_EQ(0, std::memcmp(target.get(), before.get(), sizeof(R)));
}

TEST(RecordIo, EveryRecordRoundTripsByteExact) {
    check_round_trip(SW_IO(scale_param_rec), "scale_param_rec");
    check_round_trip(SW_IO(color_segment_rec), "color_segment_rec");
    check_round_trip(SW_IO(pair_rec), "pair_rec");
    check_round_trip(SW_IO(region_rec), "region_rec");
    check_round_trip(SW_IO(cord_rec), "cord_rec");
    check_round_trip(SW_IO(pk_cord_rec), "pk_cord_rec");
    check_round_trip(SW_IO(pk_list_entry), "pk_list_entry");
    check_round_trip(SW_IO(loop_param_rec), "loop_param_rec");
    check_round_trip(SW_IO(stem_rec), "stem_rec");
    check_round_trip(SW_IO(atom_rec), "atom_rec");
    check_round_trip(SW_IO(nuc_rec), "nuc_rec");
    check_round_trip(SW_IO(hbond_rec), "hbond_rec");
    check_round_trip(SW_IO(dihedral_rec), "dihedral_rec");
    check_round_trip(SW_IO(stack_pair_rec), "stack_pair_rec");
    check_round_trip(SW_IO(subset_rec), "subset_rec");
    check_round_trip(SW_IO(branch_rec), "branch_rec");
    check_round_trip(SW_IO(rot_segment_rec), "rot_segment_rec");
    check_round_trip(SW_IO(stem_group_rec), "stem_group_rec");
    check_round_trip(SW_IO(seg_group_rec), "seg_group_rec");
    check_round_trip(SW_IO(view_2d_rec), "view_2d_rec");
    check_round_trip(SW_IO(view_3d_rec), "view_3d_rec");
    check_round_trip(SW_IO(bpl_rec), "bpl_rec");
    check_round_trip(SW_IO(frame_rec), "frame_rec");
}

std::uint32_t le32(const std::vector<std::uint8_t>& b, size_t off) {
    return b[off] | b[off + 1] << 8 | b[off + 2] << 16 | std::uint32_t(b[off + 3]) << 24;
}

// Fields at their image offsets, decoded by hand from the bytes.
TEST(RecordIo, FieldsLandAtTheirOffsets) {
    pair_rec p{};
    p.base5 = 3;
    p.base3 = -2;
    p.voided = -300;
    byte_writer w;
    write_pair_rec(w, p);
    EXPECT_EQ(le32(w.data(), 0), 3u);
    EXPECT_EQ(le32(w.data(), 4), 0xfffffffeu);
    EXPECT_EQ(w.data()[16], 0xd4);  // -300 = 0xfed4
    EXPECT_EQ(w.data()[17], 0xfe);

    nuc_rec n{};
    n.base = 'G';
    n.atoms[1].pos[0] = 1.5f;  // 0x3fc00000
    n.role[48] = 7;
    byte_writer wn;
    write_nuc_rec(wn, n);
    EXPECT_EQ(wn.data()[15], 'G');
    EXPECT_EQ(le32(wn.data(), 24 + 96 + 8), 0x3fc00000u);
    EXPECT_EQ(wn.data()[5092 + 96], 7);

    static frame_rec f{};
    f.nstems = 5;
    f.view3d.axis = 'Y';
    f.view3d.depth_centre.value = -350;
    f.comment[483] = '!';
    byte_writer wf;
    write_frame_rec(wf, f);
    ASSERT_EQ(wf.size(), 282504u);
    EXPECT_EQ(le32(wf.data(), 49244), 5u);
    EXPECT_EQ(wf.data()[49464 + 316], 'Y');
    EXPECT_EQ(wf.data()[49464 + 284 + 4], 0xa2);  // -350 = 0xfea2
    EXPECT_EQ(wf.data()[49464 + 284 + 5], 0xfe);
    EXPECT_EQ(wf.data()[282503], '!');
}

TEST(RecordIo, ReaderNeverReadsPastItsEnd) {
    const std::uint8_t bytes[3] = {1, 2, 3};
    byte_reader b(bytes, sizeof bytes);
    EXPECT_EQ(b.i16(), 0x0201);
    EXPECT_EQ(b.i32(), 0);  // only one byte left
    EXPECT_FALSE(b.ok());
    EXPECT_EQ(b.u8(), 0);  // stays failed
    EXPECT_EQ(b.pos(), 2u);

    byte_reader empty(nullptr, 0);
    region_rec r{1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(read_region_rec(empty, r));
    EXPECT_EQ(r.stem, 6);
}

TEST(RecordIo, GeneratedSerialisersMatchRecords) {
    std::string out, err;
    const int rc = run_capture("/usr/bin/python3 " + source_dir() + "/tools/gen_record_io.py --check",
                               &out, &err);
    EXPECT_EQ(rc, 0) << out << err;
}

}  // namespace
