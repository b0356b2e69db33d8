// Rendering a stretch of an audio track into a buffer: edit segment by edit
// segment, gaps as silence, chunks read once into the track's chunk cache
// and passed through volume, conversion and the mixer.
#include <algorithm>

#include "movie/api/MVtime.h"
#include "movie/internal/MVaudioTrack.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVeditList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVplayback.h"
#include "movie/internal/MVtrack.h"
#include "movie/media/MVaudioTrackData.h"
#include "movie/media/MVchunkObserver.h"
#include "movie/media/MVmpeg1AudioData.h"

namespace {

// Turns a stretch of track time into sample frames in the caller's buffer, forward or backward.
// The request is converted to the track's scale, clipped to the track and cut at edit boundaries;
// each piece is then mapped to directory time and its chunks are walked, last chunk first when
// going backward. One chunk at a time is held in the track's media data, so calls that stay inside
// a chunk read it once. The plain frame readers are forward renders over the same path, while
// MPEG-1 playback goes to its own reader. Renders of one track share its chunk and scratch
// buffers.
int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

// One render's fixed settings.
struct Render {
    MVtrack* track;
    int32_t scale;  //!< the track's
    // 0 walks forward; every other value is treated as backward.
    int direction;
    // When null, frames are counted with the chunk's own frame size.
    DMparams* outParams;
    int ordinal;
};

// Chunk `index` in the track's chunk cache.
int loadChunk(MVtrack* track, int index)
{
    MVaudioTrackData* d = __mvAT_Data(track);
    // The index alone decides a hit, so a held chunk is neither read nor byte-swapped again.
    if (index == d->_chunkIndex) return 0;
    uint32_t size = 0;
    int entry = 0;
    int key = 0;
    int32_t frames = 0;
    MVdirList* dl = track->_dirList;
    // Dropped before the buffer is touched: a read that fails half-way must not leave the old
    // index naming overwritten bytes.
    d->_chunkIndex = -1;
    if (__mvDL_GetDataInfo(dl, index, &size, &entry, &key, &frames) != 0 ||
        __mvAT_EnsureBuffer(&d->_chunkCapacity, size, &d->_chunk) != 0 ||
        __mvDL_ReadData(dl, index, d->_chunkCapacity, d->_chunk) != 0)
        return -1;
    d->_chunkParams = __mvDL_GetDataParamsByIndex(dl, entry);
    if (!d->_chunkParams) return fail(MV_INTERNAL);
    // The swap is done in place and before the index is recorded, so held bytes have been swapped
    // exactly once.
    if (__mvAT_IsLittleEndian(d->_chunkParams))
        __mvAT_SwapSampleBytes(d->_chunk, size, d->_chunkParams);
    __mvMedia_ChunkUsed(track, index);
    d->_chunkIndex = index;
    d->_chunkSize = size;
    return 0;
}

// The data index and directory time where a span's edge lies: a lower
// edge is the time itself, an upper edge the time before it, plus one.
struct Edge {
    int index;
    int64_t dirTime;
};

Edge lowerEdge(MVtrack* track, int64_t t, int32_t scale)
{
    return {__mvT_TimeToDataIndex(track, t, scale), __mvT_GetDirectoryTime(track, t, scale)};
}

Edge upperEdge(MVtrack* track, int64_t t, int32_t scale)
{
    // The time before t still belongs to the span, while t itself may lie in the next edit or past
    // the end. With an edit showing the directory from 0 and chunks starting at 0 and 100, an
    // upper edge of 100 looks up 99 and gives the first chunk with directory time 100, so the
    // second chunk is not loaded.
    int64_t dir = __mvT_GetDirectoryTime(track, t - 1, scale);
    if (dir < 0)
        dir = __mvT_GetDirectoryTime(track, __mvEL_GetDuration(track->_editList) - 1, scale);
    return {__mvT_TimeToDataIndex(track, t - 1, scale), dir + 1};
}

// The span [low, high) of track time, which lies in one edit segment, at
// `out` with room `room`.
int renderSpan(const Render& r, int64_t low, int64_t high, unsigned char* out, uint32_t room,
               uint32_t* bytes, int* frames)
{
    MVtrack* track = r.track;
    MVaudioTrackData* d = __mvAT_Data(track);
    if (!d) return fail(MV_INTERNAL);
    bool forward = r.direction == 0;
    // The edge the walk starts from, and the one it ends at.
    Edge first = forward ? lowerEdge(track, low, r.scale) : upperEdge(track, high, r.scale);
    float gain = __mvT_GetPlayVolume(track);
    MVdirList* dl = track->_dirList;
    int count = __mvDL_GetNumDataIndex(dl);
    // The starting edge decides for the whole span, which lies in one edit. With no chunk there,
    // or at volume 0, silence of the span's length is written and no chunk is read.
    if (first.index < 0 || first.index >= count || gain == 0.0f)
        return __mvAT_FillSilentFrames(track, high - low, r.scale, out, room, bytes, frames,
                                       r.outParams, r.ordinal);
    Edge last = forward ? upperEdge(track, high, r.scale) : lowerEdge(track, low, r.scale);
    if (first.dirTime < 0) return fail(MV_PARAM_OUT_OF_RANGE);
    // An end edge without a chunk or a directory time falls back to the directory's limit in the
    // direction of travel: its end going forward, its start going backward.
    if (last.index < 0 || last.index >= count) last.index = forward ? count - 1 : 0;
    if (last.dirTime < 0) last.dirTime = forward ? __mvDL_GetDuration(dl) : 0;
    // Directory range [lowDir, highDir) of the span.
    int64_t lowDir = forward ? first.dirTime : last.dirTime;
    int64_t highDir = forward ? last.dirTime : first.dirTime;
    uint32_t written = 0;
    int span = 0;
    int step = forward ? 1 : -1;
    // The walk ends only on reaching last.index, so that chunk must not lie behind the first one
    // in the direction of travel.
    for (int i = first.index;; i += step) {
        if (loadChunk(track, i) != 0) return -1;
        int64_t cs = __mvDL_DataIndexToTime(dl, i);
        // A chunk ends where the next begins; the last one ends with the directory.
        int64_t ce = i + 1 < count ? __mvDL_DataIndexToTime(dl, i + 1) : __mvDL_GetDuration(dl);
        int64_t from = std::max(cs, lowDir);
        int64_t to = std::min(ce, highDir);
        uint32_t offset = 0;
        uint32_t portion = d->_chunkSize;
        // A chunk wholly inside the span is passed on uncut. The test ce > cs also keeps the
        // divisions below from dividing by zero.
        if ((from > cs || to < ce) && ce > cs) {
            uint32_t frameSize = uint32_t(dmAudioFrameSize(d->_chunkParams));
            int64_t z = d->_chunkSize;
            // Bytes are taken in proportion to time. For a chunk of 4000 bytes over 3 time units
            // with 4-byte frames, starting one unit in gives 4000 / 3 = 1333, rounded down to the
            // frame at 1332.
            int64_t begin = (from - cs) * z / (ce - cs);
            int64_t length = to > from ? (to - from) * z / (ce - cs) : 0;
            // Whole frames only, so a portion never splits a sample.
            offset = uint32_t(begin - begin % frameSize);
            portion = uint32_t(length - length % frameSize);
        }
        uint32_t m = 0;
        // The full room goes in together with the bytes already written, although out itself has
        // moved on; reducing room here as well would count those bytes twice.
        if (__mvAT_ConvertFrames(static_cast<unsigned char*>(d->_chunk) + offset, out, room,
                                 written, portion, &m, r.direction, d->_chunkParams, r.outParams,
                                 r.ordinal, gain, &d->_scratchA, &d->_scratchB, &d->_capacityA,
                                 &d->_capacityB) != 0)
            return -1;
        out += m;
        written += m;
        span += int(m / uint32_t(dmAudioFrameSize(r.outParams ? r.outParams : d->_chunkParams)));
        if (i == last.index) break;
    }
    *bytes = written;
    *frames = span;
    return 0;
}

}  // namespace

// Sets bytes and frames only on success; after a failure the buffer may hold the spans already
// rendered. A duration of 0 at a valid time succeeds with nothing written.
int __mvAT_RenderToAudioBuffer(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                               int direction, uint32_t bufferSize, uint32_t* bytes, int* frames,
                               void* buffer, DMparams* outParams, int ordinal)
{
    Render r{track, __mvT_GetTimeScale(track), direction, outParams, ordinal};
    int64_t t = mvConvertTime(time, scale, r.scale);
    int64_t d = mvConvertTime(duration, scale, r.scale);
    int64_t length = __mvT_GetDuration(track, r.scale);
    bool forward = direction == 0;
    // Forward the start must lie in [0, length), backward in (0, length], since a backward render
    // takes the time just before its start.
    if (forward ? (t < 0 || t >= length) : (t <= 0 || t > length)) return fail(MV_NO_DATA_RENDERED);
    int64_t e = forward ? std::min(t + d, length) : std::max(t - d, int64_t(0));
    unsigned char* out = static_cast<unsigned char*>(buffer);
    uint32_t room = bufferSize;
    uint32_t total = 0;
    int totalFrames = 0;
    for (int64_t c = t; forward ? c < e : e < c;) {
        int64_t b = 0;
        // Backward, the segment is the one holding the time just before c.
        if (__mvT_GetBoundary(track, forward ? c : c - 1, r.scale, direction, 3, &b) != 0)
            return -1;
        // A boundary that does not move past c would keep this loop running for ever.
        if (forward ? b <= c : b >= c) return fail(MV_INTERNAL);
        // Going forward from 100 to 150 with an edit boundary at 120 renders [100, 120) and then
        // [120, 150); backward from 150 the same two spans come in the opposite order.
        b = forward ? std::min(b, e) : std::max(b, e);
        uint32_t spanBytes = 0;
        int spanFrames = 0;
        if (renderSpan(r, forward ? c : b, forward ? b : c, out, room, &spanBytes, &spanFrames) !=
            0)
            return -1;
        out += spanBytes;
        room -= spanBytes;
        total += spanBytes;
        totalFrames += spanFrames;
        c = b;
    }
    *bytes = total;
    *frames = totalFrames;
    return 0;
}

int __mvAT_ReadFramesAtTime(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                            uint32_t bufferSize, void* buffer, int* frames, uint32_t* bytes)
{
    uint32_t written = 0;
    int count = 0;
    if (__mvAT_RenderToAudioBuffer(track, time, duration, scale, 0, bufferSize, &written, &count,
                                   buffer, nullptr, 1) != 0)
        return -1;
    if (frames) *frames = count;
    if (bytes) *bytes = written;
    return 0;
}

int __mvAT_Read2scompAudio(MVtrack* track, int first, int count, uint32_t bufferSize, void* buffer)
{
    int32_t ts = __mvT_GetTimeScale(track);
    int64_t rate = int64_t(__mvAT_GetRate(track));
    int64_t s = first;
    int64_t l = count;
    if (ts != rate) {
        // Frame numbers become track times: at scale 22050 and rate 44100, frame 100 is time 50.
        s = int64_t(first) * ts / rate;
        l = int64_t(count) * ts / rate;
    }
    int64_t length = __mvEL_GetDuration(track->_editList);
    if (s < 0 || s >= length || s + l > length) return fail(MV_FRAME_OUT_OF_RANGE);
    int frames = 0;
    uint32_t bytes = 0;
    if (__mvAT_ReadFramesAtTime(track, s, l, ts, bufferSize, buffer, &frames, &bytes) != 0)
        return -1;
    MVaudioTrackData* d = __mvAT_Data(track);
    // Unsigned tracks are flipped to two's complement for the caller, the reverse of what
    // inserting does. The count is capped at the frames asked for.
    if (d->_format == DM_AUDIO_UNSIGNED)
        return __mvAT_FlipSampleSigns(buffer, std::min(frames, count), d->_width, d->_channels);
    return 0;
}

int __mvAT_Read2scompAudioPlay(MVtrack* track, int first, int count, uint32_t bufferSize,
                               void* buffer, int* end, void* playback)
{
    if (__mvAT_IsMPEG1(track)) {
        // The MPEG-1 decoder keeps in step at the instance's speed.
        const MVplayback* p = static_cast<const MVplayback*>(playback);
        double speed = p ? p->speed.load() : 1.0;
        return __mvAT_MPEG1_ReadPlay(track, first, count, bufferSize, buffer, end, speed);
    }
    int length = __mvAT_GetLength(track);
    // A range not wholly inside the track sets the end mark and leaves the buffer untouched, with
    // no error. The sum is taken in 64 bits so that it cannot overflow.
    if (first < 0 || int64_t(first) + count > length) {
        *end = 1;
        return 0;
    }
    *end = 0;
    return __mvAT_Read2scompAudio(track, first, count, bufferSize, buffer);
}
