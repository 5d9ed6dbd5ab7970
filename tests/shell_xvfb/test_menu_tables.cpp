// The menu tables against their golden dump and the rules every row keeps,
// the menus on the menu bars, and the rows whose commands nobody has
// registered yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <Xm/CascadeBG.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/ToggleBG.h>
#include <Xm/Xm.h>

#include "controlboxes/controlbox_commands.h"
#include "gui_support/xvfb_harness.h"
#include "shell/command_registry.h"
#include "shell/interactive_start.h"
#include "shell/main_window.h"
#include "shell/menu_tables.h"
#include "support/test_support.h"

namespace {

std::string class_text(WidgetClass* wc) {
    if (!wc) return "null";
    if (wc == &xmPushButtonWidgetClass) return "PW";
    if (wc == &xmPushButtonGadgetClass) return "PG";
    if (wc == &xmToggleButtonGadgetClass) return "TG";
    if (wc == &xmCascadeButtonGadgetClass) return "CG";
    if (wc == &xmSeparatorWidgetClass) return "SEP";
    return "other";
}

template <std::size_t N>
bool entry_of(XtPointer p, int (&table)[N], const char* name, std::string* out) {
    for (std::size_t i = 0; i < N; i++) {
        if (p == &table[i]) {
            *out = std::string(name) + "[" + std::to_string(i) + "]";
            return true;
        }
    }
    return false;
}

std::string data_text(XtPointer p) {
    if (!p) return "-";
    std::string s;
    if (entry_of(p, Mix, "Mix", &s) || entry_of(p, gmode, "gmode", &s) ||
        entry_of(p, subject_no, "subject_no", &s) || entry_of(p, file_no, "file_no", &s) ||
        entry_of(p, gap, "gap", &s) || entry_of(p, bba, "bba", &s) || entry_of(p, nsm, "nsm", &s) ||
        entry_of(p, pdb_type, "pdb_type", &s)) {
        return s;
    }
    return "unknown";
}

std::string table_name(const menu_item_rec* rows) {
    if (!rows) return "-";
    for (const menu_table_ref* t = all_menu_tables; t->name; t++) {
        if (t->rows == rows) return t->name;
    }
    return "unknown";
}

std::string command_text(XtCallbackProc proc) {
    if (!proc) return "-";
    const char* name = menu_command_name(proc);
    return name ? name : "not a row command";
}

// One line per table, then one per row: index, "label", class (PW push
// widget, PG push gadget, TG toggle gadget, CG cascade gadget, SEP separator
// widget), command, client data, submenu; "-" for none.
std::string dump_tables() {
    std::string out;
    for (const menu_table_ref* t = all_menu_tables; t->name; t++) {
        out += std::string(t->name) + "\n";
        for (int n = 0; t->rows[n].label; n++) {
            const menu_item_rec& r = t->rows[n];
            out += "  " + std::to_string(n) + " \"" + r.label + "\" " + class_text(r.wclass) + " " +
                   command_text(r.callback) + " " + data_text(r.callback_data) + " " + table_name(r.subitems) + "\n";
        }
    }
    return out;
}

}  // namespace

// The tables as the menus are built from them, compared whole with the
// golden file (labels exactly as shown, with their odd spellings and blanks).
TEST(MenuTables, DumpMatchesTheGoldenFile) {
    const std::string golden = read_file_text(source_dir() + "/tests/shell_xvfb/golden/menu_tables.txt");
    ASSERT_FALSE(golden.empty());
    const std::string dump = dump_tables();
    if (dump == golden) return;
    // Name the first line that differs.
    size_t line = 1, at = 0;
    while (at < dump.size() && at < golden.size() && dump[at] == golden[at]) {
        if (dump[at] == '\n') line++;
        at++;
    }
    ADD_FAILURE() << "menu tables differ from the golden file at line " << line << ":\n"
                  << dump.substr(dump.rfind('\n', at) + 1, 80);
}

// What every row must be, whatever it says: a command the registry knows
// by name, a label unique in its menu with its mnemonic (if any) in it, no
// accelerator, separators empty, and a submenu that is one of the tables.
TEST(MenuTables, EveryRowIsWellFormed) {
    for (const menu_table_ref* t = all_menu_tables; t->name; t++) {
        std::set<std::string> labels;
        int n = 0;
        for (; t->rows[n].label; n++) {
            const menu_item_rec& r = t->rows[n];
            SCOPED_TRACE(std::string(t->name) + " row " + std::to_string(n) + " \"" + r.label + "\"");
            if (r.callback) EXPECT_NE(nullptr, menu_command_name(r.callback));
            if (r.subitems) EXPECT_NE("unknown", table_name(r.subitems));
            if (r.wclass == &xmSeparatorWidgetClass) {
                EXPECT_STREQ("", r.label);
                EXPECT_EQ(nullptr, r.callback);
                continue;
            }
            EXPECT_TRUE(labels.insert(r.label).second) << "label twice in one menu";
            if (r.mnemonic) EXPECT_NE(nullptr, std::strchr(r.label, r.mnemonic)) << "mnemonic not in its label";
            EXPECT_EQ(nullptr, r.accelerator);
            EXPECT_EQ(nullptr, r.accel_text);
        }
        // The end row is all zero.
        EXPECT_EQ(nullptr, t->rows[n].wclass) << t->name;
        EXPECT_EQ(nullptr, t->rows[n].callback) << t->name;
        EXPECT_EQ(nullptr, t->rows[n].subitems) << t->name;
    }
}

namespace {
std::vector<Widget> children_of(Widget w) {
    WidgetList list = nullptr;
    Cardinal n = 0;
    XtVaGetValues(w, XmNchildren, &list, XmNnumChildren, &n, nullptr);
    return std::vector<Widget>(list, list + n);
}

Widget pane_of(Widget cascade) {
    Widget pane = nullptr;
    XtVaGetValues(cascade, XmNsubMenuId, &pane, nullptr);
    return pane;
}
}  // namespace

TEST(MenuTables, MenuBarsCarryTheirMenusInOrder) {
    start_program_window();
    struct bar_text {
        Widget bar;
        std::vector<std::string> titles;
        std::string right_end;
    };
    const std::vector<bar_text> bars = {
        {main_window().menu_bar0, {"File", "View", "Utilities", "Help"}, "Help"},
        {main_window().menubar01, {"2D A:", "Level", "Edit", "Features", "(2D->3D) Mode"}, ""},
        {main_window().menubar02, {"3D A:", "Edit", "Features", "Params", "Utils", "Refine"}, ""},
        {main_window().menubar03, {"2D B:", "Level", "Edit", "Features"}, ""},
        {main_window().menubar04, {"3D B:", "Edit", "Features", "Params", "Utils"}, ""},
        {main_window().menubar05, {"Utilities", "Alignment"}, "Alignment"},
        {main_window().menubar06, {"Utils ", "Params", "Help"}, "Help"},
        {main_window().menubar07, {"2D (tecto monomer #1)"}, ""},
        {main_window().menubar08, {"3D (tecto monomer #1)"}, ""},
    };
    for (const bar_text& b : bars) {
        ASSERT_NE(nullptr, b.bar);
        SCOPED_TRACE(XtName(b.bar));
        std::vector<std::string> titles;
        for (Widget c : children_of(b.bar)) {
            if (XtIsManaged(c) && XtClass(c) == xmCascadeButtonGadgetClass) {
                titles.push_back(xm_string_resource(c, XmNlabelString));
            }
        }
        EXPECT_EQ(b.titles, titles);
        Widget help = nullptr;
        XtVaGetValues(b.bar, XmNmenuHelpWidget, &help, nullptr);
        EXPECT_EQ(b.right_end, help ? XtName(help) : "");
    }
    // The tecto panel's Help opens an empty pane; the View menu starts insensitive.
    Widget tecto_help = nullptr;
    XtVaGetValues(main_window().menubar06, XmNmenuHelpWidget, &tecto_help, nullptr);
    EXPECT_TRUE(children_of(pane_of(tecto_help)).empty());
    EXPECT_FALSE(XtIsSensitive(main_window().graphics_view));
}

// After the registrations the program makes (start-up and program entry),
// every menu row's command is found by name.
TEST(MenuTables, EveryMenuCommandIsRegistered) {
    start_program_window();
    register_controlbox_commands();
    std::set<std::string> missing;
    for (const menu_table_ref* t = all_menu_tables; t->name; t++) {
        for (const menu_item_rec* r = t->rows; r->label; r++) {
            if (!r->callback) continue;
            const char* name = menu_command_name(r->callback);
            ASSERT_NE(nullptr, name) << t->name << " " << r->label;
            if (!find_command(name)) missing.insert(name);
        }
    }
    EXPECT_EQ(std::set<std::string>{}, missing) << "menu rows whose command is not registered";
}

TEST(MenuTables, ARowWithoutItsCommandSaysSoAndTheProgramGoesOn) {
    start_program_window();
    // "snapshot" of the Utilities menu; activated as a choice from the pane.
    Widget pane = pane_of(main_window().utilities);
    Widget row = XtNameToWidget(pane, "snapshot");
    ASSERT_NE(nullptr, row);
    const command_proc snapshot = find_command("snapshot_cmnd");
    register_command("snapshot_cmnd", nullptr);  // unregistered for this test
    std::string shown;
    after(50, [&] {
        Widget d = newest_dialog(main_window().menu_bar0);
        if (!d) return;
        shown = xm_string_resource(d, XmNmessageString);
        click(XmMessageBoxGetChild(d, XmDIALOG_OK_BUTTON));
    });
    XmPushButtonCallbackStruct cbs{};
    cbs.reason = XmCR_ACTIVATE;
    XtCallCallbacks(row, XmNactivateCallback, &cbs);
    EXPECT_EQ(not_available_text("snapshot"), shown);
    EXPECT_EQ("snapshot: this command is not available yet.", shown);
    register_command("snapshot_cmnd", snapshot);
}
