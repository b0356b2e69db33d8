// The data library's error codes and its one replaceable error handler.
#ifndef LIB_DV_MISC_DVERROR_H
#define LIB_DV_MISC_DVERROR_H

//! Library error codes: 0 is success, the rest are negative.
enum {
    DVE_NO_ERROR = 0,
    DVE_OUT_OF_MEMORY = -1,
    DVE_BAD_DATA_FORMAT = -2,
    DVE_INSUFFICIENT_DATA = -3,
    DVE_TOO_MUCH_DATA = -4,
    DVE_INCOMPATIBLE_TYPE = -5,
    DVE_FILE_ERROR = -6,
    DVE_TIME_OUT_OF_RANGE = -7,
    DVE_BAD_INTEGER_FORMAT = -8,
    DVE_BAD_FLOAT_FORMAT = -9,
    DVE_EXPECTED_VECTOR = -10,
    DVE_NOT_ASCENDING = -11,
    DVE_DIVIDE_BY_ZERO = -12,
    DVE_FLOAT_OVERFLOW = -13,
    DVE_DB_CONNECT_FAILED = -20,
    DVE_DB_ERROR = -21,
    DVE_DB_NO_CONNECTION = -22,
    DVE_DB_NOT_READY = -23,
    DVE_DB_FETCH_INCOMPLETE = -24,
    DVE_DB_NO_ROWS = -25,
    DVE_BEXLAR_ERROR = -30,
    DVE_CORRUPT_BINARY_FILE = -35,
    DVE_SCHEMA_MISMATCH = -36,
    DVE_NO_SUCH_COLUMN = -40
};

//! An error handler: receives the message; it may return or throw.
typedef void (*DvErrorHandler)(const char* message);

//! Size of the buffer of the printf-style reporters, terminator included.
constexpr int DV_ERROR_MESSAGE_MAX = 16384;

//! Text of a code; for 0 and above the system's text for errno.
const char* dvErrorString(int code);
//! Installs handler (null: the default) and returns the previous one.
DvErrorHandler dvSetErrorHandler(DvErrorHandler handler);
//! Hands message to the handler with help as the current help text.
void dvReportError(const char* message, const char* help);
//! Formats (cut at the buffer size) and reports without help text.
void dvReportErrorPrintf(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
//! Formats (cut at the buffer size) and reports with help text.
void dvReportErrorHelpPrintf(const char* help, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
//! The help text of the report in progress, null otherwise.
const char* dvGetErrorHelpString();

#endif
