// Rewriting a movie into an empty one so that it plays well from disk: each
// image frame's audio lies just before the frame, after room kept for the
// header and directories.
#include "movie/api/MVoptimize.h"

#include "movie/api/MVcheckedCall.h"
#include "movie/api/MVedits.h"
#include "movie/api/MVframeSize.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVtime.h"
#include "movie/api/MVtracks.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVfileSpaceMgr.h"
#include "movie/internal/MVhandles.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVmovieEdits.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

// The whole movie, data copied, into the destination at time 0.
int copyWhole(MVid source, MVid destination)
{
    if (__mvCheckID(destination, MV_KIND_MOVIE) != 0) return -1;
    int32_t scale = mvGetMovieTimeScale(source);
    return mvCopyMovieAtTime(source, 0, mvGetMovieDuration(source, scale), scale, destination,
                             0, 1, 0, 1);
}

// Every image frame with its audio before it, then the audio left over.
int interleave(MVid img, MVid aud, MVid img2, MVid aud2)
{
    int n = img ? mvGetTrackLength(img) : 0;
    for (int i = 0; i < n; ++i) {
        if (aud) {
            int first = 0, count = 0;
            __mvAudioForImageFrame(img, aud, i, &first, &count);
            if (count > 0 && mvPasteFrames(aud, first, count, aud2, first) != 0) return -1;
        }
        if (mvPasteFrames(img, i, 1, img2, i) != 0) return -1;
    }
    if (!aud) return 0;
    int k = 0;
    if (img) mvMapBetweenTracks(img, aud, n, &k);
    int length = mvGetTrackLength(aud);
    if (length > k && mvPasteFrames(aud, k, length - k, aud2, k) != 0) return -1;
    return 0;
}

int optimize(MVid source, MVid destination)
{
    MVmovie* src = reinterpret_cast<MVmovie*>(source);
    if (__mvMV_IsReadOnly(src)) return fail(MV_READONLY);
    if (mvGetFileFormat(source) == MV_FORMAT_QT) return copyWhole(source, destination);
    MVid img = 0, aud = 0;
    mvFindTrackByMedium(source, DM_IMAGE, &img);
    mvFindTrackByMedium(source, DM_AUDIO, &aud);
    if (__mvCheckID(destination, MV_KIND_MOVIE) != 0) return -1;
    MVmovie* dst = reinterpret_cast<MVmovie*>(destination);
    MVtrack* existing = nullptr;
    if (__mvMV_FindTrackByMedium(dst, DM_IMAGE, &existing) == 0 ||
        __mvMV_FindTrackByMedium(dst, DM_AUDIO, &existing) == 0)
        return fail(MV_OPTIMIZE_NOT_EMPTY);
    if (mvSetParams(destination, mvGetParams(source), nullptr) != 0) return -1;
    MVid img2 = 0, aud2 = 0;
    if (img && mvAddTrack(destination, DM_IMAGE, mvGetParams(img), nullptr, &img2) != 0)
        return -1;
    if (aud && mvAddTrack(destination, DM_AUDIO, mvGetParams(aud), nullptr, &aud2) != 0)
        return -1;
    // The source's directory size must reflect what it holds now.
    if (__mvMV_Write(src) != 0) return -1;
    __mvFM_EnsureDirSpace(dst->_fileSpace, src->_dirSize);
    if (interleave(img, aud, img2, aud2) != 0) return -1;
    if (dmParamsSetInt(__mvMV_GetParams(dst), MV_OPTIMIZED, 1) != DM_SUCCESS)
        return fail(MV_NOMEM);
    return 0;
}

}  // namespace

DMstatus mvOptimize(MVid source, MVid destination)
{
    // A track handle must not be taken for a movie record.
    auto run = [&](auto...) { return optimize(source, destination); };
    // A bad destination fails inside, after the source's own checks.
    if (!__mvIsMovieID(destination)) return __mvOnMovie(source, DM_FAILURE, run);
    return __mvOnMovies(source, destination, DM_FAILURE, run);
}
