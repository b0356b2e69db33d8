// A reusable barrier for race tests: the threads meet at each wait() and
// leave it together, so that the calls that follow race as closely as the
// machine allows. Spins with yields; meant for short steps repeated many
// thousands of times.
#ifndef TESTS_SUPPORT_SPINBARRIER_H
#define TESTS_SUPPORT_SPINBARRIER_H

#include <atomic>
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

#endif
