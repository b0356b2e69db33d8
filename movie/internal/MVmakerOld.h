// The maker's versions 1 and 2 movie files: a 592-byte header of fixed
// fields, one 20-byte record per frame, then each frame's sound followed by
// its image (all numbers big-endian). Read only; a movie read from them is
// saved as version 3.
#ifndef MOVIE_INTERNAL_MVMAKEROLD_H
#define MOVIE_INTERNAL_MVMAKEROLD_H

struct MVmovie;
struct MVstorage;

//! Reads the file on `storage` into a new movie, which takes over the
//! caller's reference to the storage; on failure the reference stays the
//! caller's. `version1` is 1 for version-1 files (sound sizes counted per
//! channel), 0 for version 2. 0, or -1 (2060 records past the file's end,
//! 2012 an unnamed compression code, 2018 no channels or no rate, 2004, or
//! the storage's or a track's error).
int __mvReadVrlOld(MVstorage* storage, int version1, MVmovie** movie);
int __mvReadVrl1(MVstorage* storage, MVmovie** movie);
int __mvReadVrl2(MVstorage* storage, MVmovie** movie);

#endif
