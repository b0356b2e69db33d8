// Track layer: time scales, durations, offsets and the track time of frames.
#include <algorithm>
#include <climits>
#include <cmath>

#include "movie/api/MVtime.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVeditList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVtrack.h"

// Converts between the time scales a track lives with: the caller's, the edit list's, which is the
// track's own, and the directory's, which measures stored samples. Most queries read the edit list
// and convert the result to the caller's scale, and setters convert the other way before storing.
// Two methods also create the first edit of an empty list, one from a given duration and one from
// the length of the stored data.
int32_t __mvT_GetTimeScale(const MVtrack* track)
{
    if (!track) {
        __mvSetErrno(MV_BAD_ID);
        return -1;
    }
    return __mvEL_GetTimeScale(track->_editList);
}

int __mvT_SetTimeScale(MVtrack* track, int32_t scale)
{
    if (!track || !track->_editList) return -1;
    // The directory changes first; if it refuses the scale, the edit list keeps its old one.
    if (__mvDL_SetTimeScale(track->_dirList, scale) != 0) return -1;
    return __mvEL_SetTimeScale(track->_editList, scale);
}

int32_t __mvT_GetMovieTimeScale(const MVtrack* track)
{
    return __mvMV_GetTimeScale(track->_movie);
}

int32_t __mvT_GetPreferredTimeScale(MVtrack* track)
{
    if (!track) {
        __mvSetErrno(MV_BAD_ID);
        return -1;
    }
    if (!track->_methods.GetPreferredTimeScale) {
        __mvSetErrno(MV_UNDEFINED_FOR_TRACK);
        return -1;
    }
    return track->_methods.GetPreferredTimeScale(track);
}

int64_t __mvT_GetDuration(const MVtrack* track, int32_t scale)
{
    int32_t own = __mvEL_GetTimeScale(track->_editList);
    // An edit list without a scale cannot be converted from, so its duration counts as zero.
    if (own == 0) return 0;
    return mvConvertTime(__mvEL_GetDuration(track->_editList), own, scale);
}

int __mvT_WholeFrames(double count)
{
    // NaN passes through std::clamp unchanged, and converting it to int is undefined, so it is
    // caught first.
    if (std::isnan(count)) return 0;
    // Clamping before the cast keeps huge counts within int. The cast then drops the fraction, so
    // 29.97 becomes 29.
    return int(std::clamp(count, double(INT_MIN), double(INT_MAX)));
}

int __mvT_SetDuration(MVtrack* track, int64_t duration, int32_t scale)
{
    MVeditList* edits = track->_editList;
    // Works only while there are no edits; an existing edit list is left alone and -1 comes back.
    if (!__mvEL_IsEmpty(edits)) return -1;
    int64_t d = mvConvertTime(duration, scale, __mvEL_GetTimeScale(edits));
    // One edit at rate 1 from directory time 0, placed after the track's offset so that the offset
    // survives.
    return __mvEL_Insert(edits, __mvEL_GetOffset(edits), d, 0, 1.0f);
}

int64_t __mvT_GetOffset(const MVtrack* track, int32_t scale)
{
    if (!track) {
        __mvSetErrno(MV_NO_TRACK);
        return -1;
    }
    return mvConvertTime(__mvEL_GetOffset(track->_editList),
                         __mvEL_GetTimeScale(track->_editList), scale);
}

int __mvT_SetOffset(MVtrack* track, int64_t offset, int32_t scale)
{
    if (!track) {
        __mvSetErrno(MV_NO_TRACK);
        return -1;
    }
    return __mvEL_SetOffset(track->_editList,
                            mvConvertTime(offset, scale, __mvEL_GetTimeScale(track->_editList)));
}

int64_t __mvT_GetTrackTime(MVtrack* track, int frame)
{
    double rate = __mvT_GetRate(track);
    int32_t scale = __mvT_GetTimeScale(track);
    // With one time unit per frame, the frame number is the time already and needs no rounding.
    if (rate == double(scale)) return frame;
    // Rounds to the nearest unit. Frame 10 at 29.97 frames a second in scale 600 is 200.2, which
    // gives 200.
    return int64_t(std::rint(double(frame) * double(scale) / rate));
}

int64_t __mvT_GetDirectoryTime(MVtrack* track, int64_t time, int32_t scale)
{
    if (!track) {
        __mvSetErrno(MV_BAD_ID);
        return -1;
    }
    // The edit list is searched in its own scale, so the time is converted before the lookup. The
    // result is in the directory's scale, not the caller's.
    int64_t t = mvConvertTime(time, scale, __mvEL_GetTimeScale(track->_editList));
    return __mvEL_GetDirTime(track->_editList, t);
}

int64_t __mvT_ElDurToDirDur(const MVtrack* track, int64_t duration)
{
    int32_t own = __mvEL_GetTimeScale(track->_editList);
    if (own == 0) return duration;
    // Only rescales; the rates of edits play no part. A duration of 300 in track scale 600 becomes
    // 300 * 44100 / 600 = 22050 in directory scale 44100.
    return duration * __mvDL_GetTimeScale(track->_dirList) / own;
}

int __mvT_InitEditList(MVtrack* track)
{
    MVeditList* edits = track->_editList;
    int64_t d = __mvDL_GetDuration(track->_dirList);
    float dirScale = float(__mvDL_GetTimeScale(track->_dirList));
    // Single precision, as the stored movies were made with it.
    int64_t e = dirScale == 0.0f
                    ? 0
                    : int64_t(float(d) * float(__mvEL_GetTimeScale(edits)) / dirScale);
    // Having nothing to do is success: existing edits are kept, and an empty directory or a length
    // that truncates to zero adds no edit.
    if (!__mvEL_IsEmpty(edits) || e <= 0 || d <= 0) return 0;
    return __mvEL_Insert(edits, __mvEL_GetOffset(edits), e, 0, 1.0f);
}

int __mvT_ScaleWholeTrack(MVtrack* track, int operation, int32_t n)
{
    return __mvEL_ScaleList(track->_editList, operation, n);
}
