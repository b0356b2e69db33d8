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

private:
    AudioFormat _format;
    int _record = -1;  //!< index in MemoryAudio's port log
};

#endif
