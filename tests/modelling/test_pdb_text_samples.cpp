// The PDB atom lines of every sample model are the bytes printf's format
// gives: the writers' in-place number text changes no file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "build_fixtures.h"
#include "model/model_store.h"
#include "model/pdb_writer.h"
#include "support/test_support.h"

namespace {

std::string printf_line(const char* record, int serial, const std::string& name,
                        const std::string& res, char chain, int res_no, const float* xyz) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%-6s%5d %-5s%3s %c%4d%c   %8.3f%8.3f%8.3f\n", record, serial,
                  name.c_str(), res.c_str(), chain, res_no, ' ', xyz[0], xyz[1], xyz[2]);
    return buf;
}

}  // namespace

TEST(PdbTextSamples, EveryAtomOfEverySampleAsPrintf) {
    int checked = 0;
    for (const auto& e : std::filesystem::directory_iterator(source_dir() + "/samples/BPLfiles")) {
        ASSERT_TRUE(load_bpl_path(e.path().string())) << e.path();
        for (int fr = 0; fr < nBPL[0]; fr++) {
            frame_t& f = Model[0][fr];
            int serial = 0;
            for (int i = 1; i <= f.len; i++) {
                const nuc_rec& n = f.nucs[i];
                for (int a = 0; a < n.atom_count && a < MAX_NUC_ATOMS; a++) {
                    // Positions, their local coordinates and the rebuilt
                    // relative vectors: three kinds of value of real models.
                    for (const float* v : {n.atoms[a].pos, n.atoms[a].loc, n.atoms[a].rel}) {
                        const std::string name = fix_atom_name(n.atoms[a].name);
                        serial++;
                        ASSERT_EQ(printf_line("ATOM", serial, name, "G", 'A', i, v),
                                  pdb_atom_line("ATOM", serial, name, "G", 'A', i, v));
                        checked++;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 10000);
}
