// A source whose samples lie in memory: a play position in seconds, the
// sound's length, looping, and reSample, which converts the buffer to the
// server's rate and applies the pitch factor by linear interpolation. Base
// of the file, live, network and CD sources; on its own it plays the test
// tone.
#ifndef LIBVRAXO_VSOUNDBUFFER_H
#define LIBVRAXO_VSOUNDBUFFER_H

#include "libvraxo/VSound.h"

#include <atomic>
#include <cstdint>

class VSoundBuffer : public VSound {
public:
    VSoundBuffer();
    //! Stops playing and transmitting, frees the samples.
    ~VSoundBuffer() override;

    //! Restart at the end instead of finishing.
    void enableLoop() { isLooping = true; }
    //! Finish at the end.
    void disableLoop() { isLooping = false; }

    //! Interpolates the buffer into serverBuffer at serverRate and the pitch
    //! factor, converting the channel count (sourceChannel); 0, 1 (finished) or -1.
    int reSample(float nSeconds, int serverRate, int serverChannels, Sample* serverBuffer);

    //! Play position in seconds of output time.
    double getCurTime() const { return curTime; }
    //! Length in seconds at pitch 1.0.
    double getTotalTime() const { return totalTime; }
    //! Samples in the buffer.
    int getTotalSamples() const { return totalSamples; }

protected:
    //! setPitchShift of a live source ("input", "CD"): the pitch stays 1.0;
    //! any other value is refused with a message. 0 or VRAXO_ERROR.
    int refusePitchShift(float val, const char* kind);
    //! The buffer channel that feeds a server channel: the same one, or the
    //! last the buffer has (a mono sound plays on every channel; channels
    //! beyond the server's are left out).
    int sourceChannel(int serverChannel) const;

    double curTime = 0.0;
    double totalTime = 0.0;
    double timeIncr = -1.0;
    std::atomic<bool> isLooping{false};
    uint32_t bufferSize = 0;
    int totalSamples = 0;
    Sample* sampleBuffer = nullptr;
};

#endif
