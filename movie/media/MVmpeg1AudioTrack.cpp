// The MPEG-1 audio medium: creating a track over the movie's stream, its
// lengths and its small slots.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "movie/api/MVtypes.h"
#include "movie/internal/MVaudioTrack.h"
#include "movie/internal/MVcodec.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVmpeg1.h"
#include "movie/internal/MVstorage.h"
#include "movie/internal/MVtrack.h"
#include "movie/media/MVmpeg1AudioData.h"
#include "platform/cl/CompressionLib.h"

namespace {

// Both the step between the prescan's runs and the size of its buffer in frames; the two must stay
// equal, or a run would overflow the buffer or leave a gap.
constexpr int kPrescanRun = 1152;

// Creation passes the number of entries as a literal 5, which has to change with this table.
const MVdataParamsKey audioKeys[] = {
    {DM_MEDIUM, 0},         {DM_AUDIO_FORMAT, 0}, {DM_AUDIO_WIDTH, 1},
    {DM_AUDIO_CHANNELS, 1}, {DM_AUDIO_RATE, 3},
};

// Static, because getRenderMethods hands out a pointer to it; the 1 returned there is its length.
const int renderMethods[] = {2};

int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

// Reads -1 while the length is unknown, that is, without a prescan until some read meets the
// stream's end.
int getLength(MVtrack* track)
{
    return dmParamsGetInt(track->_params, MV_TRACK_LENGTH);
}

// Starts at 0 without a prescan and grows as decoding gets further into the stream.
int getScannedLength(MVtrack* track)
{
    return dmParamsGetInt(track->_params, MV_SCANNED_LENGTH);
}

int32_t preferredTimeScale(MVtrack* track)
{
    return int32_t(__mvAT_GetRate(track));
}

// A null `methods` asks for the count alone.
int getRenderMethods(MVtrack*, const int** methods)
{
    if (methods) *methods = renderMethods;
    return 1;
}

// Creation installs this before its later steps, so it must also cope with a record whose codec
// and buffers are still null.
int destroy(MVtrack* track)
{
    if (track->_movie) __mvMV_NeedsUpdate(track->_movie, MV_CHANGE_ATTRIBUTES);
    if (MVmpeg1AudioData* d = __mvAT_MPEG1_Data(track)) {
        std::free(d->_decode);
        std::free(d->_audio._scratchA);
        std::free(d->_audio._scratchB);
        if (d->_codec) __mvCD_Destroy(d->_codec);
        std::free(d);
    }
    // Cleared before the remaining steps, so that nothing they call can reach the freed record
    // through the track.
    track->pTrackMediaData = nullptr;
    __mvDL_Destroy(track->_dirList);
    dmParamsDestroy(track->_params);
    // The track itself goes too, so the caller's pointer is dead after this call.
    std::free(track);
    return 0;
}

void fillSlots(MVtrackMediaMethods& m)
{
    // The reset also wipes the Destroy slot that creation set early, so it has to be filled again
    // below; slots not named here stay empty.
    m = MVtrackMediaMethods{};
    m.GetRate = __mvAT_GetRate;
    m.GetLength = getLength;
    m.GetScannedLength = getScannedLength;
    m.SetParams = __mvAT_SetParams;
    m.RenderToAudioBuffer = __mvAT_MPEG1_RenderToAudioBuffer;
    m.GetRenderMethods = getRenderMethods;
    m.Destroy = destroy;
    m.GetPreferredTimeScale = preferredTimeScale;
    m.ReadFrames = __mvAT_MPEG1_ReadFrames;
}

int copyParams(const DMparams* from, DMparams* to)
{
    // Stops at the first key that cannot be copied, leaving the earlier ones in `to`, and reports
    // the failure as lack of memory.
    for (const char* key : {DM_AUDIO_WIDTH, DM_AUDIO_CHANNELS, DM_AUDIO_FORMAT, DM_AUDIO_RATE,
                            DM_AUDIO_COMPRESSION})
        if (dmParamsCopyElem(from, key, to) != DM_SUCCESS) return fail(MV_NOMEM);
    return 0;
}

// The frames are indexed, not decoded: the count and the index are those
// decoding would find.
int prescan(MVtrack* track, int* count)
{
    MVmpeg1AudioData* d = __mvAT_MPEG1_Data(track);
    std::unique_ptr<unsigned char, decltype(&std::free)> buffer(
        static_cast<unsigned char*>(std::malloc(std::size_t(d->_audio._frameSize) * kPrescanRun)),
        &std::free);
    if (!buffer) return fail(MV_NOMEM);
    MVmpeg1AudioRun run;
    // Goes on until a run meets the end: 3000 frames take runs at 0, 1152 and 2304, and the last
    // one gives the total.
    for (int first = 0; run.end == 0; first += kPrescanRun)
        if (__mvAT_MPEG1_Decode(track, first, kPrescanRun, CL_MPEG_BANDWIDTH_INDEX, buffer.get(),
                                &run) != 0)
            return -1;
    // The playback read measures its jumps from this total.
    d->_lastTotal = run.total;
    *count = run.total;
    return 0;
}

int readHeader(MVtrack* track)
{
    MVmpeg1AudioData* d = __mvAT_MPEG1_Data(track);
    int n = 0;
    if (__mvCD_MPEG1Audio_GetHeaderSize(d->_codec, &n) != 0) return -1;
    // The trailing parentheses zero the array, which supplies the padding for a short stream.
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[std::size_t(n)]());
    if (!bytes) return fail(MV_NOMEM);
    MVstorage* storage = __mvMV_GetMovieStorage(track->_movie);
    int64_t at = 0;
    // Finds the stream's size by seeking to its end, then puts the position back where it was. The
    // decode loop clips its reads by this size.
    if (__mvS_Seek(storage, 0, SEEK_CUR, &at) != 0 ||
        __mvS_Seek(storage, 0, SEEK_END, &d->_streamSize) != 0 ||
        __mvS_Seek(storage, at, SEEK_SET, nullptr) != 0)
        return -1;
    // A short stream reads as if padded with zeros.
    int available = int(std::min<int64_t>(d->_streamSize, n));
    // An empty stream skips the read, and the decoder gets a header of zeros.
    if (available > 0 && __mvS_SeeknRead(storage, 0, bytes.get(), available) != 0) return -1;
    return __mvCD_MPEG1Audio_ReadHeader(d->_codec, n, bytes.get());
}

}  // namespace

// Null until creation stores the record, which destroy relies on when it tests the result.
MVmpeg1AudioData* __mvAT_MPEG1_Data(const MVtrack* track)
{
    return static_cast<MVmpeg1AudioData*>(track->pTrackMediaData);
}

// Only ever raises the value: with 1000 stored, 800 changes nothing. If the parameter is absent,
// `frames` is stored whatever it is.
int __mvAT_MPEG1_SetScannedLength(MVtrack* track, int frames)
{
    if (dmParamsIsPresent(track->_params, MV_SCANNED_LENGTH) &&
        dmParamsGetInt(track->_params, MV_SCANNED_LENGTH) >= frames)
        return 0;
    return dmParamsSetInt(track->_params, MV_SCANNED_LENGTH, frames) == DM_SUCCESS ? 0
                                                                                  : fail(MV_NOMEM);
}

// Overwrites without comparing, so the -1 of an unknown length can give way to the real one, and
// the other way round.
int __mvAT_MPEG1_SetLength(MVtrack* track, int frames)
{
    return dmParamsSetInt(track->_params, MV_TRACK_LENGTH, frames) == DM_SUCCESS ? 0
                                                                                : fail(MV_NOMEM);
}

// A failing step returns at once and frees nothing here; what was built so far hangs on the track
// for its Destroy slot to take apart.
int __mvAT_MPEG1_Create(DMparams* p, DMparams* accepted, MVtrack* track)
{
    if (!__mvMV_IsReadOnly(track->_movie)) {
        __mvSetError(MV_MPEG1_UNSUPPORTED, "cannot create a writable audio track");
        return -1;
    }
    if (!p) return fail(MV_BAD_PARAM);
    if (track->pTrackMediaData)
        std::fprintf(stderr, "WARNING: __mvAT_Create overwriting existing pTrackMediaData!!!!!\n");
    // Zeroed memory matters: destroy frees the buffers and tests the codec, so those not yet made
    // must be null.
    auto* d = static_cast<MVmpeg1AudioData*>(std::calloc(1, sizeof(MVmpeg1AudioData)));
    if (!d) return fail(MV_NOMEM);
    track->pTrackMediaData = d;
    track->_medium = DM_AUDIO;
    // Set as soon as there is a record to free, long before the other slots are filled.
    track->_methods.Destroy = destroy;
    d->_audio._chunkIndex = -1;
    d->_audio._format = dmParamsGetEnum(p, DM_AUDIO_FORMAT);
    d->_audio._width = dmParamsGetInt(p, DM_AUDIO_WIDTH);
    d->_audio._channels = dmParamsGetInt(p, DM_AUDIO_CHANNELS);
    if (__mvDL_Create(track, &track->_dirList, track->_fileSpace,
                      int32_t(dmParamsGetFloat(p, DM_AUDIO_RATE)), audioKeys, 5) != 0)
        return -1;
    if (dmParamsCreate(&track->_params) != DM_SUCCESS) return fail(MV_NOMEM);
    // Filled only now because the length and rate slots read the track's parameters, created just
    // above.
    fillSlots(track->_methods);
    int format = d->_audio._format;
    // Float samples or a width of 24 are refused; signed or unsigned samples of up to 16 bits
    // pass.
    if ((format != DM_AUDIO_TWOS_COMPLEMENT && format != DM_AUDIO_UNSIGNED) ||
        d->_audio._width > 16) {
        __mvSetError(MV_BAD_AUDIO_SETTINGS, "an MPEG-1 audio track decodes to 16-bit integers");
        return -1;
    }
    if (dmParamsSetEnum(track->_params, DM_MEDIUM, DM_AUDIO) != DM_SUCCESS) return fail(MV_NOMEM);
    if (copyParams(p, track->_params) != 0 || (accepted && copyParams(p, accepted) != 0)) return -1;
    if (__mvAT_SetParams(track, p, accepted) != 0) return -1;
    // Needed before the header step and the prescan, whose buffer is sized by it; 16-bit stereo
    // gives 4 bytes.
    d->_audio._frameSize = dmAudioFrameSize(track->_params);
    if (__mvCD_Create(track->_movie, dmParamsGetString(p, DM_AUDIO_COMPRESSION), 0, 0, 0, 0, 0, 0, 0,
                      0, 0, 0, 0, &d->_codec) != 0 ||
        readHeader(track) != 0)
        return -1;
    // Kept in the record because each decode sets its own bandwidth; a normal read passes this one
    // again after a silent or index run.
    d->_bandwidth = __mvMPEG1_BandwidthCode(__mvMV_GetAudioBandwidth(track->_movie));
    if (__mvCD_MPEG1Audio_SetBandwidth(d->_codec, d->_bandwidth) != 0) return -1;
    // Has to come before the prescan, which stores its own total in the same field.
    d->_lastTotal = 0;
    // With a prescan both lengths are exact from the start; otherwise the length is -1 for unknown
    // and nothing counts as scanned.
    if (__mvMV_GetPrescan(track->_movie) == 1) {
        int count = 0;
        if (prescan(track, &count) != 0 || __mvAT_MPEG1_SetLength(track, count) != 0 ||
            __mvAT_MPEG1_SetScannedLength(track, count) != 0)
            return -1;
    } else if (__mvAT_MPEG1_SetLength(track, -1) != 0 ||
               __mvAT_MPEG1_SetScannedLength(track, 0) != 0) {
        return -1;
    }
    __mvMV_NeedsUpdate(track->_movie, MV_CHANGE_ATTRIBUTES);
    return 0;
}
