// Previewing a movie in a GL drawing area: binding picks the engine (the
// board's when the image track is the board's interlaced JPEG and the board
// starts, else the software engine, else none for a movie without images)
// and every other call goes to the chosen engine.
#ifndef MOVIE_API_MV2PREVIEW_H
#define MOVIE_API_MV2PREVIEW_H

#include <GL/glx.h>
#include <X11/Xlib.h>

#include "movie/api/MVevents.h"
#include "movie/api/MVtypes.h"

struct MV2player;

//! Diagnostic mask: bits enable messages on standard error (0 at start).
extern "C" int __mv2_Verbose;

//! 0 or -1; the handle through `player`.
int mv2Bind(MV2player** player, MVid movie, Display* display, Window window,
            GLXContext context);
//! Always the software engine; -1 without an image track.
int mv2BindSw(MV2player** player, MVid movie, Display* display, Window window,
              GLXContext context);
//! The engine's unbind; the handle is freed when it answers 0.
int mv2Unbind(MV2player* player);

void mv2SetPlayLoopMode(MV2player* player, int mode);
int mv2GetPlayLoopMode(MV2player* player);
void mv2SetPlayLoopLimit(MV2player* player, int limit);
int mv2GetPlayLoopLimit(MV2player* player);
void mv2SetPlayLoopCount(MV2player* player, int count);
int mv2GetPlayLoopCount(MV2player* player);
void mv2SetEnableAudio(MV2player* player, int flag);
int mv2GetEnableAudio(MV2player* player);
void mv2SetViewSize(MV2player* player, int width, int height, int keepAspect);
void mv2GetViewSize(MV2player* player, int* width, int* height);
void mv2QueryViewSize(MV2player* player, int width, int height, int keepAspect, int* outWidth,
                      int* outHeight);
void mv2SetPlaySpeed(MV2player* player, double speed);
double mv2GetPlaySpeed(MV2player* player);
void mv2SetPlayEveryFrame(MV2player* player, int flag);
int mv2GetPlayEveryFrame(MV2player* player);
int mv2GetCurrentFrame(MV2player* player);
void mv2SetCurrentFrame(MV2player* player, int frame);
int mv2Stop(MV2player* player);
void mv2Play(MV2player* player);
void mv2SetStartFrame(MV2player* player, int frame);
void mv2SetEndFrame(MV2player* player, int frame);
int mv2GetStartFrame(MV2player* player);
int mv2GetEndFrame(MV2player* player);
void mv2ShowCurrentFrame(MV2player* player);
void mv2ResizeWindow(MV2player* player, Display* display, Window window, GLXContext context);

int mv2GetEventFD(int* fd);
void mv2SetSelectEvents(int mask);
int mv2GetSelectEvents(void);
int mv2NextEvent(MVevent* event);
void mv2PeekEvent(MVevent* event);
int mv2PendingEvents(void);

//! The image track's height, 480 for a board track of 496 lines.
int mv2GetImageActualHeight(MVid imageTrack);

#endif
