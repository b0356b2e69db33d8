/*
 * Faults in queued memory on one background thread that the first accepted range starts. add cuts
 * a range into pieces of at most 2 MiB and queues them under the mutex; run takes them from the
 * front and asks the kernel to populate them. The queue, the stop flag and the page count are
 * shared under that mutex, and the destructor sets the flag, wakes the thread and joins it.
 */
#include "lib/dv/misc/DvPrefault.h"

#include <sched.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <system_error>

namespace {

constexpr uintptr_t PAGE = 4096;
// One huge page at a time, so that a range added soon waits for at most one.
constexpr uintptr_t PIECE = uintptr_t(2) << 20;

// Set when the kernel turned the request down as unknown.
std::atomic<bool> kernelRefuses{false};

}  // namespace

bool DvPrefault::available()
{
#ifdef MADV_POPULATE_WRITE
    static const bool twoProcessors = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        return sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 1;
    }();
    return twoProcessors && !kernelRefuses.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

DvPrefault::~DvPrefault()
{
    {
        // Set under the mutex so that run cannot miss it between testing its wait condition and
        // going to sleep.
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    if (_thread.joinable()) _thread.join();
}

void DvPrefault::add(void* start, size_t bytes, bool soon)
{
    if (!available()) return;
    // Whole pages only: a page that is only partly the caller's is left alone.
    uintptr_t from = (reinterpret_cast<uintptr_t>(start) + PAGE - 1) & ~(PAGE - 1);
    uintptr_t to = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(PAGE - 1);
    if (to <= from) return;
    std::deque<Piece> pieces;
    for (uintptr_t p = from; p < to;) {
        // Pieces end on 2 MiB boundaries: a range from 3 MiB to 7 MiB becomes 3-4, 4-6 and 6-7.
        uintptr_t end = (p + PIECE) & ~(PIECE - 1);
        if (end > to) end = to;
        pieces.push_back({reinterpret_cast<char*>(p), size_t(end - p)});
        p = end;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    if (_stop) return;
    // Inserted as one block, so this range's pieces keep their front-to-back order even when they
    // go ahead of others.
    if (soon) _pieces.insert(_pieces.begin(), pieces.begin(), pieces.end());
    else _pieces.insert(_pieces.end(), pieces.begin(), pieces.end());
    if (!_started) {
        _started = true;
        try {
            _thread = std::thread(&DvPrefault::run, this);
        } catch (const std::system_error&) {
            // No thread: the filler faults its pages in itself.
            _pieces.clear();
            _stop = true;
        }
    }
    _wake.notify_one();
}

void DvPrefault::addAlongside(const std::vector<std::pair<void*, size_t>>& ranges)
{
    struct Part {
        double at;  // how far into its range
        char* start;
        size_t bytes;
    };
    std::vector<Part> parts;
    for (const auto& range : ranges) {
        char* start = static_cast<char*>(range.first);
        uintptr_t end = reinterpret_cast<uintptr_t>(start) + range.second;
        for (uintptr_t p = reinterpret_cast<uintptr_t>(start); p < end;) {
            uintptr_t next = (p + PIECE) & ~(PIECE - 1);
            if (next > end) next = end;
            parts.push_back({double(p - reinterpret_cast<uintptr_t>(start)) / double(range.second),
                             reinterpret_cast<char*>(p), size_t(next - p)});
            p = next;
        }
    }
    // Ranges of 8 MiB (A) and 4 MiB (B), both aligned, give A at 0, 0.25, 0.5, 0.75 and B at 0,
    // 0.5, so the order is A0 B0 A1 A2 B1 A3; the stable sort leaves ties in the order of the
    // ranges.
    std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.at < b.at; });
    for (const Part& part : parts) add(part.start, part.bytes);
}

size_t DvPrefault::pagesDone() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _pagesDone;
}

void DvPrefault::run()
{
#ifdef MADV_POPULATE_WRITE
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_pieces.empty(); });
        if (_stop) return;
        Piece piece = _pieces.front();
        _pieces.pop_front();
        // Released during the system call, so add and pagesDone need not wait for a whole piece.
        lock.unlock();
        int result = madvise(piece.start, piece.bytes, MADV_POPULATE_WRITE);
        // Saved at once, since taking the lock again may change errno.
        int error = errno;
        lock.lock();
        if (result == 0) {
            _pagesDone += piece.bytes / PAGE;
        } else if (error == EINVAL) {
            // The flag is shared by the whole process, so later add calls on any DvPrefault return
            // immediately.
            kernelRefuses.store(true, std::memory_order_relaxed);
            _pieces.clear();
        }
        // Any other failure leaves the piece to the filler.
    }
#endif
}
