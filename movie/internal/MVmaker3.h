// The maker's version-3 movie files: the library's native format, which the
// maker's versions 1 and 2 are saved as too. A file holds a parameter block
// for the movie and for each track, a directory of 16-byte records per
// track, and the sample data (all numbers big-endian).
#ifndef MOVIE_INTERNAL_MVMAKER3_H
#define MOVIE_INTERNAL_MVMAKER3_H

#include "platform/mediaparams/MediaParams.h"

struct MVmovie;
struct MVstorage;
struct MVfileSpaceMgr;

//! Reads the file on `storage` into a new movie, which takes over the
//! caller's reference to the storage; on failure the reference stays the
//! caller's and nothing of the movie is left. 0, or -1 (2003 not a version-3
//! file, 2060 corrupt, 2004, 2010, or the storage's or a medium's error).
int __mvReadVrl3(MVstorage* storage, MVmovie** movie);

//! Saves `movie`: its headers and directories at the start of `storage`,
//! the sample data moved out of their way through `fileSpace`. 0, or -1
//! (2054 a movie the format cannot hold as it stands: more than one image
//! or audio track, more than one data format in a track, a moved or
//! scaled track, an empty edit or a start offset; 2051 data beyond 4 GiB).
int __mvWriteVrl3(MVmovie* movie, MVstorage* storage, MVfileSpaceMgr* fileSpace);

//! Checks and completes the parameters of a new image track. 0, or -1 with
//! 2019.
int __mvCheckImageParamsVrl3(DMparams* params);

#endif
