// Chunks appended to a directory list with their bytes copied from another
// list's files: gathered, then copied in few large reads and writes.
#ifndef MOVIE_MODEL_MVCHUNKAPPENDER_H
#define MOVIE_MODEL_MVCHUNKAPPENDER_H

#include <cstdint>
#include <vector>

#include "movie/model/MVdirListSteps.h"

class MVchunkAppender {
public:
    //! Chunks of `to` through its reference `dataRef`, data from `from`.
    MVchunkAppender(MVdirList* from, MVdirList* to, int dataRef);

    //! A chunk whose bytes are [offset, offset + size) of `from`'s
    //! reference `sourceRef` (none when size is 0), described there by
    //! data entry `sourceParams` and in `to` by `params`. 0, or -1 with 2004.
    int add(int sourceRef, int64_t offset, uint32_t size, int32_t frames, int sourceParams,
            int params, int frameType, int64_t duration);

    //! Copies the gathered chunks' data and appends their entries, in the
    //! order added. 0, or -1 (with no entry appended when the copy fails).
    int flush();

private:
    struct Chunk {
        int32_t frames;
        uint32_t size;
        int params;
        int frameType;
        int64_t duration;
    };
    MVdirList* _from;
    MVdirList* _to;
    int _dataRef;
    bool _toBigEndian;  //!< little-endian sound is swapped on the way
    std::vector<MVdataPiece> _pieces;
    std::vector<Chunk> _chunks;
};

#endif
