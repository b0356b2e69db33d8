// Playing the anchor movie through the playback engine in a window of the
// display named by DISPLAY, with painting off and the in-memory sound
// device: every-frame play in frames per second, timed play at speed 1.0
// in process CPU per frame (and the frames it skipped), and seeks to the
// frame-shown event. Compare with BM_QtLibav (libavformat, libavcodec on
// one thread, sws_scale to ABGR) in the same binary.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>

#include <ctime>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/movie/AnchorMovie.h"
#include "movie/api/MVevents.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVplayback.h"
#include "movie/api/MVrender.h"
#include "movie/api/MVtracks.h"
#include "platform/audio/AudioSettings.h"
#include "platform/audio/MemoryAudio.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

//! The anchor movie bound to a window of its size.
class BoundAnchor {
public:
    explicit BoundAnchor(benchmark::State& state)
    {
        const std::string& path = anchor_movie::anchor().path;
        if (path.empty()) {
            state.SkipWithError("ffmpeg made no file");
            return;
        }
        _display = XOpenDisplay(nullptr);
        if (!_display) {
            state.SkipWithError("no X display");
            return;
        }
        int attributes[] = {GLX_RGBA, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, None};
        XVisualInfo* visual = glXChooseVisual(_display, DefaultScreen(_display), attributes);
        if (!visual) {
            state.SkipWithError("no RGB visual");
            return;
        }
        Window root = RootWindow(_display, DefaultScreen(_display));
        XSetWindowAttributes wa{};
        wa.colormap = XCreateColormap(_display, root, visual->visual, AllocNone);
        _window = XCreateWindow(_display, root, 0, 0, anchor_movie::width, anchor_movie::height,
                                0, visual->depth, InputOutput, visual->visual, CWColormap, &wa);
        _context = glXCreateContext(_display, visual, nullptr, True);
        XFree(visual);
        XMapWindow(_display, _window);
        XSync(_display, False);
        AudioSettings::setDevice("memory");
        MemoryAudio::setClockPace(true);
        mvSetFrameDisplay(0);
        mvSetSelectEvents(MV_EVENT_MASK_FRAME | MV_EVENT_MASK_STOP | MV_EVENT_MASK_ERROR);
        if (mvOpenFile(path.c_str(), O_RDONLY, &movie) != DM_SUCCESS)
            {
            state.SkipWithError("open failed");
            return;
        }
        if (mvBindOpenGLWindow(movie, _display, _window, _context) != DM_SUCCESS)
            {
            state.SkipWithError("bind failed");
            return;
        }
        MVid image = 0;
        mvFindTrackByMedium(movie, DM_IMAGE, &image);
        frames = mvGetTrackLength(image);
        ok = true;
    }
    ~BoundAnchor()
    {
        if (movie) {
            mvUnbindOpenGLWindow(movie);
            mvClose(movie);
        }
        if (!_display) return;
        if (_context) glXDestroyContext(_display, _context);
        if (_window) XDestroyWindow(_display, _window);
        XCloseDisplay(_display);
    }
    BoundAnchor(const BoundAnchor&) = delete;
    BoundAnchor& operator=(const BoundAnchor&) = delete;

    //! Waits for an event of `kind` (for a frame event, of frame `frame`);
    //! false after a minute without one.
    bool await(int kind, int frame = -1, int* frameEvents = nullptr)
    {
        int fd = -1;
        mvGetEventFD(&fd);
        for (;;) {
            while (mvPendingEvents() > 0) {
                MVevent e{};
                mvNextEvent(&e);
                if (e.kind == MV_EVENT_FRAME && frameEvents) ++*frameEvents;
                if (e.kind == kind && (frame < 0 || e.frame == frame)) return true;
            }
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 60000) <= 0) return false;
        }
    }

    MVid movie = 0;
    int frames = 0;
    bool ok = false;

private:
    Display* _display = nullptr;
    Window _window = 0;
    GLXContext _context = nullptr;
};

void drain()
{
    MVevent e;
    while (mvPendingEvents() > 0) mvNextEvent(&e);
}

void BM_PlayEveryFrame(benchmark::State& state)
{
    BoundAnchor a(state);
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

void BM_PlayTimed(benchmark::State& state)
{
    BoundAnchor a(state);
    if (!a.ok) return;
    double cpu = 0;
    int shown = 0;
    int64_t plays = 0;
    for (auto _ : state) {
        mvSetCurrentFrame(a.movie, 0);
        drain();
        double start = cpuSeconds();
        mvPlay(a.movie);
        if (!a.await(MV_EVENT_STOP, -1, &shown)) state.SkipWithError("no stopped event");
        cpu += cpuSeconds() - start;
        ++plays;
    }
    state.counters["cpu_ms_per_frame"] = cpu * 1000 / double(plays * a.frames);
    state.counters["dropped_per_play"] = double(plays * a.frames - shown) / double(plays);
}

void BM_Seek(benchmark::State& state)
{
    BoundAnchor a(state);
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
