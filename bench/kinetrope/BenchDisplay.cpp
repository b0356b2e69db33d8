/*
 * Settles once which X server the benchmarks use and leaves its name in DISPLAY, where
 * XOpenDisplay(nullptr) and spawned programs find it.
 */
#include "bench/kinetrope/BenchDisplay.h"

#include <X11/Xlib.h>

#include <cstdlib>

#include "tests/support/XvfbProcess.h"

namespace bench_display {
namespace {

bool answers()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    XCloseDisplay(d);
    return true;
}

}  // namespace

bool ensure()
{
    // The first call decides, failure included; later calls return the stored answer without
    // probing again.
    static const bool ok = [] {
        if (answers()) return true;
        static XvfbProcess server("1280x1024x24", {"+extension", "GLX"});
        if (server.display().empty()) return false;
        setenv("DISPLAY", server.display().c_str(), 1);
        return true;
    }();
    return ok;
}

}  // namespace bench_display
