// Directory list: copying the bytes of many chunks behind the movie's data.
// The copies are laid out exactly as one write per chunk would lay them
// (each at the next 8-byte boundary) and go out in batches. Where the
// system can, the kernel copies a batch from the source files' pages in one
// vectored write; otherwise, and for sound whose bytes are swapped on the
// way, chunks near each other in their file are read as one run and a batch
// goes out as one write.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "movie/internal/MVaudioTrack.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVfileSpaceMgr.h"
#include "movie/internal/MVkernelCopy.h"
#include "movie/internal/MVstorage.h"
#include "movie/model/MVchunkAppender.h"
#include "movie/model/MVdirListSteps.h"

namespace {

// Bytes gathered before a write; a larger chunk is a batch of its own.
constexpr int64_t kBatchBytes = 1 << 20;
// Bytes between two chunks that are still read along rather than skipped.
constexpr int64_t kReadGap = 32 << 10;

struct Piece {
    MVstorage* from;
    int64_t source;
    uint32_t size;
    int64_t to;
    const DMparams* swapAs;
};

// An OMF file's positions are frame numbers and each write is one frame:
// its chunks are read and written one at a time.
bool bytePositions(const MVstorage* storage)
{
    return storage->_kind != MV_STORAGE_OMFI;
}

// A byte buffer that keeps its room between batches and is not cleared.
class Buffer {
public:
    unsigned char* reserve(size_t size)
    {
        if (size > _room) {
            _bytes.reset(new unsigned char[size]);
            _room = size;
        }
        return _bytes.get();
    }

private:
    std::unique_ptr<unsigned char[]> _bytes;
    size_t _room = 0;
};

// Reads every piece's bytes into `out` (at its offset from `base`), one
// read per run of nearby pieces of the same storage.
int readPieces(const std::vector<Piece>& pieces, int64_t base, unsigned char* out, Buffer& run)
{
    for (size_t first = 0; first < pieces.size();) {
        const Piece& head = pieces[first];
        int64_t start = head.source;
        int64_t end = head.source + head.size;
        size_t last = first + 1;
        for (; last < pieces.size(); ++last) {
            const Piece& p = pieces[last];
            if (p.from != head.from || !bytePositions(p.from) || p.source < end ||
                p.source - end > kReadGap ||
                p.source + p.size - start > kBatchBytes)
                break;
            end = p.source + p.size;
        }
        if (last == first + 1) {
            if (__mvS_SeeknRead(head.from, head.source, out + (head.to - base), int(head.size)) != 0)
                return -1;
        } else {
            unsigned char* bytes = run.reserve(size_t(end - start));
            if (__mvS_SeeknRead(head.from, start, bytes, int(end - start)) != 0) return -1;
            for (size_t i = first; i < last; ++i)
                std::memcpy(out + (pieces[i].to - base), bytes + (pieces[i].source - start),
                            pieces[i].size);
        }
        first = last;
    }
    return 0;
}

// The batch copied by the kernel, its padding zero as in a write of the
// whole batch; false when the kernel cannot copy it.
bool copyInKernel(MVstorage* storage, const std::vector<Piece>& pieces, MVkernelCopy& kernel)
{
    std::vector<MVkernelCopy::Span> spans;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        if (p.swapAs) return false;
        spans.push_back(MVkernelCopy::Span{p.from, p.source, p.size});
        int64_t end = p.to + p.size;
        if (i + 1 < pieces.size() && pieces[i + 1].to > end)
            spans.push_back(MVkernelCopy::Span{nullptr, 0, uint32_t(pieces[i + 1].to - end)});
    }
    if (!kernel.write(pieces.front().to, spans)) return false;
    // Where one write of the batch leaves the position.
    const Piece& last = pieces.back();
    return __mvS_Seek(storage, last.to + last.size, SEEK_SET, nullptr) == 0;
}

int writeBatch(MVstorage* storage, std::vector<Piece>& pieces, Buffer& out, Buffer& run,
               MVkernelCopy& kernel)
{
    if (pieces.empty()) return 0;
    int error = __mvGetErrno();
    if (copyInKernel(storage, pieces, kernel)) {
        pieces.clear();
        return 0;
    }
    // Copying through memory reports its own failures.
    __mvSetErrno(error);
    int64_t base = pieces.front().to;
    int64_t end = pieces.back().to + pieces.back().size;
    unsigned char* bytes = out.reserve(size_t(end - base));
    // The padding between copies is zero, as a file grown past its end reads.
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        int64_t padding = pieces[i + 1].to - (pieces[i].to + pieces[i].size);
        std::memset(bytes + (pieces[i].to + pieces[i].size - base), 0, size_t(padding));
    }
    if (readPieces(pieces, base, bytes, run) != 0) return -1;
    for (const Piece& p : pieces)
        if (p.swapAs) __mvAT_SwapSampleBytes(bytes + (p.to - base), p.size, p.swapAs);
    if (__mvS_Seek(storage, base, SEEK_SET, nullptr) != 0 ||
        __mvS_WriteData(storage, bytes, int(end - base)) != 0)
        return -1;
    pieces.clear();
    return 0;
}

int copyAll(MVdirList* source, const std::vector<MVdataPiece>& sourcePieces,
            MVdirList* destination, int dataRef, std::vector<int64_t>* offsets)
{
    std::vector<Piece> pieces;
    Buffer out, run;
    int64_t batchStart = 0;
    MVstorage* to = nullptr;
    int isMovie = 0;
    if (__mvDL_GetDataRef(destination, dataRef, &to, &isMovie) != 0) return -1;
    MVkernelCopy kernel(to);
    int64_t batchBytes = bytePositions(to) ? kBatchBytes : 0;
    for (const MVdataPiece& p : sourcePieces) {
        if (p._size == 0 || p._size > uint32_t(INT32_MAX)) {
            __mvSetErrno(p._size == 0 ? MV_INTERNAL : MV_READ_FAILED);
            return -1;
        }
        MVstorage* from = nullptr;
        if (__mvDL_GetDataRef(source, p._dataRef, &from, &isMovie) != 0) return -1;
        int64_t at = 0;
        if (__mvFM_Alloc(destination->_fileSpace, p._size, &at) != 0) return -1;
        if (!pieces.empty() && at + p._size - batchStart > batchBytes &&
            writeBatch(to, pieces, out, run, kernel) != 0)
            return -1;
        if (pieces.empty()) batchStart = at;
        pieces.push_back(Piece{from, p._offset, p._size, at, p._swapAs});
        offsets->push_back(at);
    }
    return writeBatch(to, pieces, out, run, kernel);
}

}  // namespace

int __mvDL_CopyChunkData(MVdirList* source, const std::vector<MVdataPiece>& pieces,
                         MVdirList* destination, int dataRef, std::vector<int64_t>* offsets)
{
    int64_t location = __mvFM_GetLocationToWrite(destination->_fileSpace);
    offsets->clear();
    try {
        offsets->reserve(pieces.size());
        if (copyAll(source, pieces, destination, dataRef, offsets) == 0) return 0;
    } catch (const std::bad_alloc&) {
        __mvSetErrno(MV_NOMEM);
    }
    // Nothing refers to the bytes of a failed copy: the space is free again.
    __mvFM_SetLocationToWrite(destination->_fileSpace, location);
    return -1;
}

MVchunkAppender::MVchunkAppender(MVdirList* from, MVdirList* to, int dataRef)
    : _from(from), _to(to), _dataRef(dataRef), _toBigEndian(__mvDL_StoresBigEndianSound(to))
{
}

int MVchunkAppender::add(int sourceRef, int64_t offset, uint32_t size, int32_t frames,
                         int sourceParams, int params, int frameType, int64_t duration)
{
    const DMparams* entry = __mvDL_GetDataParamsByIndex(_from, sourceParams);
    const DMparams* swapAs = _toBigEndian && __mvAT_IsLittleEndian(entry) ? entry : nullptr;
    try {
        if (size > 0) _pieces.push_back(MVdataPiece{sourceRef, offset, size, swapAs});
        _chunks.push_back(Chunk{frames, size, params, frameType, duration});
    } catch (const std::bad_alloc&) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    return 0;
}

int MVchunkAppender::flush()
{
    std::vector<int64_t> offsets;
    if (__mvDL_CopyChunkData(_from, _pieces, _to, _dataRef, &offsets) != 0) return -1;
    size_t next = 0;
    for (const Chunk& c : _chunks) {
        // A chunk of no bytes only keeps its place in time.
        int64_t offset = c.size > 0 ? offsets[next++] : 0;
        if (__mvDL_InitDirEntry(_to, c.frames, offset, c.size, c.params, c.frameType, c.duration,
                                _dataRef) != 0)
            return -1;
    }
    _pieces.clear();
    _chunks.clear();
    return 0;
}
