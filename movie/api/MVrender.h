// Public calls on how a movie is placed and drawn: boundaries across its
// tracks, its matrix, view rectangle and user data, and rendering a moment
// of it into the current GL context, an image buffer or an audio buffer.
// Each checks its handle (2001) and answers 0 or -1 unless said otherwise.
#ifndef MOVIE_API_MVRENDER_H
#define MOVIE_API_MVRENDER_H

#include <cstdint>

#include "movie/api/MVtypes.h"
#include "platform/mediaparams/MediaParams.h"

//! A rectangle in window pixels: width x1 - x0, height y1 - y0.
struct MVrect {
    int32_t x0, y0, x1, y1;
};

//! The nearest boundary of `kind` (0 frame, 1 key frame, 2 chunk, 3 edit)
//! after (direction 0) or before (1) `time` over the tracks whose medium is
//! in `media`; a track ending before `time` offers its end. 2028 for no
//! result address or a bad direction, 2029 outside the movie.
DMstatus mvGetMovieBoundary(MVid movie, int64_t time, int32_t scale, int direction, int kind,
                            int mediaCount, const int* media, int64_t* boundary);
DMstatus mvGetTrackBoundary(MVid track, int64_t time, int32_t scale, int direction, int kind,
                            int64_t* boundary);

DMstatus mvSetMovieUserData(MVid movie, uintptr_t data);
uintptr_t mvGetMovieUserData(MVid movie);
//! Matrices are 9 floats, row-major; [0][0], [1][1] scale and [0][2],
//! [1][2] translate, the rest is kept.
DMstatus mvSetMovieMatrix2dIdentity(MVid movie);
DMstatus mvSetMovieMatrix2d(MVid movie, const float matrix[3][3]);
DMstatus mvGetMovieMatrix2d(MVid movie, float matrix[3][3]);
DMstatus mvSetTrackMatrix2dIdentity(MVid track);
DMstatus mvSetTrackMatrix2d(MVid track, const float matrix[3][3]);
DMstatus mvGetTrackMatrix2d(MVid track, float matrix[3][3]);
//! The view rectangle: where the movie is drawn in the GL drawable.
DMstatus mvSetMovieRect(MVid movie, MVrect rect);
DMstatus mvGetMovieRect(MVid movie, MVrect* rect);
//! The tracks' rectangles joined and placed by the movie matrix.
DMstatus mvGetMovieBoundingRect(MVid movie, MVrect* rect);

//! Draws the enabled image tracks, highest layer first, into the current
//! GL context; 2053 when nothing was drawn. GL state is left as found.
DMstatus mvRenderMovieToOpenGL(MVid movie, int64_t time, int32_t scale);
DMstatus mvRenderTrackToOpenGL(MVid track, int64_t time, int32_t scale);
//! The movie's picture at `time` into `buffer`, 4 bytes a pixel, sized by
//! "DM_IMAGE_WIDTH" and "DM_IMAGE_HEIGHT" of `params` (2028 without them)
//! with "DM_IMAGE_PACKING", "DM_IMAGE_ORIENTATION" and "MV_IMAGE_STRIDE";
//! all zero when no image track is enabled. Drawn offscreen on the
//! default X display unless one simple track can be copied (2031 without
//! a display).
DMstatus mvRenderMovieToImageBuffer(MVid movie, int64_t time, int32_t scale, void* buffer,
                                    DMparams* params);
//! The enabled audio tracks' sound from `time` for `duration` (forward,
//! direction 0, or backward, 1) converted to `params`' format (missing keys
//! from the first audio track) and mixed; silence when none renders. 2009
//! without an audio track.
DMstatus mvRenderMovieToAudioBuffer(MVid movie, int64_t time, int64_t duration, int32_t scale,
                                    int direction, uint32_t bufferSize, uint32_t* bytes,
                                    int* frames, void* buffer, DMparams* params);

//! Closes the movie's playback instance, if it has one. 0 or -1.
DMstatus mvUnbindOpenGLWindow(MVid movie);
//! The earlier window interface: always -1 with 2058.
DMstatus mvUnbindWindow(MVid movie);

#endif
