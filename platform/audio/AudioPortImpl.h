// Inside the audio port: what a configuration and a port hold, shared by
// the two interfaces over them.
#ifndef PLATFORM_AUDIO_AUDIOPORTIMPL_H
#define PLATFORM_AUDIO_AUDIOPORTIMPL_H

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioPort.h"

struct ALconfigImpl {
    long queueSamples = 100000;
    int channels = 2;
    int width = 2;         //!< bytes per sample: 1, 2 or 4 (24 bits in 4)
    int sampleFormat = 1;  //!< 1 integer, 32 float, 64 double
};

struct ALportImpl {
    std::unique_ptr<AudioBackend> backend;
    AudioFormat format;
    long fillPoint = 0;
    int readyFd = -1;  //!< returned by ALgetfd
    int abortFd = -1;
    // What the older interface's writes carry; the device gets 16 bits.
    int width = 2;
    int sampleFormat = 1;
    int channels = 2;               //!< of the samples written (4 are mixed to 2)
    std::string name;
    std::mutex reopen;              //!< held while the device follows a rate change
    std::vector<int16_t> converted; //!< scratch of the last write
    int64_t framesWritten = 0;
};

enum { AL_BAD_CONFIG = 1, AL_BAD_PORT = 2, AL_BAD_DEVICE = 3, AL_BAD_VALUE = 4 };

//! Passes an error to the installed handler, if any.
void alReportError(long code, const std::string& text);
//! The rate a new port of that direction plays at.
int alDeviceRate(bool output);

#endif
