// Selection dialogs over the file-list descriptors.
#include "shell/file_list_dialog.h"

#include <algorithm>
#include <vector>

#include <Xm/SelectioB.h>
#include <Xm/Xm.h>

#include "shell/dialogs.h"
#include "shell/main_window.h"

// Opens Motif selection dialogs over the shared file-list descriptors and turns their button
// presses into loads. The list_ functions go through open_list, which lists a folder into
// seqfile_names, sorts it, copies it into the descriptor and has pushed build the dialog. Control
// then returns to the caller; a later press enters dialog_callback, which works out the outcome
// and runs the descriptor's loader. The dialog holds a pointer to the descriptor, so that has to
// outlive it.
Widget selection_dialog = nullptr;

namespace {
XmString xm(const std::string& text) {
    return XmStringCreateLtoR(const_cast<char*>(text.c_str()),
                              const_cast<char*>(XmFONTLIST_DEFAULT_TAG));
}

// Destroys the dialog shell that XmCreateSelectionDialog puts around the box, and the box with it.
// Xt delays the real destruction until the running callback has returned, and a second call on a
// widget already being destroyed does nothing, so dialog_callback and unmapped_cb may both come
// here.
void take_down(Widget box) {
    Widget shell = XtParent(box);
    XtDestroyWidget(shell && XtIsShell(shell) ? shell : box);
}

// A dialog taken down by OK or Cancel is not used again.
void unmapped_cb(Widget w, XtPointer, XtPointer) { take_down(w); }

// A newer dialog may have replaced this one in selection_dialog, so the pointer is cleared only if
// it still names the dialog that goes.
void destroyed_cb(Widget w, XtPointer, XtPointer) {
    if (selection_dialog == w) selection_dialog = nullptr;
}

void open_list(file_list_rec& list, file_list_kind kind, int sample, Widget parent) {
    switch (kind) {
    case file_list_kind::bpl: getBPLPaths(sample); break;
    case file_list_kind::model: get3DModelPaths(sample); break;
    case file_list_kind::tecto_model: get3DModelTECTOPaths(sample); break;
    case file_list_kind::pdb: getPdbPaths(sample); break;
    case file_list_kind::tpl: getTPLPaths(sample); break;
    case file_list_kind::topic: get_topic_files(); break;
    }
    // Sorting has to come before fill_descriptor, which copies the names as they stand.
    std::sort(seqfile_names.begin(), seqfile_names.end(), name_comp);
    const file_list_spec spec = file_list_spec_of(kind, sample);
    // Sample BPL and PDB lists leave sample_directory as it was.
    if (sample && (kind == file_list_kind::model || kind == file_list_kind::tecto_model ||
                   kind == file_list_kind::tpl)) {
        sample_directory = spec.directory;
    }
    fill_descriptor(list, spec, parent);
    list.dialog_callback = dialog_callback;
    if (kind == file_list_kind::model) list.selected.clear();
    pushed(parent, &list);
}
}  // namespace

void pushed(Widget parent, file_list_rec* list) {
    Widget d = XmCreateSelectionDialog(parent, const_cast<char*>("Selection"), nullptr, 0);
    selection_dialog = d;
    XtAddCallback(d, XmNdestroyCallback, destroyed_cb, nullptr);
    XtUnmanageChild(XmSelectionBoxGetChild(d, XmDIALOG_HELP_BUTTON));

    std::vector<XmString> items;
    for (const std::string& name : list->names) items.push_back(xm(name));
    XmString title = xm(list->title);
    XmString label = xm(list->selection_label);
    XmString ok = xm(list->ok_label);
    XmString apply = xm(list->apply_label);
    // With XmNmustMatch set, OK on a typed name that is not in the list calls the no-match
    // callback instead of the OK one. That is how a new name gets status 2.
    XtVaSetValues(d, XmNlistLabelString, title, XmNselectionLabelString, label, XmNlistItems,
                  items.empty() ? nullptr : items.data(), XmNlistItemCount,
                  static_cast<int>(items.size()), XmNmustMatch, True, XmNokLabelString, ok,
                  XmNapplyLabelString, apply, nullptr);
    if (list->kind == file_list_kind::tpl || list->kind == file_list_kind::tecto_model) {
        tecto_flag = 1;
    }
    // A list without an Apply label shows no blank button.
    Widget apply_button = XmSelectionBoxGetChild(d, XmDIALOG_APPLY_BUTTON);
    if (list->apply_label.empty()) XtUnmanageChild(apply_button);
    else XtManageChild(apply_button);

    XtCallbackProc cb = list->dialog_callback ? list->dialog_callback : dialog_callback;
    XtAddCallback(d, XmNokCallback, cb, list);
    XtAddCallback(d, XmNapplyCallback, cb, list);
    XtAddCallback(d, XmNnoMatchCallback, cb, list);
    // Motif unmanages the dialog on OK and Cancel by default, and the unmap then destroys it.
    // Apply leaves it up unless the outcome asks for destroy_dialog.
    XtAddCallback(d, XmNunmapCallback, unmapped_cb, nullptr);

    // The widget keeps its own copies of the strings, so these are freed here.
    for (XmString s : items) XmStringFree(s);
    XmStringFree(title);
    XmStringFree(label);
    XmStringFree(ok);
    XmStringFree(apply);
    XtManageChild(d);
}

void dialog_callback(Widget w, XtPointer client_data, XtPointer call_data) {
    auto* list = static_cast<file_list_rec*>(client_data);
    auto* cbs = static_cast<XmSelectionBoxCallbackStruct*>(call_data);
    dialog_reason reason = dialog_reason::other;
    // Without call data the reason stays other: nothing is loaded, but apply_dialog_outcome still
    // sets the status and the global flags.
    if (cbs) {
        switch (cbs->reason) {
        case XmCR_OK: reason = dialog_reason::ok; break;
        case XmCR_APPLY: reason = dialog_reason::apply; break;
        case XmCR_NO_MATCH: reason = dialog_reason::no_match; break;
        default: break;
        }
    }
    const dialog_outcome out = dialog_choice(list->kind, reason);
    const std::string name = selection_box_text(call_data);
    // Taken down before the load, so that the load's own dialogs come first.
    if (out.destroy_dialog) take_down(w);
    apply_dialog_outcome(*list, out, name);
}

void list_bpl_files(Widget parent) { open_list(bpl_file_list, file_list_kind::bpl, 0, parent); }
void list_sample_bpl_files(Widget parent) {
    open_list(bpl_file_list, file_list_kind::bpl, 1, parent);
}
void list_model_files(Widget parent, int sample) {
    open_list(model_file_list, file_list_kind::model, sample, parent);
}
void list_TECTOmodel_files(Widget parent, int sample) {
    open_list(TECTOmodel_file_list, file_list_kind::tecto_model, sample, parent);
}
void list_pdb_files(Widget parent, int sample) {
    open_list(pdb_file_list, file_list_kind::pdb, sample, parent);
}
void list_tpl_files(Widget parent, int sample) {
    open_list(tpl_file_list, file_list_kind::tpl, sample, parent);
}
void list_topic_files() { open_list(topic_file_list, file_list_kind::topic, 0, main_window().menu_bar0); }
