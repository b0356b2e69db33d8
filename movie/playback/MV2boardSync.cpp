// Keeping the board's video and the sound in step: when the next field and
// the next audio frame come out, the start synchronisation, and the rules
// the play loop applies to what it measures.
#include <cmath>
#include <cstdio>

#include "movie/internal/MV2boardSteps.h"
#include "platform/audio/AbortableWait.h"
#include "platform/board/BoardCodes.h"
#include "platform/board/BoardSwitches.h"
#include "platform/mediaparams/MediaStatus.h"

namespace {

// Predicts on one clock, in nanoseconds, when the next field and the next audio frame will come
// out, and turns the difference into actions. Start synchronisation fills the ring with still
// frames and the audio queue with silence, then measures both times. During play the loop passes
// the measured offset through the skew rule, which stores a number of frames, and the copies rule
// uses that number up one frame at a time. The underflow rule separately decides whether two gaps
// are close enough to call for a new start.
int64_t now()
{
    int64_t t = 0;
    dmGetUST(&t);
    return t;
}

}  // namespace

// Extrapolates from the board's latest report: if field 100 came out at time T and fields last 20
// ms, field 104 is due at T + 80 ms. Returns false, leaving the result unset, when there is no
// report.
bool __mv2Nimbra_VideoUST(MV2player* p, uint64_t fieldCount, int64_t* ust)
{
    BoardDecompressor::ImageInfo info;
    int code;
    // Each bad report sends its own error event and is skipped, until a good report or another
    // code ends the loop.
    while ((code = p->clSetup.decompressor->nextImageInfo(&info)) == BOARD_BAD_DATA)
        __mv2Nimbra_SendError(p, 2022, p->shownFrame);
    if (code != 0) return false;
    *ust = info.ust + int64_t((double(fieldCount) - double(info.imageCount)) * p->nsPerField);
    return true;
}

int64_t __mv2Nimbra_AudioUST(MV2player* p)
{
    double nsPerAudioFrame = 1e9 / p->audioRate;
    if (p->frameTimeCalls) {
        int64_t frame = 0, time = 0, next = 0;
        // Uses a known pair of frame number and time. If frame 1000 has time T and the next to be
        // queued is 1480, then at 48000 a second it is due at T + 10 ms.
        if (!BoardSwitches::frameTimeMissing() &&
            ALgetframetime(p->audioPort, &frame, &time) == 0 &&
            ALgetframenumber(p->audioPort, &next) == 0)
            return time + int64_t(double(next - frame) * nsPerAudioFrame);
        // Clearing the flag makes later calls go straight to the estimate below, so the warning is
        // not repeated.
        p->frameTimeCalls = 0;
        std::fprintf(stderr, "WARNING: AL synch calls not available\n");
    }
    // The queue's fill read between two clock readings close together.
    int64_t t0, t1;
    long filled;
    // A long gap between the clock readings would make the fill level stale, so it is read again.
    // The limit is 100 audio frames, about 2 ms at 48000 a second.
    do {
        t0 = now();
        filled = ALgetfilled(p->audioPort);
        t1 = now();
    } while (double(t1 - t0) > 100.0 * nsPerAudioFrame);
    // The fill counts samples of all channels: 960 samples in stereo are 480 frames, or 10 ms at
    // 48000.
    return t1 + int64_t(double(filled / p->audioChannels) * nsPerAudioFrame);
}

int __mv2Nimbra_StartSynch(MV2player* p)
{
    std::vector<unsigned char> still;
    if (!__mv2Nimbra_SendStillFrame(p, still)) return -1;
    BoardRing::Span part, wrap;
    // Asking for 0 bytes just measures the free space, which may lie in two spans.
    p->clSetup.ring->queryFree(0, &part, &wrap);
    std::size_t free = part.bytes + wrap.bytes;
    if (free <= 2 * still.size()) {
        std::fprintf(stderr, "ERROR: not enough space for 1 video frame!\n");
        return -1;
    }
    // As many stills as fit, but at most half a second of them: 15 at 30 frames a second.
    int n = int(std::min<std::size_t>(free / still.size(),
                                      std::size_t(std::trunc(p->imageRate * 0.5))));
    int m = 0;
    if (p->audioOn) {
        // Silence of the same length as the stills: 15 frames at 30 a second with sound at 48000
        // give 24000 audio frames.
        m = int(std::trunc(n * p->audioRate / p->imageRate));
        __mv2_Message(4, "calculated that we should use %d frames for start synch\n"
                         "%lf%% of which is %d audio frames\n",
                      n, p->audioRate / p->imageRate, m);
        if (__mv2PB_SendAudioSilence(p, m) != 0) return -1;
        __mv2_Message(4, "...Sent audioStartSynch\n");
    }
    uint64_t first = p->fieldCounter;
    for (int i = 0; i < n; ++i) {
        if (SendFromMemory(p, still.data(), int(still.size())) != 0) return -1;
        p->fieldCounter += uint64_t(p->fieldsPerFrame);
    }
    __mv2_Message(4, "...Sent videoStartSynch\n");
    int64_t videoTime = 0;
    while (!__mv2Nimbra_VideoUST(p, first, &videoTime))
        if (!AbortableWait::sleepMs(p->abortFd, 1)) return -1;
    if (!p->audioOn) return 0;
    int64_t audioTime = __mv2Nimbra_AudioUST(p);
    int e = int(std::trunc(double(videoTime - audioTime) * p->audioRate / 1e9));
    __mv2_Message(4, "...evening out with %d frames", e);
    if (e < 0) {
        __mv2_Message(MV2_ANY_BIT, "Oops audioFramesNeeded < 0");
        return -1;
    }
    if (e > m) {
        __mv2_Message(MV2_ANY_BIT, "Ooops. need more frames than we have!\n");
        return -1;
    }
    if (__mv2PB_SendAudioSilence(p, e) != 0) return -1;
    __mv2_Message(4, "...evened out audio and video\n");
    return 0;
}

int64_t __mv2Nimbra_UnderflowWindow(double speed)
{
    if (speed == 1.0) return 66666666;
    if (speed == -1.0) return 133333333;
    return 0;
}

bool __mv2Nimbra_UnderflowRestarts(int64_t now, int64_t* lastUnderflow, double speed)
{
    // At speed 1, underflows 50 ms apart restart play and ones 100 ms apart do not. At speeds
    // other than 1 and -1 the window is 0, so a later underflow is merely remembered.
    if (now - *lastUnderflow < __mv2Nimbra_UnderflowWindow(speed)) {
        *lastUnderflow = 0;
        return true;
    }
    *lastUnderflow = now;
    return false;
}

bool __mv2Nimbra_SkewFromOffset(double k, bool everyFrame, int* skew)
{
    // Offsets within 0.6 of a frame are left alone. Beyond that, playing every frame forbids a
    // correction and returns false; otherwise whole frames are stored, so 2.4 gives 2 and 0.8
    // gives 0.
    if (k > 0.6 || k < -0.6) {
        if (everyFrame) return false;
        *skew = int(std::trunc(k));
    } else {
        *skew = 0;
    }
    return true;
}

// Moves the skew one step towards zero on each call. A skew of 2 gives no copy twice and then one
// copy per call; -1 gives two copies once.
int __mv2Nimbra_CopiesForSkew(int* skew)
{
    if (*skew > 0) {
        --*skew;
        return 0;
    }
    if (*skew < 0) {
        ++*skew;
        return 2;
    }
    return 1;
}
