// Number text of fixed-column files (PDB, Tinker XYZ), written in place by
// integer arithmetic: the bytes printf's "%*.*f" and "%*d" give, and the
// hybrid-36 form of serials and residue numbers too wide for their columns.
#pragma once

#include <string>

// printf("%*.*f", width, decimals, double(v)) at out (decimals 0..9);
// returns the end. Wider values run on past `width`, as printf's do.
char* put_fixed(char* out, float v, int width, int decimals);

// printf("%*d", width, v) at out; returns the end.
char* put_int(char* out, long v, int width);

// Largest number that hybrid-36 holds in 4 or 5 columns: 10^width - 1 in
// decimal, then A000.. (upper case) and a000.. (lower case) in base 36.
long hybrid36_max(int width);

// v in `width` (4 or 5) columns: "%*d" up to 10^width - 1, then hybrid-36.
// 0 <= v <= hybrid36_max(width), else false and nothing written.
bool put_hybrid36(char* out, long v, int width);

// `s` left-justified in at least `width` columns ("%-*s").
char* put_left(char* out, const std::string& s, int width);
// `s` right-justified in at least `width` columns ("%*s").
char* put_right(char* out, const std::string& s, int width);
