// Putting a movie and its file back after a failed save.
#include "movie/internal/MVmovieSave.h"

#include <algorithm>
#include <cstdio>

#include "movie/internal/MVerrno.h"
#include "movie/internal/MVfileSpaceMgr.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVstorage.h"
#include "movie/internal/MVtrack.h"

// Records the state a save starts from so that a failed save can be undone, and writes bytes in an
// order that protects the old ones. A save point has to be made before the save moves anything, as
// it reads the directory places, write location and directory size at that moment. putBack trims
// the file and then restores that state; restore leaves the file alone.
MVsavePoint::MVsavePoint(MVmovie* movie, MVfileSpaceMgr* fileSpace)
    : _movie(movie),
      _fileSpace(fileSpace),
      _location(__mvFM_GetLocationToWrite(fileSpace)),
      _dirSize(movie->_dirSize)
{
    for (int i = 0; i < __mvMV_GetNumTracks(movie); ++i) {
        MVtrack* track = nullptr;
        if (__mvMV_FindTrackByIndex(movie, i, &track) == 0 && track)
            _places.push_back(__mvDL_SavePlaces(__mvT_DirList(track)));
    }
}

void MVsavePoint::restore() const
{
    for (const MVdirPlaces& p : _places) __mvDL_RestorePlaces(p);
    __mvFM_SetLocationToWrite(_fileSpace, _location);
    __mvMV_SetDirSize(_movie, _dirSize);
}

void MVsavePoint::putBack(MVstorage* storage, int64_t oldEnd) const
{
    // Seeking and truncating may set errors of their own; the caller should see the one that made
    // the save fail.
    int error = __mvGetErrno();
    int64_t end = 0;
    // Cuts the file only if it grew. Bytes overwritten below oldEnd are not brought back.
    if (__mvS_Seek(storage, 0, SEEK_END, &end) == 0 && end > oldEnd)
        __mvS_Truncate(storage, oldEnd);
    restore();
    __mvSetErrno(error);
}

namespace {

int writeAt(MVstorage* storage, int64_t offset, const unsigned char* bytes, size_t count)
{
    if (count == 0) return 0;
    if (__mvS_Seek(storage, offset, SEEK_SET, nullptr) != 0) return -1;
    return __mvS_WriteData(storage, bytes, int(count));
}

}  // namespace

// Writes the part beyond the file's end first, so a full disk is met before existing bytes are
// touched. With end 100, offset 90 and count 30, inside is 10: 20 bytes go to 100, then 10 to 90.
// An offset at or past the end makes inside 0, and the second write does nothing.
int __mvMV_WriteGrowingFirst(MVstorage* storage, int64_t offset, const void* bytes, size_t count)
{
    int64_t end = 0;
    if (__mvS_Seek(storage, 0, SEEK_END, &end) != 0) return -1;
    auto* b = static_cast<const unsigned char*>(bytes);
    size_t inside = size_t(std::min(std::max(end - offset, int64_t(0)), int64_t(count)));
    if (writeAt(storage, offset + int64_t(inside), b + inside, count - inside) != 0) return -1;
    return writeAt(storage, offset, b, inside);
}
