// The track set through the public interface: adding, finding and removing
// tracks.
#include "movie/api/MVtracks.h"

#include "movie/api/MVcheckedCall.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVhandles.h"
#include "movie/internal/MVmodel.h"
#include "movie/internal/MVmovieLock.h"

// Adds, finds, counts and removes tracks for callers that hold only ids. The calls that start from
// a movie check its id, lock the movie for the rest of the call, and then work on its record;
// those that start from a track go through __mvOnTrack. Adding runs in a fixed order: the track is
// made, a copy of its parameters becomes its directory entry, and it is given its id. Handles are
// written to the caller only on success, and a null address for them is accepted.
DMstatus mvAddTrack(MVid movie, int medium, DMparams* params, DMparams* returnList, MVid* track)
{
    if (__mvCheckID(movie, MV_KIND_MOVIE) != 0) return DM_FAILURE;
    MVmovieGuard guard(__mvMV_Lock(reinterpret_cast<MVmovie*>(movie)));
    MVtrack* made = nullptr;
    if (__mvMV_AddTrack(reinterpret_cast<MVmovie*>(movie), medium, params, returnList, &made) !=
        0)
        return DM_FAILURE;
    // Entry 0 describes the track's own format; readers that make no
    // entries of their own rely on it.
    DMparams* entry = nullptr;
    // The chain stops at the first failure, so the list is filled before the directory sees it.
    // Once added, it is not destroyed here.
    if (dmParamsCreate(&entry) != DM_SUCCESS ||
        dmParamsCopyAllElems(__mvT_GetParams(made), entry) != DM_SUCCESS ||
        __mvDL_AddDataParamsEntry(__mvT_DirList(made), entry) < 0) {
        dmParamsDestroy(entry);
        // Set after the clean-up, so this is the number the caller finds, whichever of the three
        // steps failed.
        __mvSetErrno(MV_INTERNAL);
        return DM_FAILURE;
    }
    if (__mvT_AssignTrackId(made) < 0) {
        __mvSetErrno(MV_INTERNAL);
        return DM_FAILURE;
    }
    if (track) *track = reinterpret_cast<MVid>(made);
    return DM_SUCCESS;
}

int mvGetNumTracks(MVid movie)
{
    // A bad movie answers -1, which keeps it apart from a movie with 0 tracks.
    if (__mvCheckID(movie, MV_KIND_MOVIE) != 0) return -1;
    MVmovieGuard guard(__mvMV_Lock(reinterpret_cast<MVmovie*>(movie)));
    return __mvMV_GetNumTracks(reinterpret_cast<MVmovie*>(movie));
}

DMstatus mvFindTrackByMedium(MVid movie, int medium, MVid* track)
{
    if (__mvCheckID(movie, MV_KIND_MOVIE) != 0) return DM_FAILURE;
    MVmovieGuard guard(__mvMV_Lock(reinterpret_cast<MVmovie*>(movie)));
    MVtrack* found = nullptr;
    if (__mvMV_FindTrackByMedium(reinterpret_cast<MVmovie*>(movie), medium, &found) != 0)
        return DM_FAILURE;
    if (track) *track = reinterpret_cast<MVid>(found);
    return DM_SUCCESS;
}

DMstatus mvFindTrackByIndex(MVid movie, int index, MVid* track)
{
    if (__mvCheckID(movie, MV_KIND_MOVIE) != 0) return DM_FAILURE;
    MVmovieGuard guard(__mvMV_Lock(reinterpret_cast<MVmovie*>(movie)));
    MVtrack* found = nullptr;
    // The index is not checked here; negative or too large values are left to the lookup to
    // refuse.
    if (__mvMV_FindTrackByIndex(reinterpret_cast<MVmovie*>(movie), index, &found) != 0)
        return DM_FAILURE;
    if (track) *track = reinterpret_cast<MVid>(found);
    return DM_SUCCESS;
}

DMstatus mvRemoveTrack(MVid movie, MVid track)
{
    if (__mvCheckID(movie, MV_KIND_MOVIE) != 0) return DM_FAILURE;
    MVmovieGuard guard(__mvMV_Lock(reinterpret_cast<MVmovie*>(movie)));
    MVmovie* m = reinterpret_cast<MVmovie*>(movie);
    // Comes before the track is looked at, so a read-only movie answers MV_READONLY even for a bad
    // track id.
    if (__mvMV_IsReadOnly(m)) {
        __mvSetErrno(MV_READONLY);
        return DM_FAILURE;
    }
    // Only a live track of this movie may be taken apart.
    if (__mvCheckID(track, MV_KIND_TRACK) != 0) return DM_FAILURE;
    MVtrack* t = reinterpret_cast<MVtrack*>(track);
    // The kind check passes a track of any movie, but the lock held is that of this one. A track
    // of another movie is therefore refused as a bad id.
    if (__mvT_GetMovie(t) != m) {
        __mvSetErrno(MV_BAD_ID);
        return DM_FAILURE;
    }
    return __mvMV_RemoveTrack(m, t);
}

// The failure answer is 0, the value that is no handle.
MVid mvGetTrackMovie(MVid track)
{
    return __mvOnTrack(track, MVid(0),
                       [](MVtrack* t) { return reinterpret_cast<MVid>(__mvT_GetMovie(t)); });
}

// This is the number given by __mvT_AssignTrackId when the track was added, not the MVid handle
// that the other calls take.
int mvGetTrackId(MVid track)
{
    return __mvOnTrack(track, -1, [](MVtrack* t) { return __mvT_GetTrackId(t); });
}
