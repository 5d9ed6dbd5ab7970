// Genetic-algorithm input: a generator of secondary structures hands the
// program a sequence, then one base-pair list at a time, as texts in memory
// (modelling/ga_feed.h turns them into frames).
//
// Sequence text: the name, a line end, then the sequence (every character
// after the first line end). Pair-list text: the list name, a line end, then
// pairs of integers; any character other than a digit or '-' separates
// numbers; two positive numbers are a secondary pair, two negative ones a
// tertiary pair.
#pragma once

#include <string>

#include "model/frame.h"

// Bounds of a feed, those of a BPL load (model/frame.h): at most
// MAX_BPL_LISTS structures and MAX_MODEL_NUCLEOTIDES nucleotides in all
// (structures x sequence length), checked before anything is built. A
// sequence starts a feed with room for GA_FIRST_FRAMES structures, so it may
// hold at most MAX_GA_LETTERS letters.
constexpr int GA_FIRST_FRAMES = 100;  // frames allocated when a sequence starts
constexpr int GA_MORE_FRAMES = 10;    // added whenever the slot is full
constexpr long long MAX_GA_LETTERS = MAX_MODEL_NUCLEOTIDES / GA_FIRST_FRAMES;

struct ga_sequence {
    std::string name;
    std::string letters;  // upper case, T read as U
};

// Reads a sequence text. Returns 1, or 0 with the reason in *why when it
// holds no sequence, more than MAX_GA_LETTERS letters or a letter other
// than A, C, G, U (T read as U) or V.
int parse_ga_sequence(const std::string& text, ga_sequence* out, std::string* why);

// 1 when a feed holding `frames` structures of `len` nucleotides may take
// one more; otherwise 0 with the reason in *why.
int ga_room_for_structure(int frames, long long len, std::string* why);

// Fills the frame's label and its secondary and tertiary lists (capacities
// as the BPL reader gives them: 400 and 50 entries of room) from the text,
// checked against the frame's len. Returns 1, or 0 after a message with the
// frame unchanged.
int load_ga_bpl(const std::string& text, frame_t* frame);
