// Raster font display lists from an X font.
#include "graphics/raster_font.h"

#include <cstdio>
#include <cstdlib>

#include "graphics/gl_headers.h"

unsigned int fontoffset = 0;

const char* const raster_font_name = "-adobe-helvetica-bold-o-normal--14-140-75-75-p-82-iso10646-1";
const char* const raster_font_fallback = "fixed";

// The status starts as no_font, so when none of the names loads, the early return reports that
// with an empty name.
raster_font_result load_raster_font(Display* dpy, const std::vector<std::string>& names) {
    raster_font_result r;
    XFontStruct* font = nullptr;
    for (const std::string& name : names) {
        font = XLoadQueryFont(dpy, name.c_str());
        if (font) {
            r.name = name;
            break;
        }
    }
    if (!font) return r;
    r.first = static_cast<int>(font->min_char_or_byte2);
    r.last = static_cast<int>(font->max_char_or_byte2);
    // Lists are reserved from code 0, not from the first glyph, so that base + c needs no
    // correction. A font covering 32 to 255 takes 256 lists, and its first glyph goes to base +
    // 32.
    r.base = glGenLists(r.last + 1);
    if (r.base == 0) {
        r.status = raster_font_result::no_lists;
    } else {
        glXUseXFont(font->fid, r.first, r.last - r.first + 1, r.base + r.first);
        // Mesa flags GL_OUT_OF_MEMORY for codes without a glyph; the lists
        // of the real glyphs are made and draw.
        while (glGetError() != GL_NO_ERROR) {
        }
        r.status = raster_font_result::ok;
    }
    // Reached with or without lists; once glXUseXFont has built them they no longer need the X
    // font.
    XFreeFont(dpy, font);
    return r;
}

void makeRasterFont(Display* dpy) {
    const raster_font_result r = load_raster_font(dpy, {raster_font_name, raster_font_fallback});
    if (r.status == raster_font_result::no_font) {
        std::fprintf(stderr, "no font found: neither %s nor %s\n", raster_font_name,
                     raster_font_fallback);
        std::exit(1);
    }
    if (r.status == raster_font_result::no_lists) {
        std::fprintf(stderr, "out of display lists; first = %d,last = %d\n", r.first, r.last);
        std::exit(1);
    }
    // Set only after both failure exits, so code that runs after this call has a valid list base.
    fontoffset = r.base;
}
