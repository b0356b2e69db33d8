// Track edits: copying a time range into the same or another track.
#include <algorithm>
#include <new>
#include <vector>

#include "movie/api/MVtime.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVeditList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVmovieEdits.h"
#include "movie/internal/MVtrack.h"
#include "movie/internal/MVtrackEdits.h"
#include "movie/model/MVtrackSteps.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// Copying a range takes one of three routes. Within one track only the edit list changes. Between
// tracks, sound that can be cut at samples goes to __mvT_CopySamples, which also inserts its own
// edits. Otherwise whole chunks are marked, numbered and appended to the destination's directory,
// and then edits are built that point at them. Progress is reported between the steps, and a
// nonzero answer from a report ends the copy with -1.
int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

// Within one track only edits are copied; they keep showing the same data.
int copyWithinTrack(MVtrack* track, int64_t start, int64_t duration, int64_t destination)
{
    MVmovie* movie = track->_movie;
    if (__mvMV_UpdateProgress(movie, 0, 0.0f) != 0) return -1;
    if (__mvEL_Copy(track->_editList, start, duration, destination) != 0) return -1;
    if (__mvMV_UpdateProgress(movie, 2, 1.0f) != 0) return -1;
    __mvMV_NeedsUpdate(movie, MV_CHANGE_ATTRIBUTES);
    __mvT_Update(track);
    return 0;
}

// Marks the chunks that show [start, end) and, for each, the chunks back to
// the key chunk it decodes from.
int markChunks(MVtrack* source, int64_t start, int64_t end, std::vector<int32_t>& marks)
{
    MVdirList* dir = source->_dirList;
    int32_t scale = __mvEL_GetTimeScale(source->_editList);
    int n = __mvDL_GetNumDataIndex(dir);
    for (int64_t at = start; at < end;) {
        int64_t next = 0;
        if (__mvT_FindBoundary(source, at, scale, 0, 2, &next) != 0) return -1;
        int i = __mvT_TimeToDataIndex(source, at, scale);
        // A stretch that shows no chunk gives an index outside the directory and marks nothing.
        if (i >= 0 && i < n) {
            marks[size_t(i)] = 1;
            // Each step marks the chunk before a chunk that is not a key chunk. If chunk 7 is
            // shown and 4 is the nearest key chunk, this marks 6, 5 and 4 and stops there; without
            // a key chunk it runs back to chunk 0.
            for (int k = i; k > 0 && __mvDL_DataIsKeyFrame(dir, k) != 1; --k)
                marks[size_t(k - 1)] = 1;
        }
        // Moves on by at least one unit, so a boundary that does not advance cannot hang the loop.
        at = std::max(next, at + 1);
    }
    return 0;
}

// The edits of [start, end) of the source, placed at `at` in the
// destination and pointing at the copied chunks.
int copyEdits(MVtrack* source, int64_t start, int64_t end, MVtrack* destination, int64_t at,
              const std::vector<int32_t>& numbers)
{
    MVeditList* from = source->_editList;
    MVdirList* sourceDir = source->_dirList;
    MVdirList* destinationDir = destination->_dirList;
    int32_t fromScale = __mvEL_GetTimeScale(from);
    int32_t toScale = __mvEL_GetTimeScale(destination->_editList);
    for (int64_t cur = start; cur < end;) {
        int64_t a = 0, b = 0;
        __mvEL_GetAtomBoundary(from, cur, 1, &a);
        __mvEL_GetAtomBoundary(from, cur, 0, &b);
        b = std::max(b, cur + 1);
        int64_t p = std::max(a, cur);
        int64_t pieceEnd = std::min(b, end);
        float rate = __mvEL_GetScale(from, p);
        if (rate == 0.0f) rate = 1.0f;  // the offset: an empty edit of its own
        // Directory time -1 makes the inserted edit an empty one, so gaps in the source stay gaps
        // in the copy.
        int64_t dirTime = -1;
        int i = __mvT_TimeToDataIndex(source, p, fromScale);
        if (i >= 0 && i < int(numbers.size()) && numbers[size_t(i)] >= 0) {
            // Keeps the distance into the chunk. If source chunk 5 starts at 500 and the piece
            // shows 530, and its copy starts at 200, the new edit shows 230. Looking up the first
            // chunk is enough: an edit shows a continuous run of chunks, and marked chunks get
            // consecutive numbers.
            int64_t into = __mvEL_GetDirTime(from, p) - __mvDL_DataIndexToTime(sourceDir, i);
            dirTime = into + __mvDL_DataIndexToTime(destinationDir, numbers[size_t(i)]);
        }
        int64_t length = mvConvertTime(pieceEnd - p, fromScale, toScale);
        // A piece too short for the destination's scale converts to 0 and is dropped. `at`
        // advances by converted lengths, so the inserted edits stay adjacent.
        if (length > 0) {
            if (__mvEL_Insert(destination->_editList, at, length, dirTime, rate) != 0) return -1;
            at += length;
        }
        cur = b;
    }
    return 0;
}

// A last edit that reaches past the directory's end lengthens its last chunk.
int coverLastEdit(MVtrack* track)
{
    const MVeditSegment* last = track->_editList->_head._prev;
    // The edit list is circular around `_head`, so a last segment equal to the head means there
    // are no edits. An empty edit needs no data behind it.
    if (last == &track->_editList->_head || last->_dirTime < 0) return 0;
    // An edit showing directory time 900 for 120 units over a directory of 1000 gives an excess of
    // 20.
    int64_t excess = last->_dirTime + last->_duration - __mvDL_GetDuration(track->_dirList);
    if (excess <= 0) return 0;
    return __mvDL_ExtendLastDirEntry(track->_dirList, excess);
}

}  // namespace

int __mvT_CopyProgress(MVmovie* a, MVmovie* b, int kind, float fraction)
{
    if (__mvMV_UpdateProgress(a, kind, fraction) != 0) return -1;
    if (b != a && __mvMV_UpdateProgress(b, kind, fraction) != 0) return -1;
    return 0;
}

int __mvT_CopyFramesAtTime(MVtrack* source, int64_t time, int64_t duration, int32_t scale,
                           MVtrack* destination, int64_t destinationTime,
                           int32_t destinationScale, int reference)
{
    int32_t sourceScale = __mvEL_GetTimeScale(source->_editList);
    int64_t st = mvConvertTime(time, scale, sourceScale);
    int64_t du = mvConvertTime(duration, scale, sourceScale);
    int64_t dt = mvConvertTime(destinationTime, destinationScale,
                               __mvEL_GetTimeScale(destination->_editList));
    int64_t total = __mvEL_GetDuration(source->_editList);
    if (source->_medium != destination->_medium) return fail(MV_BAD_TRACK_MEDIUM);
    if (st < 0 || du < 0 || dt < 0 || st >= total) return fail(MV_TIME_OUT_OF_RANGE);
    // A range that runs past the source's end is shortened: start 900 and duration 300 in a track
    // of 1000 copy 100. The start itself must lie inside the track.
    du = std::min(du, total - st);
    int64_t end = st + du;
    if (source == destination) return copyWithinTrack(source, st, du, dt);

    MVmovie* a = source->_movie;
    MVmovie* b = destination->_movie;
    if (__mvT_CopyProgress(a, b, 0, 0.0f) != 0) return -1;
    if (source->_medium == DM_AUDIO && __mvT_GetRate(source) != __mvT_GetRate(destination))
        return fail(MV_AUDIO_RATE_MISMATCH);
    std::vector<int32_t> numbers;
    try {
        numbers.assign(size_t(__mvDL_GetNumDataIndex(source->_dirList)), 0);
    } catch (const std::bad_alloc&) {
        return fail(MV_NOMEM);
    }
    if (markChunks(source, st, end, numbers) != 0) return -1;
    if (__mvT_CopyProgress(a, b, 1, 0.1f) != 0) return -1;
    int next = __mvDL_GetNumDataIndex(destination->_dirList);
    // Turns marks into destination indexes. Marks 1, 0, 1 with 5 chunks already there become 5,
    // -1, 6. The count has to be read before the copy appends chunks, or the numbers would point
    // past them.
    for (int32_t& n : numbers) n = n ? next++ : -1;
    if (__mvT_CopyProgress(a, b, 1, 0.2f) != 0) return -1;
    bool samples = __mvT_CanCopySamples(source, st, end, destination);
    // Within one movie, or when a reference is asked for, the new entries refer to the existing
    // data instead of duplicating it.
    int copied = samples ? __mvT_CopySamples(source, st, end, destination, dt, a == b || reference)
                 : a == b || reference
                     ? __mvDL_CopyDirListWithoutCopyingData(source->_dirList,
                                                            destination->_dirList, numbers.data())
                     : __mvDL_CopyDirListAndCopyData(source->_dirList, destination->_dirList,
                                                     numbers.data());
    if (copied != 0) return -1;
    if (__mvT_CopyProgress(a, b, 1, 0.8f) != 0) return -1;
    // Edits come after the chunks they point at, and the last chunk is lengthened only once the
    // final edit is in place.
    if (!samples && (copyEdits(source, st, end, destination, dt, numbers) != 0 ||
                     coverLastEdit(destination) != 0))
        return -1;
    __mvT_FinishEdit(destination);
    return __mvT_CopyProgress(a, b, 2, 1.0f);
}
