// Where a movie's new media data goes in its file: the write location (end
// of the data, on an 8-byte boundary), the size to restore when an edited
// movie is dropped unsaved, and room-making at the front of the file for
// writers that put their header and directories there.
#ifndef MOVIE_INTERNAL_MVFILESPACEMGR_H
#define MOVIE_INTERNAL_MVFILESPACEMGR_H

#include <cstdint>

struct MVmovie;
struct MVstorage;

struct MVfileSpaceMgr {
    MVstorage* _storage;    //!< the movie's; not owned
    MVmovie* _movie;        //!< the owner
    int64_t _restoreSize;   //!< bytes the file goes back to when dropped unsaved
    int64_t _writeLocation; //!< where the next data goes; a multiple of 8
};

//! A manager with write location and restore size 0. 0, or -1 with 2004.
int __mvFM_Create(MVmovie* movie, MVstorage* storage, MVfileSpaceMgr** manager);
//! Frees the record. 0.
int __mvFM_Destroy(MVfileSpaceMgr* manager);

//! Where new data goes.
int64_t __mvFM_GetLocationToWrite(const MVfileSpaceMgr* manager);
//! Stores `location` rounded up to a multiple of 8. 0.
int __mvFM_SetLocationToWrite(MVfileSpaceMgr* manager, int64_t location);
//! The write location: the length of the file's data.
int64_t __mvFM_FileLength(const MVfileSpaceMgr* manager);
//! The storage.
MVstorage* __mvFM_Storage(const MVfileSpaceMgr* manager);

//! Hands out `size` bytes at the write location and moves it past them
//! (rounded up to 8). 0, or -1 with 2008 for a size of 0.
int __mvFM_Alloc(MVfileSpaceMgr* manager, uint32_t size, int64_t* offset);
//! Remembers the size to restore and makes it the write location. 0.
int __mvFM_SetRestoreFileSize(MVfileSpaceMgr* manager, int64_t size);
//! Truncates a writable storage to the restore size; otherwise nothing.
//! 0 or -1.
int __mvFM_RestoreFile(MVfileSpaceMgr* manager);
//! Copies `size` bytes of the storage from one offset to another (the two
//! ranges may overlap). 0, or -1 (2004, or the storage's error).
int __mvFM_CopyData(MVfileSpaceMgr* manager, int64_t from, int64_t to, int64_t size);
//! Frees the first `needed` bytes of the file of media data: the blocks in
//! the way move behind the data and every directory follows them. 0 or -1.
int __mvFM_EnsureDirSpace(MVfileSpaceMgr* manager, uint32_t needed);

#endif
