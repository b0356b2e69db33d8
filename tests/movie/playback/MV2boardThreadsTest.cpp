// The board engine when the system refuses one of its threads, as it does
// under a process or memory limit on a loaded machine: the bind falls back
// to software play or plays without drawing, and never aborts the process.
#include "tests/movie/playback/MV2fixture.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>

#include "platform/board/BoardVideoOutput.h"

namespace {

// Thread starts still allowed before one is refused; -1: none refused.
std::atomic<int> startsBeforeRefusal{-1};

}  // namespace

// Every thread of this program starts here: the next start once the count
// is used up fails as the system fails it, with EAGAIN.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static Create real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    int left = startsBeforeRefusal.load();
    while (left >= 0 && !startsBeforeRefusal.compare_exchange_weak(left, left - 1)) {}
    if (left == 0) return EAGAIN;
    return real(thread, attributes, start, argument);
}

namespace {

class MV2boardThreads : public MV2fixture {
protected:
    void SetUp() override
    {
        MV2fixture::SetUp();
        BoardSwitches::setInstalled(true);
    }
    void TearDown() override
    {
        startsBeforeRefusal = -1;
        MV2fixture::TearDown();
    }
};

TEST_F(MV2boardThreads, ARefusedThreadNeverAbortsTheBind)
{
    // A bind starts the engine thread, the output's and the screen
    // drawing's, in that order.
    struct Case {
        const char* refused;
        int allowed;
        int engine;
    } cases[] = {
        {"engine", 0, MV2_SOFTWARE},
        {"output", 1, MV2_SOFTWARE},
        {"screen drawing", 2, MV2_BOARD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        MVid m = jpegMovie(3, 64, 32, 30);
        drainEvents();
        startsBeforeRefusal = c.allowed;
        MV2player* p = bindPlayer(m);
        EXPECT_EQ(startsBeforeRefusal.load(), -1) << "no thread was refused";
        startsBeforeRefusal = -1;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->engine, c.engine);
        forget(p);
        EXPECT_EQ(mv2Unbind(p), 0);
    }
    // The board was given back each time.
    MV2player* p = bindPlayer(jpegMovie(3, 64, 32, 30));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->engine, MV2_BOARD);
}

}  // namespace
