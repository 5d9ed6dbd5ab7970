// The interactive start, in order, up to the toolkit's main loop.
#include "shell/interactive_start.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <Xm/Form.h>
#include <Xm/Xm.h>

#include "graphics/gl_canvas.h"
#include "graphics/gl_context.h"
#include "graphics/graphics_init.h"
#include "graphics/raster_font.h"
#include "graphics/views_joint.h"
#include "model/dir_paths.h"
#include "model/pdb_convert.h"
#include "model/ui_hooks.h"
#include "modelling/build3d/reference_data.h"
#include "modelling/startup.h"
#include "shell/command_registry.h"
#include "shell/dialogs.h"
#include "shell/main_window.h"
#include "shell/panel_layout.h"
#include "shell/pointer_actions.h"
#include "shell/slot_display.h"
#include "shell/xt_view_timers.h"

XtAppContext app_context = nullptr;
Widget toplevel = nullptr;

const char* const toplevel_title = "Strandweave 5.6.3 (Linux/OpenGL & Tinker 4.2)";

[[noreturn]] static void startup_fault(const std::string& what) {
    std::fprintf(stderr, "strandweave: %s\n", what.c_str());
    std::exit(1);
}

static void choose_visual() {
    visinfo = choose_gl_visual(XtDisplay(toplevel));
    // The toolkit's fatal error handler prints the line and exits with 1.
    if (!visinfo) XtAppError(app_context, "No suitable visual fitting attribs.");
}

static void make_context() {
    // The context an init callback may have made is replaced by this one.
    if (!replace_gl_context(XtDisplay(main_window().glw01), visinfo)) {
        std::fprintf(stderr, "bad glx_context: cannot create a GLX context\n");
        std::exit(1);
    }
    if (!make_gl_current(XtDisplay(main_window().glw01), XtWindow(main_window().glw01))) {
        std::fprintf(stderr, "bad glx_context: cannot make the GLX context current\n");
        std::exit(1);
    }
}

void interactive_startup(int argc, char** argv) {
    interactive_mode_flag = 1;
    first_window = 1;
    keep_gl_buffers_in_heap();

    // The class names the program to window managers (WM_CLASS) and to
    // resource files; no app-defaults file comes with it, so the fallback
    // resources stay the defaults.
    toplevel = XtVaAppInitialize(&app_context, "Strandweave", nullptr, 0, &argc, argv,
                                 fallback_resources(), nullptr);
    XtVaSetValues(toplevel, XmNx, 0, XmNy, 0, XmNtitle, toplevel_title, nullptr);

    register_actions(app_context);
    install_xt_view_timers(app_context);

    Widget top_form = XtVaCreateWidget("form", xmFormWidgetClass, toplevel, XmNheight, 768, XmNwidth, 1024,
                                       XmNfractionBase, 100, nullptr);

    choose_visual();
    build_widget_tree(top_form);

    XtManageChild(main_window().form_sidepanel);
    XtManageChild(main_window().form_mainpanel);
    XtManageChild(main_window().top_form);
    XtVaSetValues(toplevel, XmNx, 0, XmNy, 0, nullptr);
    XtRealizeWidget(toplevel);

    installColormap(toplevel, main_window().glw01);
    init_graphics();  // per-mode window lists, canvases
    install_panel_layout();

    install_ui(interactive_ui());
    register_shell_commands();

    set_dir_paths();
    require_data_folder("strandweave");
    // The reference nucleotides and templates are rebuilt from the residue
    // folder's trinucleotide files at every start, then read back. Their
    // failures have been reported (in a dialog) when these return 0.
    if (!mk_ref_nucs()) startup_fault("the reference nucleotides cannot be built in " + REFNUCDIR);
    if (!read_ref_nucs()) startup_fault("the reference nucleotides cannot be read from " + REFNUCDIR);
    if (!mk_pdb_conversion_table()) {
        startup_fault("the residue templates in " + REFNUCDIR + " cannot be read");
    }

    init_cm3Dab_matrix();
    init_cm3Dcdef_matrices();

    make_context();
    makeRasterFont(XtDisplay(main_window().glw01));
}
