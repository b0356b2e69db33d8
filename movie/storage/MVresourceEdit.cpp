// Reading, adding, changing and removing resources of an open fork.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>

#include "movie/internal/MVresourceFork.h"
#include "movie/internal/MVstorage.h"

namespace {

// Looks up resources by type and id in the fork's in-memory lists, and reads, adds, changes or
// removes them there. Data is fetched from the file when first needed and then kept with its
// reference. Edits touch only memory: they set the fork's dirty flag, and nothing here writes the
// file. A fork opened read-only, or one inside a container, refuses edits with EBADF.
constexpr size_t kMinBlock = 1024;

// The pointer goes into the fork's vector, so it holds only until a type is inserted or erased.
MVresourceType* findType(MVresourceFork* fork, uint32_t code)
{
    for (MVresourceType& t : fork->_types)
        if (t._code == code) return &t;
    return nullptr;
}

MVresourceRef* findRef(MVresourceType* type, int16_t id)
{
    // Accepting null lets callers pass the result of findType straight in.
    if (!type) return nullptr;
    for (MVresourceRef& r : type->_refs)
        if (r._id == id) return &r;
    return nullptr;
}

bool readOnly(const MVresourceFork* fork)
{
    // A fork inside a container is never written back: writing would replace
    // the container and its other entries with a bare resource file.
    return (fork->_flags & O_ACCMODE) == O_RDONLY || fork->_container;
}

}  // namespace

// A short read counts as failure. Only a failed seek prints the diagnostic.
bool __mvrs_ReadAt(void* handle, MVstorage* storage, int64_t pos, void* buffer, int count,
                   const char* diagnostic)
{
    int64_t at = storage->_lseek(handle, pos, 0);
    if (at != pos) {
        std::fprintf(stderr, "%s: %s\n", diagnostic, std::strerror(errno));
        return false;
    }
    return storage->_read(handle, buffer, count) == count;
}

bool __mvrs_LoadData(MVresourceFork* fork, MVresourceRef* ref, MVstorage* storage)
{
    if (ref->_loaded) return true;
    // Nothing to fetch: the resource is not in the file yet, or it is empty.
    if (ref->_fileOffset < 0 || ref->_length == 0) {
        ref->_data.clear();
        ref->_loaded = true;
        return true;
    }
    // Read into a local vector first, so a failed read leaves the reference unloaded and a later
    // call can try again.
    std::vector<unsigned char> data;
    try {
        data.resize(ref->_length);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The data begins four bytes past _fileOffset: an offset of 256 reads from 260.
    if (!__mvrs_ReadAt(fork->_handle, storage, ref->_fileOffset + 4, data.data(),
                       static_cast<int>(ref->_length), "readrsdata lseek"))
        return false;
    ref->_data.swap(data);
    ref->_loaded = true;
    return true;
}

// Returns the number of data bytes copied, or -1. For an unnamed resource the name buffer is left
// as it was.
int __mvreadrsdata(MVresourceFork* fork, const MVresourceEntry* entry, void* buffer, int size,
                   char* name, int length, MVstorage* storage)
{
    if (!fork || !entry) return -1;
    MVresourceRef* ref = findRef(findType(fork, entry->_type), entry->_id);
    if (!ref) return -1;
    int copied = 0;
    if (ref->_length > 0) {
        if (!__mvrs_LoadData(fork, ref, storage)) return -1;
        // Ten bytes of data with size 4 copy 4; a negative size copies none.
        copied = static_cast<int>(std::min<int64_t>(ref->_data.size(), std::max(size, 0)));
        if (copied > 0) std::memcpy(buffer, ref->_data.data(), static_cast<size_t>(copied));
    }
    if (name && length > 0 && ref->_hasName) {
        size_t n = std::min(ref->_name.size(), static_cast<size_t>(length - 1));
        std::memcpy(name, ref->_name.data(), n);
        name[n] = '\0';
    }
    return copied;
}

// Finds or creates the reference, then applies the name, then the data. A null name keeps the old
// one, and size 0 keeps the old data, so either can be changed alone. The entry is updated with
// the resulting id, size and name length.
int __mvputrsent(MVresourceFork* fork, MVresourceEntry* entry, const void* data, int mode,
                 int size, const char* name, MVstorage* storage)
{
    if (!fork || !entry) return -1;
    if (readOnly(fork)) {
        errno = EBADF;
        return -1;
    }
    if (mode == MV_RS_MARK_DIRTY) {
        fork->_dirty = true;
        return 0;
    }
    if (size < 0 || (size != 0 && mode != MV_RS_REPLACE && mode != MV_RS_APPEND)) {
        errno = EINVAL;
        return -1;
    }
    try {
        MVresourceType* type = findType(fork, entry->_type);
        if (!type) {
            fork->_types.insert(fork->_types.begin(), MVresourceType{entry->_type, 0, 0, {}});
            // Inserting may move the vector's elements, so the pointer is taken afresh; the same
            // holds for the reference below.
            type = &fork->_types.front();
        }
        // Id -1 selects the first reference in the list. New ones go to the front, so that is the
        // latest added, if any was.
        MVresourceRef* ref = entry->_id == -1 ? (type->_refs.empty() ? nullptr : &type->_refs[0])
                                              : findRef(type, entry->_id);
        if (!ref) {
            int16_t id = entry->_id;
            if (id == MV_RS_NEW_ID) {
                // A highest id of 128 gives 296, and one of 300 gives 301.
                id = type->_highestId < 296 ? 296 : static_cast<int16_t>(type->_highestId + 1);
                type->_highestId = id;
            } else if (id > type->_highestId) {
                type->_highestId = id;
            }
            MVresourceRef fresh{};
            fresh._id = id;
            fresh._fileOffset = -1;
            // Counts as loaded, so __mvrs_LoadData never looks for it in the file.
            fresh._loaded = true;
            std::memset(fresh._reserved, 0xFF, 4);
            type->_refs.insert(type->_refs.begin(), std::move(fresh));
            ref = &type->_refs.front();
            entry->_id = id;
        }
        fork->_dirty = true;
        // Compared as a pointer, so this test must come before the name is read as a string.
        if (name == MV_RS_NONAME) {
            if (ref->_hasName) type->_nameTotal -= static_cast<int32_t>(ref->_name.size()) + 1;
            ref->_hasName = false;
            ref->_name.clear();
        } else if (name) {
            // A name is stored as a length byte and at most 255 characters.
            std::string text(name, std::min<size_t>(std::strlen(name), 255));
            // Each name counts its length plus one. Renaming "ab" to "hello" takes off 3 and adds
            // 6.
            if (ref->_hasName) type->_nameTotal -= static_cast<int32_t>(ref->_name.size()) + 1;
            ref->_hasName = true;
            ref->_name = text;
            type->_nameTotal += static_cast<int32_t>(text.size()) + 1;
        }
        if (data && size > 0) {
            const unsigned char* bytes = static_cast<const unsigned char*>(data);
            if (mode == MV_RS_REPLACE) {
                // Built aside and swapped in, so running out of memory here keeps the old data.
                // Reserving at least kMinBlock bytes leaves small resources room for appends.
                std::vector<unsigned char> block;
                block.reserve(std::max<size_t>(size, kMinBlock));
                block.assign(bytes, bytes + size);
                ref->_data.swap(block);
            } else {
                // The old bytes must be in memory first, or the appended ones would become the
                // whole resource.
                if (!__mvrs_LoadData(fork, ref, storage)) return -1;
                ref->_data.insert(ref->_data.end(), bytes, bytes + size);
            }
            ref->_loaded = true;
            ref->_length = static_cast<uint32_t>(ref->_data.size());
        }
        entry->_size = static_cast<int32_t>(ref->_length);
        entry->_nameLength = ref->_hasName ? static_cast<int32_t>(ref->_name.size()) + 1 : -1;
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return -1;
    }
    return 0;
}

int __mvrmrsent(MVresourceFork* fork, const MVresourceEntry* entry)
{
    if (!fork || !entry) return -1;
    MVresourceType* type = findType(fork, entry->_type);
    MVresourceRef* ref = findRef(type, entry->_id);
    // Tested before the read-only check, so a missing resource gives ENOENT even on a read-only
    // fork.
    if (!ref) {
        errno = ENOENT;
        return -1;
    }
    if (readOnly(fork)) {
        errno = EBADF;
        return -1;
    }
    fork->_dirty = true;
    // Must come before the erase, after which ref no longer points to this resource.
    if (ref->_hasName) type->_nameTotal -= static_cast<int32_t>(ref->_name.size()) + 1;
    type->_refs.erase(type->_refs.begin() + (ref - type->_refs.data()));
    // A type goes with its last reference, so removal leaves no empty type behind.
    if (type->_refs.empty())
        fork->_types.erase(fork->_types.begin() + (type - fork->_types.data()));
    // The iteration restarts: positions into the lists no longer hold.
    __mvsetrsent(fork);
    return 0;
}
