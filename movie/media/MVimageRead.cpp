// Reading stored image frames: the chunk at a time, decoded forward from the
// nearest key chunk, and the stored bytes of a frame.
#include <cstring>

#include "movie/internal/MVcodec.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVimageTrack.h"
#include "movie/internal/MVquickTime.h"
#include "movie/internal/MVtrack.h"
#include "movie/media/MVchunkObserver.h"
#include "movie/media/MVimageTrackData.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

// 0 stands both for an empty chunk and for one whose information cannot be read.
uint32_t chunkBytes(const MVdirList* list, int index)
{
    uint32_t size = 0;
    int entry = 0, key = 0;
    int32_t frames = 0;
    return __mvDL_GetDataInfo(list, index, &size, &entry, &key, &frames) == 0 ? size : 0;
}

int64_t directoryTimeOfFrame(MVtrack* track, int frame)
{
    return __mvT_GetDirectoryTime(track, __mvT_GetTrackTime(track, frame),
                                  __mvT_GetTimeScale(track));
}

}  // namespace

// Reads and decodes exactly one chunk. A chunk that builds on earlier ones needs those read first,
// which __mvIT_ReadFramesAtTime takes care of.
int __mvIT_ReadDataIndex(MVtrack* track, int index, uint32_t bufferSize, void* buffer)
{
    MVimageTrackData* d = __mvIT_Data(track);
    uint32_t size = 0;
    int entry = 0;
    int key = 0;
    int32_t frames = 0;
    if (__mvDL_GetDataInfo(track->_dirList, index, &size, &entry, &key, &frames) != 0) return -1;
    if (frames < 1) return fail(MV_INTERNAL);
    // An empty chunk (a dropped frame) changes nothing: the picture before stays.
    if (size == 0) return 0;
    if (__mvIT_SelectCodecEntry(track, entry) != 0) return -1;
    // A decoder writes whole 32-bit frames whatever the entry's packing.
    DMparams* q = __mvDL_GetDataParamsByIndex(track->_dirList, entry);
    uint32_t needed = uint32_t(d->_codec ? d->_codec->_frameBytes : dmImageFrameSize(q));
    if (bufferSize < needed) return fail(MV_BUFFER_TOO_SMALL);
    if (!d->_codec) {
        if (__mvDL_ReadData(track->_dirList, index, bufferSize, buffer) != 0) return -1;
        // QuickTime's three-byte pixels take the entry's four-byte layout.
        if (__mvQT_IsPackedRGB(q) && __mvQT_WidenPackedRGB(q, buffer, size) != 0) return -1;
    } else {
        // _work keeps the compressed bytes after the call, so that the same chunk can be decoded
        // again without another read.
        if (__mvIT_GrowBuffer(size, &d->_work) != 0) return -1;
        // The bytes in _work are about to be replaced. If the read or decoding fails, the old
        // index must not claim that they still belong to that chunk.
        d->_lastDataIndex = -1;
        if (__mvDL_ReadData(track->_dirList, index, d->_work._capacity, d->_work._data) != 0 ||
            __mvCD_Decompress(d->_codec, int(size), d->_work._data, buffer) != 0)
            return -1;
    }
    __mvMedia_ChunkUsed(track, index);
    d->_lastDataIndex = index;
    d->_lastDataSize = int32_t(size);
    return 0;
}

int __mvIT_ReadFramesAtTime(MVtrack* track, int64_t time, int64_t, int32_t scale,
                            uint32_t bufferSize, void* buffer, int* frames, uint32_t* bytes)
{
    MVimageTrackData* d = __mvIT_Data(track);
    MVdirList* dl = track->_dirList;
    int i = __mvT_TimeToDataIndex(track, time, scale);
    // A dropped frame shows the last frame stored before it.
    if (i >= 0 && i < __mvDL_GetNumDataIndex(dl))
        while (i >= 0 && chunkBytes(dl, i) == 0) --i;
    // With nothing stored to show, the answer is a zeroed frame and success, cut to the buffer's
    // size.
    if (i < 0 || i >= __mvDL_GetNumDataIndex(dl)) {
        uint32_t n = uint32_t(d->_frameSize);
        std::memset(buffer, 0, n < bufferSize ? n : bufferSize);
    } else if (i == d->_lastDataIndex && d->_codec) {
        // The same chunk again: its compressed bytes are still in _work, so they are decoded anew
        // and the directory is not read.
        if (bufferSize < uint32_t(d->_codec->_frameBytes)) return fail(MV_BUFFER_TOO_SMALL);
        if (__mvCD_Decompress(d->_codec, d->_lastDataSize, d->_work._data, buffer) != 0) return -1;
        __mvMedia_ChunkUsed(track, i);
    } else {
        // Goes back to the nearest key chunk, or to chunk 0 when none is marked.
        int k = i;
        while (k > 0 && __mvDL_DataIsKeyFrame(dl, k) != 1) --k;
        // Say the key chunk is 10 and chunk 14 is wanted. After chunk 12 the decoding goes on at
        // 13; after chunk 8 or 20 it starts at 10. A wanted key chunk is read alone.
        int start = k;
        if (__mvDL_DataIsKeyFrame(dl, i) == 1)
            start = i;
        else if (d->_lastDataIndex >= k && d->_lastDataIndex < i)
            start = d->_lastDataIndex + 1;
        // Each step writes into the caller's buffer, so chunk i, read last, leaves the picture
        // asked for.
        for (int j = start; j <= i; ++j)
            if (__mvIT_ReadDataIndex(track, j, bufferSize, buffer) != 0) return -1;
    }
    if (frames) *frames = 1;
    if (bytes) *bytes = uint32_t(d->_frameSize);
    return 0;
}

int __mvIT_ReadRGBX(MVtrack* track, int first, int count, uint32_t bufferSize, void* buffer)
{
    if (count < 1) return 0;
    // The product is taken in 64 bits so a large count cannot wrap round and pass the size check.
    uint64_t frameSize = uint64_t(__mvIT_Data(track)->_frameSize);
    if (uint64_t(count) * frameSize > bufferSize) return fail(MV_BUFFER_TOO_SMALL);
    unsigned char* out = static_cast<unsigned char*>(buffer);
    for (int i = 0; i < count; ++i, out += frameSize)
        if (__mvIT_ReadRGBXImage(track, first + i, uint32_t(frameSize), out) != 0) return -1;
    return 0;
}

int __mvIT_ReadCompressedFrame(MVtrack* track, int frame, uint32_t bufferSize, void* buffer)
{
    int64_t dir = directoryTimeOfFrame(track, frame);
    if (dir < 0) return fail(MV_FRAME_OUT_OF_RANGE);
    int index = __mvDL_TimeToDataIndex(track->_dirList, dir);
    // A frame past the stored chunks succeeds without touching the buffer, whereas a negative
    // directory time is an error.
    if (index < 0 || index >= __mvDL_GetNumDataIndex(track->_dirList)) return 0;
    return __mvDL_ReadData(track->_dirList, index, bufferSize, buffer);
}

// Failures are answered with 0, the same as an empty chunk.
int32_t __mvIT_CompressedFrameSize(MVtrack* track, int frame)
{
    int64_t dir = directoryTimeOfFrame(track, frame);
    uint32_t size = 0;
    if (dir < 0 || __mvDL_GetDataSizeAtTime(track->_dirList, dir, &size) != 0) return 0;
    return int32_t(size);
}
