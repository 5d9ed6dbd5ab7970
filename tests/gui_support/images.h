// Screenshots: X window dumps (xwd) read into RGB images, written as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct rgb { std::uint8_t r, g, b; };

struct rgb_image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> data;  // r, g, b per pixel, rows top to bottom
    rgb at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {data[i], data[i + 1], data[i + 2]};
    }
};

// Reads a ZPixmap TrueColor dump as xwd writes it. On failure returns false
// with the reason in *error.
bool read_xwd(const std::string& path, rgb_image* image, std::string* error);

// Writes an 8-bit RGB PNG (stored deflate blocks, no compression library).
bool write_png(const std::string& path, const rgb_image& image);

// Keeps the image as screenshots/<name>.png in the test output, to be looked
// at after a run.
bool keep_screenshot(const std::string& name, const rgb_image& image);

// Fraction of the pixels that differ between two shots of one window; 0
// when their sizes differ or they are empty.
double fraction_changed(const rgb_image& a, const rgb_image& b);

// Fraction of the pixels of the rectangle whose colour is within tol of c.
double fraction_near(const rgb_image& image, int x0, int y0, int x1, int y1, rgb c, int tol = 8);

// Fraction of the pixels that are not the black ground of a view.
double fraction_drawn(const rgb_image& image);

// Bounding box of the pixels whose r + g + b reaches min_sum (inclusive
// bounds); x0 > x1 when there is none.
struct pixel_box {
    int x0, y0, x1, y1;
};
pixel_box drawn_box(const rgb_image& image, int min_sum = 60);
