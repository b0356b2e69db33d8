// Writing a movie back, closing it and destroying it.
#include "movie/api/MVmovieFile.h"
#include "movie/internal/MVhandles.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVmovieEdits.h"
#include "movie/internal/MVplaybackHooks.h"

DMstatus mvWrite(MVid movie)
{
    if (__mvCheckID(movie, MV_KIND_MOVIE) != 0) return DM_FAILURE;
    return __mvMV_Write(reinterpret_cast<MVmovie*>(movie));
}

DMstatus mvClose(MVid movie)
{
    if (__mvCheckID(movie, MV_KIND_MOVIE) != 0) return DM_FAILURE;
    MVmovie* m = reinterpret_cast<MVmovie*>(movie);
    if (__mvPB_CloseHackForPublicAPI(m) != 0) return DM_FAILURE;
    // A movie that cannot be saved stays open for another try.
    if (__mvMV_Write(m) != 0) return DM_FAILURE;
    return __mvMV_Destroy(m);
}

DMstatus mvDestroyMovie(MVid movie)
{
    if (__mvCheckID(movie, MV_KIND_MOVIE) != 0) return DM_FAILURE;
    MVmovie* m = reinterpret_cast<MVmovie*>(movie);
    if (__mvPB_CloseHackForPublicAPI(m) != 0) return DM_FAILURE;
    return __mvMV_Destroy(m);
}
