// Shared fixtures of the 3D modelling tests.
#include "build_fixtures.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/dir_paths.h"
#include "model/geometry.h"
#include "model/model_store.h"
#include "model/pdb_convert.h"
#include "model/pdb_writer.h"
#include "model/ui_hooks.h"
#include "modelling/bpl_load.h"
#include "modelling/build3d/build3d.h"
#include "modelling/build3d/nucleotides.h"
#include "modelling/build3d/reference_data.h"
#include "modelling/loop_refine.h"
#include "modelling/sstrand_refine.h"
#include "modelling/tinker_job.h"
#include "modelling/tinker_readback.h"
#include "modelling/tinker_run.h"
#include "support/test_support.h"

// Builds the inputs and readings the 3D modelling tests share, working on program-wide state such
// as Model, Frame, REFNUCDIR and TINKER_DIR. A load passes through load_bpl_text, which writes the
// text to a file, and load_bpl_path, which makes sure of the reference data, empties slot 0, runs
// the loader and hands back a pointer into Model[0]. The geometry helpers then read coordinates
// from such a frame, while job_dir brackets a refinement run and puts the state it touches back
// afterwards. REFNUCDIR is set before load_ref_data and stays on the copy; once phetrna_data_flag
// is set, further calls return at once.
bool ensure_reference_data() {
    if (phetrna_data_flag) return true;
    const std::string dir = reference_residue_copy("H_residue.dir");
    if (dir.empty()) return false;
    REFNUCDIR = dir;
    return load_ref_data() == 1;
}

void clear_slot0() {
    delete_model(0);
    Frame[0] = 0;
}

namespace {
// Stays set across loads until switched off, so a fixture that turns it on has to turn it off
// again.
bool place_only = false;
}  // namespace

void set_loads_place_only(bool on) { place_only = on; }

void reset_slot(int slot) {
    slot_record empty;
    empty.tables.lists = std::vector<bpl_t>{};
    empty.tables.sequence = "";
    empty.tables.description = std::vector<std::string>{};
    empty.tables.bpl_name = "";
    empty.tables.m3d_name = "";
    empty.tables.source_type = 0;
    empty.tables.source_path = "";
    load_slot(slot, std::move(empty));
    Frame[slot] = 0;
}

frame_t* load_bpl_path(const std::string& path) {
    // Left at 0 on return, so a test that needs interactive mode turns it on after loading.
    interactive_mode_flag = 0;
    if (!ensure_reference_data()) return nullptr;
    clear_slot0();
    if (!load_BPL_path(0, path)) return nullptr;
    // The loader has already built the frames by now; this second build replaces that result in
    // place, for every frame of the slot.
    if (place_only) {
        build_options helices_only;
        helices_only.close_loops = false;
        for (int i = 0; i < nBPL[0]; i++) build_3d_model(&Model[0][size_t(i)], helices_only);
    }
    return nBPL[0] > 0 ? &Model[0][0] : nullptr;
}

frame_t* load_bpl_text(const std::string& name, const std::string& text) {
    // In a folder of the process's own: test programs run in parallel, and
    // two of them may load different texts under one name at the same time.
    static const std::string dir = fresh_dir("bpl_" + std::to_string(getpid()));
    const std::string path = dir + "/H_" + name + ".bpl";
    // The temporary stream is destroyed at the end of this condition, so the file is flushed and
    // closed before the loader opens it.
    if (!(std::ofstream(path, std::ios::binary) << text)) return nullptr;
    return load_bpl_path(path);
}

// The callback is copied into the hook, but texts is kept as a bare pointer: the vector must
// outlive the installed interface. Model B is slot 1, and changes other than frames_changed are
// ignored.
void watch_model_B(std::function<void()> on_redraw, std::vector<std::string>* texts) {
    program_ui u;
    u.slot_changed = [on_redraw](int slot, slot_change what) {
        if (slot == 1 && what == slot_change::frames_changed) on_redraw();
    };
    u.status = [texts](status_line line, const std::string& t) {
        if (line == status_line::mode) texts->push_back(t);
    };
    install_ui(u);
}

// A pair line holds the 5' base, the 3' base and the stem length: "21 32 4" stands for 21-32,
// 22-31, 23-30 and 24-29.
const char* const TWO_HAIRPINS_BPL = ">two\nGGGAGCUUCGGCUCCCAAAAGCGCGAAAGCGC\n$ both\n21 32 4\n1 16 6\n";

// Pairs are written one per line without a length, so a stem of four needs four entries.
std::string bpl_text(const std::string& seq, const std::vector<std::pair<int, int>>& pairs) {
    std::string t = ">test\n" + seq + "\n$test\n";
    for (const auto& p : pairs) t += std::to_string(p.first) + " " + std::to_string(p.second) + "\n";
    return t;
}

float dist3(const float* a, const float* b) {
    const float d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// Subtracting x's first point and projecting on its axes makes the result independent of where the
// two nucleotides lie together in space. Coordinate k of point e is at index 3 * e + k.
std::vector<float> relative_triad(const frame_t* X, int x, const frame_t* Y, int q) {
    float ax[3][3];
    const float* p0 = X->basepos(0, x);
    if (!triad_frame(p0, X->basepos(1, x), X->basepos(2, x), ax)) return {};
    std::vector<float> out;
    for (int e = 0; e < 3; e++) {
        const float* p = Y->basepos(e, q);
        const float d[3] = {p[0] - p0[0], p[1] - p0[1], p[2] - p0[2]};
        for (int k = 0; k < 3; k++) out.push_back(scalar_prod(d, ax[k]));
    }
    return out;
}

// The pointer leads into the frame itself, so it shows later coordinate changes and must not be
// used after the slot is emptied or reloaded.
const float* atom_of(frame_t* f, int i, int role) {
    const nuc_rec& n = f->nucs[i];
    const int a = n.role[role];
    if (a < 0 || a >= n.atom_count) return nullptr;
    if (std::strcmp(n.atoms[a].name, role_name[role]) != 0) return nullptr;  // the form lacks it
    return n.atoms[a].pos;
}

// Nine floats per nucleotide, counted from nucleotide 0: coordinate c of point k of nucleotide i
// is at 9 * i + 3 * k + c, so 8 * 9 is the x of nucleotide 8's first point.
std::vector<float> triads_of(frame_t* f) {
    std::vector<float> v;
    for (int i = 0; i <= f->len + 1; i++) {
        for (int k = 0; k < 3; k++) {
            const float* p = f->basepos(k, i);
            v.insert(v.end(), p, p + 3);
        }
    }
    return v;
}

bool load_name_tables() {
    const std::string saved = REFNUCDIR;
    REFNUCDIR = source_dir() + "/data/default/residue.dir";
    const int ok = mk_pdb_conversion_table();
    // Restored before the result is looked at, so a failure too leaves later code on the former
    // folder.
    REFNUCDIR = saved;
    return ok == 1;
}

color_segment_rec seg(int first, int last) {
    color_segment_rec s{};
    s.first = static_cast<short>(first);
    s.last = static_cast<short>(last);
    return s;
}

// The old directory and TINKER_DIR are saved in the initialisers, before the body changes
// directory.
job_dir::job_dir(const std::string& name)
    : path(fresh_dir(name)), saved_cwd(std::filesystem::current_path().string()), saved_tinker(TINKER_DIR) {
    std::filesystem::current_path(path);
}

job_dir::~job_dir() {
    std::filesystem::current_path(saved_cwd);
    TINKER_DIR = saved_tinker;
    setup_rna_tinker(nullptr);
    // Both steppers outlive the test, so callbacks that may refer to its locals are dropped here.
    for (refine_stepper* s : {&sstrand_stepper(), &loop_stepper()}) {
        s->set_wait(nullptr);
        s->set_watch(nullptr);
    }
}

tinker_job job_here(frame_t* frame, const std::string& base, const std::vector<color_segment_rec>& segments) {
    tinker_job job = tinker_job_for(frame, base);
    job.segments = segments;
    return job;
}

bool gemmi_atom_lines(const std::string& pdb, std::string* lines, std::string* err) {
    // The process id keeps test programs running in parallel from overwriting each other's script.
    const std::string script = output_dir() + "/gemmi_atoms." + std::to_string(getpid()) + ".py";
    std::ofstream(script) << "import sys, gemmi\n"
                             "st = gemmi.read_structure(sys.argv[1])\n"
                             "for ch in st[0]:\n"
                             "    for r in ch:\n"
                             "        for a in r:\n"
                             "            print(ch.name, r.seqid.num, r.name, a.name,"
                             " '%.3f %.3f %.3f' % (a.pos.x, a.pos.y, a.pos.z))\n";
    return run_capture("/usr/bin/python3 " + script + " " + pdb, lines, err) == 0;
}

// Residue numbers are the frame's own indices from 1, so the text matches a file whose chain is
// written whole, not one renumbered from a branch's start.
std::string frame_atom_lines(const frame_t& f, char chain) {
    std::ostringstream out;
    for (int i = 1; i <= f.len; i++) {
        const nuc_rec& n = f.nucs[i];
        for (int a = 0; a < n.atom_count; a++) {
            std::string name = fix_atom_name(n.atoms[a].name);
            // Leading blanks go, since gemmi gives bare names and the lines are compared as text.
            name.erase(0, name.find_first_not_of(' '));
            char xyz[64];
            std::snprintf(xyz, sizeof xyz, "%.3f %.3f %.3f", n.atoms[a].pos[0], n.atoms[a].pos[1], n.atoms[a].pos[2]);
            out << chain << " " << i << " " << n.base << " " << name << " " << xyz << "\n";
        }
    }
    return out.str();
}
