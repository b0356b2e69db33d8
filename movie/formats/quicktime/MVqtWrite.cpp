// Saving a QuickTime movie. The movie atom is made in memory (measured on
// a dummy storage first), so a movie the format cannot describe leaves the
// file untouched, and nothing goes through a shared scratch file. It then
// goes after the media data with an 'mdat' header at offset 0, or into the
// 'moov' resource when the file's resource fork is open.
#include <cstdio>
#include <vector>

#include "movie/formats/quicktime/MVqtWriteAtoms.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVfileSpaceMgr.h"
#include "movie/internal/MVformats.h"
#include "movie/internal/MVmodel.h"
#include "movie/internal/MVquickTime.h"
#include "movie/internal/MVstorage.h"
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

void writeAt(MVstorage* storage, int64_t offset, const void* bytes, size_t count)
{
    check(__mvS_Seek(storage, offset, SEEK_SET, nullptr));
    check(__mvS_Write(storage, bytes, int(count)));
}

void writeDataFork(MVmovie* movie, MVstorage* storage, MVfileSpaceMgr* fileSpace)
{
    check(__mvFM_EnsureDirSpace(fileSpace, 8));
    int64_t mediaEnd = (__mvFM_FileLength(fileSpace) + 7) / 8 * 8;
    std::vector<unsigned char> moov = makeMovieAtom(movie);
    // Past 4 GiB the 32-bit sizes and offsets would point elsewhere.
    if (mediaEnd + int64_t(moov.size()) > kLargest32) __mvQT_WriteFail(MV_UNSUPPORTED);
    unsigned char header[8];
    byteorder::writeBE32(header, uint32_t(mediaEnd));
    byteorder::writeBE32(header + 4, MV_FOURCC('m', 'd', 'a', 't'));
    writeAt(storage, 0, header, sizeof header);
    writeAt(storage, mediaEnd, moov.data(), moov.size());
    // An older, longer movie atom must not trail the new one.
    int64_t end = 0;
    int64_t written = mediaEnd + int64_t(moov.size());
    check(__mvS_Seek(storage, 0, SEEK_END, &end));
    if (end > written) check(__mvS_Truncate(storage, written));
    check(__mvMV_SetDirSize(movie, 8));
}

}  // namespace

int __mvWriteQT(MVmovie* movie, MVstorage* storage, MVfileSpaceMgr* fileSpace)
{
    if (!movie) {
        __mvSetErrno(MV_BAD_ID);
        return -1;
    }
    if (__mvS_Dual_Fork(storage)) {
        __mvS_SetRForkInfo(storage, MV_FOURCC('m', 'o', 'o', 'v'), -1, nullptr);
        return __mvWriteRSFork(movie, storage);
    }
    try {
        writeDataFork(movie, storage, fileSpace);
    } catch (const MVqtFailure&) {
        return -1;
    } catch (const std::bad_alloc&) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    return 0;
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
