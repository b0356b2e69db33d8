/*
 * Maps 32-bit numbers to movie handles under one lock, so that a number can travel as selection
 * data and be turned back into its movie later.
 */
#include "kinetrope/clipboard/ClipboardMovie.h"

#include <cstring>
#include <map>
#include <mutex>

namespace {

std::mutex gLock;
std::map<uint32_t, MVid> gMovies;
uint32_t gNext = 0;

}  // namespace

uint32_t registerClipboardMovie(MVid movie)
{
    std::lock_guard<std::mutex> hold(gLock);
    // After 4294967295 the counter wraps to 0, which is skipped, as are numbers still registered.
    do {
        ++gNext;
    } while (gNext == 0 || gMovies.count(gNext));
    gMovies[gNext] = movie;
    return gNext;
}

void forgetClipboardMovie(uint32_t number)
{
    std::lock_guard<std::mutex> hold(gLock);
    gMovies.erase(number);
}

MVid converterMovieOf(void*, const void* data)
{
    if (!data) return 0;
    uint32_t number = 0;
    // Copied bytewise because data need not be aligned for a uint32_t.
    std::memcpy(&number, data, sizeof number);
    std::lock_guard<std::mutex> hold(gLock);
    auto it = gMovies.find(number);
    return it == gMovies.end() ? 0 : it->second;
}
