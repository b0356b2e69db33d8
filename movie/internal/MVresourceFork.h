// Macintosh resource forks and Finder information, kept in side files beside
// a movie: D/.HSResource/N (or D/%N) holds the fork, bare or inside an
// AppleSingle/AppleDouble container, and D/.HSancillary holds one 300-byte
// Finder-information record per file of D. Side files are reached through
// the access method of the movie's storage (always the last argument).
#ifndef MOVIE_INTERNAL_MVRESOURCEFORK_H
#define MOVIE_INTERNAL_MVRESOURCEFORK_H

#include <cstdint>
#include <string>
#include <vector>

struct MVstorage;

//! Resource name argument that removes a name (null keeps it).
#define MV_RS_NONAME (reinterpret_cast<const char*>(~uintptr_t(0)))
//! __mvputrsent modes.
constexpr int MV_RS_REPLACE = 256;
constexpr int MV_RS_APPEND = 8;
constexpr int MV_RS_MARK_DIRTY = -1;
//! Id that asks __mvputrsent for a new one.
constexpr int16_t MV_RS_NEW_ID = -32768;
//! Size of a Finder-information record.
constexpr int MV_ANCILLARY_RECORD_SIZE = 300;

//! One resource as handed to callers.
struct MVresourceEntry {
    uint32_t _type;      //!< four-character code
    int16_t _id;         //!< resource id
    int32_t _size;       //!< data length in bytes
    int32_t _nameLength; //!< name length plus one, or -1 without a name
};

//! Finder-information record, kept as its 300 file bytes.
struct MVancillaryRecord {
    unsigned char _bytes[MV_ANCILLARY_RECORD_SIZE];
};

//! Field access of a Finder-information record (big-endian codes).
uint32_t __mvAI_GetType(const MVancillaryRecord* record);
uint32_t __mvAI_GetCreator(const MVancillaryRecord* record);
void __mvAI_SetType(MVancillaryRecord* record, uint32_t type);
void __mvAI_SetCreator(MVancillaryRecord* record, uint32_t creator);
//! The long name (offset 254, at most 31 characters), and setting it.
std::string __mvAI_GetLongName(const MVancillaryRecord* record);
void __mvAI_SetLongName(MVancillaryRecord* record, const char* name);

//! A resource of the fork in memory.
struct MVresourceRef {
    bool _hasName;
    std::string _name;
    int64_t _fileOffset;               //!< side-file position of its length word; -1 when none
    uint32_t _length;                  //!< data length
    bool _loaded;                      //!< _data holds the data
    std::vector<unsigned char> _data;  //!< the data, once read or set
    unsigned char _reserved[4];
    int16_t _id;
    uint8_t _attributes;
};

//! All resources of one type, newest additions first.
struct MVresourceType {
    uint32_t _code;
    int16_t _highestId;
    int32_t _nameTotal;  //!< bytes of its names, one extra per name
    std::vector<MVresourceRef> _refs;
};

//! One entry of an AppleSingle/AppleDouble container.
struct MVasdEntry {
    uint32_t _id;
    uint32_t _offset;
    uint32_t _length;
    std::vector<unsigned char> _bytes;  //!< read for every entry but the fork
};

//! An open resource fork.
struct MVresourceFork {
    void* _handle;                 //!< side file, from the access method's open
    std::string _path;             //!< the side file's name
    int _flags;                    //!< open flags of the side file
    bool _dirty;                   //!< changed since read or written back
    bool _container;               //!< the fork sits inside a container (read only)
    int64_t _base;                 //!< side-file position of the fork
    unsigned char _asdHeader[26];  //!< container header as read
    std::vector<MVasdEntry> _asdEntries;
    std::string _dir;              //!< directory part of the movie's name
    std::string _leaf;             //!< last component of the movie's name
    uint32_t _header[4];           //!< data offset, map offset, data length, map length
    std::vector<unsigned char> _map;
    uint16_t _attributes;
    std::vector<MVresourceType> _types;
    size_t _iterType;              //!< iteration point: type index
    size_t _iterRef;               //!< iteration point: reference index within it
};

//! Opens the fork of movie file `name`; null when it has none or it is unreadable.
MVresourceFork* __mvopenrs(const char* name, int flags, MVstorage* storage);
//! Writes back when `write` and dirty, frees the fork, closes the side file.
int __mvendrsent(MVresourceFork* fork, int write, MVstorage* storage);
//! The next resource of the iteration. 0, or -1 after the last.
int __mvgetrsent(MVresourceFork* fork, MVresourceEntry* entry);
//! Restarts the iteration. 0.
int __mvsetrsent(MVresourceFork* fork);
//! Copies at most `size` data bytes (and the name) of the entry's resource:
//! the bytes copied, or -1.
int __mvreadrsdata(MVresourceFork* fork, const MVresourceEntry* entry, void* buffer, int size,
                   char* name, int length, MVstorage* storage);
//! Adds or changes the entry's resource (mode MV_RS_REPLACE, MV_RS_APPEND or
//! MV_RS_MARK_DIRTY; name null keeps, MV_RS_NONAME removes). 0 or -1.
int __mvputrsent(MVresourceFork* fork, MVresourceEntry* entry, const void* data, int mode,
                 int size, const char* name, MVstorage* storage);
//! Removes the entry's resource. 0 or -1.
int __mvrmrsent(MVresourceFork* fork, const MVresourceEntry* entry);
//! Writes the fork back to its side file when dirty. 0 or -1.
int __mvsyncrs(MVresourceFork* fork, MVstorage* storage);
//! Removes the side file of `name`: 1 removed, 0 none, -1 failed.
int __mvrmrs(const char* name);

//! Finder information of the fork's file. 0 or -1.
int __mvreadaidata(MVresourceFork* fork, MVancillaryRecord* record, MVstorage* storage);
int __mvwriteaidata(MVresourceFork* fork, const MVancillaryRecord* record, MVstorage* storage);
//! Ancillary-file primitives.
void* __mvopenaifile(const char* path, int flags, MVstorage* storage);
int __mvgetaient(void* handle, MVancillaryRecord* record, MVstorage* storage);
int __mvputaient(void* handle, const MVancillaryRecord* record, MVstorage* storage);
int __mvsetaient(void* handle, MVstorage* storage);
int __mvendaient(void* handle, MVstorage* storage);

//! Debugging dumps to standard output.
void __mvdump_nodes(const MVresourceFork* fork);
int __mvdump_asd_nodes(const MVresourceFork* fork);
void __mvdumpaient(const MVancillaryRecord* record);

//! Side-file paths of a movie name: D/.HSResource/N, D/%N, D/.HSancillary.
//! False when the name is empty or a path would exceed 1023 characters.
bool __mvrs_SidePaths(const char* name, std::string* dir, std::string* leaf);

//! Brings the data of one resource into memory (read whole from the side
//! file when not there yet). True on success.
bool __mvrs_LoadData(MVresourceFork* fork, MVresourceRef* ref, MVstorage* storage);

//! Seeks the side file to `pos` and reads `count` bytes; a seek that lands
//! elsewhere prints `diagnostic` with the system's error text. True on success.
bool __mvrs_ReadAt(void* handle, MVstorage* storage, int64_t pos, void* buffer, int count,
                   const char* diagnostic);

#endif
