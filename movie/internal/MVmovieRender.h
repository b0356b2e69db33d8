// Drawing a movie: into the current GL context (also for the playback
// thread), preparing its frames ahead of painting, and the offscreen
// drawable kept with a movie for rendering into image buffers.
#ifndef MOVIE_INTERNAL_MVMOVIERENDER_H
#define MOVIE_INTERNAL_MVMOVIERENDER_H

#include <cstdint>

struct MVmovie;
struct MVoffscreen;

//! Draws the enabled image tracks, highest layer first, into the view
//! rectangle of the current GL context; `playing` picks the tracks' playing
//! variant. GL state is left as found. 0, or -1 (2053 nothing drawn).
int __mvMV_RenderToGL(MVmovie* movie, int64_t time, int32_t scale, int playing);
//! Decodes every image track's frame at the time ahead of painting. 0.
int __mvMV_PrepareVideo(MVmovie* movie, int64_t time, int32_t scale);

//! Clears the current context's pending GL errors; whether there were any.
bool __mvMV_ClearGLErrors(void);

//! Makes the movie's offscreen context current on a drawable of at least
//! `width` x `height`, made or remade as needed on the default display.
//! 0, or -1 (2031 no display or visual, 2032-2035).
int __mvMV_BeginOffscreen(MVmovie* movie, int width, int height);
//! Makes the context current again that was before __mvMV_BeginOffscreen.
void __mvMV_EndOffscreen(MVmovie* movie);
//! Frees the movie's offscreen resources and display connection.
void __mvMV_ReleaseOffscreen(MVmovie* movie);

#endif
