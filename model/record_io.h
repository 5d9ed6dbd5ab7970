// Little-endian byte images of the records of records.h (int32, int16 and
// float 4/2/4 bytes, chars as bytes, pointer slots as 4-byte words), written
// and read field by field: the layout never depends on the host's structs.
// A read_<rec> call fails without consuming anything or touching the record
// when fewer than <rec>_image_size bytes remain.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/records.h"

// Appends little-endian values to a byte vector.
class byte_writer {
public:
    void u8(std::uint8_t v) { buf_.push_back(v); }
    void ch(char v) { buf_.push_back(static_cast<std::uint8_t>(v)); }
    void u32(std::uint32_t v) {
        for (int s = 0; s < 32; s += 8) buf_.push_back(static_cast<std::uint8_t>(v >> s));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void i16(std::int16_t v) {
        const auto u = static_cast<std::uint16_t>(v);
        buf_.push_back(static_cast<std::uint8_t>(u));
        buf_.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    void f32(float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        u32(u);
    }
    void zeros(std::size_t n) { buf_.insert(buf_.end(), n, 0); }
    void bytes(const void* p, std::size_t n) {
        const auto* c = static_cast<const std::uint8_t*>(p);
        buf_.insert(buf_.end(), c, c + n);
    }

    std::size_t size() const { return buf_.size(); }
    const std::vector<std::uint8_t>& data() const { return buf_; }
    std::vector<std::uint8_t>& data() { return buf_; }

private:
    std::vector<std::uint8_t> buf_;
};

// Reads little-endian values from a bounded buffer. A read past the end
// yields 0 and marks the reader failed; it never reads outside the buffer.
class byte_reader {
public:
    byte_reader(const void* data, std::size_t size)
        : p_(static_cast<const std::uint8_t*>(data)), size_(size) {}
    explicit byte_reader(const std::vector<std::uint8_t>& v) : byte_reader(v.data(), v.size()) {}

    bool has(std::size_t n) const { return !failed_ && n <= size_ - pos_; }
    bool fail() {
        failed_ = true;
        return false;
    }
    bool ok() const { return !failed_; }
    std::size_t pos() const { return pos_; }
    std::size_t remaining() const { return size_ - pos_; }

    std::uint8_t u8() { return take(1) ? p_[pos_ - 1] : 0; }
    char ch() { return static_cast<char>(u8()); }
    std::uint32_t u32() {
        if (!take(4)) return 0;
        const std::uint8_t* q = p_ + pos_ - 4;
        return std::uint32_t(q[0]) | std::uint32_t(q[1]) << 8 | std::uint32_t(q[2]) << 16 |
               std::uint32_t(q[3]) << 24;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::int16_t i16() {
        if (!take(2)) return 0;
        const std::uint8_t* q = p_ + pos_ - 2;
        return static_cast<std::int16_t>(std::uint16_t(q[0] | q[1] << 8));
    }
    float f32() {
        const std::uint32_t u = u32();
        float v;
        std::memcpy(&v, &u, 4);
        if (!(std::fabs(v) <= FLOAT_LIMIT) && odd_float_ == 0) odd_float_ = pos_;
        return v;
    }
    // Every float the model holds lies within this magnitude; a file that
    // holds another (a NaN, an infinity, a runaway value) is damaged.
    static constexpr float FLOAT_LIMIT = MAX_MODEL_FLOAT;
    // End offset of the first float read that is not finite or exceeds
    // FLOAT_LIMIT, 0 when there is none.
    std::size_t odd_float() const { return odd_float_; }
    bool skip(std::size_t n) { return take(n); }
    bool bytes(void* out, std::size_t n) {
        if (!take(n)) return false;
        std::memcpy(out, p_ + pos_ - n, n);
        return true;
    }

private:
    bool take(std::size_t n) {
        if (!has(n)) return fail();
        pos_ += n;
        return true;
    }

    const std::uint8_t* p_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::size_t odd_float_ = 0;
    bool failed_ = false;
};

// ---- generated declarations (tools/gen_record_io.py) ----
constexpr std::size_t scale_param_rec_image_size = 12;
void write_scale_param_rec(byte_writer& w, const scale_param_rec& r);
bool read_scale_param_rec(byte_reader& b, scale_param_rec& r);
constexpr std::size_t color_segment_rec_image_size = 40;
void write_color_segment_rec(byte_writer& w, const color_segment_rec& r);
bool read_color_segment_rec(byte_reader& b, color_segment_rec& r);
constexpr std::size_t pair_rec_image_size = 28;
void write_pair_rec(byte_writer& w, const pair_rec& r);
bool read_pair_rec(byte_reader& b, pair_rec& r);
constexpr std::size_t region_rec_image_size = 24;
void write_region_rec(byte_writer& w, const region_rec& r);
bool read_region_rec(byte_reader& b, region_rec& r);
constexpr std::size_t cord_rec_image_size = 16;
void write_cord_rec(byte_writer& w, const cord_rec& r);
bool read_cord_rec(byte_reader& b, cord_rec& r);
constexpr std::size_t pk_cord_rec_image_size = 120;
void write_pk_cord_rec(byte_writer& w, const pk_cord_rec& r);
bool read_pk_cord_rec(byte_reader& b, pk_cord_rec& r);
constexpr std::size_t pk_list_entry_image_size = 8;
void write_pk_list_entry(byte_writer& w, const pk_list_entry& r);
bool read_pk_list_entry(byte_reader& b, pk_list_entry& r);
constexpr std::size_t loop_param_rec_image_size = 3420;
void write_loop_param_rec(byte_writer& w, const loop_param_rec& r);
bool read_loop_param_rec(byte_reader& b, loop_param_rec& r);
constexpr std::size_t stem_rec_image_size = 3672;
void write_stem_rec(byte_writer& w, const stem_rec& r);
bool read_stem_rec(byte_reader& b, stem_rec& r);
constexpr std::size_t atom_rec_image_size = 96;
void write_atom_rec(byte_writer& w, const atom_rec& r);
bool read_atom_rec(byte_reader& b, atom_rec& r);
constexpr std::size_t nuc_rec_image_size = 5204;
void write_nuc_rec(byte_writer& w, const nuc_rec& r);
bool read_nuc_rec(byte_reader& b, nuc_rec& r);
constexpr std::size_t hbond_rec_image_size = 52;
void write_hbond_rec(byte_writer& w, const hbond_rec& r);
bool read_hbond_rec(byte_reader& b, hbond_rec& r);
constexpr std::size_t dihedral_rec_image_size = 56;
void write_dihedral_rec(byte_writer& w, const dihedral_rec& r);
bool read_dihedral_rec(byte_reader& b, dihedral_rec& r);
constexpr std::size_t stack_pair_rec_image_size = 8;
void write_stack_pair_rec(byte_writer& w, const stack_pair_rec& r);
bool read_stack_pair_rec(byte_reader& b, stack_pair_rec& r);
constexpr std::size_t subset_rec_image_size = 9844;
void write_subset_rec(byte_writer& w, const subset_rec& r);
bool read_subset_rec(byte_reader& b, subset_rec& r);
constexpr std::size_t branch_rec_image_size = 1212;
void write_branch_rec(byte_writer& w, const branch_rec& r);
bool read_branch_rec(byte_reader& b, branch_rec& r);
constexpr std::size_t rot_segment_rec_image_size = 200;
void write_rot_segment_rec(byte_writer& w, const rot_segment_rec& r);
bool read_rot_segment_rec(byte_reader& b, rot_segment_rec& r);
constexpr std::size_t stem_group_rec_image_size = 84;
void write_stem_group_rec(byte_writer& w, const stem_group_rec& r);
bool read_stem_group_rec(byte_reader& b, stem_group_rec& r);
constexpr std::size_t seg_group_rec_image_size = 804;
void write_seg_group_rec(byte_writer& w, const seg_group_rec& r);
bool read_seg_group_rec(byte_reader& b, seg_group_rec& r);
constexpr std::size_t view_2d_rec_image_size = 176;
void write_view_2d_rec(byte_writer& w, const view_2d_rec& r);
bool read_view_2d_rec(byte_reader& b, view_2d_rec& r);
constexpr std::size_t view_3d_rec_image_size = 336;
void write_view_3d_rec(byte_writer& w, const view_3d_rec& r);
bool read_view_3d_rec(byte_reader& b, view_3d_rec& r);
constexpr std::size_t bpl_rec_image_size = 68;
void write_bpl_rec(byte_writer& w, const bpl_rec& r);
bool read_bpl_rec(byte_reader& b, bpl_rec& r);
constexpr std::size_t frame_rec_image_size = 282504;
void write_frame_rec(byte_writer& w, const frame_rec& r);
bool read_frame_rec(byte_reader& b, frame_rec& r);
constexpr std::size_t pairing_word_image_size = 20;
void write_pairing_word(byte_writer& w, const pairing_word& r);
bool read_pairing_word(byte_reader& b, pairing_word& r);
constexpr std::size_t mono_rec_image_size = 68;
void write_mono_rec(byte_writer& w, const mono_rec& r);
bool read_mono_rec(byte_reader& b, mono_rec& r);
constexpr std::size_t tecto_hdr_rec_image_size = 56;
void write_tecto_hdr_rec(byte_writer& w, const tecto_hdr_rec& r);
bool read_tecto_hdr_rec(byte_reader& b, tecto_hdr_rec& r);
// ---- end of generated declarations ----
