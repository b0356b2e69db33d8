// Picture against sound in timed play at speed 1.0 of the anchor's sync
// twin (a white frame every 30 frames, a tone burst at the start of every
// second), painting off, the in-memory device paced by the clock. Each white
// frame's shown event is stamped on dmGetUST's clock as the poll returns
// with it; each burst's start takes the play time the device recorded. The
// lag (picture after sound positive) gives the median, the spread between
// its 5th and 95th percentiles, and its change over the play (least-squares
// slope times the span); also the frames skipped and the process CPU per
// frame.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/movie/AnchorMovie.h"
#include "bench/movie/BoundMovie.h"

namespace {

struct LagPoint {
    double second;
    double lagMs;
};

double percentile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    return values[size_t(q * double(values.size() - 1) + 0.5)];
}

// Slope of the lag over the seconds, times their span.
double change(const std::vector<LagPoint>& points)
{
    double n = double(points.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const LagPoint& p : points) {
        sx += p.second;
        sy += p.lagMs;
        sxx += p.second * p.second;
        sxy += p.second * p.lagMs;
    }
    double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return slope * (points.back().second - points.front().second);
}

// The lag of every white frame but the first, which is shown before play.
std::vector<LagPoint> lags(const std::map<int, int64_t>& whiteShownAt)
{
    std::vector<int16_t> sound = MemoryAudio::output();
    std::vector<int64_t> playTimes = MemoryAudio::playTimes();
    std::vector<LagPoint> points;
    if (sound.size() != playTimes.size()) return points;
    for (const auto& [second, shown] : whiteShownAt) {
        size_t from = size_t(second) * anchor_movie::soundRate;
        size_t to = std::min(sound.size(), from + anchor_movie::soundRate / 2);
        size_t onset = from;
        while (onset < to && std::abs(sound[onset]) < 1000) ++onset;
        if (onset >= to || second == 0) continue;
        points.push_back({double(second), double(shown - playTimes[onset]) / 1e6});
    }
    return points;
}

void BM_PlaySync(benchmark::State& state)
{
    BoundMovie a(state, anchor_movie::syncAnchor().path);
    if (!a.ok) return;
    std::vector<double> all;
    double cpu = 0, changes = 0;
    int64_t plays = 0, dropped = 0;
    for (auto _ : state) {
        mvSetCurrentFrame(a.movie, 0);
        MVevent e;
        while (mvPendingEvents() > 0) mvNextEvent(&e);
        MemoryAudio::clear();  // also ends the clock pace
        MemoryAudio::setClockPace(true);
        std::vector<bool> shown(size_t(a.frames), false);
        shown[0] = true;
        std::map<int, int64_t> whiteShownAt;
        double start = processCpuSeconds();
        mvPlay(a.movie);
        bool stopped = a.await(MV_EVENT_STOP, -1, [&](const MVevent& event, int64_t ust) {
            if (event.kind != MV_EVENT_FRAME || event.frame < 0 || event.frame >= a.frames) return;
            shown[size_t(event.frame)] = true;
            if (event.frame % anchor_movie::rate == 0) whiteShownAt[event.frame / anchor_movie::rate] = ust;
        });
        cpu += processCpuSeconds() - start;
        if (!stopped) state.SkipWithError("no stopped event");
        for (bool s : shown) dropped += s ? 0 : 1;
        std::vector<LagPoint> points = lags(whiteShownAt);
        if (points.size() < 3) {
            state.SkipWithError("too few white frames shown");
            return;
        }
        for (const LagPoint& p : points) all.push_back(p.lagMs);
        changes += change(points);
        ++plays;
    }
    state.counters["median_lag_ms"] = percentile(all, 0.5);
    state.counters["lag_spread_ms"] = percentile(all, 0.95) - percentile(all, 0.05);
    state.counters["lag_change_ms"] = changes / double(plays);
    state.counters["dropped_per_play"] = double(dropped) / double(plays);
    state.counters["cpu_ms_per_frame"] = cpu * 1000 / double(plays * a.frames);
}

BENCHMARK(BM_PlaySync)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
