// Default parameters of a new movie and registration of user parameters.
#include "movie/api/MVparams.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVuserParams.h"

// Fills a parameter list with the given format, loop limit 0, loop mode MV_LOOP_NONE and the
// optimized mark 0, ready for the mvCreate calls; the first setter that fails ends the chain.
DMstatus mvSetMovieDefaults(DMparams* params, int format)
{
    if (dmParamsSetEnum(params, MV_FILE_FORMAT, format) != DM_SUCCESS ||
        dmParamsSetInt(params, MV_LOOP_LIMIT, 0) != DM_SUCCESS ||
        dmParamsSetEnum(params, MV_LOOP_MODE, MV_LOOP_NONE) != DM_SUCCESS ||
        dmParamsSetInt(params, MV_OPTIMIZED, 0) != DM_SUCCESS) {
        __mvSetErrno(MV_NOMEM);
        return DM_FAILURE;
    }
    return DM_SUCCESS;
}

DMstatus mvAddUserParam(const char* name)
{
    return __mvUP_Add(name);
}
