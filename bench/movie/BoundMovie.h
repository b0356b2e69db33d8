// A movie bound to a mapped window of the display named by DISPLAY for the
// playback benchmarks: painting off, the in-memory sound device paced by the
// clock.
#ifndef BENCH_MOVIE_BOUNDMOVIE_H
#define BENCH_MOVIE_BOUNDMOVIE_H

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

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
#include "platform/mediaparams/MediaStatus.h"

// CPU time summed over all threads of the process; time spent asleep or blocked does not count.
// Only the difference of two calls is meaningful.
inline double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Owns the connection, window, GL context and movie. The constructor gives up at the first failing
// step after marking the benchmark as skipped, so callers must test `ok` before using the rest.
// Members not yet reached keep their zero values, which the destructor relies on.
class BoundMovie {
public:
    BoundMovie(benchmark::State& state, const std::string& path)
    {
        if (path.empty()) {
            state.SkipWithError("ffmpeg made no file");
            return;
        }
        // The server now and then resets a connection made right after the
        // previous benchmark closed its own: try again a few times.
        for (int attempt = 0; attempt < 5 && !_display; ++attempt) {
            // No wait before the first attempt; five failures cost 4 * 200 ms = 0.8 s.
            if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(200));
            _display = XOpenDisplay(nullptr);
        }
        if (!_display) {
            // Static, so that the text outlives this constructor.
            static std::string why;
            why = std::string("no X display: ") + std::strerror(errno);
            state.SkipWithError(why.c_str());
            return;
        }
        // Without GLX_DOUBLEBUFFER in the list, glXChooseVisual considers single-buffered visuals
        // only.
        int attributes[] = {GLX_RGBA, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, None};
        XVisualInfo* visual = glXChooseVisual(_display, DefaultScreen(_display), attributes);
        if (!visual) {
            state.SkipWithError("no RGB visual");
            return;
        }
        Window root = RootWindow(_display, DefaultScreen(_display));
        XSetWindowAttributes wa{};
        // The chosen visual may differ from the root's, and a window needs a colormap of its own
        // visual or XCreateWindow fails with BadMatch.
        wa.colormap = XCreateColormap(_display, root, visual->visual, AllocNone);
        _window = XCreateWindow(_display, root, 0, 0, anchor_movie::width, anchor_movie::height,
                                0, visual->depth, InputOutput, visual->visual, CWColormap, &wa);
        _context = glXCreateContext(_display, visual, nullptr, True);
        XFree(visual);
        XMapWindow(_display, _window);
        // Waits until the server has handled the requests above, so the window exists before the
        // movie is bound to it.
        XSync(_display, False);
        AudioSettings::setDevice("memory");
        MemoryAudio::clear();
        MemoryAudio::setClockPace(true);
        mvSetFrameDisplay(0);
        mvSetSelectEvents(MV_EVENT_MASK_FRAME | MV_EVENT_MASK_STOP | MV_EVENT_MASK_ERROR);
        if (mvOpenFile(path.c_str(), O_RDONLY, &movie) != DM_SUCCESS) {
            state.SkipWithError("open failed");
            return;
        }
        if (mvBindOpenGLWindow(movie, _display, _window, _context) != DM_SUCCESS) {
            state.SkipWithError("bind failed");
            return;
        }
        MVid image = 0;
        mvFindTrackByMedium(movie, DM_IMAGE, &image);
        frames = mvGetTrackLength(image);
        ok = true;
    }
    ~BoundMovie()
    {
        // The movie lets go of the window and context before they are destroyed, and the
        // connection closes last because the calls before it still use it.
        if (movie) {
            mvUnbindOpenGLWindow(movie);
            mvClose(movie);
        }
        if (!_display) return;
        if (_context) glXDestroyContext(_display, _context);
        if (_window) XDestroyWindow(_display, _window);
        XCloseDisplay(_display);
    }
    // A copy would close the same movie and connection twice.
    BoundMovie(const BoundMovie&) = delete;
    BoundMovie& operator=(const BoundMovie&) = delete;

    //! Hands every event to `seen(event, ust)`, ust the dmGetUST time the
    //! poll returned with it, until one of `kind` (for a frame event, of
    //! frame `frame`); false after a minute without one.
    template <typename Seen>
    bool await(int kind, int frame, Seen seen)
    {
        // Events already queued on entry get the time of entry as their arrival. The descriptor is
        // polled only once the queue is empty. On a match the function returns at once and leaves
        // later events queued for the next call. The minute applies to each poll, so other events
        // arriving meanwhile extend the total wait; a failed poll also gives false.
        int fd = -1;
        mvGetEventFD(&fd);
        int64_t arrival = 0;
        dmGetUST(&arrival);
        for (;;) {
            while (mvPendingEvents() > 0) {
                MVevent e{};
                mvNextEvent(&e);
                seen(e, arrival);
                if (e.kind == kind && (frame < 0 || e.frame == frame)) return true;
            }
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 60000) <= 0) return false;
            dmGetUST(&arrival);
        }
    }
    bool await(int kind, int frame = -1)
    {
        return await(kind, frame, [](const MVevent&, int64_t) {});
    }

    // 0 until the file is open; the destructor closes only a nonzero one.
    MVid movie = 0;
    int frames = 0;
    // Set as the constructor's last step, so true means the movie is open and bound.
    bool ok = false;

private:
    Display* _display = nullptr;
    Window _window = 0;
    GLXContext _context = nullptr;
};

#endif
