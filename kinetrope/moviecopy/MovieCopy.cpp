/*
 * Builds movies out of another movie's tracks and maps frame numbers between tracks.
 * copyTracksToFile wraps copyTracksToMovie in a callback for makeMovieFile, which creates the
 * movie under a temporary path, lets the callback fill it, writes and closes it, and only then
 * commits it to its final name. copyTracksToMovie carries the settings over first and then sends
 * each selected track through insertTrackCopy, which adds the destination track when it is given
 * none.
 */
#include "kinetrope/moviecopy/MovieCopy.h"

#include <cerrno>
#include <cstdio>

#include "kinetrope/moviecopy/BusyScope.h"
#include "kinetrope/moviecopy/MovieReplacement.h"
#include "movie/api/MVedits.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVrender.h"
#include "movie/api/MVtime.h"
#include "movie/api/MVtracks.h"
#include "platform/mediaparams/MediaParams.h"

MVid createEmptyMovieFile(const char* name, int format)
{
    DMparams* params = nullptr;
    if (!name || dmParamsCreate(&params) != DM_SUCCESS) return 0;
    MVid movie = 0;
    if (mvSetMovieDefaults(params, format) != DM_SUCCESS ||
        mvCreateFile(name, params, nullptr, &movie) != DM_SUCCESS)
        movie = 0;
    dmParamsDestroy(params);
    return movie;
}

int insertTrackCopy(MVid source, int64_t start, int64_t duration, int32_t scale,
                    MVid destination, MVid destinationTrack, int64_t destinationTime,
                    int32_t destinationScale, int shareData)
{
    if (!destinationTrack) {
        MVrect rect{};
        // A rectangle without width or without height counts as empty. A failure to read or set
        // either rectangle is ignored, so it does not stop the copy.
        if (mvGetMovieRect(destination, &rect) == DM_SUCCESS &&
            (rect.x0 == rect.x1 || rect.y0 == rect.y1)) {
            MVrect sourceRect{};
            if (mvGetMovieRect(mvGetTrackMovie(source), &sourceRect) == DM_SUCCESS)
                mvSetMovieRect(destination, sourceRect);
        }
        if (mvAddTrack(destination, mvGetTrackMedium(source), mvGetParams(source), nullptr,
                       &destinationTrack) != DM_SUCCESS)
            return -1;
        // The caller's scale is dropped here in favour of the new track's. copyTracksToMovie can
        // pass the movie's scale without harm because its destination time is 0, which is the same
        // in every scale.
        destinationScale = mvGetTrackTimeScale(destinationTrack);
    }
    return mvCopyFramesAtTime(source, start, duration, scale, destinationTrack, destinationTime,
                              destinationScale, shareData) == DM_SUCCESS
               ? 0
               : -1;
}

namespace {

// The settings a copy carries over from its source movie.
void copyMovieSettings(MVid destination, MVid source)
{
    MVrect rect{};
    if (mvGetMovieRect(source, &rect) == DM_SUCCESS) mvSetMovieRect(destination, rect);
    mvSetLoopMode(destination, mvGetLoopMode(source));
    mvSetLoopLimit(destination, mvGetLoopLimit(source));
    const DMparams* from = mvGetParams(source);
    // The volume travels in a list of its own, so that no other parameter of the source reaches
    // the destination. A source without the parameter leaves the destination's volume untouched.
    if (from && dmParamsIsPresent(from, MV_DEFAULT_VOL)) {
        DMparams* volume = nullptr;
        if (dmParamsCreate(&volume) == DM_SUCCESS) {
            dmParamsCopyElem(from, MV_DEFAULT_VOL, volume);
            mvSetParams(destination, volume, nullptr);
            dmParamsDestroy(volume);
        }
    }
    mvSetMovieTimeScale(destination, mvGetMovieTimeScale(source));
}

}  // namespace

int copyTracksToMovie(MVid destination, MVid source, TrackCopySpec** specs, int shareData)
{
    BusyScope busy;
    int format = mvGetFileFormat(destination);
    // The format is checked before the settings are copied, so a refused destination stays
    // unchanged.
    if (format != MV_FORMAT_MAKER_3 && format != MV_FORMAT_QT) return -1;
    copyMovieSettings(destination, source);
    int tracks = mvGetNumTracks(source);
    for (int i = 0; i < tracks; ++i) {
        const TrackCopySpec* spec = specs ? specs[i] : nullptr;
        if (!spec || !spec->copy) continue;
        MVid track = 0;
        if (mvFindTrackByIndex(source, i, &track) != DM_SUCCESS) return -1;
        if (insertTrackCopy(track, spec->start, spec->duration, spec->timeScale, destination, 0, 0,
                            mvGetMovieTimeScale(destination), shareData) != 0)
            return -1;
    }
    return 0;
}

int makeMovieFile(const char* name, int format, const std::function<int(MVid)>& fill)
{
    // The early returns below rely on the destructor of MovieReplacement to remove the temporary
    // file.
    if (!name) return -1;
    // Written beside the file it replaces: a failed one leaves that whole.
    MovieReplacement file(name);
    if (file.movie().fd() < 0) return -1;
    MVid movie = createEmptyMovieFile(file.movie().path().c_str(), format);
    if (!movie) return -1;
    // The steps must run in this order, and the first failure skips the rest: the file is complete
    // only after the close, and commit may not run before that.
    if (fill(movie) != 0 || mvWrite(movie) != DM_SUCCESS || mvClose(movie) != DM_SUCCESS) {
        mvDestroyMovie(movie);  // a failed close leaves the movie open
        return -1;
    }
    if (file.commit() == 0) return 0;
    // Printing can change errno, so the value from commit is saved first and handed back to the
    // caller afterwards.
    int error = errno;
    if (!file.keptCopy().empty())
        std::fprintf(stderr, "The complete new movie \"%s\" is kept in \"%s\".\n", name,
                     file.keptCopy().c_str());
    errno = error;
    return -1;
}

int copyTracksToFile(const char* name, int format, MVid source, TrackCopySpec** specs,
                     int shareData)
{
    return makeMovieFile(name, format, [&](MVid movie) {
        return copyTracksToMovie(movie, source, specs, shareData);
    });
}

void mapFrameBetweenTracks(MVid a, MVid b, int32_t frame, int32_t* out)
{
    // An image rate is preferred and the audio rate is used when there is none. Frame 3 at 15 a
    // second is 0.2 seconds, which at 44100 a second is frame 8820. Adding 0.5 before the cast
    // rounds to the nearest frame for results from 0 up: frame 1 at 15 a second maps to 1.6 at 24,
    // and so to 2.
    double rateA = mvGetImageRate(a) > 0 ? mvGetImageRate(a) : mvGetAudioRate(a);
    double rateB = mvGetImageRate(b) > 0 ? mvGetImageRate(b) : mvGetAudioRate(b);
    if (!(rateA > 0) || !(rateB > 0)) {
        *out = frame;
        return;
    }
    *out = static_cast<int32_t>(static_cast<double>(frame) / rateA * rateB + 0.5);
}
