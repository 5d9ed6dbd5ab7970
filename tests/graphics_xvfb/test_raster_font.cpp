// The raster font's display lists in the start-up context.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/gl_context.h"
#include "graphics/gl_headers.h"
#include "graphics/raster_font.h"
#include "gui_support/xvfb_harness.h"
#include "shell/main_window.h"

namespace {

// Checks that the font's display lists exist and really draw, by running them in the program's own
// GL context. The fixture starts the window and makes its GLX context current first, because
// glIsList and glCallList act on the current context. The tests then look lists up as base plus
// character code, and lit_pixels turns one list into a pixel count that can be compared between
// characters.
class RasterFont : public ::testing::Test {
protected:
    void SetUp() override {
        start_program_window();
        ASSERT_TRUE(glXMakeCurrent(XtDisplay(main_window().glw01), XtWindow(main_window().glw01), glx_context));
    }
};

// Draws one list at the lower left of a cleared back buffer and counts the
// pixels it lit.
int lit_pixels(unsigned int list) {
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 64, 0, 64, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDrawBuffer(GL_BACK);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    // The colour has to be set before this call: glRasterPos latches the current colour, and
    // bitmaps are drawn with the latched one.
    glRasterPos2i(10, 10);
    glCallList(list);
    glFinish();
    std::vector<unsigned char> px(64 * 64 * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 64, 64, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    int lit = 0;
    // The drawing is white on black, so the red byte of a pixel is enough to tell whether it is
    // lit.
    for (std::size_t i = 0; i < px.size(); i += 3) lit += px[i] > 128;
    return lit;
}

}  // namespace

TEST_F(RasterFont, ListsCoverTheFontsCodesAndDrawTheirCharacters) {
    Display* dpy = XtDisplay(main_window().glw01);
    XFontStruct* font = XLoadQueryFont(dpy, raster_font_name);
    ASSERT_NE(nullptr, font) << "the views' font is installed (xfonts-75dpi)";
    const unsigned first = font->min_char_or_byte2, last = font->max_char_or_byte2;
    XFreeFont(dpy, font);

    ASSERT_NE(0u, fontoffset);
    for (unsigned c = first; c <= last; c++) EXPECT_TRUE(glIsList(fontoffset + c)) << c;
    EXPECT_EQ(GL_NO_ERROR, glGetError());
    EXPECT_GT(lit_pixels(fontoffset + 'W'), 20);
    EXPECT_GT(lit_pixels(fontoffset + 'i'), 0);
    EXPECT_LT(lit_pixels(fontoffset + 'i'), lit_pixels(fontoffset + 'W'));
    EXPECT_EQ(0, lit_pixels(fontoffset + ' '));
}

TEST_F(RasterFont, FallsBackToTheNextFontAndReportsNone) {
    Display* dpy = XtDisplay(main_window().glw01);
    raster_font_result r = load_raster_font(dpy, {"-no-such-font-*", raster_font_fallback});
    EXPECT_EQ(raster_font_result::ok, r.status);
    EXPECT_EQ("fixed", r.name);
    EXPECT_LE(r.first, 'A');
    EXPECT_GE(r.last, 'z');
    EXPECT_TRUE(glIsList(r.base + 'A'));

    // With no further name to fall back on, the load must report no_font.
    r = load_raster_font(dpy, {"-no-such-font-*"});
    EXPECT_EQ(raster_font_result::no_font, r.status);
}
