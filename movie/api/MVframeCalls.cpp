// Reading and inserting frames, compressed images, and mapping frame
// numbers between tracks of different rates.
#include <cstring>

#include "movie/api/MVcheckedCall.h"
#include "movie/api/MVedits.h"
#include "movie/api/MVframeSize.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVimageTrack.h"
#include "movie/internal/MVtrackEdits.h"
#include "platform/mediaparams/ImageParams.h"

using Track = MVtrack*;

namespace {

// Moves decoded and compressed frames in and out of tracks and converts frame numbers between
// tracks by way of time. Calls go through the checked-handle helpers, and compressed-image calls
// pass a second gate that admits image tracks only. Failures found here set the error number and
// return -1 through this helper.
int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

// The compressed-image calls reach the image medium's own record.
template <typename R, typename Call>
R onImageTrack(MVid handle, R failure, Call call)
{
    return __mvOnTrack(handle, failure, [&](Track t) {
        // The medium is tested before the call runs, because the __mvIT_ functions work on an
        // image track's record.
        if (__mvT_GetMedium(t) != DM_IMAGE) return R(fail(MV_UNDEFINED_FOR_TRACK));
        return call(t);
    });
}

}  // namespace

DMstatus mvReadFrames(MVid track, int first, int count, uint32_t bufferSize, void* buffer)
{
    return __mvOnTrack(track, DM_FAILURE, [&](Track t) {
        return __mvT_ReadFrames(t, first, count, bufferSize, buffer);
    });
}

DMstatus mvInsertFrames(MVid track, int first, int count, uint32_t bufferSize,
                        const void* buffer)
{
    return __mvOnTrack(track, DM_FAILURE, [&](Track t) {
        // The medium reads count whole frames from the buffer.
        if (!buffer || count < 0) return fail(MV_BAD_PARAM);
        // The product is taken in 64 bits: 70000 frames of 100000 bytes need 7000000000, which
        // would wrap to 2705032704 in 32 bits and could pass for a smaller buffer.
        if (uint64_t(count) * uint64_t(__mvFrameSize(t)) > bufferSize)
            return fail(MV_BUFFER_TOO_SMALL);
        return __mvT_InsertFrames(t, first, count, buffer);
    });
}

int mvGetCompressedImageSize(MVid track, int frame)
{
    return onImageTrack(track, -1, [&](Track t) {
        return __mvIT_IsMPEG1(t) ? 0 : int(__mvIT_CompressedFrameSize(t, frame));
    });
}

DMstatus mvReadCompressedImage(MVid track, int frame, uint32_t bufferSize, void* buffer)
{
    return onImageTrack(track, DM_FAILURE, [&](Track t) {
        if (__mvIT_IsMPEG1(t)) {
            __mvSetError(MV_MPEG1_UNSUPPORTED, "cannot read compressed data directly");
            return -1;
        }
        // The reader's non-negative results all become 0, the public success value.
        return __mvIT_ReadCompressedFrame(t, frame, bufferSize, buffer) < 0 ? -1 : 0;
    });
}

DMstatus mvInsertCompressedImage(MVid track, int frame, uint32_t size, const void* buffer)
{
    return onImageTrack(track, DM_FAILURE, [&](Track t) {
        return __mvIT_InsertCompressedFrame(t, frame, size, buffer, 1);
    });
}

DMstatus mvMapBetweenTracks(MVid source, MVid target, int frame, int* result)
{
    return __mvOnTracks(source, target, DM_FAILURE, [&](MVtrack* from, MVtrack* to) {
        int length = __mvT_GetLength(to);
        // Adding 0.5 before the cut to int rounds to the nearest frame: frame 1 at rate 15 maps to
        // 533 at rate 8000, and frame 2 to 1067.
        int mapped = int(double(frame) / __mvT_GetRate(from) * __mvT_GetRate(to) + 0.5);
        // A result equal to the length passes, so a range's end can be mapped. A length of -1 sets
        // no limit.
        if (length != -1 && length < mapped) {
            if (result) *result = length;
            return DMstatus(fail(MV_FRAME_OUT_OF_RANGE));
        }
        if (result) *result = mapped;
        return DM_SUCCESS;
    });
}

int __mvAudioForImageFrame(MVid image, MVid audio, int frame, int* first, int* count)
{
    // Zeros stand if a mapping fails without writing a result, giving a count of 0.
    int start = 0, end = 0;
    mvMapBetweenTracks(image, audio, frame, &start);
    // Mapping the next frame's start avoids gaps and overlaps despite rounding: at rates 15 and
    // 8000, frame 0 gets 533 audio frames and frame 1 gets 534. When the audio ends early, end is
    // its length, so count is what remains although the status is a failure.
    int status = mvMapBetweenTracks(image, audio, frame + 1, &end);
    if (first) *first = start;
    if (count) *count = end - start;
    return status;
}
