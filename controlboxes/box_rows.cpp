// Box forms from tables of rows.
#include "controlboxes/box_rows.h"

#include <cstdint>
#include <cstring>
#include <deque>

#include <Xm/ArrowB.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/ToggleBG.h>
#include <Xm/Xm.h>

#include "controlboxes/side_panel.h"
#include "model/box_values.h"
#include "shell/main_window.h"

namespace {

// The actions the rows run. Forms live for the run, and so do these.
std::deque<std::function<void()>> actions;
// Widgets hold raw pointers to these elements as client data. A deque's push_back leaves existing
// elements where they are; a vector could move them and leave those pointers dangling.
std::deque<std::function<void(const std::string&)>> text_actions;
std::deque<std::function<void(int, const std::string&)>> list_actions;

// Stores the function for the run and returns its address, which run_action casts back to the same
// std::function<void()> type. The stored type and that cast have to match, because XtPointer
// carries no type.
XtPointer keep(std::function<void()> f) {
    actions.push_back(std::move(f));
    return &actions.back();
}

void run_action(Widget, XtPointer client_data, XtPointer) {
    (*static_cast<std::function<void()>*>(client_data))();
}

// The text is read from the widget that fired, so an action needs no pointer to its own field.
void run_text_action(Widget w, XtPointer client_data, XtPointer) {
    (*static_cast<std::function<void(const std::string&)>*>(client_data))(field_text(w));
}

void run_list_action(Widget, XtPointer client_data, XtPointer call_data) {
    auto* cbs = static_cast<XmListCallbackStruct*>(call_data);
    if (!cbs || !cbs->item) return;
    char* text = nullptr;
    // The toolkit allocates text here, so it is copied into a std::string and released with XtFree
    // before the action runs. If the item yields no text in the default character set, the action
    // is not called.
    if (!XmStringGetLtoR(cbs->item, const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &text)) return;
    const std::string item = text ? text : "";
    XtFree(text);
    (*static_cast<std::function<void(int, const std::string&)>*>(client_data))(cbs->item_position, item);
}

void add_button(Widget parent, const box_button& b, bool gadget) {
    Widget w = XtVaCreateManagedWidget(b.label, gadget ? xmPushButtonGadgetClass : xmPushButtonWidgetClass,
                                       parent, nullptr);
    // proc wins over run when both are given. With neither, as for a Quit button whose callback is
    // null, the button appears but has no callback.
    if (b.proc) XtAddCallback(w, XmNactivateCallback, b.proc, b.client_data);
    else if (b.run) XtAddCallback(w, XmNactivateCallback, run_action, keep(b.run));
}

void add_label(Widget parent, const char* text) {
    if (text) XtVaCreateManagedWidget(text, xmLabelWidgetClass, parent, XmNalignment, XmALIGNMENT_BEGINNING, nullptr);
}

Widget row_column(Widget form, const box_row& r, Widget above) {
    // The longest path below fills 12 of the 16 slots: 2 for the top, 1 top offset, 2 left, 2
    // right, 2 bottom, 1 orientation and 2 packing. Count again before adding resources.
    Arg args[16];
    Cardinal n = 0;
    if (above) {
        XtSetArg(args[n], XmNtopAttachment, XmATTACH_WIDGET); n++;
        XtSetArg(args[n], XmNtopWidget, above); n++;
    } else {
        XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM); n++;
    }
    XtSetArg(args[n], XmNtopOffset, r.top_offset); n++;
    XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); n++;
    XtSetArg(args[n], XmNleftOffset, r.side_offset); n++;
    XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); n++;
    XtSetArg(args[n], XmNrightOffset, r.side_offset); n++;
    if (r.to_bottom) {
        XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM); n++;
        XtSetArg(args[n], XmNbottomOffset, r.bottom_offset); n++;
    }
    if (r.orientation) {
        XtSetArg(args[n], XmNorientation, r.orientation); n++;
    }
    // With the default vertical orientation, XmNnumColumns counts columns and the children fill
    // one column before the next: four buttons in 2 columns put the first two on the left. With
    // XmHORIZONTAL the same number counts rows.
    if (r.columns > 0) {
        XtSetArg(args[n], XmNpacking, XmPACK_COLUMN); n++;
        XtSetArg(args[n], XmNnumColumns, r.columns); n++;
    }
    return XtCreateManagedWidget(r.name, xmRowColumnWidgetClass, form, args, n);
}

Widget make_field(Widget parent, const char* name, short columns) {
    return XtVaCreateManagedWidget(name, xmTextFieldWidgetClass, parent, XmNcolumns, columns, XmNbackground,
                                   main_window().process_label_bisque3_color, nullptr);
}

// Toggles of one name in a radio box "radio_box"; toggled gets the index.
Widget make_named_toggles(Widget rc, const box_row& r) {
    Widget radio = XmCreateRadioBox(rc, const_cast<char*>("radio_box"), nullptr, 0);
    for (std::size_t i = 0; i < r.choices.size(); i++) {
        // XmRString tells the toolkit to convert the C string to an XmString itself. The size that
        // follows must include the terminating null, hence strlen + 1.
        Widget t = XtVaCreateManagedWidget(r.toggle_name, xmToggleButtonWidgetClass, radio,
                                           XtVaTypedArg, XmNlabelString, XmRString, r.choices[i],
                                           std::strlen(r.choices[i]) + 1, XmNset,
                                           static_cast<int>(i) == r.chosen ? True : False, nullptr);
        // The index travels inside the pointer value, so the callback must cast it back and not
        // dereference it. Choosing one toggle of a radio box also turns another off, and the
        // value-changed callback fires for both, so a handler has to look at the toggle's state.
        if (r.toggled)
            XtAddCallback(t, XmNvalueChangedCallback, r.toggled, reinterpret_cast<XtPointer>(static_cast<std::intptr_t>(i)));
    }
    return radio;
}

// The toolkit's simple radio box: toggles "button_<i>", simpleCallback.
Widget make_simple_radio(Widget rc, const box_row& r) {
    // The label strings and the vector must live until the radio box is created, because args
    // points into them. The toggles keep their own copies, so the strings can be freed straight
    // after.
    std::vector<XmString> labels;
    for (const char* c : r.choices) labels.push_back(XmStringCreateLocalized(const_cast<char*>(c)));
    Arg args[4];
    Cardinal n = 0;
    XtSetArg(args[n], XmNbuttonCount, static_cast<int>(labels.size())); n++;
    XtSetArg(args[n], XmNbuttons, labels.data()); n++;
    XtSetArg(args[n], XmNbuttonSet, r.chosen); n++;
    // The simple callback receives the button's index as client data, the same convention as
    // make_named_toggles, so one toggled procedure works with either form.
    XtSetArg(args[n], XmNsimpleCallback, r.toggled); n++;
    Widget radio = XmCreateSimpleRadioBox(rc, const_cast<char*>("radio_box"), args, n);
    for (XmString s : labels) XmStringFree(s);
    return radio;
}

void make_radio(Widget rc, const box_row& r) {
    Widget radio = r.toggle_name ? make_named_toggles(rc, r) : make_simple_radio(rc, r);
    // Both makers return the radio box unmanaged; it appears on the form through this call.
    XtManageChild(radio);
    if (r.out) *r.out = radio;
}

void arrow_pressed(arrow_step* s, int direction) { s->arrow(direction); }

void make_arrow_step(Widget rc, const box_row& r) {
    arrow_step* s = r.step;
    Widget left = XtVaCreateManagedWidget(r.arrow_names[0], xmArrowButtonWidgetClass, rc, XmNarrowDirection,
                                          XmARROW_LEFT, nullptr);
    // The row-column lays out its children in creation order, so making the field between the two
    // arrows places it between them.
    s->field = make_field(rc, r.field_name ? r.field_name : "step_value", r.field_columns);
    Widget right = XtVaCreateManagedWidget(r.arrow_names[1], xmArrowButtonWidgetClass, rc, XmNarrowDirection,
                                           XmARROW_RIGHT, nullptr);
    // The arm callback fires when the mouse button goes down, so the step does not wait for the
    // release. The lambdas keep the pointer s, so the arrow_step must outlive the form.
    XtAddCallback(left, XmNarmCallback, run_action, keep([s] { arrow_pressed(s, -1); }));
    XtAddCallback(right, XmNarmCallback, run_action, keep([s] { arrow_pressed(s, 1); }));
    text_actions.push_back([s](const std::string& t) { s->typed(t); });
    XtAddCallback(s->field, XmNactivateCallback, run_text_action, &text_actions.back());
    // show does nothing while field is null, so it has to follow the creation of the field above.
    s->show();
    if (r.out) *r.out = s->field;
}

void make_list(Widget rc, const box_row& r) {
    Arg args[6];
    Cardinal n = 0;
    XtSetArg(args[n], XmNvisibleItemCount, r.visible_items); n++;
    XtSetArg(args[n], XmNbackground, main_window().process_label_grey80_color); n++;
    // Dark letters: the grey ground would choose white ones, and a chosen
    // item would show grey on white.
    XtSetArg(args[n], XmNforeground, BlackPixelOfScreen(XtScreen(rc))); n++;
    XtSetArg(args[n], XmNselectionPolicy, XmBROWSE_SELECT); n++;
    Widget list = XmCreateScrolledList(rc, const_cast<char*>(r.field_name ? r.field_name : "list"), args, n);
    if (r.proc) {
        // Browse selection covers a single click and the default action a double click or Return.
        // Both reach the same handler, so a double click can run it twice for one item; its work
        // should bear repeating.
        XtAddCallback(list, XmNbrowseSelectionCallback, r.proc, nullptr);
        XtAddCallback(list, XmNdefaultActionCallback, r.proc, nullptr);
    } else if (r.chose) {
        list_actions.push_back(r.chose);
        XtAddCallback(list, XmNbrowseSelectionCallback, run_list_action, &list_actions.back());
        XtAddCallback(list, XmNdefaultActionCallback, run_list_action, &list_actions.back());
    }
    XtManageChild(list);
    if (r.out) *r.out = list;
}

// Serves every scale of a row: the widget's position in scales selects the record of the same
// index in params. The params.size() test and the null test cover scales that have no record at
// the moment. changed runs after the record has taken the new value.
void scale_moved(Widget w, XtPointer client_data, XtPointer call_data) {
    auto* s = static_cast<box_scales*>(client_data);
    auto* cbs = static_cast<XmScaleCallbackStruct*>(call_data);
    if (!s || !cbs) return;
    for (size_t i = 0; i < s->scales.size(); i++) {
        if (s->scales[i] != w || i >= s->params.size() || !s->params[i]) continue;
        scale_take(*s->params[i], cbs->value);
        if (s->changed) s->changed(static_cast<int>(i));
    }
}

void make_scales(Widget rc, const box_row& r) {
    box_scales* s = r.scales;
    // Drops widgets from an earlier build, so that index i in scales matches index i in params
    // again.
    s->scales.clear();
    for (size_t i = 0; i < r.scale_names.size(); i++) {
        Widget w = XtVaCreateManagedWidget(r.scale_names[i], xmScaleWidgetClass, rc, XmNorientation, XmHORIZONTAL,
                                           XmNshowValue, True, XmNprocessingDirection, XmMAX_ON_RIGHT, nullptr);
        XtAddCallback(w, XmNvalueChangedCallback, scale_moved, s);
        // Drag events go to the same handler, so the record and the changed hook follow the slider
        // while it moves as well as when it is released.
        XtAddCallback(w, XmNdragCallback, scale_moved, s);
        s->scales.push_back(w);
    }
    s->set_titles(r.scale_titles);
    Widget buttons = XtVaCreateManagedWidget(r.buttons_name ? r.buttons_name : "rowcolx", xmRowColumnWidgetClass, rc,
                                             XmNpacking, XmPACK_COLUMN, XmNnumColumns, 3, XmNorientation,
                                             XmVERTICAL, nullptr);
    add_button(buttons, {"Set", [s] { s->set_all(); }}, true);
    add_button(buttons, {"Reset", [s] {
                             s->reset_all();
                             // reset_all restores the records and sliders but does not report it,
                             // so the hook is called here for each index in params, null entries
                             // included.
                             if (s->changed) {
                                 for (size_t i = 0; i < s->params.size(); i++) s->changed(static_cast<int>(i));
                             }
                         }},
               true);
    add_button(buttons, {"Quit", r.quit}, true);
    s->show();
}

void make_content(Widget rc, const box_row& r);

}  // namespace

void arrow_step::show() const {
    if (field) XmTextFieldSetString(field, const_cast<char*>((format ? format(counter) : counter_text(counter)).c_str()));
}

// allows is asked about the proposed counter, before anything changes. With counter 10, step 5 and
// direction -1, the amount is -5, allows gets 5, the counter becomes 5 and then move(-5) runs.
// move therefore sees the new counter, and the final show also picks up a change move makes to it.
void arrow_step::arrow(int direction) {
    const int amount = direction < 0 ? -step : step;
    if (allows && !allows(false, counter + amount)) return show();
    counter += amount;
    if (move) move(amount);
    show();
}

// With counter 10 and "25" typed, the amount is 15: allows gets 25, the counter becomes 25 and
// move gets 15. Retyping the current value gives 0 and skips move. Text that typed_step rejects
// changes nothing, and show puts the old counter back in the field.
void arrow_step::typed(const std::string& text) {
    int amount = 0;
    if (typed_step(text, counter, &amount)) {
        if (allows && !allows(true, counter + amount)) return show();
        counter += amount;
        if (move && amount != 0) move(amount);
    }
    show();
}

void box_scales::show() const {
    for (size_t i = 0; i < scales.size() && i < params.size(); i++) {
        const scale_param_rec* p = params[i];
        if (!p || !scales[i]) continue;
        // A record may hold its limits in either order, so they are sorted first. With min 100 and
        // max -100 the scale runs from -100 to 100, and a value of 150 is shown at 100. The clamp
        // affects the slider position and not the record.
        const int lo = p->min < p->max ? p->min : p->max, hi = p->min < p->max ? p->max : p->min;
        const int v = p->value < lo ? lo : p->value > hi ? hi : p->value;
        // The scale widget needs a maximum above its minimum, so equal limits of 7 become 7 to 8.
        // A step of zero or less falls back to a multiple of 1.
        XtVaSetValues(scales[i], XmNminimum, lo, XmNmaximum, hi > lo ? hi : lo + 1, XmNvalue, v, XmNscaleMultiple,
                      p->step > 0 ? static_cast<int>(p->step) : 1, nullptr);
    }
}

void box_scales::set_titles(const std::vector<const char*>& titles) const {
    for (size_t i = 0; i < scales.size() && i < titles.size(); i++) {
        // A null entry keeps the title the scale already has, so a caller can change some titles
        // and leave others.
        if (!titles[i]) continue;
        XmString t = XmStringCreateLocalized(const_cast<char*>(titles[i]));
        XtVaSetValues(scales[i], XmNtitleString, t, nullptr);
        XmStringFree(t);
    }
}

// Works on the records alone: unlike reset_all it does not redraw the sliders, and it does not run
// changed.
void box_scales::set_all() {
    for (scale_param_rec* p : params)
        if (p) scale_set(*p);
}

void box_scales::reset_all() {
    for (scale_param_rec* p : params)
        if (p) scale_reset(*p);
    show();
}

box_row label_row(const char* name, const char* text) {
    box_row r;
    r.kind = row_kind::label;
    r.name = name;
    r.label = text;
    return r;
}

// The row just remembers field; the widget is written there when the row is built. The pointer
// must still be valid then, and the variable holds no widget before that. The out pointers of the
// other row makers work the same way.
box_row text_field_row(const char* name, const char* label, const char* field_name, short columns,
                       std::function<void(const std::string&)> entered, Widget* field) {
    box_row r;
    r.kind = row_kind::text_field;
    r.name = name;
    r.label = label;
    r.field_name = field_name;
    r.field_columns = columns;
    r.entered = std::move(entered);
    r.out = field;
    return r;
}

// items and item_widgets are kept as bare pointers and used when the menu is built, so both arrays
// must last until then.
box_row option_menu_row(const char* name, const char* title, const menu_item_rec* items, Widget* item_widgets,
                        Widget* menu) {
    box_row r;
    r.kind = row_kind::option_menu;
    r.name = name;
    r.menu_title = title;
    r.items = items;
    r.item_widgets = item_widgets;
    r.out = menu;
    return r;
}

box_row radio_row(const char* name, const char* label, std::vector<const char*> choices, int chosen,
                  XtCallbackProc toggled, Widget* radio_box) {
    box_row r;
    r.kind = row_kind::radio;
    r.name = name;
    r.label = label;
    r.choices = std::move(choices);
    r.chosen = chosen;
    r.toggled = toggled;
    r.out = radio_box;
    return r;
}

box_row button_row(const char* name, std::vector<box_button> buttons, int columns) {
    box_row r;
    r.kind = row_kind::buttons;
    r.name = name;
    r.buttons = std::move(buttons);
    r.columns = columns;
    return r;
}

box_row cells_row(const char* name, std::vector<box_row> cells) {
    box_row r;
    r.kind = row_kind::cells;
    r.name = name;
    r.cells = std::move(cells);
    return r;
}

box_row arrow_step_row(const char* name, const char* label, arrow_step* step) {
    box_row r;
    r.kind = row_kind::arrow_step;
    r.name = name;
    r.label = label;
    r.step = step;
    // Replaces the default width of 8, since the field holds a short counter.
    r.field_columns = 5;
    return r;
}

box_row preset_row(const char* name, std::vector<std::pair<const char*, int>> presets, int columns,
                   std::function<void(int value)> chose) {
    box_row r;
    r.kind = row_kind::presets;
    r.name = name;
    r.columns = columns;
    for (const auto& p : presets) {
        // The value and chose are captured by copy, because the presets vector is gone once this
        // function returns while the buttons stay in use. An empty chose gives a button that does
        // nothing.
        const int value = p.second;
        r.buttons.push_back({p.first, [chose, value] {
                                 if (chose) chose(value);
                             }});
    }
    return r;
}

box_row list_row(const char* name, const char* label, int visible_items,
                 std::function<void(int position, const std::string& item)> chose, Widget* list) {
    box_row r;
    r.kind = row_kind::list;
    r.name = name;
    r.label = label;
    r.visible_items = visible_items;
    r.chose = std::move(chose);
    r.out = list;
    r.orientation = XmVERTICAL;
    return r;
}

box_row scale_row(const char* name, std::vector<const char*> scale_names, std::vector<const char*> titles,
                  const char* buttons_name, box_scales* scales, XtCallbackProc quit) {
    box_row r;
    r.kind = row_kind::scale;
    r.name = name;
    r.scale_names = std::move(scale_names);
    r.scale_titles = std::move(titles);
    r.buttons_name = buttons_name;
    r.scales = scales;
    r.quit = quit;
    r.orientation = XmVERTICAL;
    r.side_offset = 2;
    r.top_offset = 5;
    return r;
}

namespace {

// The row's widgets inside its row-column.
void make_content(Widget rc, const box_row& r) {
        // The label is made first and so comes before the row's other widgets. Any kind of row may
        // have one, and a null label adds no widget.
        add_label(rc, r.label);
        switch (r.kind) {
        case row_kind::label: break;
        case row_kind::text_field: {
            Widget f = make_field(rc, r.field_name ? r.field_name : "text_value", r.field_columns);
            // proc takes precedence over entered and gets the toolkit's own call data; entered
            // gets the field's text. With neither, Enter in the field runs nothing.
            if (r.proc) {
                XtAddCallback(f, XmNactivateCallback, r.proc, nullptr);
            } else if (r.entered) {
                text_actions.push_back(r.entered);
                XtAddCallback(f, XmNactivateCallback, run_text_action, &text_actions.back());
            }
            if (r.out) *r.out = f;
            break;
        }
        case row_kind::option_menu: {
            Widget m = BuildMenu(rc, menu_type_option, r.menu_title ? r.menu_title : "", 0, r.items, r.item_widgets);
            if (m) XtManageChild(m);
            if (r.out) *r.out = m;
            break;
        }
        case row_kind::radio: make_radio(rc, r); break;
        case row_kind::buttons:
        case row_kind::presets:
            for (const box_button& b : r.buttons) add_button(rc, b, r.gadgets);
            break;
        case row_kind::arrow_step:
            if (r.step) make_arrow_step(rc, r);
            break;
        case row_kind::list: make_list(rc, r); break;
        case row_kind::scale:
            if (r.scales) make_scales(rc, r);
            break;
        case row_kind::cells:
            // The cells share this row's rc, so they appear side by side or stacked as the outer
            // row's orientation says. Each cell still fills its own out pointer, but row_out is
            // filled for outer rows alone, in build_box_rows.
            for (const box_row& c : r.cells) make_content(rc, c);
            break;
        }
}

}  // namespace

// above carries the previous row-column into the next one's top attachment. It is null for the
// first row, which attaches to the form instead. An empty table returns null.
Widget build_box_rows(Widget form, const std::vector<box_row>& rows) {
    Widget above = nullptr;
    for (const box_row& r : rows) {
        Widget rc = row_column(form, r, above);
        if (r.row_out) *r.row_out = rc;
        make_content(rc, r);
        above = rc;
    }
    return above;
}

Widget create_box_form(const char* name, const std::vector<box_row>& rows) {
    Widget form = create_myForm(name);
    build_box_rows(form, rows);
    return form;
}

Widget create_edit_mode_form(const char* name, const char* mode_row, std::vector<const char*> choices,
                             XtCallbackProc toggled, Widget* radio_box, XtCallbackProc accept, XtCallbackProc quit,
                             XtCallbackProc cancel, XtCallbackProc reset) {
    // No toggle_name is set, so make_radio takes the toolkit's simple radio box and toggled
    // receives the chosen index as client data. The initial choice 0 is set at creation, without a
    // call to toggled.
    box_row modes = radio_row(mode_row, "    Edit Mode", std::move(choices), 0, toggled, radio_box);
    // Two vertical columns put Accept above Quit on the left and Cancel above Reset on the right.
    box_row buttons = button_row("rowcol", {{"Accept", accept}, {"Quit", quit}, {"Cancel", cancel}, {"Reset", reset}}, 2);
    buttons.top_offset = 5;
    buttons.side_offset = 2;
    buttons.to_bottom = true;
    return create_box_form(name, {modes, buttons});
}

Widget quit_only_form(const char* form_name, const char* row_name, XtCallbackProc quit) {
    box_row r = button_row(row_name, {{"Quit", quit}}, 0);
    r.to_bottom = true;
    return create_box_form(form_name, {r});
}

// XmTextFieldGetString returns an allocated copy that the caller must free. A null field reads as
// an empty string, so this can be called before the form exists.
std::string field_text(Widget field) {
    if (!field) return "";
    char* text = XmTextFieldGetString(field);
    std::string s = text ? text : "";
    XtFree(text);
    return s;
}

// Setting the text does not fire the activate callback, so an action run by Enter may rewrite its
// own field without running itself again.
void set_field_text(Widget field, const std::string& text) {
    if (field) XmTextFieldSetString(field, const_cast<char*>(text.c_str()));
}

void set_list_items(Widget list, const std::vector<std::string>& items) {
    if (!list) return;
    XmListDeleteAllItems(list);
    for (const std::string& s : items) {
        XmString item = XmStringCreateLocalized(const_cast<char*>(s.c_str()));
        // Position 0 appends at the end, which keeps the order of items. The list counts from 1,
        // so a reported position p belongs to items[p - 1].
        XmListAddItemUnselected(list, item, 0);
        XmStringFree(item);
    }
}

void set_radio_choice(Widget radio_box, int i) {
    if (!radio_box) return;
    WidgetList children = nullptr;
    Cardinal n = 0;
    // The toolkit hands out its own child array here, so it must not be freed or kept.
    XtVaGetValues(radio_box, XmNchildren, &children, XmNnumChildren, &n, nullptr);
    // i is compared with the position among all children, so a child that is not a toggle would
    // still use up an index. A value outside the range, such as -1, turns every toggle off.
    for (Cardinal k = 0; k < n; k++) {
        if (XmIsToggleButton(children[k]) || XmIsToggleButtonGadget(children[k]))
            XmToggleButtonSetState(children[k], static_cast<int>(k) == i ? True : False, False);
    }
}
