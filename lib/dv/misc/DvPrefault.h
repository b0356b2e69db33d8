// Faults in fresh memory from a second thread, ahead of the thread that is
// about to fill it. The kernel clears every new page when it is first
// touched, and for a table of tens of megabytes that costs about as much
// as filling it; done beside the filling, it costs the filler nothing.
// The pages are faulted in as for writing without their contents being
// touched, so the filler may write them at any moment, before, during or
// after. Without a second processor, or on a kernel that cannot fault in
// pages that way, nothing is done.
#ifndef LIB_DV_MISC_DVPREFAULT_H
#define LIB_DV_MISC_DVPREFAULT_H

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

//! Background faulting-in of memory ranges, in the order they are added.
class DvPrefault {
public:
    DvPrefault() = default;
    //! Stops after the piece being faulted in and waits for the thread.
    ~DvPrefault();
    DvPrefault(const DvPrefault&) = delete;
    DvPrefault& operator=(const DvPrefault&) = delete;

    //! Queues the whole pages of bytes at start, which must stay allocated
    //! until this object is destroyed; with soon, ahead of those queued
    //! before. The first range starts the thread.
    void add(void* start, size_t bytes, bool soon = false);
    //! Queues ranges that are filled together, front to back at one pace:
    //! their huge pages in the order of how far into its range each lies.
    void addAlongside(const std::vector<std::pair<void*, size_t>>& ranges);

    //! Pages faulted in by the thread so far (a test hook).
    size_t pagesDone() const;
    //! True when this process can fault in pages in the background.
    static bool available();

private:
    struct Piece {
        char* start;
        size_t bytes;
    };
    void run();

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Piece> _pieces;  //!< what is left, in order
    size_t _pagesDone = 0;      //!< under the mutex
    bool _stop = false;         //!< under the mutex
    bool _started = false;      //!< the thread was started
    std::thread _thread;
};

#endif
