// Track layer: creating and destroying tracks, and their plain attributes.
#include "movie/internal/MVtrack.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "movie/internal/MVeditList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVhandles.h"
#include "movie/internal/MVmovie.h"

namespace {

// Builds tracks step by step, tears them down and holds their plain attributes. The medium picks
// the creator that fills in a new track, and the track's method table decides how it is freed.
// Creating a track does not put it in the movie's set, nor does destroying it take it out; the
// movie's own add and remove do that. The setters for enable, display size and volume also mark
// the movie changed.
const float identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// A track that never joined its movie: whatever its medium made goes with it.
void discard(MVtrack* track)
{
    // Done while the track still exists, since the next step frees it.
    __mvEL_Destroy(track->_editList);
    track->_editList = nullptr;
    // With a Destroy method, the track's memory is left to that method; freeing it here as well
    // would be a double free.
    if (track->_methods.Destroy)
        track->_methods.Destroy(track);
    else
        std::free(track);
}

int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

}  // namespace

int __mvT_Create(MVmovie* movie, MVstorage* storage, MVfileSpaceMgr* fileSpace, int medium,
                 DMparams* params, DMparams* returnList, MVtrack** track)
{
    *track = nullptr;
    // The zeroed method table lets discard fall back to free() when no creator has filled it in.
    MVtrack* t = static_cast<MVtrack*>(std::calloc(1, sizeof(MVtrack)));
    if (!t) return fail(MV_NOMEM);
    t->_kind = MV_KIND_TRACK;
    t->_medium = -1;
    t->_movie = movie;
    t->_storage = storage;
    t->_fileSpace = fileSpace;
    // Copied once; a movie made read-only later does not change this track's flag.
    t->_readOnly = __mvMV_IsReadOnly(movie);
    t->_enable = 1;
    t->_playVolume = 1.0f;
    std::memcpy(t->_matrix, identity, sizeof identity);
    // The order counts. The creator runs first, because the time scale is then read from the track
    // it filled in. The movie takes over that scale only while it has none of its own. Registering
    // comes last, so discard has no handle to withdraw.
    if (__mvT_CreateDirectory(t, medium, params, returnList) != 0 ||
        __mvEL_Create(t, &t->_editList) != 0 ||
        (__mvMV_GetTimeScale(movie) < 1 &&
         __mvMV_SetTimeScale(movie, __mvT_GetTimeScale(t)) != 0) ||
        __mvRegisterHandle(t) != 0) {
        discard(t);
        return -1;
    }
    *track = t;
    __mvMV_NeedsUpdate(movie, MV_CHANGE_STRUCTURE);
    return 0;
}

// The track must no longer be in the movie's set, which would otherwise keep a dangling pointer.
int __mvT_Destroy(MVtrack* track)
{
    __mvEL_Destroy(track->_editList);
    track->_editList = nullptr;
    // This reads the track's movie pointer, and the handle must be withdrawn while the track still
    // exists, so both steps come before the memory is released.
    __mvMV_NeedsUpdate(track->_movie, MV_CHANGE_STRUCTURE);
    __mvUnregisterHandle(track);
    if (!track->_methods.Destroy) {
        std::free(track);
        return 0;
    }
    return track->_methods.Destroy(track);
}

// A medium without a handler fails before the track is touched. Otherwise the creator's own result
// is passed on, and the caller discards the track on failure.
int __mvT_CreateDirectory(MVtrack* track, int medium, DMparams* params, DMparams* returnList)
{
    MVtrackMediaCreator creator = __mvT_FindMediaHandler(medium);
    if (!creator) return fail(MV_BAD_TRACK_MEDIUM);
    return creator(params, returnList, track);
}

int __mvT_GetMedium(const MVtrack* track)
{
    return track->_medium;
}

MVmovie* __mvT_GetMovie(const MVtrack* track)
{
    return track ? track->_movie : nullptr;
}

MVdirList* __mvT_DirList(const MVtrack* track)
{
    return track ? track->_dirList : nullptr;
}

MVeditList* __mvT_EditList(const MVtrack* track)
{
    return track ? track->_editList : nullptr;
}

DMparams* __mvT_GetParams(MVtrack* track)
{
    return track ? track->_params : nullptr;
}

int __mvT_SetTrackId(MVtrack* track, int id)
{
    if (!track) return fail(MV_NO_TRACK);
    track->_id = id;
    return 0;
}

int __mvT_GetTrackId(const MVtrack* track)
{
    return track ? track->_id : fail(MV_NO_TRACK);
}

// Takes the movie's next id and moves the counter on: if the next id is 7, the track gets 7 and
// the movie holds 8. The counter moves first, so a failure there leaves the track's old id in
// place.
int __mvT_AssignTrackId(MVtrack* track)
{
    if (!track || !track->_movie) return -1;
    int id = __mvMV_GetNextTrackId(track->_movie);
    if (id < 0 || __mvMV_SetNextTrackId(track->_movie, id + 1) != 0) return -1;
    track->_id = id;
    return id;
}

// Also widens the movie's layer bounds, which do not shrink again when the track leaves that
// layer.
int __mvT_SetLayer(MVtrack* track, int layer)
{
    if (!track) return fail(MV_NO_TRACK);
    track->_layer = layer;
    return __mvMV_SetLayerBound(track->_movie, layer);
}

// A track's layer may itself be -1, so that answer alone does not prove a null track.
int __mvT_GetLayer(const MVtrack* track)
{
    return track ? track->_layer : fail(MV_NO_TRACK);
}

int __mvT_SetEnable(MVtrack* track, int enable)
{
    if (!track) return fail(MV_BAD_ID);
    track->_enable = enable;
    __mvMV_NeedsUpdate(track->_movie, MV_CHANGE_ATTRIBUTES);
    return 0;
}

int __mvT_GetEnable(const MVtrack* track)
{
    return track ? track->_enable : fail(MV_BAD_ID);
}

// This is the size before the matrix; __mvT_GetBoundingRect multiplies it by the matrix scale.
int __mvT_SetDisplayWidth(MVtrack* track, int width)
{
    if (!track) return fail(MV_BAD_ID);
    track->_displayWidth = width;
    __mvMV_NeedsUpdate(track->_movie, MV_CHANGE_ATTRIBUTES);
    return 0;
}

int __mvT_SetDisplayHeight(MVtrack* track, int height)
{
    if (!track) return fail(MV_BAD_ID);
    track->_displayHeight = height;
    __mvMV_NeedsUpdate(track->_movie, MV_CHANGE_ATTRIBUTES);
    return 0;
}

int __mvT_GetDisplayWidth(const MVtrack* track)
{
    return track ? track->_displayWidth : fail(MV_BAD_ID);
}

int __mvT_GetDisplayHeight(const MVtrack* track)
{
    return track ? track->_displayHeight : fail(MV_BAD_ID);
}

int __mvT_SetPlayVolume(MVtrack* track, float volume)
{
    if (!track) return fail(MV_BAD_ID);
    // Accepts 0.0 to 1.0 with both ends; NaN fails both comparisons and is refused.
    if (!(volume >= 0.0f && volume <= 1.0f)) return fail(MV_PARAM_OUT_OF_RANGE);
    track->_playVolume = volume;
    __mvMV_NeedsUpdate(track->_movie, MV_CHANGE_ATTRIBUTES);
    return 0;
}

float __mvT_GetPlayVolume(const MVtrack* track)
{
    // The -1 from fail lies outside the range the setter accepts, so it cannot be mistaken for a
    // volume.
    if (!track) return float(fail(MV_BAD_ID));
    return track->_playVolume;
}

// The nine floats are copied, so the caller's array need not outlive the call.
int __mvT_SetMatrix2d(MVtrack* track, const float matrix[3][3])
{
    if (!track || !matrix) return fail(MV_BAD_PARAM);
    std::memcpy(track->_matrix, matrix, sizeof track->_matrix);
    return 0;
}

int __mvT_GetMatrix2d(const MVtrack* track, float matrix[3][3])
{
    if (!track || !matrix) return fail(MV_BAD_PARAM);
    std::memcpy(matrix, track->_matrix, sizeof track->_matrix);
    return 0;
}

int __mvT_SetMatrix2dIdentity(MVtrack* track)
{
    return __mvT_SetMatrix2d(track, identity);
}

uintptr_t __mvT_GetUserData(const MVtrack* track)
{
    return track->_userData;
}

// The value is only stored and handed back, not used as a pointer here. Copying between movies
// gives the new track the same value, so two tracks can then share what it refers to.
int __mvT_SetUserData(MVtrack* track, uintptr_t data)
{
    track->_userData = data;
    return 0;
}

// Places the display size with the scale and offset entries of the matrix; rotation and shear are
// left out. Edges are rounded to the nearest whole number, where the movie's rectangle truncates:
// 2.7 gives 3 here and 2 there.
int __mvT_GetBoundingRect(const MVtrack* track, int32_t rect[4])
{
    const float(&m)[3][3] = track->_matrix;
    rect[0] = int32_t(std::rint(m[0][2]));
    rect[1] = int32_t(std::rint(m[1][2]));
    rect[2] = int32_t(std::rint(m[0][2] + float(track->_displayWidth) * m[0][0]));
    rect[3] = int32_t(std::rint(m[1][2] + float(track->_displayHeight) * m[1][1]));
    // A negative scale mirrors the track and puts the corners out of order. Width 100, scale -1
    // and offset 100 give 100 and 0, swapped to 0 and 100. The union in __mvMV_GetBoundingRect
    // needs them in order, as it takes the minimum of one corner and the maximum of the other.
    if (rect[2] < rect[0]) std::swap(rect[0], rect[2]);
    if (rect[3] < rect[1]) std::swap(rect[1], rect[3]);
    return 0;
}
