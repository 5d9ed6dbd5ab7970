// Labels and entry parsers of the H-bond and dihedral constraints.
#include "modelling/constraint_labels.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string without_blanks(const std::string& s) {
    std::string o;
    for (char c : s)
        if (c != ' ' && c != '\t') o += c;
    return o;
}

std::string cased(std::string s, int (*to)(int)) {
    for (char& c : s) c = static_cast<char>(to(static_cast<unsigned char>(c)));
    return s;
}

// A decimal integer with an optional sign, small enough for any label.
bool read_int(const std::string& s, int* v) {
    std::size_t k = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (s.size() == k || s.size() - k > 9) return false;
    for (std::size_t i = k; i < s.size(); i++)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    *v = std::atoi(s.c_str());
    return true;
}

// A finite decimal number: digits, sign, point and exponent only (no hex,
// no "inf" or "nan").
bool read_real(const std::string& s, double* v) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '+' && c != '.' && c != 'e' && c != 'E')
            return false;
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    if (*end != '\0' || !std::isfinite(d)) return false;
    *v = d;
    return true;
}

}  // namespace

bool parse_hbond_entry(const std::string& text, hbond_entry* e) {
    const std::string s = without_blanks(text);
    const std::size_t c1 = s.find(':');
    if (c1 == std::string::npos) return false;
    const std::size_t dash = s.find('-', c1 + 1);
    if (dash == std::string::npos) return false;
    const std::size_t c2 = s.find(':', dash + 1);
    if (c2 == std::string::npos || c2 + 1 == s.size()) return false;
    if (!read_int(s.substr(0, c1), &e->n1) || !read_int(s.substr(dash + 1, c2 - dash - 1), &e->n2)) return false;
    e->atom1 = cased(s.substr(c1 + 1, dash - c1 - 1), std::toupper);
    e->atom2 = cased(s.substr(c2 + 1), std::toupper);
    return true;
}

std::string hbond_label(int n1, const std::string& atom1, int n2, const std::string& atom2) {
    return std::to_string(n1) + ":" + atom1 + "-" + std::to_string(n2) + ":" + atom2;
}

bool parse_dhc_entry(const std::string& text, bool motif, dhc_entry* e) {
    const std::string s = without_blanks(text);
    const std::size_t c1 = s.find(':');
    if (c1 == std::string::npos) return false;
    // A motif row carries the base letter between the number and the name.
    const std::size_t name = motif ? c1 + 3 : c1 + 1;
    if (name > s.size()) return false;
    const std::size_t c2 = s.find(':', name);
    if (c2 == std::string::npos) return false;
    if (!read_int(s.substr(0, c1), &e->n) || !read_real(s.substr(c2 + 1), &e->value)) return false;
    if (std::fabs(e->value) >= 1e6) return false;  // the label would not fit its field
    e->angle = cased(s.substr(name, c2 - name), std::tolower);
    e->letter = motif && c1 + 2 < s.size() && s[c1 + 2] == ':' ? s[c1 + 1] : 0;
    return true;
}

std::string dhc_label(int n, const std::string& angle, float value) {
    char v[64];
    std::snprintf(v, sizeof v, "%-5.1f", value);
    return std::to_string(n) + ":" + angle + ":" + v;
}
