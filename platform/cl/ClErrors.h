// Reporting a failure to the calling thread's error handler.
#ifndef PLATFORM_CL_CLERRORS_H
#define PLATFORM_CL_CLERRORS_H

#include <cstdarg>

#include "platform/cl/CompressionLib.h"

//! Formats the text and passes it to the handler (as "%s").
void clReportV(CLhandle handle, int code, const char* format, va_list args);
void clReport(CLhandle handle, int code, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

#endif
