// Edits and reads of one track. A successful edit ends with a structural
// change notice to the movie and the track's Update slot.
#ifndef MOVIE_INTERNAL_MVTRACKEDITS_H
#define MOVIE_INTERNAL_MVTRACKEDITS_H

#include <cstdint>

#include "platform/mediaparams/MediaParams.h"

struct MVmovie;
struct MVtrack;

// Reading and deleting (MVtrackEdit.cpp).
int __mvT_ReadFrames(MVtrack* track, int first, int count, uint32_t bufferSize, void* buffer);
int __mvT_ReadFramesAtTime(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                           uint32_t bufferSize, void* buffer, int* frames, uint32_t* bytes);
int __mvT_DeleteFrames(MVtrack* track, int first, int count);
int __mvT_DeleteFramesAtTime(MVtrack* track, int64_t time, int64_t duration, int32_t scale);
int __mvT_InsertGapAtTime(MVtrack* track, int64_t time, int64_t duration, int32_t scale);
int __mvT_ScaleFramesAtTime(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                            float factor);
float __mvT_GetScaleAtTime(MVtrack* track, int64_t time, int32_t scale);

// Inserting (MVtrackInsert.cpp).
int __mvT_InsertFrames(MVtrack* track, int first, int count, const void* buffer);
int __mvT_InsertFramesAtTime(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                             const void* buffer, uint32_t bufferSize, DMparams* params,
                             int paramIndex);
//! New data written at the write location, shown at `time`.
int __mvT_InsertData(MVtrack* track, int32_t frames, int64_t time, int64_t duration,
                     int32_t scale, uint32_t size, const void* buffer, int frameType,
                     int paramIndex);
//! Data already in the movie file at `offset`, shown at `time`.
int __mvT_InsertDataAtOffset(MVtrack* track, int32_t frames, int64_t time, int64_t duration,
                             int32_t scale, int64_t offset, uint32_t size, int frameType,
                             int paramIndex);
//! The stretch from (first chunk, frame) to (last chunk, frame) of the
//! track's own directory, played within `duration` at `time`.
int __mvT_InsertByDataIndex(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                            int firstIndex, int firstOffset, int lastIndex, int lastOffset);

// Copying (MVtrackCopy.cpp).
int __mvT_CopyFramesAtTime(MVtrack* source, int64_t time, int64_t duration, int32_t scale,
                           MVtrack* destination, int64_t destinationTime,
                           int32_t destinationScale, int reference);
//! Reports on `a`, and on `b` when it is another movie. 0, or -1 with 2052.
int __mvT_CopyProgress(MVmovie* a, MVmovie* b, int kind, float fraction);

#endif
