// Decoding an MPEG-1 audio track's frames: reads by frame number, renders
// into the movie layer's buffers, and the playback read.
#include <algorithm>
#include <cstring>

#include "movie/api/MVtypes.h"
#include "movie/internal/MVaudioTrack.h"
#include "movie/internal/MVcodec.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVstorage.h"
#include "movie/internal/MVtrack.h"
#include "movie/media/MVmpeg1AudioData.h"
#include "platform/cl/CompressionLib.h"

namespace {

// Seconds of track time, since the playback read divides a gap in frames by the rate: at 44100
// frames a second the gap must pass 220500 frames.
constexpr double kPrerollJump = 5.0;

// Sets the error and yields -1, so a caller can fail in a single return statement.
int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

// Frames of `frameSize` bytes put in reverse order, in place.
void reverseFrames(unsigned char* bytes, int frames, int frameSize)
{
    // The two ends meet in the middle: of 5 frames, 0 swaps with 4, 1 with 3, and 2 stays put.
    // Zero or one frame swaps nothing.
    for (int a = 0, b = frames - 1; a < b; ++a, --b)
        std::swap_ranges(bytes + std::size_t(a) * frameSize, bytes + std::size_t(a + 1) * frameSize,
                         bytes + std::size_t(b) * frameSize);
}

// Follows the decoder's total after a decode.
int learn(MVtrack* track, const MVmpeg1AudioRun& run)
{
    // The last total follows each run up or down, while the scanned length can only rise.
    __mvAT_MPEG1_Data(track)->_lastTotal = run.total;
    return __mvAT_MPEG1_SetScannedLength(track, run.total);
}

}  // namespace

int __mvAT_MPEG1_Decode(MVtrack* track, int first, int count, int bandwidth, void* buffer,
                        MVmpeg1AudioRun* run)
{
    MVmpeg1AudioData* d = __mvAT_MPEG1_Data(track);
    MVcodec* codec = d->_codec;
    MVstorage* storage = __mvMV_GetMovieStorage(track->_movie);
    *run = MVmpeg1AudioRun();
    // Bandwidth and range go in before the loop, because the queries there carry neither and
    // answer for what was set.
    if (__mvCD_MPEG1Audio_SetBandwidth(codec, bandwidth) != 0 ||
        __mvCD_MPEG1Audio_SetFrames(codec, first, count) != 0)
        return -1;
    int done = 0;
    do {
        int offset = 0, wanted = 0, room = 0;
        void* free = nullptr;
        void* ring = nullptr;
        if (__mvCD_MPEG1Audio_QueryData(codec, &offset, &wanted, &free, &ring, &room) != 0)
            return -1;
        // Taken as unsigned, so an offset past 2 GiB that arrives negative still points right:
        // -2147483648 becomes 2147483648.
        int64_t at = int64_t(uint32_t(offset));
        int64_t length = wanted;
        // Cuts the request at the stream's end: with 1000 bytes, 300 wanted at 900 become 100, and
        // a request at 1200 becomes 0.
        if (at + length > d->_streamSize) length = d->_streamSize > at ? d->_streamSize - at : 0;
        if (length > 0) {
            // The free room may wrap in the ring: 500 bytes with room for 300 put 300 at `free`
            // and the other 200 at `ring`.
            int head = int(std::min<int64_t>(length, room));
            if (__mvS_SeeknRead(storage, at, free, head) != 0) return -1;
            if (length > head && __mvS_SeeknRead(storage, at + head, ring, int(length - head)) != 0)
                return -1;
        }
        // The decoder is told the clipped length, not the one it asked for, and is called even
        // when that is 0.
        if (__mvCD_MPEG1Audio_LoadData(codec, int(length)) != 0 ||
            __mvCD_MPEG1Audio_Decompress(codec, count, buffer, &done, &run->end, &run->total) != 0)
            return -1;
    } while (!done && !run->end);
    // Meeting the stream's end still counts as success; callers tell it by run->end.
    return 0;
}

int __mvAT_MPEG1_ReadFrames(MVtrack* track, int first, int count, uint32_t bufferSize,
                            void* buffer)
{
    if (count < 1) return 0;
    MVmpeg1AudioData* d = __mvAT_MPEG1_Data(track);
    // Multiplied in 64 bits, so a large count cannot wrap round and pass the test.
    if (uint64_t(count) * uint64_t(d->_audio._frameSize) > bufferSize)
        return fail(MV_BUFFER_TOO_SMALL);
    MVmpeg1AudioRun run;
    // The totals are learned before the end is looked at, so a read past the end still raises the
    // scanned length.
    if (__mvAT_MPEG1_Decode(track, first, count, d->_bandwidth, buffer, &run) != 0 ||
        learn(track, run) != 0)
        return -1;
    if (!run.end) return 0;
    // A run that met the end knows the real length, so it is stored before the call fails.
    if (first >= 0 && __mvAT_MPEG1_SetLength(track, run.total) != 0) return -1;
    return fail(MV_FRAME_OUT_OF_RANGE);
}

int __mvAT_MPEG1_RenderToAudioBuffer(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                                     int direction, uint32_t bufferSize, uint32_t* bytes,
                                     int* frames, void* buffer, DMparams* outParams, int ordinal)
{
    MVmpeg1AudioData* d = __mvAT_MPEG1_Data(track);
    float gain = __mvT_GetPlayVolume(track);
    bool convert = (outParams && !__mvAT_CompareParams(track->_params, outParams)) || ordinal >= 2 ||
                   gain != 1.0f;
    // Silence needs no decoding, so a muted track leaves the decoder and the learned lengths as
    // they were.
    if (gain == 0.0f)
        return __mvAT_FillSilentFrames(track, duration, scale, buffer, bufferSize, bytes, frames,
                                       outParams, ordinal);
    double rate = __mvAT_GetRate(track);
    int64_t first = time, count = duration;
    // Turns movie time into frames, dropping fractions: time 300 in scale 600 at 44100 is frame
    // 22050. With equal rate and scale the values already are frames.
    if (rate != double(scale)) {
        first = int64_t(double(time) * rate / double(scale));
        count = int64_t(double(duration) * rate / double(scale));
    }
    uint64_t byteCount = uint64_t(count) * uint64_t(d->_audio._frameSize);
    // The decode takes int frames and 32-bit byte counts; at 4 bytes a frame the limit is
    // 1073741823 frames.
    if (count < 0 || first > 0x7fffffff || count > 0x7fffffff || byteCount > 0xffffffffu)
        return fail(MV_PARAM_OUT_OF_RANGE);
    // Only a direct render is tested here, as the decoded bytes then land in the caller's buffer;
    // a converted one hands the size to the conversion.
    if (!convert && byteCount > bufferSize) return fail(MV_BUFFER_TOO_SMALL);
    void* target = buffer;
    if (convert) {
        if (__mvAT_EnsureBuffer(&d->_decodeCapacity, uint32_t(byteCount), &d->_decode) != 0)
            return -1;
        target = d->_decode;
    }
    // A run past the end fails here too, and the more exact error is replaced by this one.
    if (__mvAT_MPEG1_ReadFrames(track, int(first), int(count), uint32_t(byteCount), target) != 0) {
        *bytes = 0;
        *frames = 0;
        return fail(MV_NO_DATA_RENDERED);
    }
    if (!convert) {
        // A backward render comes out backwards, as a converted one does.
        if (direction == 1)
            reverseFrames(static_cast<unsigned char*>(buffer), int(count), d->_audio._frameSize);
        *frames = int(count);
        *bytes = uint32_t(byteCount);
        return 0;
    }
    if (__mvAT_ConvertFrames(d->_decode, buffer, bufferSize, 0, uint32_t(byteCount), bytes,
                             direction, track->_params, outParams, ordinal, gain,
                             &d->_audio._scratchA, &d->_audio._scratchB, &d->_audio._capacityA,
                             &d->_audio._capacityB) != 0)
        return -1;
    // Frames are counted in the output's own layout, which can differ from the track's: 4608 bytes
    // at 4 each are 1152.
    int outFrame = dmAudioFrameSize(outParams ? outParams : track->_params);
    *frames = outFrame > 0 ? int(*bytes / uint32_t(outFrame)) : 0;
    return 0;
}

int __mvAT_MPEG1_ReadPlay(MVtrack* track, int first, int count, uint32_t bufferSize, void* buffer,
                          int* end, double speed)
{
    MVmpeg1AudioData* d = __mvAT_MPEG1_Data(track);
    // A place before the start reports the end; backward play is merely silent and goes on.
    if (first < 0 || speed < 0) {
        *end = first < 0 ? 1 : 0;
        std::memset(buffer, 0, bufferSize);
        return 0;
    }
    if (count < 1) return 0;
    if (uint64_t(count) * uint64_t(d->_audio._frameSize) > bufferSize)
        return fail(MV_BUFFER_TOO_SMALL);
    MVmpeg1AudioRun run;
    if (speed == 1.0) {
        // The gap is counted from the last run's total: from 44100 to 308700 at 44100 a second is
        // 6 seconds, enough for a preroll.
        double rate = __mvAT_GetRate(track);
        // A jump far ahead first decodes the frames before it, unheard.
        if (double(first - d->_lastTotal) / rate > kPrerollJump)
            __mvAT_MPEG1_Decode(track, first - count, count, CL_MPEG_BANDWIDTH_SILENT, buffer, &run);
        // Overwrites what the preroll left in `buffer` and resets `run`, so only this run is
        // learned from.
        __mvAT_MPEG1_Decode(track, first, count, d->_bandwidth, buffer, &run);
    } else {
        // At other speeds the stream is still followed, so its end and total are found, but the
        // caller hears zeros.
        __mvAT_MPEG1_Decode(track, first, count, CL_MPEG_BANDWIDTH_SILENT, buffer, &run);
        std::memset(buffer, 0, bufferSize);
    }
    *end = run.end;
    if (learn(track, run) != 0) return -1;
    // Unlike ReadFrames, playback takes the end as success: the length is stored and the whole
    // buffer goes silent, with *end telling the caller.
    if (run.end) {
        if (__mvAT_MPEG1_SetLength(track, run.total) != 0) return -1;
        std::memset(buffer, 0, bufferSize);
    }
    return 0;
}
