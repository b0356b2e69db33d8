// Internal side of the error number: setting it and writing the detail text.
#ifndef MOVIE_INTERNAL_MVERRNO_H
#define MOVIE_INTERNAL_MVERRNO_H

#include <cstdarg>

#include "movie/api/MVerrors.h"

//! Size of the detail text and of the message buffer, terminator included.
constexpr int MV_ERROR_TEXT_SIZE = 1024;

// The detail belongs to the error number it was written with: setting
// another number empties it, and a message shows it only for its own.

//! Stores the calling thread's error number; cannot fail.
void __mvSetErrno(int errcode);
//! The calling thread's error number.
int __mvGetErrno(void);

//! The calling thread's detail text buffer (MV_ERROR_TEXT_SIZE bytes).
char* __mvErrorDetail(void);
//! Formats the detail text (cut to fit, always terminated) of the error
//! number set.
void __mvSetErrorDetail(const char* format, ...) __attribute__((format(printf, 1, 2)));
//! Writes the detail and sets the error in one step.
void __mvSetError(int errcode, const char* format, ...) __attribute__((format(printf, 2, 3)));
void __mvSetErrorV(int errcode, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));

#endif
