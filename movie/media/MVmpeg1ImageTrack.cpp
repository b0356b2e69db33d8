// The MPEG-1 image medium: creating a track over the movie's stream, its
// lengths and its small slots.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "movie/api/MVtypes.h"
#include "movie/internal/MVcodec.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVimageTrack.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVstorage.h"
#include "movie/internal/MVtrack.h"
#include "movie/internal/MVuserParams.h"
#include "movie/media/MVmpeg1ImageData.h"
#include "platform/cl/CompressionLib.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// Milliseconds; creation copies it into the record, where forward play multiplies it to decide
// which frames to skip.
constexpr int kFrameBudget = 33;

// Creation passes the literal 9 with this table, so adding or removing a key means changing both.
const MVdataParamsKey imageKeys[] = {
    {DM_MEDIUM, 0},           {DM_IMAGE_INTERLACING, 0},      {DM_IMAGE_PACKING, 0},
    {DM_IMAGE_ORIENTATION, 0}, {DM_IMAGE_WIDTH, 1},            {DM_IMAGE_HEIGHT, 1},
    {DM_IMAGE_COMPRESSION, 2}, {DM_IMAGE_QUALITY_SPATIAL, 3}, {DM_IMAGE_QUALITY_TEMPORAL, 3},
};

// Static storage, since getRenderMethods gives out its address along with a count of 1.
const int renderMethods[] = {1};

int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

// Reads the track's own parameters, so it gives a useful answer only after creation has copied the
// image parameters in.
double getRate(MVtrack* track)
{
    return dmParamsGetFloat(track->_params, DM_IMAGE_RATE);
}

// Gives -1 as long as the stream's end has not been met and no prescan was made.
int getLength(MVtrack* track)
{
    return dmParamsGetInt(track->_params, MV_TRACK_LENGTH);
}

// How far the stream is known so far; it can lag behind the real length until the end is met.
int getScannedLength(MVtrack* track)
{
    return dmParamsGetInt(track->_params, MV_SCANNED_LENGTH);
}

// The track layer times every track in a scale of its own.
int32_t preferredTimeScale(MVtrack* track)
{
    // The fraction is cut off, so 29.97 gives 29.
    return int32_t(getRate(track));
}

int checkParams(DMparams* p)
{
    // Whatever made the check refuse, the caller sees this one error.
    if (__mvIT_CheckParams(p, MV_FORMAT_MPEG1) != 0) return fail(MV_BAD_IMAGE_SETTINGS);
    return 0;
}

int setParams(MVtrack* track, DMparams* params, DMparams* accepted)
{
    // Checked before anything is copied, so refused settings leave the track unchanged.
    if (checkParams(params) != 0) return -1;
    // Only the SMPTE start and the user parameters are taken over; size, rate and the other image
    // settings are checked but stay as creation fixed them.
    if (__mvUP_CopyParam(MV_SMPTE_START, DM_TYPE_STRING, params, track->_params, accepted) != 0 ||
        __mvUP_SetUserParams(params, track->_params, accepted) != 0)
        return -1;
    __mvMV_NeedsUpdate(track->_movie, MV_CHANGE_ATTRIBUTES);
    return 0;
}

int getRenderMethods(MVtrack*, const int** methods)
{
    // Callers may pass null to learn just the count.
    if (methods) *methods = renderMethods;
    return 1;
}

// Also takes apart a track whose creation stopped half-way.
int destroy(MVtrack* track)
{
    // The movie is told first, while the track is still whole.
    if (track->_movie) __mvMV_NeedsUpdate(track->_movie, MV_CHANGE_ATTRIBUTES);
    __mvDL_Destroy(track->_dirList);
    dmParamsDestroy(track->_params);
    if (MVmpeg1ImageData* d = __mvIT_MPEG1_Data(track)) {
        // The codec is missing if creation stopped before making it; the two buffers need no such
        // test, as free accepts null.
        if (d->_image._codec) __mvCD_Destroy(d->_image._codec);
        std::free(d->_image._work._data);
        std::free(d->_decode._data);
        std::free(d);
    }
    // Ends the track itself, so the caller must drop its pointer.
    std::free(track);
    return 0;
}

void fillSlots(MVtrackMediaMethods& m)
{
    // Empties the table first, so operations this medium lacks stay null. That also clears the
    // early Destroy, which is set again below.
    m = MVtrackMediaMethods{};
    m.GetRate = getRate;
    m.GetLength = getLength;
    m.GetScannedLength = getScannedLength;
    m.SetParams = setParams;
    m.RenderToGL = __mvIT_MPEG1_RenderToGL;
    m.RenderToGLPlay = __mvIT_MPEG1_RenderToGLPlay;
    m.GetRenderMethods = getRenderMethods;
    m.Destroy = destroy;
    m.GetPreferredTimeScale = preferredTimeScale;
    m.ReadFrames = __mvIT_MPEG1_ReadFrames;
}

// Frame after frame is indexed, not decoded: the count and the index are
// those decoding would find, and nothing is converted.
int countFrames(MVtrack* track, int* count)
{
    MVmpeg1ImageData* d = __mvIT_MPEG1_Data(track);
    // One frame's room is enough, since each step passes the same destination again; the pointer
    // frees it on the error returns as well.
    std::unique_ptr<unsigned char, decltype(&std::free)> frame(
        static_cast<unsigned char*>(std::malloc(std::size_t(d->_image._frameSize))), &std::free);
    if (!frame) return fail(MV_NOMEM);
    MVmpeg1Decoded r;
    // Starts from frame 0 and stops at the first step that reports the end, where the extent is
    // the number of frames.
    for (int f = 0; r.end == 0; ++f)
        if (__mvIT_MPEG1_DecodeFrame(track, f, CL_MPEG_MODE_INDEX, frame.get(), &r) != 0)
            return -1;
    *count = r.extent;
    return 0;
}

int scanHeader(MVtrack* track)
{
    MVmpeg1ImageData* d = __mvIT_MPEG1_Data(track);
    MVcodec* codec = d->_image._codec;
    int n = 0;
    // The decoder says how many bytes of header it wants, and it is later given exactly that many.
    if (__mvCD_MPEG1Video_GetHeaderSize(codec, &n) != 0) return -1;
    // The array starts zeroed, so bytes a short stream cannot fill are already the padding.
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[std::size_t(n)]());
    if (!bytes) return fail(MV_NOMEM);
    MVstorage* storage = __mvMV_GetMovieStorage(track->_movie);
    int64_t at = 0;
    // Three seeks: remember the position, go to the end to learn the size, and go back. The
    // feeding loop depends on that size, so this comes before any decoding.
    if (__mvS_Seek(storage, 0, SEEK_CUR, &at) != 0 ||
        __mvS_Seek(storage, 0, SEEK_END, &d->_streamSize) != 0 ||
        __mvS_Seek(storage, at, SEEK_SET, nullptr) != 0)
        return -1;
    // A short stream reads as if padded with zeros.
    int available = int(std::min<int64_t>(d->_streamSize, n));
    // With an empty stream nothing is read and the zeros go to the decoder as they are.
    if (available > 0 && __mvS_SeeknRead(storage, 0, bytes.get(), available) != 0) return -1;
    if (__mvCD_MPEG1Video_ReadHeader(codec, n, bytes.get()) != 0) return -1;
    d->_header = 1;
    // Indexing the whole stream now costs time at creation but gives exact lengths. It must follow
    // the header, which the decoder needs first.
    if (__mvMV_GetPrescan(track->_movie) == 1) {
        int count = 0;
        if (countFrames(track, &count) != 0 || __mvIT_MPEG1_SetTrackLength(track, count) != 0)
            return -1;
        return __mvIT_MPEG1_SetScannedLength(track, count);
    }
    // Without a prescan the length is marked unknown, and reads that meet the end fill it in
    // later.
    if (__mvIT_MPEG1_SetTrackLength(track, -1) != 0) return -1;
    return __mvIT_MPEG1_SetScannedLength(track, 0);
}

}  // namespace

// Gives null for a track that has no record yet, which destroy tests for.
MVmpeg1ImageData* __mvIT_MPEG1_Data(const MVtrack* track)
{
    return static_cast<MVmpeg1ImageData*>(track->pTrackMediaData);
}

// Keeps the highest value seen: after 300, a report of 120 is ignored and one of 450 is stored. An
// absent parameter is simply created.
int __mvIT_MPEG1_SetScannedLength(MVtrack* track, int frames)
{
    if (dmParamsIsPresent(track->_params, MV_SCANNED_LENGTH) &&
        dmParamsGetInt(track->_params, MV_SCANNED_LENGTH) >= frames)
        return 0;
    return dmParamsSetInt(track->_params, MV_SCANNED_LENGTH, frames) == DM_SUCCESS ? 0
                                                                                  : fail(MV_NOMEM);
}

// Stores any value, lower ones included, because a length found at the stream's end outranks what
// was there.
int __mvIT_MPEG1_SetTrackLength(MVtrack* track, int frames)
{
    return dmParamsSetInt(track->_params, MV_TRACK_LENGTH, frames) == DM_SUCCESS ? 0
                                                                                : fail(MV_NOMEM);
}

// Each step may return early and leaves the parts made so far on the track, for the Destroy slot
// to release.
int __mvIT_MPEG1_Create(DMparams* p, DMparams* accepted, MVtrack* track)
{
    if (!__mvMV_IsReadOnly(track->_movie)) {
        __mvSetError(MV_MPEG1_UNSUPPORTED, "cannot create a writable image track");
        return -1;
    }
    // Null is tested first, so the two checks after it get real parameters.
    if (!p || __mvIT_CheckRequiredParams(p) != 0 || checkParams(p) != 0)
        return fail(MV_BAD_IMAGE_SETTINGS);
    if (track->pTrackMediaData)
        std::fprintf(stderr,
                     "WARNING: __mvIT_MPEG1_Create overwriting existing pTrackMediaData!!!!!\n");
    // Zero-filled, so that destroy finds null for the codec and buffers not made yet.
    auto* d = static_cast<MVmpeg1ImageData*>(std::calloc(1, sizeof(MVmpeg1ImageData)));
    if (!d) return fail(MV_NOMEM);
    track->pTrackMediaData = d;
    track->_medium = DM_IMAGE;
    // Installed along with the record, so a failure in the steps below can already be taken apart.
    track->_methods.Destroy = destroy;
    d->_image._fileFormat = MV_FORMAT_MPEG1;
    d->_image._frameSize = dmImageFrameSize(p);
    d->_image._lastDataIndex = -1;
    d->_image._packing = dmParamsGetEnum(p, DM_IMAGE_PACKING);
    d->_image._interlacing = dmParamsGetEnum(p, DM_IMAGE_INTERLACING);
    d->_image._orientation = dmParamsGetEnum(p, DM_IMAGE_ORIENTATION);
    d->_frameBudget = kFrameBudget;
    // Zero would claim that frame 0 is already decoded, and the first render of it would draw an
    // empty buffer.
    d->_lastDecoded = -1;
    // Cut to whole units, so a rate of 29.97 gives a scale of 29.
    int32_t scale = int32_t(dmParamsGetFloat(p, DM_IMAGE_RATE));
    if (__mvDL_Create(track, &track->_dirList, track->_fileSpace, scale, imageKeys, 9) != 0)
        return -1;
    if (dmParamsCreate(&track->_params) != DM_SUCCESS) return fail(MV_NOMEM);
    // The movie takes this scale only if it has none of its own yet, so an earlier track's or the
    // caller's choice stands.
    if (__mvMV_GetTimeScale(track->_movie) < 1 && __mvMV_SetTimeScale(track->_movie, scale) != 0)
        return fail(MV_NOMEM);
    if (dmParamsSetEnum(track->_params, DM_MEDIUM, DM_IMAGE) != DM_SUCCESS) return fail(MV_NOMEM);
    // Waits until the track's parameters exist, since the rate and length slots read them.
    fillSlots(track->_methods);
    track->_displayWidth = dmParamsGetInt(p, DM_IMAGE_WIDTH);
    track->_displayHeight = dmParamsGetInt(p, DM_IMAGE_HEIGHT);
    // Has to precede the codec's creation, where getRate reads the rate back from the track's
    // parameters.
    if (__mvIT_CopyImageParams(p, track->_params) != 0) return -1;
    if (accepted && __mvIT_CopyImageParams(p, accepted) != 0) return -1;
    if (setParams(track, p, accepted) != 0) return -1;
    MVimageTrackData& image = d->_image;
    if (__mvCD_Create(track->_movie, "MPEG-1 Video", dmParamsGetInt(p, DM_IMAGE_WIDTH),
                      dmParamsGetInt(p, DM_IMAGE_HEIGHT), 24, float(getRate(track)), 0.75f, 0.75f, 0,
                      5, image._packing, image._interlacing, image._orientation, &image._codec) != 0)
        return -1;
    int size = 0;
    // The size of the work buffer comes from the codec, so it can be asked for only after the
    // codec is made.
    if (__mvCD_BufferSize(image._codec, &size) != 0 ||
        __mvIT_GrowBuffer(uint32_t(size), &image._work) != 0)
        return -1;
    // Last of the building steps, as it may decode the whole stream and needs the codec, the frame
    // size and the parameters in place.
    if (scanHeader(track) != 0) return -1;
    // The movie is told only once the track is complete.
    __mvMV_NeedsUpdate(track->_movie, MV_CHANGE_ATTRIBUTES);
    return 0;
}
