// The values the display-parameter and colour boxes edit: which scale
// records of a frame each box adjusts, the colour presets, and what Quit
// does to unsaved changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/frame.h"

// The five display-parameter boxes.
enum class param_box { backbone_width, cbond_width, nbond_width, depth_clip, backbone_colour };

// The scale records of the frame the box edits: one width, the depth span,
// centre and brightness, or the backbone's red, green and blue.
std::vector<scale_param_rec*> param_box_records(frame_t* frame, param_box box);

// The box's mode text for the slot: "Model A" for slot 0, "Model B" for any
// other slot.
std::string param_box_prompt(param_box box, int slot);

// Quit of a box: a colour drops its unsaved change (Reset); a width or the
// depth settings stay as they are.
void param_box_quit(param_box box, const std::vector<scale_param_rec*>& records);

// The colour presets (R, G, B); the buttons 0..6 choose rows 1..7, row 0
// (black) has no button.
extern const std::int16_t scolorvec[8][3];
constexpr int colour_preset_buttons = 7;  // "white" .. "cyan"; "specify" does nothing

// Preset button b on a colour (null entries skipped): its three values
// become row b + 1. Returns 1, or 0 (nothing changed) for a button outside
// 0..6.
int colour_preset(const std::vector<scale_param_rec*>& rgb, int button);

// A stem or segment colour as the colour boxes' scales show it: 0 to 255,
// scale multiple 20 (the records of stems and segments carry no range).
void colour_scale_range(const std::vector<scale_param_rec*>& rgb);
