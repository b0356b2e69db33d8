// A playback instance's audio output: the port, the rate it is rendered at
// and the device's rate, and the buffer the pacing thread renders into.
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "movie/api/MVparams.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVplayback.h"
#include "platform/mediaparams/AudioParams.h"

namespace {

// The port library's messages are off for the whole of a call.
struct QuietPort {
    // Installs a null handler and keeps the previous one, which the destructor puts back on every
    // return path.
    QuietPort() : saved(ALseterrorhandler(nullptr)) {}
    ~QuietPort() { ALseterrorhandler(saved); }
    ALerrfunc saved;
};

double audioRate(const MVplayback* p) { return dmParamsGetFloat(mvGetParams(p->audioTrack), DM_AUDIO_RATE); }

// The library fills name and value pairs in place, so the answer comes back in the slot after the
// parameter.
long deviceParam(long param)
{
    long pv[2] = {param, 0};
    ALgetparams(AL_DEFAULT_DEVICE, pv, 2);
    return pv[1];
}

}  // namespace

// The count goes up before the pacing thread is woken, so that thread can see someone wants the
// port by the time it runs. Pair each call with __mvPB_ReleasePort, which lowers the count again.
std::unique_lock<std::mutex> __mvPB_TakePort(MVplayback* p)
{
    p->portWaiters++;
    __mvPB_WakePacing(p);
    return std::unique_lock<std::mutex>(p->portLock);
}

void __mvPB_ReleasePort(MVplayback* p, std::unique_lock<std::mutex>& lock)
{
    p->portWaiters--;
    // Unlocked before the notify, so a woken thread does not run straight into a held lock.
    lock.unlock();
    p->portFree.notify_all();
}

int __mvPB_ALSampleFormat(int format)
{
    switch (format) {
    case DM_AUDIO_FLOAT: return AL_SAMPFMT_FLOAT;
    case DM_AUDIO_DOUBLE: return AL_SAMPFMT_DOUBLE;
    default: return AL_SAMPFMT_TWOSCOMP;
    }
}

// At least 4000 samples per channel, or a frame's samples plus two if that is more, capped at
// 131000 per channel. Two channels with 1600 samples per frame give 8000, and can never get more
// than 262000.
long __mvPB_QueueSize(int channels, int samplesPerFrame)
{
    long size = std::max<long>(channels * 4000L, samplesPerFrame + 2L);
    return std::min<long>(size, channels * 131000L);
}

// Rebuilds outParams from the track and reopens the port if asked to. Returns 0 only when a port
// is open at the end.
int __mvPB_UpdateAudioParams(MVplayback* p)
{
    DMparams* track = mvGetParams(p->audioTrack);
    if (!p->outParams) {
        if (dmParamsCreate(&p->outParams) != DM_SUCCESS) {
            __mvSetError(MV_NOMEM, "Unable to allocate memory");
            return -1;
        }
        p->reopenPort = 1;
    } else if (p->audioPort) {
        int channels = dmParamsGetInt(track, DM_AUDIO_CHANNELS);
        int width = dmParamsGetInt(track, DM_AUDIO_WIDTH);
        if (channels != p->portChannels) p->reopenPort = 1;
        else if (width != p->portWidth && ALsetportwidth(p->audioPort, width) == 0)
            p->portWidth = width;
    }
    // Overwrites the speed-adjusted rate in outParams with the track's own; __mvPB_UpdateSpeed has
    // to run again to restore it.
    dmParamsCopyAllElems(track, p->outParams);
    p->outputRate = dmParamsGetFloat(p->outParams, DM_AUDIO_RATE);
    // __mvPB_ALSampleFormat knows no unsigned format, so the output side is declared as two's
    // complement.
    if (dmParamsGetEnum(p->outParams, DM_AUDIO_FORMAT) == DM_AUDIO_UNSIGNED)
        dmParamsSetEnum(p->outParams, DM_AUDIO_FORMAT, DM_AUDIO_TWOS_COMPLEMENT);
    int channels = dmParamsGetInt(p->outParams, DM_AUDIO_CHANNELS);
    int frameSize = dmAudioFrameSize(p->outParams);
    bool playable = channels != 0 && frameSize != 0 && p->outputRate != 0;
    if (!playable) p->audioOn = 0;
    if (p->reopenPort) {
        // Cleared before the attempt, so a failed open is not retried by the next call unless the
        // flag is set again.
        p->reopenPort = 0;
        __mvPB_CloseAudioPort(p);
        if (playable) return __mvPB_OpenAudioPort(p);
    }
    return p->audioPort ? 0 : -1;
}

// Needs outParams with a nonzero channel count, which divides the frame size below;
// __mvPB_UpdateAudioParams checks this first.
int __mvPB_OpenAudioPort(MVplayback* p)
{
    QuietPort quiet;
    int channels = dmParamsGetInt(p->outParams, DM_AUDIO_CHANNELS);
    // Bytes per sample: a 4-byte frame of 2 channels gives 2.
    int width = dmAudioFrameSize(p->outParams) / channels;
    ALconfig config = ALnewconfig();
    if (!config || ALsetwidth(config, width) != 0 || ALsetchannels(config, channels) != 0 ||
        ALsetsampfmt(config, __mvPB_ALSampleFormat(dmParamsGetEnum(p->outParams, DM_AUDIO_FORMAT))) != 0 ||
        ALsetqueuesize(config, __mvPB_QueueSize(channels, p->samplesPerFrame)) != 0) {
        if (config) ALfreeconfig(config);
        __mvSetError(MV_AUDIO_ERROR, "the audio port takes no %d-channel, %d-byte samples",
                     channels, width);
        return -1;
    }
    char name[64];
    std::snprintf(name, sizeof name, "movi%d:%d", int(p->pacingTid), p->id);
    p->audioPort = ALopenport(name, "w", config);
    ALfreeconfig(config);
    if (!p->audioPort) {
        __mvSetError(MV_AUDIO_ERROR, "cannot open audio port \"%s\"", name);
        return -1;
    }
    ALsetfillpoint(p->audioPort, 0);
    if (p->wakeFd >= 0) alSetAbortFD(p->audioPort, p->wakeFd);
    p->portChannels = channels;
    p->portWidth = width;
    return 0;
}

// Does nothing without a port, so it can be called before any open.
void __mvPB_CloseAudioPort(MVplayback* p)
{
    if (!p->audioPort) return;
    QuietPort quiet;
    ALcloseport(p->audioPort);
    p->audioPort = nullptr;
}

int __mvPB_AllocAudioBuffer(MVplayback* p)
{
    // Sized from the frames a render produces: the track's samples of one
    // frame (plus one) at the output rate, whichever is larger.
    double trackRate = audioRate(p);
    double outRate = dmParamsGetFloat(p->outParams, DM_AUDIO_RATE);
    // Slower play needs more output per source frame. With 1470 samples per frame, a 44100 track
    // and an output rate of 88200, this is 1471 * 2 + 1 = 2943 frames. Faster play gives a ratio
    // below 1, which is held at 1.
    double frames = (p->samplesPerFrame + 1) * std::max(1.0, outRate / trackRate) + 1;
    uint32_t size = uint32_t(dmAudioFrameSize(p->outParams) * frames);
    // The buffer never shrinks, so changing speed back and forth does not reallocate each time.
    if (size <= p->audioBufferSize) return 0;
    void* buffer = std::malloc(size);
    if (!buffer) {
        __mvSetErrno(ENOMEM);
        return -1;
    }
    // The old buffer goes only after the new one exists, so a failed allocation leaves the
    // instance with a usable buffer. This call also zeroes the size, so the new values are stored
    // after it.
    __mvPB_FreeAudioBuffer(p);
    mlock(buffer, size);  // pinned when allowed; playing does not need it
    p->audioBuffer = buffer;
    p->audioBufferSize = size;
    return 0;
}

void __mvPB_FreeAudioBuffer(MVplayback* p)
{
    if (!p->audioBuffer) return;
    // Needs the size that was locked, so it runs before the fields are cleared.
    munlock(p->audioBuffer, p->audioBufferSize);
    std::free(p->audioBuffer);
    p->audioBuffer = nullptr;
    p->audioBufferSize = 0;
}

// The instance's own port is in the device's count, so one open port means busy only to an
// instance that has none.
int __mvPB_OutputDeviceBusy(const MVplayback* p)
{
    long open = deviceParam(AL_OUTPUT_COUNT);
    return open > (p->audioPort ? 1 : 0);
}

// Finds the rate the device runs at without changing it, following the digital or analog input
// where the output is tied to one. An unknown rate returns the wanted one.
double __mvPB_GetOutputRate(double wanted)
{
    long pv[8] = {AL_OUTPUT_RATE, 0, AL_DIGITAL_INPUT_RATE, 0, AL_INPUT_RATE, 0, AL_INPUT_SOURCE, 0};
    ALgetparams(AL_DEFAULT_DEVICE, pv, 8);
    long output = pv[1], digital = pv[3], input = pv[5], source = pv[7];
    bool digitalKnown = ALgetdefault(AL_DEFAULT_DEVICE, AL_DIGITAL_INPUT_RATE) >= 0;
    double current = 0;
    if (output > 0) current = double(output);
    else if (output == -2 && digitalKnown) current = double(digital);
    else if (output == AL_RATE_INPUTRATE) {
        if ((input == -2 || source == AL_INPUT_DIGITAL) && digitalKnown) current = double(digital);
        else if (input > 0) current = double(input);
    }
    if (current <= 0) return wanted;
    // Within five percent the wanted rate is kept, so no conversion is done for a small mismatch.
    // On a 48000 device 46000 stays 46000, but 44100 lies below 45600 and becomes 48000.
    if (wanted == current || (current * 0.95 <= wanted && wanted <= current * 1.05)) return wanted;
    return current;
}

int __mvPB_SnapDeviceRate(double wanted)
{
    // Each limit is the geometric mean of two neighbouring rates, so the choice is by ratio: 47000
    // gives 48000 and 45000 gives 44100. Rows run from high to low because the first match wins;
    // 9391 and below fall to 8000.
    static const struct { double above; int rate; } table[] = {
        {46009, 48000}, {37566, 44100}, {26563, 32000}, {18783, 22050}, {13282, 16000}, {9391, 11025}};
    for (const auto& row : table)
        if (wanted > row.above) return row.rate;
    return 8000;
}

double __mvPB_SetOutputRate(double wanted)
{
    QuietPort quiet;
    long pv[2] = {AL_OUTPUT_RATE, __mvPB_SnapDeviceRate(wanted)};
    if (ALsetparams(AL_DEFAULT_DEVICE, pv, 2) != 0) {
        __mvSetError(MV_AUDIO_ERROR, "the audio device refused rate %ld", pv[1]);
        return -1;
    }
    return double(pv[1]);
}

int __mvPB_SetSampleRate(MVplayback* p)
{
    if (!p->audioPort) return 0;
    double wanted = audioRate(p);
    MVid primary = __mvPB_GetPrimaryAudio();
    // The device rate may be changed by the primary movie. With no primary, it may be changed by
    // an instance that finds no other port open or that already owns the rate, so a port opened
    // later does not take ownership away.
    bool own = primary == p->movie ||
               (primary == MV_NO_PRIMARY_AUDIO &&
                (!__mvPB_OutputDeviceBusy(p) || (p->rateInitialised && p->rateOwned)));
    if (own) {
        __mvPB_SetOutputRate(wanted);
        p->outputRate = wanted;
        p->rateOwned = 1;
    } else {
        p->outputRate = __mvPB_GetOutputRate(wanted);
        p->rateOwned = 0;
    }
    p->rateInitialised = 1;
    // outParams still holds a rate worked out from the old outputRate, so it is derived again
    // here.
    return __mvPB_UpdateSpeed(p);
}

// Speed is made by rendering at another rate than the port plays: at speed 2 and an output rate of
// 44100 the track is rendered at 22050, half the samples for the same stretch of movie. Reverse
// play uses the magnitude. mvSetPlaySpeed refuses 0, which would divide by zero here.
int __mvPB_UpdateSpeed(MVplayback* p)
{
    if (!p->audioOn || !p->outParams) return 0;
    dmParamsSetFloat(p->outParams, DM_AUDIO_RATE, p->outputRate / std::abs(p->speed.load()));
    return __mvPB_AllocAudioBuffer(p);
}
