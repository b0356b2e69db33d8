// main() of every test binary. The display variant (ORELANE_DISPLAY_FILE
// defined) points DISPLAY at the server of the Xvfb fixture, so display tests
// never touch a user's real display.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

// Sanitizer settings live in the binaries so a test run by hand behaves as
// under CTest.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1:strict_string_checks=1";
}
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" ORELANE_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
extern "C" const char* __tsan_default_options()
{
    return "suppressions=" ORELANE_TSAN_SUPPRESSIONS;
}
extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

#ifdef ORELANE_DISPLAY_FILE
// Mesa unloads its software driver when the last context goes; the leak
// checker then cannot name the driver's process-lifetime allocations (and so
// cannot suppress them). Pinning the driver keeps its symbols known.
static void pinGLDriver()
{
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                             "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"}) {
        dlopen(path, RTLD_LAZY | RTLD_GLOBAL | RTLD_NODELETE);
    }
}
#endif

int main(int argc, char** argv)
{
#ifdef __SANITIZE_ADDRESS__
    // The leak checker stops every thread at exit; now and then it crashes
    // on one of the software rasteriser's worker threads going away. Drawing
    // in the calling thread leaves it none.
    setenv("LP_NUM_THREADS", "0", 0);
#endif
    testing::InitGoogleTest(&argc, argv);
#ifdef ORELANE_DISPLAY_FILE
    pinGLDriver();
    std::ifstream in(ORELANE_DISPLAY_FILE);
    std::string display;
    if (in >> display) {
        setenv("DISPLAY", display.c_str(), 1);
    } else if (!testing::GTEST_FLAG(list_tests)) {
        std::fprintf(stderr, "no display in %s: is the xvfb fixture running?\n",
                     ORELANE_DISPLAY_FILE);
        return 1;
    }
#endif
    return RUN_ALL_TESTS();
}
