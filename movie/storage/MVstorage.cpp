// Storage objects: creation, reference counts, and plain seek, read, write
// and truncate through the access method.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>

#include "movie/internal/MVerrno.h"
#include "movie/internal/MVhandles.h"
#include "movie/internal/MVomfi.h"
#include "movie/internal/MVstorage.h"

namespace {

// Creates storages of five kinds, counts references to them and passes plain I/O to the access
// method chosen at creation. Each constructor fills a fresh record step by step and ends in
// finish, which registers it as a handle; a record that fails on the way is freed without having
// been registered. Reads and writes then branch on the kind: OMFI goes to the toolkit by frame
// number, and the others use the method's function pointers. File, FD and OMFI storages get a
// lock, while memory and dummy storages have none, so users of _lock must test it.
MVstorage* newRecord()
{
    // Value initialisation matters: discard decides what to release by testing which pointers are
    // set.
    MVstorage* s = new (std::nothrow) MVstorage{};
    if (!s) {
        __mvSetErrno(MV_NOMEM);
        return nullptr;
    }
    s->_refCount = 1;
    s->_resNameState = MVresNameState::Keep;
    return s;
}

bool makeLock(MVstorage* s)
{
    s->_lock = new (std::nothrow) std::mutex;
    if (!s->_lock) __mvSetErrno(MV_NOMEM);
    return s->_lock != nullptr;
}

// The access mode from the method's status-flag query.
bool takeMode(MVstorage* s)
{
    int flags = s->_fcntl(s->_methodHandle, MV_AM_GETFL, 0);
    if (flags < 0) return false;
    // The low two bits hold the access mode, so flags of 0x8002 give mode 2, read-write.
    s->_mode = flags & 3;
    return true;
}

// Frees a record that never became a storage (nothing registered).
void discard(MVstorage* s)
{
    // The fork is closed through this record's own close method, so the record has to be deleted
    // last.
    if (s->_rfork) __mvendrsent(s->_rfork, 0, s);
    if (s->_methodHandle && s->_close) s->_close(s->_methodHandle);
    if (s->_userData) __mvOMFI_Release(s->_userData);
    delete s->_lock;
    delete s;
}

int finish(MVstorage* s, MVstorage** storage)
{
    // The caller's pointer is written after registration succeeds, so it is left untouched on
    // failure.
    if (__mvRegisterHandle(s) != 0) {
        discard(s);
        return -1;
    }
    *storage = s;
    return 0;
}

}  // namespace

int __mvS_CreateWithFile(const char* name, int flags, MVstorage** storage)
{
    if (!name || !storage) {
        __mvSetErrno(MV_BAD_PARAM);
        return -1;
    }
    MVstorage* s = newRecord();
    if (!s) return -1;
    // This must run before __mvopenrs, which returns null when the record has no open method yet.
    // Nothing else is owned at this point, so a plain delete is enough.
    if (__mvS_CheckAccessMethod(name, s) != 0) {
        delete s;
        return -1;
    }
    try {
        s->_name = name;
    } catch (const std::bad_alloc&) {
        delete s;
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    // Without O_CREAT, opening a movie does not create a side file. A null result is no error
    // here: it leaves _rfork null, and writes then go to the data file.
    s->_rfork = __mvopenrs(name, flags & ~O_CREAT, s);
    MVomfToolkit* binding = nullptr;
    // The toolkit gets the first chance at the name. If it accepts, no method handle is opened and
    // the storage is marked read-only; otherwise the name is opened as an ordinary file.
    if (__mvOMFI_Verify_Create(&binding, 0, name) == 0) {
        s->_kind = MV_STORAGE_OMFI;
        s->_mode = 0;
        s->_userData = binding;
    } else {
        s->_kind = MV_STORAGE_FILE;
        s->_methodHandle = s->_open(reinterpret_cast<uintptr_t>(name),
                                    static_cast<uintptr_t>(flags), 0664);
        if (!s->_methodHandle || !takeMode(s)) {
            discard(s);
            return -1;
        }
    }
    if (!makeLock(s)) {
        discard(s);
        return -1;
    }
    return finish(s, storage);
}

int __mvS_CreateWithFD(int fd, int, MVstorage** storage)
{
    MVstorage* s = newRecord();
    if (!s) return -1;
    s->_kind = MV_STORAGE_FD;
    if (!makeLock(s) || __mvS_FindAccessMethodByName("FD", s) != 0) {
        discard(s);
        return -1;
    }
    // The open method has generic integer arguments; here the descriptor travels in the second one
    // and the first is unused.
    s->_methodHandle = s->_open(0, static_cast<uintptr_t>(fd), 0);
    if (!s->_methodHandle || !takeMode(s)) {
        discard(s);
        return -1;
    }
    return finish(s, storage);
}

int __mvS_CreateWithMem(void* buffer, uint32_t size, MVstorage** storage)
{
    MVstorage* s = newRecord();
    if (!s) return -1;
    s->_kind = MV_STORAGE_MEM;
    if (__mvS_FindAccessMethodByName("Mem", s) != 0) {
        discard(s);
        return -1;
    }
    // The same open slots carry the buffer address and its size.
    s->_methodHandle = s->_open(reinterpret_cast<uintptr_t>(buffer), size, 0);
    if (!s->_methodHandle) {
        discard(s);
        return -1;
    }
    // The mode is fixed rather than queried: a memory storage counts as read-write.
    s->_mode = 2;
    return finish(s, storage);
}

int __mvS_CreateWithDummy(MVstorage** storage)
{
    MVstorage* s = newRecord();
    if (!s) return -1;
    s->_kind = MV_STORAGE_DUMMY;
    if (__mvS_FindAccessMethodByName("Dummy", s) != 0) {
        discard(s);
        return -1;
    }
    s->_methodHandle = s->_open(0, 0, 0);
    if (!s->_methodHandle) {
        discard(s);
        return -1;
    }
    // A dummy storage is marked write-only.
    s->_mode = 1;
    return finish(s, storage);
}

int __mvS_CreateWithOMFI(const char* name, int mode, MVstorage** storage)
{
    if (!name || !storage) {
        __mvSetErrno(MV_BAD_PARAM);
        return -1;
    }
    MVstorage* s = newRecord();
    if (!s) return -1;
    s->_kind = MV_STORAGE_OMFI;
    s->_mode = mode;
    // The method is looked up although no handle is opened through it; the later frame calls go to
    // the toolkit binding in _userData.
    if (__mvS_CheckAccessMethod(name, s) != 0 || !makeLock(s)) {
        discard(s);
        return -1;
    }
    try {
        s->_name = name;
    } catch (const std::bad_alloc&) {
        discard(s);
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    MVomfToolkit* binding = nullptr;
    if (__mvOMFI_Verify_Create(&binding, mode, name) != 0) {
        __mvSetError(MV_DSO_ERROR, "OMF Interchange toolkit is not available");
        discard(s);
        return -1;
    }
    s->_userData = binding;
    return finish(s, storage);
}

void __mvS_Destroy(MVstorage* storage)
{
    if (!storage) return;
    // A release of a storage that is already gone must not touch freed memory.
    if (__mvHandleKind(reinterpret_cast<MVid>(storage)) < MV_STORAGE_FD) {
        std::fprintf(stderr, "Movie Library error, __mvS_Destroy: refcnt < 0 (%d)\n", -1);
        return;
    }
    if (--storage->_refCount > 0) return;
    __mvUnregisterHandle(storage);
    // The lock goes while the record still exists, so the caller must not hold it when dropping
    // the last reference.
    delete storage->_lock;
    storage->_lock = nullptr;
    // The fork is closed without a write. __mvS_Write syncs after each resource it stores, so its
    // changes are already on disk.
    if (storage->_rfork) __mvendrsent(storage->_rfork, 0, storage);
    storage->_rfork = nullptr;
    std::free(storage->_windowA);
    std::free(storage->_windowB);
    if (storage->_userData) __mvOMFI_Release(storage->_userData);
    if (storage->_methodHandle && storage->_close) storage->_close(storage->_methodHandle);
    delete storage;
}

int __mvS_IncrStorageRefCnt(MVstorage* storage)
{
    // Unlike __mvS_Destroy, this does not consult the registry, so the caller must already hold a
    // live reference.
    ++storage->_refCount;
    return 0;
}

int __mvS_DecrStorageRefCnt(MVstorage* storage)
{
    // This may free the storage, so the pointer must not be used afterwards unless another
    // reference is held.
    __mvS_Destroy(storage);
    return 0;
}

int __mvS_Seek(MVstorage* storage, int64_t offset, int whence, int64_t* result)
{
    if (storage->_kind == MV_STORAGE_OMFI) {
        // OMF positions are frame numbers; a read-write session has none.
        if (storage->_mode != 2) storage->_framePos = static_cast<int32_t>(offset);
        return 0;
    }
    // The result pointer is optional. It is filled in here but left alone in the OMFI branch,
    // which also ignores whence.
    int64_t to = storage->_lseek(storage->_methodHandle, offset, whence);
    if (to == -1) return -1;
    if (result) *result = to;
    return 0;
}

int __mvS_Read(MVstorage* storage, void* buffer, int count)
{
    if (storage->_kind == MV_STORAGE_OMFI)
        return __mvOMFI_ReadFrame(storage, storage->_framePos, count, buffer);
    // Success means the full count: asking for 100 bytes and getting 40 returns -1, though the 40
    // may already be in the buffer.
    int n = storage->_read(storage->_methodHandle, buffer, count);
    if (n == count) return 0;
    // A short count that the method did not report is a file that ended early.
    if (n >= 0) __mvSetErrno(MV_READ_FAILED);
    return -1;
}

int __mvS_Write(MVstorage* storage, const void* buffer, int count)
{
    if (storage->_kind == MV_STORAGE_OMFI) {
        // A count below 2 is accepted as success without writing a frame or moving the position.
        if (count < 2) return 0;
        int result = __mvOMFI_WriteFrame(storage, storage->_framePos, buffer, count);
        // A refused frame leaves no gap among the samples.
        if (result == 0) ++storage->_framePos;
        return result;
    }
    // With a fork open, the buffer replaces the resource selected by _resType and _resId instead
    // of going to the data file. The name stays null in the Keep state.
    if (storage->_rfork) {
        MVresourceEntry entry{storage->_resType, storage->_resId, 0, 0};
        const char* name = nullptr;
        if (storage->_resNameState == MVresNameState::NoName) name = MV_RS_NONAME;
        if (storage->_resNameState == MVresNameState::Text) name = storage->_resName.c_str();
        // Cleared first so that a non-zero value after a failure comes from these two calls; if
        // they leave it 0, the general write error is reported.
        errno = 0;
        if (__mvputrsent(storage->_rfork, &entry, buffer, MV_RS_REPLACE, count, name, storage) !=
                0 ||
            __mvsyncrs(storage->_rfork, storage) != 0) {
            __mvSetErrno(errno ? errno : MV_WRITE_FAILED);
            return -1;
        }
        return 0;
    }
    return __mvS_WriteData(storage, buffer, count);
}

int __mvS_WriteData(MVstorage* storage, const void* buffer, int count)
{
    // This cannot recurse without end: __mvS_Write handles OMFI completely before it reaches its
    // own call of __mvS_WriteData.
    if (storage->_kind == MV_STORAGE_OMFI) return __mvS_Write(storage, buffer, count);
    int n = storage->_write(storage->_methodHandle, buffer, count);
    if (n == count) return 0;
    if (n >= 0) __mvSetErrno(MV_WRITE_FAILED);
    return -1;
}

int __mvS_Truncate(MVstorage* storage, int64_t length)
{
    return storage->_ftruncate(storage->_methodHandle, length) == 0 ? 0 : -1;
}

int __mvS_FileMode(const MVstorage* storage)
{
    return storage->_mode;
}

bool __mvS_MethodHasDescriptor(const MVstorage* storage)
{
    // A storage without a method name compares as the empty string and so has no descriptor.
    // __mvS_CacheFile uses this test to decide whether caching is allowed.
    const char* method = storage->_methodName ? storage->_methodName : "";
    return std::strcmp(method, "local") == 0 || std::strcmp(method, "FD") == 0;
}

int __mvS_GetStorageFname(const MVstorage* storage, int size, char* buffer)
{
    const int length = static_cast<int>(storage->_name.size());
    // Size 0 asks for the space needed, terminator included. With the name "abc" it returns 4,
    // while a 3-byte buffer receives "ab" and returns 3, so comparing the two reveals a cut name.
    if (size == 0) return length + 1;
    if (size < 0 || !buffer) {
        __mvSetErrno(MV_BAD_PARAM);
        return -1;
    }
    // Always terminated: a name longer than the buffer is cut before the end.
    const int n = length < size - 1 ? length : size - 1;
    std::memcpy(buffer, storage->_name.data(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return n + 1;
}

void* __mvS_GetUserData(const MVstorage* storage)
{
    return storage ? storage->_userData : nullptr;
}

int __mvS_Find(MVid id, MVstorage** storage)
{
    int kind = __mvHandleKind(id);
    // An id is the record's address, so it is cast after the registry has confirmed a storage
    // kind. The range test needs the storage kinds to stay contiguous from FD to OMFI.
    if (kind < MV_STORAGE_FD || kind > MV_STORAGE_OMFI) {
        __mvSetErrno(MV_BAD_ID);
        return -1;
    }
    *storage = reinterpret_cast<MVstorage*>(id);
    return 0;
}

MVid __mvS_ST_id(MVstorage* storage)
{
    if (!storage) {
        __mvSetErrno(MV_INTERNAL);
        return static_cast<MVid>(-1);
    }
    return reinterpret_cast<MVid>(storage);
}
