// Tinker input of the tecto assembly.
#include "modelling/tecto_refine.h"

#include <cstdio>

#include "model/file_io.h"
#include "model/pdb_reader.h"
#include "model/pdb_writer.h"
#include "model/ui_hooks.h"
#include "modelling/tecto_pdb.h"
#include "modelling/tinker_job.h"
#include "modelling/tinker_xyz_writer.h"

// Builds Tinker input for the assembly: the PDB file is written, pdbxyz converts it, and the ion
// lines go behind its atoms. The PDB text, read before pdbxyz runs, later supplies the phosphate
// positions. The atom count from pdbxyz is the base of the ion numbers, so the total in the first
// line can be set only after the ions are counted.
int add_counter_ionsCDEF(std::string* xyz, const std::string& pdb, int count) {
    float p[3] = {0, 0, 0}, o1p[3] = {0, 0, 0};
    bool have_p = false, have_o1p = false;
    int ions = 0;
    for (const std::string& line : split_lines(pdb)) {
        if (line.compare(0, 4, "ATOM") != 0) continue;
        const std::string name = get_atom_name(line);
        // The O2P line completes a phosphate and triggers the ion, so P and O1P have to come
        // earlier in the text.
        if (name == "P") {
            get_pdb_coords(line, p);
            have_p = true;
        } else if (name == "O1P") {
            get_pdb_coords(line, o1p);
            have_o1p = true;
        } else if (name == "O2P" && have_p && have_o1p) {
            float o2p[3], ion[3];
            get_pdb_coords(line, o2p);
            counter_ion_position(p, o1p, o2p, ion);
            // With count 500 the first ion gets number 501.
            append_xyz_ion_line(xyz, count + ++ions, ion);
        }
    }
    std::fprintf(stderr, "ion_cnt = %d\n", ions);
    return ions;
}

int mk_tinker_xyz_fileModelCDEF() {
    tinker_job job = tinker_job_for(nullptr, "TECTO");
    std::string xyz, pdb;
    int count = 0;
    if (!read_file(tinker_job_file(job, ".tinker.pdb"), &pdb)) {
        confirm_msg("Cannot read the file 'TECTO.tinker.pdb'.");
        return 0;
    }
    if (!run_pdbxyz(job, "%s\n", &xyz, &count)) return 0;
    const int ions = add_counter_ionsCDEF(&xyz, pdb, count);
    set_xyz_atom_total(&xyz, count + ions);
    std::string err;
    const std::string path = tinker_job_file(job, ".tinker.xyz");
    if (!write_file_atomic(path, xyz, &err)) {
        confirm_msg("Cannot write '" + path + "': " + err);
        return 0;
    }
    return 1;
}

// The && keeps pdbxyz from running on an old PDB file when the new one could not be written.
int refineGlobal3DmodelCDEF() { return make_pdbFileModelCDEF(0) && mk_tinker_xyz_fileModelCDEF() ? 1 : 0; }
