// The "Mem" access method: a caller's memory block that never grows.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "movie/internal/MVaccessMethod.h"
#include "movie/internal/MVerrno.h"

namespace {

// Presents a block of the caller's memory as a seekable file, through functions of the kinds the
// access-method table takes. Opening allocates a small handle with the block's address, its size
// limit and a position starting at 0; the block itself is neither copied nor freed. Reads and
// writes share that one position and stop at the size. __mvAddAM_Mem enters the functions in the
// table under the name "Mem".
struct MemHandle {
    unsigned char* _buffer;
    uint32_t _size;
    int64_t _pos;
};

// __mvS_CheckAccessMethod accepts only a 1, so this method is never picked by a file name; it is
// reached by its own name through __mvS_FindAccessMethodByName.
int Mem_match(const char*)
{
    return 0;
}

void* Mem_open(uintptr_t buffer, uintptr_t size, uintptr_t)
{
    MemHandle* h = new (std::nothrow)
        MemHandle{reinterpret_cast<unsigned char*>(buffer), static_cast<uint32_t>(size), 0};
    if (!h) __mvAM_Fail(ENOMEM, "Mem_open(): malloc(): %s", std::strerror(ENOMEM));
    return h;
}

int Mem_close(void* handle)
{
    if (!handle) return __mvAM_NullHandle("Mem_close");
    delete static_cast<MemHandle*>(handle);
    return 0;
}

int64_t Mem_lseek(void* handle, int64_t offset, int whence)
{
    if (!handle) return __mvAM_NullHandle("Mem_lseek");
    MemHandle* h = static_cast<MemHandle*>(handle);
    int64_t to;
    switch (whence) {
    case 0: to = offset; break;
    case 1: to = h->_pos + offset; break;
    case 2: to = int64_t(h->_size) + offset; break;
    default: return __mvAM_Fail(EINVAL, "Mem_lseek(): invalid value (%d) for 'whence'", whence);
    }
    // With size 100 and position 40, offset -10 from the position gives 30, and offset 0 from the
    // end gives 100, which is allowed. A refused seek leaves the position where it was.
    if (to < 0 || to > int64_t(h->_size))
        return __mvAM_Fail(EINVAL, "Mem_lseek(): invalid value (%lld) for 'offset'",
                           static_cast<long long>(offset));
    h->_pos = to;
    return to;
}

// Bytes from the position up to the size: a short count, not an error.
int64_t available(const MemHandle* h, int count)
{
    // Negative once Mem_ftruncate has cut the size below the position: position 80 and size 50
    // give -30, which the clamp turns into 0 bytes.
    int64_t left = int64_t(h->_size) - h->_pos;
    return std::max<int64_t>(0, std::min<int64_t>(left, count));
}

int Mem_read(void* handle, void* buffer, int count)
{
    if (!handle) return __mvAM_NullHandle("Mem_read");
    MemHandle* h = static_cast<MemHandle*>(handle);
    int64_t n = available(h, count);
    if (n > 0) std::memcpy(buffer, h->_buffer + h->_pos, static_cast<size_t>(n));
    h->_pos += n;
    return static_cast<int>(n);
}

int Mem_write(void* handle, const void* buffer, int count)
{
    if (!handle) return __mvAM_NullHandle("Mem_write");
    MemHandle* h = static_cast<MemHandle*>(handle);
    int64_t n = available(h, count);
    if (n > 0) std::memcpy(h->_buffer + h->_pos, buffer, static_cast<size_t>(n));
    h->_pos += n;
    return static_cast<int>(n);
}

int Mem_fcntl(void* handle, int command, uintptr_t)
{
    if (!handle) return __mvAM_NullHandle("Mem_fcntl");
    if (command == MV_AM_GETFL) return 2;
    return __mvAM_Fail(EINVAL, "Mem_fcntl(): invalid value (%d) for 'cmd'", command);
}

// Only lowers the limit, to 1 at the least: no byte of the block changes, and a later call cannot
// raise it again.
int Mem_ftruncate(void* handle, int64_t length)
{
    if (!handle) return __mvAM_NullHandle("Mem_ftruncate");
    MemHandle* h = static_cast<MemHandle*>(handle);
    if (length < 1 || length > int64_t(h->_size))
        return __mvAM_Fail(EINVAL, "Mem_ftruncate(): invalid value (%lld) for 'length'",
                           static_cast<long long>(length));
    h->_size = static_cast<uint32_t>(length);
    return 0;
}

void Mem_multi(void*, uintptr_t, uintptr_t, uintptr_t, uintptr_t) {}

}  // namespace

int __mvAddAM_Mem(void)
{
    return __mvAddAccessMethod("Mem", Mem_match, Mem_open, Mem_close, Mem_lseek, Mem_read,
                               Mem_write, Mem_fcntl, Mem_ftruncate, Mem_multi);
}
