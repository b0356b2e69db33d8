// Public calls that edit and read a track's frames and times, edit a whole
// movie, and copy frames between tracks. Each checks its handle (2001) and
// answers 0 or -1 unless said otherwise; a successful edit marks the movie
// structurally changed.
#ifndef MOVIE_API_MVEDITS_H
#define MOVIE_API_MVEDITS_H

#include <cstdint>

#include "movie/api/MVtypes.h"
#include "platform/mediaparams/MediaParams.h"

// One track (a medium without the method is 2037).
//! Deletes `count` frames from frame `first`. 2006 for a read-only movie.
DMstatus mvDeleteFrames(MVid track, int first, int count);
DMstatus mvDeleteFramesAtTime(MVid track, int64_t time, int64_t duration, int32_t scale);
//! `count` frames from `buffer` inserted at frame `first`; 2044 when the
//! buffer is smaller than that many frames.
DMstatus mvInsertFrames(MVid track, int first, int count, uint32_t bufferSize,
                        const void* buffer);
DMstatus mvInsertFramesAtTime(MVid track, int64_t time, int64_t duration, int32_t scale,
                              const void* buffer, uint32_t bufferSize, DMparams* params,
                              int option);
//! An empty edit of `duration` at `time`.
DMstatus mvInsertTrackGapAtTime(MVid track, int64_t time, int64_t duration, int32_t scale);
DMstatus mvScaleFramesAtTime(MVid track, int64_t time, int64_t duration, int32_t scale,
                             float factor);
//! The rate factor in force at `time`; -1.0 on failure.
float mvGetTrackScaleAtTime(MVid track, int64_t time, int32_t scale);
//! Copies a time range into another (or the same) track; `reference`
//! makes a copy between movies refer to the source's data.
DMstatus mvCopyFramesAtTime(MVid source, int64_t time, int64_t duration, int32_t scale,
                            MVid destination, int64_t destinationTime, int32_t destinationScale,
                            int reference);

// A whole movie: every track, or only enabled ones when `enabledOnly`.
DMstatus mvDeleteMovieAtTime(MVid movie, int64_t time, int64_t duration, int32_t scale,
                             int enabledOnly);
DMstatus mvInsertMovieGapAtTime(MVid movie, int64_t time, int64_t duration, int32_t scale,
                                int enabledOnly);
DMstatus mvScaleMovieAtTime(MVid movie, int64_t time, int64_t duration, int32_t scale,
                            float factor, int enabledOnly);
DMstatus mvCopyMovieAtTime(MVid source, int64_t time, int64_t duration, int32_t scale,
                           MVid destination, int64_t destinationTime, int32_t destinationScale,
                           int reference, int enabledOnly);
//! The function told about long edits of the movie, with its client word.
DMstatus mvSetMovieProgressFunc(MVid movie, MVprogressFunc func, uintptr_t client);

// Frames and compressed images.
//! `count` decoded frames from frame `first`; 2044 (nothing written) when
//! the buffer cannot hold them.
DMstatus mvReadFrames(MVid track, int first, int count, uint32_t bufferSize, void* buffer);
//! Bytes of the frame's compressed data (0 for MPEG-1 video).
int mvGetCompressedImageSize(MVid track, int frame);
//! The frame's compressed bytes; MPEG-1 video refuses with 2027.
DMstatus mvReadCompressedImage(MVid track, int frame, uint32_t bufferSize, void* buffer);
//! One compressed frame inserted at frame `frame`'s time.
DMstatus mvInsertCompressedImage(MVid track, int frame, uint32_t size, const void* buffer);
//! Copies frames to another track: compressed as they are between image
//! tracks of equal settings, else decoded in batches of about 100000 bytes
//! (2014 when the frame sizes differ, before anything is inserted).
DMstatus mvPasteFrames(MVid source, int first, int count, MVid destination,
                       int destinationFrame);
//! The frame of `target` at the time of `frame` of `source`, rounded to
//! the nearest; beyond the target's length: the length and 2011.
DMstatus mvMapBetweenTracks(MVid source, MVid target, int frame, int* result);

#endif
