// Placing new data in the movie file and making room at its front.
#include "movie/internal/MVfileSpaceMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "movie/internal/MVdirList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovieEdits.h"
#include "movie/internal/MVstorage.h"

namespace {

int64_t roundUp8(int64_t location)
{
    return (location + 7) / 8 * 8;
}

// Largest piece moved in one read and write.
constexpr int64_t copyPiece = 1 << 20;

// End of the region [0, end) that must move so that `needed` bytes at the
// front are free: whole groups of touching or overlapping blocks, up to the
// start of the next block left in place.
int64_t regionEnd(const MVblock* blocks, int count, int64_t needed)
{
    int64_t end = blocks[0]._offset;
    int i = 0;
    while (i < count) {
        for (;;) {
            end = std::max(end, blocks[i]._offset + int64_t(blocks[i]._size));
            if (++i == count) return end;
            if (blocks[i]._offset >= end) {
                end = blocks[i]._offset;
                break;
            }
        }
        if (end >= needed) break;
    }
    return end;
}

}  // namespace

int __mvFM_Create(MVmovie* movie, MVstorage* storage, MVfileSpaceMgr** manager)
{
    MVfileSpaceMgr* m = static_cast<MVfileSpaceMgr*>(std::calloc(1, sizeof(MVfileSpaceMgr)));
    if (!m) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    m->_storage = storage;
    m->_movie = movie;
    *manager = m;
    return 0;
}

int __mvFM_Destroy(MVfileSpaceMgr* manager)
{
    std::free(manager);
    return 0;
}

int64_t __mvFM_GetLocationToWrite(const MVfileSpaceMgr* manager)
{
    return manager->_writeLocation;
}

int __mvFM_SetLocationToWrite(MVfileSpaceMgr* manager, int64_t location)
{
    manager->_writeLocation = roundUp8(location);
    return 0;
}

int64_t __mvFM_FileLength(const MVfileSpaceMgr* manager)
{
    return manager->_writeLocation;
}

MVstorage* __mvFM_Storage(const MVfileSpaceMgr* manager)
{
    return manager->_storage;
}

int __mvFM_Alloc(MVfileSpaceMgr* manager, uint32_t size, int64_t* offset)
{
    if (size == 0) {
        __mvSetErrno(MV_INTERNAL);
        return -1;
    }
    *offset = manager->_writeLocation;
    manager->_writeLocation = roundUp8(*offset + int64_t(size));
    return 0;
}

int __mvFM_SetRestoreFileSize(MVfileSpaceMgr* manager, int64_t size)
{
    manager->_restoreSize = size;
    manager->_writeLocation = roundUp8(size);
    return 0;
}

int __mvFM_RestoreFile(MVfileSpaceMgr* manager)
{
    MVstorage* storage = manager->_storage;
    // An OMF file holds frames written as they came; it has no length to
    // fall back to.
    if (!storage || __mvS_FileMode(storage) == 0 || storage->_kind == MV_STORAGE_OMFI) return 0;
    return __mvS_Truncate(storage, manager->_restoreSize);
}

int __mvFM_CopyData(MVfileSpaceMgr* manager, int64_t from, int64_t to, int64_t size)
{
    if (size <= 0 || from == to) return 0;
    std::vector<unsigned char> buffer;
    try {
        buffer.resize(size_t(std::min(size, copyPiece)));
    } catch (const std::bad_alloc&) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    // Copying backwards keeps an overlapping source intact when moving up.
    bool backwards = to > from && to < from + size;
    for (int64_t done = 0; done < size;) {
        int64_t n = std::min(copyPiece, size - done);
        int64_t at = backwards ? size - done - n : done;
        if (__mvS_SeeknRead(manager->_storage, from + at, buffer.data(), int(n)) != 0 ||
            __mvS_Seek(manager->_storage, to + at, SEEK_SET, nullptr) != 0 ||
            __mvS_WriteData(manager->_storage, buffer.data(), int(n)) != 0)
            return -1;
        done += n;
    }
    return 0;
}

int __mvFM_EnsureDirSpace(MVfileSpaceMgr* manager, uint32_t needed)
{
    MVblock* blocks = nullptr;
    int count = 0;
    if (__mvMV_ConstructBlockTable(manager->_movie, &blocks, &count) != 0) return -1;
    int result = 0;
    if (count == 0) {
        __mvFM_SetLocationToWrite(manager, needed);
    } else if (blocks[0]._offset < int64_t(needed)) {
        int64_t end = regionEnd(blocks, count, needed);
        // Moved data must land behind the space being freed.
        int64_t to = std::max(manager->_writeLocation, roundUp8(needed));
        if (__mvFM_CopyData(manager, 0, to, end) != 0 ||
            __mvMV_InformBlockMove(manager->_movie, 0, end, to) != 0)
            result = -1;
        else
            __mvFM_SetLocationToWrite(manager, to + end);
    }
    std::free(blocks);
    return result;
}
