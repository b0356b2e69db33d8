// Audio keys and values of the media library, audio defaults and frame size.
#ifndef PLATFORM_MEDIAPARAMS_AUDIOPARAMS_H
#define PLATFORM_MEDIAPARAMS_AUDIOPARAMS_H

#include "platform/mediaparams/ImageParams.h"

#define DM_AUDIO_FORMAT "DM_AUDIO_FORMAT"
#define DM_AUDIO_WIDTH "DM_AUDIO_WIDTH"
#define DM_AUDIO_RATE "DM_AUDIO_RATE"
#define DM_AUDIO_CHANNELS "DM_AUDIO_CHANNELS"
#define DM_AUDIO_COMPRESSION "DM_AUDIO_COMPRESSION"

//! "DM_AUDIO_FORMAT" values.
enum DMaudioformat {
    DM_AUDIO_TWOS_COMPLEMENT = 401,
    DM_AUDIO_UNSIGNED = 402,
    DM_AUDIO_FLOAT = 403,
    DM_AUDIO_DOUBLE = 404
};

//! Compression name of raw samples.
#define DM_AUDIO_UNCOMPRESSED "Uncompressed Audio"

//! Sets medium, width, rate and channels plus the remaining audio defaults
//! (two's complement, uncompressed).
DMstatus dmSetAudioDefaults(DMparams* list, int width, double rate, int channels);

//! Bytes of one sample frame: channels x bytes per sample (float 4, double 8).
int dmAudioFrameSize(const DMparams* list);

#endif
