/*
 * Checks semaphores whose P puts the caller to sleep when no unit is free. A positive count is the
 * number of free units, and a negative one is the number of sleepers, so the tests wait for a
 * negative count before they post or free. The cases go from plain counting through hand-over to
 * sleepers and refused calls to a race between P and free. Waits on other threads mostly have a
 * deadline, and a post lets a sleeper finish before its semaphore is freed.
 */
#include "tests/platform/sema/SemaTestSupport.h"
#include "tests/support/SpinBarrier.h"

#include <atomic>
#include <cerrno>
#include <future>
#include <vector>

namespace {

using PlainSema = ArenaTest;

TEST_F(PlainSema, PAndVCountUnits)
{
    usema_t* s = usnewsema(_arena, 2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(ustestsema(s), 2);
    EXPECT_EQ(uspsema(s), 1);
    EXPECT_EQ(uspsema(s), 1);
    EXPECT_EQ(ustestsema(s), 0);
    EXPECT_EQ(uscpsema(s), 0) << "conditional P must not take what is not there";
    EXPECT_EQ(ustestsema(s), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(usvsema(s), 0);
    EXPECT_EQ(ustestsema(s), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(uscpsema(s), 1);
    EXPECT_EQ(uscpsema(s), 0);
    EXPECT_EQ(usfreesema(s, _arena), 0);
}

TEST_F(PlainSema, BlockedPWakesOnV)
{
    usema_t* s = usnewsema(_arena, 0);
    ASSERT_NE(s, nullptr);
    auto waiter = std::async(std::launch::async, [s] { return uspsema(s); });
    // Returns once the waiter is asleep, so the V below really wakes a thread and does not just
    // leave a free unit.
    ASSERT_TRUE(eventually([s] { return ustestsema(s) == -1; }));
    EXPECT_EQ(waiter.wait_for(kMustNot), std::future_status::timeout);
    EXPECT_EQ(usvsema(s), 0);
    ASSERT_EQ(waiter.wait_for(kMustHappen), std::future_status::ready);
    EXPECT_EQ(waiter.get(), 1);
    EXPECT_EQ(ustestsema(s), 0);
    EXPECT_EQ(usfreesema(s, _arena), 0);
}

TEST_F(PlainSema, UnitHandedToSleeperIsNotTakenByLaterCaller)
{
    usema_t* s = usnewsema(_arena, 0);
    ASSERT_NE(s, nullptr);
    auto waiter = std::async(std::launch::async, [s] { return uspsema(s); });
    ASSERT_TRUE(eventually([s] { return ustestsema(s) == -1; }));
    EXPECT_EQ(usvsema(s), 0);
    // Whether or not the sleeper has run yet, the unit is already its own.
    EXPECT_EQ(uscpsema(s), 0);
    ASSERT_EQ(waiter.wait_for(kMustHappen), std::future_status::ready);
    // The count went from -1 to 0 with the V. A hand-over that left the unit free would have shown
    // 1 and let the conditional P take it.
    EXPECT_EQ(ustestsema(s), 0);
    EXPECT_EQ(usfreesema(s, _arena), 0);
}

TEST_F(PlainSema, EachVReleasesExactlyOneOfSeveralWaiters)
{
    usema_t* s = usnewsema(_arena, 0);
    ASSERT_NE(s, nullptr);
    constexpr int kWaiters = 4;
    std::atomic<int> passed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kWaiters; ++i)
        threads.emplace_back([s, &passed] {
            uspsema(s);
            ++passed;
        });
    // All four must be asleep first, giving -4; otherwise a late thread could find a free unit and
    // pass without being woken.
    ASSERT_TRUE(eventually([s] { return ustestsema(s) == -kWaiters; }));

    EXPECT_EQ(usvsema(s), 0);
    EXPECT_EQ(usvsema(s), 0);
    EXPECT_TRUE(eventually([&] { return passed == 2; }));
    // Leaves time for a third waiter to slip through wrongly before the count is checked again.
    std::this_thread::sleep_for(kMustNot);
    EXPECT_EQ(passed, 2);
    // Four sleepers less two posts leaves -2.
    EXPECT_EQ(ustestsema(s), -2);

    EXPECT_EQ(usvsema(s), 0);
    EXPECT_EQ(usvsema(s), 0);
    EXPECT_TRUE(eventually([&] { return passed == kWaiters; }));
    for (auto& t : threads) t.join();
    EXPECT_EQ(ustestsema(s), 0);
    EXPECT_EQ(usfreesema(s, _arena), 0);
}

TEST_F(PlainSema, ProducersAndConsumersBalance)
{
    usema_t* s = usnewsema(_arena, 0);
    ASSERT_NE(s, nullptr);
    constexpr int kThreads = 4;
    constexpr int kEach = 5000;
    std::atomic<int> taken{0};
    std::vector<std::thread> threads;
    // Starts one producer and one consumer per turn, each doing 5000 operations, so 4 * 5000 =
    // 20000 units are posted and taken.
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([s] {
            for (int n = 0; n < kEach; ++n) usvsema(s);
        });
        threads.emplace_back([s, &taken] {
            for (int n = 0; n < kEach; ++n) {
                uspsema(s);
                ++taken;
            }
        });
    }
    bool balanced = eventually([&] { return taken == kThreads * kEach; });
    if (!balanced) {
        // Release stuck consumers so the failure is reported, not hung.
        for (int n = 0; n < kThreads * kEach; ++n) usvsema(s);
    }
    // Joining comes before the checks, because the threads use s and taken, which live in this
    // function.
    for (auto& t : threads) t.join();
    EXPECT_TRUE(balanced) << "units lost: " << kThreads * kEach - taken;
    // After the rescue posts above, the final count says nothing about balance.
    if (balanced) {
        EXPECT_EQ(ustestsema(s), 0);
    }
}

TEST_F(PlainSema, FreeingWhileAThreadSleepsIsRefused)
{
    usema_t* s = usnewsema(_arena, 0);
    ASSERT_NE(s, nullptr);
    auto waiter = std::async(std::launch::async, [s] { return uspsema(s); });
    // The free is refused because of the sleeper, so the sleeper has to be there first.
    ASSERT_TRUE(eventually([s] { return ustestsema(s) == -1; }));
    errno = 0;
    EXPECT_EQ(usfreesema(s, _arena), -1);
    EXPECT_EQ(errno, EBUSY);
    EXPECT_EQ(usvsema(s), 0);
    ASSERT_EQ(waiter.wait_for(kMustHappen), std::future_status::ready);
    EXPECT_EQ(usfreesema(s, _arena), 0);
}

TEST_F(PlainSema, BadHandlesAndArgumentsGiveEinval)
{
    struct Case {
        const char* what;
        // The calls return int or a pointer. The lambdas turn a null pointer into -1, so one check
        // fits the whole table.
        std::function<long()> call;
    };
    usema_t* plain = usnewsema(_arena, 0);
    usema_t* pollable = usnewpollsema(_arena, 0);
    usema_t* freed = usnewsema(_arena, 0);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(pollable, nullptr);
    // The handle is kept after the free because the table passes it again; those calls must fail
    // with EINVAL.
    ASSERT_EQ(usfreesema(freed, _arena), 0);
    usptr_t* other = usinit("/usr/tmp/.mvlibtest.other");
    ASSERT_NE(other, nullptr);

    const Case cases[] = {
        {"P of null", [] { return uspsema(nullptr); }},
        {"V of null", [] { return usvsema(nullptr); }},
        {"conditional P of null", [] { return uscpsema(nullptr); }},
        {"test of null", [] { return ustestsema(nullptr); }},
        {"new in null arena", [] { return usnewsema(nullptr, 1) ? 0L : -1L; }},
        {"new poll in null arena", [] { return usnewpollsema(nullptr, 1) ? 0L : -1L; }},
        {"negative count", [this] { return usnewsema(_arena, -1) ? 0L : -1L; }},
        {"negative poll count", [this] { return usnewpollsema(_arena, -1) ? 0L : -1L; }},
        {"free null", [this] { return usfreesema(nullptr, _arena); }},
        {"free in null arena", [plain] { return usfreesema(plain, nullptr); }},
        {"free twice", [this, freed] { return usfreesema(freed, _arena); }},
        {"free in another arena", [plain, other] { return usfreesema(plain, other); }},
        {"free pollable as plain", [this, pollable] { return usfreesema(pollable, _arena); }},
        {"free plain as pollable", [this, plain] { return usfreepollsema(plain, _arena); }},
        {"P through a freed handle", [freed] { return uspsema(freed); }},
        {"V through a freed handle", [freed] { return usvsema(freed); }},
        {"conditional P through a freed handle", [freed] { return uscpsema(freed); }},
        {"test through a freed handle", [freed] { return ustestsema(freed); }},
        {"open a freed one", [freed] { return usopenpollsema(freed, 0600); }},
        {"open a plain one", [plain] { return usopenpollsema(plain, 0600); }},
        {"close a plain one", [plain] { return usclosepollsema(plain); }},
        {"detach null", [] { return usdetach(nullptr); }},
    };
    for (const Case& c : cases) {
        // Cleared before each call, so an EINVAL left by the previous case cannot pass for this
        // one.
        errno = 0;
        EXPECT_EQ(c.call(), -1) << c.what;
        EXPECT_EQ(errno, EINVAL) << c.what;
    }
    EXPECT_EQ(usdetach(other), 0);
    // These frees succeed only if the refused ones in the table left both semaphores intact.
    EXPECT_EQ(usfreesema(plain, _arena), 0);
    EXPECT_EQ(usfreepollsema(pollable, _arena), 0);
}

TEST_F(PlainSema, FreeRacingPIsRefusedOrRefusesIt)
{
    // A P that has entered the call but not yet sleeps must keep the
    // semaphore alive; a P that comes after the free must be refused.
    struct Kind {
        const char* what;
        usema_t* (*make)(usptr_t*, int);
        // The two kinds have separate free functions; the table pairs each with its maker, since a
        // mismatch is refused.
        int (*free)(usema_t*, usptr_t*);
    } kinds[] = {{"plain", usnewsema, usfreesema}, {"pollable", usnewpollsema, usfreepollsema}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        RaceRounds rounds(20000, std::chrono::seconds(20));
        SpinBarrier meet(2);
        std::atomic<usema_t*> shared{nullptr};
        // Plain ints are enough: the taker writes them between the two meetings of a round, and
        // this thread reads them after the second.
        int pResult = 0, pErrno = 0;
        std::thread taker([&] {
            // Both loops walk the same round numbers, so the two threads meet the same number of
            // times; if one stopped earlier, the other would wait at the barrier.
            for (int r = 0; rounds.next(r); ++r) {
                meet.wait();
                errno = 0;
                pResult = uspsema(shared.load());
                pErrno = errno;
                meet.wait();
            }
        });
        int wrong = 0, refusedFrees = 0, refusedPs = 0;
        for (int r = 0; rounds.next(r); ++r) {
            // One free unit means that a P which gets in first returns 1 without needing a V.
            usema_t* s = k.make(_arena, 1);
            ASSERT_NE(s, nullptr);
            shared = s;
            // The first meeting releases both threads together so that the free and the P overlap;
            // the second waits until both calls have returned.
            meet.wait();
            errno = 0;
            int freed = k.free(s, _arena);
            int freeErrno = errno;
            meet.wait();
            if (freed != 0) {
                // Refused only while the P was inside; it took the unit.
                ++refusedFrees;
                // A refused free must report EBUSY, the P must have got its unit, and a second
                // free must work now that the P is out.
                if (freeErrno != EBUSY || pResult != 1 || k.free(s, _arena) != 0) ++wrong;
            } else if (pResult == -1) {
                // The free won, so the late P must be turned away with EINVAL.
                ++refusedPs;
                if (pErrno != EINVAL) ++wrong;
            } else if (pResult != 1) {
                // Both calls may succeed when the P finished before the free; then the P must have
                // returned 1.
                ++wrong;
            }
        }
        taker.join();
        EXPECT_EQ(wrong, 0) << refusedFrees << " frees refused, " << refusedPs << " Ps refused";
    }
}

} // namespace
