// Rendering a stretch of a movie's sound into a caller's audio buffer: the
// enabled audio tracks converted to one format and mixed, scaled by the
// movie's play volume; silence when none has anything to give.
#include <cstring>
#include <initializer_list>

#include "movie/api/MVcheckedCall.h"
#include "movie/api/MVrender.h"
#include "movie/internal/MVaudioTrack.h"
#include "movie/internal/MVerrno.h"
#include "platform/mediaparams/AudioParams.h"

namespace {

// renderAudio checks the buffer and the time, then builds a temporary format list from the
// caller's keys and the first audio track. mixTracks has each enabled audio track render into the
// same buffer in that format. Afterwards the play volume is applied to the whole mix, or silence
// is written if no track rendered. The caller's byte and frame counts are set only on success, and
// the error number found on entry is put back when tracks merely had nothing to give.
constexpr int forward = 0;
constexpr int backward = 1;

int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

int checkRange(MVmovie* movie, int64_t time, int32_t scale, int direction)
{
    // Tested before the MPEG-1 exit below, so a bad direction is refused for those movies too.
    if (direction != forward && direction != backward) return fail(MV_BAD_PARAM);
    // An MPEG-1 movie's length is known only once it has been scanned.
    if (__mvMV_IsMPEG1(movie)) return 0;
    int64_t duration = __mvMV_GetDuration(movie, scale);
    // Backward rendering takes the sound before `time`, so the open end of the range changes
    // sides. With a duration of 100, time 0 is good only forward and time 100 only backward.
    bool inside = direction == forward ? time >= 0 && time < duration
                                       : time > 0 && time <= duration;
    return inside ? 0 : fail(MV_TIME_OUT_OF_RANGE);
}

// The caller's format, each key it leaves out taken from the first track.
int workingFormat(DMparams* caller, DMparams* track, DMparams* working)
{
    for (const char* key : {DM_AUDIO_CHANNELS, DM_AUDIO_FORMAT, DM_AUDIO_WIDTH, DM_AUDIO_RATE}) {
        // A null caller list takes every key from the track. A key that neither list has stays out
        // of the working format.
        DMparams* from = caller && dmParamsIsPresent(caller, key) ? caller : track;
        if (dmParamsIsPresent(from, key) && dmParamsCopyElem(from, key, working) != DM_SUCCESS)
            return fail(MV_NOMEM);
    }
    return 0;
}

// Silence of `duration`, cut to the buffer.
void silence(int64_t duration, int32_t scale, DMparams* format, uint32_t bufferSize,
             void* buffer, uint32_t* bytes, int* frames)
{
    int frameSize = dmAudioFrameSize(format);
    // Duration over scale gives seconds, times the rate gives frames: 500 at scale 1000 and rate
    // 44100 is 22050 frames. Fractions are dropped.
    int64_t n = scale > 0 ? int64_t(double(duration) * dmParamsGetFloat(format, DM_AUDIO_RATE) /
                                    double(scale))
                          : 0;
    if (n < 0 || frameSize <= 0) n = 0;
    // Compared in 64 bits before n is narrowed: 22050 frames of 4 bytes in a 40000-byte buffer are
    // cut to 10000.
    if (frameSize > 0 && n > int64_t(bufferSize / uint32_t(frameSize)))
        n = int64_t(bufferSize / uint32_t(frameSize));
    uint32_t size = uint32_t(n) * uint32_t(frameSize > 0 ? frameSize : 0);
    unsigned char* out = static_cast<unsigned char*>(buffer);
    // Zero is the resting level of signed and floating-point samples. Unsigned samples rest near
    // the middle of their range instead.
    if (dmParamsGetEnum(format, DM_AUDIO_FORMAT) != DM_AUDIO_UNSIGNED) {
        std::memset(out, 0, size);
    } else if (dmParamsGetInt(format, DM_AUDIO_WIDTH) == 8) {
        std::memset(out, 0x7F, size);
    } else if (dmParamsGetInt(format, DM_AUDIO_WIDTH) == 16) {
        // Big-endian words of 0x7FFF.
        for (uint32_t i = 0; i + 1 < size; i += 2) {
            // Written byte by byte, so the order in memory does not depend on the host.
            out[i] = 0x7F;
            out[i + 1] = 0xFF;
        }
    }
    *bytes = size;
    *frames = int(n);
}

int mixTracks(MVmovie* movie, int64_t time, int64_t duration, int32_t scale, int direction,
              uint32_t bufferSize, uint32_t* bytes, int* frames, void* buffer,
              DMparams* working, bool* rendered)
{
    int savedError = __mvGetErrno();
    int ordinal = 0;
    for (int i = 0; i < __mvMV_GetNumTracks(movie); ++i) {
        MVtrack* track = nullptr;
        __mvMV_FindTrackByIndex(movie, i, &track);
        if (__mvT_GetEnable(track) != 1 || __mvT_GetMedium(track) != DM_AUDIO) continue;
        uint32_t trackBytes = 0;
        int trackFrames = 0;
        // ++ordinal numbers the enabled audio tracks from 1 in track order; tracks skipped above
        // take no number.
        if (__mvT_RenderToAudioBuffer(track, time, duration, scale, direction, bufferSize,
                                      &trackBytes, &trackFrames, buffer, working,
                                      ++ordinal) != 0) {
            int error = __mvGetErrno();
            // These two errors only mean that the track has nothing to give here, so the mix goes
            // on and the earlier error number returns. Any other error ends the rendering.
            if (error != MV_NO_DATA_RENDERED && error != MV_UNDEFINED_FOR_TRACK) return -1;
            __mvSetErrno(savedError);
            continue;
        }
        *rendered = true;
        // Tracks overlap from the start of the buffer rather than follow one another, so the
        // longest counts: 400 and 1000 frames give 1000.
        if (trackBytes > *bytes) *bytes = trackBytes;
        if (trackFrames > *frames) *frames = trackFrames;
    }
    return 0;
}

int renderAudio(MVmovie* movie, int64_t time, int64_t duration, int32_t scale, int direction,
                uint32_t bufferSize, uint32_t* bytes, int* frames, void* buffer,
                DMparams* params)
{
    if (!buffer) return fail(MV_BAD_PARAM);
    int savedError = __mvGetErrno();
    if (checkRange(movie, time, scale, direction) != 0) return -1;
    MVtrack* first = nullptr;
    // Needed even if no audio track is enabled, since its parameters complete the format that
    // silence is written in.
    if (__mvMV_FindTrackByMedium(movie, DM_AUDIO, &first) != 0) return -1;
    DMparams* working = nullptr;
    if (dmParamsCreate(&working) != DM_SUCCESS) return fail(MV_NOMEM);
    uint32_t outBytes = 0;
    int outFrames = 0;
    bool rendered = false;
    int status = workingFormat(params, __mvT_GetParams(first), working);
    if (status == 0)
        status = mixTracks(movie, time, duration, scale, direction, bufferSize, &outBytes,
                           &outFrames, buffer, working, &rendered);
    // Done once on the finished mix, not per track. A volume of exactly 1 would change nothing and
    // is skipped.
    if (status == 0 && rendered && __mvMV_GetPlayVolume(movie) != 1.0f)
        __mvAT_ScaleBuffer(buffer, outFrames, working, __mvMV_GetPlayVolume(movie));
    // Reached only when every track was skipped or had no data, so the buffer still gets defined
    // contents.
    if (status == 0 && !rendered) {
        silence(duration, scale, working, bufferSize, buffer, &outBytes, &outFrames);
        __mvSetErrno(savedError);
    }
    if (status == 0) {
        // Either address may be null when the caller does not want that count.
        if (bytes) *bytes = outBytes;
        if (frames) *frames = outFrames;
    }
    // Every way out after dmParamsCreate succeeds passes here, which is why the steps above test
    // `status` instead of returning.
    dmParamsDestroy(working);
    return status;
}

}  // namespace

DMstatus mvRenderMovieToAudioBuffer(MVid movie, int64_t time, int64_t duration, int32_t scale,
                                    int direction, uint32_t bufferSize, uint32_t* bytes,
                                    int* frames, void* buffer, DMparams* params)
{
    return __mvOnMovie(movie, DM_FAILURE, [&](MVmovie* m) {
        return renderAudio(m, time, duration, scale, direction, bufferSize, bytes, frames,
                           buffer, params);
    });
}
