// Two application threads steer short movies at random while the movies
// end by themselves: every call returns promptly, and a bound movie at
// rest costs next to no time.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <random>

#include "tests/movie/playback/PlaybackFixture.h"

namespace {

struct PlaybackRace : PlaybackFixture {};

using Clock = std::chrono::steady_clock;

// A call may wait for the other thread's call (a bind opens a connection
// and a context); sanitizers slow that several times over.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double promptCall = 6.0;
#else
constexpr double promptCall = 2.0;
#endif

double cpuSeconds()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TEST_F(PlaybackRace, RandomCallsFromTwoThreadsAllReturnPromptly)
{
    std::vector<MVid> movies = {movie(8, 30), movie(5, 60), movie(12, 30)};
    audio(movies[2], 3200, 8000);
    MemoryAudio::setClockPace(true);
    mvSetSelectEvents(MV_EVENT_MASK_STOP | MV_EVENT_MASK_ERROR);
    for (MVid m : movies) {
        bind(m);
        ASSERT_EQ(mvSetPlayLoopMode(m, MV_LOOP_CONTINUOUSLY), 0);
        ASSERT_EQ(mvSetPlayLoopLimit(m, 1), 0);
    }
    std::atomic<double> slowest{0};
    std::atomic<int> slowestCall{-1};
    std::atomic<int> calls{0};
    std::atomic<bool> done{false};
    auto steer = [&](unsigned seed) {
        std::mt19937 random(seed);
        auto pick = [&](int n) { return int(random() % unsigned(n)); };
        while (!done) {
            MVid m = movies[size_t(pick(3))];
            Clock::time_point t = Clock::now();
            int call = pick(8);
            switch (call) {
            case 0: mvPlay(m); break;
            case 1: mvStop(m); break;
            case 2: mvSetPlaySpeed(m, (pick(2) ? 1 : -1) * (0.2 + pick(30) / 10.0)); break;
            case 3: mvSetPlayEveryFrame(m, pick(2)); break;
            case 4: mvSetCurrentFrame(m, pick(14) - 2); break;
            case 5: mvUnbindOpenGLWindow(m); break;
            case 6: {
                // An edit while the threads read the movie.
                MVid track = 0;
                if (mvFindTrackByMedium(m, DM_IMAGE, &track) != DM_SUCCESS) break;
                std::vector<unsigned char> frame(W * H * 4, 0x33);
                if (mvInsertFrames(track, 1, 1, uint32_t(frame.size()), frame.data()) == DM_SUCCESS)
                    mvDeleteFrames(track, 1, 1);
                break;
            }
            default:
                if (!instance(m)) mvBindOpenGLWindow(m, display(), window, context);
                mvSetPlayLoopLimit(m, 1);
                break;
            }
            double took = std::chrono::duration<double>(Clock::now() - t).count();
            double seen = slowest;
            while (took > seen && !slowest.compare_exchange_weak(seen, took)) {}
            if (took >= seen) slowestCall = call;
            calls++;
            // Application events are read now and then, as a player does.
            MVevent e;
            while (mvPendingEvents() > 0) mvNextEvent(&e);
        }
    };
    std::thread a(steer, 1u), b(steer, 2u);
    Clock::time_point start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    done = true;
    a.join();
    b.join();
    EXPECT_LT(slowest.load(), promptCall) << "the slowest of " << calls << " calls, kind " << slowestCall;
    EXPECT_GT(calls.load(), 100);
    for (MVid m : movies)
        while (instance(m)) ASSERT_EQ(mvUnbindOpenGLWindow(m), 0);
}

TEST_F(PlaybackRace, AStoppedBoundMovieCostsAlmostNothing)
{
    MVid m = movie(10, 30);
    audio(m, 3000, 8000);
    // Measurements over a span, not waits for a condition: what the process
    // uses at rest without the movie bound (sanitizer and driver threads),
    // then with it.
    auto usedOver5s = [] {
        double before = cpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(5));
        return cpuSeconds() - before;
    };
    double unbound = usedOver5s();
    bind(m);
    // Once the frame is painted (the first paint compiles the driver's code).
    drainEvents();
    ASSERT_EQ(mvSetCurrentFrame(m, 4), 0);
    MVevent shown{};
    ASSERT_TRUE(waitFor([&] { return mvPendingEvents() > 0; }));
    mvNextEvent(&shown);
    EXPECT_EQ(shown.kind, MV_EVENT_FRAME);
    EXPECT_EQ(shown.frame, 4);
    double bound = usedOver5s();
    EXPECT_LT(bound - unbound, 0.010) << "bound " << bound << " s, at rest " << unbound << " s";
}

}  // namespace
