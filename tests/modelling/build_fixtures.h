// Shared fixtures of the 3D modelling tests: reference data from a private
// copy of the residue folder, frames built from inline BPL text through the
// whole load chain, and geometric checks on the result.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/frame.h"
#include "model/records.h"
#include "modelling/tinker_job.h"

// Points REFNUCDIR at a copy of the repository's residue folder in the test
// output folder (so no test writes into the source tree) and loads the
// reference data once. Returns false when it cannot be loaded.
bool ensure_reference_data();

// Loads BPL text into slot 0 through the BPL loader (2D layout and 3D
// model); returns the slot's first frame, or null when the load failed.
// The slot is emptied first.
frame_t* load_bpl_text(const std::string& name, const std::string& text);
// Loads a BPL file into slot 0 the same way.
frame_t* load_bpl_path(const std::string& path);
// While on, each frame the two loaders above load is built again with the
// helices as the helix sub-method places them, before the build's later
// steps (build_options::close_loops off).
void set_loads_place_only(bool on);
// Empties slot 0.
void clear_slot0();
// Empties the slot and its tables (base-pair lists, sequence, names,
// description, source), as a program that never loaded it holds them: a
// test that loads a slot leaves nothing a later test reads.
void reset_slot(int slot);

// Installs a program interface that calls on_redraw whenever model B is to
// be redrawn and keeps the side panel's mode texts in *texts.
void watch_model_B(std::function<void()> on_redraw, std::vector<std::string>* texts);

// Two hairpins GGGAGCUUCGGCUCCC AAAA GCGCGAAAGCGC: stem 1 pairs 1-16 to
// 6-11, stem 2 pairs 21-32 to 24-29 (one list, "both").
extern const char* const TWO_HAIRPINS_BPL;

// BPL text for a sequence and secondary pairs (one list named "test").
std::string bpl_text(const std::string& seq, const std::vector<std::pair<int, int>>& pairs);

// Distance between two points.
float dist3(const float* a, const float* b);
// Triad of nucleotide q of Y in the frame of nucleotide x of X (nine
// coordinates, point by point; none when x has no frame).
std::vector<float> relative_triad(const frame_t* X, int x, const frame_t* Y, int q);
// The vectors element by element within tol.
inline void expect_near(const std::vector<float>& a, const std::vector<float>& b, float tol) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); i++) EXPECT_NEAR(a[i], b[i], tol) << i;
}
// Position of the atom of nucleotide i with the given role, or null.
const float* atom_of(frame_t* f, int i, int role);
// Copies of every nucleotide's three triad points, nucleotides 0..len+1.
std::vector<float> triads_of(frame_t* f);

// Reads the atom-name tables of the PDB converter from the repository's
// residue folder; false when they cannot be made.
bool load_name_tables();

// The colour segment first..last.
color_segment_rec seg(int first, int last);

// A fresh folder of the test output for Tinker jobs, made the working
// directory. When it goes, the old working directory and TINKER_DIR (which
// the test may change) come back, and the refinement inputs (belly groups,
// gradient, strand counters, the bound frame, the steppers' waits) are as a
// fresh process has them.
struct job_dir {
    explicit job_dir(const std::string& name);
    ~job_dir();
    job_dir(const job_dir&) = delete;
    job_dir& operator=(const job_dir&) = delete;
    std::string path;

private:
    std::string saved_cwd, saved_tinker;
};

// A job of the frame in the current directory with these chains and the
// refinement inputs as they stand (tinker_job_for).
tinker_job job_here(frame_t* frame, const std::string& base, const std::vector<color_segment_rec>& segments);

// What gemmi reads from a PDB file, one line per atom: "chain residue-number
// residue-name atom-name x y z" (coordinates to three decimals). False, with
// the reason in *err, when the reader fails.
bool gemmi_atom_lines(const std::string& pdb, std::string* lines, std::string* err);

// The lines gemmi_atom_lines gives for the frame's atoms written as the chain.
std::string frame_atom_lines(const frame_t& f, char chain);
