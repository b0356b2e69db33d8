/*
 * Keeps what the memory device's ports share: one record of written samples, one input feed, a log
 * of opened ports and the switches for pacing and stalling. Ports register through openPort and
 * use the returned index to log fill points and closing; written frames arrive through append, and
 * input leaves through take. The switches are only stored here, for the port layer to ask about
 * and act on. Each function locks the one mutex, which is not recursive, so none may call another
 * while holding it.
 */
#include "platform/audio/MemoryAudio.h"

#include <algorithm>
#include <deque>
#include <mutex>

namespace {

//! Play times of `frames` frames appended in one write: the first frame's
//! and the step between frames (all 0 without the clock pace).
struct TimedRun {
    long frames;
    int64_t firstTime;
    double step;
};

struct State {
    std::mutex mutex;
    std::deque<int16_t> written;  // grows without moving what it holds
    // Counted separately because ports with different channel counts share the record, so its size
    // alone does not give the number of frames.
    long frames = 0;
    std::deque<int16_t> feed;
    std::vector<MemoryAudio::PortRecord> ports;
    bool pace = false;
    bool stall = false;
    bool clock = false;
    // One entry for each append, so the frame counts of the runs add up to `frames`.
    std::vector<TimedRun> times;
};

State& state()
{
    // Never destroyed: the sound server thread may still use it while the
    // process exits.
    static State* s = new State;
    return *s;
}

}  // namespace

namespace MemoryAudio {

std::vector<int16_t> output()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return std::vector<int16_t>(state().written.begin(), state().written.end());
}

long outputFrames()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().frames;
}

void clear()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().written.clear();
    state().times.clear();
    state().clock = false;
    state().frames = 0;
    state().feed.clear();
    state().ports.clear();
    // The switches are reset along with the data, so a test has to set a pace or stall again after
    // clearing.
    state().stall = false;
    state().pace = false;
}

void feedInput(const std::vector<int16_t>& samples)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().feed.insert(state().feed.end(), samples.begin(), samples.end());
}

long inputAvailable()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return static_cast<long>(state().feed.size());
}

std::vector<PortRecord> ports()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().ports;
}

void setRealTimePace(bool on)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().pace = on;
}

int openPort(const std::string& name, bool output, int channels, int rate, long queueSamples)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    PortRecord r;
    r.name = name;
    r.output = output;
    r.channels = channels;
    r.rate = rate;
    r.queueSamples = queueSamples;
    state().ports.push_back(r);
    // The index stays valid until clear empties the log, as records are only ever added at the
    // end.
    return static_cast<int>(state().ports.size()) - 1;
}

void noteFillPoint(int port, long samples)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    // A port that is still open after clear may hold an index past the end of the log; its calls
    // are then ignored.
    if (port >= 0 && port < static_cast<int>(state().ports.size()))
        state().ports[port].fillPoints.push_back(samples);
}

void noteClosed(int port)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    if (port >= 0 && port < static_cast<int>(state().ports.size())) state().ports[port].closed = true;
}

void setStallWrites(bool on)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().stall = on;
}

bool stallWrites()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().stall;
}

bool realTimePace()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().pace;
}

void setClockPace(bool on)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().clock = on;
}

bool clockPace()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().clock;
}

std::vector<int64_t> playTimes()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    std::vector<int64_t> times;
    times.reserve(size_t(state().frames));
    for (const TimedRun& run : state().times)
        for (long f = 0; f < run.frames; ++f)
            times.push_back(run.firstTime ? run.firstTime + static_cast<int64_t>(f * run.step) : 0);
    return times;
}

void append(const int16_t* samples, long frames, int channels, int64_t firstTime, double step)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    // Samples, run and frame count change under one lock, so a reader never sees a frame without
    // its play time.
    state().written.insert(state().written.end(), samples, samples + frames * channels);
    state().times.push_back({frames, firstTime, step});
    state().frames += frames;
}

long take(int16_t* samples, long count)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    // Counts samples, not frames, and does not wait: with 3 in the feed and 8 asked for it hands
    // over 3, and 0 when the feed is empty. Samples taken are removed, so input ports compete for
    // the same feed.
    long n = std::min<long>(count, static_cast<long>(state().feed.size()));
    std::copy(state().feed.begin(), state().feed.begin() + n, samples);
    state().feed.erase(state().feed.begin(), state().feed.begin() + n);
    return n;
}

}  // namespace MemoryAudio
