// A source whose samples lie in memory: a play position in buffer frames,
// the sound's length, looping, and reSample, which converts the buffer to
// the server's rate and applies the pitch factor by linear interpolation.
// Base of the file, live, network and CD sources; on its own it plays the
// test tone.
#ifndef LIBVRAXO_VSOUNDBUFFER_H
#define LIBVRAXO_VSOUNDBUFFER_H

#include "libvraxo/VSound.h"

#include <atomic>
#include <cstdint>
#include <vector>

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

    //! Interpolates one record of a live source (recordFrames frames at the
    //! start of sampleBuffer, pitch 1.0) into serverBuffer at serverRate,
    //! going on from the previous record across the join; 0 or -1.
    int reSampleLive(float nSeconds, int serverRate, int serverChannels, Sample* serverBuffer, int recordFrames);

    //! Play position: the buffer frame (with its fraction) that plays next.
    double getFramePosition() const { return _anchorFrame + static_cast<double>(_outFrames) * _step; }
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
    //! From now on each output frame advances the position by step buffer
    //! frames; the position itself stays where it is.
    void setStep(double step);
    //! Counts output frames played at the current step.
    void advance(long long outFrames) { _outFrames += outFrames; }
    //! Back to the first frame.
    void rewind();
    //! Where the sound ends, in buffer frames.
    double endFrame() const;
    //! Frames sampleBuffer holds.
    long heldFrames() const;

    double totalTime = 0.0;
    double timeIncr = -1.0;
    std::atomic<bool> isLooping{false};
    uint32_t bufferSize = 0;
    int totalSamples = 0;
    Sample* sampleBuffer = nullptr;

private:
    // The position is the anchor plus a whole count of output frames times
    // the step, so its precision does not fall as the sound plays on and a
    // pitch change only changes the step from where the sound is.
    double _anchorFrame = 0.0;  //!< buffer frame where the current step began
    long long _outFrames = 0;   //!< output frames played since then
    double _step = 1.0;         //!< buffer frames per output frame

    // A live record begins where the previous one ended: its last frame is
    // kept as the partner of the next record's first output frames.
    std::vector<Sample> _joinFrame;  //!< last frame of the previous record
    double _joinPhase = 0.0;         //!< position of the next output frame; 0 = on _joinFrame
    int _joinRate = 0;               //!< record rate the join belongs to (0: none)
    int _joinServerRate = 0;         //!< output rate the join belongs to
};

#endif
