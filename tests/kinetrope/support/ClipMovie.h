// The movie the program's end-to-end tests play: 4 s of ffmpeg's test
// picture, 320x240 at 25 fps in "Apple Animation" (exact on screen at zoom
// 1), with a 22050 Hz tone, and its frames decoded by ffmpeg as the
// reference.
#ifndef TESTS_KINETROPE_SUPPORT_CLIPMOVIE_H
#define TESTS_KINETROPE_SUPPORT_CLIPMOVIE_H

#include <string>

#include "ScreenDriver.h"

struct ClipMovie {
    static constexpr int width = 320;
    static constexpr int height = 240;
    static constexpr int frames = 100;
    static constexpr double rate = 25.0;

    std::string path;        //!< the movie ("<dir>/clip.mov")
    std::string framesPath;  //!< ffmpeg's decode, raw RGB frames

    //! Frame n as ffmpeg decodes it.
    ScreenImage frame(int n) const { return readRgbFrame(framesPath, width, height, n); }
};

//! Makes the clip in dir; empty paths when ffmpeg failed.
ClipMovie makeClipMovie(const std::string& dir);

#endif
