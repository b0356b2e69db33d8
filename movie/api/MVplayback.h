// Playing movies into GL windows: binding a movie to a window, and every
// call that steers its playback. Calls that change a bound movie's
// playback are carried out by the playback threads before they return.
#ifndef MOVIE_API_MVPLAYBACK_H
#define MOVIE_API_MVPLAYBACK_H

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdint>

#include "movie/api/MVtypes.h"

DMstatus mvSetNumMoviesHint(int hint);
int mvGetNumMoviesHint(void);
//! Plays the movie in `window` of `display`; 0 or -1 (2009 without an
//! image track).
DMstatus mvBindOpenGLWindow(MVid movie, Display* display, Window window, GLXContext context);
//! The earlier window interface: always -1 with 2058.
DMstatus mvBindWindow(MVid movie, Display* display, Window window, GLXContext context);

//! Speed: its sign is the direction; 0 or not finite is refused (2045).
DMstatus mvSetPlaySpeed(MVid movie, double speed);
double mvGetPlaySpeed(MVid movie);
DMstatus mvGetActualFrameRate(MVid movie, double* rate);
DMstatus mvSetPlayEveryFrame(MVid movie, int flag);
int mvGetPlayEveryFrame(MVid movie);
DMstatus mvSetPlayLoopMode(MVid movie, int mode);
int mvGetPlayLoopMode(MVid movie);
DMstatus mvSetPlayLoopLimit(MVid movie, int limit);
int mvGetPlayLoopLimit(MVid movie);
DMstatus mvSetPlayLoopCount(MVid movie, int count);
int mvGetPlayLoopCount(MVid movie);

//! The view: where in the window the movie is drawn. With `fromBottom` 0, y
//! is the view's top edge counted from the window's top.
DMstatus mvSetViewOffset(MVid movie, int x, int y, int fromBottom);
DMstatus mvGetViewOffset(MVid movie, int* x, int* y, int fromBottom);
DMstatus mvQueryViewOffset(MVid movie, int x, int y, int* ox, int* oy, int fromBottom);
DMstatus mvSetViewSize(MVid movie, int width, int height, int keepAspect);
DMstatus mvGetViewSize(MVid movie, int* width, int* height);
DMstatus mvQueryViewSize(MVid movie, int width, int height, int keepAspect, int* w, int* h);
DMstatus mvSetViewBackground(MVid movie, uint16_t red, uint16_t green, uint16_t blue);
DMstatus mvGetViewBackground(MVid movie, uint16_t* red, uint16_t* green, uint16_t* blue);

DMstatus mvSetCurrentFrame(MVid movie, int frame);
int mvGetCurrentFrame(MVid movie);
DMstatus mvScrubCurrentFrame(MVid movie, int frame);
DMstatus mvPlay(MVid movie);
DMstatus mvStop(MVid movie);
DMstatus mvSetStartFrame(MVid movie, int frame);
int mvGetStartFrame(MVid movie);
DMstatus mvSetEndFrame(MVid movie, int frame);
int mvGetEndFrame(MVid movie);

//! Below this share of the nominal frame rate a playing movie reports slow
//! play (0.5 at first).
void mvSetSlowThreshold(double threshold);
double mvGetSlowThreshold(void);

//! The GL lock the playback threads paint under; the application holds it
//! around its own drawing in the same window, and sends no playback
//! command meanwhile.
void mvGrabOpenGL(void);
void mvReleaseOpenGL(void);
void mvGrabTesselGL(void);
void mvReleaseTesselGL(void);
//! 0 stops all painting by the playback threads.
void mvSetFrameDisplay(int flag);
int mvGetFrameDisplay(void);
//! Paints the movie's view once, also while frame display is off.
DMstatus mvShowCurrentFrame(MVid movie);
//! Follows a window's new size: the caller's context and every movie bound
//! to the window.
DMstatus mvResizeOpenGLWindow(Display* display, Window window, GLXContext context);
void mvResizeWindow(void);

DMstatus mvSetEnableAudio(MVid movie, int flag);
int mvGetEnableAudio(MVid movie);
DMstatus __mvSetEnableVideo(MVid movie, int flag);
int __mvGetEnableVideo(MVid movie);
DMstatus mvSetMoviePlayVolume(MVid movie, float volume);
float mvGetMoviePlayVolume(MVid movie);
//! Makes a bound movie with sound the one whose rate the output follows.
void mvSetPrimaryAudio(MVid movie);
//! The primary audio movie, 7 when none.
MVid mvGetPrimaryAudio(void);

#endif
