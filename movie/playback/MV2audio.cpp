// The board engine's sound: its audio port, the output rate, and writing the
// movie's sound or silence to the port.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "movie/api/MVrender.h"
#include "movie/internal/MV2player.h"
#include "platform/mediaparams/AudioParams.h"

namespace {

// Device parameters of the output rate; -8 when the device cannot say.
constexpr long rateUnknown = -8;

// Parameter lists for the audio library are pairs of name and value; the call fills in the second
// slot of each pair, and the length counts both slots.
long digitalRate()
{
    if (ALgetdefault(AL_DEFAULT_DEVICE, AL_DIGITAL_INPUT_RATE) < 0) return rateUnknown;
    long pv[2] = {AL_DIGITAL_INPUT_RATE, 0};
    if (ALgetparams(AL_DEFAULT_DEVICE, pv, 2) < 0) return rateUnknown;
    return pv[1];
}

long currentOutputRate()
{
    long pv[2] = {AL_OUTPUT_RATE, 0};
    ALgetparams(AL_DEFAULT_DEVICE, pv, 2);
    // A positive value is a rate in Hz. Other values name a clock source, which the rest of the
    // method follows to an actual rate.
    if (pv[1] > 0) return pv[1];
    if (pv[1] != AL_RATE_INPUTRATE) return digitalRate();
    long input[4] = {AL_INPUT_SOURCE, 0, AL_INPUT_RATE, 0};
    ALgetparams(AL_DEFAULT_DEVICE, input, 4);
    // A digital input sets its own clock, so its rate has to be asked of the digital side instead.
    if (input[1] == AL_INPUT_DIGITAL || input[3] <= 0) return digitalRate();
    return input[3];
}

}  // namespace

// Returns 1 on success and 0 on failure, unlike the 0 and -1 of its neighbours.
int setAudioFrameRate(double rate)
{
    // The handler is replaced for the length of the call and put back at the end, so a new early
    // return would have to restore it too.
    ALerrfunc saved = ALseterrorhandler(nullptr);
    int result = 1;
    // The device is left alone when it already runs at the wanted rate.
    if (double(currentOutputRate()) != rate) {
        // Counted before the rate is set, to tell whether ports that are already open may be
        // holding the device to another rate.
        long busy[4] = {AL_OUTPUT_COUNT, 0, AL_INPUT_COUNT, 0};
        ALgetparams(AL_DEFAULT_DEVICE, busy, 4);
        bool inUse = busy[1] != 0 || busy[3] != 0;
        long wanted = long(std::trunc(rate));
        long set[2] = {AL_OUTPUT_RATE, wanted};
        ALsetparams(AL_DEFAULT_DEVICE, set, 2);
        long now = currentOutputRate();
        // A rate that cannot be read back is accepted. Otherwise a mismatch fails only if the
        // device was in use: wanting 44100 and finding 48000 on an idle device prints a notice and
        // plays at 48000.
        if (now != rateUnknown && now != wanted) {
            if (!inUse) {
                std::fprintf(stderr, "File rate %g Hz unsupported. ", rate);
                std::fprintf(stderr, "Playing at %d Hz\n", int(now));
            } else {
                std::fprintf(stderr, "Warning: audio hardware in use at %d, not desired %g\n",
                             int(now), rate);
                std::fprintf(stderr, "[check that Monitor is turned off, and that no other "
                                     "audio apps are using ports\n");
                result = 0;
            }
        }
    }
    ALseterrorhandler(saved);
    return result;
}

int __mv2_SetupALPort(MV2player* p)
{
    // Room for half a second of sound, counted in samples over all channels: 44100 Hz in stereo
    // gives 44100.
    p->audioQueueSize = long(std::trunc(p->audioRate * p->audioChannels * 0.5));
    ALconfig config = ALnewconfig();
    if (!config) return -1;
    int result = -1;
    // Zero marks an unsupported width and keeps the chain below from running.
    long width = 0;
    switch (p->audioWidth) {
    case 8: width = AL_SAMPLE_8; break;
    case 16: width = AL_SAMPLE_16; break;
    case 24: width = AL_SAMPLE_24; break;
    default: std::fprintf(stderr, "hmm... unknown sample width: %d\n", p->audioWidth);
    }
    if (width != 0 && ALsetqueuesize(config, p->audioQueueSize) == 0 &&
        ALsetwidth(config, width) == 0 && ALsetchannels(config, p->audioChannels) == 0) {
        // The device rate is settled before the port opens, because an open port would itself
        // count as use of the hardware.
        if (!setAudioFrameRate(p->audioRate)) {
            std::fprintf(stderr, "Unable to set audio rate...\n");
        } else {
            p->audioPort = ALopenport("foo", "w", config);
            if (p->audioPort) {
                // Ties the port to the descriptor that mv2NimbraClose signals, so that a blocked
                // write can be given up.
                alSetAbortFD(p->audioPort, p->abortFd);
                result = 0;
            }
        }
    }
    // Reached by success and failure alike once the configuration exists.
    ALfreeconfig(config);
    return result;
}

int __mv2PB_SendAudio(MV2player* p, int first, int count)
{
    if (count == 0) return 0;
    double speed = p->engineSpeed;
    double magnitude = std::fabs(speed);
    // Faster play needs fewer output frames: 735 frames of 4 bytes at speed 2 take 1470 bytes. The
    // extra frame covers the truncation. The speed must not be zero, as it divides here and below.
    int need = int(count * p->audioFrameSize / magnitude) + p->audioFrameSize;
    if (p->soundBufferSize < need &&
        __mv2_reSizeBuffer(need, &p->soundBuffer, &p->soundBufferSize) != 0)
        return -1;
    DMparams* params = nullptr;
    if (dmParamsCreate(&params) != DM_SUCCESS) return -1;
    // The port keeps its rate, so speed comes from rendering at another one. At speed 2, 44100
    // becomes 22050, half as many samples for the same stretch of movie.
    dmSetAudioDefaults(params, p->audioWidth, p->audioRate / magnitude, p->audioChannels);
    dmParamsSetEnum(params, DM_AUDIO_FORMAT, p->audioFormat);
    // Playing backwards starts at the far end of the stretch: first 1000 and count 735 give 1735.
    int64_t time = speed < 0 ? int64_t(first) + count : first;
    uint32_t bytes = 0;
    int frames = 0;
    DMstatus rendered = mvRenderMovieToAudioBuffer(
        p->movie, time, count, int32_t(std::trunc(p->audioRate)), speed < 0 ? 1 : 0,
        uint32_t(p->soundBufferSize), &bytes, &frames, p->soundBuffer, params);
    dmParamsDestroy(params);
    if (rendered == DM_SUCCESS) {
        // The library counts samples, not frames, hence the factor of channels. The frame count is
        // what the renderer produced, not what was asked for.
        if (ALwritesamps(p->audioPort, p->soundBuffer, long(frames) * p->audioChannels) != 0)
            __mv2_Message(MV2_ANY_BIT, "%s\n", "ALwritesamps failed!");
    } else if (__mv2PB_SendAudioSilence(p, count) != 0) {
        __mv2_Message(MV2_ANY_BIT, "%s\n", "SendAudioSilence failed!");
    }
    // Sound trouble is reported but does not stop play; only a failed buffer or parameter
    // allocation returns -1.
    return 0;
}

int __mv2PB_SendAudioSilence(MV2player* p, int count)
{
    int need = count * p->audioFrameSize;
    if (need <= 0) return 0;
    if (p->silenceBufferSize < need) {
        if (__mv2_reSizeBuffer(need, &p->silenceBuffer, &p->silenceBufferSize) != 0) return -1;
        // Cleared only when it grows, since this method just reads it. Anything that wrote into
        // this buffer would be heard in later silences.
        std::memset(p->silenceBuffer, 0, std::size_t(p->silenceBufferSize));
    }
    if (ALwritesamps(p->audioPort, p->silenceBuffer, long(count) * p->audioChannels) != 0) {
        __mv2_Message(2, "ALwritesamps of silence failed!\n");
        return -1;
    }
    return 0;
}
