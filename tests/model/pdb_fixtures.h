// Small stand-in reference nucleotides and models for the PDB tests: the
// twelve forms with their BIOSYM atom lists, made-up but fixed local
// coordinates, and frames whose nucleotides are placed along a helix.
#pragma once

#include "support/test_support.h"

#include <string>
#include <vector>

#include "model/frame.h"

// The twelve forms in reference order (adenine5, adenine, adenine3, cytosine5 ...).
const std::vector<nuc_rec>& fixture_refs();

// BIOSYM atom names of a form (base A, C, G, U; end 0 5', 1 inner, 2 3').
std::vector<std::string> fixture_atom_names(char base, int end);

// A frame (init_model first) with `seq`, nucleotides from the fixture forms placed along a helix
// (rel, loc and pos consistent), has_3D set.
void make_fixture_frame(frame_t* frame, const std::string& seq);

// Writes the 24 residue templates of the fixture forms into `dir`.
void write_fixture_templates(const std::string& dir);

void write_text(const std::string& path, const std::string& text);

// Captures the messages of confirm_msg while alive.
struct message_capture {
    message_capture();
    ~message_capture();
    std::vector<std::string> messages;
    std::string all() const;

private:
    program_ui saved_;
};
