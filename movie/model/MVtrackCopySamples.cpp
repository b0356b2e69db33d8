// Track edits: uncompressed sound copied sample for sample. The copy's
// chunks hold exactly the samples its range shows, not the whole chunks
// around them, so that it ends where the range ends in every file format
// (a QuickTime edit's duration, kept in the movie's coarser scale, cannot
// say so by itself; the maker's format keeps no edits at all).
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "movie/internal/MVdirList.h"
#include "movie/internal/MVeditList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVstorage.h"
#include "movie/internal/MVtrack.h"
#include "movie/model/MVchunkAppender.h"
#include "movie/model/MVtrackSteps.h"
#include "platform/mediaparams/AudioParams.h"

namespace {

// A stretch of the range: `length` units showing directory time
// [from, from + length), or nothing when `from` is negative.
struct Piece {
    int64_t length;
    int64_t from;
};

// A chunk that can be cut between any two of its frames: one unit of
// directory time and the same number of bytes per frame, at byte offsets
// (an OMF file's positions are frame numbers).
bool cuttable(const MVdirList* dir, const MVdirEntry& e)
{
    const MVstorage* storage = __mvDL_GetStorageOfIndex(dir, e._dataRef);
    return e._frames > 0 && e._duration == e._frames && e._size % uint32_t(e._frames) == 0 &&
           storage && storage->_kind != MV_STORAGE_OMFI;
}

bool uncompressed(MVtrack* track)
{
    const DMparams* p = __mvT_GetParams(track);
    const char* compression = p ? dmParamsGetString(p, DM_AUDIO_COMPRESSION) : nullptr;
    return !compression || std::strcmp(compression, DM_AUDIO_UNCOMPRESSED) == 0;
}

// Both tracks count track and directory time in one scale.
bool oneScale(const MVtrack* source, const MVtrack* destination)
{
    int64_t scale = __mvDL_GetTimeScale(source->_dirList);
    return __mvEL_GetTimeScale(source->_editList) == scale &&
           __mvEL_GetTimeScale(destination->_editList) == scale &&
           __mvDL_GetTimeScale(destination->_dirList) == scale;
}

// The pieces of [start, end); false when one plays at another rate or
// reaches past the directory's end.
bool piecesOf(MVtrack* source, int64_t start, int64_t end, std::vector<Piece>& pieces)
{
    MVeditList* edits = source->_editList;
    int64_t stored = __mvDL_GetDuration(source->_dirList);
    for (int64_t cur = start; cur < end;) {
        int64_t a = 0, b = 0;
        __mvEL_GetAtomBoundary(edits, cur, 1, &a);
        __mvEL_GetAtomBoundary(edits, cur, 0, &b);
        b = std::max(b, cur + 1);
        int64_t p = std::max(a, cur);
        int64_t length = std::min(b, end) - p;
        int64_t from = __mvEL_GetDirTime(edits, p);
        if (from >= 0 && (__mvEL_GetScale(edits, p) != 1.0f || from + length > stored))
            return false;
        pieces.push_back({length, from});
        cur = b;
    }
    return true;
}

// The chunks that hold samples of the pieces get 0 in `selection`.
void selectChunks(MVdirList* dir, const std::vector<Piece>& pieces, std::vector<int32_t>& selection)
{
    for (const Piece& piece : pieces) {
        if (piece.from < 0) continue;
        int first = __mvDL_TimeToDataIndex(dir, piece.from);
        int last = __mvDL_TimeToDataIndex(dir, piece.from + piece.length - 1);
        for (int i = first; i <= last && i < dir->_count; ++i) selection[size_t(i)] = 0;
    }
}

struct SampleCopy {
    MVdirList* from;
    MVdirList* to;
    const std::vector<int32_t>& params;  //!< destination entry of each source entry
    MVchunkAppender* copies;             //!< null when the copy refers to the source's data

    // Frames [first, first + count) of chunk `index`, appended to the
    // destination as a chunk of their own.
    int append(int index, int64_t first, int64_t count)
    {
        const MVdirEntry& e = from->_entries[index];
        uint32_t frameBytes = e._size / uint32_t(e._frames);
        int64_t offset = e._offset + first * frameBytes;
        uint32_t size = uint32_t(count) * frameBytes;
        int32_t entry = params[size_t(e._paramIndex)];
        if (copies)
            return copies->add(e._dataRef, size > 0 ? offset : 0, size, int32_t(count),
                               e._paramIndex, entry, e._frameType, count);
        MVstorage* storage = __mvDL_GetStorageOfIndex(from, e._dataRef);
        int ref = __mvDL_FindDataRef(to, storage);
        if (ref < 0) ref = __mvDL_AddDataRef(to, 0, storage, nullptr);
        return ref < 0 ? -1
                       : __mvDL_InitDirEntry(to, int32_t(count), offset, size, entry,
                                             e._frameType, count, ref);
    }

    // Directory time [start, start + length) of the source, chunk by chunk.
    int appendStretch(int64_t start, int64_t length)
    {
        for (int64_t at = start, end = start + length; at < end;) {
            int index = __mvDL_TimeToDataIndex(from, at);
            if (index < 0 || index >= from->_count) {
                __mvSetErrno(MV_INTERNAL);
                return -1;
            }
            int64_t chunkStart = __mvDL_DataIndexToTime(from, index);
            int64_t count = std::min(end, chunkStart + from->_entries[index]._duration) - at;
            if (append(index, at - chunkStart, count) != 0) return -1;
            at += count;
        }
        return 0;
    }
};

}  // namespace

bool __mvT_CanCopySamples(MVtrack* source, int64_t start, int64_t end, MVtrack* destination)
{
    if (source->_medium != DM_AUDIO || !uncompressed(source) || !oneScale(source, destination))
        return false;
    const MVdirList* dir = source->_dirList;
    for (int i = 0; i < dir->_count; ++i)
        if (!cuttable(dir, dir->_entries[i])) return false;
    std::vector<Piece> pieces;
    return piecesOf(source, start, end, pieces);
}

int __mvT_CopySamples(MVtrack* source, int64_t start, int64_t end, MVtrack* destination,
                      int64_t at, int reference)
{
    std::vector<Piece> pieces;
    std::vector<int32_t> selection, params;
    try {
        selection.assign(size_t(source->_dirList->_count), -1);
        params.assign(size_t(source->_dirList->_paramCount) + 1, -1);
    } catch (const std::bad_alloc&) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    if (!piecesOf(source, start, end, pieces)) {
        __mvSetErrno(MV_INTERNAL);
        return -1;
    }
    selectChunks(source->_dirList, pieces, selection);
    if (__mvDL_CopyParamsBetweenDirLists(source->_dirList, destination->_dirList, selection.data(),
                                         params.data(), !reference) != 0)
        return -1;
    int own = reference ? 0 : __mvDL_EnsureMovieDataRef(destination->_dirList);
    if (own < 0) return -1;
    MVchunkAppender copies(source->_dirList, destination->_dirList, own);
    SampleCopy copy{source->_dirList, destination->_dirList, params, reference ? nullptr : &copies};
    for (const Piece& piece : pieces) {
        int64_t from = piece.from < 0 ? -1 : __mvDL_GetDuration(destination->_dirList);
        if (piece.from >= 0 &&
            (copy.appendStretch(piece.from, piece.length) != 0 || copies.flush() != 0))
            return -1;
        if (__mvEL_Insert(destination->_editList, at, piece.length, from, 1.0f) != 0) return -1;
        at += piece.length;
    }
    return 0;
}
