// The settings behind the audio port: which device ports open, and the
// default device's parameters, the rates a user sets on the audio panel.
// Tests change them to simulate a panel change (44100 to 48000).
#ifndef PLATFORM_AUDIO_AUDIOSETTINGS_H
#define PLATFORM_AUDIO_AUDIOSETTINGS_H

#include <string>

namespace AudioSettings {

//! Device new ports open: "memory", "sndfile:PATH" (WAV file) or an ALSA PCM name.
//! Defaults to $ORELANE_AUDIO_DEVICE, else "default".
std::string device();
//! Sets the device for ports opened from now on.
void setDevice(const std::string& name);

//! Current value of a device parameter; false when the device does not know it.
bool getParam(long param, long& value);
//! Sets a parameter's current value.
void setParam(long param, long value);
//! Default value of a parameter; false when the device does not know it.
bool getDefault(long param, long& value);
//! Makes a parameter known (with a default) or unknown (known false).
void setDefault(long param, long value, bool known = true);
//! Back to the start-up values: 44100 in and out, line input, device from the environment.
void reset();

}  // namespace AudioSettings

#endif
