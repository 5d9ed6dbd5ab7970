// Tinker runs and read-back.
#include "modelling/tinker_readback.h"

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <unistd.h>
#include <fstream>
#include <vector>

#include "model/pdb_writer.h"
#include "model/ui_hooks.h"
#include "modelling/nucleotides.h"
#include "modelling/pdb_loader.h"
#include "modelling/tinker_run.h"

float rms_grad = 1.0f;

static bool file_exists(const std::string& path) {
    std::ifstream f(path);
    return bool(f);
}

static bool copy_file(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string err;
    return write_file_atomic(to, text, &err);
}

// Tinker's next free version of a file name: name, name_2, name_3, ...
static std::string next_version(const std::string& name) {
    if (!file_exists(name)) return name;
    for (int v = 2;; v++) {
        const std::string n = name + "_" + std::to_string(v);
        if (!file_exists(n)) return n;
    }
}

int run_tinker(const std::string& base, int type) {
    const std::string in = base + ".tinker.xyz";
    const std::string min_out = base + ".tinker.xyz_2";
    const std::string dyn_out = base + ".tinker.001";
    const std::vector<std::string> dyn_args = {min_out, "1000", "1.0", "1.0", "300", "1"};
    std::string out;
    if (type == 0) {
        char grad[32];
        std::snprintf(grad, sizeof grad, "%f", rms_grad);
        run_tinker_program("minimize", {in, grad}, "command = %s\n");
        out = min_out;
    } else if (type == 1) {
        run_tinker_program("minimize", {in, "1.0"}, "command1.0 = %s\n");
        if (!file_exists(min_out)) return 0;
        run_tinker_program("dynamic", dyn_args, "command1.1 = %s\n");
        out = dyn_out;
    } else if (type == 2) {
        run_tinker_program("minimize", {in, "1.0"}, "command2.0 = %s\n");
        if (!file_exists(min_out)) return 0;
        run_tinker_program("dynamic", dyn_args, "command2.1 = %s\n");
        if (!file_exists(dyn_out)) return 0;
        // The final minimisation is the result: the next version of the
        // coordinate file, after the first minimisation's.
        out = next_version(in);
        run_tinker_program("minimize", {dyn_out, "1.0"}, "command2.2 = %s\n");
    } else {
        return 0;
    }
    if (!file_exists(out)) return 0;
    std::fprintf(stderr, "command = cp %s %s\n", out.c_str(), in.c_str());
    if (!copy_file(out, in)) {
        confirm_msg("Cannot copy '" + out + "' to '" + in + "'.");
        return 0;
    }
    run_tinker_program("xyzpdb", {out}, "xyz to pdb command is %s\n");
    return 1;
}

namespace {

struct staged_atom {
    float pos[3];
};

}  // namespace

int recover_local_segment(frame_t* frame, const std::string& result, const std::string& base,
                          int mode) {
    if (!frame) return 0;
    if (mode != 1 || frame->branch_stem != 0) {
        confirm_msg("Only the whole-chain read-back is available.");
        return 0;
    }
    // The converted file is private to this read-back and removed after it.
    std::string tmpl = base + ".biosym.XXXXXX";
    const int fd = mkstemp(&tmpl[0]);
    if (fd < 0) {
        confirm_msg("Cannot create a work file for '" + base + "'.");
        return 0;
    }
    close(fd);
    const std::string conv = tmpl;
    struct remover {
        std::string path;
        ~remover() { std::remove(path.c_str()); }
    } cleanup{conv};
    if (!file_exists(result) || !tinkerPDB_to_biosymPDB(result, conv)) {
        confirm_msg("Refinement diverged!");
        return 0;
    }
    std::ifstream in(conv);
    if (!in) {
        confirm_msg("Refinement diverged!");
        return 0;
    }
    const int len = frame->len;
    if (len < 1 || frame->nucs.size() < size_t(len) + 1) return 0;
    std::vector<std::vector<staged_atom>> got(size_t(len) + 1);
    int cur = 1;
    bool seen_p = false, ended = false;
    std::string line;
    int lineno = 0;
    while (std::getline(in, line)) {
        lineno++;
        char rec[16] = "", serial[16] = "", name[16] = "";
        if (std::sscanf(line.c_str(), "%15s %15s %15s", rec, serial, name) < 1) continue;
        if (std::strcmp(rec, "TER") == 0) {
            ended = true;
            break;
        }
        if (std::strcmp(rec, "ATOM") != 0 && std::strcmp(rec, "HETATM") != 0) continue;
        if (std::strcmp(rec, "HETATM") == 0) continue;
        if (std::strcmp(name, "P") == 0) {
            if (seen_p || !got[cur].empty()) cur++;
            seen_p = true;
        }
        if (cur > len) {
            confirm_msg("The file '" + conv + "' holds more residues than the model (line " +
                        std::to_string(lineno) + ").");
            return 0;
        }
        staged_atom a;
        if (line.size() < 29 || std::sscanf(line.c_str() + 28, "%f%f%f", &a.pos[0], &a.pos[1],
                                            &a.pos[2]) != 3) {
            confirm_msg("The file '" + conv + "' has no coordinates in line " +
                        std::to_string(lineno) + ".");
            return 0;
        }
        if (got[cur].size() >= size_t(frame->nucs[cur].atom_count)) {
            confirm_msg("The file '" + conv + "' gives nucleotide " + std::to_string(cur) +
                        " more atoms than it has (line " + std::to_string(lineno) + ").");
            return 0;
        }
        const atom_rec& want = frame->nucs[cur].atoms[got[cur].size()];
        if (std::strncmp(name, want.name, sizeof want.name) != 0) {
            confirm_msg("The file '" + result + "' does not fit nucleotide " + std::to_string(cur) +
                        ": atom '" + name + "' where '" +
                        std::string(want.name, strnlen(want.name, sizeof want.name)) + "' belongs.");
            return 0;
        }
        got[cur].push_back(a);
    }
    (void)ended;
    for (int i = 1; i <= len; i++) {
        if (got[i].size() != size_t(frame->nucs[i].atom_count)) {
            confirm_msg("Refinement diverged! The file '" + conv + "' ends before nucleotide " +
                        std::to_string(i) + " is complete.");
            return 0;
        }
    }
    for (int i = 1; i <= len; i++) {
        nuc_rec& n = frame->nucs[i];
        for (int k = 0; k < n.atom_count; k++) std::memcpy(n.atoms[k].pos, got[i][k].pos, sizeof got[i][k].pos);
        mk_local_coords(n);
        // The triad points follow their atoms, so a later rebuild keeps the
        // refined nucleotide where it is.
        for (int k = 0; k < 3; k++) std::memcpy(frame->basepos(k, i), n.atoms[n.triad_atom[k]].pos, 3 * sizeof(float));
    }
    return 1;
}
