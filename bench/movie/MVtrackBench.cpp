// Frame-to-chunk mapping on a track of 1,000,000 one-frame chunks (scale
// 600, 20 units a frame): __mvT_TimeToDataIndex for every frame in order,
// against std::upper_bound over the chunks' start times. Random access is
// reported for information only (the directory's cursor walks there).
// Building the track stays outside the timing; the stand-in media serve
// only that building, so the other benchmarks get the library's own.
#include <fcntl.h>

#include <algorithm>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "movie/api/MVmovieFile.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVtracks.h"
#include "movie/internal/MVmodel.h"
#include "movie/internal/MVstorage.h"
#include "movie/testing/MVfakeMedia.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// One chunk holds one frame, so this is the chunk count too. Start times run from 0 to 19,999,980.
constexpr int FRAMES = 1000000;
// At 600 units a second and 30 frames a second, a frame lasts 600 / 30 = 20 units. This must agree
// with the scale and rate set in Track.
constexpr int64_t UNITS = 20;

// Holds the same chunk layout twice: in the track's own directory, and as plain start times for
// std::upper_bound. Both must describe the same chunks, or the two lookups would no longer answer
// the same question.
struct Track {
    MVid movie = 0;
    MVtrack* track = nullptr;
    std::vector<int64_t> starts;
    std::vector<int64_t> randomTimes;

    Track()
    {
        MVfakeMediaScope fakes;
        MVstorage* storage = nullptr;
        __mvS_CreateWithDummy(&storage);
        DMparams* params = nullptr;
        dmParamsCreate(&params);
        mvSetMovieDefaults(params, 2);
        MVmovie* made = nullptr;
        __mvMV_Create(storage, params, nullptr, &made);
        movie = reinterpret_cast<MVid>(made);
        // The movie's parameters are done with here; the variable then takes a fresh list for the
        // image track.
        dmParamsDestroy(params);
        dmParamsCreate(&params);
        dmSetImageDefaults(params, 4, 4, DM_PACKING_RGBX);
        dmParamsSetFloat(params, DM_IMAGE_RATE, 30.0);
        MVid id = 0;
        mvAddTrack(movie, DM_IMAGE, params, nullptr, &id);
        dmParamsDestroy(params);
        track = reinterpret_cast<MVtrack*>(id);
        __mvT_SetTimeScale(track, 600);
        for (int i = 0; i < FRAMES; ++i) {
            // Chunk i lies at 64 * i and is 64 bytes long, the size of a 4 by 4 picture at 4 bytes
            // a pixel. Only directory entries are made in this loop, no picture data.
            __mvT_InitDirEntry(track, 64 * int64_t(i), 64);
            starts.push_back(UNITS * i);
        }
        __mvT_InitEditList(track);
        // The fixed seed gives the same 200 times in every run, and each is the exact start of a
        // frame.
        std::mt19937 rng(7);
        for (int i = 0; i < 200; ++i) randomTimes.push_back(UNITS * int64_t(rng() % FRAMES));
    }
    ~Track() { mvDestroyMovie(movie); }
};

// Built on the first call and shared by the four benchmarks. Each of them calls this before its
// timed loop, which keeps the million entries out of the results.
Track& fixture()
{
    static Track t;
    return t;
}

void BM_TimeToDataIndexSequential(benchmark::State& state)
{
    Track& t = fixture();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < FRAMES; ++i) sum += __mvT_TimeToDataIndex(t.track, UNITS * i, 600);
        // Passing the sum on keeps the optimizer from dropping the lookups.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * FRAMES);
}

// upper_bound finds the first start later than the time, and the chunk before it holds the time.
// For time 40 the first later start is 60 at index 3, so the result is 2.
void BM_UpperBoundSequential(benchmark::State& state)
{
    Track& t = fixture();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < FRAMES; ++i)
            sum += std::upper_bound(t.starts.begin(), t.starts.end(), UNITS * i) -
                   t.starts.begin() - 1;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * FRAMES);
}

// An iteration makes 200 lookups here, not a million, so compare items per second with the
// sequential runs, not time per iteration.
void BM_TimeToDataIndexRandom(benchmark::State& state)
{
    Track& t = fixture();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int64_t time : t.randomTimes) sum += __mvT_TimeToDataIndex(t.track, time, 600);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(t.randomTimes.size()));
}

void BM_UpperBoundRandom(benchmark::State& state)
{
    Track& t = fixture();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int64_t time : t.randomTimes)
            sum += std::upper_bound(t.starts.begin(), t.starts.end(), time) - t.starts.begin() - 1;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(t.randomTimes.size()));
}

}  // namespace

BENCHMARK(BM_TimeToDataIndexSequential)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpperBoundSequential)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeToDataIndexRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpperBoundRandom)->Unit(benchmark::kMillisecond);
