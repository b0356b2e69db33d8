// The movie record behind a movie handle: parameters, storage and file
// space, the track set, times and time scale, playback settings, matrix and
// view rectangle, and the bookkeeping for saving and for progress.
#ifndef MOVIE_INTERNAL_MVMOVIE_H
#define MOVIE_INTERNAL_MVMOVIE_H

#include <cstdint>

#include "movie/api/MVtypes.h"
#include "platform/mediaparams/MediaParams.h"

struct MVstorage;
struct MVfileSpaceMgr;
struct MVindexSet;
struct MVtrack;
struct MVoffscreen;

struct MVmovie {
    int32_t _kind;  //!< MV_KIND_MOVIE
    DMparams* _params;
    MVstorage* _storage;  //!< one reference held
    MVfileSpaceMgr* _fileSpace;
    MVindexSet* _tracks;
    int32_t _dirSize;  //!< bytes of header and directories at the file's start
    int32_t _modified;
    int32_t _prescan;
    int32_t _audioBandwidth;
    int32_t _fileFormat;  //!< "FILE_FORMAT" at creation
    int32_t _readOnly;
    int64_t _currentTime;  //!< these six in the movie's time scale
    int64_t _galleryTime;
    int64_t _selectionStart;
    int64_t _selectionDuration;
    int64_t _previewStart;
    int64_t _previewDuration;
    int32_t _timeScale;  //!< 0 until the first track sets it
    float _playVolume;
    double _playSpeed;  //!< the sign is the direction
    int32_t _audioEnable;
    float _matrix[3][3];
    int32_t _rect[4];  //!< view rectangle x0, y0, x1, y1; all -1 unset
    int32_t _nextTrackId;
    int32_t _maxLayer;
    int32_t _minLayer;
    MVprogressFunc _progressFunc;
    uintptr_t _progressClient;
    int32_t _currentOp;
    float* _progressFractions;
    float* _progressShares;
    int32_t _progressDepth;
    int32_t _progressRoom;
    uintptr_t _userData;
    MVoffscreen* _offscreen;  //!< image-buffer drawing, made on first use
};

//! Change notice kinds.
enum MVchangeKind { MV_CHANGE_ATTRIBUTES = 10, MV_CHANGE_STRUCTURE = 11 };

// Creation, destruction, notices (MVmovie.cpp).
int __mvMV_Create(MVstorage* storage, DMparams* params, DMparams* returnList, MVmovie** movie);
int __mvMV_InitDone(MVmovie* movie);
int __mvMV_Destroy(MVmovie* movie);
int __mvMV_Find(MVid handle, MVmovie** movie);
void __mvMV_NeedsUpdate(MVmovie* movie, int kind);
//! Refreshes the playback instance bound to a movie after a structural
//! change; playback installs it when it starts, none before.
typedef void (*MVplaybackRefresh)(MVmovie* movie);
void __mvMV_SetPlaybackRefresh(MVplaybackRefresh refresh);

// Parameters and flags (MVmovieParams.cpp).
DMparams* __mvMV_GetParams(MVmovie* movie);
int __mvMV_SetParams(MVmovie* movie, DMparams* params, DMparams* returnList);
int __mvMV_CheckCreateParams(const DMparams* params);
int __mvMV_CheckParams(const DMparams* params);
int __mvMV_IsMPEG1(const MVmovie* movie);
int __mvMV_SetReadOnly(MVmovie* movie);
int __mvMV_IsReadOnly(const MVmovie* movie);
int __mvMV_SetDirSize(MVmovie* movie, int32_t size);
int __mvMV_SetPrescan(MVmovie* movie, int prescan);
int __mvMV_GetPrescan(const MVmovie* movie);
int __mvMV_SetAudioBandwidth(MVmovie* movie, int bandwidth);
int __mvMV_GetAudioBandwidth(const MVmovie* movie);
MVstorage* __mvMV_GetMovieStorage(const MVmovie* movie);
int __mvMV_GetMovieFormat(const MVmovie* movie);
int __mvMV_GetNextTrackId(const MVmovie* movie);
int __mvMV_SetNextTrackId(MVmovie* movie, int id);
int __mvMV_GetMaxLayer(const MVmovie* movie);
int __mvMV_SetLayerBound(MVmovie* movie, int layer);
int __mvMV_SetPlayVolume(MVmovie* movie, float volume);
float __mvMV_GetPlayVolume(const MVmovie* movie);
int __mvMV_SetEnableAudio(MVmovie* movie, int enable);
int __mvMV_GetEnableAudio(const MVmovie* movie);
int __mvMV_SetPlaySpeed(MVmovie* movie, double speed);
double __mvMV_GetPlaySpeed(const MVmovie* movie);

// Track set (MVmovieTracks.cpp).
int __mvMV_AddTrack(MVmovie* movie, int medium, DMparams* params, DMparams* returnList,
                    MVtrack** track);
int __mvMV_RemoveTrack(MVmovie* movie, MVtrack* track);
int __mvMV_GetNumTracks(const MVmovie* movie);
int __mvMV_FindTrackByIndex(const MVmovie* movie, int index, MVtrack** track);
int __mvMV_FindTrackByMedium(const MVmovie* movie, int medium, MVtrack** track);

// Times (MVmovieTime.cpp), kept in the movie's scale.
int64_t __mvMV_GetCurrentTime(const MVmovie* movie, int32_t scale);
int64_t __mvMV_GetGalleryTime(const MVmovie* movie, int32_t scale);
int __mvMV_SetCurrentTime(MVmovie* movie, int64_t time, int32_t scale);
int __mvMV_SetGalleryTime(MVmovie* movie, int64_t time, int32_t scale);
int __mvMV_SetSelectionTime(MVmovie* movie, int64_t start, int64_t duration, int32_t scale);
int __mvMV_SetPreviewTime(MVmovie* movie, int64_t start, int64_t duration, int32_t scale);
int __mvMV_GetSelectionTime(const MVmovie* movie, int64_t* start, int64_t* duration,
                            int32_t scale);
int __mvMV_GetPreviewTime(const MVmovie* movie, int64_t* start, int64_t* duration, int32_t scale);
int32_t __mvMV_GetTimeScale(const MVmovie* movie);
int __mvMV_SetTimeScale(MVmovie* movie, int32_t scale);
int64_t __mvMV_GetDuration(const MVmovie* movie, int32_t scale);

// Matrix and rectangles (MVmovieRect.cpp); rectangles are {x0, y0, x1, y1}.
int __mvMV_GetMatrix2d(const MVmovie* movie, float matrix[3][3]);
int __mvMV_SetMatrix2d(MVmovie* movie, const float matrix[3][3]);
int __mvMV_SetMatrix2dIdentity(MVmovie* movie);
int __mvMV_GetRect(const MVmovie* movie, int32_t rect[4]);
int __mvMV_SetRect(MVmovie* movie, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
//! The tracks' rectangles joined and placed by the movie matrix; a movie
//! without tracks has {0, 0, 0, 0}. 0.
int __mvMV_GetBoundingRect(MVmovie* movie, int32_t rect[4]);
//! In place: x = trunc(m02 + x m00), y = trunc(m12 + y m11). 0.
int __mvMV_TransformRect(int32_t rect[4], const float matrix[3][3]);

#endif
