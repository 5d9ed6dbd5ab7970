// One single-strand refinement run as a plain record that its owner (the
// single-strand box, the batch mode) hands to the run's flows, jobs and
// read-backs: the strands found, the one refined now, the run's counts and
// what its jobs take.
#pragma once

#include <string>
#include <vector>

#include "model/records.h"

constexpr int MAX_SSTRANDS = 400;

struct sstrand_run {
    // Each strand from the fixed nucleotide before its free ones (first) to
    // the fixed one after them (last), in its display colour; at most
    // MAX_SSTRANDS.
    std::vector<color_segment_rec> strands;
    int current = 0;  // the strand refined or waiting now
    int refined = 0;  // strands refined by the run
    int failed = 0;   // strands whose job failed in the run

    float rms_grad = 1.0f;      // kcal/mol/Å: the end criterion of the minimisations
    std::string ktypg = "RES";  // unit of the jobs' belly groups: "RES" local context, "ATOM" global

    int count() const { return static_cast<int>(strands.size()); }
};
