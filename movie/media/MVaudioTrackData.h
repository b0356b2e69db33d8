// The audio medium's record of one track and what its files share.
#ifndef MOVIE_MEDIA_MVAUDIOTRACKDATA_H
#define MOVIE_MEDIA_MVAUDIOTRACKDATA_H

#include <cstdint>

#include "platform/mediaparams/AudioParams.h"

struct MVtrack;

struct MVaudioTrackData {
    int32_t _frameSize;  //!< bytes per frame of the track's own settings
    int32_t _format;
    int32_t _width;
    int32_t _channels;
    void* _chunk;  //!< the last chunk read from the directory
    uint32_t _chunkCapacity;
    int32_t _chunkIndex;  //!< -1 when none
    uint32_t _chunkSize;
    DMparams* _chunkParams;  //!< its data entry, owned by the directory list
    void* _scratchA;         //!< volume-scaled source samples
    void* _scratchB;         //!< converted samples before reversing or mixing
    uint32_t _capacityA;
    uint32_t _capacityB;
};

MVaudioTrackData* __mvAT_Data(const MVtrack* track);
//! "DM_AUDIO_RATE" of the track's settings.
double __mvAT_GetRate(MVtrack* track);
//! Frames in the track.
int __mvAT_GetLength(MVtrack* track);
//! The InsertFrames, InsertFramesAtTime and InitDirEntry slots.
int __mvAT_InsertFrames(MVtrack* track, int first, int count, const void* frames);
int __mvAT_InsertFramesAtTime(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                              const void* buffer, uint32_t bytes, DMparams* params, int entry);
int __mvAT_InitDirEntry(MVtrack* track, int64_t offset, uint32_t size);
//! The ReadFramesAtTime slot: a forward render in each chunk's own format.
int __mvAT_ReadFramesAtTime(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                            uint32_t bufferSize, void* buffer, int* frames, uint32_t* bytes);

#endif
