// Storing image frames: as they come, converted, or compressed by the
// track's codec; one chunk per frame.
#include <cstdlib>
#include <cstring>

#include "movie/api/MVtime.h"
#include "movie/api/MVtypes.h"
#include "movie/internal/MVcodec.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVeditList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVimageLayout.h"
#include "movie/internal/MVimageTrack.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVtrack.h"
#include "movie/media/MVimageTrackData.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// Sets the movie library's error and gives back -1, so a refusal fits in one return statement.
int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

// Data entry `entry`; before a track's first chunk, entry 0 is the track's
// own settings (the directory makes it from them).
DMparams* dataEntry(MVtrack* track, int entry)
{
    if (entry == 0 && __mvDL_GetNumDataParams(track->_dirList) == 0) return track->_params;
    // Callers test this answer for null and turn it into MV_BAD_PARAM.
    return __mvDL_GetDataParamsByIndex(track->_dirList, entry);
}

// Compresses into the work buffer, grown to the codec's largest output;
// what it held is no longer a stored chunk.
int compress(MVimageTrackData* d, const void* frame, int* size, int* key)
{
    // Cleared before the buffer is grown or written, so an early return cannot leave the index
    // naming bytes that are gone.
    d->_lastDataIndex = -1;
    int room = 0;
    if (__mvCD_BufferSize(d->_codec, &room) != 0 ||
        __mvIT_GrowBuffer(uint32_t(room), &d->_work) != 0)
        return -1;
    // The limit handed over is the buffer's whole capacity, which can exceed `room`: a buffer
    // grown to 100000 bytes for an earlier frame stays that long when the codec now asks for
    // 60000.
    return __mvCD_Compress(d->_codec, size, key, frame, int(d->_work._capacity), d->_work._data);
}

// One frame of the track's own layout, as the codec or the format stores it.
int storeByNumber(MVtrack* track, int frame, const unsigned char* source, unsigned char* fields)
{
    MVimageTrackData* d = __mvIT_Data(track);
    const void* stored = source;
    // The length of a 4-byte-per-pixel frame, 307200 for 320 x 240. It stands when the frame is
    // stored as it comes; the repacking and compressing branches replace it.
    int size = d->_frameSize;
    // An uncompressed frame depends on no other, so it counts as a key frame unless the codec
    // answers otherwise.
    int key = 1;
    if (!d->_codec) {
        bool repack = d->_fileFormat == MV_FORMAT_QT &&
                      (d->_packing == DM_PACKING_XRGB || d->_packing == DM_PACKING_RGB555);
        if (repack) {
            int w = dmParamsGetInt(track->_params, DM_IMAGE_WIDTH);
            int h = dmParamsGetInt(track->_params, DM_IMAGE_HEIGHT);
            // Room for 4 bytes a pixel even when the result is 16-bit: at 320 x 240 the buffer has
            // at least 307200 bytes, of which 153600 are then stored.
            if (__mvIT_GrowBuffer(uint32_t(size), &d->_work) != 0) return -1;
            d->_lastDataIndex = -1;
            __mvIT_ConvertPixels(w, h, DM_PACKING_RGBX, source, d->_packing, d->_work._data);
            // The rows are turned over in the work buffer, so the caller's frame stays as it was.
            // The helper has to match the pixel size, 4 bytes for XRGB and 2 for RGB555.
            if (d->_packing == DM_PACKING_XRGB)
                __mvIT_FlipRows32(d->_work._data, w, h);
            else
                __mvIT_FlipRows16(d->_work._data, w, h);
            stored = d->_work._data;
            // A 16-bit frame is half as long: nothing of the buffer's tail.
            size = dmImageFrameSize(track->_params);
        }
    } else {
        // The codec takes bottom-to-top rows for this one compression. Its noted orientation is
        // put back before the answer is tested, so a failed frame leaves the codec set as it was
        // found.
        int noted = __mvCD_GetOrientation(d->_codec);
        if (noted != DM_BOTTOM_TO_TOP) __mvCD_SetOrientation(d->_codec, DM_BOTTOM_TO_TOP);
        // `fields` is set only for an interlaced track with a codec. The rearranged frame goes to
        // this separate buffer because the source is the caller's and must not change.
        if (fields) {
            __mvIT_FrameToFields(source, fields, dmParamsGetInt(track->_params, DM_IMAGE_WIDTH),
                                 dmParamsGetInt(track->_params, DM_IMAGE_HEIGHT),
                                 d->_interlacing == DM_IMAGE_INTERLACED_EVEN);
            source = fields;
        }
        int answer = compress(d, source, &size, &key);
        if (noted != DM_BOTTOM_TO_TOP) __mvCD_SetOrientation(d->_codec, noted);
        if (answer != 0) return -1;
        stored = d->_work._data;
    }
    return __mvIT_InsertCompressedFrame(track, frame, uint32_t(size), stored, key ? 1 : 0);
}

// Adds one chunk holding one sample. `duration` is already in the directory's time scale, and
// `start` receives the directory time the chunk was given.
int insertOneFrame(MVtrack* track, int64_t duration, const void* data, uint32_t size, int type,
                   int entry, int64_t* start)
{
    return __mvDL_AddSamples(track->_dirList, 1, size, data, entry, type, duration, start);
}

// Compresses frame `frame` of layout `layout` for data entry `entry`.
int compressOneFrame(MVtrack* track, const unsigned char* frame, int entry, DMparams* layout,
                     int* key, int* size)
{
    MVimageTrackData* d = __mvIT_Data(track);
    DMparams* q = dataEntry(track, entry);
    if (!q) return fail(MV_BAD_PARAM);
    // This works before the first chunk too: with entry 0 wanted and the codec made for entry 0,
    // it returns before looking in the directory, which has no entries yet.
    if (__mvIT_SelectCodecEntry(track, entry) != 0) return -1;
    // From here the entry's own list describes decoded frames, so the comparison, the size and the
    // conversion below aim at what the codec takes. No path may return before the restore, or the
    // entry would keep the wrong layout.
    MVsavedLayout saved = __mvIT_SetDecodedLayout(q);
    unsigned char* converted = nullptr;
    int answer = 0;
    if (!__mvIT_SameImageLayout(layout, q)) {
        // A buffer of its own, not the work buffer, because compress() writes its output there
        // while still reading this frame.
        converted = static_cast<unsigned char*>(std::malloc(size_t(dmImageFrameSize(q))));
        answer = converted ? __mvIT_ConvertFrame(frame, converted, layout, q) : fail(MV_NOMEM);
    }
    __mvIT_RestoreDecodedLayout(q, saved);
    if (answer == 0) answer = compress(d, converted ? converted : frame, size, key);
    std::free(converted);
    return answer;
}

// Each compressed frame sits in the shared work buffer only until the next one, so it is added to
// the directory before the loop goes on. The first failure ends the run, and the caller then makes
// no edit.
int storeCompressedAtTime(MVtrack* track, const unsigned char* frames, int count, DMparams* layout,
                          int entry, int64_t duration)
{
    MVimageTrackData* d = __mvIT_Data(track);
    // The step through the input follows the caller's layout, which may differ in size from the
    // entry's.
    uint32_t step = uint32_t(dmImageFrameSize(layout));
    for (int i = 0; i < count; ++i, frames += step) {
        int key = 0;
        int size = 0;
        int64_t start = 0;
        if (compressOneFrame(track, frames, entry, layout, &key, &size) != 0 ||
            insertOneFrame(track, duration, d->_work._data, uint32_t(size), key ? 1 : 0, entry,
                           &start) != 0)
            return -1;
    }
    return 0;
}

int storeUncompressedAtTime(MVtrack* track, const unsigned char* frames, int count,
                            DMparams* layout, int entry, int64_t duration)
{
    MVimageTrackData* d = __mvIT_Data(track);
    DMparams* q = dataEntry(track, entry);
    if (!q) return fail(MV_BAD_PARAM);
    uint32_t step = uint32_t(dmImageFrameSize(layout));
    // The entry's own frame size: a frame of fewer than 4 bytes a pixel
    // stored as it comes is no longer than the caller gave.
    uint32_t size = uint32_t(dmImageFrameSize(q));
    bool same = __mvIT_SameImageLayout(layout, q) != 0;
    for (int i = 0; i < count; ++i, frames += step) {
        const void* stored = frames;
        if (!same) {
            // Conversion gets room for 4 bytes a pixel, while only `size` bytes are stored: a 640
            // x 480 RGB555 entry needs 1228800 bytes here and stores 614400.
            if (__mvIT_GrowBuffer(uint32_t(__mvIT_RGBXFrameSize(q)), &d->_work) != 0) return -1;
            d->_lastDataIndex = -1;
            if (__mvIT_ConvertFrame(frames, d->_work._data, layout, q) != 0) return -1;
            stored = d->_work._data;
        }
        int64_t start = 0;
        if (insertOneFrame(track, duration, stored, size, 1, entry, &start) != 0) return -1;
    }
    return 0;
}

}  // namespace

int __mvIT_InsertCompressedFrame(MVtrack* track, int frame, uint32_t size, const void* data,
                                 int frameType)
{
    int32_t s = __mvT_GetTimeScale(track);
    int64_t e = __mvT_GetDuration(track, s);
    int64_t t = __mvT_GetTrackTime(track, frame);
    // One frame's length in track time, cut to a whole tick: scale 600 at 15 frames a second gives
    // 40.
    int64_t f = int64_t(double(s) / __mvT_GetRate(track));
    // A frame past the end is pulled back to the end and lengthened over the gap. With a length of
    // 40, an end at 80 and a wanted time of 120, it starts at 80 and lasts 80.
    if (t > e) {
        f += t - e;
        t = e;
    }
    // Converted after the lengthening, so that the chunk lasts as long as the edit that shows it.
    int64_t dirDuration = mvConvertTime(f, s, int32_t(__mvDL_GetTimeScale(track->_dirList)));
    int64_t start = 0;
    // The chunk goes in first because the edit needs the `start` it was given.
    if (__mvDL_AddSamples(track->_dirList, 1, size, data, 0, frameType, dirDuration, &start) != 0 ||
        __mvEL_Insert(track->_editList, t, f, start, 1.0f) != 0)
        return -1;
    __mvMV_NeedsUpdate(track->_movie, MV_CHANGE_STRUCTURE);
    return 0;
}

int __mvIT_InsertFrames(MVtrack* track, int first, int count, const void* frames)
{
    if (track->_readOnly) return fail(MV_READONLY);
    MVimageTrackData* d = __mvIT_Data(track);
    // Frames inserted by number are stored under entry 0, so a codec last made for another entry
    // is remade from the track's settings. The entry number changes only once that has worked.
    if (d->_codecEntry != 0) {
        if (__mvIT_InitCodec(track, track->_params) != 0) return -1;
        d->_codecEntry = 0;
    }
    unsigned char* fields = nullptr;
    if (d->_codec && d->_interlacing != DM_IMAGE_NONINTERLACED) {
        // One buffer serves all frames of the call, since each is compressed before the next is
        // split into fields.
        fields = static_cast<unsigned char*>(std::malloc(size_t(d->_frameSize)));
        if (!fields) return fail(MV_NOMEM);
    }
    const unsigned char* source = static_cast<const unsigned char*>(frames);
    int answer = 0;
    // Stops at the first failure; frames already inserted stay in the track.
    for (int i = 0; i < count && answer == 0; ++i, source += d->_frameSize)
        answer = storeByNumber(track, first + i, source, fields);
    std::free(fields);
    return answer;
}

int __mvIT_InsertFramesAtTime(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                              const void* frames, uint32_t bytes, DMparams* layout, int entry)
{
    // Taken before anything is added: the directory's old end is where the new chunks begin, and
    // the single edit made at the end starts there.
    int64_t d0 = __mvDL_GetDuration(track->_dirList);
    int32_t e = __mvEL_GetTimeScale(track->_editList);
    int64_t t = mvConvertTime(time, scale, e);
    int64_t u = mvConvertTime(duration, scale, e);
    // Frames without a layout of their own are in the entry's.
    if (!layout) layout = dataEntry(track, entry);
    if (!layout) return fail(MV_BAD_PARAM);
    // An empty duration succeeds without storing anything, even on a read-only track, as that test
    // comes later.
    if (u == 0) return 0;
    uint32_t frameBytes = uint32_t(dmImageFrameSize(layout));
    // Bytes after the last whole frame are ignored: 700000 bytes of 307200-byte frames make 2
    // frames.
    int count = frameBytes ? int(bytes / frameBytes) : 0;
    // No whole frame: nothing to share the duration between.
    if (count == 0) return fail(MV_BAD_PARAM);
    if (track->_readOnly) return fail(MV_READONLY);
    // Each frame gets an equal share in directory time, rounded down but at least one tick: 100
    // ticks over 3 frames give 33 each, and 2 ticks over 3 frames give 1.
    int64_t p = mvConvertTime(u, e, int32_t(__mvDL_GetTimeScale(track->_dirList))) / count;
    if (p == 0) p = 1;
    const unsigned char* f = static_cast<const unsigned char*>(frames);
    int answer = __mvIT_Data(track)->_codec
                     ? storeCompressedAtTime(track, f, count, layout, entry, p)
                     : storeUncompressedAtTime(track, f, count, layout, entry, p);
    if (answer != 0 || __mvEL_Insert(track->_editList, t, u, d0, 1.0f) != 0) return -1;
    __mvMV_NeedsUpdate(track->_movie, MV_CHANGE_STRUCTURE);
    return 0;
}
