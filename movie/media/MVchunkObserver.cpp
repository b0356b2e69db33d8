/*
 * Holds one process-wide callback in an atomic, loaded once per call so a concurrent reset cannot
 * null it midway.
 */
#include "movie/media/MVchunkObserver.h"

#include <atomic>

namespace {
std::atomic<MVchunkObserver> observer{nullptr};
}

void __mvMedia_SetChunkObserver(MVchunkObserver o)
{
    observer = o;
}

void __mvMedia_ChunkUsed(const MVtrack* track, int index)
{
    if (MVchunkObserver o = observer.load(std::memory_order_relaxed)) o(track, index);
}
