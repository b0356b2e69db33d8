// Storage objects: reference-counted byte stores behind movie files and data
// references, with an optional two-window read cache and resource fork.
#ifndef MOVIE_INTERNAL_MVSTORAGE_H
#define MOVIE_INTERNAL_MVSTORAGE_H

#include <cstdint>
#include <mutex>
#include <string>

#include "movie/api/MVtypes.h"
#include "movie/internal/MVaccessMethod.h"
#include "movie/internal/MVresourceFork.h"

//! Storage kinds (the record's first word).
enum MVstorageKind {
    MV_STORAGE_FD = 5,
    MV_STORAGE_FILE = 6,
    MV_STORAGE_MEM = 7,
    MV_STORAGE_DUMMY = 8,
    MV_STORAGE_OMFI = 9
};

//! Size of each read-cache window.
constexpr int64_t MV_CACHE_WINDOW = 131072;

//! Passed to __mvS_SetStorageRptr to only ask for the fork.
#define MV_RFORK_QUERY (reinterpret_cast<MVresourceFork*>(~uintptr_t(0)))

//! How the resource name that writes go to is recorded.
enum class MVresNameState { Keep, NoName, Text };

struct MVstorage {
    int32_t _kind;                 //!< MVstorageKind; first word, as in every handle record
    int32_t _mode;                 //!< 0 read only, 1 write only, 2 read and write
    std::mutex* _lock;             //!< positioned-read lock; none for memory and dummy
    int32_t _refCount;             //!< holders; the last release frees the storage
    int32_t _cacheOn;              //!< the read cache serves positioned reads
    unsigned char* _windowA;       //!< first cache window (MV_CACHE_WINDOW bytes)
    int64_t _windowAPos;           //!< file position of window A's first byte
    int64_t _windowALen;           //!< bytes of window A that hold file data
    unsigned char* _windowB;       //!< second cache window, right after A
    int64_t _windowBPos;           //!< file position of window B's first byte
    int64_t _windowBLen;           //!< bytes of window B that hold file data
    void* _methodHandle;           //!< what the access method's open returned
    std::string _name;             //!< file name (named-file and OMF storages)
    MVresourceFork* _rfork;        //!< open resource fork, or null
    uint32_t _resType;             //!< four-character code of the resource written to
    int16_t _resId;                //!< id of that resource
    MVresNameState _resNameState;  //!< how the resource name is set on writes
    std::string _resName;          //!< the name when _resNameState is Text
    const char* _methodName;       //!< owned by the access-method table
    MVamOpenFn _open;
    MVamCloseFn _close;
    MVamLseekFn _lseek;
    MVamReadFn _read;
    MVamWriteFn _write;
    MVamFcntlFn _fcntl;
    MVamFtruncateFn _ftruncate;
    MVamMultiFn _multi;
    int32_t _framePos;  //!< OMF storages: the frame the next read or write addresses
    void* _userData;    //!< OMF storages: the toolkit binding
};

//! Creators: 0 and the new storage (count 1) through the last argument, or -1.
int __mvS_CreateWithFile(const char* name, int flags, MVstorage** storage);
int __mvS_CreateWithFD(int fd, int mode, MVstorage** storage);
int __mvS_CreateWithMem(void* buffer, uint32_t size, MVstorage** storage);
int __mvS_CreateWithDummy(MVstorage** storage);
int __mvS_CreateWithOMFI(const char* name, int mode, MVstorage** storage);

//! One holder less; the last release frees everything.
void __mvS_Destroy(MVstorage* storage);
//! One more holder. 0.
int __mvS_IncrStorageRefCnt(MVstorage* storage);
//! Same as __mvS_Destroy. 0.
int __mvS_DecrStorageRefCnt(MVstorage* storage);

//! Moves the position; `result` (may be null) gets the new one. 0 or -1.
int __mvS_Seek(MVstorage* storage, int64_t offset, int whence, int64_t* result);
//! Reads exactly `count` bytes at the position. 0 or -1.
int __mvS_Read(MVstorage* storage, void* buffer, int count);
//! Reads `count` bytes at `offset` as one locked step, through the cache. 0 or -1.
int __mvS_SeeknRead(MVstorage* storage, int64_t offset, void* buffer, int count);
//! Writes `count` bytes (into the open resource fork's resource, if any). 0 or -1.
int __mvS_Write(MVstorage* storage, const void* buffer, int count);
//! Writes `count` bytes at the position of the data fork, even while a
//! resource fork is open: where frame data and file headers go. 0 or -1.
int __mvS_WriteData(MVstorage* storage, const void* buffer, int count);
//! Sets the length. 0 or -1.
int __mvS_Truncate(MVstorage* storage, int64_t length);
//! Turns the read cache on (1) or off (other values). 0 or -1.
int __mvS_CacheFile(MVstorage* storage, int on);
//! The access mode: 0 read only, 1 write only, 2 read and write.
int __mvS_FileMode(const MVstorage* storage);
//! True when the storage's access method reaches its bytes through a system
//! descriptor ("local" and "FD"): what the read cache and copies inside the
//! kernel need.
bool __mvS_MethodHasDescriptor(const MVstorage* storage);
//! With size 0 the name's length plus one; else copies at most size - 1
//! characters and a terminator, answering the bytes copied.
int __mvS_GetStorageFname(const MVstorage* storage, int size, char* buffer);
//! The OMF binding of the storage, or null.
void* __mvS_GetUserData(const MVstorage* storage);
//! The storage named by a public handle; unknown or null: error 2001, -1.
int __mvS_Find(MVid id, MVstorage** storage);
//! The storage as a public handle; null storage: error 2008, (MVid)-1.
MVid __mvS_ST_id(MVstorage* storage);

//! Resource-fork calls of named-file storages.
int __mvS_OpenRSFork(MVstorage* storage, int flags);
int __mvS_ReadRSFork(MVstorage* storage, int16_t* id, MVstorage** memory, void** buffer);
int __mvS_Fork_Has_moov(MVstorage* storage);
MVresourceFork* __mvS_Dual_Fork(const MVstorage* storage);
MVresourceFork* __mvS_SetStorageRptr(MVstorage* storage, MVresourceFork* fork);
void __mvS_SetRForkInfo(MVstorage* storage, uint32_t type, int16_t id, const char* name);
int __mvS_SetFinderInfo(MVstorage* storage, uint32_t type, uint32_t creator);
void __mvS_CloseRFork(MVstorage* storage);

//! Four-character code from text ('moov').
constexpr uint32_t MV_FOURCC(char a, char b, char c, char d)
{
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) |
           (uint32_t(uint8_t(c)) << 8) | uint32_t(uint8_t(d));
}

#endif
