// QuickTime movie files: an 'mdat' atom holding the media data and a 'moov'
// atom describing the tracks (all numbers big-endian), or the 'moov' atom
// kept as a resource of the file's resource fork.
#ifndef MOVIE_INTERNAL_MVQUICKTIME_H
#define MOVIE_INTERNAL_MVQUICKTIME_H

#include <cstdint>

#include "platform/mediaparams/MediaParams.h"

struct MVmovie;
struct MVstorage;
struct MVfileSpaceMgr;

//! Reads the movie on `storage` (its 'moov' resource when the resource
//! fork has one, with `resourceId` a particular one unless null or 0) into
//! a new movie, which takes over the caller's reference to the storage; on
//! failure the reference stays the caller's and nothing is left. 0, or -1
//! (2003 not a readable file, 2007 a feature not read, 2004, 2008).
int __mvReadQT(MVstorage* storage, int16_t* resourceId, MVmovie** movie);

//! Saves `movie`: the 'mdat' header at offset 0 and the 'moov' atom after
//! the media data, or the 'moov' resource (__mvWriteRSFork) when the
//! storage's resource fork is open. 0, or -1 (2008 a format the file cannot describe, 2051 data
//! beyond 4 GiB, or the storage's error); the file may hold a part.
int __mvWriteQT(MVmovie* movie, MVstorage* storage, MVfileSpaceMgr* fileSpace);

//! Checks and completes the parameters of a new image track of a QuickTime
//! movie. 0, or -1 with 2019 or 2028.
int __mvCheckImageParamsQT(DMparams* params);

//! True for the entry of raw frames of three bytes a pixel (R, G, B), which
//! are widened as they are read and which the writer cannot describe.
bool __mvQT_IsPackedRGB(const DMparams* params);

//! Widens, in place, a chunk of `chunkBytes` holding one such frame to
//! X, R, G, B (packing 1090); `buffer` has room for the wide frame. Rows
//! may be padded: their length is the chunk's share of each row. 0, or -1
//! with 2003 for a chunk too short for the frame.
int __mvQT_WidenPackedRGB(const DMparams* params, void* buffer, uint32_t chunkBytes);

#endif
