/*
 * Holds one process-wide default drive behind a mutex; the set flag, not the text, decides between
 * the stored value and the environment variable, which is read afresh on each call until a drive
 * is set.
 */
#include "platform/cdaudio/CDAudioSettings.h"

#include <cstdlib>
#include <mutex>

namespace {

struct State {
    std::mutex mutex;
    bool set = false;
    std::string device;
};

State& state()
{
    static State* s = new State;  // never destroyed: used until exit
    return *s;
}

}  // namespace

namespace CDAudioSettings {

std::string defaultDevice()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    if (state().set) return state().device;
    const char* env = std::getenv("ORELANE_CD_DEVICE");
    return env ? env : "";
}

void setDefaultDevice(const std::string& device)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().set = true;
    state().device = device;
}

}  // namespace CDAudioSettings
