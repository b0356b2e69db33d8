/*
 * Converts samples held in memory to the server's rate and channel count by linear interpolation,
 * in two ways. reSample moves a position through the buffer by way of setStep, advance and rewind,
 * and loops or finishes at the end. reSampleLive ignores that position: it takes the buffer as one
 * record and carries a phase and the last frame over to the next call. Both take their reading
 * limit from heldFrames.
 */
#include "libvraxo/VSoundBuffer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

VSoundBuffer::VSoundBuffer() = default;

VSoundBuffer::~VSoundBuffer()
{
    // Comes before the free, because the server may still be asking this source for samples.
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

void VSoundBuffer::setStep(double step)
{
    // A factor that is no number leaves the sound where it is.
    if (!std::isfinite(step)) step = 0.0;
    if (step == _step) return;
    // Taken while the old step and count still apply. After 100 output frames at step 1.0, a
    // change to 2.0 anchors at 100, and the following frame is at 102.
    _anchorFrame = getFramePosition();
    _outFrames = 0;
    _step = step;
}

void VSoundBuffer::rewind()
{
    _anchorFrame = 0.0;
    _outFrames = 0;
}

double VSoundBuffer::endFrame() const
{
    // totalTime is frames / rate: taken back to frames, it is a whole
    // number but for the rounding of the division.
    double end = totalTime * sampleRate;
    double whole = std::round(end);
    // Without the snap, an end of 3.0000000001 would let position 3 pass as inside a three-frame
    // sound and play one frame too many.
    return std::fabs(end - whole) < 1e-6 ? whole : end;
}

long VSoundBuffer::heldFrames() const
{
    if (nChannels <= 0 || !sampleBuffer) return 0;
    long frames = totalSamples / nChannels;
    // bufferSize counts bytes, two to a sample: 4096 bytes of stereo hold 1024 frames. The smaller
    // count wins, so reads stay inside the buffer even if totalSamples claims more.
    long capacity = static_cast<long>(bufferSize / 2 / static_cast<uint32_t>(nChannels));
    return frames < capacity ? frames : capacity;
}

namespace {

bool channelsSupported(int nChannels, int serverChannels)
{
    if (nChannels >= 1 && serverChannels >= 1) return true;
    std::fprintf(stderr, "I don't support nChannels != ServerChannels yet\n");
    std::fprintf(stderr, "Server channels = %d, nChannels = %d\n", serverChannels, nChannels);
    return false;
}

Sample interpolate(float a, float b, float d)
{
    return static_cast<Sample>(static_cast<int>(a + (b - a) * d));
}

}  // namespace

int VSoundBuffer::reSample(float nSeconds, int serverRate, int serverChannels, Sample* serverBuffer)
{
    if (!channelsSupported(nChannels, serverChannels)) return VRAXO_ERROR;
    int nSamples = static_cast<int>(nSeconds * static_cast<float>(serverRate) * static_cast<float>(serverChannels));
    timeIncr = 1.0 / serverRate;
    // A 22050 Hz sound on a 44100 Hz server at pitch 1.0 gets step 0.5, so every second output
    // frame falls halfway between two buffer frames.
    setStep(static_cast<double>(getPitchShift()) * sampleRate / serverRate);
    double end = endFrame();
    bool looping = isLooping;
    long frames = heldFrames();

    bool finished = false;
    int i = 0;
    while (i < nSamples) {
        double p = getFramePosition();
        // Written as a negation so that a NaN position also counts as the end. The rewind happens
        // even when finishing, so the next play starts from the first frame.
        if (!(p < end)) {
            rewind();
            if (!looping) {
                std::fprintf(stderr, "We're not looping, so fininsh\n");
                finished = true;
                break;
            }
            p = 0.0;
        }
        if (frames <= 0) {
            for (int c = 0; c < serverChannels && i + c < nSamples; ++c) serverBuffer[i + c] = 0;
        } else {
            double f = std::floor(p);
            float d = static_cast<float>(p - f);
            if (!(d >= 0.0f && d < 1.0f)) d = 0.0f;  // a position beyond every frame
            long f0 = (f >= 0.0 && f < static_cast<double>(frames)) ? static_cast<long>(f) : (f >= 0.0 ? frames - 1 : 0);
            // The last frame's partner: the first frame when looping, else itself.
            long f1 = f0 + 1 < frames ? f0 + 1 : (looping ? 0 : f0);
            for (int c = 0; c < serverChannels && i + c < nSamples; ++c) {
                int from = sourceChannel(c);
                serverBuffer[i + c] = interpolate(sampleBuffer[f0 * nChannels + from], sampleBuffer[f1 * nChannels + from], d);
            }
        }
        advance(1);
        i += serverChannels;
    }
    for (; i < nSamples; ++i) serverBuffer[i] = 0;
    if (finished) {
        std::fprintf(stderr, "Finished\n");
        return 1;
    }
    return 0;
}

int VSoundBuffer::reSampleLive(float nSeconds, int serverRate, int serverChannels, Sample* serverBuffer, int recordFrames)
{
    if (!channelsSupported(nChannels, serverChannels)) return VRAXO_ERROR;
    int nSamples = static_cast<int>(nSeconds * static_cast<float>(serverRate) * static_cast<float>(serverChannels));
    int nOut = nSamples / serverChannels;
    timeIncr = 1.0 / serverRate;
    long frames = heldFrames();
    if (recordFrames < frames) frames = recordFrames;
    if (frames <= 0 || nOut <= 0 || sampleRate <= 0) {
        for (int i = 0; i < nSamples; ++i) serverBuffer[i] = 0;
        // Drops the join: a rate of 0 cannot match on a later call, since sampleRate must be
        // positive to get past this check.
        _joinRate = 0;
        return 0;
    }
    double step = static_cast<double>(sampleRate) / serverRate;
    size_t channels = static_cast<size_t>(nChannels);
    bool joins = _joinRate == sampleRate && _joinServerRate == serverRate && _joinFrame.size() == channels;
    // With nothing to continue from, the record's own first frame stands in for the kept one.
    if (!joins) _joinFrame.assign(sampleBuffer, sampleBuffer + channels);

    // Positions count from the kept frame (0); the record's frame k is at
    // k + 1. The block's last output frame may lie at most on the record's
    // last frame: beyond it the partner is not there yet.
    double latest = static_cast<double>(frames) - static_cast<double>(nOut - 1) * step;
    if (latest < 0.0) latest = 0.0;
    double phase = joins ? _joinPhase : latest;
    // A phase too far ahead is pulled back to fit this record. A negative one, left when the last
    // record had frames to spare, becomes 0 and skips the surplus.
    if (phase > latest) phase = latest;
    if (phase < 0.0) phase = 0.0;

    auto sampleAt = [&](long k, int channel) -> float {
        if (k <= 0) return _joinFrame[static_cast<size_t>(channel)];
        if (k > frames) k = frames;
        return sampleBuffer[(k - 1) * nChannels + channel];
    };
    for (int j = 0; j < nOut; ++j) {
        double p = phase + static_cast<double>(j) * step;
        long f = static_cast<long>(p);
        float d = static_cast<float>(p - static_cast<double>(f));
        for (int c = 0; c < serverChannels; ++c) {
            int from = sourceChannel(c);
            serverBuffer[j * serverChannels + c] = interpolate(sampleAt(f, from), sampleAt(f + 1, from), d);
        }
    }
    for (int i = nOut * serverChannels; i < nSamples; ++i) serverBuffer[i] = 0;

    // Rebases the position on this record's last frame. With 441 frames at 44100 Hz and 480
    // outputs at 48000 Hz, the step is 0.91875 and 480 steps cover exactly 441 frames, so the
    // phase carries over unchanged.
    _joinPhase = phase + static_cast<double>(nOut) * step - static_cast<double>(frames);
    // Replaced only after the loop, which still reads the previous frame through sampleAt.
    _joinFrame.assign(sampleBuffer + (frames - 1) * nChannels, sampleBuffer + frames * nChannels);
    _joinRate = sampleRate;
    _joinServerRate = serverRate;
    return 0;
}
