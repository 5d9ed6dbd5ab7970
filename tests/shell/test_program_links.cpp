// What the two programs link: the batch-only program has no toolkit, no GL
// drawing-area library and no X library, so it can never open a display.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace {
std::string needed(const char* program) {
    std::string out;
    EXPECT_EQ(0, run_capture("readelf -d " + build_dir() + "/" + program, &out, nullptr));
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
    for (const char* lib : {"libGLw", "libXm", "libXt", "libX11", "libGL.so", "libGLU"}) {
        EXPECT_NE(std::string::npos, gui.find(lib)) << lib << " missing from\n" << gui;
    }
}
