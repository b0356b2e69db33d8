// Types and constants of the movie library's public interface.
#ifndef MOVIE_API_MVTYPES_H
#define MOVIE_API_MVTYPES_H

#include <cstdint>

#include "platform/mediaparams/MediaStatus.h"

//! Handle of a movie or a track: the address of its record, whose first
//! 32-bit word is the kind tag. 0 is no handle.
typedef uintptr_t MVid;

//! A movie's progress function: kind 0 begin, 1 progress, 2 end; a
//! non-zero answer cancels the operation (error 2052).
typedef int (*MVprogressFunc)(MVid movie, int kind, int operation, float fraction,
                              uintptr_t client);

//! Kind tags in the first word of a record.
enum MVrecordkind {
    MV_KIND_MOVIE = 1,
    MV_KIND_TRACK = 2,
    MV_KIND_DIRLIST = 3
};

//! "LOOP_MODE" values.
enum __MVloopmode {
    MV_LOOP_NONE = 0,
    MV_LOOP_CONTINUOUSLY = 1,
    MV_LOOP_SWINGING = 2
};

//! "FILE_FORMAT" values.
enum MVfileformat {
    MV_FORMAT_MAKER_1 = 0,
    MV_FORMAT_MAKER_2 = 1,
    MV_FORMAT_MAKER_3 = 2,
    MV_FORMAT_QT = 3,
    MV_FORMAT_OMFI = 4,
    MV_FORMAT_AVI = 5,
    MV_FORMAT_MPEG1 = 6
};

// The library's own parameter keys, in the same lists as the media keys.
#define MV_FILE_FORMAT "FILE_FORMAT"
#define MV_LOOP_MODE "LOOP_MODE"
#define MV_LOOP_LIMIT "LOOP_LIMIT"
#define MV_TITLE "TITLE"
#define MV_COMMENT "COMMENT"
#define MV_OPTIMIZED "OPTIMIZED"
#define MV_SMPTE_START "SMPTE_START"
#define MV_DEFAULT_VOL "DEFAULT_VOL"
#define MV_TRACK_LENGTH "TRACK_LENGTH"
#define MV_SCANNED_LENGTH "SCANNED_LENGTH"
#define MV_IMAGE_STRIDE "MV_IMAGE_STRIDE"
#define MV_IMAGE_CSIZE "MV_IMAGE_CSIZE"
#define MV_NUM_ATRACKS "MV_NUM_ATRACKS"
#define MV_NUM_ITRACKS "MV_NUM_ITRACKS"
#define MV_DIR_COUNT "DIR_COUNT"

#endif
