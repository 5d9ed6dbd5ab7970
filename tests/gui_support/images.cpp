// xwd reader and PNG writer for the screenshot tests.
#include "gui_support/images.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/test_support.h"

namespace {

// Turns xwd window dumps into RGB images, measures those images and writes them out as PNG.
// Reading checks the big-endian header before it touches the output image, then uses the colour
// masks to scale pixels to 8 bits per channel. Writing builds the PNG in memory from length, type,
// data and CRC chunks, with the pixels in uncompressed deflate blocks. The measuring functions
// work on the same top-to-bottom RGB bytes, so tests can compare shots without knowing the dump's
// layout.
std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Counts the zero bits below the mask's lowest set bit: 0xFF00 gives 8. The test for a zero mask
// keeps the loop from running forever.
int shift_of(std::uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        s++;
    }
    return s;
}

// Scales the masked field to 0..255 whatever its width: in a 5-bit field 31 becomes 255 and 16
// becomes 16 * 255 / 31 = 131. A zero mask returns early, as it would otherwise divide by zero.
std::uint8_t channel(std::uint32_t pixel, std::uint32_t mask) {
    if (!mask) return 0;
    const std::uint32_t v = (pixel & mask) >> shift_of(mask);
    const std::uint32_t max = mask >> shift_of(mask);
    return static_cast<std::uint8_t>(v * 255 / max);
}

std::uint32_t crc_table[256];
// Exists only so that its initialiser fills crc_table before the tests run; the value itself is
// not read.
[[maybe_unused]] bool crc_ready = [] {
    for (std::uint32_t n = 0; n < 256; n++) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        crc_table[n] = c;
    }
    return true;
}();

std::uint32_t crc32(const std::vector<std::uint8_t>& bytes, std::size_t from) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); i++) c = crc_table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// Appends one PNG chunk. The length counts the data alone, while the CRC covers type and data,
// which is why start is taken after the length has been written. type must have at least four
// characters.
void chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
    put32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    std::vector<std::uint8_t> crc_part(png.begin() + start, png.end());
    put32(png, crc32(crc_part, 0));
}

}  // namespace

bool read_xwd(const std::string& path, rgb_image* image, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    if (f.size() < 100) return fail("too short for a window dump header");
    std::uint32_t h[25];
    // The 25 header words take 100 bytes, which the size check above guarantees, and are read as
    // big-endian whatever the machine's own order.
    for (int i = 0; i < 25; i++) h[i] = be32(&f[i * 4]);
    const std::uint32_t header_size = h[0], version = h[1], format = h[2];
    const std::uint32_t width = h[4], height = h[5], byte_order = h[7];
    const std::uint32_t bpp = h[11], bytes_per_line = h[12], visual_class = h[13];
    const std::uint32_t red = h[14], green = h[15], blue = h[16], ncolors = h[19];
    if (version != 7) return fail("not a version 7 window dump");
    if (format != 2) return fail("not a ZPixmap dump");
    if (visual_class != 4 && visual_class != 5) return fail("not a TrueColor or DirectColor dump");
    if (bpp != 32 && bpp != 24) return fail("unsupported bits per pixel");
    // The pixels follow the header, whose stated size also covers the window name, and the colour
    // map of 12 bytes an entry.
    const std::size_t data_at = header_size + std::size_t(ncolors) * 12;
    // Bounding the size first keeps the 32-bit product in the next check small: at most 10000 * 4.
    if (width == 0 || height == 0 || width > 10000 || height > 10000) return fail("bad size");
    if (bytes_per_line < width * (bpp / 8)) return fail("bad line length");
    if (f.size() < data_at + std::size_t(bytes_per_line) * height) return fail("truncated pixel data");
    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    image->data.assign(std::size_t(width) * height * 3, 0);
    const int bytes = static_cast<int>(bpp / 8);
    for (std::uint32_t y = 0; y < height; y++) {
        // Steps by the dump's own line length, which may include padding, and not by width *
        // bytes.
        const std::uint8_t* row = &f[data_at + std::size_t(y) * bytes_per_line];
        for (std::uint32_t x = 0; x < width; x++) {
            const std::uint8_t* p = row + std::size_t(x) * bytes;
            std::uint32_t pixel = 0;
            for (int b = 0; b < bytes; b++) {
                // Puts the least significant byte first in either order. With LSBFirst, the bytes
                // 10 20 30 (hex) give 0x302010, and a red mask of 0xFF0000 then picks 0x30.
                const int k = byte_order == 0 ? b : bytes - 1 - b;  // 0: LSBFirst
                pixel |= std::uint32_t(p[k]) << (8 * b);
            }
            std::uint8_t* out = &image->data[(std::size_t(y) * width + x) * 3];
            out[0] = channel(pixel, red);
            out[1] = channel(pixel, green);
            out[2] = channel(pixel, blue);
        }
    }
    return true;
}

bool write_png(const std::string& path, const rgb_image& image) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    put32(ihdr, static_cast<std::uint32_t>(image.width));
    put32(ihdr, static_cast<std::uint32_t>(image.height));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
    chunk(png, "IHDR", ihdr);

    std::vector<std::uint8_t> raw;
    const std::size_t row_bytes = std::size_t(image.width) * 3;
    for (int y = 0; y < image.height; y++) {
        raw.push_back(0);  // filter: none
        raw.insert(raw.end(), image.data.begin() + y * row_bytes, image.data.begin() + (y + 1) * row_bytes);
    }
    // A zlib stream: two header bytes, the deflate blocks, then the Adler-32 sum of the
    // uncompressed bytes.
    std::vector<std::uint8_t> z = {0x78, 0x01};
    for (std::size_t at = 0; at < raw.size() || raw.empty();) {
        // A stored block holds at most 65535 bytes because its length field has 16 bits. A 640x480
        // image has 480 * 1921 = 922080 raw bytes, so it takes 14 full blocks and a last one of
        // 4590.
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        // The length and its complement go low byte first, unlike the big-endian numbers that
        // put32 writes.
        z.push_back(static_cast<std::uint8_t>(n & 0xFF));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
        z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
        // Empty data still needs one final block; without this break the loop would not end, as
        // its condition stays true.
        if (raw.empty()) break;
    }
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});

    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

double fraction_changed(const rgb_image& a, const rgb_image& b) {
    // Shots that can't be compared count as unchanged, so a test waiting for a change does not
    // take a resize for one.
    if (a.width != b.width || a.height != b.height || a.data.empty()) return 0.0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.data.size(); i += 3) {
        if (a.data[i] != b.data[i] || a.data[i + 1] != b.data[i + 1] || a.data[i + 2] != b.data[i + 2]) n++;
    }
    return static_cast<double>(n) / (a.data.size() / 3);
}

// The rectangle excludes x1 and y1 and is cut at the right and bottom edges. Only pixels inside
// the image enter the total: x from 60 to 70 in an image 64 wide counts 4 columns. x0 and y0 must
// not be negative, since at() does no range check. A rectangle with no pixels gives 0.
double fraction_near(const rgb_image& image, int x0, int y0, int x1, int y1, rgb c, int tol) {
    long hits = 0, all = 0;
    for (int y = y0; y < y1 && y < image.height; y++) {
        for (int x = x0; x < x1 && x < image.width; x++) {
            const rgb p = image.at(x, y);
            all++;
            if (std::abs(p.r - c.r) <= tol && std::abs(p.g - c.g) <= tol && std::abs(p.b - c.b) <= tol) hits++;
        }
    }
    return all ? double(hits) / all : 0.0;
}

double fraction_drawn(const rgb_image& image) {
    // Without this an empty image would come out as 1.0, fully drawn.
    if (image.data.empty()) return 0.0;
    return 1.0 - fraction_near(image, 0, 0, image.width, image.height, rgb{0, 0, 0}, 8);
}

pixel_box drawn_box(const rgb_image& img, int min_sum) {
    // Starts inside out, so the first matching pixel sets all four bounds, and with no match x0 >
    // x1 remains for any image.
    pixel_box b{img.width, img.height, -1, -1};
    for (int y = 0; y < img.height; y++) {
        for (int x = 0; x < img.width; x++) {
            const rgb p = img.at(x, y);
            if (p.r + p.g + p.b < min_sum) continue;
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x);
            b.y1 = std::max(b.y1, y);
        }
    }
    return b;
}

bool keep_screenshot(const std::string& name, const rgb_image& image) {
    // The result is ignored because the directory usually exists already; if it can't be made,
    // write_png fails to open its file and returns false.
    mkdir((output_dir() + "/screenshots").c_str(), 0755);
    return write_png(output_dir() + "/screenshots/" + name + ".png", image);
}
