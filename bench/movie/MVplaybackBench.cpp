// Playing the anchor movie through the playback engine in a window of the
// display named by DISPLAY, with painting off and the in-memory sound
// device: every-frame play in frames per second, timed play at speed 1.0
// in process CPU per frame (and the frames it skipped), and seeks to the
// frame-shown event. Compare with BM_QtLibav (libavformat, libavcodec on
// one thread, sws_scale to ABGR) in the same binary.
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/movie/AnchorMovie.h"
#include "bench/movie/BoundMovie.h"

namespace {

void drain()
{
    MVevent e;
    while (mvPendingEvents() > 0) mvNextEvent(&e);
}

void BM_PlayEveryFrame(benchmark::State& state)
{
    BoundMovie a(state, anchor_movie::anchor().path);
    if (!a.ok) return;
    mvSetPlayEveryFrame(a.movie, 1);
    int64_t frames = 0;
    for (auto _ : state) {
        mvSetCurrentFrame(a.movie, 0);
        drain();
        mvPlay(a.movie);
        if (!a.await(MV_EVENT_STOP)) state.SkipWithError("no stopped event");
        frames += a.frames;
    }
    state.SetItemsProcessed(frames);
}

// Frame 0, shown by the seek before each play, counts as shown.
void BM_PlayTimed(benchmark::State& state)
{
    BoundMovie a(state, anchor_movie::anchor().path);
    if (!a.ok) return;
    double cpu = 0;
    int64_t plays = 0, dropped = 0;
    for (auto _ : state) {
        mvSetCurrentFrame(a.movie, 0);
        drain();
        std::vector<bool> shown(size_t(a.frames), false);
        shown[0] = true;
        double start = processCpuSeconds();
        mvPlay(a.movie);
        bool stopped = a.await(MV_EVENT_STOP, -1, [&](const MVevent& e, int64_t) {
            if (e.kind == MV_EVENT_FRAME && e.frame >= 0 && e.frame < a.frames) shown[size_t(e.frame)] = true;
        });
        cpu += processCpuSeconds() - start;
        if (!stopped) state.SkipWithError("no stopped event");
        for (bool s : shown) dropped += s ? 0 : 1;
        ++plays;
    }
    state.counters["cpu_ms_per_frame"] = cpu * 1000 / double(plays * a.frames);
    state.counters["dropped_per_play"] = double(dropped) / double(plays);
}

void BM_Seek(benchmark::State& state)
{
    BoundMovie a(state, anchor_movie::anchor().path);
    if (!a.ok) return;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, a.frames - 1);
    for (auto _ : state) {
        state.PauseTiming();
        int frame = pick(random);
        drain();
        state.ResumeTiming();
        mvSetCurrentFrame(a.movie, frame);
        if (!a.await(MV_EVENT_FRAME, frame)) state.SkipWithError("no frame event");
    }
}

BENCHMARK(BM_PlayEveryFrame)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_PlayTimed)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Seek)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

}  // namespace
