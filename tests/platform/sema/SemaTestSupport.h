// Shared pieces of the semaphore tests: a fresh arena per test and bounded
// waits (every wait ends after a deadline, so a fault fails, not hangs).
#ifndef TESTS_PLATFORM_SEMA_SEMATESTSUPPORT_H
#define TESTS_PLATFORM_SEMA_SEMATESTSUPPORT_H

#include "platform/sema/ulocks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <poll.h>
#include <string>
#include <thread>

//! Generous bound for things that must happen; never reached when correct.
constexpr std::chrono::milliseconds kMustHappen{5000};
//! Short look for things that must not happen.
constexpr std::chrono::milliseconds kMustNot{5};

//! True when `fd` is readable within `timeoutMs` (0: just look).
inline bool readable(int fd, int timeoutMs = 0)
{
    pollfd p{fd, POLLIN, 0};
    int n;
    do {
        n = poll(&p, 1, timeoutMs);
    } while (n < 0 && errno == EINTR);
    return n == 1 && (p.revents & POLLIN);
}

//! Waits until `done` holds, up to kMustHappen; answers whether it did.
inline bool eventually(const std::function<bool()>& done)
{
    auto deadline = std::chrono::steady_clock::now() + kMustHappen;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

//! Gives each test its own arena, detached afterwards.
class ArenaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string name = std::string("/usr/tmp/.mvlibtest.")
            + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        _arena = usinit(name.c_str());
        ASSERT_NE(_arena, nullptr);
    }
    void TearDown() override
    {
        if (_arena) {
            EXPECT_EQ(usdetach(_arena), 0);
        }
    }

    usptr_t* _arena = nullptr;
};

#endif
