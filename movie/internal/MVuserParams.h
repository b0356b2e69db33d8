// Registry of user-parameter names and the parameter copying that the movie
// and track parameter setters share.
#ifndef MOVIE_INTERNAL_MVUSERPARAMS_H
#define MOVIE_INTERNAL_MVUSERPARAMS_H

#include "platform/mediaparams/MediaParams.h"

//! Registers a name (a copy); a name already present is accepted unchanged.
//! 0, or -1 with error 2004.
int __mvUP_Add(const char* name);
//! 1 when the name is registered (case-sensitive), else 0.
int __mvUP_Present(const char* name);
//! The type test of __mvUP_CopyParam: 0 when `source` lacks `key` or holds
//! it with element type `type`, else error 2025 with the key as detail, -1.
int __mvUP_CheckValue(const char* key, int type, const DMparams* source);
//! Copies `key` from `source` into `first` and `second` (each when not null)
//! after the type test; a source without the key copies nothing. 0 or -1.
int __mvUP_CopyParam(const char* key, int type, const DMparams* source, DMparams* first,
                     DMparams* second);
//! Copies every registered user parameter of `source` in source order;
//! a non-text value is error 2024 with the key as detail. 0 or -1.
int __mvUP_SetUserParams(const DMparams* source, DMparams* first, DMparams* second);

#endif
