// The WAV file device ("sndfile:PATH"): output ports write 16-bit PCM WAV
// through libsndfile, at once and without pacing. Reopening the port starts
// the file again. Input is not supported.
#ifndef PLATFORM_AUDIO_AUDIOBACKENDSNDFILE_H
#define PLATFORM_AUDIO_AUDIOBACKENDSNDFILE_H

#include "platform/audio/AudioBackend.h"

#include <sndfile.h>

class AudioBackendSndfile : public AudioBackend {
public:
    //! path: the WAV file to write.
    explicit AudioBackendSndfile(std::string path);
    ~AudioBackendSndfile() override;
    bool open(const std::string& portName, const AudioFormat& format, std::string& error) override;
    long write(const int16_t* samples, long frames, int abortFd) override;
    long read(int16_t* samples, long frames, int abortFd) override;
    long filled() override;

private:
    std::string _path;
    SNDFILE* _file = nullptr;
};

#endif
