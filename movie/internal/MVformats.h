// Identifying the format of a storage's bytes, the reader of each format
// code, and the common steps of every open and create call.
#ifndef MOVIE_INTERNAL_MVFORMATS_H
#define MOVIE_INTERNAL_MVFORMATS_H

#include <cstdint>

#include "platform/mediaparams/MediaParams.h"

struct MVmovie;
struct MVstorage;

// Probes in the order __mvIdentifyFormat asks them (an earlier one wins);
// each seeks to offset 0 first, and one that cannot read answers 0.
//! 1 when the storage works through the OMF toolkit and it takes the file.
int __mvIsOMFIFile(MVstorage* storage);
//! 1 for a 'moov' resource in the fork, or 'moov' / 'mdat' at bytes 4-7 or
//! after up to 16 leading atoms ('ftyp' of brand 'qt  ' first, 'wide',
//! 'free', 'skip').
int __mvIsQTFile(MVstorage* storage);
//! 1 for 'MOVI' or 0x00010400 followed by 16-bit 1, 16-bit 2, 32-bit 3.
int __mvIsVrl1File(MVstorage* storage);
int __mvIsVrl2File(MVstorage* storage);
int __mvIsVrl3File(MVstorage* storage);
//! 1 for a pack start or a sequence header at offset 0.
int __mvIsMPEG1File(MVstorage* storage);
//! 1 for 'RIFF' .... 'AVI '.
int __mvIsAviFile(MVstorage* storage);
//! The format code of the storage's bytes, or -1 with 2003.
int __mvIdentifyFormat(MVstorage* storage);

//! A format's reader: a new movie that takes over the caller's storage
//! reference on success. `resourceId` reaches the QuickTime reader only,
//! `mode` (the open-mode word) the MPEG-1 reader only.
typedef int (*MVmovieReader)(MVstorage* storage, int16_t* resourceId, int mode,
                             MVmovie** movie);
//! Replaces the reader of a format code; answers the one it replaced.
MVmovieReader __mvSetReader(int format, MVmovieReader reader);

//! Identifies and reads. 0, or -1 (2003 unknown or not yet readable
//! format, the reader's error); on failure the storage stays the caller's.
int __mvOpenMovieWithStorage(MVstorage* storage, int16_t* resourceId, int mode,
                             MVmovie** movie);
//! The checks of a creation list before anything is made: 2027 with its
//! detail for MPEG-1, 2020 for missing or bad movie keys. 0 or -1.
int __mvCheckCreateParams(DMparams* params);
//! A new empty movie on the storage, which it takes over on success. 0 or -1.
int __mvCreateMovieWithStorage(MVstorage* storage, DMparams* params, DMparams* returnList,
                               MVmovie** movie);

//! Writes the movie's atoms into the storage's resource fork under the
//! recorded type, id and name. 0 or -1.
int __mvWriteRSFork(MVmovie* movie, MVstorage* storage);
//! The same into the movie's own storage; little-endian sound the movie
//! atom cannot describe is first copied into the data fork swapped (with
//! the data of other files, as a save does), and put back on failure.
int __mvWriteOwnRSFork(MVmovie* movie);

#endif
