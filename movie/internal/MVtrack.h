// The track record and the medium-independent track layer: creation and
// destruction, attributes, times in the caller's, the track's and the
// directory's scales, boundaries, and directory and data-parameter entries.
// Everything medium-specific goes through the media method slots.
#ifndef MOVIE_INTERNAL_MVTRACK_H
#define MOVIE_INTERNAL_MVTRACK_H

#include <cstdint>

#include "movie/internal/MVtrackMedia.h"

struct MVmovie;
struct MVstorage;
struct MVfileSpaceMgr;
struct MVdirList;
struct MVeditList;

struct MVtrack {
    int32_t _kind;    //!< MV_KIND_TRACK
    int32_t _id;      //!< 0 until assigned
    int32_t _medium;  //!< -1 until the creator sets 200 or 201
    MVmovie* _movie;
    MVstorage* _storage;
    MVfileSpaceMgr* _fileSpace;
    MVdirList* _dirList;    //!< freed by the Destroy slot
    MVeditList* _editList;  //!< freed by the track layer
    int32_t _readOnly;
    DMparams* _params;  //!< freed by the Destroy slot
    float _matrix[3][3];  //!< [0][0], [1][1] scale; [0][2], [1][2] translate
    int32_t _layer;
    int32_t _enable;
    int32_t _displayWidth;   //!< pixels
    int32_t _displayHeight;  //!< pixels
    float _playVolume;       //!< 0.0 to 1.0
    uintptr_t _userData;
    void* pTrackMediaData;  //!< the medium's own record
    MVtrackMediaMethods _methods;
};

// Creation and attributes (MVtrack.cpp).
//! A track of `medium` made by its creator, with an edit list in the
//! preferred scale; gives a movie without a scale the track's. A failed
//! creation leaves nothing (null through `track`). 0, or -1 (2010, 2004).
int __mvT_Create(MVmovie* movie, MVstorage* storage, MVfileSpaceMgr* fileSpace, int medium,
                 DMparams* params, DMparams* returnList, MVtrack** track);
//! Frees the edit list, notifies the movie, and lets the Destroy slot free
//! the rest; its result.
int __mvT_Destroy(MVtrack* track);
int __mvT_CreateDirectory(MVtrack* track, int medium, DMparams* params, DMparams* returnList);
int __mvT_GetMedium(const MVtrack* track);
MVmovie* __mvT_GetMovie(const MVtrack* track);
MVdirList* __mvT_DirList(const MVtrack* track);
MVeditList* __mvT_EditList(const MVtrack* track);
DMparams* __mvT_GetParams(MVtrack* track);
int __mvT_SetTrackId(MVtrack* track, int id);
int __mvT_GetTrackId(const MVtrack* track);
//! The movie's next id, which then moves on; -1 without a movie.
int __mvT_AssignTrackId(MVtrack* track);
//! Also widens the movie's layer bounds.
int __mvT_SetLayer(MVtrack* track, int layer);
int __mvT_GetLayer(const MVtrack* track);
int __mvT_SetEnable(MVtrack* track, int enable);
int __mvT_GetEnable(const MVtrack* track);
int __mvT_SetDisplayWidth(MVtrack* track, int width);
int __mvT_SetDisplayHeight(MVtrack* track, int height);
int __mvT_GetDisplayWidth(const MVtrack* track);
int __mvT_GetDisplayHeight(const MVtrack* track);
//! 0.0 to 1.0, else 2045 and the old volume stays.
int __mvT_SetPlayVolume(MVtrack* track, float volume);
float __mvT_GetPlayVolume(const MVtrack* track);
int __mvT_SetMatrix2d(MVtrack* track, const float matrix[3][3]);
int __mvT_GetMatrix2d(const MVtrack* track, float matrix[3][3]);
int __mvT_SetMatrix2dIdentity(MVtrack* track);
uintptr_t __mvT_GetUserData(const MVtrack* track);
int __mvT_SetUserData(MVtrack* track, uintptr_t data);
//! {x0, y0, x1, y1}: the display size placed by the matrix. 0.
int __mvT_GetBoundingRect(const MVtrack* track, int32_t rect[4]);

// Times (MVtrackTime.cpp).
int32_t __mvT_GetTimeScale(const MVtrack* track);
//! The directory's and the edit list's scale; nothing is converted.
int __mvT_SetTimeScale(MVtrack* track, int32_t scale);
int32_t __mvT_GetMovieTimeScale(const MVtrack* track);
int32_t __mvT_GetPreferredTimeScale(MVtrack* track);
//! The edit list's duration in `scale`; 0 while the list has no scale.
int64_t __mvT_GetDuration(const MVtrack* track, int32_t scale);
//! A count of frames truncated toward zero and held to an int (NaN is 0): a
//! rate or time from a file may count more frames than an int holds.
int __mvT_WholeFrames(double count);
//! One edit of `duration` showing the directory from 0; -1 (no error) when
//! the list has edits already.
int __mvT_SetDuration(MVtrack* track, int64_t duration, int32_t scale);
int64_t __mvT_GetOffset(const MVtrack* track, int32_t scale);
int __mvT_SetOffset(MVtrack* track, int64_t offset, int32_t scale);
//! The track time where `frame` starts (the rate from the GetRate slot).
int64_t __mvT_GetTrackTime(MVtrack* track, int frame);
//! The directory time shown at `time`; -1 in an empty edit.
int64_t __mvT_GetDirectoryTime(MVtrack* track, int64_t time, int32_t scale);
int64_t __mvT_ElDurToDirDur(const MVtrack* track, int64_t duration);
//! A read track's first edit, showing its whole directory (single
//! precision); nothing when it has edits or no data. 0 or -1.
int __mvT_InitEditList(MVtrack* track);
int __mvT_ScaleWholeTrack(MVtrack* track, int operation, int32_t n);

// Boundaries (MVtrackBoundary.cpp): direction 0 forward, 1 backward; kind 0
// frame, 1 key frame, 2 data chunk, 3 edit.
//! The boundary of `kind` next to `time`, in `scale`; 2029 outside the
//! track, 2039 for an unknown kind.
int __mvT_GetBoundary(MVtrack* track, int64_t time, int32_t scale, int direction, int kind,
                      int64_t* boundary);
//! Frame (0) or chunk (2) boundary, never beyond the edit holding `time`.
int __mvT_FindBoundary(MVtrack* track, int64_t time, int32_t scale, int direction, int kind,
                       int64_t* boundary);
//! The chunk and the frame in it shown at `time`; -1 and 0 in an empty edit.
int __mvT_GetDataChunkOffset(MVtrack* track, int64_t time, int32_t scale, int* index,
                             int* frameOffset);

// Directory and data-parameter entries, media dispatch (MVtrackData.cpp).
int __mvT_IsKeyFrame(MVtrack* track, int frame);
int __mvT_FrameTypeAtTime(MVtrack* track, int64_t time, int32_t scale);
int __mvT_TimeToDataIndex(MVtrack* track, int64_t time, int32_t scale);
int __mvT_GetNumDataIndex(const MVtrack* track);
int __mvT_GetDataInfo(const MVtrack* track, int index, uint32_t* size, int* paramIndex,
                      int* keyFlag, int32_t* frames);
int __mvT_GetDataOffset(const MVtrack* track, int index, int64_t* offset);
int __mvT_ReadData(MVtrack* track, int index, uint32_t bufferSize, void* buffer);
//! A size of 0 adds nothing; else the InitDirEntry slot.
int __mvT_InitDirEntry(MVtrack* track, int64_t offset, uint32_t size);
int __mvT_GetNumDataParamsEntry(const MVtrack* track);
//! After the medium's check, a copy of `params` as a new entry; its index.
int __mvT_AddDataParamsEntry(MVtrack* track, DMparams* params);
//! A copy of `params` replaces entry `index` (2045 when none).
int __mvT_SetDataParamsEntry(MVtrack* track, int index, DMparams* params);
int __mvT_GetDataParamsEntry(MVtrack* track, int index, DMparams* params);
//! "TRACK_LENGTH" (and, with prescan, "SCANNED_LENGTH") from the directory.
int __mvT_UpdateLength(MVtrack* track);
double __mvT_GetRate(MVtrack* track);
int __mvT_GetLength(MVtrack* track);
int __mvT_GetScannedLength(MVtrack* track);
int __mvT_SetParams(MVtrack* track, DMparams* params, DMparams* returnList);
int __mvT_RenderToGL(MVtrack* track, int64_t time, int32_t scale);
int __mvT_RenderToGLPlay(MVtrack* track, int64_t time, int32_t scale);
int __mvT_RenderToAudioBuffer(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                              int direction, uint32_t bufferSize, uint32_t* bytes, int* frames,
                              void* buffer, DMparams* outParams, int ordinal);
int __mvT_GetRenderMethods(MVtrack* track, const int** methods);
int __mvT_Update(MVtrack* track);

#endif
