// Broken invariants stop the program: the failed expression, the source file
// and the line go to standard error, then the process aborts. Unlike assert()
// this stays on in release builds, because callers rely on it.
#ifndef PLATFORM_BASE_FATALASSERT_H
#define PLATFORM_BASE_FATALASSERT_H

//! Prints "Assertion failed: <expr>, file <file>, line <line>" and aborts.
[[noreturn]] void fatalAssertionFailed(const char* expr, const char* file, int line);

//! Stops the program when expr is false.
#define FATAL_ASSERT(expr) \
    ((expr) ? static_cast<void>(0) : fatalAssertionFailed(#expr, __FILE__, __LINE__))

//! Stops the program with a given text (for "cannot happen" branches).
#define FATAL_ASSERT_TEXT(text) fatalAssertionFailed(text, __FILE__, __LINE__)

#endif
