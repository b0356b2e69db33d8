/*
 * Checks how arenas are joined by name, counted and released, and how numbered settings are kept.
 * Joining an existing name gives the same pointer and raises its join count; each successful
 * detach lowers it, and the last one frees the arena with its leftover semaphores. A thread asleep
 * on a semaphore blocks that last detach, so the test wakes the sleeper before trying again.
 */
#include "tests/platform/sema/SemaTestSupport.h"

#include <cerrno>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <vector>

namespace {

TEST(UsArena, SameNameJoinsSameArenaAndLastDetachFreesIt)
{
    const char* name = "/usr/tmp/.mvlibtest.join";
    usptr_t* a = usinit(name);
    usptr_t* b = usinit(name);
    usptr_t* c = usinit("/usr/tmp/.mvlibtest.join2");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a->joins(), 2);
    EXPECT_EQ(a->name(), name);
    struct stat st;
    EXPECT_NE(stat(name, &st), 0) << "an arena in memory leaves no file";

    // Semaphores made through one join are usable through the other.
    usema_t* s = usnewsema(a, 0);
    ASSERT_NE(s, nullptr);
    // Gives up one of two joins. a and b are the same pointer, so the arena and s live on through
    // b.
    EXPECT_EQ(usdetach(a), 0);
    EXPECT_EQ(b->joins(), 1);
    EXPECT_EQ(usvsema(s), 0);
    EXPECT_EQ(usfreesema(s, b), 0);
    EXPECT_EQ(usdetach(b), 0);
    EXPECT_EQ(usdetach(c), 0);

    usptr_t* again = usinit(name);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->joins(), 1) << "a fresh arena after the last detach";
    EXPECT_EQ(usdetach(again), 0);
}

TEST(UsArena, ThreadsJoinByNameConcurrently)
{
    const char* name = "/usr/tmp/.mvlibtest.threads";
    constexpr int kThreads = 8;
    std::vector<std::future<usptr_t*>> joins;
    // Eight threads race to create or join one name; a single arena with 8 joins must result,
    // whoever comes first.
    for (int i = 0; i < kThreads; ++i)
        joins.push_back(std::async(std::launch::async, [name] { return usinit(name); }));
    std::vector<usptr_t*> arenas;
    for (auto& j : joins) arenas.push_back(j.get());
    for (usptr_t* a : arenas) EXPECT_EQ(a, arenas[0]);
    EXPECT_EQ(arenas[0]->joins(), kThreads);
    for (usptr_t* a : arenas) EXPECT_EQ(usdetach(a), 0);
}

TEST(UsArena, LastDetachFreesLeftoverSemaphoresUnlessOneIsSleptOn)
{
    usptr_t* arena = usinit("/usr/tmp/.mvlibtest.leftovers");
    ASSERT_NE(arena, nullptr);
    usema_t* plain = usnewsema(arena, 0);
    usema_t* poll = usnewpollsema(arena, 0);
    ASSERT_TRUE(plain && poll);
    int fd = usopenpollsema(poll, 0600);
    ASSERT_GE(fd, 0);

    auto waiter = std::async(std::launch::async, [plain] { return uspsema(plain); });
    // A count of -1 means one thread is asleep. Detaching before that point could succeed and free
    // the semaphore under the waiter.
    ASSERT_TRUE(eventually([plain] { return ustestsema(plain) == -1; }));
    errno = 0;
    EXPECT_EQ(usdetach(arena), -1);
    EXPECT_EQ(errno, EBUSY);
    EXPECT_EQ(arena->joins(), 1) << "a refused detach keeps the join";
    // The refused detach must not have begun the cleanup, so the poll descriptor is still open.
    EXPECT_GE(fcntl(fd, F_GETFD), 0);

    EXPECT_EQ(usvsema(plain), 0);
    // The sleeper has to be out of its P before the arena can go.
    ASSERT_EQ(waiter.wait_for(kMustHappen), std::future_status::ready);
    EXPECT_EQ(usdetach(arena), 0);
    EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "the leftover descriptor is closed";
}

TEST(UsArena, BadNamesAreRefused)
{
    for (const char* name : {static_cast<const char*>(nullptr), ""}) {
        errno = 0;
        EXPECT_EQ(usinit(name), nullptr);
        EXPECT_EQ(errno, EINVAL);
    }
}

TEST(UsArena, ConfigRecordsSettingsByNumber)
{
    long before = usgetconfig(1);
    EXPECT_EQ(usconfig(1, 7), before);
    EXPECT_EQ(usgetconfig(1), 7);
    // usconfig answers the previous value, so this call checks the 7 and also restores the
    // setting.
    EXPECT_EQ(usconfig(1, before), 7);
    EXPECT_EQ(usgetconfig(12345), 0) << "unset options read 0";
    for (int bad : {0, -1}) {
        errno = 0;
        EXPECT_EQ(usconfig(bad, 1), -1);
        EXPECT_EQ(errno, EINVAL);
    }
}

} // namespace
