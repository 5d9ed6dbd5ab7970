// The base rotation steppers: bounded turn counters (one per bond or
// relation button) and the turn of one nucleotide about a backbone bond by
// what its counter moved.
#pragma once

#include <string>

struct frame_t;

// One stepper value (radians): the counter is the turn applied so far,
// bounded to min..max; "R" sets it back to reset; an arrow moves it by step.
struct param_rec {
    float max;
    float min;
    float value;
    float reset;
    float step;
};

// 3.14, -3.14, 0, 0 and a step of a tenth of the range (0.628).
param_rec initial_param();

// An arrow (direction -1 or +1): the counter moves by the step, clamped to
// its bounds. Returns the change actually made, the turn to apply.
float param_step(param_rec& p, int direction);
// "R": the counter back to its reset value. Returns the change.
float param_reset(param_rec& p);
// A typed value: a finite real number becomes the counter, clamped to the
// bounds; nothing turns. False (counter unchanged) for other text.
bool param_take(param_rec& p, const std::string& text);
// The step as that fraction of the range (max - min).
void param_set_increment(param_rec& p, float fraction);
// The counter as its field shows it ("%8.3f").
std::string param_text(float value);

// Turns nucleotide `base` of the frame's 3D model by `radians` about bond
// code `bond` (0 its P-O5' bond, 1 its O3'-P bond to the next base); its
// atoms are rebuilt and the spline refitted. False, with nothing changed,
// without a 3D model, for a base outside 1..len or another bond code.
bool turn_rotation_base(frame_t* frame, int base, int bond, double radians);

// The box steps on the frame's last picked base: the counter moves as
// param_step / param_reset say and the base turns by that change; the
// program is told (slot_change::frames_changed). Returns the change of the
// counter.
float step_rotation_base(frame_t* frame, param_rec& p, int bond, int direction);
float reset_rotation_base(frame_t* frame, param_rec& p, int bond);
