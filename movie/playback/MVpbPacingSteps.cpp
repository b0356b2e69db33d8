// The pacing thread's steps: frame delay, bounds and loop modes, advancing
// the target frame, the carry of measured time, and one frame's audio.
#include <cmath>
#include <cstdint>

#include "movie/api/MVerrors.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVrender.h"
#include "movie/api/MVtracks.h"
#include "movie/internal/MVaudioTrack.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovieLock.h"
#include "movie/internal/MVplayback.h"
#include "movie/internal/MVtrack.h"
#include "platform/mediaparams/AudioParams.h"

// Steps timed play: works out the frame delay, moves the target frame, carries over measured time
// and prepares and writes the sound of one frame. A step goes n frames in the direction of the
// speed's sign, lets the bounds and loop mode correct the result, stores it and only then raises
// tickSem. Sound is prepared first and written second, because the write takes its buffer, channel
// count and length from what the preparation left in the instance.
int __mvPB_CalcDelayFromSpeed(double imageRate, double speed)
{
    // Microseconds, rounded to nearest; 30 frames a second at speed -2 gives 16667, since the sign
    // plays no part.
    return int(1000000.0 / imageRate / std::abs(speed) + 0.5);
}

int __mvPB_CalcSamplesFromSpeed(const MVplayback* p, int n) { return int(n / std::abs(p->speed.load())); }

int __mvPB_ConvertTrackUnits(MVid from, MVid to, int n, int* out)
{
    double fromRate = __mvT_GetRate(reinterpret_cast<MVtrack*>(from));
    double toRate = __mvT_GetRate(reinterpret_cast<MVtrack*>(to));
    *out = int(n / fromRate * toRate + 0.5);
    return 0;
}

int __mvPB_CheckBounds(MVplayback* p, int* frame)
{
    int f = *frame;
    int start = p->startFrame, end = p->endFrame;
    int mode = p->loopMode;
    bool ends = false;
    bool wrapped = true;
    if (f > end) {
        switch (mode) {
        case MV_LOOP_NONE: f = end; ends = true; break;
        case MV_LOOP_CONTINUOUSLY: f = start; break;
        case MV_LOOP_SWINGING: f = end; p->speed = -p->speed; break;
        default: break;
        }
    } else if (f < start) {
        switch (mode) {
        case MV_LOOP_NONE: f = start; ends = true; break;
        case MV_LOOP_CONTINUOUSLY:
            f = end;
            // INT32_MAX is no real frame, so a backward wrap lands on the last scanned one, or on
            // 0 for an empty track.
            if (end == INT32_MAX) f = std::max(0, mvGetScannedLength(p->imageTrack) - 1);
            break;
        case MV_LOOP_SWINGING: f = start; p->speed = -p->speed; break;
        default: break;
        }
    } else {
        wrapped = false;
    }
    // A limit of 0 loops without end and counts nothing. With a limit of 2 the first wrap goes on
    // and the second ends play; when swinging, each turn counts as a wrap.
    if (wrapped && p->loopLimit != 0 && ++p->loopCount >= p->loopLimit) {
        p->loopCount = 0;
        ends = true;
        // The last pass stops on its own last frame: the next pass's first
        // frames never show.
        f = *frame > end ? end : start;
    }
    *frame = f;
    return ends ? -1 : 0;
}

int __mvPBaud_NextFrame(MVplayback* p, int n)
{
    int frame = p->targetFrame + (p->speed < 0 ? -n : n);
    int status = __mvPB_CheckBounds(p, &frame);
    p->targetFrame = frame;
    if (status != 0) p->stopAtEnd = 1;
    usvsema(p->tickSem);
    return status;
}

int __mvPBaud_CarryStep(int frameDelay, int elapsed, int* remainder)
{
    int total = elapsed + *remainder;
    int n = total / frameDelay;
    // Within 10 ms of the next frame counts as having reached it. With a delay of 33333 and 25000
    // elapsed, n is 1 and the remainder becomes -8333, which lengthens the next sleep.
    if (n == 0 && total + 10000 >= frameDelay) n = 1;
    *remainder = total - n * frameDelay;
    return n;
}

void __mvPBaud_FrameSampleRange(MVplayback* p, int* first, int* count)
{
    int target = p->targetFrame;
    int begin = 0, next = 0;
    __mvPB_ConvertTrackUnits(p->imageTrack, p->audioTrack, target, &begin);
    // Both edges are converted from zero, so rounding never adds up: at 29.97 frames and 44100
    // samples a second, frame 0 gets 1471 samples and frame 1 gets 1472.
    __mvPB_ConvertTrackUnits(p->imageTrack, p->audioTrack, target + 1, &next);
    *count = next - begin;
    // Backward renders run from the end of the frame's samples.
    *first = p->speed > 0 ? begin : next;
}

int __mvPBaud_PrepareAudio(MVplayback* p)
{
    int first = 0, count = 0;
    __mvPBaud_FrameSampleRange(p, &first, &count);
    __mvPB_SetSampleRate(p);
    int32_t scale = int32_t(mvGetAudioRate(p->audioTrack));
    uint32_t bytes = 0;
    int frames = 0;
    int status;
    if (p->audioEnable == 1) {
        status = mvRenderMovieToAudioBuffer(p->movie, first, count, scale, p->speed > 0 ? 0 : 1,
                                            p->audioBufferSize, &bytes, &frames, p->audioBuffer,
                                            p->outParams);
    } else {
        status = __mvAT_FillSilentFrames(reinterpret_cast<MVtrack*>(p->audioTrack), count, scale,
                                         p->audioBuffer, p->audioBufferSize, &bytes, &frames,
                                         p->outParams, 0);
    }
    if (status != 0) return -1;
    p->audioFramesToWrite = frames;
    // Set only on success, so after a failure this still names the frame prepared earlier.
    p->audioFrame = p->targetFrame.load();
    return 0;
}

int __mvPBaud_WriteAudioPort(MVplayback* p)
{
    int channels = dmParamsGetInt(p->outParams, DM_AUDIO_CHANNELS);
    ALerrfunc saved = ALseterrorhandler(nullptr);
    int status = ALwritesamps(p->audioPort, p->audioBuffer, long(channels) * p->audioFramesToWrite);
    ALseterrorhandler(saved);
    return status;
}
