// The older audio port interface, over the same ports and devices: samples
// of 8, 16 or 24 bits (24 in 4-byte words), float or double, mono, stereo
// or four channels, counted in samples. Written samples are big-endian
// words, as movies hold them; the port converts them to the device's 16
// bits (four channels are mixed to two). Ports play at the device's output
// rate, also after ALsetparams changes it.
#ifndef PLATFORM_AUDIO_AUDIOPORTCOMPAT_H
#define PLATFORM_AUDIO_AUDIOPORTCOMPAT_H

#include <cstdint>

#include "platform/audio/AudioPort.h"

enum {
    AL_SAMPLE_8 = 1,
    AL_SAMPLE_24 = 4,
    AL_SAMPFMT_FLOAT = 32,
    AL_SAMPFMT_DOUBLE = 64,
    AL_MONO = 1,
    AL_STEREO = 2,
    AL_4CHANNEL = 4,
};

ALconfig ALnewconfig();
int ALfreeconfig(ALconfig config);
//! Bytes per sample: 1, 2 or 4; 0 or -1.
int ALsetwidth(ALconfig config, long width);
//! 1, 2 or 4; 0 or -1.
int ALsetchannels(ALconfig config, long channels);
//! 1 (two's complement), 32 (float) or 64 (double); 0 or -1.
int ALsetsampfmt(ALconfig config, long format);
int ALsetqueuesize(ALconfig config, long samples);
//! The configuration's width, channels and format (-1 for no configuration).
long ALgetwidth(ALconfig config);
long ALgetchannels(ALconfig config);
long ALgetsampfmt(ALconfig config);
//! Changes the sample width of an open port in place; 0 or -1.
int ALsetportwidth(ALport port, long width);

ALport ALopenport(const char* name, const char* direction, ALconfig config);
int ALcloseport(ALport port);
int ALsetfillpoint(ALport port, long samples);
//! Writes `count` samples (frames times channels), blocking until they are
//! queued; 0, or -1 when the write failed or was aborted.
int ALwritesamps(ALport port, void* samples, long count);
//! Samples queued and not yet played.
long ALgetfilled(ALport port);
ALerrfunc ALseterrorhandler(ALerrfunc handler);
//! Sets device parameters from parameter/value pairs; 0, or -1 for an
//! unknown device or a read-only parameter.
long ALsetparams(long device, long* pvbuf, long count);

//! A recent sample frame's number and its time on the media clock (ns);
//! 0, or -1 when the device cannot tell.
int ALgetframetime(ALport port, int64_t* frame, int64_t* time);
//! Number of the next sample frame the port will take.
int ALgetframenumber(ALport port, int64_t* frame);

#endif
