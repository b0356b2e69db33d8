// Registry of live records that callers may name by handle. A handle is a
// record's address; it is looked up here before the record is touched, so a
// stale or forged handle is refused (error 2001) instead of dereferenced.
#ifndef MOVIE_INTERNAL_MVHANDLES_H
#define MOVIE_INTERNAL_MVHANDLES_H

#include "movie/api/MVtypes.h"

//! Makes a record known; its first 32-bit word must hold its kind tag.
//! 0, or -1 with error 2004.
int __mvRegisterHandle(const void* record);
//! Forgets a record, before it is freed.
void __mvUnregisterHandle(const void* record);
//! The kind tag of a live record, or 0 for a null or unknown handle.
int __mvHandleKind(MVid handle);

//! The check of every public call that takes a handle: 0 when it names a
//! live record of `kind`, else error 2001 and -1.
int __mvCheckID(MVid handle, int kind);

//! 1 when the handle names a live movie record, else 0.
int __mvIsMovieID(MVid handle);
//! 1 when the handle names a live track record, else 0.
int __mvIsTrackID(MVid handle);

#endif
