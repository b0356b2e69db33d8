// A track's sample directory: the chunks of its media data as they lie in
// storage, each a run of frames at a 64-bit offset in one of the track's data
// references, with its size, frame type, directory-time duration and the
// data-parameter entry that describes its format. Queries walk from a cursor
// that remembers the last chunk visited, so sequential access is constant
// time; every query moves it.
#ifndef MOVIE_INTERNAL_MVDIRLIST_H
#define MOVIE_INTERNAL_MVDIRLIST_H

#include <cstdint>

#include "platform/mediaparams/MediaParams.h"

struct MVtrack;
struct MVstorage;
struct MVfileSpaceMgr;

//! One chunk.
struct MVdirEntry {
    int32_t _frames;
    int64_t _offset;      //!< bytes into its data reference
    uint32_t _size;       //!< bytes
    int32_t _paramIndex;  //!< data-parameter entry
    int32_t _frameType;   //!< 1 key frame
    int64_t _duration;    //!< directory time of the whole chunk
    int32_t _dataRef;     //!< data reference index
};

//! Storages the chunks lie in; each holds one count of its storage.
struct MVdataRefs {
    int32_t _room;
    int32_t _count;
    int32_t _active;
    MVstorage** _storages;
};

//! A parameter that tells one data format from another.
struct MVdataParamsKey {
    const char* _name;
    int32_t _type;  //!< 0 enumeration, 1 integer, 2 string, 3 float
};

struct MVdirList {
    int32_t _kind;  //!< MV_KIND_DIRLIST
    MVtrack* _track;
    MVdirEntry* _entries;
    int32_t _cursor;  //!< chunk under the cursor, 0 to count
    int32_t _room;
    int32_t _count;
    MVfileSpaceMgr* _fileSpace;
    DMparams** _params;  //!< data-parameter entries, owned
    int32_t _paramCount;
    int32_t _paramRoom;
    int32_t _cursorFrame;  //!< frames before the cursor
    int32_t _totalFrames;
    int64_t _cursorTime;  //!< directory time where the cursor chunk starts
    int64_t _duration;
    int64_t _timeScale;
    MVdataRefs* _refs;  //!< made on first use
    int32_t _keyCount;
    const MVdataParamsKey* _keys;  //!< the medium's static table
};

//! Block table record: one chunk's place in the file.
struct MVblock {
    int64_t _offset;
    uint32_t _size;
    uint32_t _owner;  //!< left to the table's user
};

// Creation and cursor (MVdirList.cpp).
int __mvDL_Create(MVtrack* track, MVdirList** list, MVfileSpaceMgr* fileSpace, int32_t timeScale,
                  const MVdataParamsKey* keys, int keyCount);
int __mvDL_Destroy(MVdirList* list);
int __mvDL_SeekToBeginning(MVdirList* list);
int __mvDL_SeekToEnd(MVdirList* list);
//! An index in [0, count] (count: the end). 0, or -1 with 2045.
int __mvDL_SeekToIndex(MVdirList* list, int index);
int __mvDL_SeekToFrame(MVdirList* list, int32_t frame);
int __mvDL_SeekToTime(MVdirList* list, int64_t time);
int __mvDL_GetNumDataIndex(const MVdirList* list);
int32_t __mvDL_TotalFrames(const MVdirList* list);
int64_t __mvDL_GetDuration(const MVdirList* list);
int64_t __mvDL_GetTimeScale(const MVdirList* list);
int __mvDL_SetTimeScale(MVdirList* list, int64_t scale);
MVtrack* __mvDL_GetTrack(const MVdirList* list);
uint32_t __mvDL_GetCurrentFrameSize(const MVdirList* list);
int __mvDL_CalcNumKeyFrames(const MVdirList* list);
int __mvDL_IsConstantDuration(const MVdirList* list);

// Queries at a time and by index (MVdirListQuery.cpp).
int __mvDL_TimeToDataIndex(MVdirList* list, int64_t time);
int32_t __mvDL_TimeToSampleNum(MVdirList* list, int64_t time);
int __mvDL_GetDataParamsIndexAtTime(MVdirList* list, int64_t time, int* index);
int __mvDL_GetDataSizeAtTime(MVdirList* list, int64_t time, uint32_t* size);
int __mvDL_GetDataParamsAtTime(MVdirList* list, int64_t time, DMparams* params);
int __mvDL_GetSampleDurationAtTime(MVdirList* list, int64_t time, int64_t* duration);
int __mvDL_IsKeyFrameAtTime(MVdirList* list, int64_t time);
int __mvDL_FrameTypeAtTime(MVdirList* list, int64_t time);
int __mvDL_DirEntry(const MVdirList* list, int index, int64_t* offset, uint32_t* size,
                    int32_t* frames, int64_t* duration);
int __mvDL_GetDataInfo(const MVdirList* list, int index, uint32_t* size, int* paramIndex,
                       int* keyFlag, int32_t* frames);
int __mvDL_GetDataOffset(const MVdirList* list, int index, int64_t* offset);
int __mvDL_DataIsKeyFrame(const MVdirList* list, int index);
int64_t __mvDL_DataIndexToTime(MVdirList* list, int index);
int64_t __mvDL_DataIndexToFrame(MVdirList* list, int index);
int __mvDL_ReadData(MVdirList* list, int index, uint32_t bufferSize, void* buffer);

// Boundaries (MVdirListBoundary.cpp): direction 0 forward, 1 backward.
int __mvDL_GetSampleBoundary(MVdirList* list, int64_t time, int direction, int64_t* boundary);
int __mvDL_GetKeySampleBoundary(MVdirList* list, int64_t time, int direction, int64_t* boundary);
int __mvDL_GetTrackDataBoundary(MVdirList* list, int64_t time, int direction, int64_t* boundary);
//! Type 0 sample, 1 key sample, 2 chunk; another type is 2039.
int __mvDL_GetBoundary(MVdirList* list, int64_t time, int direction, int type, int64_t* boundary);

// Data-parameter entries (MVdirListParams.cpp).
int __mvDL_AddDataParamsEntry(MVdirList* list, DMparams* params);
int __mvDL_SetDataParamsEntry(MVdirList* list, int index, DMparams* params);
int __mvDL_GetNumDataParams(const MVdirList* list);
DMparams* __mvDL_GetDataParamsByIndex(const MVdirList* list, int index);
int __mvDL_HasDataParamsKeys(const MVdirList* list, const DMparams* params);
int __mvDL_SameDataParams(const MVdirList* list, const DMparams* a, const DMparams* b);

// Appending chunks (MVdirListAppend.cpp).
int __mvDL_InitDirEntry(MVdirList* list, int32_t frames, int64_t offset, uint32_t size,
                        int paramIndex, int frameType, int64_t duration, int dataRef);
int __mvDL_AddSamples(MVdirList* list, int32_t frames, uint32_t size, const void* data,
                      int paramIndex, int frameType, int64_t duration, int64_t* startTime);
int __mvDL_AddSampleReferences(MVdirList* list, int32_t frames, int64_t offset, uint32_t size,
                               int paramIndex, int frameType, int64_t sampleDuration,
                               int64_t* startTime);
int __mvDL_AppendData(MVdirList* list, int32_t frames, uint32_t size, const void* data,
                      int paramIndex, int frameType, int64_t duration, int dataRef);
int __mvDL_ExtendLastDirEntry(MVdirList* list, int64_t duration);

// Data references (MVdirListRefs.cpp).
int __mvDL_AddDataRef(MVdirList* list, int byName, MVstorage* storage, const char* name);
int __mvDL_GetDataRef(MVdirList* list, int index, MVstorage** storage, int* isMovieStorage);
int __mvDL_GetDataRefCnt(const MVdirList* list, int16_t* count);
int __mvDL_GetActiveDataRefIndex(const MVtrack* track);
MVstorage* __mvDL_GetMovieStorage(const MVdirList* list);
MVstorage* __mvDL_GetStorageOfIndex(const MVdirList* list, int index);
int __mvDL_FindDataRef(const MVdirList* list, const MVstorage* storage);
int __mvDL_EnsureMovieDataRef(MVdirList* list);
void __mvDL_FreeDataRefs(MVdirList* list);

// Block table and copies between lists (MVdirListCopy.cpp).
int __mvDL_FillOutBlockTable(const MVdirList* list, MVblock** table, int first, int* room,
                             int* added);
//! Shifts by `delta` every chunk whose offset lies in [from, to). 0.
int __mvDL_InformBlockMovie(MVdirList* list, int64_t from, int64_t to, int64_t delta);
int __mvDL_CopyParamsBetweenDirLists(const MVdirList* source, MVdirList* destination,
                                     const int32_t* selection, int32_t* map);
int __mvDL_CopyDirListWithoutCopyingData(MVdirList* source, MVdirList* destination,
                                         const int32_t* selection);
int __mvDL_CopyDirListAndCopyData(MVdirList* source, MVdirList* destination,
                                  const int32_t* selection);

#endif
