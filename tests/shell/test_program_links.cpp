// What the two programs link: the batch-only program has no toolkit, no GL
// drawing-area library and no X library, so it can never open a display; the
// interactive program needs each library it calls, whatever the build type
// (the linker drops a library the program makes no call into, which is why
// GLU, whose projections and pick matrix the views compute themselves, is
// not linked).
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace {
std::string output_of(const std::string& cmd) {
    std::string out;
    EXPECT_EQ(0, run_capture(cmd, &out, nullptr)) << cmd;
    return out;
}

std::string needed(const char* program) {
    const std::string out = output_of("readelf -d " + build_dir() + "/" + program);
    std::string libs;
    for (size_t at = out.find("(NEEDED)"); at != std::string::npos; at = out.find("(NEEDED)", at + 1)) {
        libs += out.substr(at, out.find('\n', at) - at) + "\n";
    }
    return libs;
}
}  // namespace

TEST(ProgramLinks, BatchOnlyProgramNeedsNoGLwNorX) {
    const std::string batch = needed("strandweave_batch");
    ASSERT_NE(std::string::npos, batch.find("libc.so")) << batch;
    for (const char* lib : {"libGLw", "libXm", "libXt", "libX11", "libGL"}) {
        EXPECT_EQ(std::string::npos, batch.find(lib)) << lib << " in\n" << batch;
    }
}

TEST(ProgramLinks, InteractiveProgramNeedsGLwAndMotif) {
    const std::string gui = needed("strandweave");
    const std::string symbols = output_of("nm -D " + build_dir() + "/strandweave");
    // Each library with one entry the program takes from it.
    struct use {
        const char* lib;
        const char* symbol;
    };
    for (const use& u : {use{"libGLw.so", "glwMDrawingAreaWidgetClass"}, use{"libXm.so", "XmCreateMenuBar"},
                         use{"libXt.so", "XtAppMainLoop"}, use{"libX11.so", "XSetWMColormapWindows"},
                         use{"libGL.so", "glXCreateContext"}}) {
        EXPECT_NE(std::string::npos, gui.find(u.lib)) << u.lib << " missing from\n" << gui;
        EXPECT_NE(std::string::npos, symbols.find(std::string(" ") + u.symbol + "\n")) << u.symbol;
    }
}
