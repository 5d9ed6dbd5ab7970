// Test helpers of the 2D layout: a frame built from a pair list, checks of a
// finished layout, and an SVG picture of it for a person to look at.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/frame.h"

using pair_list = std::vector<std::pair<int, int>>;

// A frame of len bases (sequence given, or all 'A') holding the secondary
// pairs, with its 2D rows and its stem topology built (not laid out).
std::unique_ptr<frame_t> make_layout_frame(int len, const pair_list& pairs,
                                           const std::string& sequence = "");

// The same from a sequence and an already sorted pair list (entries 1..n).
std::unique_ptr<frame_t> make_layout_frame(const std::string& sequence,
                                           const std::vector<pair_rec>& pairs_from1, int npairs);

// Distance between the 2D positions of bases i and j.
float base_distance(const frame_t& f, int i, int j);

// Problems of a finished layout, one line each (empty when it is sound):
// non-finite rows 0..len+1, and two bases closer than min_gap: any two
// bases, or with stems_only two bases of different stems (overlapping stems).
std::vector<std::string> layout_problems(const frame_t& f, float min_gap, bool stems_only = false);

// Stem of every base 1..len (0 for an unpaired base), from the stems' pairs.
std::vector<int> stem_of_bases(const frame_t& f);

// Writes the layout of bases 0..len+1 as an SVG picture: the backbone, the
// pairs, a dot and the number of every tenth base. Returns false when the
// file cannot be written.
bool write_layout_svg(const frame_t& f, const std::string& path, const std::string& title = "");

// The same into the test output folder, named after the running test
// (layout_<suite>_<test>.svg).
void write_test_svg(const frame_t& f);
