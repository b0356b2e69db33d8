// Track edits: reading, deleting, gaps and re-timing.
#include "movie/api/MVtime.h"
#include "movie/internal/MVeditList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVtrack.h"
#include "movie/internal/MVtrackEdits.h"
#include "movie/model/MVtrackSteps.h"

// Edits here change the edit list and leave the directory and its media data alone. Times are
// first converted to the edit list's scale, then checked or clipped, and then passed to one
// edit-list call. A successful change ends in this method, which marks the movie's structure as
// changed before it lets the medium update itself. Reads skip that step and go to the medium's
// slots.
int __mvT_FinishEdit(MVtrack* track)
{
    __mvMV_NeedsUpdate(track->_movie, MV_CHANGE_STRUCTURE);
    __mvT_Update(track);
    return 0;
}

// Serves for durations as well as times, since both are plain counts in a scale.
int64_t __mvT_ToTrackTime(const MVtrack* track, int64_t time, int32_t scale)
{
    return mvConvertTime(time, scale, __mvEL_GetTimeScale(track->_editList));
}

int __mvT_ReadFrames(MVtrack* track, int first, int count, uint32_t bufferSize, void* buffer)
{
    if (!track->_methods.ReadFrames) {
        __mvSetErrno(MV_BAD_TRACK_MEDIUM);
        return -1;
    }
    return track->_methods.ReadFrames(track, first, count, bufferSize, buffer);
}

int __mvT_ReadFramesAtTime(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                           uint32_t bufferSize, void* buffer, int* frames, uint32_t* bytes)
{
    int64_t t = __mvT_ToTrackTime(track, time, scale);
    int64_t d = __mvT_ToTrackTime(track, duration, scale);
    int64_t end = __mvEL_GetDuration(track->_editList);
    // A start past the end is pulled back to the end. The duration is not clipped here, so the
    // slot receives it whole, along with the edit list's scale.
    if (t > end) t = end;
    if (!track->_methods.ReadFramesAtTime) {
        __mvSetErrno(MV_BAD_TRACK_MEDIUM);
        return -1;
    }
    return track->_methods.ReadFramesAtTime(track, t, d, __mvEL_GetTimeScale(track->_editList),
                                            bufferSize, buffer, frames, bytes);
}

int __mvT_DeleteFrames(MVtrack* track, int first, int count)
{
    int64_t t0 = __mvT_GetTrackTime(track, first);
    // The end is the start of the frame after the last one, so frames of unequal length are
    // measured correctly. With frames 10 long, first 3 and count 2 give 30 to 50, a duration of
    // 20.
    int64_t t1 = __mvT_GetTrackTime(track, first + count);
    return __mvT_DeleteFramesAtTime(track, t0, t1 - t0, __mvT_GetTimeScale(track));
}

int __mvT_DeleteFramesAtTime(MVtrack* track, int64_t time, int64_t duration, int32_t scale)
{
    // Checked before the duration, so a read-only track refuses even an empty deletion.
    if (track->_readOnly) {
        __mvSetErrno(MV_READONLY);
        return -1;
    }
    if (duration <= 0) return 0;
    // Only the edits that show the frames go; directory and data stay.
    if (__mvEL_Delete(track->_editList, __mvT_ToTrackTime(track, time, scale),
                      __mvT_ToTrackTime(track, duration, scale)) != 0)
        return -1;
    return __mvT_FinishEdit(track);
}

int __mvT_InsertGapAtTime(MVtrack* track, int64_t time, int64_t duration, int32_t scale)
{
    int64_t t = __mvT_ToTrackTime(track, time, scale);
    int64_t d = __mvT_ToTrackTime(track, duration, scale);
    // Inside the track, or at its end, which it lengthens (a track may be
    // made of nothing but gaps); a gap of nothing changes nothing.
    if (t < 0 || t > __mvEL_GetDuration(track->_editList) || d <= 0) return 0;
    // Directory time -1 marks the new edit as showing nothing.
    if (__mvEL_Insert(track->_editList, t, d, -1, 1.0f) != 0) return -1;
    return __mvT_FinishEdit(track);
}

int __mvT_ScaleFramesAtTime(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                            float factor)
{
    int64_t t = __mvT_ToTrackTime(track, time, scale);
    int64_t d = __mvT_ToTrackTime(track, duration, scale);
    if (t < 0 || d < 0) {
        __mvSetErrno(MV_TIME_OUT_OF_RANGE);
        return -1;
    }
    int64_t end = __mvEL_GetDuration(track->_editList);
    // Only the part inside the track is re-timed: 50 units from 80 in a track of 100 become 20.
    if (t + d > end) d = end - t;
    if (__mvEL_Scale(track->_editList, t, d, factor) != 0) return -1;
    return __mvT_FinishEdit(track);
}

float __mvT_GetScaleAtTime(MVtrack* track, int64_t time, int32_t scale)
{
    // The rate is directory time per unit of track time, so at rate 2 an edit of 10 units shows 20
    // units of stored data.
    return __mvEL_GetScale(track->_editList, __mvT_ToTrackTime(track, time, scale));
}
