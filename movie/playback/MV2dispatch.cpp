// The preview calls that go to the chosen engine: the software engine's
// `mv` call, the board engine's stored settings or mailbox, or a fixed
// answer without an engine.
#include "movie/api/MVplayback.h"
#include "movie/internal/MV2player.h"

namespace {

// Routes preview calls by the engine stored in the player. With the software engine they become
// calls on the movie; with the board engine they mostly read or write fields that the play loop
// uses directly, while view size, seeking and stopping go to board functions. Without either
// engine, getters give a fixed answer and setters do nothing or log that they are unimplemented,
// apart from the speed, which is remembered. Settings written to the fields need no command, so
// the loop meets them on its next use.
bool software(const MV2player* p) { return p->engine == MV2_SOFTWARE; }
bool board(const MV2player* p) { return p->engine == MV2_BOARD; }

void unimplemented(const char* call)
{
    __mv2_Message(1, "Unimplemented in MV2: %s, %d\n", call, __LINE__);
}

}  // namespace

void mv2SetPlayLoopMode(MV2player* p, int mode)
{
    // The requested speed again: a swing may have reversed the direction.
    if (software(p)) {
        mvSetPlaySpeed(p->movie, p->requestedSpeed);
        mvSetPlayLoopMode(p->movie, mode);
    } else if (board(p)) {
        p->engineSpeed = p->requestedSpeed;
        p->loopMode = mode;
    }
}

int mv2GetPlayLoopMode(MV2player* p)
{
    return software(p) ? mvGetPlayLoopMode(p->movie) : board(p) ? int(p->loopMode) : 0;
}

void mv2SetPlayLoopLimit(MV2player* p, int limit)
{
    // For the board engine 0 means no limit, and the value counts in loop modes 1 and 2 only.
    if (software(p)) mvSetPlayLoopLimit(p->movie, limit);
    else if (board(p)) p->loopLimit = limit;
}

int mv2GetPlayLoopLimit(MV2player* p)
{
    return software(p) ? mvGetPlayLoopLimit(p->movie) : board(p) ? int(p->loopLimit) : 0;
}

void mv2SetPlayLoopCount(MV2player* p, int count)
{
    // The board compares this count with the limit at each bound, so with a limit of 3, setting it
    // to 1 leaves two more passes.
    if (software(p)) mvSetPlayLoopCount(p->movie, count);
    else if (board(p)) p->loopCount = count;
}

int mv2GetPlayLoopCount(MV2player* p)
{
    return software(p) ? mvGetPlayLoopCount(p->movie) : board(p) ? int(p->loopCount) : 0;
}

void mv2SetEnableAudio(MV2player* p, int flag)
{
    if (software(p)) mvSetEnableAudio(p->movie, flag);
    else unimplemented("mv2SetEnableAudio");
}

int mv2GetEnableAudio(MV2player* p)
{
    // A player without the software engine answers 1, whatever was passed to the setter.
    return software(p) ? mvGetEnableAudio(p->movie) : 1;
}

void mv2SetViewSize(MV2player* p, int width, int height, int keepAspect)
{
    if (software(p)) mvSetViewSize(p->movie, width, height, keepAspect);
    else if (board(p)) mv2NimbraSetViewSize(p, width, height, keepAspect);
}

void mv2GetViewSize(MV2player* p, int* width, int* height)
{
    // Without an engine the two results are not written, so callers should give them a value
    // first.
    if (software(p)) mvGetViewSize(p->movie, width, height);
    else if (board(p)) mv2NimbraGetViewSize(p, width, height);
}

void mv2QueryViewSize(MV2player* p, int width, int height, int keepAspect, int* outWidth,
                      int* outHeight)
{
    if (software(p)) mvQueryViewSize(p->movie, width, height, keepAspect, outWidth, outHeight);
    else if (board(p)) mv2NimbraQueryViewSize(p, width, height, keepAspect, outWidth, outHeight);
}

void mv2SetPlaySpeed(MV2player* p, double speed)
{
    // Kept for every engine, because setting the loop mode later applies this speed again.
    p->requestedSpeed = speed;
    if (software(p)) mvSetPlaySpeed(p->movie, speed);
    else if (board(p)) p->engineSpeed = speed;
}

double mv2GetPlaySpeed(MV2player* p)
{
    if (software(p)) return mvGetPlaySpeed(p->movie);
    // The board's speed can differ in sign from the requested one: after a turn in loop mode 2, a
    // request of 1 reads as -1.
    return board(p) ? double(p->engineSpeed) : p->requestedSpeed;
}

void mv2SetPlayEveryFrame(MV2player* p, int flag)
{
    // For the board this chooses what a large offset between sound and video does: when set, play
    // stops with an error; when clear, frames are dropped or repeated.
    if (software(p)) mvSetPlayEveryFrame(p->movie, flag);
    else if (board(p)) p->everyFrame = flag;
    else unimplemented("mv2SetPlayEveryFrame");
}

int mv2GetPlayEveryFrame(MV2player* p)
{
    if (software(p)) return mvGetPlayEveryFrame(p->movie);
    if (board(p)) unimplemented("mv2GetPlayEveryFrame");
    return 0;
}

int mv2GetCurrentFrame(MV2player* p)
{
    // The board's answer is the frame last reported as shown, which can lie behind the last one
    // sent while data is still queued.
    return software(p) ? mvGetCurrentFrame(p->movie) : board(p) ? int(p->shownFrame) : 0;
}

void mv2SetCurrentFrame(MV2player* p, int frame)
{
    if (software(p)) mvSetCurrentFrame(p->movie, frame);
    else if (board(p)) mv2NimbraSetCurrentFrame(p, frame);
}

int mv2Stop(MV2player* p)
{
    if (software(p)) {
        mvStop(p->movie);
        p->state = 0;
        return mvGetCurrentFrame(p->movie);
    }
    if (!board(p)) return 0;
    mv2NimbraStop(p);
    // Read after the stop call, this is the last frame sent, not the last one shown, so it may
    // differ from mv2GetCurrentFrame.
    return p->lastFrameSent;
}

void mv2SetStartFrame(MV2player* p, int frame)
{
    if (software(p)) mvSetStartFrame(p->movie, frame);
    else if (board(p)) p->startFrame = frame;
    else unimplemented("mv2SetStartFrame");
}

void mv2SetEndFrame(MV2player* p, int frame)
{
    // The board treats the end as exclusive: an end of 100 makes 99 the last frame played.
    if (software(p)) mvSetEndFrame(p->movie, frame);
    else if (board(p)) p->endFrame = frame;
    else unimplemented("mv2SetEndFrame");
}

int mv2GetStartFrame(MV2player* p)
{
    return software(p) ? mvGetStartFrame(p->movie) : board(p) ? int(p->startFrame) : 0;
}

int mv2GetEndFrame(MV2player* p)
{
    return software(p) ? mvGetEndFrame(p->movie) : board(p) ? int(p->endFrame) : 0;
}

void mv2ShowCurrentFrame(MV2player* p)
{
    // Nothing happens with the board engine, whose idle step sends a frame by itself when the
    // position changes.
    if (software(p)) mvShowCurrentFrame(p->movie);
}
