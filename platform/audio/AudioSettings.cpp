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
    State() { resetLocked(); }
    void resetLocked()
    {
        const char* env = std::getenv("ORELANE_AUDIO_DEVICE");
        device = (env && *env) ? env : "default";
        current = {{AL_INPUT_SOURCE, AL_INPUT_LINE},
                   {AL_INPUT_RATE, 44100},
                   {AL_OUTPUT_RATE, 44100},
                   {AL_DIGITAL_INPUT_RATE, 0}};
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

// The value of `param` in one of the state's tables, under the lock.
bool lookUp(const std::map<long, long>& table, long param, long& value)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    auto it = table.find(param);
    if (it == table.end()) return false;
    value = it->second;
    return true;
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

bool getParam(long param, long& value) { return lookUp(state().current, param, value); }

void setParam(long param, long value)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().current[param] = value;
}

bool getDefault(long param, long& value) { return lookUp(state().defaults, param, value); }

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
