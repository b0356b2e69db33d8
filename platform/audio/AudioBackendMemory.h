// The in-memory device: see MemoryAudio.
#ifndef PLATFORM_AUDIO_AUDIOBACKENDMEMORY_H
#define PLATFORM_AUDIO_AUDIOBACKENDMEMORY_H

#include "platform/audio/AudioBackend.h"

class AudioBackendMemory : public AudioBackend {
public:
    ~AudioBackendMemory() override;
    bool open(const std::string& portName, const AudioFormat& format, std::string& error) override;
    long write(const int16_t* samples, long frames, int abortFd) override;
    long read(int16_t* samples, long frames, int abortFd) override;
    long filled() override;
    void noteFillPoint(long samples) override;
    bool playedFrame(int64_t& frame, int64_t& ust) override;

private:
    //! Frames written and not yet played by the clock at `now`.
    long queuedAt(int64_t now) const;
    //! Clock-paced write: waits for room, then schedules the frames.
    long writeByClock(const int16_t* samples, long frames, int abortFd);

    AudioFormat _format;
    int _record = -1;  //!< index in MemoryAudio's port log
    int64_t _nextPlay = 0;     //!< clock pace: when the next written frame plays (ns)
    int64_t _framesTotal = 0;  //!< frames written
};

#endif
