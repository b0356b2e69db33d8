#include "platform/sema/UsSemaphore.h"

UsSemaphore::UsSemaphore(UsArena* arena, int count) : _arena(arena), _count(count) {}

int UsSemaphore::tryP()
{
    std::lock_guard<std::mutex> hold(_lock);
    if (_count <= 0) return 0;
    --_count;
    return 1;
}
