// Fixed-column number text: byte for byte what printf gives, and hybrid-36.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "model/column_numbers.h"

namespace {

std::string fixed_text(float v, int width, int decimals) {
    char buf[512];
    const char* end = put_fixed(buf, v, width, decimals);
    return std::string(buf, size_t(end - buf));
}

std::string printf_text(float v, int width, int decimals) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, double(v));
    return buf;
}

// Every value at the writers' widths (and a few others) against printf.
void expect_as_printf(float v) {
    static const int forms[][2] = {{8, 3}, {12, 6}, {1, 0}, {5, 1}, {10, 9}};
    for (const auto& f : forms)
        ASSERT_EQ(printf_text(v, f[0], f[1]), fixed_text(v, f[0], f[1]))
            << "value " << double(v) << " as %" << f[0] << "." << f[1] << "f";
}

}  // namespace

TEST(ColumnNumbers, FixedEdgeCasesAsPrintf) {
    const float cases[] = {
        0.0f, -0.0f, 0.0004f, -0.0004f, 0.0005f, -0.0005f, 0.0015f, 1e-45f, -1e-45f,
        FLT_MIN, 0.5f, 1.5f, 2.5f, -2.5f,  // ties at 0 decimals: to even
        0.0625f, 0.1875f, -0.0625f,        // ties at 3 decimals
        0.0078125f, -0.0234375f,           // ties at 6 decimals
        9999.999f, 9999.9995f, -999.999f, -999.9995f, 12345.678f, -12345.678f, 99999.99f,
        1e7f, 16777216.0f, 1e15f, -1e18f, 1e19f, 3e38f, FLT_MAX, -FLT_MAX,
        std::nanf(""), -std::nanf(""), INFINITY, -INFINITY};
    for (float v : cases) expect_as_printf(v);
    EXPECT_EQ("  -0.000", fixed_text(-0.0f, 8, 3));
    EXPECT_EQ("  -0.000", fixed_text(-0.0004f, 8, 3));
    EXPECT_EQ("   0.062", fixed_text(0.0625f, 8, 3));
}

// Exact ties (v * 10^d ends in .5) and their neighbours: a tie at 3 decimals
// is an odd multiple of 1/16, at 6 decimals of 1/128.
TEST(ColumnNumbers, FixedTiesAndNeighboursAsPrintf) {
    for (const float step : {1.0f / 16, 1.0f / 128}) {
        for (int m = -20001; m <= 160001; m += 14) {  // odd multiples over the coordinate range
            const float tie = float(m) * step;
            if (std::fabs(tie) > 10000.0f) continue;
            expect_as_printf(tie);
            expect_as_printf(std::nextafter(tie, INFINITY));
            expect_as_printf(std::nextafter(tie, -INFINITY));
        }
    }
}

TEST(ColumnNumbers, FixedRandomValuesAsPrintf) {
    std::mt19937 gen(38);
    std::uniform_real_distribution<float> coord(-1000.0f, 10000.0f);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int k = 0; k < 30000; k++) {
        expect_as_printf(coord(gen));
        // Any bit pattern: every exponent, subnormals, NaN and infinity.
        const std::uint32_t b = bits(gen);
        float v;
        std::memcpy(&v, &b, sizeof v);
        expect_as_printf(v);
    }
}

TEST(ColumnNumbers, IntAsPrintf) {
    for (long v : {0L, 1L, -1L, 9L, 99999L, 100000L, -99999L, 123456789L, -2147483648L}) {
        for (int w : {1, 4, 5, 6}) {
            char want[64], got[64];
            std::snprintf(want, sizeof want, "%*ld", w, v);
            const char* end = put_int(got, v, w);
            EXPECT_EQ(std::string(want), std::string(got, size_t(end - got))) << v << " in " << w;
        }
    }
}

// Hybrid-36 as gemmi and cctbx read it: decimal, then A000.. in base 36 with
// upper-case digits, then a000.. with lower-case ones.
TEST(ColumnNumbers, Hybrid36) {
    struct row {
        long v;
        int width;
        const char* text;
    } rows[] = {
        {0, 5, "    0"},        {99999, 5, "99999"},       {100000, 5, "A0000"},
        {100001, 5, "A0001"},   {100035, 5, "A000Z"},      {100036, 5, "A0010"},
        {43770015, 5, "ZZZZZ"}, {43770016, 5, "a0000"},    {87440031, 5, "zzzzz"},
        {9999, 4, "9999"},      {10000, 4, "A000"},        {1223055, 4, "ZZZZ"},
        {1223056, 4, "a000"},   {2436111, 4, "zzzz"},
    };
    for (const row& r : rows) {
        char buf[8] = {};
        ASSERT_TRUE(put_hybrid36(buf, r.v, r.width)) << r.v;
        EXPECT_EQ(r.text, std::string(buf, size_t(r.width))) << r.v;
    }
    EXPECT_EQ(87440031L, hybrid36_max(5));
    EXPECT_EQ(2436111L, hybrid36_max(4));
    char buf[8];
    EXPECT_FALSE(put_hybrid36(buf, 87440032, 5));
    EXPECT_FALSE(put_hybrid36(buf, -1, 5));
}
