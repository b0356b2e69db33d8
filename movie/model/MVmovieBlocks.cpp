// Movie object: the table of every data block its tracks refer to, and the
// notice that blocks moved.
#include <cstdlib>

#include "movie/internal/MVdirList.h"
#include "movie/internal/MVindexSet.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVmovieEdits.h"
#include "movie/internal/MVtrack.h"

namespace {

// Gathers the blocks of every track's directory list into one array sorted by offset, and passes
// word of a moved byte range on to the same lists. Both jobs walk the movie's track set in order
// and stop at the first failure. On success the array belongs to the caller, who must free() it.
constexpr int firstBlockRoom = 1024;

}  // namespace

int __mvMV_CompareBlocks(const void* a, const void* b)
{
    const MVblock* x = static_cast<const MVblock*>(a);
    const MVblock* y = static_cast<const MVblock*>(b);
    // Compares rather than subtracts, as a difference of offsets may not fit the int result.
    if (x->_offset != y->_offset) return x->_offset < y->_offset ? -1 : 1;
    if (x->_size != y->_size) return x->_size < y->_size ? -1 : 1;
    return 0;
}

int __mvMV_ConstructBlockTable(MVmovie* movie, MVblock** table, int* count)
{
    *table = nullptr;
    *count = 0;
    int room = firstBlockRoom;
    MVblock* blocks = static_cast<MVblock*>(std::calloc(size_t(room), sizeof(MVblock)));
    if (!blocks) return -1;
    int used = 0;
    for (int i = 0; i < __mvIS_Size(movie->_tracks); ++i) {
        int added = 0;
        // The list fills from used onwards and gets blocks and room by address, so the array can
        // be enlarged and moved during the call.
        if (__mvDL_FillOutBlockTable(__mvT_DirList(__mvIS_Elem(movie->_tracks, i)), &blocks, used,
                                     &room, &added) != 0) {
            std::free(blocks);
            return -1;
        }
        used += added;
    }
    std::qsort(blocks, size_t(used), sizeof(MVblock), __mvMV_CompareBlocks);
    *table = blocks;
    *count = used;
    return 0;
}

int __mvMV_InformBlockMove(MVmovie* movie, int64_t start, int64_t size, int64_t shift)
{
    // The lists take an end, not a size: start 1000 and size 200 are passed as 1000 and 1200.
    // Tracks before a failing one have already been told of the move.
    for (int i = 0; i < __mvIS_Size(movie->_tracks); ++i)
        if (__mvDL_InformBlockMovie(__mvT_DirList(__mvIS_Elem(movie->_tracks, i)), start,
                                    start + size, shift) != 0)
            return -1;
    return 0;
}
