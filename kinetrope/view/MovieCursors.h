// The movie view's cursors: a play triangle while idle, a stop square while
// playing, and eight frames of a turning jog wheel.
#ifndef KINETROPE_VIEW_MOVIECURSORS_H
#define KINETROPE_VIEW_MOVIECURSORS_H

#include <X11/Xlib.h>

//! The ten cursors of one screen.
struct MovieCursors {
    static constexpr int kJogFrames = 8;
    Cursor idle = None;
    Cursor playing = None;
    Cursor jog[kJogFrames] = {};

    //! Makes them on display's screen: red on white.
    void create(Display* display, int screen);
    //! Frees them.
    void destroy(Display* display);
};

#endif
