#include "libvraxo/VSoundBuffer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

VSoundBuffer::VSoundBuffer() = default;

VSoundBuffer::~VSoundBuffer()
{
    detachFromServer();
    std::free(sampleBuffer);
}

int VSoundBuffer::refusePitchShift(float val, const char* kind)
{
    pitchShift = 1.0f;
    if (val != 1.0f) {
        std::fprintf(stderr, "PitchShift not supported on live %s objects\n", kind);
        return VRAXO_ERROR;
    }
    return 0;
}

int VSoundBuffer::sourceChannel(int serverChannel) const
{
    return serverChannel < nChannels ? serverChannel : nChannels - 1;
}

int VSoundBuffer::reSample(float nSeconds, int serverRate, int serverChannels, Sample* serverBuffer)
{
    if (nChannels < 1 || serverChannels < 1) {
        std::fprintf(stderr, "I don't support nChannels != ServerChannels yet\n");
        std::fprintf(stderr, "Server channels = %d, nChannels = %d\n", serverChannels, nChannels);
        return VRAXO_ERROR;
    }
    int nSamples = static_cast<int>(nSeconds * static_cast<float>(serverRate) * static_cast<float>(serverChannels));
    double prevTime = curTime;
    timeIncr = 1.0 / serverRate;
    float pitch = getPitchShift();
    double speed = static_cast<double>(pitch) * sampleRate;
    float endTime = static_cast<float>(totalTime) / pitch;
    bool looping = isLooping;

    // Frames the buffer really holds: no read goes past them.
    long frames = (nChannels > 0 && sampleBuffer) ? totalSamples / nChannels : 0;
    long capacity = nChannels > 0 ? static_cast<long>(bufferSize / 2 / static_cast<uint32_t>(nChannels)) : 0;
    if (frames > capacity) frames = capacity;

    bool looped = false;
    bool finished = false;
    int i = 0;
    while (i < nSamples) {
        if (endTime <= curTime) {
            curTime = 0.0;
            looped = true;
            if (!looping) {
                std::fprintf(stderr, "We're not looping, so fininsh\n");
                finished = true;
            }
        }
        if (finished) break;
        if (frames <= 0) {
            for (int c = 0; c < serverChannels && i + c < nSamples; ++c) serverBuffer[i + c] = 0;
        } else {
            float p = static_cast<float>(curTime * speed);
            float f = std::floor(p);
            float d = p - f;
            if (!(d >= 0.0f && d < 1.0f)) d = 0.0f;  // a NaN or infinite position
            long f0 = (f >= 0.0f && f < static_cast<float>(frames)) ? static_cast<long>(f) : (f >= 0.0f ? frames - 1 : 0);
            // The last frame's partner: the first frame when looping, else itself.
            long f1 = f0 + 1 < frames ? f0 + 1 : (looping ? 0 : f0);
            for (int c = 0; c < serverChannels && i + c < nSamples; ++c) {
                int from = sourceChannel(c);
                float a = sampleBuffer[f0 * nChannels + from];
                float b = sampleBuffer[f1 * nChannels + from];
                serverBuffer[i + c] = static_cast<Sample>(static_cast<int>(a + (b - a) * d));
            }
        }
        curTime += timeIncr;
        i += serverChannels;
    }
    for (; i < nSamples; ++i) serverBuffer[i] = 0;
    if (!looped) curTime = prevTime + nSeconds;
    if (finished) {
        std::fprintf(stderr, "Finished\n");
        return 1;
    }
    return 0;
}
