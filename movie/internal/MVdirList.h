// A track's sample directory: the chunks of its media data as they lie in
// storage, each a run of frames at a 64-bit offset in one of the track's data
// references, with its size, frame type, directory-time duration and the
// data-parameter entry that describes its format. Queries walk from a cursor
// that remembers the last chunk visited, so sequential access is constant
// time; every query moves it.
#ifndef MOVIE_INTERNAL_MVDIRLIST_H
#define MOVIE_INTERNAL_MVDIRLIST_H

#include <cstdint>
#include <vector>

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
//! A list of `track` in the movie's file space; data reference 0 is the
//! movie's storage except in QuickTime movies. 0, or -1 (2028, 2004).
int __mvDL_Create(MVtrack* track, MVdirList** list, MVfileSpaceMgr* fileSpace, int32_t timeScale,
                  const MVdataParamsKey* keys, int keyCount);
//! Frees the entries, the data-parameter entries and the references. 0.
int __mvDL_Destroy(MVdirList* list);
int __mvDL_SeekToBeginning(MVdirList* list);
int __mvDL_SeekToEnd(MVdirList* list);
//! An index in [0, count] (count: the end). 0, or -1 with 2045.
int __mvDL_SeekToIndex(MVdirList* list, int index);
int __mvDL_SeekToFrame(MVdirList* list, int32_t frame);
//! Moves the cursor to the chunk holding `time` (count at or past the end).
int __mvDL_SeekToTime(MVdirList* list, int64_t time);
int __mvDL_GetNumDataIndex(const MVdirList* list);
int32_t __mvDL_TotalFrames(const MVdirList* list);
int64_t __mvDL_GetDuration(const MVdirList* list);
int64_t __mvDL_GetTimeScale(const MVdirList* list);
int __mvDL_SetTimeScale(MVdirList* list, int64_t scale);
MVtrack* __mvDL_GetTrack(const MVdirList* list);
uint32_t __mvDL_GetCurrentFrameSize(const MVdirList* list);
int __mvDL_CalcNumKeyFrames(const MVdirList* list);
//! 1 when every chunk's frames last as long as the first chunk's.
int __mvDL_IsConstantDuration(const MVdirList* list);

// Queries at a time and by index (MVdirListQuery.cpp). A time past the last
// chunk holds no chunk: 2029.
//! The chunk holding `time`: count at or past the end, -1 for a negative time.
int __mvDL_TimeToDataIndex(MVdirList* list, int64_t time);
//! The frame holding `time`; the total frame count at or past the end.
int32_t __mvDL_TimeToSampleNum(MVdirList* list, int64_t time);
int __mvDL_GetDataParamsIndexAtTime(MVdirList* list, int64_t time, int* index);
int __mvDL_GetDataSizeAtTime(MVdirList* list, int64_t time, uint32_t* size);
int __mvDL_GetDataParamsAtTime(MVdirList* list, int64_t time, DMparams* params);
int __mvDL_GetSampleDurationAtTime(MVdirList* list, int64_t time, int64_t* duration);
int __mvDL_IsKeyFrameAtTime(MVdirList* list, int64_t time);
int __mvDL_FrameTypeAtTime(MVdirList* list, int64_t time);
//! A chunk's place and length; 2045 outside [0, count).
int __mvDL_DirEntry(const MVdirList* list, int index, int64_t* offset, uint32_t* size,
                    int32_t* frames, int64_t* duration);
//! A chunk's size, entry, key flag and frames; 2028 outside [0, count).
int __mvDL_GetDataInfo(const MVdirList* list, int index, uint32_t* size, int* paramIndex,
                       int* keyFlag, int32_t* frames);
int __mvDL_GetDataOffset(const MVdirList* list, int index, int64_t* offset);
int __mvDL_DataIsKeyFrame(const MVdirList* list, int index);
//! Where chunk `index` starts (count: the end); -1 with 2045.
int64_t __mvDL_DataIndexToTime(MVdirList* list, int index);
int64_t __mvDL_DataIndexToFrame(MVdirList* list, int index);
//! A chunk's bytes from its data reference; 2044 for a short buffer.
int __mvDL_ReadData(MVdirList* list, int index, uint32_t bufferSize, void* buffer);

// Boundaries (MVdirListBoundary.cpp): direction 0 forward, 1 backward.
int __mvDL_GetSampleBoundary(MVdirList* list, int64_t time, int direction, int64_t* boundary);
int __mvDL_GetKeySampleBoundary(MVdirList* list, int64_t time, int direction, int64_t* boundary);
int __mvDL_GetTrackDataBoundary(MVdirList* list, int64_t time, int direction, int64_t* boundary);
//! Type 0 sample, 1 key sample, 2 chunk; another type is 2039.
int __mvDL_GetBoundary(MVdirList* list, int64_t time, int direction, int type, int64_t* boundary);

// Data-parameter entries (MVdirListParams.cpp).
//! Takes ownership of `params`, which must hold every key of the key list;
//! the new index, or -1 (2028, 2004).
int __mvDL_AddDataParamsEntry(MVdirList* list, DMparams* params);
//! Puts `params` in place of entry `index`; the caller frees the old one.
int __mvDL_SetDataParamsEntry(MVdirList* list, int index, DMparams* params);
int __mvDL_GetNumDataParams(const MVdirList* list);
DMparams* __mvDL_GetDataParamsByIndex(const MVdirList* list, int index);
int __mvDL_HasDataParamsKeys(const MVdirList* list, const DMparams* params);
//! 1 when two entries agree on the key list (floats as whole numbers).
int __mvDL_SameDataParams(const MVdirList* list, const DMparams* a, const DMparams* b);
//! True when every entry describes the samples alike once saved: in a
//! movie that stores sound big-endian only, entries that differ only in
//! byte order are alike.
bool __mvDL_OneStoredFormat(const MVdirList* list);

// Appending chunks (MVdirListAppend.cpp).
//! Appends a chunk of data already stored; the write location moves past
//! it. 2028 for an entry that does not exist.
int __mvDL_InitDirEntry(MVdirList* list, int32_t frames, int64_t offset, uint32_t size,
                        int paramIndex, int frameType, int64_t duration, int dataRef);
//! Writes `data` at the write location and appends its chunk (frame type
//! masked to two bits); entry 0 is made from the track's parameters when
//! there is none. The chunk's start through `startTime`.
int __mvDL_AddSamples(MVdirList* list, int32_t frames, uint32_t size, const void* data,
                      int paramIndex, int frameType, int64_t duration, int64_t* startTime);
//! Appends `frames` frames of `sampleDuration` each, already at `offset`.
int __mvDL_AddSampleReferences(MVdirList* list, int32_t frames, int64_t offset, uint32_t size,
                               int paramIndex, int frameType, int64_t sampleDuration,
                               int64_t* startTime);
//! Writes and appends one chunk through reference `dataRef`.
int __mvDL_AppendData(MVdirList* list, int32_t frames, uint32_t size, const void* data,
                      int paramIndex, int frameType, int64_t duration, int dataRef);
//! Lengthens the last chunk; 2008 for an empty list.
int __mvDL_ExtendLastDirEntry(MVdirList* list, int64_t duration);

// Data references (MVdirListRefs.cpp).
//! Adds a storage (one more count) or, `byName`, one opened on `name`;
//! its index, or -1.
int __mvDL_AddDataRef(MVdirList* list, int byName, MVstorage* storage, const char* name);
//! Reference `index` and whether it is the movie's own storage; -1 without
//! an error when the list has no references.
int __mvDL_GetDataRef(MVdirList* list, int index, MVstorage** storage, int* isMovieStorage);
int __mvDL_GetDataRefCnt(const MVdirList* list, int16_t* count);
int __mvDL_GetActiveDataRefIndex(const MVtrack* track);
MVstorage* __mvDL_GetMovieStorage(const MVdirList* list);
MVstorage* __mvDL_GetStorageOfIndex(const MVdirList* list, int index);
int __mvDL_FindDataRef(const MVdirList* list, const MVstorage* storage);
//! The active reference, made from the movie's storage when there is none.
int __mvDL_EnsureMovieDataRef(MVdirList* list);
void __mvDL_FreeDataRefs(MVdirList* list);

// Block table and copies between lists (MVdirListCopy.cpp).
//! One record per chunk of the movie's own file from slot `first` on; the
//! table doubles when full.
int __mvDL_FillOutBlockTable(const MVdirList* list, MVblock** table, int first, int* room,
                             int* added);
//! Shifts by `delta` every chunk of the movie's own file whose offset lies
//! in [from, to). 0.
int __mvDL_InformBlockMovie(MVdirList* list, int64_t from, int64_t to, int64_t delta);
//! `map` (one per source entry): the destination entry each used source
//! entry became (an equal one or a new copy), -1 for unused ones. With
//! `withData` (the chunks' bytes are copied too), little-endian sound
//! entries become big-endian ones where the destination stores only those.
int __mvDL_CopyParamsBetweenDirLists(const MVdirList* source, MVdirList* destination,
                                     const int32_t* selection, int32_t* map, bool withData);
//! Appends the chunks whose `selection` is not negative, in source order,
//! with durations in the destination's scale (at least 1 unit each); the
//! first refers to the source's data, the second writes a copy.
int __mvDL_CopyDirListWithoutCopyingData(MVdirList* source, MVdirList* destination,
                                         const int32_t* selection);
int __mvDL_CopyDirListAndCopyData(MVdirList* source, MVdirList* destination,
                                  const int32_t* selection);
//! Copies every chunk that lies in another file to the write location of
//! the movie's own file and refers to it there; in a movie that stores
//! sound big-endian only, little-endian sound's chunks too, swapped, and
//! their data entries then describe big-endian samples. 0, or -1.
int __mvDL_CopyDataIntoMovieFile(MVdirList* list);

//! A list whose chunks lie in more than one file, or in another file than
//! its active data reference names, or that holds little-endian sound its
//! movie cannot describe, has that data copied into the movie file, which
//! becomes its active reference: one reference then describes every
//! chunk. 0, or -1.
int __mvDL_GatherData(MVdirList* list);
//! True when the list holds little-endian sound its movie cannot describe.
bool __mvDL_HoldsSoundToSwap(const MVdirList* list);

//! Where a list's chunks lie, kept to put back when a save that copied or
//! moved data for them fails.
struct MVdirPlaces {
    MVdirList* _list;
    std::vector<MVdirEntry> _entries;
    int32_t _active;
    std::vector<bool> _littleEndian;  //!< per data entry
};
MVdirPlaces __mvDL_SavePlaces(MVdirList* list);
void __mvDL_RestorePlaces(const MVdirPlaces& places);

#endif
