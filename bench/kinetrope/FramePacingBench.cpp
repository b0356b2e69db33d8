// Frame pacing: a 10 s movie at 30 frames a second, 320 x 240, played at 1x
// with its sound going to the clock-paced memory device, every frame
// announcement stamped on arrival.
//  - view: a VkMoviePreview shows the movie; its "currentTimeChangedCallback"
//    announcements are stamped while the toolkit's loop runs.
//  - baseline: the movie library alone plays the movie bound to a GLX window;
//    a plain poll loop on the event descriptor stamps each frame event.
// Figures: the first frame announced, frames missing after it, announcements
// out of order, and the 95th percentile of |interval - 33.3 ms| between
// announcements. Target: every frame announced, in order; the view's
// percentile within 2x of the baseline's. Three plays of each, alternating;
// medians and the worst play are reported.
// Both start on a frame a few past 0: the library's sound clock is the
// port's blocking write, and the port's queue (at least 4000 samples,
// 181 ms at 22050 Hz) takes the first frames' sound at once.
#include <GL/glx.h>
#include <X11/Shell.h>
#include <Xm/Xm.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Vk/VkApp.h"
#include "bench/kinetrope/BenchDisplay.h"
#include "bench/kinetrope/BenchMovies.h"
#include "kinetrope/document/Composition.h"
#include "kinetrope/transport/TransportPayloads.h"
#include "kinetrope/view/VkMoviePreview.h"
#include "movie/api/MVevents.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVplayback.h"
#include "movie/api/MVrender.h"
#include "platform/audio/AudioSettings.h"
#include "platform/audio/MemoryAudio.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPlays = 3;
constexpr int kRate = 30;
constexpr int kFrames = 10 * kRate;
constexpr auto kPlayDeadline = std::chrono::seconds(60);

//! Frame announcements of one play, stamped when they arrived.
struct PacingLog {
    std::vector<int> frames;
    std::vector<Clock::time_point> stamps;

    void note(int frame)
    {
        frames.push_back(frame);
        stamps.push_back(Clock::now());
    }
    //! The first frame announced (play starts at frame 0); -1 when none.
    int first() const { return frames.empty() ? -1 : frames.front(); }
    //! Frames after the first announced one that never were.
    int gaps() const
    {
        if (frames.empty()) return kFrames;
        std::vector<bool> seen(kFrames, false);
        for (int f : frames)
            if (f >= 0 && f < kFrames) seen[f] = true;
        return int(std::count(seen.begin() + first(), seen.end(), false));
    }
    //! Announcements not after the one before.
    int outOfOrder() const
    {
        int n = 0;
        for (std::size_t i = 1; i < frames.size(); ++i) n += frames[i] <= frames[i - 1];
        return n;
    }
    //! 95th percentile (nearest rank) of |interval - frame period|, in ms.
    double p95DeviationMs() const
    {
        std::vector<double> deviations;
        for (std::size_t i = 1; i < stamps.size(); ++i) {
            std::chrono::duration<double, std::milli> interval = stamps[i] - stamps[i - 1];
            deviations.push_back(std::fabs(interval.count() - 1000.0 / kRate));
        }
        if (deviations.empty()) return -1;
        std::sort(deviations.begin(), deviations.end());
        std::size_t rank = std::size_t(std::ceil(0.95 * double(deviations.size())));
        return deviations[std::max<std::size_t>(rank, 1) - 1];
    }
};

VkApp* benchApp()
{
    static char arg0[] = "kinetrope_view_bench";
    static char* argv[] = {arg0, nullptr};
    static int argc = 1;
    static VkApp* app = new VkApp("KinetropeBench", &argc, argv);
    return app;
}

void noteTime(VkCallbackObject*, void* log, void* callData)
{
    auto* t = static_cast<MediaTime_CBStruct*>(callData);
    static_cast<PacingLog*>(log)->note(int(t->time / 100));
}

void noteStop(VkCallbackObject*, void* stopped, void*) { *static_cast<bool*>(stopped) = true; }

void wakeUp(XtPointer, XtIntervalId*) {}

// Runs the toolkit's loop, as the player does, until `done` or the deadline.
bool runUntil(XtAppContext context, const std::function<bool()>& done, Clock::time_point deadline)
{
    while (!done() && Clock::now() < deadline) {
        // A timer wakes the loop now and then, so the deadline is seen.
        XtIntervalId wake = XtAppAddTimeOut(context, 200, wakeUp, nullptr);
        XtAppProcessEvent(context, XtIMAll);
        XtRemoveTimeOut(wake);
    }
    return done();
}

// The sound device for the next play: clock-paced, its record empty.
void resetSound()
{
    MemoryAudio::clear();
    MemoryAudio::setClockPace(true);
}

// One play of the movie in a movie view.
bool playInView(const std::string& movie, PacingLog* log)
{
    resetSound();
    VkApp* app = benchApp();
    XtAppContext context = app->appContext();
    Composition document(movie.c_str(), 0);
    Widget shell = XtVaAppCreateShell("pacing", "KinetropeBench", topLevelShellWidgetClass,
                                      app->display(), XmNallowShellResize, True, nullptr);
    auto view = std::make_unique<VkMoviePreview>("view", shell, &document, 1.0, true);
    bool stopped = false;
    view->addCallback(VkMoviePreview::currentTimeChangedCallback, &noteTime, log);
    view->addCallback(VkMoviePreview::stopPlayingCallback, &noteStop, &stopped);
    view->show();
    XtRealizeWidget(shell);
    bool ok = runUntil(context, [&] { return view->isBound(); },
                       Clock::now() + std::chrono::seconds(20));
    if (ok) {
        view->setPlayLoopMode(MV_LOOP_NONE);
        *log = PacingLog();  // frame 0 shown by the binding is not play
        view->startPlaying(1.0);
        ok = runUntil(context, [&] { return stopped; }, Clock::now() + kPlayDeadline);
    }
    view.reset();
    XtDestroyWidget(shell);
    return ok;
}

// One play of the movie by the library alone in a GLX window of its own.
bool playAlone(const std::string& movie, PacingLog* log)
{
    resetSound();
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    int attributes[] = {GLX_RGBA, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, None};
    XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (!visual) {
        XCloseDisplay(display);
        return false;
    }
    Window root = RootWindow(display, DefaultScreen(display));
    XSetWindowAttributes wa{};
    wa.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    Window window = XCreateWindow(display, root, 0, 0, bench_movies::width, bench_movies::height,
                                  0, visual->depth, InputOutput, visual->visual, CWColormap, &wa);
    GLXContext context = glXCreateContext(display, visual, nullptr, True);
    XFree(visual);
    XMapWindow(display, window);
    XSync(display, False);
    MVid id = 0;
    bool ok = mvOpenFile(movie.c_str(), O_RDONLY, &id) == DM_SUCCESS &&
              mvBindOpenGLWindow(id, display, window, context) == DM_SUCCESS;
    if (ok) {
        mvSetFrameDisplay(1);
        mvSetSelectEvents(MV_EVENT_MASK_FRAME | MV_EVENT_MASK_STOP | MV_EVENT_MASK_ERROR);
        mvSetPlayLoopMode(id, MV_LOOP_NONE);
        MVevent e{};
        while (mvPendingEvents() > 0) mvNextEvent(&e);
        int fd = -1;
        mvGetEventFD(&fd);
        mvPlay(id);
        bool stopped = false;
        auto deadline = Clock::now() + kPlayDeadline;
        while (!stopped && Clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 200) <= 0) continue;
            while (mvPendingEvents() > 0 && !stopped) {
                mvNextEvent(&e);
                if (e.movie != id) continue;
                if (e.kind == MV_EVENT_FRAME) log->note(e.frame);
                stopped = e.kind == MV_EVENT_STOP;
            }
        }
        ok = stopped;
        mvUnbindOpenGLWindow(id);
    }
    if (id) mvClose(id);
    glXDestroyContext(display, context);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return ok;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_FramePacing(benchmark::State& state)
{
    if (!bench_display::ensure()) {
        state.SkipWithError("no X display and no Xvfb");
        return;
    }
    std::string movie = bench_movies::testMovie("pacing.mov", 10, kRate);
    if (movie.empty()) {
        state.SkipWithError("ffmpeg made no movie");
        return;
    }
    AudioSettings::setDevice("memory");
    std::vector<double> viewP95, aloneP95;
    int viewFirst = 0, viewGaps = 0, viewDisorder = 0;
    int aloneFirst = 0, aloneGaps = 0, aloneDisorder = 0;
    for (auto _ : state) {
        for (int play = 0; play < kPlays; ++play) {
            PacingLog alone, view;
            if (!playAlone(movie, &alone) || !playInView(movie, &view)) {
                state.SkipWithError("a play did not stop within a minute");
                return;
            }
            aloneP95.push_back(alone.p95DeviationMs());
            viewP95.push_back(view.p95DeviationMs());
            aloneFirst = std::max(aloneFirst, alone.first());
            aloneGaps = std::max(aloneGaps, alone.gaps());
            aloneDisorder = std::max(aloneDisorder, alone.outOfOrder());
            viewFirst = std::max(viewFirst, view.first());
            viewGaps = std::max(viewGaps, view.gaps());
            viewDisorder = std::max(viewDisorder, view.outOfOrder());
        }
    }
    state.counters["view_p95_dev_ms"] = median(viewP95);
    state.counters["view_p95_max_ms"] = *std::max_element(viewP95.begin(), viewP95.end());
    state.counters["view_first_frame_max"] = viewFirst;
    state.counters["view_gaps_max"] = viewGaps;
    state.counters["view_out_of_order_max"] = viewDisorder;
    state.counters["library_p95_dev_ms"] = median(aloneP95);
    state.counters["library_p95_max_ms"] = *std::max_element(aloneP95.begin(), aloneP95.end());
    state.counters["library_first_frame_max"] = aloneFirst;
    state.counters["library_gaps_max"] = aloneGaps;
    state.counters["library_out_of_order_max"] = aloneDisorder;
    state.counters["ratio"] = median(viewP95) / median(aloneP95);
}

BENCHMARK(BM_FramePacing)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
