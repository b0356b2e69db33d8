// Decoding an MPEG-1 image track's frames: the decoder names the stream
// bytes it wants, the track reads them into its ring (in two pieces when
// the free room wraps), and the run ends with the frame or the stream's end.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "movie/api/MVtypes.h"
#include "movie/internal/MVcodec.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVimageTrack.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVstorage.h"
#include "movie/internal/MVtrack.h"
#include "movie/media/MVmpeg1ImageData.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

// One feeding step after another until the run is done or the stream ended.
int feed(MVtrack* track, void* destination, MVmpeg1Decoded* out)
{
    // Mode and frame must already be set in the decoder, as DecodeFrame does, since the queries
    // below name neither.
    MVmpeg1ImageData* d = __mvIT_MPEG1_Data(track);
    MVcodec* codec = d->_image._codec;
    MVstorage* storage = __mvMV_GetMovieStorage(track->_movie);
    int done = 0;
    do {
        int offset = 0, wanted = 0, room = 0;
        void* free = nullptr;
        void* ring = nullptr;
        if (__mvCD_MPEG1Video_QueryData(codec, &offset, &wanted, &free, &ring, &room) != 0)
            return -1;
        // Widened through unsigned, so offsets from 2 GiB up to 4 GiB, negative as an int, stay
        // valid.
        int64_t at = int64_t(uint32_t(offset));
        int64_t count = wanted;
        // A request that runs over the end is shortened, and one that starts beyond it becomes 0:
        // of 5000 bytes, 400 wanted at 4800 leave 200.
        if (at + count > d->_streamSize) count = d->_streamSize > at ? d->_streamSize - at : 0;
        if (count > 0) {
            // With 700 bytes to read and room for 450, 450 go to `free` and the last 250 to
            // `ring`.
            int first = int(count > room ? room : count);
            if (__mvS_SeeknRead(storage, at, free, first) != 0) return -1;
            if (count > first &&
                __mvS_SeeknRead(storage, at + first, ring, int(count - first)) != 0)
                return -1;
        }
        // Called even when no bytes were read, so the decoder can go on with what it holds or
        // report the end.
        if (__mvCD_MPEG1Video_LoadData(codec, int(count)) != 0 ||
            __mvCD_MPEG1Video_Decompress(codec, destination, &out->type, &done, &out->end,
                                         &out->extent) != 0)
            return -1;
    } while (!done && !out->end);
    return 0;
}

// The frame at a time, in the track's rate.
int frameAt(MVtrack* track, int64_t time, int32_t scale)
{
    double rate = dmParamsGetFloat(track->_params, DM_IMAGE_RATE);
    // Time 300 in scale 600 at 30 frames a second is frame 15.
    return __mvT_WholeFrames(rate * double(time) / double(scale));
}

int draw(MVtrack* track)
{
    MVmpeg1ImageData* d = __mvIT_MPEG1_Data(track);
    // A draw can come before the first decode; the new buffer is zeroed so that it shows blank
    // data and not stray memory.
    if (d->_decode._capacity < uint32_t(d->_image._frameSize)) {
        if (__mvIT_GrowBuffer(uint32_t(d->_image._frameSize), &d->_decode) != 0) return -1;
        std::memset(d->_decode._data, 0, d->_decode._capacity);
    }
    return __mvIT_DrawFrame(track, dmParamsGetInt(track->_params, DM_IMAGE_WIDTH),
                            dmParamsGetInt(track->_params, DM_IMAGE_HEIGHT),
                            dmParamsGetEnum(track->_params, DM_IMAGE_ORIENTATION),
                            d->_decode._data);
}

}  // namespace

int __mvIT_MPEG1_DecodeFrame(MVtrack* track, int frame, int mode, void* destination,
                             MVmpeg1Decoded* out)
{
    MVcodec* codec = __mvIT_MPEG1_Data(track)->_image._codec;
    *out = MVmpeg1Decoded();
    // Both are set again for each decode, because the estimates and type queries in playback leave
    // the decoder in mode 2 on some other frame.
    if (__mvCD_MPEG1Video_SetMode(codec, mode) != 0 ||
        __mvCD_MPEG1Video_SetFrame(codec, frame) != 0)
        return -1;
    return feed(track, destination, out);
}

int __mvIT_MPEG1_ReadFrames(MVtrack* track, int first, int count, uint32_t bufferSize,
                            void* buffer)
{
    if (count < 1) return 0;
    MVmpeg1ImageData* d = __mvIT_MPEG1_Data(track);
    uint64_t frameSize = uint64_t(d->_image._frameSize);
    // The product is 64-bit, so a huge count cannot wrap round and seem to fit.
    if (frameSize * uint64_t(count) > bufferSize) return fail(MV_BUFFER_TOO_SMALL);
    auto* out = static_cast<unsigned char*>(buffer);
    MVmpeg1Decoded r;
    for (int f = first; f < first + count; ++f) {
        if (__mvIT_MPEG1_DecodeFrame(track, f, 1, out, &r) != 0) return -1;
        // Leaves with `r` still describing the end, which the steps after the loop depend on.
        if (r.end) break;
        out += frameSize;
    }
    // Done before the end is judged, so even a failing read keeps what it learned of the stream.
    if (__mvIT_MPEG1_SetScannedLength(track, r.extent) != 0) return -1;
    if (!r.end) return 0;
    // At the end the extent is the true length, so it replaces an unknown or wrong one. The call
    // then fails, though frames before the end are already in the buffer.
    if (first >= 0 && __mvIT_MPEG1_SetTrackLength(track, r.extent) != 0) return -1;
    return fail(MV_FRAME_OUT_OF_RANGE);
}

int __mvIT_MPEG1_RenderToGL(MVtrack* track, int64_t time, int32_t scale)
{
    MVmpeg1ImageData* d = __mvIT_MPEG1_Data(track);
    int length = dmParamsGetInt(track->_params, MV_TRACK_LENGTH);
    int k = frameAt(track, time, scale);
    if (k < 0 || k >= length) return fail(MV_NO_DATA_RENDERED);
    // The frame already in the decode buffer is drawn again without decoding.
    if (k != d->_lastDecoded) {
        if (__mvIT_GrowBuffer(uint32_t(d->_image._frameSize), &d->_decode) != 0) return -1;
        MVmpeg1Decoded r;
        if (__mvIT_MPEG1_DecodeFrame(track, k, 0, d->_decode._data, &r) != 0) return -1;
        // At the end no picture came out, so the buffer is marked as holding none; -1 cannot match
        // a later k, which is at least 0 here.
        d->_lastDecoded = r.end ? -1 : k;
    }
    return draw(track);
}

// Decodes nothing: it draws what ReadPlayFrame last left in the decode buffer. A length of -1 is
// unknown and sets no limit.
int __mvIT_MPEG1_RenderToGLPlay(MVtrack* track, int64_t time, int32_t scale)
{
    int length = dmParamsGetInt(track->_params, MV_TRACK_LENGTH);
    if (length != -1 && frameAt(track, time, scale) > length) return fail(MV_NO_DATA_RENDERED);
    return draw(track);
}

int __mvIT_MPEG1_ReadPlayFrame(MVtrack* track, int n, int* end, bool playing, bool everyFrame,
                               double speed)
{
    MVmpeg1ImageData* d = __mvIT_MPEG1_Data(track);
    MVcodec* codec = d->_image._codec;
    if (__mvIT_GrowBuffer(uint32_t(d->_image._frameSize), &d->_decode) != 0) return -1;
    // Before the first frame there is nothing to show, as when reverse play runs out, so this
    // reports the end and keeps the buffer.
    if (n < 0) {
        *end = 1;
        return 0;
    }
    *end = 0;
    // Fetched after the buffer was grown, since growing may move it.
    void* buffer = d->_decode._data;
    MVmpeg1Decoded r;
    int budget = d->_frameBudget;
    // In the playback path the decoder's own answers are not tested: a
    // failed decode shows what the buffer holds.
    if (!playing || everyFrame) {
        __mvIT_MPEG1_DecodeFrame(track, n, 0, buffer, &r);
        d->_lastDecoded = n;
        *end = r.end;
    } else if (speed < 0) {
        // Reverse play shows pictures that need no other.
        int k = n - 1;
        for (; k >= 0; --k) {
            __mvCD_MPEG1Video_SetMode(codec, 2);
            __mvCD_MPEG1Video_SetFrame(codec, k);
            if (__mvCD_MPEG1Video_GetFrameType(codec) == 1) break;
        }
        if (k < 0) k = 0;
        if (k == d->_lastDecoded) return 0;
        __mvIT_MPEG1_DecodeFrame(track, k, 0, buffer, &r);
        d->_lastDecoded = k;
        return 0;
    } else {
        int scanned = dmParamsGetInt(track->_params, MV_SCANNED_LENGTH);
        // Negative means not chosen yet; the searches below run only while it stays so.
        int target = -1;
        // Leaves the decoder in mode 2 on frame f, so a decode afterwards must set both again.
        auto estimate = [&](int f) {
            __mvCD_MPEG1Video_SetMode(codec, 2);
            __mvCD_MPEG1Video_SetFrame(codec, f);
            return __mvCD_MPEG1Video_GetTimeEstimate(codec);
        };
        // Forward play never goes back.
        if (n <= d->_lastDecoded) target = d->_lastDecoded + 1;
        // The allowance starts at 5 budgets and grows by one per frame skipped. With a budget of
        // 33 and estimates of 200, frame n allows 165, n + 1 allows 198, and n + 2 allows 231 and
        // is taken.
        for (int f = n; target < 0 && f < scanned - 1; ++f)
            if (estimate(f) <= (f - n + 5) * budget) target = f;
        if (target < 0 && scanned < n) {
            for (int i = 0; i < n - scanned; ++i) {
                __mvIT_MPEG1_DecodeFrame(track, n, 1, buffer, &r);
                if (r.end) {
                    *end = 1;
                    // Frames count from 0, so an extent of 500 makes 499 the last one to show.
                    target = r.extent - 1;
                    break;
                }
            }
        }
        // Past the scanned part each frame is run through the decoder before its estimate is asked
        // for.
        for (int f = std::max(scanned, n); target < 0; ++f) {
            __mvIT_MPEG1_DecodeFrame(track, f, 1, buffer, &r);
            if (r.end) {
                *end = 1;
                target = r.extent - 1;
                break;
            }
            int e = estimate(f);
            // Only a diagnostic; an estimate below 1 still fits the allowance, so this frame is
            // chosen.
            if (e < 1)
                std::fprintf(stderr, "Estimate for frame %d was %d stream extent %d\n", f, e,
                             r.extent);
            if (e <= (f - n + 5) * budget) target = f;
        }
        // The searches only pick a frame; this decode puts it in the buffer and refreshes the
        // extent used below.
        __mvIT_MPEG1_DecodeFrame(track, target, 0, buffer, &r);
        // When a search met the end but the last frame decodes well, *end keeps its 1 and the
        // frame is remembered.
        if (r.end == 0) {
            d->_lastDecoded = target;
        } else {
            *end = r.end;
            d->_lastDecoded = -1;
        }
    }
    if (__mvIT_MPEG1_SetScannedLength(track, r.extent) != 0) return -1;
    // The extent is the track's length only once the end was met; before that it just raises the
    // scanned length.
    if (*end && __mvIT_MPEG1_SetTrackLength(track, r.extent) != 0) return -1;
    return 0;
}
