/*
 * Turns error codes into text and passes error messages to one replaceable handler. The
 * printf-style reporters format into static buffers and go through dvReportError, which publishes
 * the help text before calling the handler and clears it once the handler returns. With no handler
 * installed, the message goes to stderr and the process exits. The handler, help text and buffers
 * are shared without locking, so reports must not overlap between threads.
 */
#include "lib/dv/misc/DvError.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Indexed by the negated code; null where a code has no text.
const char* const errorTexts[41] = {
    nullptr,
    "Out of memory",
    "Bad data format",
    "Insufficient data",
    "Too much data",
    "Incompatible type",
    "File error",
    "Time value is outside the supported range",
    "Bad integer data format",
    "Bad floating point data format",
    "Expected a vector (array)",
    "Values not in ascending order",
    "Divide (or modulus) by zero while evaluating expressions.\n"
    "(Hint:  use divide(x,y,z) instead of x/y.  This will divide x by y,\n"
    "but will give the value of z if y is zero.)",
    "Floating point overflow",
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "Failure in connecting to database/dataFile",
    "Generic database error",
    "No database/dataFile connection",
    "Database/dataFile error - not ready to fetch data",
    "Fetch incomplete -- more data remains",
    "Query returned no rows",
    nullptr, nullptr, nullptr, nullptr,
    "Bexlar++ error",
    nullptr, nullptr, nullptr, nullptr,
    "Corrupt Orelane binary file",
    "Orelane binary file does not match schema provided",
    nullptr, nullptr, nullptr,
    "Reference to a nonexistent column",
};

DvErrorHandler installedHandler = nullptr;
const char* currentHelp = nullptr;
char unknownBuf[64];

void defaultHandler(const char* message)
{
    std::fprintf(stderr, "%s\n", message);
    std::exit(1);
}

}  // namespace

const char* dvErrorString(int code)
{
    // errno is read at this moment, so call this before another library call can change it.
    if (code >= 0) return std::strerror(errno);
    // The range test guards the table index: -40 reads the last entry, while -41 goes to the
    // fallback. So does -14, which is in range but has no text.
    if (code >= -40 && errorTexts[-code] != nullptr) return errorTexts[-code];
    // Negating the most negative int overflows: print it unsigned instead.
    std::snprintf(unknownBuf, sizeof unknownBuf, "unknown error %u",
                  0u - static_cast<unsigned>(code));
    // The next unknown code overwrites this text, so copy it if it must last.
    return unknownBuf;
}

// A null return means the default was in force; passing the returned value back in restores the
// earlier state.
DvErrorHandler dvSetErrorHandler(DvErrorHandler handler)
{
    DvErrorHandler old = installedHandler;
    installedHandler = handler;
    return old;
}

void dvReportError(const char* message, const char* help)
{
    currentHelp = help;
    (installedHandler ? installedHandler : defaultHandler)(message);
    currentHelp = nullptr;
}

void dvReportErrorPrintf(const char* format, ...)
{
    // The buffer is reused by the next call, so a handler that keeps the message must copy it.
    static char buf[DV_ERROR_MESSAGE_MAX];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    dvReportError(buf, nullptr);
}

void dvReportErrorHelpPrintf(const char* help, const char* format, ...)
{
    // This buffer is separate from the one in dvReportErrorPrintf, so a report made there leaves
    // this message intact.
    static char buf[DV_ERROR_MESSAGE_MAX];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    dvReportError(buf, help);
}

const char* dvGetErrorHelpString()
{
    return currentHelp;
}
