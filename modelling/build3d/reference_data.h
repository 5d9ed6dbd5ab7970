// Reference nucleotides and the base-pair and unpaired-base templates: built
// from the trinucleotide PDB files of the residue directory (REFNUCDIR),
// stored there as binary files and read back once per process.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "model/records.h"

constexpr int NREFNUCS = 12;

// Three points of three floats: C1', C4', N9 (A, G) or N1 (C, U).
struct triad_rec {
    float p[3][3];  // Å
};

// Base-pair template: 45 floats, the file "ref_bp_template".
struct bp_template_rec {
    float p0[3];         // frame origin, C1' of nucleotide 1
    float p1[3];         // C1' of nucleotide 2
    float p2[3];         // 1 Å from the C1'-C1' midpoint towards the helix axis
    float triad1[3][3];  // triad of nucleotide 1
    float triad2[3][3];  // triad of nucleotide 2
    float loc1[3][3];    // triad 1 in the template frame
    float loc2[3][3];    // triad 2 in the template frame
};

// Unpaired-base template: 27 floats, the file "ref_b_template".
struct b_template_rec {
    float p0[3];        // frame origin, C1' of the base
    float p1[3];        // (x of p0, 0, 0)
    float p2[3];        // p1 moved 1 Å towards the helix axis
    float triad[3][3];  // triad of the base
    float loc[3][3];    // the triad in the template frame
};

static_assert(sizeof(triad_rec) == 36);
static_assert(sizeof(bp_template_rec) == 180);
static_assert(sizeof(b_template_rec) == 108);

// The twelve reference forms: adenine5, adenine, adenine3, cytosine5, ...,
// uridine3 (5'-end, inner, 3'-end form of A, C, G, U).
extern nuc_rec refnuc[NREFNUCS];
extern const char* const ref_nuc_name[NREFNUCS];  // form names = file stems
extern const char* const resgrp_name[4];          // "A_nuc.pdb" .. "U_nuc.pdb"

// Built-in templates (their template-frame slots are filled by the build) and
// the two triads of consecutive nucleotides of an A-form strand.
extern bp_template_rec bp_template;
extern b_template_rec b_template;
extern const triad_rec A_triad;
extern const triad_rec U_triad;

// The templates as read from their files; every user reads these.
extern bp_template_rec ref_bp_template;
extern b_template_rec ref_b_template;

// 1 once this process has loaded the twelve records and both templates.
extern int phetrna_data_flag;

// Builds the twelve records from the four trinucleotide files, writes the
// twelve ".refdata" files and "ref_nucs.ascii", then both template files.
// Every file is written to a temporary file and renamed over the old one.
// Returns 1 when the records were built (a folder that cannot be written
// only gets a warning on standard error), 0 after a message when an input
// file is missing or malformed; nothing is written then.
int mk_ref_nucs();
// Writes the record's 5,204 bytes to "<REFNUCDIR>/<form_name>.refdata".
int store_ref_nuc(const nuc_rec& nuc);
int mk_bp_template_coords();  // fills loc1, loc2 of bp_template, then stores it
int mk_b_template_coords();   // fills loc of b_template, then stores it
int store_bp_template();
int store_b_template();

// Readers: 1 on success; 0 after a message naming the file when it cannot be
// opened or holds the wrong size or out-of-range values (nothing replaced).
int read_ref_nucs();
int read_ref_bp_template();
int read_ref_b_template();

// The older five-record set of the tRNA folder TRNADIR: adenine, guanine,
// uridine, cytosine and pseudouridine ("/adenine.refdata" .. appended to the
// folder), read into refnuc[0..4] in this order with their triad edges
// (init_abondvecs). The other seven records and phetrna_data_flag stay as
// they are. Returns 1, or 0 after a message naming the file when one cannot
// be read or is not a record image (nothing replaced then).
constexpr int NPHETRNA = 5;
extern const char* const phetrna_name[NPHETRNA];
int read_phetrna_data();

// The load-once entry of every operation that needs the reference data: when
// phetrna_data_flag is 0, builds the files first if any is missing, reads the
// twelve records and both templates and sets the flag. Returns 1 when the
// data is loaded, else 0 (a message has been given).
int load_ref_data();

// Core of the build for one trinucleotide file, read from `in` (label names
// the file in messages): appends its records (in file order) to `out`.
// Returns false with `error` set when the file is malformed.
bool parse_ref_trinucleotide(std::istream& in, const std::string& label, char expected_base,
                             std::vector<nuc_rec>& out, std::string& error);
// Steps 2.1 to 2.6 of the build on one record filled with names and pos.
bool finish_ref_nuc(nuc_rec& nuc, std::string& error);

// Template-frame components of q in the frame of p0, p1, p2 (the triad frame).
bool template_frame_coords(const float* p0, const float* p1, const float* p2, const float* q, float* out);
