/*
 * Holds the process-wide device name and two parameter tables, current values and defaults, behind
 * one mutex. The table of defaults also decides which parameters getDefault knows. Each public
 * function locks the mutex itself and it is not recursive, so none of them may call another while
 * holding it.
 */
#include "platform/audio/AudioSettings.h"

#include "platform/audio/AudioPort.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace {

struct State {
    std::mutex mutex;
    std::string device;
    std::map<long, long> current;
    std::map<long, long> defaults;
    // Runs without the lock, since no other thread can reach the object until its construction
    // ends.
    State() { resetLocked(); }
    void resetLocked()
    {
        const char* env = std::getenv("ORELANE_AUDIO_DEVICE");
        // A variable that is set but empty counts as unset.
        device = (env && *env) ? env : "default";
        current = {{AL_INPUT_SOURCE, AL_INPUT_LINE},
                   {AL_INPUT_RATE, 44100},
                   {AL_OUTPUT_RATE, 44100},
                   {AL_DIGITAL_INPUT_RATE, 0}};
        // The digital input rate has a current value but no default, so getDefault returns false
        // for it until setDefault adds one.
        defaults = {{AL_INPUT_SOURCE, AL_INPUT_LINE},
                    {AL_INPUT_RATE, 44100},
                    {AL_OUTPUT_RATE, 44100}};
    }
};

State& state()
{
    // Never destroyed: the sound server thread may still use it while the
    // process exits.
    static State* s = new State;
    return *s;
}

}  // namespace

namespace AudioSettings {

std::string device()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().device;
}

void setDevice(const std::string& name)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().device = name;
}

bool getParam(long param, long& value)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    auto it = state().current.find(param);
    if (it == state().current.end()) return false;
    value = it->second;
    return true;
}

void setParam(long param, long value)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    // A parameter not yet in the table is added, and getParam then knows it.
    state().current[param] = value;
}

bool getDefault(long param, long& value)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    auto it = state().defaults.find(param);
    if (it == state().defaults.end()) return false;
    value = it->second;
    return true;
}

void setDefault(long param, long value, bool known)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    if (known) state().defaults[param] = value;
    else state().defaults.erase(param);
}

void reset()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().resetLocked();
}

}  // namespace AudioSettings
