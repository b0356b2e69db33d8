/*
 * Asks the movie for its duration and, when that is not positive, estimates one from the image
 * track's frame count and rate.
 */
#include "kinetrope/window/KnownDuration.h"

#include "movie/api/MVparams.h"
#include "movie/api/MVtime.h"
#include "movie/api/MVtracks.h"
#include "platform/mediaparams/ImageParams.h"
#include "platform/mediaparams/MediaParams.h"

int64_t knownDuration(MVid movie, int32_t scale)
{
    const int64_t duration = mvGetMovieDuration(movie, scale);
    if (duration > 0) return duration;
    MVid image = 0;
    if (mvFindTrackByMedium(movie, DM_IMAGE, &image) != 0) return duration;
    // The length is -1 until the end was read; the scanned length counts
    // the frames read so far.
    int frames = mvGetTrackLength(image);
    DMparams* params = mvGetParams(image);
    // The scanned count is used only while the track length is unknown.
    if (frames < 0 && params && dmParamsIsPresent(params, MV_SCANNED_LENGTH))
        frames = dmParamsGetInt(params, MV_SCANNED_LENGTH);
    const double rate = mvGetImageRate(image);
    if (frames <= 0 || !(rate > 0)) return duration;
    // 48 frames at 24 a second in scale 600 give 1200.
    return static_cast<int64_t>(frames * static_cast<double>(scale) / rate);
}
