// The board engine's play loop: commands, the board's progress, and the
// work of each state (idle, playing, starting, stopping).
#include <sched.h>

#include <cmath>
#include <cstdio>

#include "movie/internal/MV2boardSteps.h"
#include "platform/audio/AbortableWait.h"
#include "platform/board/BoardCodes.h"
#include "platform/mediaparams/MediaStatus.h"

namespace {

// Runs the board player as a state machine on the shared MV2player. Each turn of the play loop
// takes at most one command, reports the fields the board has output, then does one step of the
// current state. Starting moves to playing once start synchronisation succeeds; playing sends
// sound and pictures and advances the position; a stop, a sync error or a bound without looping
// leads to stopping, which waits for the output to drain before going idle. The steps talk through
// state, position, skew and fieldCounter, so a step that changes the state returns and leaves the
// new work to the next turn.
void handleCommand(MV2player* p, int command, int argument)
{
    switch (command) {
    case MV2_SET_FRAME: p->position = argument; break;
    case MV2_PLAY:
        if (p->state != MV2_PLAYING && p->state != MV2_STARTING) p->state = MV2_STARTING;
        break;
    case MV2_STOP:
        p->state = MV2_STOPPING;
        // Going back to the last frame sent keeps idleStep from seeing a new position and sending
        // another frame after the stop.
        p->position = p->lastFrameSent;
        break;
    default: break;
    }
}

// Frame-shown events for the fields the board has output.
void followBoard(MV2player* p)
{
    BoardDecompressor::ImageInfo info;
    int code = p->clSetup.decompressor->nextImageInfo(&info);
    if (code == 0) {
        __mv2Nimbra_FramePairDrain(p, info.imageCount);
    } else if (code != BOARD_NEXT_NOT_READY) {
        __mv2_Message(MV2_SIGN_BIT, "nimbra bad-data error!!!\n");
        __mv2Nimbra_SendError(p, 2022, p->shownFrame);
    }
}

bool outputDrained(MV2player* p)
{
    if (__mv2Nimbra_QueuedBytes(p) > 0) return false;
    return !p->audioOn || ALgetfilled(p->audioPort) == 0;
}

void idleStep(MV2player* p)
{
    int at = int(std::trunc(p->position));
    if (at == p->lastFrameSent) return;
    // Reports the frame at once instead of waiting for the board. With two fields per frame and a
    // counter of 10, the pair is stored at 10, the counter becomes 12, and draining up to 11
    // covers it.
    if (mv2NimbraSendImage(p, at) == 0) __mv2Nimbra_FramePairDrain(p, p->fieldCounter - 1);
}

void stoppingStep(MV2player* p)
{
    if (!outputDrained(p)) {
        // One short wait per turn, so the loop can still take a command while the queues empty.
        AbortableWait::sleepMs(p->abortFd, 1);
        return;
    }
    p->state = MV2_IDLE;
    if (mvGetSelectEvents() & MV_EVENT_MASK_STOP) {
        MVevent event{};
        event.kind = MV_EVENT_STOP;
        event.movie = p->movie;
        event.frame = p->lastFrameSent;
        __mv2EV_SendEvent(&event);
    }
    std::vector<unsigned char> still;
    // The still goes out without frameSent, so fieldCounter must be advanced here to stay in step
    // with the board's count. It makes no frame event and leaves lastFrameSent alone.
    if (__mv2Nimbra_SendStillFrame(p, still) &&
        SendFromMemory(p, still.data(), int(still.size())) == 0)
        p->fieldCounter += uint64_t(p->fieldsPerFrame);
}

void startingStep(MV2player* p)
{
    if (__mv2Nimbra_StartSynch(p) == 0) {
        p->state = MV2_PLAYING;
        p->skew = 0;
        // Zero makes the first playing turn measure the offset at once; after that checkSync
        // measures on every tenth call.
        p->syncCounter = 0;
        return;
    }
    __mv2_Message(4, "error doing startSynch... will try again next time\n");
    AbortableWait::sleepMs(p->abortFd, 600);
}

// The synchronisation check of every tenth frame; false when it stopped play.
bool checkSync(MV2player* p)
{
    if (p->syncCounter % 10 != 0) {
        ++p->syncCounter;
        return true;
    }
    p->syncCounter = 1;
    int64_t videoTime = 0;
    if (!p->audioOn || !__mv2Nimbra_VideoUST(p, p->fieldCounter, &videoTime)) {
        p->skew = 0;
        return true;
    }
    // Compares when the next field and the next audio frame would come out, in frames. Positive
    // means the video is late: 50 ms at 25 frames a second gives 1.25.
    double k = double(videoTime - __mv2Nimbra_AudioUST(p)) / p->nsPerFrame;
    if (__mv2Nimbra_SkewFromOffset(k, p->everyFrame != 0, &p->skew)) return true;
    // The oldest frame still waiting for its event, or the last one sent when the list is empty.
    int frame = p->framepairtail != p->framepairhead ? p->framePairs[p->framepairtail].frame
                                                     : int(p->lastFrameSent);
    __mv2Nimbra_SendError(p, 69, frame);
    p->state = MV2_STOPPING;
    return false;
}

// An empty ring or sound queue; true when two came close enough to restart.
bool underflowRestart(MV2player* p)
{
    if (__mv2Nimbra_QueuedBytes(p) > 0 && (!p->audioOn || ALgetfilled(p->audioPort) > 0))
        return false;
    int64_t t = 0;
    dmGetUST(&t);
    __mv2_Message(4, "SYNCH ERROR: buffer underflow at UST %lld [%lf]!!!!\n", (long long)t,
                  double(t) / 1e9);
    double speed = p->engineSpeed;
    if (!__mv2Nimbra_UnderflowRestarts(t, &p->lastUnderflow, speed)) return false;
    p->state = MV2_STARTING;
    __mv2_Message(4 | MV2_SIGN_BIT, "Two underflows in under %f seconds causes restart\n",
                  double(__mv2Nimbra_UnderflowWindow(speed)) / 1e9);
    return true;
}

void playingStep(MV2player* p)
{
    int at = int(std::trunc(p->position));
    int a0 = 0, a1 = 0;
    if (p->audioOn) {
        // Mapping both ends, rather than a length, makes one frame's end the next frame's start,
        // so rounding leaves no gap or overlap in the sound.
        __mv2_MapFrameBetweenTracks(p->imageTrack, p->audioTrack, at, &a0);
        __mv2_MapFrameBetweenTracks(p->imageTrack, p->audioTrack, at + 1, &a1);
    }
    if (!checkSync(p) || underflowRestart(p)) return;
    double speed = p->engineSpeed;
    bool slow = (speed > 0 && speed < 1) || (speed < 0 && speed > -1);
    // In slow play a frame is visited several times but its sound is sent once. At speed 0.5,
    // positions 10 and 10.5 both give frame 10, and the second visit skips the audio.
    if (p->audioOn && !(slow && at == p->lastFrameSent)) __mv2PB_SendAudio(p, a0, a1 - a0);
    int skew = p->skew;
    int copies = __mv2Nimbra_CopiesForSkew(&p->skew);
    if (copies == 0)
        __mv2_Message(4, "SKEW: video %d frame%c behind audio; dropping fr. %d\n", skew,
                      skew == 1 ? ' ' : 's', at);
    else if (copies == 2)
        __mv2_Message(4, "SKEW: video %d frame%c ahead of audio; duplicat. fr. %d\n", -skew,
                      skew == -1 ? ' ' : 's', at);
    // The sound went out once, so sending no copy or two moves the video by one frame against it.
    for (int i = 0; i < copies; ++i) mv2NimbraSendImage(p, at);
    p->position += speed;
    int next = int(std::trunc(p->position));
    if (next >= p->endFrame || next < p->startFrame) __mv2Nimbra_LoopBounds(p);
}

}  // namespace

void __mv2Nimbra_LoopBounds(MV2player* p)
{
    ++p->loopCount;
    bool below = int(std::trunc(p->position)) < p->startFrame;
    int start = p->startFrame, end = p->endFrame;
    int mode = p->loopMode;
    bool limited = false;
    if (mode == 1) {
        // Wraps to the other end: with bounds 0 and 100, forward play reaching 100 goes to 0, and
        // backward play falling below 0 goes to 99.
        p->position = below ? end - 1 : start;
        limited = true;
    } else if (mode == 2) {
        // Turns round at the end just reached: at 100 the position becomes 99 with the speed
        // negated, so frame 99 is sent again before play runs back.
        p->position = below ? start : end - 1;
        p->engineSpeed = -p->engineSpeed;
        limited = true;
    } else {
        if (mode != 0) __mv2_Message(MV2_ANY_BIT, "Unknown loop mode!");
        p->position = below ? start : end - 1;
        p->state = MV2_STOPPING;
    }
    // A limit of 0 means no limit. The position has already been moved, so a limit stop in mode 1
    // rests on the frame wrapped to, not on the last one played.
    if (limited && p->loopLimit != 0 && p->loopCount == p->loopLimit) {
        std::fprintf(stderr, "stopping because hit loop limit\n");
        p->state = MV2_STOPPING;
    }
}

void __mv2Nimbra_PlayLoop(MV2player* p)
{
    // Must be set before the first turn, because the synchronisation code divides by and
    // multiplies with these durations.
    p->nsPerFrame = 1e9 / p->imageRate;
    p->nsPerField = p->nsPerFrame / p->fieldsPerFrame;
    p->lastUnderflow = 0;
    for (;;) {
        int command = 0, argument = 0;
        if (__mv2Nimbra_PollCommand(p, p->state == MV2_IDLE, &command, &argument)) {
            if (command == MV2_CLOSE) return;
            handleCommand(p, command, argument);
            __mv2Nimbra_SignalApp(p);
        }
        followBoard(p);
        switch (p->state) {
        case MV2_IDLE: idleStep(p); break;
        case MV2_PLAYING: playingStep(p); break;
        case MV2_STARTING: startingStep(p); break;
        case MV2_STOPPING: stoppingStep(p); break;
        default: break;
        }
        sched_yield();
    }
}
