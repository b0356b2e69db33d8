// The live-record registry behind handle checks.
#include "movie/internal/MVhandles.h"

#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

#include "movie/internal/MVerrno.h"

namespace {

// Decides whether a handle, which is a record's address, still names a live record by keeping live
// addresses in one set behind a mutex. The checks all go through __mvHandleKind, which reads a
// record only after finding it there. Records must therefore be registered once usable and
// unregistered before they are freed.
std::mutex& registryLock()
{
    static std::mutex lock;
    return lock;
}

// Never freed: handles may be checked from exit handlers and late threads.
std::unordered_set<const void*>& registry()
{
    static auto* live = new std::unordered_set<const void*>;
    return *live;
}

}  // namespace

int __mvRegisterHandle(const void* record)
{
    if (!record) {
        __mvSetErrno(MV_INTERNAL);
        return -1;
    }
    std::lock_guard<std::mutex> hold(registryLock());
    try {
        registry().insert(record);
    } catch (const std::bad_alloc&) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    return 0;
}

void __mvUnregisterHandle(const void* record)
{
    std::lock_guard<std::mutex> hold(registryLock());
    registry().erase(record);
}

int __mvHandleKind(MVid handle)
{
    const void* record = reinterpret_cast<const void*>(handle);
    if (!record) return 0;
    std::lock_guard<std::mutex> hold(registryLock());
    // Membership is tested before the memory is touched, and the lock is held through the read so
    // that unregistering waits.
    if (registry().count(record) == 0) return 0;
    int32_t kind;
    // The kind has to be the record's first four bytes.
    std::memcpy(&kind, record, sizeof kind);
    return kind;
}

int __mvCheckID(MVid handle, int kind)
{
    if (__mvHandleKind(handle) == kind) return 0;
    __mvSetErrno(MV_BAD_ID);
    return -1;
}

int __mvIsMovieID(MVid handle)
{
    return __mvHandleKind(handle) == MV_KIND_MOVIE;
}

int __mvIsTrackID(MVid handle)
{
    return __mvHandleKind(handle) == MV_KIND_TRACK;
}
