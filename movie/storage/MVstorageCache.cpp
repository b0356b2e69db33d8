// The read cache: two adjacent windows aligned to their size, slid one
// window at a time so that reads moving through a file reread at most one
// window; larger requests bypass it.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "movie/internal/MVerrno.h"
#include "movie/internal/MVstorage.h"

namespace {

// Serves positioned reads from two window buffers, B always starting one window after A.
// __mvS_SeeknRead takes the lock if there is one and either bypasses the cache or calls
// cachedRead, which first moves the windows over the request and then copies out of one or both.
// As a cached request is at most W bytes long, two adjacent windows can always cover it. A failed
// move invalidates the positions, because the buffers may no longer match them.
constexpr int64_t W = MV_CACHE_WINDOW;

// Reads up to one window at `pos`; near the end of the file the window holds
// only what is there, and `valid` says how much.
bool fill(MVstorage* s, unsigned char* window, int64_t pos, int64_t* valid)
{
    *valid = 0;
    // The end is looked up at each fill. With the end at W + 300, a fill at W reads 300 bytes and
    // a fill at 2W succeeds with none, so a window past the end is not an error.
    int64_t end = s->_lseek(s->_methodHandle, 0, 2);
    if (end < 0) return false;
    if (pos >= end) return true;
    int64_t want = end - pos < W ? end - pos : W;
    if (s->_lseek(s->_methodHandle, pos, 0) != pos) return false;
    if (s->_read(s->_methodHandle, window, static_cast<int>(want)) != want) return false;
    *valid = want;
    return true;
}

// Positions no read can fall in: the next cached read refills both windows.
void invalidate(MVstorage* s)
{
    s->_windowAPos = -4 * W;
    s->_windowBPos = -3 * W;
    s->_windowALen = s->_windowBLen = 0;
}

bool refill(MVstorage* s, int64_t offset)
{
    // Rounds down to a window boundary: offset 2W + 100 puts A at 2W and B at 3W.
    int64_t at = offset - offset % W;
    s->_windowAPos = at;
    s->_windowBPos = at + W;
    return fill(s, s->_windowA, at, &s->_windowALen) &&
           fill(s, s->_windowB, at + W, &s->_windowBLen);
}

bool slideBack(MVstorage* s)
{
    // Swapping the pointers turns A's contents into B without copying; the old B buffer is then
    // overwritten by the fill.
    std::swap(s->_windowA, s->_windowB);
    s->_windowBPos = s->_windowAPos;
    s->_windowBLen = s->_windowALen;
    s->_windowAPos -= W;
    return fill(s, s->_windowA, s->_windowAPos, &s->_windowALen);
}

bool slideForward(MVstorage* s)
{
    std::swap(s->_windowA, s->_windowB);
    s->_windowAPos = s->_windowBPos;
    s->_windowALen = s->_windowBLen;
    s->_windowBPos += W;
    return fill(s, s->_windowB, s->_windowBPos, &s->_windowBLen);
}

bool cachedRead(MVstorage* s, int64_t offset, void* buffer, int count)
{
    const int64_t end = offset + count;
    bool ok = true;
    // With A at 0 and B at W, a 5-byte read at 2W + 10 ends within 3W and slides forward, while
    // one at 5W + 10 refills. After invalidate, any offset from 0 up falls through to the refill.
    if (offset < s->_windowAPos - W)
        ok = refill(s, offset);
    else if (offset < s->_windowAPos)
        ok = slideBack(s);
    else if (offset < s->_windowBPos || end <= s->_windowBPos + W)
        ok = true;
    else if (end <= s->_windowBPos + 2 * W)
        ok = slideForward(s);
    else
        ok = refill(s, offset);
    if (!ok) {
        invalidate(s);
        return false;
    }

    unsigned char* out = static_cast<unsigned char*>(buffer);
    const int64_t a = s->_windowAPos, b = s->_windowBPos;
    // A window short of the end of the file cannot serve bytes past it.
    if (offset >= b) {
        if (end > b + s->_windowBLen) return __mvSetErrno(MV_READ_FAILED), false;
        std::memcpy(out, s->_windowB + (offset - b), static_cast<size_t>(count));
    } else if (end <= b) {
        if (end > a + s->_windowALen) return __mvSetErrno(MV_READ_FAILED), false;
        std::memcpy(out, s->_windowA + (offset - a), static_cast<size_t>(count));
    } else {
        // The request straddles the boundary: 10 bytes from W - 4, with B at W, take 4 from A and
        // 6 from B. A must be full, or there would be a gap before B.
        const int64_t head = b - offset;
        if (s->_windowALen < W || end > b + s->_windowBLen)
            return __mvSetErrno(MV_READ_FAILED), false;
        std::memcpy(out, s->_windowA + (offset - a), static_cast<size_t>(head));
        std::memcpy(out + head, s->_windowB, static_cast<size_t>(count - head));
    }
    return true;
}

}  // namespace

int __mvS_CacheFile(MVstorage* storage, int on)
{
    if (on != 1) {
        // Switching off keeps the buffers allocated; __mvS_Destroy frees them.
        storage->_cacheOn = 0;
        return 0;
    }
    if (!__mvS_MethodHasDescriptor(storage)) return -1;
    std::unique_lock<std::mutex> hold;
    if (storage->_lock) hold = std::unique_lock<std::mutex>(*storage->_lock);
    if (!storage->_windowA) {
        storage->_windowA = static_cast<unsigned char*>(std::malloc(W));
        storage->_windowB = static_cast<unsigned char*>(std::malloc(W));
        if (!storage->_windowA || !storage->_windowB) {
            // Both pointers are reset together, because the test on _windowA alone decides whether
            // the pair exists.
            std::free(storage->_windowA);
            std::free(storage->_windowB);
            storage->_windowA = storage->_windowB = nullptr;
            __mvSetErrno(MV_NOMEM);
            return -1;
        }
        if (!refill(storage, 0)) {
            // The buffers stay allocated, so a later attempt skips this fill; the invalid
            // positions make the first cached read do it.
            invalidate(storage);
            return -1;
        }
    }
    storage->_cacheOn = 1;
    return 0;
}

int __mvS_SeeknRead(MVstorage* storage, int64_t offset, void* buffer, int count)
{
    if (offset < 0 || count < 0) {
        __mvSetErrno(EINVAL);
        return -1;
    }
    std::unique_lock<std::mutex> hold;
    // The lock covers the seek and the read together, since both use the one file position of the
    // handle.
    if (storage->_lock) hold = std::unique_lock<std::mutex>(*storage->_lock);
    if (!storage->_cacheOn || count > W) {
        if (__mvS_Seek(storage, offset, 0, nullptr) != 0) return -1;
        return __mvS_Read(storage, buffer, count);
    }
    if (count == 0) return 0;
    return cachedRead(storage, offset, buffer, count) ? 0 : -1;
}
