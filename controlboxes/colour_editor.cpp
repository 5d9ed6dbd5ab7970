// The colour editor of the colour boxes.
#include "controlboxes/colour_editor.h"

#include <Xm/Form.h>
#include <Xm/Scale.h>
#include <Xm/SeparatoG.h>

#include "controlboxes/side_panel.h"
#include "model/display_params.h"

// Builds the preset buttons and the three scales of a colour box and keeps them tied to the colour
// being edited. The scale parameters double as the aim: user changes reach the owner's changed
// callback only while at least one is set. Aiming swaps these pointers and refreshes the scales,
// whereas show_values touches the widgets alone.
std::vector<box_row> colour_editor::rows(const char* preset_name, XtCallbackProc quit) {
    box_row presets = preset_row(preset_name,
                                 {{"white", 0}, {"red", 1}, {"green", 2}, {"blue", 3}, {"yellow", 4},
                                  {"magen", 5}, {"cyan", 6}, {"specify", 7}},
                                 2, [this](int button) { preset(button); });
    presets.gadgets = true;
    presets.orientation = 0;
    // The callbacks here capture this, so the editor must stay at the same address for as long as
    // the form lives.
    scales.changed = [this](int) {
        if (aimed() && changed) changed();
    };
    box_row scale = scale_row("rowcolx", {"scale_vector0", "scale_vector1", "scale_vector2"}, {"R", "G", "B"},
                              "rowcolxx", &scales, quit);
    return {presets, scale};
}

// An empty list and a list of three nulls both count as not aimed, so either way of dropping the
// colour works.
bool colour_editor::aimed() const {
    for (scale_param_rec* p : scales.params)
        if (p) return true;
    return false;
}

void colour_editor::aim(const std::vector<scale_param_rec*>& rgb) {
    scales.params = rgb;
    scales.show();
    scales.set_titles({"R", "G", "B"});
}

void colour_editor::aim_none(const scale_param_rec shown[3]) {
    scales.params = {nullptr, nullptr, nullptr};
    show_values(shown);
    scales.set_titles({"R", "G", "B"});
}

void colour_editor::show_values(const scale_param_rec shown[3]) {
    // Before the form is built the scale list may be empty, and then nothing happens.
    for (std::size_t k = 0; k < scales.scales.size() && k < 3; k++) {
        if (!scales.scales[k]) continue;
        XtVaSetValues(scales.scales[k], XmNminimum, 0, XmNmaximum, 255, XmNscaleMultiple, 20, nullptr);
        // Values are clamped to the range just set: -5 shows as 0, 300 as 255, and 100 stays 100.
        XmScaleSetValue(scales.scales[k], shown[k].value < 0 ? 0 : shown[k].value > 255 ? 255 : shown[k].value);
    }
}

void colour_editor::preset(int button) {
    // A button that colour_preset turns down leaves the scales alone and sends no notice.
    if (!aimed() || !colour_preset(scales.params, button)) return;
    scales.show();
    if (changed) changed();
}

void colour_editor::reset() {
    if (!aimed()) return;
    scales.reset_all();
    if (changed) changed();
}

Widget create_box_form_with_separator(const char* name, const std::vector<box_row>& rows) {
    Widget form = create_myForm(name);
    Widget last = build_box_rows(form, rows);
    // The separator hangs below the last row, so the rows must be built first.
    XtVaCreateManagedWidget("sep00", xmSeparatorGadgetClass, form, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                            last, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
    return form;
}
