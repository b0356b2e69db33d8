// A track's data-parameter entries, sample-directory chunks and data
// storages through the public interface.
#include "movie/api/MVcheckedCall.h"
#include "movie/api/MVtracks.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVstorage.h"
#include "movie/internal/MVtrackEdits.h"

using Track = MVtrack*;

namespace {

// The entry calls answer `failure` for a handle of no track and leave the
// error number alone.
template <typename R, typename Call>
R onEntryTrack(MVid handle, R failure, Call call)
{
    // Must come before the cast is used: the next lines read _movie from the record, which only a
    // track has.
    if (!__mvIsTrackID(handle)) return failure;
    MVtrack* t = reinterpret_cast<MVtrack*>(handle);
    // The lock is that of the owning movie, and it is held until the lambda's answer has been
    // computed.
    MVmovieGuard guard(__mvMV_Lock(t->_movie));
    return call(t);
}

// Sets the error and yields -1 in one expression, so a lambda can leave with a single return.
int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

}  // namespace

int mvGetTrackNumDataParams(MVid track)
{
    return onEntryTrack(track, -1, [](Track t) { return __mvT_GetNumDataParamsEntry(t); });
}

// Entry 0 is a valid answer, so callers must test for a negative value, not for zero.
int mvAddTrackDataParams(MVid track, DMparams* params)
{
    return onEntryTrack(track, -1, [&](Track t) { return __mvT_AddDataParamsEntry(t, params); });
}

DMstatus mvSetTrackDataParams(MVid track, int index, DMparams* params)
{
    return onEntryTrack(track, DM_FAILURE,
                        [&](Track t) { return __mvT_SetDataParamsEntry(t, index, params); });
}

DMstatus mvGetTrackDataParams(MVid track, int index, DMparams* params)
{
    return onEntryTrack(track, DM_FAILURE,
                        [&](Track t) { return __mvT_GetDataParamsEntry(t, index, params); });
}

// From here on the calls use __mvOnTrack, so a bad handle does set the error number, unlike in the
// entry calls above.
int mvGetTrackNumDataIndex(MVid track)
{
    return __mvOnTrack(track, -1, [](Track t) { return __mvT_GetNumDataIndex(t); });
}

DMstatus mvGetTrackDataIndexAtTime(MVid track, int64_t time, int32_t scale, int* index,
                                   int* frameOffset)
{
    return __mvOnTrack(track, DM_FAILURE, [&](Track t) {
        // Both addresses are required and are tested before the lookup starts. A bad track is
        // still reported first, since this lambda runs only on a track.
        if (!index || !frameOffset) return fail(MV_BAD_PARAM);
        return __mvT_GetDataChunkOffset(t, time, scale, index, frameOffset);
    });
}

DMstatus mvGetTrackDataInfo(MVid track, int index, uint32_t* size, int* paramIndex,
                            int* keyFrame, int32_t* frames)
{
    return __mvOnTrack(track, DM_FAILURE, [&](Track t) {
        return __mvT_GetDataInfo(t, index, size, paramIndex, keyFrame, frames);
    });
}

DMstatus mvGetTrackDataOffset(MVid track, int index, int64_t* offset)
{
    return __mvOnTrack(track, DM_FAILURE,
                       [&](Track t) { return __mvT_GetDataOffset(t, index, offset); });
}

DMstatus mvGetTrackDataFrameOffset(MVid track, int index, int64_t* time)
{
    return __mvOnTrack(track, DM_FAILURE, [&](Track t) {
        int chunks = __mvT_GetNumDataIndex(t);
        // One past the last chunk is let through on purpose. With 3 chunks, 0 to 3 are accepted,
        // while -1 and 4 are out of range.
        if (index < 0 || index > chunks) return fail(MV_PARAM_OUT_OF_RANGE);
        MVdirList* dir = __mvT_DirList(t);
        // The index equal to the count has no chunk to ask about, so the directory's end is used
        // instead. This lets a caller take any chunk's length as a difference: with 3 chunks, the
        // last one lasts the time at 3 minus the time at 2.
        int64_t start =
            index == chunks ? __mvDL_GetDuration(dir) : __mvDL_DataIndexToTime(dir, index);
        // Written even when the lookup gave a negative time, so the status has to be checked
        // before the value is used.
        if (time) *time = start;
        return start < 0 ? -1 : 0;
    });
}

DMstatus mvReadTrackData(MVid track, int index, uint32_t bufferSize, void* buffer)
{
    return __mvOnTrack(track, DM_FAILURE,
                       [&](Track t) { return __mvT_ReadData(t, index, bufferSize, buffer); });
}

// Both time and duration are in `scale`: with scale 30, time 60 and duration 15 mean half a second
// shown from the two-second mark.
DMstatus mvInsertTrackData(MVid track, int32_t frames, int64_t time, int64_t duration,
                           int32_t scale, uint32_t size, const void* buffer, int frameType,
                           int paramIndex)
{
    return __mvOnTrack(track, DM_FAILURE, [&](Track t) {
        return __mvT_InsertData(t, frames, time, duration, scale, size, buffer, frameType,
                                paramIndex);
    });
}

// Takes no buffer, as the bytes are already in the file; offset and size alone say where they lie.
DMstatus mvInsertTrackDataAtOffset(MVid track, int32_t frames, int64_t time, int64_t duration,
                                   int32_t scale, int64_t offset, uint32_t size, int frameType,
                                   int paramIndex)
{
    return __mvOnTrack(track, DM_FAILURE, [&](Track t) {
        return __mvT_InsertDataAtOffset(t, frames, time, duration, scale, offset, size,
                                        frameType, paramIndex);
    });
}

// The stretch is given as two pairs, first index with offset and last index with offset. All four
// are plain ints, so a swapped order would compile without complaint.
DMstatus mvInsertTrackByDataIndex(MVid track, int64_t time, int64_t duration, int32_t scale,
                                  int firstIndex, int firstOffset, int lastIndex, int lastOffset)
{
    return __mvOnTrack(track, DM_FAILURE, [&](Track t) {
        return __mvT_InsertByDataIndex(t, time, duration, scale, firstIndex, firstOffset,
                                       lastIndex, lastOffset);
    });
}

DMstatus mvGetTrackStorage(MVid track, int index, MVid* storage, int* isMovieStorage)
{
    return __mvOnTrack(track, DM_FAILURE, [&](Track t) {
        // Locals take the results, so the caller's addresses are written only after the reference
        // was found; either may be null.
        MVstorage* s = nullptr;
        int own = 0;
        if (__mvDL_GetDataRef(__mvT_DirList(t), index, &s, &own) != 0) return -1;
        if (storage) *storage = reinterpret_cast<MVid>(s);
        if (isMovieStorage) *isMovieStorage = own;
        return 0;
    });
}

DMstatus mvAddTrackStorage(MVid track, MVid storage, int* index)
{
    return __mvOnTrack(track, DM_FAILURE, [&](Track t) {
        MVstorage* s = nullptr;
        // The null handle is settled before __mvS_Find, which is asked only about real handles. A
        // track without a movie has no storage to fall back on and fails.
        if (!storage) {
            MVmovie* movie = __mvT_GetMovie(t);
            if (!movie) return -1;
            s = __mvMV_GetMovieStorage(movie);
        } else if (__mvS_Find(storage, &s) != 0) {
            return -1;
        }
        int added = __mvDL_AddDataRef(__mvT_DirList(t), 0, s, nullptr);
        // Reference 0 is a valid index, so only a negative answer counts as failure; `index` is
        // then left as it was.
        if (added < 0) return -1;
        if (index) *index = added;
        return 0;
    });
}

DMstatus mvGetTrackNumStorages(MVid track, uint16_t* count)
{
    return __mvOnTrack(track, DM_FAILURE, [&](Track t) {
        // Starts at -1 and is copied out whatever the status. If the count call leaves it alone,
        // the caller's unsigned 16-bit count reads 65535, so the status decides whether the count
        // means anything.
        int16_t n = -1;
        int status = __mvDL_GetDataRefCnt(__mvT_DirList(t), &n);
        if (count) *count = uint16_t(n);
        return status;
    });
}
