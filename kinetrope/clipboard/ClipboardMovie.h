// The clipboard movie as the private target's 4-byte value: a number that
// the owner maps to the movie handle (a handle may not fit in 32 bits).
#ifndef KINETROPE_CLIPBOARD_CLIPBOARDMOVIE_H
#define KINETROPE_CLIPBOARD_CLIPBOARDMOVIE_H

#include <cstdint>

#include "movie/api/MVtypes.h"

//! A new number (never 0) standing for movie.
uint32_t registerClipboardMovie(MVid movie);
//! Forgets a number; its conversions then deliver nothing.
void forgetClipboardMovie(uint32_t number);
//! The movie of the number stored at data (4 bytes); 0 when unknown.
MVid converterMovieOf(void* ignored, const void* data);

#endif
