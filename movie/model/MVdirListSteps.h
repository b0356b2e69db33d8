// Steps the directory-list operations share; private to the directory list.
#ifndef MOVIE_MODEL_MVDIRLISTSTEPS_H
#define MOVIE_MODEL_MVDIRLISTSTEPS_H

#include <vector>

#include "movie/internal/MVdirList.h"

//! Duration of one frame of a chunk, never below 1 so that it can divide
//! (a chunk of 0 frames counts as one frame).
inline int64_t __mvDL_SampleDuration(const MVdirEntry& entry)
{
    int64_t d = entry._frames > 0 ? entry._duration / entry._frames : entry._duration;
    return d > 0 ? d : 1;
}

//! Room for one more entry. 0, or -1 with 2004.
int __mvDL_GrowEntries(MVdirList* list);

//! 1 when chunks of reference `dataRef` lie in the movie's own file (and
//! so move with it), 0 when they lie in another file.
int __mvDL_IsInMovieFile(const MVdirList* list, int dataRef);

//! Writes `size` bytes at the file space's write location through
//! reference `dataRef`, which moves past them; where they went through
//! `offset`. 0, or -1.
int __mvDL_WriteAtEnd(MVdirList* list, int dataRef, uint32_t size, const void* data,
                      int64_t* offset);

//! Bytes [_offset, _offset + _size) of a list's data reference `_dataRef`;
//! with `_swapAs`, little-endian samples of that data entry, copied as
//! big-endian ones.
struct MVdataPiece {
    int _dataRef;
    int64_t _offset;
    uint32_t _size;
    const DMparams* _swapAs = nullptr;
};

//! 1 when the format the list's movie is saved as describes sound as
//! big-endian only (QuickTime, the maker's formats): little-endian samples
//! copied into it are swapped.
bool __mvDL_StoresBigEndianSound(const MVdirList* list);

//! Copies `pieces` of `source`'s files (none of 0 bytes), in order, behind
//! the data of `destination`'s file through reference `dataRef`, each at
//! the place a write per piece would give it; their new offsets through
//! `offsets`. On failure the space is free again. 0, or -1.
int __mvDL_CopyChunkData(MVdirList* source, const std::vector<MVdataPiece>& pieces,
                         MVdirList* destination, int dataRef, std::vector<int64_t>* offsets);

#endif
