// The image medium: creating a track and its small slots.
#include "movie/internal/MVimageTrack.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "movie/api/MVtypes.h"
#include "movie/internal/MVcodec.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVomfi.h"
#include "movie/internal/MVtrack.h"
#include "movie/internal/MVuserParams.h"
#include "movie/media/MVimageTrackData.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// __mvIT_Create passes the length of this table as a plain 9, so adding or removing a key means
// changing that number as well.
const MVdataParamsKey imageKeys[] = {
    {DM_MEDIUM, 0},
    {DM_IMAGE_INTERLACING, 0},
    {DM_IMAGE_PACKING, 0},
    {DM_IMAGE_ORIENTATION, 0},
    {DM_IMAGE_WIDTH, 1},
    {DM_IMAGE_HEIGHT, 1},
    {DM_IMAGE_COMPRESSION, 2},
    {DM_IMAGE_QUALITY_SPATIAL, 3},
    {DM_IMAGE_QUALITY_TEMPORAL, 3},
};

const int renderMethods[] = {1};

int noMemory()
{
    __mvSetErrno(MV_NOMEM);
    return -1;
}

// A key that is present wins even when its value is 0; the fallback stands only for a missing key.
int intOr(const DMparams* p, const char* key, int fallback)
{
    return dmParamsIsPresent(p, key) ? dmParamsGetInt(p, key) : fallback;
}

// Read from the settings on each call, so a rate changed through setParams shows at once in the
// length and the preferred time scale.
double getRate(MVtrack* track)
{
    return dmParamsGetFloat(track->_params, DM_IMAGE_RATE);
}

int getLength(MVtrack* track)
{
    int32_t s = __mvT_GetTimeScale(track);
    // Guards the division below. At 15 frames a second, a duration of 1200 in scale 600 is 2
    // seconds, or 30 frames.
    if (s <= 0) return 0;
    return __mvT_WholeFrames(getRate(track) * double(__mvT_GetDuration(track, s)) / double(s));
}

// __mvIT_Create uses this for the directory's time scale, so the rate must be in the track's
// settings before the directory is made.
int32_t preferredTimeScale(MVtrack* track)
{
    return __mvIT_PreferredTimeScale(getRate(track));
}

int setParams(MVtrack* track, DMparams* params, DMparams* accepted)
{
    // The whole list is checked before the first key is copied, so a list refused here changes
    // nothing.
    if (__mvIT_CheckParams(params, __mvIT_Data(track)->_fileFormat) != 0) return -1;
    // The keys this call takes over by name. Width, height, packing and compression are not among
    // them, because the codec, the frame size and the directory were built from those at creation.
    static const struct {
        const char* key;
        int type;
    } taken[] = {{MV_SMPTE_START, DM_TYPE_STRING},
                 {DM_IMAGE_RATE, DM_TYPE_FLOAT},
                 {DM_IMAGE_QUALITY_SPATIAL, DM_TYPE_FLOAT},
                 {DM_IMAGE_QUALITY_TEMPORAL, DM_TYPE_FLOAT},
                 {MV_IMAGE_CSIZE, DM_TYPE_INT},
                 {DM_IMAGE_BITRATE, DM_TYPE_INT},
                 {DM_IMAGE_KEYFRAME_DISTANCE, DM_TYPE_INT}};
    for (const auto& k : taken)
        if (__mvUP_CopyParam(k.key, k.type, params, track->_params, accepted) != 0) return -1;
    if (__mvUP_SetUserParams(params, track->_params, accepted) != 0) return -1;
    const char* scheme = dmParamsGetString(track->_params, DM_IMAGE_COMPRESSION);
    // A depth the track already has is kept; 24 is filled in only when none is set. During
    // creation this runs before the codec is made, so the codec sees it.
    if (scheme && !dmParamsIsPresent(track->_params, MV_IMAGE_CSIZE) &&
        std::strcmp(scheme, "Apple Animation") == 0 &&
        dmParamsSetInt(track->_params, MV_IMAGE_CSIZE, 24) != DM_SUCCESS)
        return noMemory();
    __mvMV_NeedsUpdate(track->_movie, MV_CHANGE_ATTRIBUTES);
    return 0;
}

int initDirEntry(MVtrack* track, int64_t offset, uint32_t size)
{
    float dirScale = float(__mvDL_GetTimeScale(track->_dirList));
    // One frame's length in directory time, rounded to the nearest tick: scale 1000 at 15 frames a
    // second gives 66.67, stored as 67.
    int64_t duration = int64_t(std::rint(dirScale / getRate(track)));
    return __mvDL_InitDirEntry(track->_dirList, 1, offset, size, 0, 1, duration,
                               __mvDL_GetActiveDataRefIndex(track));
}

// `methods` may be null when only the count is wanted. The array is static, so the pointer stays
// valid after the call and must not be freed.
int getRenderMethods(MVtrack*, const int** methods)
{
    if (methods) *methods = renderMethods;
    return 1;
}

// Forgets the prepared frame, so that a picture made before the change is not taken for the
// current one. The buffers keep their memory for the next frame.
int update(MVtrack* track)
{
    MVimageTrackData* d = __mvIT_Data(track);
    d->_preparedTime = -1;
    d->_preparedScale = -1;
    return 0;
}

// Also takes apart a track whose creation stopped half-way.
int destroy(MVtrack* track)
{
    __mvDL_Destroy(track->_dirList);
    dmParamsDestroy(track->_params);
    // The record can be missing when creation stopped early. Inside it, the codec may be absent
    // and the buffers empty, and free() accepts null.
    if (MVimageTrackData* d = __mvIT_Data(track)) {
        if (d->_codec) __mvCD_Destroy(d->_codec);
        std::free(d->_work._data);
        std::free(d->_frame._data);
        std::free(d->_read._data);
        std::free(d);
    }
    // The track goes last because the lines above read through it; the caller's pointer is dead
    // after this.
    std::free(track);
    return 0;
}

void fillSlots(MVtrackMediaMethods& m)
{
    m.GetRate = getRate;
    m.GetLength = getLength;
    m.GetScannedLength = getLength;
    m.SetParams = setParams;
    m.InitDirEntry = initDirEntry;
    m.ReadFramesAtTime = __mvIT_ReadFramesAtTime;
    m.InsertFramesAtTime = __mvIT_InsertFramesAtTime;
    m.RenderToGL = __mvIT_RenderToGL;
    m.RenderToGLPlay = __mvIT_RenderToGL;
    // Image tracks make no sound, so this slot stays null and must be tested before it is called.
    m.RenderToAudioBuffer = nullptr;
    m.GetRenderMethods = getRenderMethods;
    m.Destroy = destroy;
    m.GetPreferredTimeScale = preferredTimeScale;
    m.Update = update;
    m.ReadFrames = __mvIT_ReadRGBX;
    m.InsertFrames = __mvIT_InsertFrames;
}

// Describes the new track from the caller's list; depth, bit rate and key frame distance fall back
// to 24, 0 and 5, the same values __mvIT_InitCodec uses. The answer becomes that of __mvIT_Create.
int describeToToolkit(MVtrack* track, DMparams* p)
{
    const char* scheme = dmParamsGetString(p, DM_IMAGE_COMPRESSION);
    return __mvOMFI_CreateTrack(
        __mvMV_GetMovieStorage(track->_movie), scheme, dmParamsGetInt(p, DM_IMAGE_WIDTH),
        dmParamsGetInt(p, DM_IMAGE_HEIGHT), intOr(p, MV_IMAGE_CSIZE, 24),
        float(dmParamsGetFloat(p, DM_IMAGE_RATE)),
        float(dmParamsGetFloat(p, DM_IMAGE_QUALITY_SPATIAL)),
        float(dmParamsGetFloat(p, DM_IMAGE_QUALITY_TEMPORAL)), intOr(p, DM_IMAGE_BITRATE, 0),
        intOr(p, DM_IMAGE_KEYFRAME_DISTANCE, 5), dmParamsGetEnum(p, DM_IMAGE_PACKING),
        dmParamsGetEnum(p, DM_IMAGE_INTERLACING), dmParamsGetEnum(p, DM_IMAGE_ORIENTATION));
}

}  // namespace

// An unchecked cast: it gives null until creation has attached a record.
MVimageTrackData* __mvIT_Data(const MVtrack* track)
{
    return static_cast<MVimageTrackData*>(track->pTrackMediaData);
}

int __mvIT_GrowBuffer(uint32_t size, MVgrowBuffer* buffer)
{
    if (size <= buffer->_capacity) return 0;
    // Freed before the new allocation, so the two blocks never exist together and the old bytes
    // are lost. If the allocation fails, the capacity drops to 0 to match the null pointer.
    std::free(buffer->_data);
    buffer->_data = static_cast<unsigned char*>(std::malloc(size));
    buffer->_capacity = buffer->_data ? size : 0;
    return buffer->_data ? 0 : noMemory();
}

int __mvIT_InitCodec(MVtrack* track, DMparams* p)
{
    MVimageTrackData* d = __mvIT_Data(track);
    if (d->_codec && __mvCD_Destroy(d->_codec) != 0) return -1;
    // Cleared before the new codec is made, so an uncompressed scheme leaves the track without a
    // codec rather than pointing at the destroyed one.
    d->_codec = nullptr;
    d->_lastDataIndex = -1;
    const char* scheme = dmParamsGetString(p, DM_IMAGE_COMPRESSION);
    // A list without a compression key counts as uncompressed.
    if (!scheme || std::strcmp(scheme, DM_IMAGE_UNCOMPRESSED) == 0) return 0;
    int orientation = __mvIT_IsQuickTimeCodec(scheme) ? int(DM_BOTTOM_TO_TOP)
                                                      : dmParamsGetEnum(p, DM_IMAGE_ORIENTATION);
    // Packing and interlacing come from the track's record and not from `p`, so both must be set
    // before the first call. The codec entry is not touched here; callers update it after success.
    if (__mvCD_Create(track->_movie, scheme, dmParamsGetInt(p, DM_IMAGE_WIDTH),
                      dmParamsGetInt(p, DM_IMAGE_HEIGHT), intOr(p, MV_IMAGE_CSIZE, 24),
                      float(dmParamsGetFloat(p, DM_IMAGE_RATE)),
                      float(dmParamsGetFloat(p, DM_IMAGE_QUALITY_SPATIAL)),
                      float(dmParamsGetFloat(p, DM_IMAGE_QUALITY_TEMPORAL)),
                      intOr(p, DM_IMAGE_BITRATE, 0), intOr(p, DM_IMAGE_KEYFRAME_DISTANCE, 5),
                      d->_packing, d->_interlacing, orientation, &d->_codec) != 0)
        return -1;
    return 0;
}

int __mvIT_SelectCodecEntry(MVtrack* track, int entry)
{
    MVimageTrackData* d = __mvIT_Data(track);
    if (entry == d->_codecEntry) return 0;
    DMparams* wanted = __mvDL_GetDataParamsByIndex(track->_dirList, entry);
    DMparams* current = __mvDL_GetDataParamsByIndex(track->_dirList, d->_codecEntry);
    // Refused before anything changes, so the present codec and its entry number stay usable.
    if (!wanted) {
        __mvSetErrno(MV_INTERNAL);
        return -1;
    }
    const char* a = dmParamsGetString(wanted, DM_IMAGE_COMPRESSION);
    const char* b = current ? dmParamsGetString(current, DM_IMAGE_COMPRESSION) : nullptr;
    // When scheme, width and height agree the codec is kept and only the entry number moves. If
    // the current entry or either scheme is missing, the codec is remade.
    bool same = current && a && b && std::strcmp(a, b) == 0 &&
                dmParamsGetInt(wanted, DM_IMAGE_WIDTH) == dmParamsGetInt(current, DM_IMAGE_WIDTH) &&
                dmParamsGetInt(wanted, DM_IMAGE_HEIGHT) == dmParamsGetInt(current, DM_IMAGE_HEIGHT);
    if (!same && __mvIT_InitCodec(track, wanted) != 0) return -1;
    d->_codecEntry = entry;
    return 0;
}

int __mvIT_Create(DMparams* p, DMparams* accepted, MVtrack* track)
{
    int format = dmParamsGetEnum(__mvMV_GetParams(track->_movie), MV_FILE_FORMAT);
    // Handed over before `p` is tested, so a null list reaches the MPEG-1 creation as it is.
    if (format == MV_FORMAT_MPEG1) return __mvIT_MPEG1_Create(p, accepted, track);
    if (!p) {
        __mvSetErrno(MV_BAD_PARAM);
        return -1;
    }
    if (__mvIT_CheckRequiredParams(p) != 0 || __mvIT_CheckParams(p, format) != 0) return -1;
    if (track->pTrackMediaData)
        std::fprintf(stderr, "WARNING: __mvIT_Create overwriting existing pTrackMediaData!!!!!\n");
    // Zeroed memory gives the record empty buffers, no codec and codec entry 0, which the later
    // steps count on.
    MVimageTrackData* d = static_cast<MVimageTrackData*>(std::calloc(1, sizeof(MVimageTrackData)));
    if (!d) return noMemory();
    // The record and the Destroy slot are attached before the steps that can fail, so a half-made
    // track can be taken apart through its own slot.
    track->pTrackMediaData = d;
    track->_medium = DM_IMAGE;
    track->_methods.Destroy = destroy;
    d->_fileFormat = format;
    // Zero is a valid chunk index and a valid time, so "none" has to be written as -1 over the
    // zeroed fields.
    d->_lastDataIndex = -1;
    d->_preparedTime = -1;
    d->_preparedScale = -1;
    d->_packing = dmParamsGetEnum(p, DM_IMAGE_PACKING);
    d->_interlacing = dmParamsGetEnum(p, DM_IMAGE_INTERLACING);
    d->_orientation = dmParamsGetEnum(p, DM_IMAGE_ORIENTATION);
    if (dmParamsCreate(&track->_params) != DM_SUCCESS) return noMemory();
    if (__mvIT_CopyImageParams(p, track->_params) != 0) return -1;
    if (accepted && __mvIT_CopyImageParams(p, accepted) != 0) return -1;
    // Needs the file format stored above, and puts the rate into the settings before
    // preferredTimeScale reads it for the directory.
    if (setParams(track, p, accepted) != 0) return -1;
    d->_frameSize = __mvIT_RGBXFrameSize(p);
    if (__mvDL_Create(track, &track->_dirList, track->_fileSpace, preferredTimeScale(track),
                      imageKeys, 9) != 0)
        return -1;
    if (dmParamsSetEnum(track->_params, DM_MEDIUM, DM_IMAGE) != DM_SUCCESS) return noMemory();
    fillSlots(track->_methods);
    track->_displayWidth = dmParamsGetInt(p, DM_IMAGE_WIDTH);
    track->_displayHeight = dmParamsGetInt(p, DM_IMAGE_HEIGHT);
    if (__mvIT_InitCodec(track, track->_params) != 0) return -1;
    track->_readOnly = __mvMV_IsReadOnly(track->_movie);
    int32_t rect[4];
    __mvMV_GetRect(track->_movie, rect);
    // Four times -1 stands for a movie without a rectangle. This track then supplies one; a
    // rectangle already set is left alone.
    if (rect[0] == -1 && rect[1] == -1 && rect[2] == -1 && rect[3] == -1) {
        __mvT_GetBoundingRect(track, rect);
        __mvMV_SetRect(track->_movie, rect[0], rect[1], rect[2], rect[3]);
    }
    if (format == MV_FORMAT_OMFI) return describeToToolkit(track, p);
    return 0;
}

// Reads the format noted at creation, so the track must already have its record.
int __mvIT_IsMPEG1(const MVtrack* track)
{
    return __mvIT_Data(track)->_fileFormat == MV_FORMAT_MPEG1;
}

int __mvIT_IsQT(const MVtrack* track)
{
    return __mvIT_Data(track)->_fileFormat == MV_FORMAT_QT;
}

// Width x height x 4 as worked out at creation, whatever length the stored chunks have.
int32_t __mvIT_GetFrameSize(const MVtrack* track)
{
    return __mvIT_Data(track)->_frameSize;
}
