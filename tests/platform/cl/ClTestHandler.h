// An error handler that remembers the calling thread's last failure.
#ifndef TESTS_PLATFORM_CL_CLTESTHANDLER_H
#define TESTS_PLATFORM_CL_CLTESTHANDLER_H

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/cl/CompressionLib.h"

struct ClFailure {
    int code = 0;
    std::string text;
    int count = 0;
};

inline ClFailure& lastFailure()
{
    thread_local ClFailure failure;
    return failure;
}

inline void recordFailure(CLhandle, int code, const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ClFailure& f = lastFailure();
    f.code = code;
    f.text = text;
    ++f.count;
}

//! Installs recordFailure for the scope and clears the record.
class RecordFailures {
public:
    RecordFailures() : _old(clSetErrorHandler(recordFailure)) { lastFailure() = ClFailure(); }
    ~RecordFailures() { clSetErrorHandler(_old); }

private:
    CLerrorHandler _old;
};

#endif
