// Movie object: the track set.
#include "movie/api/MVedits.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVindexSet.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVtrack.h"
#include "platform/mediaparams/ImageParams.h"

// Adds, removes and finds a movie's tracks, held in a set whose order fixes the track indexes. A
// new track is complete and registered before it joins the set, and a removed one leaves the set
// before it is destroyed, so the set is not left pointing at freed memory. The finders report a
// miss as MV_NO_TRACK and leave the output untouched.
int __mvMV_AddTrack(MVmovie* movie, int medium, DMparams* params, DMparams* returnList,
                    MVtrack** track)
{
    MVtrack* made = nullptr;
    if (__mvT_Create(movie, movie->_storage, movie->_fileSpace, medium, params, returnList,
                     &made) != 0)
        return -1;
    if (__mvIS_Add(movie->_tracks, made) != 0) {
        // __mvT_Create has already registered the handle, so this needs the full destroy and not a
        // plain free.
        __mvT_Destroy(made);
        return -1;
    }
    *track = made;
    return 0;
}

int __mvMV_RemoveTrack(MVmovie* movie, MVtrack* track)
{
    int length = __mvT_GetLength(track);
    // The frames go through the public call, which takes the track as a handle, so this comes
    // before the track is destroyed and its handle withdrawn.
    mvDeleteFrames(reinterpret_cast<MVid>(track), 0, length);
    if (__mvIS_Remove(movie->_tracks, track) != 0) return -1;
    return __mvT_Destroy(track);
}

int __mvMV_GetNumTracks(const MVmovie* movie)
{
    return __mvIS_Size(movie->_tracks);
}

int __mvMV_FindTrackByIndex(const MVmovie* movie, int index, MVtrack** track)
{
    if (index < 0 || index >= __mvIS_Size(movie->_tracks)) {
        __mvSetErrno(MV_NO_TRACK);
        return -1;
    }
    *track = __mvIS_Elem(movie->_tracks, index);
    return 0;
}

// Goes by the medium in the track's parameters, not by _medium. Tracks without that key are passed
// over, and the first match in set order wins.
int __mvMV_FindTrackByMedium(const MVmovie* movie, int medium, MVtrack** track)
{
    for (int i = 0; i < __mvIS_Size(movie->_tracks); ++i) {
        MVtrack* t = __mvIS_Elem(movie->_tracks, i);
        DMparams* params = __mvT_GetParams(t);
        if (params && dmParamsIsPresent(params, DM_MEDIUM) &&
            dmParamsGetEnum(params, DM_MEDIUM) == medium) {
            *track = t;
            return 0;
        }
    }
    __mvSetErrno(MV_NO_TRACK);
    return -1;
}
