// Every frame of the clip, to tell which one a player's view shows.
#ifndef TESTS_KINETROPE_E2E_CLIPFRAMES_H
#define TESTS_KINETROPE_E2E_CLIPFRAMES_H

#include <vector>

#include "ClipMovie.h"
#include "ScreenDriver.h"

//! Where a window shows the clip: its view's top left corner in it.
struct ClipPlace {
    Window window = None;
    int x = 0;
    int y = 0;
};

class ClipFrames {
public:
    explicit ClipFrames(const ClipMovie& clip);

    const ScreenImage& frame(int n) const { return _frames[static_cast<std::size_t>(n)]; }
    //! Waits until window shows frame 0; its place (window None after timeoutMs).
    ClipPlace awaitFirst(const ScreenDriver& screen, Window window, int timeoutMs = 30000) const;
    //! The frame shown exactly at place, or -1 (none, or caught mid-draw).
    int shownAt(const ScreenDriver& screen, const ClipPlace& place) const;

private:
    bool matches(const ScreenImage& shot, int x, int y, const ScreenImage& frame) const;

    std::vector<ScreenImage> _frames;
};

#endif
