#include "platform/base/FatalAssert.h"

#include <cstdio>
#include <cstdlib>

void fatalAssertionFailed(const char* expr, const char* file, int line)
{
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expr, file, line);
    std::fflush(stderr);
    std::abort();
}
