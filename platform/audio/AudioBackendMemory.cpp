/*
 * Stands in for a device by passing samples to and from MemoryAudio, whose settings decide how a
 * write is paced. With the clock pace, _nextPlay is the time at which the last accepted frame
 * ends, and the queue is worked out from it instead of being stored. Otherwise samples are
 * appended at once, perhaps followed by a sleep, and _nextPlay does not move. The record obtained
 * in open later receives the fill points and the closing.
 */
#include "platform/audio/AudioBackendMemory.h"

#include "platform/audio/AbortableWait.h"
#include "platform/audio/MemoryAudio.h"
#include "platform/mediaparams/MediaStatus.h"

#include <algorithm>

namespace {

int64_t now()
{
    int64_t t = 0;
    dmGetUST(&t);
    return t;
}

}  // namespace

AudioBackendMemory::~AudioBackendMemory()
{
    MemoryAudio::noteClosed(_record);
}

bool AudioBackendMemory::open(const std::string& portName, const AudioFormat& format, std::string&)
{
    _format = format;
    _record = MemoryAudio::openPort(portName, format.output, format.channels, format.rate,
                                    format.queueSamples);
    return true;
}

long AudioBackendMemory::write(const int16_t* samples, long frames, int abortFd)
{
    if (AbortableWait::aborted(abortFd)) return -1;
    while (MemoryAudio::stallWrites()) {
        if (!AbortableWait::sleepMs(abortFd, 20)) return -1;
    }
    if (MemoryAudio::clockPace() && _format.output && _format.rate > 0)
        return writeByClock(samples, frames, abortFd);
    MemoryAudio::append(samples, frames, _format.channels);
    _framesTotal += frames;
    if (MemoryAudio::realTimePace() && _format.rate > 0) {
        // Sleeps as long as the frames would play: 4410 frames at 44100 per second take 100 ms.
        if (!AbortableWait::sleepMs(abortFd, static_cast<int>(frames * 1000L / _format.rate)))
            return -1;
    }
    return frames;
}

long AudioBackendMemory::read(int16_t* samples, long frames, int abortFd)
{
    long want = frames * _format.channels;
    long got = 0;
    while (got < want) {
        got += MemoryAudio::take(samples + got, want - got);
        if (got < want && !AbortableWait::sleepMs(abortFd, 5)) return -1;
    }
    return frames;
}

long AudioBackendMemory::queuedAt(int64_t t) const
{
    if (_nextPlay <= t || _format.rate <= 0) return 0;
    // Time left to play, turned into frames: 0.1 s ahead at 44100 per second is 4410 frames.
    return static_cast<long>((_nextPlay - t) * _format.rate / 1000000000);
}

long AudioBackendMemory::writeByClock(const int16_t* samples, long frames, int abortFd)
{
    const double step = 1e9 / _format.rate;
    // Room in frames, at least 1, so a port without a queue size still accepts writes.
    long room = std::max<long>(1, _format.queueSamples / std::max(1, _format.channels));
    for (;;) {
        int64_t t = now();
        long queued = queuedAt(t);
        // A write larger than the queue goes in once the queue is empty.
        if (queued == 0 || queued + frames <= room) break;
        // One sleep to the moment the frames fit: the queue drains by the
        // clock, so waking sooner would only spin.
        int64_t fits = _nextPlay - static_cast<int64_t>((room - frames) * step);
        if (frames > room) fits = _nextPlay;
        // At least a microsecond, so that rounding cannot turn the wait into a busy loop.
        if (!AbortableWait::sleepNs(abortFd, std::max<int64_t>(fits - t, 1000))) return -1;
    }
    // Follows directly on the queued frames, or starts now if the queue has run dry, so idle time
    // becomes a gap in the play times.
    int64_t first = std::max(now(), _nextPlay);
    MemoryAudio::append(samples, frames, _format.channels, first, step);
    _nextPlay = first + static_cast<int64_t>(frames * step);
    _framesTotal += frames;
    return frames;
}

bool AudioBackendMemory::playedFrame(int64_t& frame, int64_t& ust)
{
    if (!MemoryAudio::clockPace() || _format.rate <= 0) return false;
    ust = now();
    // Frames accepted less those still queued at the same instant, so the number and ust belong
    // together.
    frame = _framesTotal - queuedAt(ust);
    return true;
}

long AudioBackendMemory::filled()
{
    if (!_format.output) return MemoryAudio::inputAvailable();
    return queuedAt(now()) * _format.channels;
}

void AudioBackendMemory::noteFillPoint(long samples)
{
    MemoryAudio::noteFillPoint(_record, samples);
}
