// Movie-wide edits: a track edit applied to every track, and copying a
// time range into the same or another movie.

#include "movie/api/MVtime.h"
#include "movie/api/MVtracks.h"
#include "movie/internal/MVeditList.h"
#include "movie/internal/MVindexSet.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVmovieEdits.h"
#include "movie/internal/MVtrack.h"
#include "movie/internal/MVtrackEdits.h"
#include "movie/model/MVtrackSteps.h"

namespace {

// Applies `edit` to each track (enabled ones only when asked) in track
// order, stopping at the first failure.
template <typename Edit>
int eachTrack(MVmovie* movie, int enabledOnly, Edit edit)
{
    // The size is read again on each pass, so an edit that adds or removes tracks of this movie
    // would change the walk.
    for (int i = 0; i < __mvIS_Size(movie->_tracks); ++i) {
        MVtrack* track = __mvIS_Elem(movie->_tracks, i);
        // A skipped track counts as success; when none is enabled the call returns 0 without an
        // edit.
        if (enabledOnly && !__mvT_GetEnable(track)) continue;
        if (edit(track) != 0) return -1;
    }
    return 0;
}

// Copies a range of each track back into that same track, so no tracks are made and no look needs
// copying. A failure returns at once, and tracks already handled stay changed.
int copyWithinMovie(MVmovie* movie, int64_t time, int64_t duration, int32_t scale,
                    int64_t destinationTime, int32_t destinationScale, int reference,
                    int enabledOnly)
{
    if (__mvMV_UpdateProgress(movie, 0, 0.0f) != 0) return -1;
    // The share counts disabled tracks too: with four tracks, two of them enabled, the layers
    // cover at most 2 x 0.25 = 0.5 before the closing report gives 1.0. With no tracks the
    // division gives infinity, but then no layer uses it.
    float share = 1.0f / float(__mvIS_Size(movie->_tracks));
    if (eachTrack(movie, enabledOnly, [&](MVtrack* track) {
            int64_t length = __mvT_GetDuration(track, destinationScale);
            // Opened before the edits, so that reports made during them fall inside this track's
            // share.
            if (__mvMV_MakeProgressLayer(movie, share) != 0) return -1;
            // A track that ends before the destination is first padded up to it. With length 300
            // and destination 500, a gap of 200 goes in at 300, all in the destination scale.
            if (length < destinationTime &&
                __mvT_InsertGapAtTime(track, length, destinationTime - length,
                                      destinationScale) != 0)
                return -1;
            return __mvT_CopyFramesAtTime(track, time, duration, scale, track, destinationTime,
                                          destinationScale, reference);
        }) != 0)
        return -1;
    // Takes off the layer used by the first report above and adds its share to the layer beneath,
    // if there is one.
    return __mvMV_UpdateProgress(movie, 2, 1.0f);
}

// The new track takes the source track's place and look.
int copyLook(const MVtrack* from, MVtrack* to)
{
    float matrix[3][3];
    // The first failing call ends the chain and leaves the new track with only the attributes set
    // so far. Setting the layer also widens the layer bounds of the new track's movie.
    if (__mvT_SetLayer(to, __mvT_GetLayer(from)) != 0 ||
        __mvT_SetDisplayWidth(to, __mvT_GetDisplayWidth(from)) != 0 ||
        __mvT_SetDisplayHeight(to, __mvT_GetDisplayHeight(from)) != 0 ||
        __mvT_SetEnable(to, __mvT_GetEnable(from)) != 0 ||
        __mvT_SetUserData(to, __mvT_GetUserData(from)) != 0 ||
        __mvT_SetPlayVolume(to, __mvT_GetPlayVolume(from)) != 0 ||
        __mvT_GetMatrix2d(from, matrix) != 0)
        return -1;
    return __mvT_SetMatrix2d(to, matrix);
}

}  // namespace

// Deletes the same span from each chosen track. The time and duration are passed on unconverted
// together with their scale, so one call serves tracks whose own scales differ.
int __mvMV_DeleteAtTime(MVmovie* movie, int64_t time, int64_t duration, int32_t scale,
                        int enabledOnly)
{
    return eachTrack(movie, enabledOnly, [&](MVtrack* track) {
        return __mvT_DeleteFramesAtTime(track, time, duration, scale);
    });
}

// Tracks scaled before a failing one keep their new timing.
int __mvMV_ScaleAtTime(MVmovie* movie, int64_t time, int64_t duration, int32_t scale,
                       float factor, int enabledOnly)
{
    return eachTrack(movie, enabledOnly, [&](MVtrack* track) {
        return __mvT_ScaleFramesAtTime(track, time, duration, scale, factor);
    });
}

// Opens the same gap in each chosen track. The copy functions here call the track form directly
// instead, because they decide track by track whether a gap is needed.
int __mvMV_InsertGapAtTime(MVmovie* movie, int64_t time, int64_t duration, int32_t scale,
                           int enabledOnly)
{
    return eachTrack(movie, enabledOnly, [&](MVtrack* track) {
        return __mvT_InsertGapAtTime(track, time, duration, scale);
    });
}

// Copies between two movies by making one new destination track for each chosen source track. A
// movie copied into itself takes the other path, since adding tracks to the set being walked would
// lengthen the walk.
int __mvMV_CopyAtTime(MVmovie* source, int64_t time, int64_t duration, int32_t scale,
                      MVmovie* destination, int64_t destinationTime, int32_t destinationScale,
                      int reference, int enabledOnly)
{
    if (source == destination)
        return copyWithinMovie(source, time, duration, scale, destinationTime, destinationScale,
                               reference, enabledOnly);
    // The gap has to be in the destination's scale: 300 units at scale 600 become 500 at scale
    // 1000.
    int64_t room = mvConvertTime(duration, scale, destinationScale);
    if (__mvMV_UpdateProgress(source, 0, 0.0f) != 0 ||
        __mvMV_UpdateProgress(destination, 0, 0.0f) != 0)
        return -1;
    // Every track already there that goes on past the destination time
    // makes room for the copied range; one that ends there stays as it is.
    if (eachTrack(destination, 0, [&](MVtrack* track) {
            // The destination time is converted first because the edit list's duration is in the
            // track's own scale.
            if (__mvT_ToTrackTime(track, destinationTime, destinationScale) >=
                __mvEL_GetDuration(track->_editList))
                return 0;
            return __mvT_InsertGapAtTime(track, destinationTime, room, destinationScale);
        }) != 0)
        return -1;
    float share = 1.0f / float(__mvIS_Size(source->_tracks));
    // New tracks are added only after the gap pass, so that pass cannot shift a range that was
    // just copied.
    if (eachTrack(source, enabledOnly, [&](MVtrack* from) {
            MVid made = 0;
            // Each movie has its own callback and its own stack of layers, so both need a layer; a
            // movie without a callback gets none.
            if (__mvMV_MakeProgressLayer(source, share) != 0 ||
                __mvMV_MakeProgressLayer(destination, share) != 0 ||
                mvAddTrack(reinterpret_cast<MVid>(destination), __mvT_GetMedium(from),
                           __mvT_GetParams(from), nullptr, &made) != 0)
                return -1;
            MVtrack* to = reinterpret_cast<MVtrack*>(made);
            if (__mvT_CopyFramesAtTime(from, time, duration, scale, to, destinationTime,
                                       destinationScale, reference) != 0)
                return -1;
            // Replaces the values a new track starts with, such as enabled, volume 1.0 and the
            // identity matrix.
            return copyLook(from, to);
        }) != 0)
        return -1;
    // Both movies had a start reported above, so each needs its own finish, or its layer would
    // stay on the stack.
    if (__mvMV_UpdateProgress(source, 2, 1.0f) != 0) return -1;
    return __mvMV_UpdateProgress(destination, 2, 1.0f);
}
