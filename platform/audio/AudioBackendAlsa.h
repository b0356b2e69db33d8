// An ALSA PCM device. The PCM is opened non-blocking so that a blocked write
// or read can wait on the PCM's descriptors and the port's abort descriptor
// together; the device buffer is sized from the port's queue.
#ifndef PLATFORM_AUDIO_AUDIOBACKENDALSA_H
#define PLATFORM_AUDIO_AUDIOBACKENDALSA_H

#include "platform/audio/AudioBackend.h"

#include <alsa/asoundlib.h>

class AudioBackendAlsa : public AudioBackend {
public:
    //! pcmName: an ALSA PCM name ("default", "null", "hw:0").
    explicit AudioBackendAlsa(std::string pcmName);
    ~AudioBackendAlsa() override;
    bool open(const std::string& portName, const AudioFormat& format, std::string& error) override;
    long write(const int16_t* samples, long frames, int abortFd) override;
    long read(int16_t* samples, long frames, int abortFd) override;
    long filled() override;

private:
    //! Waits until the PCM is ready or abortFd fires; false when aborted.
    bool waitReady(int abortFd);
    //! Recovers from an under- or overrun; false when it cannot.
    bool recover(long err);

    std::string _pcmName;
    AudioFormat _format;
    snd_pcm_t* _pcm = nullptr;
};

#endif
