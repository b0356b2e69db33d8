// The main playback thread: waits in poll on the command descriptor and
// each watched instance's tick and ready descriptors; turns ticks into frame
// requests, paints prepared frames, queues the events and keeps the
// slow-play instrument.
#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <thread>
#include <vector>

#include "movie/api/MVevents.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVeventQueue.h"
#include "movie/internal/MVplayback.h"
#include "movie/internal/MVplaybackCommand.h"

namespace {

std::thread mainThread;
std::atomic<bool> quit{false};
int quitFd = -1;
std::vector<MVplayback*> watched;  // main thread only
std::atomic<double> slowThreshold{0.5};

long ticksPerSecond() { return sysconf(_SC_CLK_TCK); }

void drain(usema_t* sema)
{
    while (uspsema(sema) == 1) {}
}

int direction(const MVplayback* p) { return p->speed < 0 ? -1 : 1; }

// A frame read ahead is due once play has reached it: past the frame shown,
// up to the target, in the direction of play.
bool due(const MVplayback* p, int frame)
{
    int ahead = (frame - p->displayedFrame) * direction(p);
    return ahead > 0 && ahead <= (p->targetFrame - p->displayedFrame) * direction(p);
}

void show(MVplayback* p, int frame)
{
    p->displayedFrame = frame;
    __mvPBmain_Paint(p);
    __mvEV_SendEvent(p, MV_EVENT_MASK_FRAME);
    if (__mvPB_UpdateInstrument(p, __mvPB_ClockTicks(), ticksPerSecond(), slowThreshold) == 1)
        __mvEV_SendEvent(p, MV_EVENT_MASK_SLOW_PLAY);
}

// A stored error becomes an event naming the frame it is about.
void reportError(MVplayback* p)
{
    if (int error = p->pendingError.load()) {
        __mvEV_SendEventFor(p->movie, p->pendingErrorFrame, error, MV_EVENT_MASK_ERROR);
        p->pendingError.compare_exchange_strong(error, 0);
    }
}

void handleTick(MVplayback* p)
{
    // Drained first: a tick posted while this one is handled (the one that
    // ends play) stays to be seen.
    drain(p->tickSem);
    // The last frame of a play that ended by itself is still fetched.
    if (p->playing || p->stopAtEnd) {
        // Timed play shows a frame read ahead at its tick; every-frame mode
        // always asks for its frame below.
        int prepared = p->preparedFrame;
        if (!p->everyFrame && !p->frameRequested && due(p, prepared)) show(p, prepared);
        if (__mvPBmain_RequestNextFrame(p) == 0) __mvPBmain_ReadAhead(p);
    }
    if (p->stopAtEnd.exchange(0)) {
        if (!p->frameRequested) __mvPBmain_SendStopEvent(p);
        else p->stopPending = 1;
    }
    if (p->playing && p->everyFrame && !p->frameRequested) {
        p->requestedFrame = p->targetFrame.load();
        p->frameRequested = 1;
        usvsema(p->requestSem);
    }
}

void handleFrameReady(MVplayback* p)
{
    p->frameRequested = 0;
    int frame = p->preparedFrame;
    int readAhead = p->readAhead;
    p->readAhead = 0;
    // A frame read ahead waits for its tick unless play already reached it.
    if (readAhead == 0 || (readAhead > 0 && due(p, frame))) show(p, frame);
    // The last frame's error comes before the stop it ends play with.
    reportError(p);
    if (p->stopPending) __mvPBmain_SendStopEvent(p);
    drain(p->readySem);
    if (__mvPBmain_RequestNextFrame(p) == 0) __mvPBmain_ReadAhead(p);
    if (p->playing && p->everyFrame && __mvPBaud_NextFrame(p, 1) != 0) {
        // The frame play ends on is still shown; the stop follows it.
        p->stopAtEnd = 0;
        __mvPBmain_RequestNextFrame(p);
        __mvPBmain_HaltTimer(p);
    }
}

void loop()
{
    std::vector<struct pollfd> fds;
    while (!quit) {
        fds.clear();
        fds.push_back({__mvPB_CommandFd(), POLLIN, 0});
        fds.push_back({quitFd, POLLIN, 0});
        for (MVplayback* p : watched) {
            fds.push_back({p->tickFd, POLLIN, 0});
            fds.push_back({p->readyFd, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        if (quit) break;
        if (fds[0].revents & POLLIN) __mvPB_DispatchCommand();
        // The command may have removed instances: walk what is still watched.
        for (size_t i = 0; i < watched.size() && 2 + 2 * i + 1 < fds.size(); ++i) {
            MVplayback* p = watched[i];
            if (fds[2 + 2 * i].fd != p->tickFd) break;
            if (fds[2 + 2 * i].revents & POLLIN) handleTick(p);
            if (fds[2 + 2 * i + 1].revents & POLLIN) handleFrameReady(p);
            reportError(p);
        }
    }
}

}  // namespace

int __mvPB_InitPlaybackThread()
{
    if (mainThread.joinable()) return 0;
    quitFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (quitFd < 0) {
        __mvSetErrno(errno);
        return -1;
    }
    quit = false;
    try {
        mainThread = std::thread(loop);
    } catch (const std::system_error& e) {
        __mvSetErrno(e.code().value());
        return -1;
    }
    return 0;
}

void __mvPB_KillPlaybackThread()
{
    if (!mainThread.joinable()) return;
    quit = true;
    eventfd_write(quitFd, 1);
    mainThread.join();
    close(quitFd);
    quitFd = -1;
    watched.clear();
}

int __mvPBmain_AddPlayback(MVplayback* p)
{
    drain(p->tickSem);
    // A first frame that cannot be read is reported like any other: the
    // movie stays bound.
    if (__mvPBio_PrepareVideo(p, p->targetFrame) != 0) {
        p->pendingErrorFrame = p->targetFrame.load();
        p->pendingError = __mvGetErrno();
        p->preparedFrame = p->targetFrame.load();
    }
    p->displayedFrame = p->preparedFrame.load();
    // Both armed here, before any request can be posted.
    uspsema(p->requestSem);
    uspsema(p->readySem);
    watched.push_back(p);
    __mvPB_AddToFileIO(p);
    return 0;
}

int __mvPBmain_RemovePlayback(MVplayback* p)
{
    auto found = std::find(watched.begin(), watched.end(), p);
    if (found == watched.end()) return 0;
    watched.erase(found);
    __mvPB_RemoveFromFileIO(p);
    return 0;
}

int __mvPBmain_RequestNextFrame(MVplayback* p)
{
    if (p->frameRequested || p->displayedFrame == p->targetFrame) return 0;
    p->requestedFrame = p->targetFrame.load();
    p->frameRequested = 1;
    usvsema(p->requestSem);
    return -1;
}

void __mvPBmain_ReadAhead(MVplayback* p)
{
    if (p->frameRequested || !p->playing || p->everyFrame || p->mpeg1 || p->videoEnable != 1) return;
    int shown = p->displayedFrame;
    if (p->targetFrame != shown) return;
    int next = shown + direction(p);
    int last = std::min<int>(p->endFrame, p->frameCount - 1);
    if (next < p->startFrame || next > last || next == p->preparedFrame) return;
    p->requestedFrame = next;
    p->readAhead = 1;
    p->frameRequested = 1;
    usvsema(p->requestSem);
}

void __mvPBmain_DropReadAhead(MVplayback* p)
{
    if (p->readAhead) p->readAhead = -1;
}

void __mvPBmain_SendStopEvent(MVplayback* p)
{
    p->stopPending = 0;
    p->targetFrame = p->displayedFrame.load();
    __mvEV_SendEvent(p, MV_EVENT_MASK_STOP);
    __mvPB_ClearInstrument(p);
}

void __mvPBmain_HaltTimer(MVplayback* p)
{
    bool halted = false;
    {
        std::unique_lock<std::mutex> lock(p->gate.mutex);
        if (p->everyFrame) {
            halted = p->playing.exchange(0) != 0;
        } else if (p->playing) {
            // Timed play: close the gate and wait until the pacing thread
            // has stopped; playing cleared meanwhile needs no wait.
            p->gate.open = false;
            p->haltRequest = 1;
            p->gate.changed.notify_all();
            __mvPB_WakePacing(p);
            p->gate.changed.wait(lock, [p] { return !p->playing || !p->pacingThread.joinable(); });
            p->haltRequest = 0;
            halted = true;
        }
    }
    // A frame request already posted is still answered: the stop follows
    // that frame.
    if (!halted) return;
    drain(p->tickSem);
    p->stopAtEnd = 0;
    if (!p->frameRequested) __mvPBmain_SendStopEvent(p);
    else p->stopPending = 1;
}

void __mvPBapi_FreezeTimer(MVplayback* p)
{
    std::unique_lock<std::mutex> lock(p->gate.mutex);
    if (!p->everyFrame || !p->playing) return;
    p->gate.open = false;
    p->freezeRequest = 1;
    p->gate.changed.notify_all();
    __mvPB_WakePacing(p);
    p->gate.changed.wait(lock, [p] { return !p->freezeRequest || !p->playing; });
}

int64_t __mvPB_ClockTicks()
{
    // The real-time clock that times() answers, read without a system call.
    static const int64_t perSecond = ticksPerSecond();
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * perSecond + int64_t(now.tv_nsec) * perSecond / 1000000000;
}

void __mvPB_ClearInstrument(MVplayback* p)
{
    p->instrumentStart = 0;
    p->instrumentCount = 0;
    p->achievedRate = -1.0;
    p->checkInterval = 1;
}

int __mvPB_CheckIntervalFor(double imageRate, double speed)
{
    double nominal = std::abs(speed) * imageRate;
    return nominal < 1.0 ? int(std::ceil(1.0 / nominal)) : 1;
}

void __mvPB_InitInstrument(MVplayback* p, int64_t now, long)
{
    p->instrumentStart = now;
    p->achievedRate = -1.0;
    p->instrumentCount = 0;
    double nominal = std::abs(p->speed.load()) * p->imageRate;
    if (nominal < 1.0) p->checkInterval = __mvPB_CheckIntervalFor(p->imageRate, p->speed);
}

int __mvPB_UpdateInstrument(MVplayback* p, int64_t now, long ticksPerSecond, double threshold)
{
    if (now - p->instrumentStart <= int64_t(p->checkInterval) * ticksPerSecond) {
        p->instrumentCount++;
        return 0;
    }
    double achieved = double(p->instrumentCount) / p->checkInterval;
    p->achievedRate = achieved;
    p->instrumentCount = 0;
    p->instrumentStart = now;
    double nominal = p->imageRate * std::abs(p->speed.load());
    return achieved / nominal < threshold && p->playing ? 1 : 0;
}

void mvSetSlowThreshold(double threshold) { slowThreshold = threshold; }
double mvGetSlowThreshold() { return slowThreshold; }
double __mvPB_GetSlowThreshold() { return slowThreshold; }

void __mvPB_WakeMainThread()
{
    if (quitFd >= 0) eventfd_write(quitFd, 1);
}
