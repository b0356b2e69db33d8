// Stand-in image (200) and audio (201) media for tests of the model, the
// formats and the public calls while the real media are not in the library.
// Frames are stored as they come, one chunk per image frame and one per
// inserted run of audio frames; directory entries, preferred time scales and
// lengths follow the real media's rules:
//   image: preferred scale from the rate (15 -> 150, 29.97 -> 2997), a
//          stored frame lasts rint(directory scale / rate) units;
//   audio: preferred scale trunc(rate), one unit per sample frame.
#ifndef MOVIE_TESTING_MVFAKEMEDIA_H
#define MOVIE_TESTING_MVFAKEMEDIA_H

#include "movie/internal/MVtrackMedia.h"

//! Adds the fake creators as the newest handlers of media 200 and 201.
//! 0 or -1.
int __mvFake_RegisterMedia(void);
//! Takes the fake creators off again: the media that served before serve
//! new tracks (tracks already made keep the fakes' slots). 0 or -1.
int __mvFake_UnregisterMedia(void);
//! How many times the fakes' Update slot ran since the process started.
int __mvFake_UpdateCount(void);
//! The image medium's preferred scale for a frame rate.
int32_t __mvFake_ImageTimeScale(double rate);

//! The fakes serve new tracks while one of these lives.
class MVfakeMediaScope {
public:
    MVfakeMediaScope() : _registered(__mvFake_RegisterMedia() == 0) {}
    ~MVfakeMediaScope()
    {
        if (_registered) __mvFake_UnregisterMedia();
    }
    MVfakeMediaScope(const MVfakeMediaScope&) = delete;
    MVfakeMediaScope& operator=(const MVfakeMediaScope&) = delete;
    bool registered() const { return _registered; }

private:
    bool _registered;
};

#endif
