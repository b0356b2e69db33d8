// Start to first frame: `kinetrope -nofork clip.mov` on the display until a
// polled 1 x 1 XGetImage of its view shows frame 0's colour, against a small
// program of ours that opens the movie with the movie library and draws
// frame 0 in a Motif shell's GLw area (kinetrope_first_frame_baseline),
// timed alike. Ten runs of each, alternating; medians and ranges.
// Target: the player within 2x of the baseline.
// The movie: 4 s of testsrc, 320 x 240 at 25 frames a second in qtrle with
// 22050 Hz pcm_s16be sound. The probe pixel is one where frame 0 is most
// saturated within a uniform patch, so neither a background nor a
// half-drawn window can match it.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/kinetrope/BenchDisplay.h"
#include "bench/kinetrope/BenchMovies.h"
#include "bench/kinetrope/ViewProbe.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 10;
constexpr int kTolerance = 3;  // per colour channel

struct Probe {
    int x = -1, y = -1;
    uint8_t rgb[3] = {0, 0, 0};
};

// The most saturated pixel of frame 0 whose 5 x 5 patch is one colour.
Probe chooseProbe(const std::vector<uint8_t>& frame)
{
    const int w = bench_movies::width, h = bench_movies::height;
    auto at = [&](int x, int y) { return &frame[(std::size_t(y) * w + x) * 3]; };
    Probe best;
    int bestSaturation = -1;
    for (int y = 2; y < h - 2; ++y) {
        for (int x = 2; x < w - 2; ++x) {
            const uint8_t* p = at(x, y);
            int saturation = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
            if (saturation <= bestSaturation) continue;
            bool uniform = true;
            for (int dy = -2; dy <= 2 && uniform; ++dy)
                for (int dx = -2; dx <= 2 && uniform; ++dx)
                    uniform = std::equal(p, p + 3, at(x + dx, y + dy));
            if (!uniform) continue;
            bestSaturation = saturation;
            best.x = x;
            best.y = y;
            std::copy(p, p + 3, best.rgb);
        }
    }
    return best;
}

bool matches(const uint8_t a[3], const uint8_t b[3])
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(a[i]) - int(b[i])) > kTolerance) return false;
    return true;
}

pid_t spawn(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Seconds from spawning `args` until the view shows the probe's colour; -1
// when it did not within a minute.
double timeToFirstFrame(Display* display, const std::vector<std::string>& args, const Probe& probe)
{
    const char* title = "clip.mov";
    // A window of the run before may linger until the server has seen its
    // client go.
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (view_probe::findTopLevel(display, title) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Clock::time_point start = Clock::now();
    pid_t pid = spawn(args);
    if (pid < 0) return -1;
    double seconds = -1;
    Window view = 0;
    deadline = start + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        if (!view) {
            Window top = view_probe::findTopLevel(display, title);
            if (top)
                view = view_probe::findSized(display, top, bench_movies::width,
                                             bench_movies::height);
        }
        uint8_t rgb[3];
        if (view && view_probe::readPixel(display, view, probe.x, probe.y, rgb) &&
            matches(rgb, probe.rgb)) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return seconds;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_StartToFirstFrame(benchmark::State& state)
{
    if (!bench_display::ensure()) {
        state.SkipWithError("no X display and no Xvfb");
        return;
    }
    std::string movie = bench_movies::testMovie("clip.mov", 4, 25);
    std::vector<uint8_t> frame;
    if (!movie.empty()) frame = bench_movies::firstFrameRgb(movie);
    Probe probe = frame.empty() ? Probe() : chooseProbe(frame);
    if (probe.x < 0) {
        state.SkipWithError("ffmpeg made no movie or reference frame");
        return;
    }
    // No user resources of the player's class from the home folder.
    setenv("XAPPLRESDIR", bench_movies::folder().c_str(), 1);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("the display does not answer");
        return;
    }
    view_probe::ignoreErrors();
    const std::vector<std::string> player = {KINETROPE_PROGRAM, "-nofork", movie};
    const std::vector<std::string> baseline = {BASELINE_PROGRAM, movie};
    std::vector<double> players, baselines;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            double b = timeToFirstFrame(display, baseline, probe);
            double p = timeToFirstFrame(display, player, probe);
            if (b < 0 || p < 0) {
                state.SkipWithError(b < 0 ? "the baseline showed no frame 0"
                                          : "kinetrope showed no frame 0");
                break;
            }
            baselines.push_back(b);
            players.push_back(p);
        }
    }
    XCloseDisplay(display);
    if (players.empty()) return;
    auto ms = [](double s) { return s * 1000; };
    state.counters["kinetrope_median_ms"] = ms(median(players));
    state.counters["kinetrope_min_ms"] = ms(*std::min_element(players.begin(), players.end()));
    state.counters["kinetrope_max_ms"] = ms(*std::max_element(players.begin(), players.end()));
    state.counters["baseline_median_ms"] = ms(median(baselines));
    state.counters["baseline_min_ms"] = ms(*std::min_element(baselines.begin(), baselines.end()));
    state.counters["baseline_max_ms"] = ms(*std::max_element(baselines.begin(), baselines.end()));
    state.counters["ratio"] = median(players) / median(baselines);
    state.counters["probe_x"] = probe.x;
    state.counters["probe_y"] = probe.y;
}

BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
