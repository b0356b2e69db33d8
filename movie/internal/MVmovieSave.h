// What a save changes before its last write, kept so that a failed save
// leaves the file and the open movie as they were: the file's length, the
// tracks' chunk places and data entries, the write location and the
// movie's header size. Saves write what grows the file first, so that a
// full disk refuses them before any old byte is overwritten.
#ifndef MOVIE_INTERNAL_MVMOVIESAVE_H
#define MOVIE_INTERNAL_MVMOVIESAVE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "movie/internal/MVdirList.h"

struct MVfileSpaceMgr;
struct MVmovie;
struct MVstorage;

class MVsavePoint {
public:
    //! Throws std::bad_alloc.
    MVsavePoint(MVmovie* movie, MVfileSpaceMgr* fileSpace);
    //! The movie as it was; the file is left alone.
    void restore() const;
    //! The file cut back to `oldEnd` and the movie as it was; keeps the
    //! error number of the failure.
    void putBack(MVstorage* storage, int64_t oldEnd) const;

private:
    MVmovie* _movie;
    MVfileSpaceMgr* _fileSpace;
    int64_t _location;
    int32_t _dirSize;
    std::vector<MVdirPlaces> _places;
};

//! Writes `count` bytes at `offset`: the part past the file's end first,
//! then the part over its bytes. 0, or -1 with the storage's error.
int __mvMV_WriteGrowingFirst(MVstorage* storage, int64_t offset, const void* bytes, size_t count);

#endif
