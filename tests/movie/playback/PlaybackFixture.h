// Movies bound to a window of the test X server, with the in-memory audio
// device, and the playback events they report.
#ifndef TESTS_MOVIE_PLAYBACK_PLAYBACKFIXTURE_H
#define TESTS_MOVIE_PLAYBACK_PLAYBACKFIXTURE_H

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xcomposite.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "movie/api/MVevents.h"
#include "movie/api/MVplayback.h"
#include "movie/api/MVrender.h"
#include "movie/internal/MVplayback.h"
#include "platform/audio/AudioSettings.h"
#include "platform/audio/MemoryAudio.h"
#include "tests/movie/api/OwnMediaFixture.h"

class PlaybackFixture : public OwnMediaFixture {
protected:
    static constexpr int W = 16, H = 8;

    void SetUp() override
    {
        OwnMediaFixture::SetUp();
        AudioSettings::reset();
        AudioSettings::setDevice("memory");
        MemoryAudio::clear();
        mvSetFrameDisplay(1);
        _display = XOpenDisplay(nullptr);
        ASSERT_NE(_display, nullptr);
        int attributes[] = {GLX_RGBA, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, None};
        XVisualInfo* visual = glXChooseVisual(_display, DefaultScreen(_display), attributes);
        ASSERT_NE(visual, nullptr);
        Window root = RootWindow(_display, DefaultScreen(_display));
        XSetWindowAttributes wa{};
        wa.colormap = XCreateColormap(_display, root, visual->visual, AllocNone);
        wa.event_mask = StructureNotifyMask;
        // Away from the corner where other tests' windows open, so that its
        // pixels stay visible to XGetImage.
        int spot = int(getpid() % 150);
        window = XCreateWindow(_display, root, 200 + spot % 15 * 66, 300 + spot / 15 * 36, 64, 32, 0, visual->depth, InputOutput,
                               visual->visual, CWColormap | CWEventMask, &wa);
        // Its pixels kept off screen: another test's window over it cannot
        // change what XGetImage reads.
        int compositeEvent = 0, compositeError = 0;
        if (keepOffScreen && XCompositeQueryExtension(_display, &compositeEvent, &compositeError))
            XCompositeRedirectWindow(_display, window, CompositeRedirectAutomatic);
        context = glXCreateContext(_display, visual, nullptr, True);
        XFree(visual);
        XMapWindow(_display, window);
        XEvent e;
        do XNextEvent(_display, &e);
        while (e.type != MapNotify);
        int fd = -1;
        ASSERT_EQ(mvGetEventFD(&fd), 0);
        mvSetSelectEvents(MV_EVENT_MASK_FRAME | MV_EVENT_MASK_STOP | MV_EVENT_MASK_ERROR);
        drainEvents();
    }

    void TearDown() override
    {
        for (MVid m : _bound) mvUnbindOpenGLWindow(m);
        OwnMediaFixture::TearDown();
        glXMakeCurrent(_display, None, nullptr);
        glXDestroyContext(_display, context);
        XDestroyWindow(_display, window);
        XCloseDisplay(_display);
        mvSetSelectEvents(12);
        AudioSettings::reset();
        MemoryAudio::clear();
    }

    //! A movie of `frames` W x H frames at `rate` frames a second; frame i
    //! is red i * 8 + 7 (stored bytes X, B, G, R), green 40, blue 90.
    MVid movie(int frames, double rate = 15, const std::string& leaf = "m")
    {
        MVid m = create(leaf + std::to_string(_count++) + ".mv");
        DMparams* params = nullptr;
        dmParamsCreate(&params);
        dmSetImageDefaults(params, W, H, DM_PACKING_RGBX);
        dmParamsSetFloat(params, DM_IMAGE_RATE, rate);
        MVid track = 0;
        EXPECT_EQ(mvAddTrack(m, DM_IMAGE, params, nullptr, &track), 0) << mvGetErrno();
        dmParamsDestroy(params);
        Bytes data(size_t(frames) * W * H * 4);
        for (size_t i = 0; i < data.size(); i += 4) {
            data[i] = 0;
            data[i + 1] = 90;
            data[i + 2] = 40;
            data[i + 3] = uint8_t(i / (W * H * 4) * 8 + 7);
        }
        EXPECT_EQ(mvInsertFrames(track, 0, frames, uint32_t(data.size()), data.data()), 0);
        return m;
    }

    //! Adds `frames` 16-bit mono samples at `rate`: sample i is i (mod 32768).
    static MVid audio(MVid m, int frames, double rate)
    {
        DMparams* params = nullptr;
        dmParamsCreate(&params);
        dmSetAudioDefaults(params, 16, rate, 1);
        MVid track = 0;
        EXPECT_EQ(mvAddTrack(m, DM_AUDIO, params, nullptr, &track), 0) << mvGetErrno();
        dmParamsDestroy(params);
        Bytes data;
        for (int i = 0; i < frames; ++i) {
            data.push_back(uint8_t((i & 0x7fff) >> 8));
            data.push_back(uint8_t(i));
        }
        EXPECT_EQ(mvInsertFrames(track, 0, frames, uint32_t(data.size()), data.data()), 0);
        return track;
    }

    void bind(MVid m)
    {
        ASSERT_EQ(mvBindOpenGLWindow(m, _display, window, context), 0) << mvGetErrno();
        _bound.push_back(m);
    }

    //! What the device played of m's last play: the movie's sound, after the
    //! silence that primed the port's queue.
    static std::vector<int16_t> playedSound(MVid m)
    {
        std::vector<int16_t> out = MemoryAudio::output();
        size_t primed = std::min(out.size(), size_t(instance(m)->primedSamples.load()));
        out.erase(out.begin(), out.begin() + long(primed));
        return out;
    }
    static MVplayback* instance(MVid m)
    {
        MVplayback* p = nullptr;
        __mvPB_FindByMovieID(m, &p);
        return p;
    }

    //! Shows frame `f` and waits for its frame event; the queue is empty after.
    static void showFrame(MVid m, int f)
    {
        drainEvents();
        // At rest on that frame already, nothing is painted.
        bool shown = instance(m)->displayedFrame == f;
        ASSERT_EQ(mvSetCurrentFrame(m, f), 0);
        if (shown) return;
        ASSERT_TRUE(waitFor([&] {
            MVevent e{};
            if (mvPendingEvents() > 0) mvNextEvent(&e);
            return e.kind == MV_EVENT_FRAME && e.movie == m && e.frame == f;
        }));
        drainEvents();
    }

    static void drainEvents()
    {
        MVevent e;
        while (mvPendingEvents() > 0) mvNextEvent(&e);
    }

    //! Events until a stopped event of `m` (included), or the deadline.
    static std::vector<MVevent> eventsUntilStop(MVid m, int seconds = 20)
    {
        std::vector<MVevent> all;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (mvPendingEvents() == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            MVevent e;
            mvNextEvent(&e);
            all.push_back(e);
            if (e.kind == MV_EVENT_STOP && e.movie == m) return all;
        }
        ADD_FAILURE() << "no stopped event within " << seconds << " s";
        return all;
    }

    //! Waits until `done` holds; false at the deadline.
    static bool waitFor(const std::function<bool()>& done, int seconds = 20)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    //! The window's pixel (R, G, B) at GL coordinates x, y, as the X
    //! server holds it.
    std::vector<unsigned char> pixel(int x, int y)
    {
        XWindowAttributes wa;
        XGetWindowAttributes(_display, window, &wa);
        XImage* image = XGetImage(_display, window, x, wa.height - 1 - y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return {};
        unsigned long v = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    }

    Display* display() const { return _display; }

    Window window = 0;
    GLXContext context = nullptr;
    //! Whether the window's pixels live off screen; a test that reads what
    //! is drawn around the window, in its parent, needs them on screen.
    bool keepOffScreen = true;

private:
    Display* _display = nullptr;
    std::vector<MVid> _bound;
    int _count = 0;
};

#endif
