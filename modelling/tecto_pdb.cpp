// The tecto PDB writer.
#include "modelling/tecto_pdb.h"

#include <cstring>
#include <string>

#include "model/file_io.h"
#include "model/model_store.h"
#include "model/pdb_writer.h"
#include "model/text_format.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/tecto_assembly.h"

// Writes the assembly in slot C as one PDB text, with a TER line after each monomer's chain. The
// text is built whole in memory, so a monomer or coordinate that cannot be written stops the work
// before the file is touched. choice selects only the file name, such as TECTO.msi.pdb for 1; the
// atom lines do not depend on it. The pass also updates pos and rel of the atoms in the slot, and
// these changes remain when it stops early.
std::string tecto_pdb_file(int choice) {
    static const char* const flavour[3] = {"tinker", "msi", "std"};
    return choice >= 0 && choice <= 2 ? format("TECTO.%s.pdb", flavour[choice]) : std::string();
}

int make_pdbFileModelCDEF(int choice) {
    if (choice < 0 || choice > 2) return 0;
    if (!Model[2] || mono_count < 1 || nBPL[2] < mono_count + 1) {
        confirm_msg("NO Tecto Model!");
        return 0;
    }
    const std::string path = tecto_pdb_file(choice);
    std::string out;
    // Atom numbers run on through all chains and do not restart at a new monomer.
    int serial = 1;
    for (int k = 1; k <= mono_count; k++) {
        frame_t* f = &Model[2][k];
        if (f->sequence.empty() || f->nucs.size() < static_cast<std::size_t>(f->len) + 2) continue;
        // The letter follows the monomer number, so a skipped monomer leaves a gap: if 2 is
        // skipped, 3 still takes the third letter.
        const char chain = pdb_chain_letter(k - 1);
        if (chain == 0) {
            confirm_msg(format("The tecto PDB file has chain letters for %d monomers only.", k - 1));
            return 0;
        }
        for (int r = 1; r <= f->len; r++) {
            // The axes must be current before the loop below turns local coordinates into places.
            get_triads(f, r, 'V');
            nuc_rec& n = f->nucs[r];
            const char b = n.base;
            const std::string res = (b == 'A' || b == 'C' || b == 'G' || b == 'U') ? std::string(1, b) : " ";
            float c1p[3];
            std::memcpy(c1p, f->basepos(0, r), sizeof c1p);
            for (int a = 0; a < n.atom_count && a < MAX_NUC_ATOMS; a++) {
                atom_rec& at = n.atoms[a];
                // The triad atoms define the frame and keep their places, so
                // writing the file again gives the same numbers.
                const bool triad = a == n.triad_atom[0] || a == n.triad_atom[1] || a == n.triad_atom[2];
                for (int c = 0; c < 3; c++) {
                    if (triad) {
                        at.rel[c] = at.pos[c] - c1p[c];
                        continue;
                    }
                    // Local coordinates are weights on the three axes: loc (1,2,0) gives the first
                    // axis plus twice the second, added to the origin c1p.
                    at.rel[c] = at.loc[0] * n.axes[0][c] + at.loc[1] * n.axes[1][c] + at.loc[2] * n.axes[2][c];
                    at.pos[c] = c1p[c] + at.rel[c];
                }
                const std::string nm(at.name, strnlen(at.name, sizeof at.name));
                const std::string fault = pdb_point_fault(at.pos);
                if (!fault.empty()) {
                    confirm_msg(format("Monomer %d, nucleotide %d: atom %s has a coordinate that does not fit a PDB "
                                       "file: %s.",
                                       k, r, nm.c_str(), fault.c_str()));
                    return 0;
                }
                append_pdb_atom_line(&out, "ATOM", serial++, fix_atom_name(nm), res, chain, r, at.pos);
            }
        }
        out += "TER\n";
    }
    std::string err;
    if (!write_file_atomic(path, out, &err)) {
        confirm_msg("Cannot write the tecto PDB file '" + path + "': " + err);
        return 0;
    }
    return 1;
}
