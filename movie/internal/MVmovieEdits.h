// Work across a movie's tracks: movie-wide edits, the block table with the
// notice that blocks moved, progress layers, and saving.
#ifndef MOVIE_INTERNAL_MVMOVIEEDITS_H
#define MOVIE_INTERNAL_MVMOVIEEDITS_H

#include <cstdint>

#include "movie/api/MVtypes.h"

struct MVmovie;
struct MVstorage;
struct MVfileSpaceMgr;
struct MVblock;

// Movie-wide edits (MVmovieEdit.cpp): each stops at the first failing track;
// `enabledOnly` skips disabled tracks.
int __mvMV_DeleteAtTime(MVmovie* movie, int64_t time, int64_t duration, int32_t scale,
                        int enabledOnly);
int __mvMV_ScaleAtTime(MVmovie* movie, int64_t time, int64_t duration, int32_t scale,
                       float factor, int enabledOnly);
int __mvMV_InsertGapAtTime(MVmovie* movie, int64_t time, int64_t duration, int32_t scale,
                           int enabledOnly);
int __mvMV_CopyAtTime(MVmovie* source, int64_t time, int64_t duration, int32_t scale,
                      MVmovie* destination, int64_t destinationTime, int32_t destinationScale,
                      int reference, int enabledOnly);

// Block table (MVmovieBlocks.cpp).
//! Every track's chunks as (offset, size), sorted. 0 with the table (the
//! caller frees it with free()), or -1 with null and 0.
int __mvMV_ConstructBlockTable(MVmovie* movie, MVblock** table, int* count);
//! Offset, then size (unsigned), ascending.
int __mvMV_CompareBlocks(const void* a, const void* b);
//! Shifts every chunk whose offset lies in [start, start + size). 0 or -1.
int __mvMV_InformBlockMove(MVmovie* movie, int64_t start, int64_t size, int64_t shift);

// Progress (MVmovieProgress.cpp); kinds 0 begin, 1 progress, 2 end.
int __mvMV_SetProgFunc(MVmovie* movie, MVprogressFunc func, uintptr_t client);
int __mvMV_SetCurrentOp(MVmovie* movie, int operation);
//! What the public copies do first: operation 0, one layer of share 1.0.
int __mvMV_ResetProgress(MVmovie* movie);
int __mvMV_MakeProgressLayer(MVmovie* movie, float share);
//! 0, or -1 (2052 cancelled, 2004).
int __mvMV_UpdateProgress(MVmovie* movie, int kind, float fraction);

// Saving (MVmovieWrite.cpp).
//! A format's writer: the movie, its storage and file-space manager.
typedef int (*MVmovieWriter)(MVmovie* movie, MVstorage* storage, MVfileSpaceMgr* fileSpace);
//! Replaces the writer of a format code; answers the one it replaced.
MVmovieWriter __mvMV_SetWriter(int format, MVmovieWriter writer);
//! Writes a modified movie in its format and records the restore size.
//! 0, or -1 (2051 for a format that cannot be written; the writer's error).
int __mvMV_Write(MVmovie* movie);

#endif
