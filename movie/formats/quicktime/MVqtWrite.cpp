// Saving a QuickTime movie. The movie atom is made in memory (measured on
// a dummy storage first), so a movie the format cannot describe leaves the
// file untouched, and nothing goes through a shared scratch file. It then
// goes after the media data with an 'mdat' header at offset 0, or into the
// 'moov' resource when the file's resource fork is open.
#include <cstdio>
#include <vector>

#include "movie/formats/quicktime/MVqtWriteAtoms.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVfileSpaceMgr.h"
#include "movie/internal/MVformats.h"
#include "movie/internal/MVmodel.h"
#include "movie/internal/MVmovieSave.h"
#include "movie/internal/MVquickTime.h"
#include "movie/internal/MVstorage.h"
#include "movie/internal/MVtrack.h"
#include "platform/base/ByteOrder.h"

namespace {

constexpr int64_t kLargest32 = 0xffffffffLL;

// A storage released on every way out.
struct HeldStorage {
    MVstorage* _storage = nullptr;
    ~HeldStorage()
    {
        if (_storage) __mvS_Destroy(_storage);
    }
};

void check(int result)
{
    if (result != 0) throw MVqtFailure{};
}

std::vector<unsigned char> makeMovieAtom(MVmovie* movie)
{
    int64_t size = 0;
    {
        HeldStorage dummy;
        check(__mvS_CreateWithDummy(&dummy._storage));
        MVqtWriteContext measure(dummy._storage);
        WriteMoovAtom(measure, movie);
        size = measure.position();
    }
    if (size > kLargest32) __mvQT_WriteFail(MV_UNSUPPORTED);
    std::vector<unsigned char> bytes(size_t(size), 0);
    HeldStorage memory;
    check(__mvS_CreateWithMem(bytes.data(), uint32_t(bytes.size()), &memory._storage));
    MVqtWriteContext out(memory._storage);
    WriteMoovAtom(out, movie);
    return bytes;
}

// One data reference per track names where all of its chunks lie.
void gatherSharedData(MVmovie* movie)
{
    for (int i = 0; i < __mvMV_GetNumTracks(movie); ++i) {
        MVtrack* track = nullptr;
        check(__mvMV_FindTrackByIndex(movie, i, &track));
        if (track) check(__mvDL_GatherData(__mvT_DirList(track)));
    }
}

// The new movie atom and header go in only where the file already holds
// nothing the old movie needs until the last step: the part of the atom
// past the old end first (the only writes that grow the file, so the only
// ones a full disk refuses), then the part over old bytes, then the header
// that makes the file the new movie.
void writeDataFork(MVmovie* movie, MVstorage* storage, MVfileSpaceMgr* fileSpace)
{
    gatherSharedData(movie);
    check(__mvFM_EnsureDirSpace(fileSpace, 8));
    int64_t mediaEnd = (__mvFM_FileLength(fileSpace) + 7) / 8 * 8;
    std::vector<unsigned char> moov = makeMovieAtom(movie);
    // Past 4 GiB the 32-bit sizes and offsets would point elsewhere.
    int64_t written = mediaEnd + int64_t(moov.size());
    if (written > kLargest32) __mvQT_WriteFail(MV_UNSUPPORTED);
    int64_t end = 0;
    check(__mvS_Seek(storage, 0, SEEK_END, &end));
    check(__mvMV_WriteGrowingFirst(storage, mediaEnd, moov.data(), moov.size()));
    unsigned char header[8];
    byteorder::writeBE32(header, uint32_t(mediaEnd));
    byteorder::writeBE32(header + 4, MV_FOURCC('m', 'd', 'a', 't'));
    check(__mvMV_WriteGrowingFirst(storage, 0, header, sizeof header));
    // An older, longer movie atom must not trail the new one.
    if (end > written) check(__mvS_Truncate(storage, written));
    check(__mvMV_SetDirSize(movie, 8));
}

// The movie atom into the file's 'moov' resource under the recorded
// information; the data fork keeps the frames, and those shared from other
// files are copied behind them. A failure cuts the copies off again.
int writeResourceFork(MVmovie* movie, MVstorage* storage, const MVsavePoint& savePoint)
{
    int64_t oldEnd = 0;
    if (__mvS_Seek(storage, 0, SEEK_END, &oldEnd) != 0) return -1;
    int result = -1;
    try {
        gatherSharedData(movie);
        result = __mvWriteRSFork(movie, storage);
    } catch (const MVqtFailure&) {
    }
    if (result != 0) savePoint.putBack(storage, oldEnd);
    return result;
}

int saveResourceFork(MVmovie* movie, MVstorage* storage, const MVsavePoint& savePoint)
{
    __mvS_SetRForkInfo(storage, MV_FOURCC('m', 'o', 'o', 'v'), -1, nullptr);
    return writeResourceFork(movie, storage, savePoint);
}

bool holdsSoundToSwap(MVmovie* movie)
{
    for (int i = 0; i < __mvMV_GetNumTracks(movie); ++i) {
        MVtrack* track = nullptr;
        if (__mvMV_FindTrackByIndex(movie, i, &track) == 0 && track &&
            __mvDL_HoldsSoundToSwap(__mvT_DirList(track)))
            return true;
    }
    return false;
}

int saveDataFork(MVmovie* movie, MVstorage* storage, MVfileSpaceMgr* fileSpace,
                 const MVsavePoint& savePoint)
{
    int64_t oldEnd = 0;
    if (__mvS_Seek(storage, 0, SEEK_END, &oldEnd) != 0) return -1;
    try {
        writeDataFork(movie, storage, fileSpace);
        return 0;
    } catch (const MVqtFailure&) {
    } catch (const std::bad_alloc&) {
        __mvSetErrno(MV_NOMEM);
    }
    savePoint.putBack(storage, oldEnd);
    return -1;
}

}  // namespace

int __mvWriteQT(MVmovie* movie, MVstorage* storage, MVfileSpaceMgr* fileSpace)
{
    if (!movie) {
        __mvSetErrno(MV_BAD_ID);
        return -1;
    }
    try {
        MVsavePoint savePoint(movie, fileSpace);
        return __mvS_Dual_Fork(storage) ? saveResourceFork(movie, storage, savePoint)
                                        : saveDataFork(movie, storage, fileSpace, savePoint);
    } catch (const std::bad_alloc&) {
        // Before anything was written.
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
}

int __mvWriteOwnRSFork(MVmovie* movie)
{
    // Only sound that would play as noise changes where data lies.
    if (!holdsSoundToSwap(movie)) return __mvWriteRSFork(movie, __mvMV_GetMovieStorage(movie));
    try {
        MVstorage* storage = __mvMV_GetMovieStorage(movie);
        MVsavePoint savePoint(movie, movie->_fileSpace);
        if (writeResourceFork(movie, storage, savePoint) != 0) return -1;
        // The resource refers to the copies: they outlive the movie.
        int64_t end = 0;
        if (__mvS_Seek(storage, 0, SEEK_END, &end) != 0) return -1;
        return __mvFM_SetRestoreFileSize(movie->_fileSpace, end);
    } catch (const std::bad_alloc&) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
}

int __mvWriteRSFork(MVmovie* movie, MVstorage* storage)
{
    try {
        std::vector<unsigned char> moov = makeMovieAtom(movie);
        return __mvS_Write(storage, moov.data(), int(moov.size()));
    } catch (const MVqtFailure&) {
        return -1;
    } catch (const std::bad_alloc&) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
}
