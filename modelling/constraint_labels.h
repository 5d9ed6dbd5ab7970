// The text forms of the two constraint kinds: the labels the lists, the
// files and the Tinker key writer share, and the parsers of typed entries,
// file lines and labels. Blanks are dropped everywhere.
#pragma once

#include <string>

// An H-bond entry "n:atom-n:atom", atom names upper-cased.
struct hbond_entry {
    int n1 = 0, n2 = 0;
    std::string atom1, atom2;
};

// False when a ':', the '-' or the second ':' is missing, the second atom
// name is empty or a number is not a decimal integer.
bool parse_hbond_entry(const std::string& text, hbond_entry* entry);

// "%d:%s-%d:%s".
std::string hbond_label(int n1, const std::string& atom1, int n2, const std::string& atom2);

// A dihedral entry "n:angle:value", the angle name lower-cased.
struct dhc_entry {
    int n = 0;
    std::string angle;
    double value = 0;  // degrees
    char letter = 0;   // a motif row's base letter
};

// With `motif` the line is a motif row "n:letter:angle:value": the three
// characters after the number (':', the letter, ':') are passed over, the
// letter kept (0 when what stands there is no letter between colons). False
// when the ':' after the number or after the name is missing, the number is
// not a decimal integer or the value is not a decimal number below 10^6 in
// size.
bool parse_dhc_entry(const std::string& text, bool motif, dhc_entry* entry);

// "%d:%s:%-5.1f": the value left-justified in 5 with one decimal.
std::string dhc_label(int n, const std::string& angle, float value);
