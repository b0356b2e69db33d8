// Ring bookkeeping.
#include "platform/cl/ClRingBuffer.h"

#include <algorithm>
#include <cstring>

// Tracks a byte ring by two indexes over one fixed allocation: the caller asks freeSpace for room,
// writes the bytes itself and records them with advanceHead, after which take copies them out in
// order.
ClRingBuffer::ClRingBuffer(std::size_t size) : _memory(size) {}

std::size_t ClRingBuffer::filled() const
{
    return _head >= _tail ? _head - _tail : _memory.size() - _tail + _head;
}

void ClRingBuffer::freeSpace(std::size_t* beforeWrap, std::size_t* afterWrap) const
{
    // With size 8, head 6 and tail 2, filled is 4, so 3 bytes are free: 2 before the wrap and 1
    // after.
    std::size_t free = _memory.empty() ? 0 : _memory.size() - 1 - filled();
    std::size_t toEnd = _memory.size() - _head;
    *beforeWrap = std::min(free, toEnd);
    *afterWrap = free - *beforeWrap;
}

bool ClRingBuffer::advanceHead(std::size_t bytes)
{
    std::size_t before = 0;
    std::size_t after = 0;
    freeSpace(&before, &after);
    if (bytes > before + after) return false;
    _head = (_head + bytes) % _memory.size();
    return true;
}

std::size_t ClRingBuffer::take(void* out, std::size_t count)
{
    unsigned char* to = static_cast<unsigned char*>(out);
    std::size_t done = 0;
    while (done < count && filled() > 0) {
        // One contiguous run a pass; wrapped data needs a second pass from index 0.
        std::size_t run = _head >= _tail ? _head - _tail : _memory.size() - _tail;
        run = std::min(run, count - done);
        std::memcpy(to + done, _memory.data() + _tail, run);
        _tail = (_tail + run) % _memory.size();
        done += run;
    }
    return done;
}

void ClRingBuffer::reset()
{
    _head = _tail = 0;
}
