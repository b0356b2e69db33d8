// Writing a movie back, closing it, destroying it, and unbinding it from
// the window it plays in.
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVrender.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVhandles.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVmovieEdits.h"
#include "movie/internal/MVmovieLock.h"
#include "movie/internal/MVplaybackHooks.h"

DMstatus mvWrite(MVid movie)
{
    if (__mvCheckID(movie, MV_KIND_MOVIE) != 0) return DM_FAILURE;
    MVmovie* m = reinterpret_cast<MVmovie*>(movie);
    MVmovieGuard guard(__mvMV_Lock(m));
    return __mvMV_Write(m);
}

DMstatus mvClose(MVid movie)
{
    if (__mvCheckID(movie, MV_KIND_MOVIE) != 0) return DM_FAILURE;
    MVmovie* m = reinterpret_cast<MVmovie*>(movie);
    // Playback's threads are stopped first, without the movie's lock,
    // which they take themselves.
    if (__mvPB_CloseHackForPublicAPI(m) != 0) return DM_FAILURE;
    MVmovieGuard guard(__mvMV_Lock(m));
    // A movie that cannot be saved stays open for another try.
    if (__mvMV_Write(m) != 0) return DM_FAILURE;
    return __mvMV_Destroy(m);
}

DMstatus mvDestroyMovie(MVid movie)
{
    if (__mvCheckID(movie, MV_KIND_MOVIE) != 0) return DM_FAILURE;
    MVmovie* m = reinterpret_cast<MVmovie*>(movie);
    if (__mvPB_CloseHackForPublicAPI(m) != 0) return DM_FAILURE;
    MVmovieGuard guard(__mvMV_Lock(m));
    return __mvMV_Destroy(m);
}

DMstatus mvUnbindOpenGLWindow(MVid movie)
{
    // Playback looks the movie up among its instances; a handle of no movie
    // has none.
    if (!__mvIsMovieID(movie)) return DM_SUCCESS;
    return __mvPB_CloseHackForPublicAPI(reinterpret_cast<MVmovie*>(movie));
}

DMstatus mvUnbindWindow(MVid)
{
    __mvSetErrno(MV_OPENGL_UNIMPLEMENTED);
    return DM_FAILURE;
}
