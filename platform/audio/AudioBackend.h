// One kind of device behind the audio port. A port owns one backend, opened
// once with the port's format; the port layer serialises calls per port.
// write and read block until done, and give up (-1) when abortFd (if not -1)
// becomes readable.
#ifndef PLATFORM_AUDIO_AUDIOBACKEND_H
#define PLATFORM_AUDIO_AUDIOBACKEND_H

#include <cstdint>
#include <memory>
#include <string>

//! Format of a port, as its configuration and the device's rate give it.
struct AudioFormat {
    bool output = true;    //!< playing (true) or recording
    int channels = 2;      //!< samples per frame
    int rate = 44100;      //!< frames per second
    long queueSamples = 0; //!< room of the device queue, in samples
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    //! Opens the device; false with a reason in error.
    virtual bool open(const std::string& portName, const AudioFormat& format, std::string& error) = 0;
    //! Queues frames; frames written or -1.
    virtual long write(const int16_t* samples, long frames, int abortFd) = 0;
    //! Reads frames; frames read or -1.
    virtual long read(int16_t* samples, long frames, int abortFd) = 0;
    //! Samples held (input) or queued (output).
    virtual long filled() = 0;
    //! Told of every fill point set on the port.
    virtual void noteFillPoint(long) {}
    //! A recently played frame's number (counted from the opening) and its
    //! dmGetUST time; false when the device cannot tell.
    virtual bool playedFrame(int64_t& /*frame*/, int64_t& /*ust*/) { return false; }

    //! The backend for a device name (see AudioSettings::device).
    static std::unique_ptr<AudioBackend> create(const std::string& device);
};

#endif
