// Which drive CDopen(NULL, ...) opens: $ORELANE_CD_DEVICE unless set here,
// else libcdio's default drive. A ".cue" path opens a BIN/CUE image.
#ifndef PLATFORM_CDAUDIO_CDAUDIOSETTINGS_H
#define PLATFORM_CDAUDIO_CDAUDIOSETTINGS_H

#include <string>

namespace CDAudioSettings {

//! The default drive ("" for libcdio's own default).
std::string defaultDevice();
//! Sets the default drive.
void setDefaultDevice(const std::string& device);

}  // namespace CDAudioSettings

#endif
