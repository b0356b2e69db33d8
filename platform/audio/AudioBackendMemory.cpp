#include "platform/audio/AudioBackendMemory.h"

#include "platform/audio/AbortableWait.h"
#include "platform/audio/MemoryAudio.h"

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
    MemoryAudio::append(samples, frames, _format.channels);
    if (MemoryAudio::realTimePace() && _format.rate > 0) {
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

long AudioBackendMemory::filled()
{
    return _format.output ? 0 : MemoryAudio::inputAvailable();
}

void AudioBackendMemory::noteFillPoint(long samples)
{
    MemoryAudio::noteFillPoint(_record, samples);
}
