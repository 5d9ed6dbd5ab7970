// Raster font for text in the GL views: one display list per character code.
#pragma once

#include <string>
#include <vector>

#include <X11/Xlib.h>

extern unsigned int fontoffset;  // list fontoffset + c draws character c

// The font of the GL views, and the one tried when the display lacks it.
extern const char* const raster_font_name;
extern const char* const raster_font_fallback;

struct raster_font_result {
    enum { ok, no_font, no_lists } status = no_font;
    std::string name;     // the font that was loaded
    int first = 0;        // first and last character codes of the font
    int last = 0;
    unsigned int base = 0;
};

// Loads the first of the fonts the display has into display lists of the
// current GLX context: list base + c draws character c, for c = first..last.
raster_font_result load_raster_font(Display* dpy, const std::vector<std::string>& names);

// Loads the views' font (or the fallback) and sets fontoffset. Without a font
// or display lists, one line on standard error and exit status 1.
void makeRasterFont(Display* dpy);
