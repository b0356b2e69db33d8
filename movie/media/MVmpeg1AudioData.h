// The MPEG-1 audio medium's record of one track: the audio medium's record
// first (frame size, format, width, channels and the conversion scratch
// buffers, which the audio track's helpers read), then what decoding the
// stream keeps.
#ifndef MOVIE_MEDIA_MVMPEG1AUDIODATA_H
#define MOVIE_MEDIA_MVMPEG1AUDIODATA_H

#include <cstdint>

#include "movie/media/MVaudioTrackData.h"

struct MVcodec;

struct MVmpeg1AudioData {
    MVaudioTrackData _audio;
    MVcodec* _codec;
    void* _decode;  //!< decoded frames waiting for conversion
    uint32_t _decodeCapacity;
    int32_t _bandwidth;   //!< the decoder's code for heard sound
    int64_t _streamSize;
    int32_t _lastTotal;   //!< the decoder's frame total after the last decode
};

//! What one decode ended with.
struct MVmpeg1AudioRun {
    int end = 0;
    int total = 0;
};

MVmpeg1AudioData* __mvAT_MPEG1_Data(const MVtrack* track);
//! Decodes `count` frames from `first` at `bandwidth` into `buffer`. 0 or -1.
int __mvAT_MPEG1_Decode(MVtrack* track, int first, int count, int bandwidth, void* buffer,
                        MVmpeg1AudioRun* run);
//! Raises "SCANNED_LENGTH"; sets "TRACK_LENGTH". 0, or -1 with 2004.
int __mvAT_MPEG1_SetScannedLength(MVtrack* track, int frames);
int __mvAT_MPEG1_SetLength(MVtrack* track, int frames);
//! The decoding slots.
int __mvAT_MPEG1_ReadFrames(MVtrack* track, int first, int count, uint32_t bufferSize,
                            void* buffer);
int __mvAT_MPEG1_RenderToAudioBuffer(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                                     int direction, uint32_t bufferSize, uint32_t* bytes,
                                     int* frames, void* buffer, DMparams* outParams, int ordinal);

//! The playback read at `speed`: silence before the start and in reverse,
//! the decoder kept in step (and the sound silent) at speeds other than
//! 1.0, and a pre-roll before a jump of more than five seconds. 0 or -1.
int __mvAT_MPEG1_ReadPlay(MVtrack* track, int first, int count, uint32_t bufferSize, void* buffer,
                          int* end, double speed);

#endif
