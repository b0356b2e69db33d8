// alsa-lib prints its own failures on standard error unless it is given a
// handler; our callers report failures themselves, in one line.
#ifndef PLATFORM_AUDIO_ALSAQUIET_H
#define PLATFORM_AUDIO_ALSAQUIET_H

#include <alsa/asoundlib.h>

inline void alsaQuietHandler(const char*, int, const char*, int, const char*, ...) {}

//! Stops alsa-lib's own messages for the process.
inline void alsaQuiet() { snd_lib_error_set_handler(alsaQuietHandler); }

#endif
