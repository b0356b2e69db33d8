// Finder information: 300-byte records in D/.HSancillary, one per file of D,
// found by their long name.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

#include "movie/internal/MVresourceFork.h"
#include "movie/internal/MVstorage.h"
#include "platform/base/ByteOrder.h"

namespace {

// Finds, reads and replaces fixed-size records in a companion file, using the file functions of
// the storage passed in, which must already be set. Reading opens the file, walks it record by
// record until the long name equals the fork's leaf name, and closes it. Writing walks it the same
// way, then overwrites the record of that name or adds one at the end. Forks inside a container
// are refused before any file is opened.
constexpr int kLongName = 254;
// The last byte is kept for the terminating zero, so a name has at most 31 characters.
constexpr int kLongNameSize = 32;

// Prints the current errno, so it has to run before any clean-up call that might change it.
void report(const char* text)
{
    std::fprintf(stderr, "%s: %s\n", text, std::strerror(errno));
}

std::string ancillaryPath(const MVresourceFork* fork)
{
    return fork->_dir + "/.HSancillary";
}

// Writes the whole record at the handle's position: 0, or -1.
int writeRecord(MVstorage* storage, void* handle, const MVancillaryRecord* record)
{
    return storage->_write(handle, record->_bytes, MV_ANCILLARY_RECORD_SIZE) ==
                   MV_ANCILLARY_RECORD_SIZE
               ? 0
               : -1;
}

}  // namespace

// Type and creator are big-endian words at bytes 8 to 11 and 12 to 15, whatever the byte order of
// the machine.
uint32_t __mvAI_GetType(const MVancillaryRecord* r) { return byteorder::readBE32(r->_bytes + 8); }
uint32_t __mvAI_GetCreator(const MVancillaryRecord* r) { return byteorder::readBE32(r->_bytes + 12); }
void __mvAI_SetType(MVancillaryRecord* r, uint32_t type) { byteorder::writeBE32(r->_bytes + 8, type); }
void __mvAI_SetCreator(MVancillaryRecord* r, uint32_t c) { byteorder::writeBE32(r->_bytes + 12, c); }

std::string __mvAI_GetLongName(const MVancillaryRecord* r)
{
    const char* p = reinterpret_cast<const char*>(r->_bytes + kLongName);
    // The bound ends the name after 31 bytes even when the record holds no zero there.
    return std::string(p, strnlen(p, kLongNameSize - 1));
}

void __mvAI_SetLongName(MVancillaryRecord* r, const char* name)
{
    char* p = reinterpret_cast<char*>(r->_bytes + kLongName);
    // Clearing the whole field first removes the rest of a longer old name and leaves the final
    // zero that strncpy would not write for a name of 31 or more characters.
    std::memset(p, 0, kLongNameSize);
    std::strncpy(p, name, kLongNameSize - 1);
}

void* __mvopenaifile(const char* path, int flags, MVstorage* storage)
{
    // Never created here (flags carry no create bit), so the mode is moot.
    return storage->_open(reinterpret_cast<uintptr_t>(path), static_cast<uintptr_t>(flags), 4);
}

// Reads the record at the handle's position and moves past it. The result -1 means the end as well
// as a failure, so loops stop on either.
int __mvgetaient(void* handle, MVancillaryRecord* record, MVstorage* storage)
{
    // Only whole records count: a short tail is the end, not a read error.
    int64_t here = storage->_lseek(handle, 0, 1);
    // The size is learned by seeking to the end, so the next line must go back before reading. At
    // 600 in a file of 750 bytes only 150 remain, and the result is -1.
    int64_t end = storage->_lseek(handle, 0, 2);
    if (here < 0 || end < 0 || storage->_lseek(handle, here, 0) != here) return -1;
    if (end - here < MV_ANCILLARY_RECORD_SIZE) return -1;
    return storage->_read(handle, record->_bytes, MV_ANCILLARY_RECORD_SIZE) ==
                   MV_ANCILLARY_RECORD_SIZE
               ? 0
               : -1;
}

int __mvsetaient(void* handle, MVstorage* storage)
{
    if (storage->_lseek(handle, 0, 0) != 0) {
        report("__mvsetaient lseek");
        return -1;
    }
    return 0;
}

int __mvendaient(void* handle, MVstorage* storage)
{
    if (storage->_close(handle) != 0) {
        report("__mvendaient");
        return -1;
    }
    return 0;
}

int __mvputaient(void* handle, const MVancillaryRecord* record, MVstorage* storage)
{
    if (storage->_lseek(handle, 0, 0) != 0) {
        report("__mvputaient() lseek");
        return -1;
    }
    const std::string name = __mvAI_GetLongName(record);
    MVancillaryRecord existing;
    int64_t at = 0;
    while (__mvgetaient(handle, &existing, storage) == 0) {
        if (__mvAI_GetLongName(&existing) == name) {
            // The read left the position behind the match, so it steps back one record: a match in
            // the second record goes from 600 to 300.
            at = storage->_lseek(handle, -MV_ANCILLARY_RECORD_SIZE, 1);
            if (at < 0) {
                report("__mvputaient negative lseek");
                return -1;
            }
            return writeRecord(storage, handle, record);
        }
        // Counts whole records only. In a file of 650 bytes without a match this ends at 600, and
        // the new record overwrites the 50-byte tail.
        at += MV_ANCILLARY_RECORD_SIZE;
    }
    // Appended after the last whole record.
    if (storage->_lseek(handle, at, 0) != at) {
        report("__mvputaient() lseek");
        return -1;
    }
    return writeRecord(storage, handle, record);
}

// The caller's record is filled only on a match; without one it stays untouched and the result is
// -1.
int __mvreadaidata(MVresourceFork* fork, MVancillaryRecord* record, MVstorage* storage)
{
    if (!fork || fork->_container) return -1;
    void* handle = __mvopenaifile(ancillaryPath(fork).c_str(), O_RDONLY, storage);
    if (!handle) {
        report("readaidata: __mvopenaifile failed");
        return -1;
    }
    int result = -1;
    MVancillaryRecord r;
    while (__mvgetaient(handle, &r, storage) == 0) {
        if (__mvAI_GetLongName(&r) == fork->_leaf) {
            *record = r;
            result = 0;
            break;
        }
    }
    __mvendaient(handle, storage);
    return result;
}

int __mvwriteaidata(MVresourceFork* fork, const MVancillaryRecord* record, MVstorage* storage)
{
    if (!fork || fork->_container) return -1;
    // Opened for reading too, since __mvputaient searches before it writes.
    void* handle = __mvopenaifile(ancillaryPath(fork).c_str(), O_RDWR, storage);
    if (!handle) {
        report("__mvwriteaidata: __mvopenaifile failed");
        return -1;
    }
    if (__mvputaient(handle, record, storage) != 0) {
        report("__mvwriteaidata: __mvputaient failed");
        __mvendaient(handle, storage);
        return -1;
    }
    // A failed close makes the whole write count as failed.
    return __mvendaient(handle, storage);
}
