// Fixed-column number text by integer arithmetic.
#include "model/column_numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

const double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
const std::uint64_t kIntPow10[] = {1,      10,      100,      1000,      10000,
                                   100000, 1000000, 10000000, 100000000, 1000000000};

// Decimal digits of v, backwards from end; returns the first digit.
char* digits_back(char* end, std::uint64_t v) {
    do {
        *--end = char('0' + v % 10);
        v /= 10;
    } while (v);
    return end;
}

// The text of [first, last) right-justified in `width` columns at out.
char* pad_copy(char* out, const char* first, const char* last, int width) {
    const long n = last - first;
    for (long k = n; k < width; k++) *out++ = ' ';
    std::memcpy(out, first, size_t(n));
    return out + n;
}

}  // namespace

char* put_fixed(char* out, float v, int width, int decimals) {
    // A float times 10^d (d <= 9) needs at most 24 + 21 bits: the product is
    // exact in a double, so rounding it once rounds the float's true value
    // as printf does (to nearest, ties to even in the default mode).
    const double scaled = std::fabs(double(v)) * kPow10[decimals];
    if (!std::isfinite(scaled) || scaled >= 9.0e18) {
        char buf[400];
        const int n = std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, double(v));
        std::memcpy(out, buf, size_t(n));
        return out + n;
    }
    const std::uint64_t r = std::uint64_t(std::nearbyint(scaled));
    char buf[48];
    char* const end = buf + sizeof buf;
    char* p = end;
    if (decimals > 0) {
        std::uint64_t frac = r % kIntPow10[decimals];
        for (int k = 0; k < decimals; k++) {
            *--p = char('0' + frac % 10);
            frac /= 10;
        }
        *--p = '.';
    }
    p = digits_back(p, r / kIntPow10[decimals]);
    if (std::signbit(v)) *--p = '-';  // printf keeps the sign of -0 and of values rounded to 0
    return pad_copy(out, p, end, width);
}

char* put_int(char* out, long v, int width) {
    char buf[24];
    char* const end = buf + sizeof buf;
    const std::uint64_t mag = v < 0 ? 0 - std::uint64_t(v) : std::uint64_t(v);
    char* p = digits_back(end, mag);
    if (v < 0) *--p = '-';
    return pad_copy(out, p, end, width);
}

long hybrid36_max(int width) {
    long span = 26;
    for (int k = 1; k < width; k++) span *= 36;
    return long(kIntPow10[width]) - 1 + 2 * span;
}

bool put_hybrid36(char* out, long v, int width) {
    if (v < 0 || v > hybrid36_max(width)) return false;
    const long decimal_end = long(kIntPow10[width]);
    if (v < decimal_end) {
        put_int(out, v, width);
        return true;
    }
    long span = 26, first = 10;  // values per letter range; 'A' as a base-36 digit
    for (int k = 1; k < width; k++) {
        span *= 36;
        first *= 36;
    }
    long x = v - decimal_end;
    const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (x >= span) {
        x -= span;
        digits = "0123456789abcdefghijklmnopqrstuvwxyz";
    }
    x += first;
    for (int k = width - 1; k >= 0; k--) {
        out[k] = digits[x % 36];
        x /= 36;
    }
    return true;
}

char* put_left(char* out, const std::string& s, int width) {
    std::memcpy(out, s.data(), s.size());
    out += s.size();
    for (int k = int(s.size()); k < width; k++) *out++ = ' ';
    return out;
}

char* put_right(char* out, const std::string& s, int width) {
    return pad_copy(out, s.data(), s.data() + s.size(), width);
}
