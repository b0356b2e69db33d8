// Two application threads steer short movies at random while the movies
// end by themselves: every call returns promptly, and a bound movie at
// rest costs next to no time.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <functional>
#include <random>

#include "tests/movie/playback/PlaybackFixture.h"

#include "movie/api/MVoptimize.h"
#include "movie/api/MVtime.h"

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

MVid imageTrack(MVid m)
{
    MVid track = 0;
    return mvFindTrackByMedium(m, DM_IMAGE, &track) == DM_SUCCESS ? track : 0;
}

// Calls that read a movie or its tracks while playback decodes them.
void readAtRandom(MVid m, MVid other, int which)
{
    MVid track = imageTrack(m), otherTrack = imageTrack(other);
    if (!track || !otherTrack) return;
    DMparams* entry = nullptr;
    dmParamsCreate(&entry);
    int mapped = 0;
    switch (which) {
    case 0: mvGetTrackId(track); break;
    case 1: mvGetTrackMovie(track); break;
    case 2: mvIsReadOnly(m); break;
    case 3: mvGetTrackNumDataParams(track); break;
    case 4: mvGetTrackDataParams(track, 0, entry); break;
    case 5: mvGetImageRate(track); break;
    default: mvMapBetweenTracks(track, otherTrack, 3, &mapped); break;
    }
    dmParamsDestroy(entry);
}

// Calls that change a movie, or copy between two movies (the two threads in
// opposite directions), while playback decodes them; lengths come back.
void editAtRandom(MVid m, MVid other, MVid empty, int which)
{
    MVid track = imageTrack(m), otherTrack = imageTrack(other);
    if (!track || !otherTrack) return;
    switch (which) {
    case 0: {
        DMparams* entry = nullptr;
        dmParamsCreate(&entry);
        if (mvGetTrackDataParams(track, 0, entry) == DM_SUCCESS)
            mvSetTrackDataParams(track, 0, entry);
        dmParamsDestroy(entry);
        break;
    }
    case 1: mvSetTitle(m, "race"); break;
    case 2: mvWriteResource(m, MVid(-1), nullptr, nullptr, 2); break;
    case 3:
        if (mvPasteFrames(otherTrack, 0, 1, track, 1) == DM_SUCCESS) mvDeleteFrames(track, 1, 1);
        break;
    case 4:
        if (mvCopyFramesAtTime(otherTrack, 0, 1, 30, track, 0, 30, 0) == DM_SUCCESS)
            mvDeleteFramesAtTime(track, 0, 1, 30);
        break;
    case 5:
        // Within the movie: into another one, a copy adds tracks.
        if (mvCopyMovieAtTime(m, 0, 1, 30, m, 0, 30, 0, 1) == DM_SUCCESS)
            mvDeleteMovieAtTime(m, 0, 1, 30, 1);
        break;
    default:
        if (empty) mvOptimize(m, empty);
        break;
    }
}

TEST_F(PlaybackRace, RandomCallsFromTwoThreadsAllReturnPromptly)
{
    std::vector<MVid> movies = {movie(8, 30), movie(5, 60), movie(12, 30)};
    audio(movies[2], 3200, 8000);
    // Empty movies to optimize into, a few for each thread.
    std::vector<MVid> empties[2];
    for (int i = 0; i < 8; ++i) empties[i % 2].push_back(create("empty" + std::to_string(i) + ".mv"));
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
    auto steer = [&](unsigned seed, std::vector<MVid>& empty) {
        std::mt19937 random(seed);
        auto pick = [&](int n) { return int(random() % unsigned(n)); };
        while (!done) {
            MVid m = movies[size_t(pick(3))];
            MVid other = movies[size_t(pick(3))];
            Clock::time_point t = Clock::now();
            int call = pick(10);
            switch (call) {
            case 0: mvPlay(m); break;
            case 1: mvStop(m); break;
            case 2: mvSetPlaySpeed(m, (pick(2) ? 1 : -1) * (0.2 + pick(30) / 10.0)); break;
            case 3: mvSetPlayEveryFrame(m, pick(2)); break;
            case 4: mvSetCurrentFrame(m, pick(14) - 2); break;
            case 5: mvUnbindOpenGLWindow(m); break;
            case 6: {
                // An edit while the threads read the movie.
                MVid track = imageTrack(m);
                std::vector<unsigned char> frame(W * H * 4, 0x33);
                if (track &&
                    mvInsertFrames(track, 1, 1, uint32_t(frame.size()), frame.data()) == DM_SUCCESS)
                    mvDeleteFrames(track, 1, 1);
                break;
            }
            case 7: readAtRandom(m, other, pick(7)); break;
            case 8: {
                int which = pick(7);
                MVid into = 0;
                if (which == 6 && !empty.empty()) {
                    into = empty.back();
                    empty.pop_back();
                }
                editAtRandom(m, other, into, which);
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
    std::thread a(steer, 1u, std::ref(empties[0])), b(steer, 2u, std::ref(empties[1]));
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
    // The edits put every length back.
    const int lengths[] = {8, 5, 12};
    for (size_t i = 0; i < movies.size(); ++i)
        EXPECT_EQ(mvGetTrackLength(imageTrack(movies[i])), lengths[i]) << "movie " << i;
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
