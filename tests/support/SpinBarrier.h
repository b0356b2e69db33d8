// A reusable barrier for race tests: the threads meet at each wait() and
// leave it together, so that the calls that follow race as closely as the
// machine allows. Spins with yields; meant for short steps repeated many
// thousands of times.
#ifndef TESTS_SUPPORT_SPINBARRIER_H
#define TESTS_SUPPORT_SPINBARRIER_H

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

class SpinBarrier {
public:
    //! A barrier for `threads` threads.
    explicit SpinBarrier(int threads) : _threads(threads) {}

    //! Returns once every thread has called it in this round.
    void wait()
    {
        int round = _round.load();
        if (_arrived.fetch_add(1) + 1 == _threads) {
            _arrived = 0;
            _round.fetch_add(1);
            return;
        }
        while (_round.load() == round) std::this_thread::yield();
    }

private:
    const int _threads;
    std::atomic<int> _arrived{0};
    std::atomic<int> _round{0};
};

//! The rounds of a race between threads that meet at a barrier in every
//! round: at most `rounds`, and none begun once `budget` has passed, so that
//! a loaded machine shortens the race instead of timing the test out. Each
//! thread counts its own rounds: `while (rounds.next(r)) { ...; ++r; }`.
class RaceRounds {
public:
    RaceRounds(int rounds, std::chrono::steady_clock::duration budget)
        : _last(rounds), _deadline(std::chrono::steady_clock::now() + budget)
    {
    }

    //! Whether round r runs. Every thread gets the same answer for the same
    //! round, provided they meet at a barrier within each round: a thread
    //! that finds the time up ends the race two rounds on, which every other
    //! thread learns before it asks about that round.
    bool next(int r)
    {
        if (std::chrono::steady_clock::now() > _deadline) {
            int last = _last.load();
            while (r + 2 < last && !_last.compare_exchange_weak(last, r + 2)) {
            }
        }
        return r < _last.load();
    }

private:
    std::atomic<int> _last;
    const std::chrono::steady_clock::time_point _deadline;
};

#endif
