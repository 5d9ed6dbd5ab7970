// Time to draw one full-atom 3D frame (every nucleotide with all its heavy
// atoms, then also with hydrogens) of synthetic models, in a GL drawing area
// of 800 x 800 pixels on the display given (Mesa's software GL under Xvfb:
// scripts/with-xvfb bench program).
//
// Usage: draw3d_bench [lengths...]   (default 1500)
// Run from the repository, or with KEL_RNA_ROOT and KEL_RNA_CONTEXT set.
//
// Mesa's immediate mode allocates a large vertex buffer at each flush (every
// line-width change); glibc hands that memory back to the kernel and faults
// it in again, which costs more than the drawing. With the allocator told to
// keep it (keep_gl_buffers_in_heap, as the program does at start-up) a
// 1,500-nucleotide full-atom frame takes 15-20 ms here; without, 110-150 ms.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_setup.h"
#include "bench/synthetic_bpl.h"
#include "graphics/gl_canvas.h"
#include "graphics/gl_context.h"
#include "graphics/gl_headers.h"
#include "graphics/recording_canvas.h"
#include "graphics/views_3d.h"
#include "graphics/views.h"
#include "modelling/bpl_load.h"
#include "model/dir_paths.h"
#include "model/layout_2d.h"
#include "model/model_store.h"
#include "model/ui_hooks.h"
#include "modelling/frame_build.h"
#include "modelling/nuc_show_mode.h"
#include "modelling/build3d/reference_data.h"

namespace {

using bench::synthetic_bpl;

frame_t* build_model(int len) {
    const std::string path = "draw3d_bench_" + std::to_string(len) + ".bpl";
    std::ofstream(path) << synthetic_bpl(len);
    delete_model(0);
    frame_t* f = load_BPL_path(0, path) && nBPL[0] > 0 ? &Model[0][0] : nullptr;
    if (f && f->xy[1][0] == 0.0f && f->xy[1][1] == 0.0f && f->xy[2][1] == 0.0f) {
        if (!layout_2D(f) || !build_full_atom_model(f)) f = nullptr;
    }
    std::remove(path.c_str());
    return f;
}

double thread_seconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + 1e-9 * t.tv_nsec;
}

struct timing {
    double wall, cpu;  // seconds of the fastest redraw; cpu: the drawing thread only
};

// One redraw: drawing, swap and the GL pipeline finished. The fastest of the
// repetitions is reported: on a shared machine the others wait for the CPU.
timing time_redraw(Canvas& c, frame_t* f, int reps) {
    view_scene3D(c, f, 't');  // warm-up
    glFinish();
    timing best{1e9, 1e9};
    for (int r = 0; r < reps; r++) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = thread_seconds();
        view_scene3D(c, f, 't');
        glFinish();
        best.wall = std::min(best.wall, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        best.cpu = std::min(best.cpu, thread_seconds() - c0);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    keep_gl_buffers_in_heap();
    if (!bench::load_reference_data("draw3d_bench")) return 1;
    std::vector<int> lengths;
    for (int i = 1; i < argc; i++) lengths.push_back(std::atoi(argv[i]));
    if (lengths.empty()) lengths = {1500};

    XtAppContext app;
    int xargc = 1;
    char* xargv[] = {argv[0], nullptr};
    Widget shell = XtOpenApplication(&app, "draw3d_bench", nullptr, 0, &xargc, xargv, nullptr,
                                     applicationShellWidgetClass, nullptr, 0);
    if (!shell) {
        std::fprintf(stderr, "draw3d_bench: no display\n");
        return 1;
    }
    Display* dpy = XtDisplay(shell);
    visinfo = choose_gl_visual(dpy);
    if (!visinfo) {
        std::fprintf(stderr, "draw3d_bench: no double-buffered RGBA visual\n");
        return 1;
    }
    Widget area = XtVaCreateManagedWidget("glwidget", glwMDrawingAreaWidgetClass, shell, GLwNvisualInfo, visinfo,
                                          XmNwidth, 800, XmNheight, 800, nullptr);
    XtRealizeWidget(shell);
    const bool context = replace_gl_context(dpy, visinfo);
    while (XtAppPending(app)) XtAppProcessEvent(app, XtIMAll);
    GLCanvas canvas(area, 2);
    if (!context || !canvas.make_current()) {
        std::fprintf(stderr, "draw3d_bench: no GL context\n");
        return 1;
    }
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    std::fflush(stderr);
    if (!std::freopen("/dev/null", "w", stderr)) return 1;  // the loaders' traces
    std::printf("%8s %10s %12s %12s %12s %12s\n", "length", "atoms", "heavy (ms)", "cpu (ms)", "with H (ms)",
                "cpu (ms)");
    for (int len : lengths) {
        if (len < 20) continue;
        frame_t* f = build_model(len);
        if (!f) {
            std::printf("%8d  build failed\n", len);
            continue;
        }
        set_nucShowMode(f, 1);
        f->nucs_mode = 1;
        f->splinefit = 0;
        rescale3D(f, canvas.width(), canvas.height());
        long atoms = 0;
        for (int i = 1; i <= f->len; i++) atoms += f->nucs[i].atom_count;
        f->hydrogens_mode = 0;
        time_redraw(canvas, f, 5);  // the driver settles its buffers
        const timing heavy = time_redraw(canvas, f, 20);
        f->hydrogens_mode = 1;
        const timing all = time_redraw(canvas, f, 20);
        std::printf("%8d %10ld %12.1f %12.1f %12.1f %12.1f\n", len, atoms, 1e3 * heavy.wall, 1e3 * heavy.cpu,
                    1e3 * all.wall, 1e3 * all.cpu);
        // What one frame asks of GL: primitives, vertices and state changes.
        RecordingCanvas rec(2, canvas.width(), canvas.height());
        draw_struct(f, rec, 1);
        long changes = 0;
        float width = -1;
        for (const canvas_op& op : rec.ops) {
            if (op.kind == op_kind::line_width && op.v[0] != width) changes++, width = op.v[0];
            if (op.kind == op_kind::enable || op.kind == op_kind::disable) changes++;
        }
        std::printf("%8s %zu primitives, %zu vertices, %ld width and enable changes\n", "", rec.of_kind(op_kind::begin).size(),
                    rec.of_kind(op_kind::vertex).size(), changes);
        std::fflush(stdout);
        delete_model(0);
    }
    return 0;
}
