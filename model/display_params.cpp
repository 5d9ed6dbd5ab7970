// Records, presets and Quit of the display-parameter and colour boxes.
#include "model/display_params.h"

#include <cstdio>

#include "model/box_values.h"

const std::int16_t scolorvec[8][3] = {
    {0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255},
};

// The pointers lead into the frame itself, so edits through them change it at once and they must
// not outlive it. A null frame gives an empty list. The colour records come in red, green, blue
// order, which colour_preset relies on because it writes by position.
std::vector<scale_param_rec*> param_box_records(frame_t* f, param_box box) {
    if (!f) return {};
    switch (box) {
    case param_box::backbone_width: return {&f->backbone_width};
    case param_box::cbond_width: return {&f->cbond_width};
    case param_box::nbond_width: return {&f->nbond_width};
    case param_box::depth_clip:
        return {&f->view3d.depth_range, &f->view3d.depth_centre, &f->view3d.depth_cue};
    case param_box::backbone_colour:
        return {&f->backbone_color[0], &f->backbone_color[1], &f->backbone_color[2]};
    }
    return {};
}

std::string param_box_prompt(param_box box, int slot) {
    const char* what = "";
    switch (box) {
    case param_box::backbone_width: what = "backboneWidth"; break;
    case param_box::cbond_width: what = "cbondWidth"; break;
    case param_box::nbond_width: what = "nbondWidth"; break;
    case param_box::depth_clip: what = "DepthQ/Clipping"; break;
    case param_box::backbone_colour: what = "backboneColor"; break;
    }
    char text[64];
    // The longest text, "Model A PARAMETER" with "(DepthQ/Clipping)" on the next line, takes 35
    // characters, so it fits the buffer.
    std::snprintf(text, sizeof text, "%s PARAMETER\n(%s)", slot == 0 ? "Model A" : "Model B", what);
    return text;
}

void param_box_quit(param_box box, const std::vector<scale_param_rec*>& records) {
    if (box != param_box::backbone_colour) return;
    for (scale_param_rec* p : records)
        if (p) scale_reset(*p);
}

int colour_preset(const std::vector<scale_param_rec*>& rgb, int button) {
    // Keeps button + 1 within rows 1 to 7: button 6 reads the last row, 0, 255, 255.
    if (button < 0 || button >= colour_preset_buttons) return 0;
    // A row has three columns, so entries past the third are ignored.
    for (std::size_t k = 0; k < rgb.size() && k < 3; k++)
        if (rgb[k]) rgb[k]->value = scolorvec[button + 1][k];
    return 1;
}

// Sets only the range, step and decimals; the current value is neither changed nor clamped.
void colour_scale_range(const std::vector<scale_param_rec*>& rgb) {
    for (scale_param_rec* p : rgb) {
        if (!p) continue;
        p->max = 255;
        p->min = 0;
        p->step = 20;
        p->decimals = 0;
    }
}
