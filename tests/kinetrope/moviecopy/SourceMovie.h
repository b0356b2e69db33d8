// A QuickTime movie made by ffmpeg for the copy and export tests: a test
// pattern ("JPEG", which both movie formats hold) and a 22050 Hz mono tone, made once
// per test program, with helpers to open it and read its samples.
#ifndef TESTS_KINETROPE_MOVIECOPY_SOURCEMOVIE_H
#define TESTS_KINETROPE_MOVIECOPY_SOURCEMOVIE_H

#include <string>
#include <vector>

#include "movie/api/MVtypes.h"

//! The made movie's path (made on first use; empty when ffmpeg failed).
//! 64x48 at 15 frames/s, 2 s, with sound when `withSound`.
const std::string& sourceMoviePath(bool withSound = true);
//! Opens a movie read-only; 0 on failure.
MVid openMovie(const std::string& path);
//! The compressed bytes of each frame of the movie's image track.
std::vector<std::vector<unsigned char>> imageFrames(MVid movie);
//! The 16-bit samples of the movie's audio track, as stored.
std::vector<unsigned char> audioSamples(MVid movie);

#endif
