// The audio medium: creating a track and its small slots.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "movie/api/MVtypes.h"
#include "movie/internal/MVaudioTrack.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVeditList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVtrack.h"
#include "movie/internal/MVuserParams.h"
#include "movie/media/MVaudioTrackData.h"

namespace {

// Sets up an audio track from a parameter list and fills its media slots with the audio functions.
// Creation checks the settings, copies them into the track's own list and makes a directory whose
// time scale is the sample rate; movies marked MPEG-1 take another creator. The media data made
// here holds the chunk and scratch buffers used by rendering, and the frame size by which later
// calls divide. Lengths, new directory entries and the rate check all rest on one rate for the
// whole track.
const MVdataParamsKey audioKeys[] = {
    {DM_MEDIUM, 0},         {DM_AUDIO_FORMAT, 0}, {DM_AUDIO_WIDTH, 1},
    {DM_AUDIO_CHANNELS, 1}, {DM_AUDIO_RATE, 3},
};

const int renderMethods[] = {2};

int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

int refuse(const char* detail)
{
    __mvSetError(MV_BAD_AUDIO_SETTINGS, "%s", detail);
    return -1;
}

int32_t preferredTimeScale(MVtrack* track)
{
    // The fraction is dropped: a rate of 22050.5 gives a scale of 22050.
    return int32_t(__mvAT_GetRate(track));
}

int getRenderMethods(MVtrack*, const int** methods)
{
    // The codes stay in static storage, so the caller must not free them.
    if (methods) *methods = renderMethods;
    return 1;
}

// Also takes apart a track whose creation stopped half-way.
int destroy(MVtrack* track)
{
    if (MVaudioTrackData* d = __mvAT_Data(track)) {
        std::free(d->_chunk);
        std::free(d->_scratchA);
        std::free(d->_scratchB);
        std::free(d);
    }
    track->pTrackMediaData = nullptr;
    __mvDL_Destroy(track->_dirList);
    dmParamsDestroy(track->_params);
    // The record itself goes last, and the track pointer is dead afterwards. The edit list is not
    // touched here; the track layer frees it.
    std::free(track);
    return 0;
}

void fillSlots(MVtrackMediaMethods& m)
{
    m.GetRate = __mvAT_GetRate;
    m.GetLength = __mvAT_GetLength;
    // Both length slots hold the same function, so the scanned length equals the length.
    m.GetScannedLength = __mvAT_GetLength;
    m.SetParams = __mvAT_SetParams;
    m.InitDirEntry = __mvAT_InitDirEntry;
    m.ReadFramesAtTime = __mvAT_ReadFramesAtTime;
    m.InsertFramesAtTime = __mvAT_InsertFramesAtTime;
    m.RenderToGL = nullptr;
    m.RenderToGLPlay = nullptr;
    m.RenderToAudioBuffer = __mvAT_RenderToAudioBuffer;
    m.GetRenderMethods = getRenderMethods;
    m.Destroy = destroy;
    m.GetPreferredTimeScale = preferredTimeScale;
    m.Update = nullptr;
    m.ReadFrames = __mvAT_Read2scompAudio;
    m.InsertFrames = __mvAT_InsertFrames;
}

// The sample formats the medium can render.
int checkFormat(const DMparams* p)
{
    int format = dmParamsGetEnum(p, DM_AUDIO_FORMAT);
    if (format != DM_AUDIO_TWOS_COMPLEMENT && format != DM_AUDIO_UNSIGNED)
        return refuse("DM_AUDIO_FORMAT must be two's complement or unsigned");
    if (dmParamsGetInt(p, DM_AUDIO_WIDTH) > 16) return refuse("DM_AUDIO_WIDTH must be at most 16");
    return 0;
}

// With samples of at most 16 bits, the largest frame is 65535 * 2 = 131070 bytes.
constexpr int kMostChannels = 65535;

// No frame size, or a rate under one frame a second, leaves the track
// nothing to count its time in.
int checkSize(const DMparams* p)
{
    if (dmParamsGetInt(p, DM_AUDIO_WIDTH) < 1) return refuse("DM_AUDIO_WIDTH must be at least 1");
    if (dmParamsGetInt(p, DM_AUDIO_CHANNELS) < 1)
        return refuse("DM_AUDIO_CHANNELS must be at least 1");
    // Frame sizes and frame counts stay 32-bit: no more channels than a
    // sound description can name.
    if (dmParamsGetInt(p, DM_AUDIO_CHANNELS) > kMostChannels)
        return refuse("DM_AUDIO_CHANNELS must be at most 65535");
    // The rate becomes the directory's 32-bit time scale (NaN fails both).
    double rate = dmParamsGetFloat(p, DM_AUDIO_RATE);
    if (!(rate >= 1.0)) return refuse("DM_AUDIO_RATE must be at least 1");
    // A larger rate would not fit the int32_t conversion that sets the directory's scale.
    if (!(rate <= double(INT32_MAX))) return refuse("DM_AUDIO_RATE must be at most 2147483647");
    return 0;
}

int copyAudioParams(const DMparams* from, DMparams* to, DMparams* also)
{
    // All five settings must be present, compression too, although it is not among the directory's
    // keys. A missing one is named in the error; those copied before it stay in the lists.
    for (const char* key : {DM_AUDIO_WIDTH, DM_AUDIO_CHANNELS, DM_AUDIO_FORMAT, DM_AUDIO_RATE,
                            DM_AUDIO_COMPRESSION}) {
        if (!dmParamsIsPresent(from, key)) {
            __mvSetError(MV_BAD_AUDIO_SETTINGS, "param missing: %s", key);
            return -1;
        }
        if (dmParamsCopyElem(from, key, to) != DM_SUCCESS ||
            (also && dmParamsCopyElem(from, key, also) != DM_SUCCESS))
            return fail(MV_NOMEM);
    }
    return 0;
}

}  // namespace

MVaudioTrackData* __mvAT_Data(const MVtrack* track)
{
    return static_cast<MVaudioTrackData*>(track->pTrackMediaData);
}

double __mvAT_GetRate(MVtrack* track)
{
    return dmParamsGetFloat(track->_params, DM_AUDIO_RATE);
}

int __mvAT_GetLength(MVtrack* track)
{
    int32_t ts = __mvT_GetTimeScale(track);
    // Without a usable scale there is no length, and the division below would be by zero.
    if (ts <= 0) return 0;
    // A duration of 3000 at scale 600 and rate 44100 gives 3000 * 44100 / 600 = 220500 frames.
    return __mvT_WholeFrames(double(__mvT_GetDuration(track, ts)) * __mvAT_GetRate(track) /
                             double(ts));
}

int __mvAT_Create(DMparams* p, DMparams* accepted, MVtrack* track)
{
    if (__mvMV_IsMPEG1(track->_movie)) return __mvAT_MPEG1_Create(p, accepted, track);
    if (!p) return fail(MV_BAD_PARAM);
    if (track->pTrackMediaData)
        std::fprintf(stderr, "WARNING: __mvAT_Create overwriting existing pTrackMediaData!!!!!\n");
    MVaudioTrackData* d = static_cast<MVaudioTrackData*>(std::calloc(1, sizeof(MVaudioTrackData)));
    if (!d) return fail(MV_NOMEM);
    track->pTrackMediaData = d;
    track->_medium = DM_AUDIO;
    // Set before the first check that can refuse the settings, so a half-made track can already be
    // taken apart through its slot.
    track->_methods.Destroy = destroy;
    // Zeroed memory would name chunk 0 as already loaded, so the empty state has to be set by
    // hand.
    d->_chunkIndex = -1;
    d->_format = dmParamsGetEnum(p, DM_AUDIO_FORMAT);
    d->_width = dmParamsGetInt(p, DM_AUDIO_WIDTH);
    d->_channels = dmParamsGetInt(p, DM_AUDIO_CHANNELS);
    if (checkFormat(p) != 0) return -1;
    if (dmParamsCreate(&track->_params) != DM_SUCCESS) return fail(MV_NOMEM);
    fillSlots(track->_methods);
    if (dmParamsSetEnum(track->_params, DM_MEDIUM, DM_AUDIO) != DM_SUCCESS) return fail(MV_NOMEM);
    // Copying comes first because it refuses missing keys; the size checks then read only values
    // that are present.
    if (copyAudioParams(p, track->_params, accepted) != 0 || checkSize(p) != 0) return -1;
    if (__mvDL_Create(track, &track->_dirList, track->_fileSpace,
                      int32_t(dmParamsGetFloat(p, DM_AUDIO_RATE)), audioKeys, 5) != 0)
        return -1;
    if (__mvAT_SetParams(track, p, accepted) != 0) return -1;
    // Kept for the calls that turn bytes into frames. The size checks have already ruled out a
    // width or channel count of 0.
    d->_frameSize = dmAudioFrameSize(track->_params);
    return 0;
}

// Changes only the start timecode, the default volume and registered user parameters; the sample
// format and rate in the list are not taken over. The movie is told only after everything has been
// copied, and a failure part-way leaves the earlier values set.
int __mvAT_SetParams(MVtrack* track, DMparams* params, DMparams* accepted)
{
    if (__mvUP_CopyParam(MV_SMPTE_START, DM_TYPE_STRING, params, accepted, track->_params) != 0 ||
        __mvUP_CopyParam(MV_DEFAULT_VOL, DM_TYPE_FLOAT, params, accepted, track->_params) != 0 ||
        __mvUP_SetUserParams(params, accepted, track->_params) != 0)
        return -1;
    if (track->_movie) __mvMV_NeedsUpdate(track->_movie, MV_CHANGE_ATTRIBUTES);
    return 0;
}

int __mvAT_CheckRateParam(MVtrack* track, DMparams* params)
{
    DMparams* first = __mvDL_GetDataParamsByIndex(track->_dirList, 0);
    // Rates are compared exactly against entry 0; while the directory has no entry, any rate
    // passes.
    if (!first || dmParamsGetFloat(params, DM_AUDIO_RATE) == dmParamsGetFloat(first, DM_AUDIO_RATE))
        return 0;
    return fail(MV_AUDIO_RATE_MISMATCH);
}

void __mvAT_SetLittleEndian(MVtrack* track)
{
    // Only a track of this medium reads the mark.
    if (track->_methods.Destroy != destroy) return;
    // Marks the entries present now; loading a chunk looks at the mark on that chunk's entry.
    for (int i = 0; i < __mvDL_GetNumDataParams(track->_dirList); ++i)
        dmParamsSetInt(__mvDL_GetDataParamsByIndex(track->_dirList, i), MV_AUDIO_LITTLE_ENDIAN, 1);
}

bool __mvAT_IsLittleEndian(const DMparams* entry)
{
    return entry && dmParamsIsPresent(entry, MV_AUDIO_LITTLE_ENDIAN) &&
           dmParamsGetInt(entry, MV_AUDIO_LITTLE_ENDIAN) == 1;
}

void __mvAT_SwapSampleBytes(void* bytes, uint32_t size, const DMparams* entry)
{
    // Bits are rounded up to whole bytes: 12 bits give (12 + 7) / 8 = 2, while 8 bits give 1 and
    // have no order to change.
    uint32_t width = uint32_t(dmParamsGetInt(entry, DM_AUDIO_WIDTH) + 7) / 8;
    if (width < 2) return;
    auto* sample = static_cast<unsigned char*>(bytes);
    // An incomplete sample at the end is left as it is.
    for (uint32_t at = 0; at + width <= size; at += width)
        std::reverse(sample + at, sample + at + width);
}

int __mvAT_IsMPEG1(const MVtrack* track)
{
    return __mvMV_IsMPEG1(track->_movie);
}

int __mvAT_GetFrameSize(const MVtrack* track)
{
    return track ? __mvAT_Data(track)->_frameSize : -1;
}

int64_t __mvAT_FrameNumToDirTime(MVtrack* track, int frame)
{
    // Goes by way of track time, so the result follows the edits: after an edit the same frame
    // number may lie elsewhere in the directory.
    return __mvEL_GetDirTime(track->_editList, __mvT_GetTrackTime(track, frame));
}

int __mvAT_InitDirEntry(MVtrack* track, int64_t offset, uint32_t size)
{
    // Only whole frames are counted, and the count also serves as the chunk's duration. The frame
    // size must already be set, as creation does in its last step.
    int32_t frames = int32_t(size / uint32_t(__mvAT_Data(track)->_frameSize));
    return __mvDL_InitDirEntry(track->_dirList, frames, offset, size, 0, 1, frames,
                               __mvDL_GetActiveDataRefIndex(track));
}
