// Public calls on a movie's tracks: the track set, a track's attributes, its
// data-parameter entries, its sample-directory chunks and data storages.
// Unless said otherwise a call checks its handle (2001) and answers 0 / -1,
// or the value asked for / -1 (-1.0 for floats, null for pointers).
#ifndef MOVIE_API_MVTRACKS_H
#define MOVIE_API_MVTRACKS_H

#include <cstdint>

#include "movie/api/MVtypes.h"
#include "platform/mediaparams/MediaParams.h"

//! Adds a track of `medium` (200 image, 201 audio) made from `params`; a
//! copy of its parameters becomes data-parameter entry 0 and it gets the
//! next id. `returnList` (may be null) gets the settings taken. 0, or -1
//! (2001 bad movie, 2010 no such medium, 2008 entry or id).
DMstatus mvAddTrack(MVid movie, int medium, DMparams* params, DMparams* returnList,
                    MVid* track);
int mvGetNumTracks(MVid movie);
//! The first track of the medium in track order; none is 2009.
DMstatus mvFindTrackByMedium(MVid movie, int medium, MVid* track);
//! The track at `index` of the track set; none is 2009.
DMstatus mvFindTrackByIndex(MVid movie, int index, MVid* track);
//! 2006 for a read-only movie.
DMstatus mvRemoveTrack(MVid movie, MVid track);
MVid mvGetTrackMovie(MVid track);
int mvGetTrackId(MVid track);

// Attributes.
int32_t mvGetTrackTimeScale(MVid track);
DMstatus mvSetTrackTimeScale(MVid track, int32_t scale);
int64_t mvGetTrackDuration(MVid track, int32_t scale);
int64_t mvGetTrackOffset(MVid track, int32_t scale);
DMstatus mvSetTrackOffset(MVid track, int64_t offset, int32_t scale);
int mvGetTrackDisplayWidth(MVid track);
int mvGetTrackDisplayHeight(MVid track);
DMstatus mvSetTrackDisplayWidth(MVid track, int width);
DMstatus mvSetTrackDisplayHeight(MVid track, int height);
float mvGetTrackPlayVolume(MVid track);
DMstatus mvSetTrackPlayVolume(MVid track, float volume);
int mvGetTrackEnable(MVid track);
DMstatus mvSetTrackEnable(MVid track, int enable);
int mvGetTrackLayer(MVid track);
DMstatus mvSetTrackLayer(MVid track, int layer);
//! Frames of the track (its medium's count).
int mvGetTrackLength(MVid track);
//! Frames scanned so far (an MPEG-1 track is scanned as it is read).
int mvGetScannedLength(MVid track);
void* mvGetTrackUserData(MVid track);
DMstatus mvSetTrackUserData(MVid track, void* data);

// Data-parameter entries: a handle of no track answers -1 and leaves the
// error number as it was.
int mvGetTrackNumDataParams(MVid track);
//! A copy of `params` as a new entry (an audio track checks its rate); the
//! new index.
int mvAddTrackDataParams(MVid track, DMparams* params);
//! A copy of `params` replaces entry `index` (2045 when none).
DMstatus mvSetTrackDataParams(MVid track, int index, DMparams* params);
//! The entry's elements into the caller's list (2045 when none).
DMstatus mvGetTrackDataParams(MVid track, int index, DMparams* params);

// Sample-directory chunks.
int mvGetTrackNumDataIndex(MVid track);
//! The chunk shown at `time` and the frame within it; -1 and 0 in an empty
//! edit. 2028 for a missing address, 2029 outside the track.
DMstatus mvGetTrackDataIndexAtTime(MVid track, int64_t time, int32_t scale, int* index,
                                   int* frameOffset);
//! 2028 for a bad index.
DMstatus mvGetTrackDataInfo(MVid track, int index, uint32_t* size, int* paramIndex,
                            int* keyFrame, int32_t* frames);
DMstatus mvGetTrackDataOffset(MVid track, int index, int64_t* offset);
//! The chunk's directory start time; the index equal to the chunk count
//! gives the directory's duration; 2045 beyond.
DMstatus mvGetTrackDataFrameOffset(MVid track, int index, int64_t* time);
//! The chunk's bytes; 2044 when the buffer is smaller.
DMstatus mvReadTrackData(MVid track, int index, uint32_t bufferSize, void* buffer);
//! New data written at the movie's write location, shown at `time`.
DMstatus mvInsertTrackData(MVid track, int32_t frames, int64_t time, int64_t duration,
                           int32_t scale, uint32_t size, const void* buffer, int frameType,
                           int paramIndex);
//! Data already at `offset` of the movie file, shown at `time`.
DMstatus mvInsertTrackDataAtOffset(MVid track, int32_t frames, int64_t time, int64_t duration,
                                   int32_t scale, int64_t offset, uint32_t size, int frameType,
                                   int paramIndex);
//! A stretch of the track's own directory, shown at `time`.
DMstatus mvInsertTrackByDataIndex(MVid track, int64_t time, int64_t duration, int32_t scale,
                                  int firstIndex, int firstOffset, int lastIndex,
                                  int lastOffset);

// Storages of a track's data (a handle of no track is 2001).
//! The data reference `index`; `isMovieStorage` 1 when it is the movie's.
DMstatus mvGetTrackStorage(MVid track, int index, MVid* storage, int* isMovieStorage);
//! Adds a storage (null: the movie's own) as a data reference; its index.
DMstatus mvAddTrackStorage(MVid track, MVid storage, int* index);
//! The number of data references (-1 when there are none yet).
DMstatus mvGetTrackNumStorages(MVid track, uint16_t* count);

#endif
