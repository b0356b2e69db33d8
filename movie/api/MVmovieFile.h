// Public calls that bring a movie into being or end it: testing whether
// bytes hold a movie, opening, creating, writing, closing, and the calls on
// a storage of their own (resource forks, Finder information).
#ifndef MOVIE_API_MVMOVIEFILE_H
#define MOVIE_API_MVMOVIEFILE_H

#include <cstdint>

#include "movie/api/MVtypes.h"
#include "platform/mediaparams/MediaParams.h"

//! Open-mode word of mvOpenFile: bits 0-15 the system open flags, this bit
//! switches the MPEG-1 prescan off, the mask holds its audio bandwidth code.
constexpr int MV_MPEG1_NO_PRESCAN = 0x10000;
constexpr int MV_MPEG1_AUDIO_BANDWIDTH_MASK = 0x60000;

//! 1 when the named file, the descriptor (from its current offset) or the
//! memory block holds a movie of a known format, else 0 with the error set.
int mvIsMovieFile(const char* name);
int mvIsMovieFD(int fd);
int mvIsMovieMem(void* block, uint32_t size);
//! 1 read only, 0 writable, -1 with 2001 for no movie.
int mvIsReadOnly(MVid movie);

//! Identify the format and read the movie; 0, or -1 (2003 no known format,
//! the storage's or the reader's error). The descriptor is not closed.
DMstatus mvOpenFile(const char* name, int mode, MVid* movie);
DMstatus mvOpenFD(int fd, MVid* movie);
DMstatus mvOpenMem(void* block, uint32_t size, MVid* movie);
//! A storage of mvOpenStorageFromFile, owned by the movie from then on;
//! `resourceId` (may be null) chooses and returns the QuickTime resource.
DMstatus mvOpenMovieFromStorage(MVid storage, int16_t* resourceId, MVid* movie);

//! A new empty movie from `params` (see mvSetMovieDefaults); `returnList`
//! (may be null) gets the accepted settings. mvCreateFile checks the
//! settings before it creates or empties the file. 0, or -1 (2020 bad
//! settings, 2027 MPEG-1, the storage's error).
DMstatus mvCreateFile(const char* name, DMparams* params, DMparams* returnList, MVid* movie);
DMstatus mvCreateFD(int fd, DMparams* params, DMparams* returnList, MVid* movie);
DMstatus mvCreateMem(void* block, uint32_t size, DMparams* params, DMparams* returnList,
                     MVid* movie);
DMstatus mvCreateDummy(DMparams* params, DMparams* returnList, MVid* movie);
DMstatus mvCreateFromStorage(MVid storage, DMparams* params, DMparams* returnList, MVid* movie);

//! Saves a modified movie in its "FILE_FORMAT". 0 or -1.
DMstatus mvWrite(MVid movie);
//! Closes the playback instance, writes, then frees the movie and its
//! storage; a failed write leaves the movie open. 0 or -1.
DMstatus mvClose(MVid movie);
//! Closes the playback instance and frees the movie without writing.
DMstatus mvDestroyMovie(MVid movie);

//! A file storage (low 16 bits of `mode`) for the calls below.
DMstatus mvOpenStorageFromFile(const char* name, int mode, MVid* storage);
//! Closes the storage's resource fork, if open. 0.
DMstatus mvCloseStorageFile(MVid storage);
//! The file's Finder type and creator codes. 0 or -1 (2008 not a file).
DMstatus mvSetHFSInfo(MVid storage, uint32_t type, uint32_t creator);
//! Mode 0 or 1: the movie atom into the resource fork as 'moov' `*id`
//! named `name` (mode 1 with no name: no name); mode 2: the data fork
//! only. `storage` (MVid)-1 is the movie's own. 0 or -1 (2028 bad mode).
DMstatus mvWriteResource(MVid movie, MVid storage, int16_t* id, const char* name, int mode);

//! Nothing is needed to set up QuickTime support.
void mvInitQuickTime(void);

#endif
