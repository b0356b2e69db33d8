// The "Dummy" access method: stores nothing, only measures how far writes
// reach (the movie writers size their headers on it).
#include <cerrno>
#include <cstring>
#include <new>

#include "movie/internal/MVaccessMethod.h"
#include "movie/internal/MVerrno.h"

namespace {

// Stands in for a file by keeping only a position and a size, so that a writer can run and learn
// how long its output would be. Open starts both at zero, seeks and writes move the position, and
// the size follows the furthest write; the bytes themselves are dropped. Calls on a null handle
// fail.
struct DummyHandle {
    int64_t _size;
    int64_t _pos;
};

// No name matches, so a name never selects this method.
int Dummy_match(const char*)
{
    return 0;
}

void* Dummy_open(uintptr_t, uintptr_t, uintptr_t)
{
    DummyHandle* h = new (std::nothrow) DummyHandle{0, 0};
    if (!h) __mvAM_Fail(ENOMEM, "Dummy_open(): malloc(): %s", std::strerror(ENOMEM));
    return h;
}

int Dummy_close(void* handle)
{
    if (!handle) return __mvAM_NullHandle("Dummy_close");
    delete static_cast<DummyHandle*>(handle);
    return 0;
}

int64_t Dummy_lseek(void* handle, int64_t offset, int whence)
{
    if (!handle) return __mvAM_NullHandle("Dummy_lseek");
    DummyHandle* h = static_cast<DummyHandle*>(handle);
    switch (whence) {
    case 0: h->_pos = offset; break;
    case 1: h->_pos += offset; break;
    // Seeking past the end is allowed and leaves the size alone until something is written there.
    case 2: h->_pos = h->_size + offset; break;
    default: return __mvAM_Fail(EINVAL, "Dummy_lseek(): invalid value (%d) for 'whence'", whence);
    }
    return h->_pos;
}

int Dummy_read(void* handle, void*, int)
{
    if (!handle) return __mvAM_NullHandle("Dummy_read");
    return __mvAM_Fail(EACCES, "Dummy_read(): operation not allowed");
}

int Dummy_write(void* handle, const void*, int count)
{
    if (!handle) return __mvAM_NullHandle("Dummy_write");
    DummyHandle* h = static_cast<DummyHandle*>(handle);
    h->_pos += count;
    // The size never shrinks on a write: 100 bytes, a seek to 0 and 20 more leave position 20 and
    // size 100.
    if (h->_pos > h->_size) h->_size = h->_pos;
    return count;
}

int Dummy_fcntl(void* handle, int command, uintptr_t)
{
    if (!handle) return __mvAM_NullHandle("Dummy_fcntl");
    if (command == MV_AM_GETFL) return 1;
    return __mvAM_Fail(EINVAL, "Dummy_fcntl(): invalid value (%d) for 'cmd'", command);
}

int Dummy_ftruncate(void* handle, int64_t length)
{
    if (!handle) return __mvAM_NullHandle("Dummy_ftruncate");
    // Sets the size in either direction; the position stays, even if it is now past the end.
    static_cast<DummyHandle*>(handle)->_size = length;
    return 0;
}

void Dummy_multi(void*, uintptr_t, uintptr_t, uintptr_t, uintptr_t) {}

}  // namespace

int __mvAddAM_Dummy(void)
{
    return __mvAddAccessMethod("Dummy", Dummy_match, Dummy_open, Dummy_close, Dummy_lseek,
                               Dummy_read, Dummy_write, Dummy_fcntl, Dummy_ftruncate,
                               Dummy_multi);
}
