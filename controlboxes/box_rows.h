// Control-box forms declared as tables of rows: a box lists its rows (labels,
// labelled text fields, option menus, radio rows, button rows, arrow-step
// rows with counters, preset-button rows, lists, scales bound to
// scale_param_rec with Set, Reset and Quit) and build_box_rows makes the
// widgets, each row a row-column below the one before it. The rules the
// rows run are the box's plain functions; the rows only bind them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <X11/Intrinsic.h>

#include "model/records.h"
#include "shell/menu_builder.h"

// One push button: its label (also its widget name) and what it runs: proc
// with client_data, or run when proc is null.
struct box_button {
    const char* label = nullptr;
    XtCallbackProc proc = nullptr;
    XtPointer client_data = nullptr;
    std::function<void()> run;

    box_button() = default;
    box_button(const char* l, XtCallbackProc p, XtPointer data = nullptr) : label(l), proc(p), client_data(data) {}
    box_button(const char* l, std::function<void()> r) : label(l), run(std::move(r)) {}
};

// A step counter of an arrow row: an arrow press moves by -step or +step
// and changes the counter by as much; a value typed into the field and
// confirmed with Enter moves by the typed value minus the counter and
// becomes the counter. The field shows the counter as "%3d".
struct arrow_step {
    int counter = 0;
    int step = 1;
    std::function<void(int amount)> move;  // the box's rule
    // Optional: whether an arrow press (typed false) or a typed value may
    // move now; refused, nothing moves and the field shows the counter again.
    std::function<bool(bool typed, int value)> allows;
    // Optional: the field's text for the counter (counter_text when unset).
    std::function<std::string(int counter)> format;
    Widget field = nullptr;                // set by the row
    void show() const;                     // the counter into the field
    void reset() {
        counter = 0;
        show();
    }
    // An arrow (direction -1 or +1) or a typed text, as the row runs them.
    void arrow(int direction);
    void typed(const std::string& text);
};

// The scales of a scale row and the values they edit. The box points params
// at the frame's records at each opening and calls show().
struct box_scales {
    std::vector<scale_param_rec*> params;        // one per scale, null: not shown
    std::vector<Widget> scales;                   // set by the row
    std::function<void(int index)> changed;       // after a scale moved (the box tells the program)
    // Sets every scale's maximum, minimum, scale multiple (step) and value
    // from its record.
    void show() const;
    void set_titles(const std::vector<const char*>& titles) const;
    // Set and Reset of the row's buttons, on every record.
    void set_all();
    void reset_all();
};

// cells: several labels, fields, option menus and buttons side by side in
// one row-column (the rows of `cells`, whose own layout is not used).
enum class row_kind { label, text_field, option_menu, radio, buttons, arrow_step, presets, list, scale, cells };

struct box_row {
    row_kind kind = row_kind::label;
    const char* name = nullptr;   // the row-column's widget name
    const char* label = nullptr;  // the row's label (none when null)
    // Layout: a row-column below the row before it (the first at the form's
    // top), attached to the form left and right; its orientation (0: the
    // toolkit's, vertical); packed in `columns` columns when nonzero; the
    // last row may also reach the form's bottom.
    unsigned char orientation = 0;  // 0, XmVERTICAL or XmHORIZONTAL
    int columns = 0;
    int top_offset = 0, side_offset = 0, bottom_offset = 0;
    bool to_bottom = false;
    bool gadgets = false;  // buttons as push-button gadgets

    std::vector<box_button> buttons;  // buttons, presets
    // text field (also the field of an arrow row, the list's name)
    short field_columns = 8;
    const char* field_name = nullptr;
    std::function<void(const std::string&)> entered;
    // text field activate, list selection: a callback of its own in place
    // of entered / chose (called with the toolkit's call data)
    XtCallbackProc proc = nullptr;
    // option menu
    const char* menu_title = nullptr;
    const menu_item_rec* items = nullptr;
    Widget* item_widgets = nullptr;
    // radio: toggles "button_0", ... labelled by choices; proc gets the index
    std::vector<const char*> choices;
    int chosen = 0;
    XtCallbackProc toggled = nullptr;
    const char* toggle_name = nullptr;  // one name for every toggle in place of "button_<i>"
    // arrow row; its left and right arrow buttons' names
    arrow_step* step = nullptr;
    const char* arrow_names[2] = {"arrow_left", "arrow_right"};
    // list
    int visible_items = 10;
    std::function<void(int position, const std::string& item)> chose;  // position from 1
    // scale row
    box_scales* scales = nullptr;
    std::vector<const char*> scale_names, scale_titles;
    const char* buttons_name = nullptr;  // row-column of Set, Reset, Quit
    XtCallbackProc quit = nullptr;

    std::vector<box_row> cells;  // cells

    Widget* out = nullptr;  // receives the row's main widget (field, menu, radio box, list)
    Widget* row_out = nullptr;  // receives the row-column
};

// Row makers. Names are widget names.
box_row label_row(const char* name, const char* text);
box_row text_field_row(const char* name, const char* label, const char* field_name, short columns,
                       std::function<void(const std::string&)> entered, Widget* field);
box_row option_menu_row(const char* name, const char* title, const menu_item_rec* items, Widget* item_widgets,
                        Widget* menu);
box_row radio_row(const char* name, const char* label, std::vector<const char*> choices, int chosen,
                  XtCallbackProc toggled, Widget* radio_box);
box_row button_row(const char* name, std::vector<box_button> buttons, int columns);
// Cells side by side: label_row, text_field_row, option_menu_row and
// button_row values (their names are not used).
box_row cells_row(const char* name, std::vector<box_row> cells);
box_row arrow_step_row(const char* name, const char* label, arrow_step* step);
// Buttons that each hand their value to chose (colour presets, step sizes).
box_row preset_row(const char* name, std::vector<std::pair<const char*, int>> presets, int columns,
                   std::function<void(int value)> chose);
box_row list_row(const char* name, const char* label, int visible_items,
                 std::function<void(int position, const std::string& item)> chose, Widget* list);
// A vertical row-column of scales (names and titles per scale), then a
// three-column row-column buttons_name of "Set", "Reset", "Quit" gadgets.
box_row scale_row(const char* name, std::vector<const char*> scale_names, std::vector<const char*> titles,
                  const char* buttons_name, box_scales* scales, XtCallbackProc quit);

// Makes the rows in the form, in order; returns the last row-column.
Widget build_box_rows(Widget form, const std::vector<box_row>& rows);

// A box form made once: create_myForm(name) and its rows. Returns the form
// (unmanaged).
Widget create_box_form(const char* name, const std::vector<box_row>& rows);
// A box form of one row-column, attached on all four sides, holding one
// push button "Quit" (the boxes whose picks do all the work).
Widget quit_only_form(const char* form_name, const char* row_name, XtCallbackProc quit);

// The form of an editing box with modes and a pending list: the row-column
// mode_row with the label "    Edit Mode" and a radio box of the choices
// (the first chosen), under it "rowcol" of "Accept", "Quit", "Cancel" and
// "Reset" in two columns. Returns the form (unmanaged).
Widget create_edit_mode_form(const char* name, const char* mode_row, std::vector<const char*> choices,
                             XtCallbackProc toggled, Widget* radio_box, XtCallbackProc accept, XtCallbackProc quit,
                             XtCallbackProc cancel, XtCallbackProc reset);

// The text of a text field; sets a text field.
std::string field_text(Widget field);
void set_field_text(Widget field, const std::string& text);
// Replaces a list's items.
void set_list_items(Widget list, const std::vector<std::string>& items);
// Lists are drawn dark on grey (process_label_grey80_color).
// Sets the radio box's toggle i on and the others off, without callbacks.
void set_radio_choice(Widget radio_box, int i);
