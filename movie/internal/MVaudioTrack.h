// The audio medium (201): creation and slots of an audio track, reading and
// storing sample frames, rendering any stretch of the track into an audio
// buffer, and the sample operations (conversion, mixing, volume, silence).
// Samples of 16 bits are big-endian words; formats 401 two's complement and
// 402 unsigned.
#ifndef MOVIE_INTERNAL_MVAUDIOTRACK_H
#define MOVIE_INTERNAL_MVAUDIOTRACK_H

#include <cstdint>

#include "platform/mediaparams/MediaParams.h"

struct MVtrack;

//! The creator of medium 201. 0, or -1 (2018 bad settings, 2004).
int __mvAT_Create(DMparams* params, DMparams* returnList, MVtrack* track);
//! Copies "SMPTE_START", "DEFAULT_VOL" and the user parameters.
int __mvAT_SetParams(MVtrack* track, DMparams* params, DMparams* returnList);
//! 0 when the rate equals that of data entry 0, else 2055.
int __mvAT_CheckRateParam(MVtrack* track, DMparams* params);
int __mvAT_IsMPEG1(const MVtrack* track);
//! Marks a data entry whose samples are stored little-endian (the library's
//! are big-endian). The mark is one of the entry's settings, so it goes
//! wherever the entry's chunks are copied; their samples are swapped as
//! each chunk is read.
constexpr const char* MV_AUDIO_LITTLE_ENDIAN = "MV_AUDIO_LITTLE_ENDIAN";
//! Marks every data entry of the track as stored little-endian.
void __mvAT_SetLittleEndian(MVtrack* track);
//! Whether a data entry's samples are stored little-endian.
bool __mvAT_IsLittleEndian(const DMparams* entry);
//! Reverses the bytes of each sample (of the entry's width) of `size`
//! bytes: little-endian samples to big-endian and back.
void __mvAT_SwapSampleBytes(void* bytes, uint32_t size, const DMparams* entry);
//! Bytes per sample frame; -1 for a null track.
int __mvAT_GetFrameSize(const MVtrack* track);
int64_t __mvAT_FrameNumToDirTime(MVtrack* track, int frame);

//! Frames `first` on, in two's complement (2011 outside the track).
int __mvAT_Read2scompAudio(MVtrack* track, int first, int count, uint32_t bufferSize, void* buffer);
//! The playback read: outside the track `end` becomes 1 and nothing is read.
int __mvAT_Read2scompAudioPlay(MVtrack* track, int first, int count, uint32_t bufferSize,
                               void* buffer, int* end, void* playback);
//! The stretch of the track at the time into the buffer (direction 0
//! forward, 1 backward), in `outParams`' format or each chunk's own;
//! ordinal 1 writes, 2 and up add with saturation.
int __mvAT_RenderToAudioBuffer(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                               int direction, uint32_t bufferSize, uint32_t* bytes, int* frames,
                               void* buffer, DMparams* outParams, int ordinal);

// Sample operations.
//! Grows `buffer` to `needed` zeroed bytes (contents not kept); 2004.
int __mvAT_EnsureBuffer(uint32_t* capacity, uint32_t needed, void** buffer);
//! One run of source frames into `output` (room `outputSize` from the
//! run's start, `outputUsed` of it taken): gain, format, width, channels
//! and rate converted, then written, reversed or added.
int __mvAT_ConvertFrames(const void* source, void* output, uint32_t outputSize, uint32_t outputUsed,
                         uint32_t sourceBytes, uint32_t* outBytes, int direction,
                         const DMparams* sourceParams, const DMparams* outParams, int ordinal,
                         float gain, void** scratchA, void** scratchB, uint32_t* capacityA,
                         uint32_t* capacityB);
//! In place, by a gain (single precision, truncated, no saturation).
int __mvAT_ScaleBuffer(void* buffer, int frames, const DMparams* params, float gain);
//! The silence of `duration` in `scale` (0x7F / 0x7FFF for unsigned
//! samples, zeros otherwise); ordinal 2 and up writes nothing.
int __mvAT_FillSilentFrames(MVtrack* track, int64_t duration, int32_t scale, void* buffer,
                            uint32_t bufferSize, uint32_t* bytes, int* frames,
                            const DMparams* outParams, int ordinal);
//! 1 when format, width, channels and rate are the same.
int __mvAT_CompareParams(const DMparams* a, const DMparams* b);
//! Two's complement to unsigned and back, in place; -1 above 16 bits.
int __mvAT_FlipSampleSigns(void* buffer, int frames, int width, int channels);

// Left to the MPEG-1 reader (a file of its own).
//! The MPEG-1 audio medium's creator (format-6 movies).
int __mvAT_MPEG1_Create(DMparams* params, DMparams* returnList, MVtrack* track);

#endif
