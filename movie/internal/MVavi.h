// AVI movie files: a RIFF form of stream headers, a 'movi' list of data
// chunks and an 'idx1' index (all numbers little-endian). Read only.
#ifndef MOVIE_INTERNAL_MVAVI_H
#define MOVIE_INTERNAL_MVAVI_H

struct MVmovie;
struct MVstorage;
struct MVfileSpaceMgr;

//! Reads the movie on `storage` into a new read-only movie, which takes
//! over the caller's reference to the storage; on failure the reference
//! stays the caller's. 0, or -1 (2003 not a readable file, 2057 a stream
//! format not read, 2018 a sound format without channels or rate, 2004).
int __mvReadAvi(MVstorage* storage, MVmovie** movie);

//! AVI movies are not written: -1 with 2051, and the movie stays modified.
int __mvWriteAvi(MVmovie* movie, MVstorage* storage, MVfileSpaceMgr* fileSpace);

#endif
