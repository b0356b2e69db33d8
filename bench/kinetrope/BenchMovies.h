// Movies of the player's benchmarks, made by ffmpeg in a private folder that
// goes when the benchmark program ends: testsrc pictures at 320 x 240 in
// qtrle with a 440 Hz sine at 22050 Hz in pcm_s16be.
#ifndef BENCH_KINETROPE_BENCHMOVIES_H
#define BENCH_KINETROPE_BENCHMOVIES_H

#include <cstdint>
#include <string>
#include <vector>

namespace bench_movies {

constexpr int width = 320;
constexpr int height = 240;

//! The folder's path ("" when it could not be made).
const std::string& folder();
//! Makes `name` in the folder once: `seconds` long at `rate` frames a second.
//! Its path, or "" when ffmpeg failed.
std::string testMovie(const std::string& name, int seconds, int rate);
//! The movie's first picture as ffmpeg decodes it: rows top first, R, G, B
//! bytes; empty when it failed.
std::vector<uint8_t> firstFrameRgb(const std::string& movie);

}  // namespace bench_movies

#endif
