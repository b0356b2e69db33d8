// Movies the library writes itself, for the player's tests: the library's
// own format (the one it writes today) with chosen image and audio tracks.
#ifndef TESTS_KINETROPE_SUPPORT_MADEMOVIES_H
#define TESTS_KINETROPE_SUPPORT_MADEMOVIES_H

#include <initializer_list>
#include <string>

#include "platform/mediaparams/ImageParams.h"

//! An image track's settings.
struct ImageTrack {
    int width = 64, height = 48;
    const char* compression = nullptr;  // the defaults' when null
    int interlacing = DM_IMAGE_NONINTERLACED;
    int orientation = DM_TOP_TO_BOTTOM;
    double rate = 30.0;
    int frames = 0;  //!< frames stored: black, or each all colourOf(index)
    void (*colourOf)(int frame, unsigned char rgb[3]) = nullptr;
};

//! An audio track: 16-bit mono.
struct AudioTrack {
    double rate = 8000.0;
    int frames = 0;  //!< silent sample frames stored
};

//! The parameters of an image track with t's settings (the caller destroys
//! them).
DMparams* imageTrackParams(const ImageTrack& t);

//! Writes the movie to path; an empty string when the library refused.
std::string makeMovie(const std::string& path, std::initializer_list<ImageTrack> images,
                      std::initializer_list<AudioTrack> audio = {});

#endif
