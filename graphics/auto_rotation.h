// Auto-rotation: Roll turns a 3D view steadily about one screen axis, Rock
// swings it within plus or minus an amplitude, one 30 ms tick at a time
// (view_timers.h). Units: the 3D views of A, B and C (the frame and window
// the 3D arrow units bind), the A+B window and the tecto window. Each unit
// runs at most one chain of ticks; a tick reads the mode afresh and the
// chain ends at the first tick that finds nothing to turn.
#pragma once

enum autorot_unit { autorot_A, autorot_B, autorot_C, autorot_AB, autorot_TECTO };

constexpr unsigned long autorot_tick_ms = 30;

// The turn of one tick of mode 1 (Roll: +speed) or 2 (Rock: sign x speed,
// the sign pointing back towards the band when the angle lies outside plus
// or minus the amplitude); 0 for another mode.
float autorot_step(int mode, float angle, float speed, float amplitude, int* sign);

// The "mode" rows (0 None, 1 Roll, 2 Rock) and the "axis" rows of a unit's
// box. The single-model units act on their bound frame (nothing while none
// is bound), the A+B unit on the current frames of A and B.
void set_autoRotMode(autorot_unit u, int mode);
void set_autoRotAxis(autorot_unit u, char letter);

// Start the chain that the mode of the unit's frame asks for (none: nothing).
void reset_autoRotMode_modelA();
void reset_autoRotMode_modelB();
void reset_autoRotMode_modelAB();

// Pause (mode kept in the saved mode, mode 0) and resume the frames a
// window shows: window 5 (A+B) both current frames, 2 model A's, 4 model
// B's; any other window none.
void interruptAutoRot(int window);
void resumeAutoRot(int window);

// The rows of model B's box, on B's bound frame: speed 1..10 by 1,
// amplitude 10..90 by 5 (sign +1 or -1).
void change_autoRotSpeed(int sign);
void change_autoRotAmplitude(int sign);

// The tecto unit's own mode and axis (nothing builds its box).
struct tecto_autorot_state {
    int mode = 0;
    char axis = 'X';
    float angle = 0.0f;  // degrees turned, for the Rock band
};
extern tecto_autorot_state tecto_autorot;
