/*
 * Passes compressed bytes from one writing thread to one taking thread through a fixed buffer. The
 * writer asks queryFree for room, fills the spans and then calls advanceHead, which makes the
 * bytes visible to takeImage. Only the head and the fill count are stored; the tail is worked out
 * from them, so lowering _filled is what moves the tail on. _lock guards this state, but not the
 * writer's copying into the free spans.
 */
#include "platform/board/BoardRing.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/audio/AbortableWait.h"
#include "platform/cl/ClJpegDecoder.h"

BoardRing::BoardRing(std::size_t size) : _memory(size) {}

int BoardRing::queryFree(std::size_t wanted, Span* contiguous, Span* wrapped, int abortFd)
{
    std::unique_lock<std::mutex> hold(_lock);
    // Such a request would wait for ever.
    if (wanted > _memory.size()) return -1;
    // The taker notifies; the short timeout lets an abort descriptor be seen.
    while (_memory.size() - _filled < wanted) {
        if (AbortableWait::aborted(abortFd)) return -1;
        _taken.wait_for(hold, std::chrono::milliseconds(abortFd < 0 ? 1000 : 5));
    }
    std::size_t free = _memory.size() - _filled;
    // With size 100, head 80 and 30 bytes filled, 70 are free: 20 up to the end and 50 from the
    // start. Taking images only adds free space, so the spans stay free for a single writer after
    // the lock is released.
    std::size_t first = std::min(free, _memory.size() - _head);
    contiguous->data = _memory.data() + _head;
    contiguous->bytes = first;
    wrapped->data = _memory.data();
    wrapped->bytes = free - first;
    return 0;
}

void BoardRing::queryValid(Span* contiguous, Span* wrapped)
{
    std::lock_guard<std::mutex> hold(_lock);
    // Adding the size first keeps the unsigned sum from going below zero: head 10 with 30 filled
    // in a ring of 100 gives tail 80, so 20 bytes lie before the wrap and 10 after it.
    std::size_t tail = (_head + _memory.size() - _filled) % _memory.size();
    std::size_t first = std::min(_filled, _memory.size() - tail);
    contiguous->data = _memory.data() + tail;
    contiguous->bytes = first;
    wrapped->data = _memory.data();
    wrapped->bytes = _filled - first;
}

std::size_t BoardRing::filled()
{
    std::lock_guard<std::mutex> hold(_lock);
    return _filled;
}

int BoardRing::advanceHead(std::size_t bytes)
{
    std::lock_guard<std::mutex> hold(_lock);
    if (bytes > _memory.size() - _filled) return -1;
    _head = (_head + bytes) % _memory.size();
    // Nobody is notified, because takeImage does not wait for data.
    _filled += bytes;
    return 0;
}

void BoardRing::markDone()
{
    std::lock_guard<std::mutex> hold(_lock);
    _done = true;
}

bool BoardRing::done()
{
    std::lock_guard<std::mutex> hold(_lock);
    return _done;
}

void BoardRing::copyValid(std::vector<unsigned char>& out) const
{
    std::size_t tail = (_head + _memory.size() - _filled) % _memory.size();
    std::size_t first = std::min(_filled, _memory.size() - tail);
    out.resize(_filled);
    std::memcpy(out.data(), _memory.data() + tail, first);
    std::memcpy(out.data() + first, _memory.data(), _filled - first);
}

bool BoardRing::takeImage(std::vector<unsigned char>& image)
{
    std::lock_guard<std::mutex> hold(_lock);
    if (_filled == 0) return false;
    // Most images do not wrap: look at them in place; copy only when needed.
    std::size_t tail = (_head + _memory.size() - _filled) % _memory.size();
    const unsigned char* bytes = _memory.data() + tail;
    std::size_t count = std::min(_filled, _memory.size() - tail);
    // A short piece before the wrap is joined with the rest at once. From 65536 bytes up the piece
    // is searched alone first, as it may well hold a whole image.
    if (count < _filled && count < 65536) {
        copyValid(_scratch);
        bytes = _scratch.data();
        count = _scratch.size();
    }
    std::size_t start = 0;
    // A lone 0xFF at the end may begin the next image's marker: keep it.
    while (start < count &&
           !(bytes[start] == 0xFF && (start + 1 == count || bytes[start + 1] == 0xD8)))
        ++start;
    int length = clJpegImageLength(bytes + start, int(count - start));
    // The image may run on past the wrap. The copy keeps the order of the bytes, so start still
    // points at the same one.
    if (length < 0 && count < _filled) {
        copyValid(_scratch);
        bytes = _scratch.data();
        count = _scratch.size();
        length = clJpegImageLength(bytes + start, int(count - start));
    }
    if (length < 0) {
        if (start > 0) {
            // Garbage is dropped even without a whole image, or it could fill the ring and block
            // the writer.
            _filled -= start;
            _taken.notify_all();
        }
        return false;
    }
    image.assign(bytes + start, bytes + start + length);
    // The garbage before the image goes with it: start 3 and length 1000 free 1003 bytes.
    _filled -= start + std::size_t(length);
    _taken.notify_all();
    return true;
}
