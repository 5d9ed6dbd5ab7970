// The bare cost of a PDB file: its atoms read into records and written
// again through the writers' line builder (other lines copied), by a
// process that links the file units only. batch_bench runs it.
//
//     bare_pdb_writer IN.pdb OUT.pdb
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/file_io.h"
#include "model/pdb_writer.h"

namespace {

// A decimal or hybrid-36 number of a column.
long column_number(const std::string& t) {
    size_t k = 0;
    while (k < t.size() && t[k] == ' ') k++;
    if (k == t.size() || t[k] == '-' || (t[k] >= '0' && t[k] <= '9')) return std::atol(t.c_str());
    const bool upper = t[k] >= 'A' && t[k] <= 'Z';
    long v = 0, span = 26, first = 10;
    for (size_t j = 1; j < t.size(); j++) {
        span *= 36;
        first *= 36;
    }
    for (char c : t) v = v * 36 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    long dec = 1;
    for (size_t j = 0; j < t.size(); j++) dec *= 10;
    return v - first + dec + (upper ? 0 : span);
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    size_t k = 0;
    while (k < s.size() && s[k] == ' ') k++;
    return s.substr(k);
}

// Columns first..first+width-1 (0-based first) of a line.
std::string field(const char* line, int first, int width) { return std::string(line + first, size_t(width)); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    std::string text;
    if (!read_file(argv[1], &text)) return 1;
    std::string o;
    o.reserve(text.size());
    size_t p = 0;
    while (p < text.size()) {
        size_t e = text.find('\n', p);
        if (e == std::string::npos) e = text.size();
        const char* l = text.data() + p;
        const size_t n = e - p;
        if (n < 54 || (std::strncmp(l, "ATOM", 4) != 0 && std::strncmp(l, "HETATM", 6) != 0)) {
            o.append(l, n);
            o += '\n';
            p = e + 1;
            continue;
        }
        std::string name = field(l, 12, 5);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        float xyz[3];
        for (int c = 0; c < 3; c++) {
            char num[9] = {};
            std::memcpy(num, l + 30 + 8 * c, 8);
            xyz[c] = std::strtof(num, nullptr);
        }
        append_pdb_atom_line(&o, trimmed(field(l, 0, 6)).c_str(), int(column_number(field(l, 6, 5))), name,
                             trimmed(field(l, 17, 3)), l[21], int(column_number(field(l, 22, 4))), xyz);
        p = e + 1;
    }
    std::string err;
    return write_file_atomic(argv[2], o, &err) ? 0 : 1;
}
