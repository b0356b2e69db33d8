// The in-memory device ("memory"): output ports append what they are given
// to one shared record, input ports read from one shared feed. Tests read
// the record, fill the feed and look at the log of opened ports. Writes are
// not paced unless a pace is set.
#ifndef PLATFORM_AUDIO_MEMORYAUDIO_H
#define PLATFORM_AUDIO_MEMORYAUDIO_H

#include <cstdint>
#include <string>
#include <vector>

namespace MemoryAudio {

//! One opening of a memory port, and the fill points set on it.
struct PortRecord {
    std::string name;               //!< port name given to alOpenPort
    bool output = true;             //!< direction
    int channels = 0;               //!< samples per frame
    int rate = 0;                   //!< frames per second at opening
    long queueSamples = 0;          //!< queue size from the configuration
    std::vector<long> fillPoints;   //!< every alSetFillPoint, in order
    bool closed = false;            //!< alClosePort was called
};

//! Samples written to memory output ports since the last clear, interleaved.
std::vector<int16_t> output();
//! Number of frames written since the last clear (counting each port's channels).
long outputFrames();
//! Forgets the written samples and the port log.
void clear();
//! Appends samples that memory input ports will read.
void feedInput(const std::vector<int16_t>& samples);
//! Samples waiting in the input feed.
long inputAvailable();
//! Every memory port opened since the last clear, oldest first.
std::vector<PortRecord> ports();
//! Paces writes: each write waits until its frames would have played (false: none).
void setRealTimePace(bool on);
//! Fault switch: writes never complete until the port's abort descriptor fires.
void setStallWrites(bool on);
//! Clock pace: each output port drains at its rate by the monotonic clock
//! from a queue of its size, writes blocking while it is full; the play
//! time of every frame is recorded.
void setClockPace(bool on);
//! dmGetUST time (ns) each frame written since the last clear plays at; 0
//! for frames written without the clock pace.
std::vector<int64_t> playTimes();

// Used by the port layer.
int openPort(const std::string& name, bool output, int channels, int rate, long queueSamples);
void noteFillPoint(int port, long samples);
void noteClosed(int port);
bool realTimePace();
bool clockPace();
bool stallWrites();
//! Appends frames; with play times (first frame's, ns, and the step between
//! frames) when clock-paced, else 0.
void append(const int16_t* samples, long frames, int channels, int64_t firstTime = 0,
            double step = 0);
long take(int16_t* samples, long count);

}  // namespace MemoryAudio

#endif
