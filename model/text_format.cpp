/*
 * Builds and shapes message text: format fills a fixed buffer that cuts longer results, wrap_lines
 * breaks lines to a width, and longest_line measures the result in bytes.
 */
#include "model/text_format.h"

#include <algorithm>

std::string format(const char* fmt, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

std::string wrap_lines(const std::string& text, int columns) {
    const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = text.size();
        std::string line = text.substr(start, end - start);
        while (line.size() > width) {
            // The search includes position `width` itself, so a full-width line can end at its
            // blank: "hello world" at width 5 cuts at 5 and leaves "world". A blank at position 0
            // is refused, since cutting there would emit an empty line.
            std::size_t cut = line.rfind(' ', width);
            const bool at_blank = cut != std::string::npos && cut > 0;
            if (!at_blank) cut = width;
            out += line.substr(0, cut) + '\n';
            line.erase(0, at_blank ? cut + 1 : cut);
        }
        out += line;
        if (last) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

int longest_line(const std::string& text) {
    std::size_t longest = 0, start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    return static_cast<int>(longest);
}
