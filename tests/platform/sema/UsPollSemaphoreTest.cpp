/*
 * Checks semaphores that are waited on through a descriptor. A P that finds no unit returns 0 and
 * arms the semaphore, bringing the count to -1; the next V goes to that armed P and makes the
 * descriptor readable. It stays readable until a later P arms again, so a consumer waits in poll
 * or select, counts the wake-up as one unit, then calls P until it returns 0.
 */
#include "tests/platform/sema/SemaTestSupport.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <future>
#include <sys/select.h>

namespace {

class PollSema : public ArenaTest {
protected:
    //! A pollable semaphore with its descriptor open.
    usema_t* make(int count)
    {
        usema_t* s = usnewpollsema(_arena, count);
        // Expectations are used because a fatal assertion cannot stand in a function that returns
        // a value.
        EXPECT_NE(s, nullptr);
        _fd = s ? usopenpollsema(s, 0600) : -1;
        EXPECT_GE(_fd, 0);
        return s;
    }

    int _fd = -1;
};

TEST_F(PollSema, ArmedPMakesDescriptorReadableOnNextV)
{
    usema_t* s = make(0);
    EXPECT_FALSE(readable(_fd));
    EXPECT_EQ(uspsema(s), 0) << "no unit free: the P arms instead of blocking";
    EXPECT_EQ(ustestsema(s), -1);
    EXPECT_FALSE(readable(_fd));
    EXPECT_EQ(usvsema(s), 0);
    EXPECT_TRUE(readable(_fd));
    // Readiness is a state and not a one-time event; it lasts until the P below arms again.
    EXPECT_TRUE(readable(_fd)) << "looking does not consume";
    EXPECT_EQ(ustestsema(s), 0) << "the post went to the armed P";
    EXPECT_EQ(uspsema(s), 0) << "re-arming";
    EXPECT_FALSE(readable(_fd));
    EXPECT_EQ(usfreepollsema(s, _arena), 0);
}

TEST_F(PollSema, FreeUnitIsTakenAtOnceAndLeavesDescriptorClear)
{
    usema_t* s = make(1);
    EXPECT_EQ(uspsema(s), 1);
    EXPECT_FALSE(readable(_fd));
    EXPECT_EQ(uspsema(s), 0);
    EXPECT_EQ(uspsema(s), 0) << "a second P while armed stays armed";
    // Still -1 after two Ps: arming again does not add a second waiter, so one V is enough to
    // bring the count back to 0.
    EXPECT_EQ(ustestsema(s), -1);
    EXPECT_EQ(usvsema(s), 0);
    EXPECT_TRUE(readable(_fd));
    EXPECT_EQ(usfreepollsema(s, _arena), 0);
}

// A burst of posts costs one wake-up; draining takes the rest and re-arms.
TEST_F(PollSema, DrainAfterBurstTakesEveryPostThenArms)
{
    usema_t* s = make(0);
    ASSERT_EQ(uspsema(s), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(usvsema(s), 0);
    EXPECT_TRUE(readable(_fd));
    // The first of the three posts served the armed P, so two units are left. Two Ps take them and
    // the third arms.
    EXPECT_EQ(ustestsema(s), 2);
    EXPECT_EQ(uspsema(s), 1);
    EXPECT_EQ(uspsema(s), 1);
    EXPECT_EQ(uspsema(s), 0);
    EXPECT_FALSE(readable(_fd));
    EXPECT_EQ(usvsema(s), 0);
    EXPECT_TRUE(readable(_fd));
    EXPECT_EQ(usfreepollsema(s, _arena), 0);
}

TEST_F(PollSema, PostsBeforeArmingWaitForAP)
{
    usema_t* s = make(0);
    EXPECT_EQ(usvsema(s), 0);
    EXPECT_FALSE(readable(_fd)) << "nobody armed: the unit stays free";
    // With nobody armed, a free unit is not announced by the descriptor and has to be fetched with
    // a P.
    EXPECT_EQ(uscpsema(s), 1);
    EXPECT_EQ(uscpsema(s), 0);
    EXPECT_EQ(ustestsema(s), 0) << "a conditional P never arms";
    EXPECT_EQ(usvsema(s), 0);
    EXPECT_FALSE(readable(_fd));
    EXPECT_EQ(uspsema(s), 1);
    EXPECT_EQ(usfreepollsema(s, _arena), 0);
}

TEST_F(PollSema, PostFromAnotherThreadWakesPollAndSelect)
{
    usema_t* s = make(0);
    ASSERT_EQ(uspsema(s), 0);
    auto viaPoll = std::async(std::launch::async,
                              [this] { return readable(_fd, static_cast<int>(kMustHappen.count())); });
    // The poll must still be waiting here, since nothing has been posted.
    EXPECT_EQ(viaPoll.wait_for(kMustNot), std::future_status::timeout);
    EXPECT_EQ(usvsema(s), 0);
    ASSERT_EQ(viaPoll.wait_for(kMustHappen), std::future_status::ready);
    EXPECT_TRUE(viaPoll.get());

    // Arms again, which clears the readiness left by the first post; otherwise select would return
    // at once.
    ASSERT_EQ(uspsema(s), 0);
    auto viaSelect = std::async(std::launch::async, [this] {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(_fd, &set);
        // timeval takes whole seconds here: 5000 ms / 1000 = 5.
        timeval limit{static_cast<time_t>(kMustHappen.count() / 1000), 0};
        return select(_fd + 1, &set, nullptr, nullptr, &limit) == 1 && FD_ISSET(_fd, &set);
    });
    // Gives the thread time to enter select. Should it come later, the descriptor is still
    // readable and the result is the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(usvsema(s), 0);
    ASSERT_EQ(viaSelect.wait_for(kMustHappen), std::future_status::ready);
    EXPECT_TRUE(viaSelect.get());
    EXPECT_EQ(usfreepollsema(s, _arena), 0);
}

TEST_F(PollSema, DescriptorOpenedLateShowsStateAndClosesCleanly)
{
    // Does not use make(), because the P and the V must happen before a descriptor exists.
    usema_t* s = usnewpollsema(_arena, 0);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(uspsema(s), 0);
    ASSERT_EQ(usvsema(s), 0);
    int fd = usopenpollsema(s, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(usopenpollsema(s, 0600), fd) << "one descriptor per semaphore";
    EXPECT_TRUE(readable(fd)) << "opened after the post that served the armed P";
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);

    EXPECT_EQ(usclosepollsema(s), 0);
    errno = 0;
    EXPECT_EQ(usclosepollsema(s), -1);
    EXPECT_EQ(errno, EBADF);
    // Without a descriptor the semaphore still counts.
    EXPECT_EQ(uspsema(s), 0);
    fd = usopenpollsema(s, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(readable(fd));
    EXPECT_EQ(usvsema(s), 0);
    EXPECT_TRUE(readable(fd));
    // Freeing with the descriptor still open closes it; freeing while armed
    // is fine, an armed P is nobody asleep.
    ASSERT_EQ(uspsema(s), 0);
    EXPECT_EQ(usfreepollsema(s, _arena), 0);
    // fcntl fails on a closed descriptor, which shows that the free closed it.
    EXPECT_EQ(fcntl(fd, F_GETFD), -1);
}

// Producer and consumer as the playback ticks use them: the consumer sleeps
// in poll, counts the post the descriptor stands for, then drains.
TEST_F(PollSema, EveryPostIsCountedOnceAcrossThreads)
{
    usema_t* s = make(0);
    constexpr int kPosts = 20000;
    std::atomic<bool> stop{false};
    auto consumer = std::async(std::launch::async, [&] {
        // The first drain takes units posted before the consumer began, and its last P arms the
        // semaphore. Without that P, no post would make the descriptor readable.
        int taken = 0;
        while (uspsema(s) == 1) ++taken;
        while (taken < kPosts && !stop) {
            // The short timeout brings the loop back to look at stop, so a lost post cannot hold
            // the consumer for ever.
            if (!readable(_fd, 100)) continue;
            // The post that woke the poll went to the armed P, which had returned 0, so it is
            // counted here. After a burst of three, this adds one and the drain below adds two.
            ++taken;
            while (uspsema(s) == 1) ++taken;
        }
        return taken;
    });
    std::thread producer([s] {
        for (int i = 0; i < kPosts; ++i) usvsema(s);
    });
    producer.join();
    // On a missed deadline the consumer is told to stop, so get() returns and the short count is
    // reported.
    if (consumer.wait_for(kMustHappen) != std::future_status::ready) stop = true;
    EXPECT_EQ(consumer.get(), kPosts);
    EXPECT_FALSE(readable(_fd));
    EXPECT_EQ(ustestsema(s), -1) << "left armed by the last drain";
    EXPECT_EQ(usfreepollsema(s, _arena), 0);
}

} // namespace
