// Generates the sample PDB files of the sample tree: the model of the sample
// BPLfiles/hairpin.bpl as built by the BPL load chain, written once per PDB
// flavour into PDBfiles/<flavour>/hairpin_stem6.<ext>.pdb, so that every
// PDB loader has a file to read. The Tinker and standard files come from
// the program's own writers; the MSI file holds the atoms under their
// BIOSYM names as the reference forms hold them (what the MSI loader reads
// unconverted), the AMBER file under the AMBER names of the atom-name table
// (5' hydrogen H5T first, 3' hydrogen H3T last, as AMBER files order them).
// Every file is then loaded back; the tool fails when one does not load.
// Run it again after a change of the 3D build:
//
//   make_sample_pdbs <residue folder> <sample folder>
//
// The residue folder gets the reference-data files when it lacks them.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/dir_paths.h"
#include "model/file_io.h"
#include "model/model_store.h"
#include "model/pdb_convert.h"
#include "model/pdb_reader.h"
#include "model/pdb_writer.h"
#include "model/ui_hooks.h"
#include "modelling/bpl_load.h"
#include "modelling/pdb_loader.h"
#include "modelling/tinker_job.h"
#include "modelling/tinker_pdb_writer.h"

namespace {

const char* const BASE = "hairpin_stem6";

// The frame's atoms (positions as the writers last refreshed them) as one
// chain A without counter ions: under their BIOSYM names as the reference
// forms hold them, residues named by their base (the file the MSI loader
// reads as it stands), or under their AMBER names, residues named R<base>
// with 5 or 3 at the chain ends.
std::string named_atoms_text(const frame_t& f, bool amber) {
    std::string out;
    int serial = 0;
    for (int r = 1; r <= f.len; r++) {
        const nuc_rec& n = f.nucs[r];
        struct named {
            std::string name;
            const float* pos;
        };
        std::vector<named> atoms;
        for (int a = 0; a < n.atom_count && a < MAX_NUC_ATOMS; a++) {
            const std::string biosym(n.atoms[a].name, strnlen(n.atoms[a].name, sizeof n.atoms[a].name));
            atoms.push_back({amber ? get_new_name_amber(biosym) : biosym, n.atoms[a].pos});
        }
        std::string res(1, n.base);
        if (amber) {
            // A residue starts at its P (or the 5' H5T) and the chain ends at H3T.
            std::stable_partition(atoms.begin(), atoms.end(),
                                  [](const named& x) { return x.name == "H5T" || x.name == "P"; });
            std::stable_partition(atoms.begin(), atoms.end(), [](const named& x) { return x.name != "H3T"; });
            res = "R" + res + (r == 1 ? "5" : r == f.len ? "3" : "");
        }
        for (const named& x : atoms) {
            const std::string field = x.name.size() < 4 ? " " + x.name : x.name;
            append_pdb_atom_line(&out, "ATOM", ++serial, field, res, 'A', r, x.pos);
        }
    }
    return out + "TER\n";
}

bool fail(const std::string& why) {
    std::fprintf(stderr, "make_sample_pdbs: %s\n", why.c_str());
    return false;
}

bool write_samples(const std::string& out) {
    // The Tinker writer takes its atom names from the conversion table.
    if (!mk_pdb_conversion_table()) return fail("the atom-name table could not be built");
    if (!load_BPL_path(0, out + "/BPLfiles/hairpin.bpl") || !current_frame(0) || !current_frame(0)->has_3D)
        return fail("the sample hairpin.bpl could not be built");
    frame_t* f = current_frame(0);
    const std::string dir = out + "/PDBfiles";
    mkdir(dir.c_str(), 0755);
    for (const char* flavour : {"tinker", "msi", "standard", "amber"}) mkdir((dir + "/" + flavour).c_str(), 0755);

    color_segment_rec whole{};
    whole.first = 1;
    whole.last = static_cast<std::int16_t>(f->len);
    tinker_job job = tinker_job_for(f, BASE);
    job.folder = dir + "/tinker";
    job.segments = {whole};
    setup_utils_tinker(f);
    if (!mk_pdb_file(job)) return fail("the Tinker PDB file could not be written");
    const std::string base = std::string("/") + BASE;
    if (!mk_biosym_pdb_file(dir + "/standard" + base + ".std.pdb", f, &whole, 1, PDB_TYPE_STD))
        return fail("the standard PDB file could not be written");
    std::string err;
    if (!write_file_atomic(dir + "/msi" + base + ".msi.pdb", named_atoms_text(*f, false), &err) ||
        !write_file_atomic(dir + "/amber" + base + ".amber.pdb", named_atoms_text(*f, true), &err)) {
        return fail(err);
    }

    // Every file loads into model B as the program's sample lists load it.
    const struct {
        int type;
        std::string name;
    } written[] = {{PDB_TINKER, std::string(BASE) + ".tinker.pdb"},
                   {PDB_MSI, std::string(BASE) + ".msi.pdb"},
                   {PDB_STANDARD, std::string(BASE) + ".std.pdb"},
                   {PDB_AMBER, std::string(BASE) + ".amber.pdb"}};
    for (const auto& w : written) {
        pdbfile_type = w.type;
        pdb_file.status = 1;
        pdb_file.directory = out;
        loading_model = 1;
        delete_model(1);
        if (!get_pdbFile(w.name) || !current_frame(1) || current_frame(1)->len != f->len)
            return fail("the written file '" + w.name + "' does not load");
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_sample_pdbs <residue folder> <sample folder>\n");
        return 1;
    }
    REFNUCDIR = argv[1];
    interactive_mode_flag = 0;
    return write_samples(argv[2]) ? 0 : 1;
}
