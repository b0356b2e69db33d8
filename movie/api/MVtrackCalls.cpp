// Adding tracks and deleting frames through the public interface.
#include "movie/api/MVtracks.h"

#include "movie/internal/MVdirList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVhandles.h"
#include "movie/internal/MVmodel.h"

DMstatus mvAddTrack(MVid movie, int medium, DMparams* params, DMparams* returnList, MVid* track)
{
    if (__mvCheckID(movie, MV_KIND_MOVIE) != 0) return DM_FAILURE;
    MVtrack* made = nullptr;
    if (__mvMV_AddTrack(reinterpret_cast<MVmovie*>(movie), medium, params, returnList, &made) !=
        0)
        return DM_FAILURE;
    // Entry 0 describes the track's own format; readers that make no
    // entries of their own rely on it.
    DMparams* entry = nullptr;
    if (dmParamsCreate(&entry) != DM_SUCCESS ||
        dmParamsCopyAllElems(__mvT_GetParams(made), entry) != DM_SUCCESS ||
        __mvDL_AddDataParamsEntry(__mvT_DirList(made), entry) < 0) {
        dmParamsDestroy(entry);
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

DMstatus mvDeleteFrames(MVid track, int first, int count)
{
    if (__mvCheckID(track, MV_KIND_TRACK) != 0) return DM_FAILURE;
    return __mvT_DeleteFrames(reinterpret_cast<MVtrack*>(track), first, count);
}
