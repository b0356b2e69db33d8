// The two patterns the playback threads build from these semaphores: the
// event queue (descriptor readable exactly while events are pending) and the
// one-slot command mailbox served from a select loop.
#include "tests/platform/sema/SemaTestSupport.h"

#include <atomic>
#include <deque>
#include <future>
#include <sys/select.h>
#include <vector>

namespace {

//! A queue whose descriptor is readable exactly while it holds items: one
//! post on empty to non-empty, one P on the way back.
class PolledQueue {
public:
    explicit PolledQueue(usptr_t* arena)
        : _arena(arena), _lock(usnewsema(arena, 1)), _poll(usnewpollsema(arena, 0))
    {
        _fd = usopenpollsema(_poll, 0600);
        uspsema(_poll); // arm: unreadable until the first item
    }
    ~PolledQueue()
    {
        usclosepollsema(_poll);
        usfreepollsema(_poll, _arena);
        usfreesema(_lock, _arena);
    }
    void push(int item)
    {
        uspsema(_lock);
        _items.push_back(item);
        if (_items.size() == 1) usvsema(_poll);
        usvsema(_lock);
    }
    //! Takes the oldest item; false when none is pending.
    bool pop(int& item)
    {
        uspsema(_lock);
        bool any = !_items.empty();
        if (any) {
            item = _items.front();
            _items.pop_front();
            if (_items.empty()) uspsema(_poll);
        }
        usvsema(_lock);
        return any;
    }
    int fd() const { return _fd; }

private:
    usptr_t* _arena;
    usema_t* _lock;
    usema_t* _poll;
    int _fd = -1;
    std::deque<int> _items;
};

using SemaProtocol = ArenaTest;

TEST_F(SemaProtocol, QueueDescriptorReadableExactlyWhilePending)
{
    PolledQueue q(_arena);
    ASSERT_GE(q.fd(), 0);
    // +n pushes n items, -n pops n; then the descriptor must say pending.
    const struct {
        int step;
        bool pending;
    } steps[] = {{0, false}, {1, true}, {-1, false}, {11, true}, {-10, true}, {-1, false}, {2, true}, {-2, false}};
    int next = 0, expected = 0;
    for (const auto& st : steps) {
        for (int i = 0; i < st.step; ++i) q.push(next++);
        for (int i = 0; i < -st.step; ++i) {
            int item = -1;
            ASSERT_TRUE(q.pop(item));
            EXPECT_EQ(item, expected++) << "first in, first out";
        }
        EXPECT_EQ(readable(q.fd()), st.pending) << "after step " << st.step;
    }
    int item;
    EXPECT_FALSE(q.pop(item));
}

TEST_F(SemaProtocol, QueueConsumerSeesEveryItemFromSeveralProducers)
{
    PolledQueue q(_arena);
    constexpr int kProducers = 3;
    constexpr int kEach = 3000;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&q, p] {
            for (int i = 0; i < kEach; ++i) q.push(p * kEach + i);
        });
    std::vector<int> lastOf(kProducers, -1);
    int received = 0;
    bool ordered = true;
    auto deadline = std::chrono::steady_clock::now() + kMustHappen;
    while (received < kProducers * kEach && std::chrono::steady_clock::now() < deadline) {
        if (!readable(q.fd(), 100)) continue;
        int item;
        while (q.pop(item)) {
            int p = item / kEach;
            if (item <= lastOf[p]) ordered = false;
            lastOf[p] = item;
            ++received;
        }
    }
    for (auto& t : producers) t.join();
    EXPECT_EQ(received, kProducers * kEach);
    EXPECT_TRUE(ordered) << "each producer's items arrive in its order";
    EXPECT_FALSE(readable(q.fd()));
}

// Sender: lock, fill the slot, unlock, post the command semaphore, wait for
// the reply. Server: select on the command descriptor, dispatch under the
// lock, re-arm with one P, unlock, post the reply.
TEST_F(SemaProtocol, CommandMailboxRoundTrips)
{
    usema_t* cmdLock = usnewsema(_arena, 1);
    usema_t* cmdSem = usnewpollsema(_arena, 0);
    usema_t* cmdWait = usnewsema(_arena, 0);
    ASSERT_TRUE(cmdLock && cmdSem && cmdWait);
    int cmdFd = usopenpollsema(cmdSem, 0600);
    ASSERT_GE(cmdFd, 0);
    int slot = 0, status = 0;
    std::atomic<bool> ready{false};

    std::thread server([&] {
        uspsema(cmdSem); // arm before announcing readiness
        ready = true;
        for (;;) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(cmdFd, &set);
            timeval limit{static_cast<time_t>(kMustHappen.count() / 1000), 0};
            if (select(cmdFd + 1, &set, nullptr, nullptr, &limit) != 1) {
                // No wake-up: release the sender so the test fails, not hangs.
                status = -1000;
                usvsema(cmdWait);
                return;
            }
            uspsema(cmdLock);
            int code = slot;
            status = code * 2;
            slot = 0;
            uspsema(cmdSem);
            usvsema(cmdLock);
            usvsema(cmdWait);
            if (code < 0) return;
        }
    });
    ASSERT_TRUE(eventually([&] { return ready.load(); }));

    auto send = [&](int code) {
        uspsema(cmdLock);
        slot = code;
        usvsema(cmdLock);
        usvsema(cmdSem);
        uspsema(cmdWait);
        return status;
    };
    int code = 1;
    for (; code <= 500; ++code) {
        int reply = send(code);
        if (reply != code * 2) {
            ADD_FAILURE() << "command " << code << " answered " << reply;
            break;
        }
        EXPECT_FALSE(readable(cmdFd)) << "re-armed after command " << code;
    }
    if (code > 500) {
        EXPECT_EQ(send(-1), -2);
    }
    server.join();

    EXPECT_EQ(ustestsema(cmdLock), 1);
    EXPECT_EQ(ustestsema(cmdWait), 0);
    EXPECT_EQ(usfreesema(cmdLock, _arena), 0);
    EXPECT_EQ(usfreesema(cmdWait, _arena), 0);
    EXPECT_EQ(usclosepollsema(cmdSem), 0);
    EXPECT_EQ(usfreepollsema(cmdSem, _arena), 0);
}

} // namespace
