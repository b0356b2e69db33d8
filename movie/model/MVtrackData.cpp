// Track layer: directory chunks and data-parameter entries, and the calls
// that go straight to the medium's slots.
#include "movie/api/MVtypes.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVeditList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVtrack.h"

namespace {

// These calls are the track's thin outer layer. Questions about chunks and parameter entries go to
// the directory list, after a track time has been turned into directory time through the edits.
// Work that depends on the medium goes through the track's method slots, where an empty slot gives
// either an error or a neutral default, depending on the call. Parameter lists are copied on the
// way in and out, so the caller's list and the directory's entry stay separate objects.
int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

// The caller owns the result and must destroy it or hand it on. On failure the half-made copy is
// destroyed and null is returned with MV_NOMEM set.
DMparams* copyOf(const DMparams* params)
{
    DMparams* copy = nullptr;
    if (dmParamsCreate(&copy) != DM_SUCCESS) {
        __mvSetErrno(MV_NOMEM);
        return nullptr;
    }
    if (dmParamsCopyAllElems(params, copy) != DM_SUCCESS) {
        dmParamsDestroy(copy);
        __mvSetErrno(MV_NOMEM);
        return nullptr;
    }
    return copy;
}

}  // namespace

// Goes from frame number to track time to directory time. A negative directory time means an empty
// edit, which counts as no key frame rather than as an error.
int __mvT_IsKeyFrame(MVtrack* track, int frame)
{
    int64_t d = __mvEL_GetDirTime(track->_editList, __mvT_GetTrackTime(track, frame));
    if (d < 0) return 0;
    return __mvDL_IsKeyFrameAtTime(track->_dirList, d);
}

// keyFrameBoundary takes a result of 1 as a key frame, so the -1 of an empty edit never matches
// there.
int __mvT_FrameTypeAtTime(MVtrack* track, int64_t time, int32_t scale)
{
    int64_t d = __mvT_GetDirectoryTime(track, time, scale);
    // An empty edit shows no frame, so no key frame either.
    if (d < 0) return -1;
    return __mvDL_FrameTypeAtTime(track->_dirList, d);
}

// The directory time is passed on even when it is negative, so callers have to check the index
// before using it, as markChunks and copyEdits do.
int __mvT_TimeToDataIndex(MVtrack* track, int64_t time, int32_t scale)
{
    return __mvDL_TimeToDataIndex(track->_dirList, __mvT_GetDirectoryTime(track, time, scale));
}

int __mvT_GetNumDataIndex(const MVtrack* track)
{
    return __mvDL_GetNumDataIndex(track->_dirList);
}

int __mvT_GetDataInfo(const MVtrack* track, int index, uint32_t* size, int* paramIndex,
                      int* keyFlag, int32_t* frames)
{
    return __mvDL_GetDataInfo(track->_dirList, index, size, paramIndex, keyFlag, frames);
}

int __mvT_GetDataOffset(const MVtrack* track, int index, int64_t* offset)
{
    return __mvDL_GetDataOffset(track->_dirList, index, offset);
}

int __mvT_ReadData(MVtrack* track, int index, uint32_t bufferSize, void* buffer)
{
    return __mvDL_ReadData(track->_dirList, index, bufferSize, buffer);
}

int __mvT_InitDirEntry(MVtrack* track, int64_t offset, uint32_t size)
{
    // Zero bytes succeed without making an entry, even for a medium with no slot for it.
    if (size == 0) return 0;
    if (!track->_methods.InitDirEntry) return fail(MV_BAD_TRACK_MEDIUM);
    return track->_methods.InitDirEntry(track, offset, size);
}

int __mvT_GetNumDataParamsEntry(const MVtrack* track)
{
    return __mvDL_GetNumDataParams(track->_dirList);
}

// The directory keeps a private copy of `params`, so the caller still owns the original. The
// result is the new entry's index, or negative on failure.
int __mvT_AddDataParamsEntry(MVtrack* track, DMparams* params)
{
    if (__mvT_CheckDataParams(track, params) != 0) return -1;
    DMparams* copy = copyOf(params);
    if (!copy) return -1;
    int index = __mvDL_AddDataParamsEntry(track->_dirList, copy);
    // The directory did not take the copy, so it is still ours to destroy.
    if (index < 0) dmParamsDestroy(copy);
    __mvMV_NeedsUpdate(track->_movie, MV_CHANGE_ATTRIBUTES);
    return index;
}

int __mvT_SetDataParamsEntry(MVtrack* track, int index, DMparams* params)
{
    DMparams* old = __mvDL_GetDataParamsByIndex(track->_dirList, index);
    if (!old) return fail(MV_PARAM_OUT_OF_RANGE);
    // The copy is made before the old entry is touched. Running out of memory therefore leaves the
    // entry as it was, and `params` may even be that entry itself.
    DMparams* copy = copyOf(params);
    if (!copy) return -1;
    if (__mvDL_SetDataParamsEntry(track->_dirList, index, copy) != 0) {
        dmParamsDestroy(copy);
        return -1;
    }
    // Only after the swap has succeeded does nothing in the directory's slot refer to the old
    // list, so it is destroyed last.
    dmParamsDestroy(old);
    __mvMV_NeedsUpdate(track->_movie, MV_CHANGE_ATTRIBUTES);
    return 0;
}

// Fills the caller's list from the entry instead of handing out the entry's pointer.
int __mvT_GetDataParamsEntry(MVtrack* track, int index, DMparams* params)
{
    DMparams* entry = __mvDL_GetDataParamsByIndex(track->_dirList, index);
    if (!entry) return fail(MV_PARAM_OUT_OF_RANGE);
    if (dmParamsCopyAllElems(entry, params) != DM_SUCCESS) return fail(MV_NOMEM);
    return 0;
}

int __mvT_UpdateLength(MVtrack* track)
{
    int32_t n = __mvDL_TotalFrames(track->_dirList);
    if (dmParamsSetInt(track->_params, MV_TRACK_LENGTH, n) != DM_SUCCESS) return fail(MV_NOMEM);
    // The scanned length is kept only for a movie whose prescan setting is 1.
    if (__mvMV_GetPrescan(track->_movie) != 1) return 0;
    // The scanned length only grows here: with 300 stored, a total of 250 leaves it alone and 320
    // replaces it.
    if (dmParamsIsPresent(track->_params, MV_SCANNED_LENGTH) &&
        dmParamsGetInt(track->_params, MV_SCANNED_LENGTH) >= n)
        return 0;
    if (dmParamsSetInt(track->_params, MV_SCANNED_LENGTH, n) != DM_SUCCESS)
        return fail(MV_NOMEM);
    return 0;
}

double __mvT_GetRate(MVtrack* track)
{
    // A medium without a rate slot counts as rate 1, unlike the length calls below, which fail
    // when their slot is empty.
    return track->_methods.GetRate ? track->_methods.GetRate(track) : 1.0;
}

int __mvT_GetLength(MVtrack* track)
{
    if (!track->_methods.GetLength) return fail(MV_UNDEFINED_FOR_TRACK);
    return track->_methods.GetLength(track);
}

int __mvT_GetScannedLength(MVtrack* track)
{
    if (!track->_methods.GetScannedLength) return fail(MV_UNDEFINED_FOR_TRACK);
    return track->_methods.GetScannedLength(track);
}

int __mvT_SetParams(MVtrack* track, DMparams* params, DMparams* returnList)
{
    // A null track is accepted and counts as success with nothing set.
    if (!track) return 0;
    if (!track->_methods.SetParams) return fail(MV_BAD_TRACK_MEDIUM);
    return track->_methods.SetParams(track, params, returnList);
}

int __mvT_RenderToGL(MVtrack* track, int64_t time, int32_t scale)
{
    // The slot gets the time in the caller's scale; no conversion to track time happens here.
    if (!track->_methods.RenderToGL) return fail(MV_UNDEFINED_FOR_TRACK);
    return track->_methods.RenderToGL(track, time, scale);
}

int __mvT_RenderToGLPlay(MVtrack* track, int64_t time, int32_t scale)
{
    if (!track->_methods.RenderToGLPlay) return fail(MV_UNDEFINED_FOR_TRACK);
    return track->_methods.RenderToGLPlay(track, time, scale);
}

int __mvT_RenderToAudioBuffer(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                              int direction, uint32_t bufferSize, uint32_t* bytes, int* frames,
                              void* buffer, DMparams* outParams, int ordinal)
{
    if (!track->_methods.RenderToAudioBuffer) return fail(MV_UNDEFINED_FOR_TRACK);
    return track->_methods.RenderToAudioBuffer(track, time, duration, scale, direction,
                                               bufferSize, bytes, frames, buffer, outParams,
                                               ordinal);
}

int __mvT_GetRenderMethods(MVtrack* track, const int** methods)
{
    // Without a slot the call returns 0 and leaves `*methods` unwritten, so the caller should set
    // it beforehand.
    if (!track->_methods.GetRenderMethods) return 0;
    return track->_methods.GetRenderMethods(track, methods);
}

int __mvT_Update(MVtrack* track)
{
    // A medium that has nothing to refresh leaves the slot empty, and that counts as success.
    return track->_methods.Update ? track->_methods.Update(track) : 0;
}
