// 2D layout of a frame's secondary structure: helical regions, interior
// loops, bulges and hairpins (layout_stems), loop chords and circle fits
// (loop_chords), branching loops (layout_branching) and coaxial stacking
// (layout_stacking). Everything works on the frame's topology (stems,
// regions, inclusion tree, stacking links) and writes its `xy` rows.
//
// Operations that can fail return 1 on success and 0 on failure; a failure
// has shown its message already (confirm_msg), and layout_2D then puts the
// frame's `xy` rows back as they were.
#pragma once

#include <string>
#include <vector>

#include "model/frame.h"

// Length constants, 2D units.
constexpr float ob_eqlen = 5.57f;                      // strand step; helix rise per pair
constexpr float cb_eqlen = 10.86f;                     // base-pair width
constexpr float xrob_eqlen = 2.97f;                    // link between two coaxially stacked stems
constexpr float ob_len_factor = 1.0f;                  // strand-step factor of the bulge arcs
constexpr float rob_eqlen = ob_len_factor * ob_eqlen;  // the bulge arcs' strand step

struct vec2f {
    float x, y;
};

// The standard frame in which inner stems are drawn before they are moved.
extern const vec2f std_b5pos, std_b3pos, std_ndir_vec, std_cord_vec;

// The walk state kept while one stem is laid out: the direction of the walk
// along the helix and the places of the 5' and 3' bases of the next region.
struct dir_block {
    vec2f p5, p3, dir;
};

// ---- whole layout ----------------------------------------------------------

// Lays out the whole frame from stem 0 (the last step of the 2D rebuild).
// Checks the topology first; on failure the `xy` rows are left as they were.
int layout_2D(frame_t* frame);

// While held, a failing layout shows no message; the text of the last
// failure is kept. Holding anew clears it.
void hold_layout_messages(bool hold);
const std::string& held_layout_message();

// ---- stems, regions, interior loops, hairpins -------------------------------

// out = v turned counter-clockwise by angle (radians, rounded to float).
void rotate_vector(const float* v, float angle, float* out);
vec2f rotate_vector(vec2f v, float angle);

int stem_posns(frame_t* frame, int s, vec2f p5, vec2f p3, vec2f dir, int downward);
void region_posns_up(frame_t* frame, int r, const std::vector<region_rec>& regions,
                     dir_block& b, float ob_factor);
void region_posns_down(frame_t* frame, int r, const std::vector<region_rec>& regions,
                       dir_block& b, float ob_factor);
int inner_loop_posns_up(frame_t* frame, int r, const std::vector<region_rec>& regions,
                        dir_block& b, float ob_factor);
int inner_loop_posns_down(frame_t* frame, int r, const std::vector<region_rec>& regions,
                          dir_block& b, float ob_factor);
int xinner_loop_posns_up(frame_t* frame, int r, const std::vector<region_rec>& regions,
                         dir_block& b, float ob_factor);
int xinner_loop_posns_down(frame_t* frame, int r, const std::vector<region_rec>& regions,
                           dir_block& b, float ob_factor);
// Bases strictly between b1 and b2 on an arc bulging towards w (unit).
int do_inner_strand(frame_t* frame, int b1, int b2, vec2f w);
int hairpin_loop_posns(frame_t* frame, int s, vec2f dir);
// Circle on which ncb chords of cb_eqlen and nob chords of ob_eqlen close.
int obif_params(int ncb, int nob, float* cb_angle, float* ob_angle, float* radius);
int bifurcation_loop_posns(frame_t* frame, int s, vec2f dir);

// ---- loop chords and circle fits -------------------------------------------

// Span of a pseudoknot group of n helical steps, row n-1 for n = 1..50:
// column 0 both ends pseudoknot stems, column 1 one plain end.
extern const float cord_len_table[50][2];

int get_cord_list(frame_t* frame, int s, int b1, int b2, int mode);
// 0 for stem 0 solved as a half circle, 1 for any other solved loop, -1 when
// no circle is found (message shown).
int get_bif_params(frame_t* frame, int s, int mode);
int bif_params(loop_param_rec* loop);   // 1 solved, 0 no start converges
int bif0_params(loop_param_rec* loop);  // always 1
void print_cord_list(const frame_t* frame, int s, const loop_param_rec* loop);

// ---- branching loops --------------------------------------------------------

int radial_stem_posns(frame_t* frame, int s, int b1, int b2, vec2f dir, int mode);
int generate_std_stem_posns(frame_t* frame, int s, int b1, int b2, vec2f dir, int mode);
int relocate_stem_posns(frame_t* frame, int t, vec2f A, vec2f B);

// ---- coaxial stacking ------------------------------------------------------

// Stacking kind of two stems: 1 each the other's stack_link; 2 a's
// stack_link b and b's stack_inner a; 3 a's stack_inner b and b's
// stack_link a; 4 each the other's stack_inner; 0 not stacked.
int actual_stacking_pair_type(const frame_t* frame, int a, int b);

// kind 1 (standard 0: siblings on a link chord of the circle C, u, *a;
// standard 1: s's stack_link on the outer end of pseudoknot stem s), kind 3
// (inner stem t continues s's closing helix, side 1 or 2), kind 4 (the
// pseudoknot partner of s continues its helix).
int do_stem_stacking(frame_t* frame, loop_param_rec* loop, int s, int t, int kind, vec2f C,
                     float* a, vec2f u, vec2f dir, int standard, int side);
int correct_stem_stacking(frame_t* frame);
int do_inner_loop(frame_t* frame, int S, int a, int b, vec2f w);
