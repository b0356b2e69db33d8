#include "movie/internal/MVmovieLock.h"

#include <memory>
#include <unordered_map>

std::recursive_mutex& __mvMV_Lock(const MVmovie* movie)
{
    // Never shrinks: a movie's address may come back for a later movie,
    // which then shares the lock, harmlessly.
    static std::mutex* tableLock = new std::mutex;
    static auto* table = new std::unordered_map<const MVmovie*, std::unique_ptr<std::recursive_mutex>>;
    std::lock_guard<std::mutex> hold(*tableLock);
    std::unique_ptr<std::recursive_mutex>& slot = (*table)[movie];
    if (!slot) slot = std::make_unique<std::recursive_mutex>();
    return *slot;
}
