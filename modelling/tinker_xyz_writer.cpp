// Tinker XYZ file of a job with its counter ions.
#include "modelling/tinker_xyz_writer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "model/column_numbers.h"
#include "model/file_io.h"
#include "model/pdb_writer.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/tinker_run.h"

// Builds the coordinate text that a Tinker job starts from, placing one sodium ion by the
// phosphate of each nucleotide after the first in a segment, so a segment 1..5 gets four.
// mk_tinker_xyz_file converts the PDB file through run_pdbxyz, appends the ions chain by chain,
// corrects the atom total and then replaces the file in one step. get_xyz_atom_no stands apart and
// relies on the layout: a count line, then the atoms in number order.
int my_add_counter_ions(std::string* xyz, const std::vector<nuc_rec>& nucs,
                        const color_segment_rec* segs, int nsegs, int ion0) {
    int k = 0;
    for (int s = 0; s < nsegs; s++) {
        for (int i = segs[s].first + 1; i <= segs[s].last; i++) {
            // A skipped index uses up no ion number, so the numbering stays without gaps.
            if (i < 0 || size_t(i) >= nucs.size()) continue;
            const nuc_rec& n = nucs[i];
            const float* p = n.atoms[n.role[ROLE_P]].pos;
            const float* o1 = n.atoms[n.role[ROLE_O1P]].pos;
            const float* o2 = n.atoms[n.role[ROLE_O2P]].pos;
            float ion[3];
            counter_ion_position(p, o1, o2, ion);
            append_xyz_ion_line(xyz, ion0 + ++k, ion);
        }
    }
    return k;
}

void append_xyz_ion_line(std::string* xyz, int number, const float ion[3]) {
    char line[200];
    char* e = put_int(line, number, 6);
    // The copied lengths leave out the terminating zero, since the line's length comes from the
    // end pointer e.
    std::memcpy(e, "  Na+", 5);
    e += 5;
    for (int c = 0; c < 3; c++) e = put_fixed(e, ion[c], 12, 6);
    std::memcpy(e, "  2004\n", 7);
    xyz->append(line, size_t(e + 7 - line));
}

void set_xyz_atom_total(std::string* xyz, int total) {
    size_t eol = xyz->find('\n');
    // Without a line end the whole text counts as the first line. Otherwise the line end itself is
    // kept, so the atom lines stay in place.
    if (eol == std::string::npos) eol = xyz->size();
    char head[32];
    const char* head_end = put_int(head, total, 6);
    xyz->replace(0, eol, head, size_t(head_end - head));
}

int run_pdbxyz(const tinker_job& job, const char* trace, std::string* text, int* count) {
    const std::string xyz = tinker_job_file(job, ".tinker.xyz");
    // pdbxyz writes the next free version: an old file of this name would
    // be read in place of the new one.
    std::remove(xyz.c_str());
    std::string why;
    if (!run_tinker_program(job, "pdbxyz", {job.base + ".tinker.pdb", tinker_params(job)}, trace, &why)) {
        confirm_msg(why);
        return 0;
    }
    if (!read_file(xyz, text)) {
        confirm_msg("Tinker did not write the file '" + xyz + "'.");
        return 0;
    }
    *count = 0;
    if (std::sscanf(text->c_str(), "%d", count) != 1 || *count < 1 || text->find('\n') == std::string::npos) {
        confirm_msg("The file '" + xyz + "' has no atom count in line 1.");
        return 0;
    }
    // Ion lines are appended directly to this text, so without a final line end the first ion
    // would run into the last atom's line.
    if (text->back() != '\n') *text += '\n';
    return 1;
}

int mk_tinker_xyz_file(tinker_job& job) {
    const std::string xyz = tinker_job_file(job, ".tinker.xyz");
    std::string text;
    int count = 0;
    if (!run_pdbxyz(job, "PDB to XYZ without ions: %s\n", &text, &count)) return 0;
    // One ion per phosphate of every chain the PDB file holds.
    int ions = 0;
    for (const tinker_chain& c : tinker_job_chains(job)) {
        color_segment_rec one{};
        one.first = std::int16_t(c.first);
        one.last = std::int16_t(c.last);
        // The start number includes the ions of the chains before: with 100 atoms and 3 ions from
        // the first chain, the second chain's ions start at 104.
        ions += my_add_counter_ions(&text, c.frame->nucs, &one, 1, count + ions);
    }
    set_xyz_atom_total(&text, count + ions);  // title dropped
    std::string err;
    if (!write_file_atomic(xyz, text, &err)) {
        confirm_msg("Cannot write '" + xyz + "': " + err);
        return 0;
    }
    std::fprintf(stderr, "XYZ with ions: %s\n", xyz.c_str());
    // natoms leaves the ions out. Both counts change only after the file is written, so a failed
    // call keeps the old ones.
    job.natoms = count;
    job.nions = ions;
    return 1;
}

int get_xyz_atom_no(const std::string& xyz, const float pos[3], const nuc_rec& nuc, int n) {
    const int start = n == 1 ? 1 : nuc.atoms[nuc.role[ROLE_P]].serial;
    size_t p = 0;
    // Skips the count line and the atoms before start: for start 23, that is 23 lines, ending with
    // atom 22.
    for (int k = 0; k < start && p < xyz.size(); k++) {
        const size_t e = xyz.find('\n', p);
        p = e == std::string::npos ? xyz.size() : e + 1;
    }
    for (int k = 0; k < nuc.atom_count && p < xyz.size(); k++) {
        size_t e = xyz.find('\n', p);
        if (e == std::string::npos) e = xyz.size();
        const std::string line = xyz.substr(p, e - p);
        p = e + 1;
        int num;
        char nm[32];
        float x[3];
        // An unreadable line is passed over but still advances k, because the returned number
        // comes from the line's place and not from num.
        if (std::sscanf(line.c_str(), "%d%31s%f%f%f", &num, nm, &x[0], &x[1], &x[2]) != 5) continue;
        bool match = true;
        for (int c = 0; c < 3; c++)
            if (std::floor(100.0f * x[c]) != std::floor(100.0f * pos[c])) match = false;
        if (match) return start + k;
    }
    return -1;
}
