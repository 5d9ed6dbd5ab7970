// Atoms and residues of a sequence's model in each output flavour.
#include "modelling/pdb_capacity.h"

#include "model/pdb_writer.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/build3d/reference_data.h"
#include "modelling/tinker_pdb_writer.h"

namespace {

// Tells before a build whether a sequence's model can be numbered in the chosen PDB output, by
// adding up the atoms of each nucleotide's form and comparing the totals with the writer's limits.
constexpr int BATCH_TINKER = 0, BATCH_MSI = 1;

}  // namespace

std::string pdb_capacity_fault(const std::string& sequence, int pdb_type) {
    const int n = int(sequence.size());
    // Returns before n - 1 could give a negative ion count.
    if (n == 0) return std::string();
    long atoms = 0;
    if (pdb_type == BATCH_TINKER) {
        for (int i = 1; i <= n; i++) {
            const int form = tinker_pdb_form(sequence[size_t(i - 1)], i, 1, n, n);
            // A letter without a form gives a negative index and adds no atoms.
            if (form >= 0) atoms += tinker_form_atom_count(form);
        }
        // The Tinker check counts nucleotides only, with no counter ions, and does not need the
        // reference data.
        const std::string why = tinker_pdb_capacity_fault(atoms, n);
        if (why.empty()) return why;
        return "The model cannot be written as a Tinker PDB file: " + why;
    }
    // Must come before refnuc is read below.
    if (!load_ref_data()) return "The reference nucleotides cannot be read.";
    for (int i = 1; i <= n; i++) {
        const int r = ref_form_index(sequence[size_t(i - 1)], i, n);
        if (r >= 0) atoms += refnuc[r].atom_count;
    }
    // One counter ion per phosphate, numbered after the nucleotides.
    const long ions = n - 1;
    const int type = pdb_type == BATCH_MSI ? PDB_TYPE_MSI : PDB_TYPE_STD;
    // Both limits must hold, and reaching one exactly still fits. Ten nucleotides bring 9 ions, so
    // 19 residues are compared.
    if (atoms + ions <= pdb_max_serial(type) && n + ions <= pdb_max_res_no(type))
        return std::string();
    return "The model cannot be written as a" + std::string(type == PDB_TYPE_MSI ? "n msi" : " standard") +
           " PDB file: its " + std::to_string(atoms + ions) + " atoms and " +
           std::to_string(n + ions) + " residues (with counter ions) are more than its columns number (" +
           std::to_string(pdb_max_serial(type)) + " atoms, " + std::to_string(pdb_max_res_no(type)) +
           " residues).";
}
