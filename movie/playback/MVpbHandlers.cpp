// The handlers of the playback commands, run by the main playback thread
// while the caller waits for the reply.
#include <unistd.h>

#include <cmath>

#include "movie/internal/MVmovieLock.h"
#include "movie/internal/MVplayback.h"
#include "movie/internal/MVplaybackCommand.h"
#include "movie/internal/MVtrack.h"

// Applies one command at a time to the instance it names. View changes store their fields, work
// out the origin and repaint; frame changes set targetFrame and post a frame request; play and
// speed changes also restart the slow-play instrument. The dispatcher zeroes the command's status
// beforehand, so a case that leaves it alone answers success, while errors travel through the
// error number the dispatcher reads afterwards.
void __mvPBmain_ShowFrame(MVplayback* p);
void __mvPBmain_ResizeWindow(MVpbCommand& command);

namespace {

// A count of zero or less gives no upper bound: frame 250 becomes 99 with 100 frames but stays 250
// with a count of -1.
int clampFrame(const MVplayback* p, int frame)
{
    if (frame < 0) return 0;
    int count = p->frameCount;
    if (count > 0 && frame >= count) return count - 1;
    return frame;
}

void recomputeOrigin(MVplayback* p)
{
    int x = 0, y = 0;
    __mvPBapi_CalcActualOrigin(p, p->viewX, p->viewY, &x, &y);
    p->originX = int16_t(x);
    p->originY = int16_t(y);
}

// Has the void* shape that __mvPB_NearestKeyFrame calls back. The movie's lock is held for one
// query at a time.
bool isKeyFrame(void* track, int frame)
{
    MVtrack* t = static_cast<MVtrack*>(track);
    MVmovieGuard guard(__mvMV_Lock(__mvT_GetMovie(t)));
    return __mvT_IsKeyFrame(t, frame) == 1;
}

void setSpeed(MVplayback* p, double speed)
{
    p->speed = speed;
    {
        std::unique_lock<std::mutex> port = __mvPB_TakePort(p);
        __mvPB_UpdateSpeed(p);
        __mvPB_ReleasePort(p, port);
    }
    p->frameDelay = __mvPB_CalcDelayFromSpeed(p->imageRate, speed);
    // Restarted so that frames counted at the old speed do not enter the rate measured at the new
    // one.
    __mvPB_InitInstrument(p, __mvPB_ClockTicks(), sysconf(_SC_CLK_TCK));
}

// The flag is stored first because __mvPBapi_FreezeTimer returns at once unless everyFrame is set.
// While stopped nothing more is needed: play() reads the flag.
void setEveryFrame(MVplayback* p, int flag)
{
    int old = p->everyFrame.exchange(flag);
    if ((old != 0) == (flag != 0) || !p->playing) return;
    if (!flag) __mvPB_OpenGate(p);
    else __mvPBapi_FreezeTimer(p);
}

void play(MVplayback* p)
{
    if (p->playing) return;
    // Set before the read-ahead below, which does nothing unless playing is set.
    p->playing = 1;
    p->stopPending = 0;
    p->haltRequest = 0;
    p->pendingError = 0;
    // The buffer may hold another speed's or direction's sound.
    p->audioFrame = -1;
    __mvPB_InitInstrument(p, __mvPB_ClockTicks(), sysconf(_SC_CLK_TCK));
    if (p->audioOn) {
        std::unique_lock<std::mutex> port = __mvPB_TakePort(p);
        __mvPB_SetSampleRate(p);
        __mvPB_ReleasePort(p, port);
    }
    if (p->everyFrame) {
        // Every-frame play opens no gate here; this tick makes handleTick request the first frame.
        usvsema(p->tickSem);
        return;
    }
    // The first frame of play is on its way before the first tick.
    __mvPBmain_ReadAhead(p);
    __mvPB_OpenGate(p);
}

}  // namespace

void __mvPB_RunHandler(MVpbCommand& c)
{
    MVplayback* p = c.instance;
    if (!p && c.code != MV_CMD_RESIZE_WINDOW) return;
    switch (c.code) {
    case MV_CMD_VIEW_OFFSET:
        p->viewX = int16_t(c.x);
        p->viewY = int16_t(c.y);
        recomputeOrigin(p);
        __mvPBmain_Paint(p);
        break;
    case MV_CMD_VIEW_SIZE:
        p->viewWidth = uint16_t(c.x);
        p->viewHeight = uint16_t(c.y);
        p->zoom = __mvPBapi_CalcZoom(c.x, c.y, p->movieWidth, p->movieHeight);
        p->zoomedWidth = uint16_t(p->movieWidth * p->zoom);
        p->zoomedHeight = uint16_t(p->movieHeight * p->zoom);
        recomputeOrigin(p);
        __mvPBmain_Paint(p);
        break;
    case MV_CMD_VIEW_BACKGROUND:
        p->backgroundRed = int16_t(c.x);
        p->backgroundGreen = int16_t(c.y);
        p->backgroundBlue = int16_t(c.z);
        __mvPBmain_Paint(p);
        break;
    case MV_CMD_RESIZE_WINDOW: __mvPBmain_ResizeWindow(c); break;
    case MV_CMD_SET_FRAME:
        // A read-ahead still in flight is marked so that its arrival is not shown. If it holds up
        // the request below, handleFrameReady asks for the new target afterwards.
        __mvPBmain_DropReadAhead(p);
        p->targetFrame = clampFrame(p, c.x);
        __mvPBmain_RequestNextFrame(p);
        break;
    case MV_CMD_SCRUB_FRAME: {
        int frame = clampFrame(p, c.x);
        int count = p->frameCount;
        void* track = reinterpret_cast<void*>(p->imageTrack);
        // Without a known count there is no range to search, so the clamped frame is used as it
        // is.
        if (count > 0 && !isKeyFrame(track, frame))
            frame = __mvPB_NearestKeyFrame(frame, count - 1, isKeyFrame, track);
        __mvPBmain_DropReadAhead(p);
        p->targetFrame = frame;
        __mvPBmain_RequestNextFrame(p);
        break;
    }
    case MV_CMD_ENABLE_AUDIO: p->audioEnable = c.x; break;
    case MV_CMD_ENABLE_VIDEO: p->videoEnable = c.x; break;
    case MV_CMD_LOOP_MODE: p->loopMode = c.x; break;
    case MV_CMD_LOOP_LIMIT: p->loopLimit = c.x; break;
    case MV_CMD_LOOP_COUNT: p->loopCount = c.x; break;
    case MV_CMD_SPEED: setSpeed(p, c.speed); break;
    case MV_CMD_EVERY_FRAME: setEveryFrame(p, c.x); break;
    case MV_CMD_SHOW_FRAME: __mvPBmain_ShowFrame(p); break;
    case MV_CMD_STOP:
        if (p->playing) __mvPBmain_HaltTimer(p);
        break;
    case MV_CMD_PLAY: play(p); break;
    case MV_CMD_ADD_PLAYBACK: c.status = __mvPBmain_AddPlayback(p); break;
    case MV_CMD_REMOVE_PLAYBACK: c.status = __mvPBmain_RemovePlayback(p); break;
    default: break;
    }
}
