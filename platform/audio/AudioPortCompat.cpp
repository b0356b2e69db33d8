/*
 * Adapts the older sample-counted calls to the ports of AudioPort. Opening a port gives the device
 * a reduced 16-bit configuration of at most two channels, while the port remembers the width,
 * format and channels of the data the caller will write. A write first moves the port to the
 * current output rate if that has changed, then converts the big-endian input into the port's
 * scratch buffer and passes it to the backend. The frames the backend accepts are added to a
 * running count, from which the frame number and time queries answer.
 */
#include "platform/audio/AudioPortCompat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioPortImpl.h"
#include "platform/audio/AudioSettings.h"
#include "platform/base/ByteOrder.h"
#include "platform/mediaparams/MediaStatus.h"

namespace {

int16_t saturate(double v)
{
    // Clamping comes before rounding, so the cast cannot wrap: 1.5 times 32767 is 49150.5 and
    // becomes 32767.
    return static_cast<int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0)));
}

// One big-endian sample of the port's format as 16 bits.
int16_t sampleAt(const unsigned char* p, int width, int format)
{
    // Floating-point samples have a full scale of 1.0, which maps to 32767, and -1.0 maps to
    // -32767. The width plays no part for them.
    if (format == AL_SAMPFMT_FLOAT) return saturate(double(byteorder::readBEFloat(p)) * 32767.0);
    if (format == AL_SAMPFMT_DOUBLE) return saturate(byteorder::readBEDouble(p) * 32767.0);
    switch (width) {
    // The byte becomes the high half of the result: -128 gives -32768 and 127 gives 32512.
    case AL_SAMPLE_8: return static_cast<int16_t>(static_cast<int8_t>(*p) * 256);
    // The sample sits in the low three bytes of the word. Shifting left drops the unused top byte
    // and puts the sign bit in place, and shifting right keeps the upper 16 bits: 0x00123456
    // becomes 0x12345600, then 0x1234.
    case AL_SAMPLE_24: return static_cast<int16_t>(static_cast<int32_t>(byteorder::readBE32(p) << 8) >> 16);
    default: return static_cast<int16_t>(byteorder::readBE16(p));
    }
}

// Distance between samples in the caller's buffer; float and double have fixed sizes that override
// the configured width.
int bytesPerSample(const ALportImpl* port)
{
    if (port->sampleFormat == AL_SAMPFMT_FLOAT) return 4;
    if (port->sampleFormat == AL_SAMPFMT_DOUBLE) return 8;
    return port->width;
}

bool validWidth(long w) { return w == AL_SAMPLE_8 || w == AL_SAMPLE_16 || w == AL_SAMPLE_24; }

// A port whose device rate changed since it opened plays on at the new one.
bool followDeviceRate(ALportImpl* port)
{
    int rate = alDeviceRate(true);
    if (rate == port->format.rate) return true;
    std::lock_guard<std::mutex> lock(port->reopen);
    AudioFormat format = port->format;
    format.rate = rate;
    // The new backend is opened before the old one is replaced. If that fails, the port keeps its
    // old backend and rate, so the next write sees the difference and tries again. The device name
    // is read afresh, so the port also moves to a device chosen since it opened.
    auto backend = AudioBackend::create(AudioSettings::device());
    std::string error;
    if (!backend->open(port->name, format, error)) {
        alReportError(AL_BAD_DEVICE, error);
        return false;
    }
    port->backend = std::move(backend);
    port->format = format;
    return true;
}

}  // namespace

ALconfig ALnewconfig() { return alNewConfig(); }
int ALfreeconfig(ALconfig config) { return alFreeConfig(config); }

int ALsetwidth(ALconfig config, long width)
{
    if (!config || !validWidth(width)) {
        alReportError(AL_BAD_VALUE, "sample width must be 1, 2 or 4 bytes");
        return -1;
    }
    config->width = static_cast<int>(width);
    return 0;
}

int ALsetchannels(ALconfig config, long channels)
{
    if (!config || (channels != AL_MONO && channels != AL_STEREO && channels != AL_4CHANNEL)) {
        alReportError(AL_BAD_VALUE, "channels must be 1, 2 or 4");
        return -1;
    }
    config->channels = static_cast<int>(channels);
    return 0;
}

int ALsetsampfmt(ALconfig config, long format)
{
    if (!config ||
        (format != AL_SAMPFMT_TWOSCOMP && format != AL_SAMPFMT_FLOAT && format != AL_SAMPFMT_DOUBLE)) {
        alReportError(AL_BAD_VALUE, "sample format must be 1, 32 or 64");
        return -1;
    }
    config->sampleFormat = static_cast<int>(format);
    return 0;
}

int ALsetqueuesize(ALconfig config, long samples) { return alSetQueueSize(config, samples); }
long ALgetwidth(ALconfig config) { return config ? config->width : -1; }
long ALgetchannels(ALconfig config) { return config ? config->channels : -1; }
long ALgetsampfmt(ALconfig config) { return config ? config->sampleFormat : -1; }

int ALsetportwidth(ALport port, long width)
{
    // Takes effect with the next write, since the width is read for each conversion; a float or
    // double port ignores it.
    if (!port || !validWidth(width)) return -1;
    port->width = static_cast<int>(width);
    return 0;
}

ALport ALopenport(const char* name, const char* direction, ALconfig config)
{
    ALconfigImpl defaults;
    // A copy, so the reductions below do not show in the caller's configuration.
    ALconfigImpl device = config ? *config : defaults;
    // The device takes 16-bit stereo at most; four channels are mixed down.
    device.channels = std::min(device.channels, 2);
    // The device gets two samples for every four written, so half the samples hold the same number
    // of frames: 100000 at four channels and 50000 at two are both 25000 frames.
    if (config && config->channels == AL_4CHANNEL) device.queueSamples = config->queueSamples / 2;
    ALport port = alOpenPort(name, direction, &device);
    if (!port) return nullptr;
    port->width = device.width;
    port->sampleFormat = device.sampleFormat;
    port->channels = config ? config->channels : defaults.channels;
    return port;
}

int ALcloseport(ALport port) { return alClosePort(port); }
int ALsetfillpoint(ALport port, long samples) { return alSetFillPoint(port, samples); }
ALerrfunc ALseterrorhandler(ALerrfunc handler) { return alSetErrorHandler(handler); }

int ALwritesamps(ALport port, void* samples, long count)
{
    if (!port || !port->format.output || count < 0 || (count > 0 && !samples)) return -1;
    int channels = port->channels;
    // An incomplete last frame is dropped: 10 samples at four channels make 2 frames and the last
    // 2 samples are ignored.
    long frames = count / channels;
    // Has to run before the write below, because it may replace the backend and the port's format.
    if (!followDeviceRate(port)) return -1;
    const auto* in = static_cast<const unsigned char*>(samples);
    int step = bytesPerSample(port);
    int outChannels = port->format.channels;
    port->converted.resize(static_cast<size_t>(frames * outChannels));
    int16_t* out = port->converted.data();
    for (long f = 0; f < frames; ++f) {
        const unsigned char* frame = in + f * channels * step;
        if (channels == AL_4CHANNEL) {
            // Channels 0 and 2 mix to the left, 1 and 3 to the right. The sum is formed as int, so
            // two samples of 32767 add to 65534 and halve to 32767 without overflow.
            for (int c = 0; c < 2; ++c)
                out[f * 2 + c] = static_cast<int16_t>(
                    (sampleAt(frame + c * step, port->width, port->sampleFormat) +
                     sampleAt(frame + (c + 2) * step, port->width, port->sampleFormat)) / 2);
        } else {
            for (int c = 0; c < channels; ++c)
                out[f * channels + c] = sampleAt(frame + c * step, port->width, port->sampleFormat);
        }
    }
    long done = port->backend->write(out, frames, port->abortFd);
    if (done < 0) return -1;
    port->framesWritten += done;
    return 0;
}

long ALgetfilled(ALport port)
{
    return port ? port->backend->filled() : -1;
}

long ALsetparams(long device, long* pvbuf, long count)
{
    if (device != AL_DEFAULT_DEVICE || !pvbuf || count < 0) return -1;
    // Pairs are applied in order, so those ahead of a rejected port count stay set even though the
    // call returns -1.
    for (long i = 0; i + 1 < count; i += 2) {
        if (pvbuf[i] == AL_OUTPUT_COUNT || pvbuf[i] == AL_INPUT_COUNT) {
            alReportError(AL_BAD_VALUE, "port counts cannot be set");
            return -1;
        }
        AudioSettings::setParam(pvbuf[i], pvbuf[i + 1]);
    }
    return 0;
}

int ALgetframenumber(ALport port, int64_t* frame)
{
    if (!port || !frame) return -1;
    *frame = port->framesWritten;
    return 0;
}

int ALgetframetime(ALport port, int64_t* frame, int64_t* time)
{
    if (!port || !frame || !time) return -1;
    int64_t playedAt = 0;
    int64_t played = 0;
    if (port->backend->playedFrame(played, playedAt)) {
        *frame = played;
        *time = playedAt;
        return 0;
    }
    // Unknown to the device: what is queued plays from now.
    long queued = port->backend->filled() / std::max(1, port->format.channels);
    // The filled count is in samples and is divided by the device's channels: with 5000 frames
    // written and 2000 stereo samples queued, frame 4000 is given the present time.
    if (dmGetUST(time) != DM_SUCCESS) return -1;
    *frame = port->framesWritten - queued;
    return 0;
}
