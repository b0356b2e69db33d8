// Saving as version 3: check that the movie fits the format, lay the
// headers and directories out to learn their size, make that much room at
// the start of the file, bring in data that lies in other files or is
// little-endian sound, then write them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>

#include "movie/api/MVtime.h"
#include "movie/formats/maker3/MVvrl3Params.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVeditList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVfileSpaceMgr.h"
#include "movie/internal/MVmaker3.h"
#include "movie/internal/MVmodel.h"
#include "movie/internal/MVmovieSave.h"
#include "movie/internal/MVstorage.h"
#include "platform/mediaparams/AudioParams.h"

namespace {

constexpr int64_t maxRecords = INT32_MAX / 16;

// The first audio and the first image track, in the order they are written.
struct Saved {
    MVtrack* tracks[2] = {nullptr, nullptr};
    int32_t counts[2] = {0, 0};  //!< directory records of each
};

int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

bool identityMatrix(const MVtrack* track)
{
    float m[3][3];
    __mvT_GetMatrix2d(track, m);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (m[r][c] != (r == c ? 1.0f : 0.0f)) return false;
    return true;
}

// One image and one audio track at most, each one plain run of data: the
// format has no data formats per chunk (nor byte order: little-endian
// sound is stored swapped), matrix, gaps or start offset. A
// start offset would also leave the directory walk in the list's head.
int check(MVmovie* movie, Saved& saved)
{
    int images = 0;
    int audios = 0;
    for (int i = 0; i < __mvMV_GetNumTracks(movie); ++i) {
        MVtrack* t = nullptr;
        __mvMV_FindTrackByIndex(movie, i, &t);
        int medium = __mvT_GetMedium(t);
        if (medium != DM_IMAGE && medium != DM_AUDIO) return fail(MV_BAD_TRACK_MEDIUM);
        int slot = medium == DM_AUDIO ? 0 : 1;
        ++(slot == 0 ? audios : images);
        if (!saved.tracks[slot]) saved.tracks[slot] = t;
        MVeditList* edits = __mvT_EditList(t);
        bool formats =
            __mvT_GetNumDataParamsEntry(t) > 1 && !__mvDL_OneStoredFormat(__mvT_DirList(t));
        if (formats || !identityMatrix(t) ||
            __mvEL_HasEmptyEdits(edits) || __mvEL_GetOffset(edits) != 0)
            return fail(MV_VRL_NEEDS_FLAT);
    }
    return images > 1 || audios > 1 ? fail(MV_VRL_NEEDS_FLAT) : 0;
}

struct Record {
    int64_t offset;
    uint32_t size;
    int64_t count;
};

// The records of chunk `index` for the directory stretch [from, to) that a
// segment of `rate` shows. A record holds no duration: sound plays all of
// its bytes at its rate, a picture one frame time. Whole chunks shown at
// rate 1 keep their records; a part of a sound chunk is cut at its frames;
// a picture shown a whole number of frame times repeats. Anything else
// cannot be saved as it plays: -1.
int recordsOf(MVtrack* track, int index, int64_t from, int64_t to, float rate, int64_t frame,
              Record* out)
{
    MVdirList* dir = __mvT_DirList(track);
    int64_t start = __mvDL_DataIndexToTime(dir, index);
    int64_t offset = 0, duration = 0;
    uint32_t size = 0;
    int32_t frames = 0;
    __mvDL_DirEntry(dir, index, &offset, &size, &frames, &duration);
    int64_t first = std::max(from, start) - start;
    int64_t last = std::min(to, start + duration) - start;
    bool whole = first == 0 && last == duration;
    if (__mvT_GetMedium(track) == DM_AUDIO) {
        if (rate != 1.0f) return -1;
        *out = Record{offset, size, 1};
        if (whole) return 0;
        // Frames [first, last) of the chunk, when its time and bytes divide.
        if (frames < 1 || size % uint32_t(frames) != 0 || (first * frames) % duration != 0 ||
            (last * frames) % duration != 0)
            return -1;
        int64_t frameBytes = size / uint32_t(frames);
        out->offset = offset + first * frames / duration * frameBytes;
        out->size = uint32_t((last - first) * frames / duration * frameBytes);
        return 0;
    }
    int64_t shown = std::llrint(double(last - first) / rate);
    *out = Record{offset, size, 1};
    if (whole && rate == 1.0f) {
        if (frame > 0 && frames < 2 && shown >= 2 * frame) out->count = shown / frame;
        return 0;
    }
    if (frame <= 0 || frames >= 2 || shown < frame || shown % frame != 0) return -1;
    out->count = shown / frame;
    return 0;
}

// The records of every chunk shown, in edit order. The records' 32-bit
// offsets cannot name data beyond 4 GiB: such a movie is not saved.
int writeDirectory(Vrl3Writer& out, MVtrack* track, int32_t* count)
{
    MVdirList* dir = __mvT_DirList(track);
    MVeditList* edits = __mvT_EditList(track);
    int32_t dirScale = int32_t(__mvDL_GetTimeScale(dir));
    int32_t editScale = __mvEL_GetTimeScale(edits);
    double rate = __mvT_GetRate(track);
    // One frame's directory duration; 0 when the scale is finer than the
    // rate allows, and then every chunk is one record.
    int64_t frame = rate > 0 ? int64_t(double(dirScale) / rate) : 0;
    int32_t written = 0;
    int64_t end = __mvEL_GetDuration(edits);
    for (int64_t t = 0; t < end;) {
        int64_t duration = 0;
        int64_t dirStart = 0;
        float segmentRate = 1.0f;
        __mvEL_GetAtomInfo(edits, t, &duration, &dirStart, &segmentRate);
        if (duration <= 0 || segmentRate <= 0.0f) return fail(MV_EDIT_LIST_CORRUPT);
        // The directory stretch the segment shows.
        int64_t covered =
            std::llrint(double(mvConvertTime(duration, editScale, dirScale)) * segmentRate);
        if (covered < 1) covered = 1;
        int first = __mvDL_TimeToDataIndex(dir, dirStart);
        int last = __mvDL_TimeToDataIndex(dir, dirStart + covered - 1);
        int chunks = __mvDL_GetNumDataIndex(dir);
        for (int i = first < 0 ? 0 : first; i <= last && i < chunks; ++i) {
            Record r{};
            if (recordsOf(track, i, dirStart, dirStart + covered, segmentRate, frame, &r) != 0)
                return fail(MV_VRL_NEEDS_FLAT);
            if (r.offset < 0 || r.offset + int64_t(r.size) > int64_t(UINT32_MAX))
                return fail(MV_UNSUPPORTED);
            // Headers are measured and written in memory with 32-bit sizes.
            if (r.count > maxRecords - written) return fail(MV_UNSUPPORTED);
            for (int64_t k = 0; k < r.count; ++k) {
                out.be32(uint32_t(r.offset));
                out.be32(r.size);
                out.be32(0);
                out.be32(0);
            }
            written += int32_t(r.count);
        }
        t += duration;
    }
    *count = written;
    return 0;
}

// A copy of `params` with one integer set.
DMparams* copyWith(const DMparams* params, const char* key, int value)
{
    DMparams* copy = nullptr;
    if (dmParamsCreate(&copy) != DM_SUCCESS) return nullptr;
    if (dmParamsCopyAllElems(params, copy) != DM_SUCCESS ||
        dmParamsSetInt(copy, key, value) != DM_SUCCESS) {
        dmParamsDestroy(copy);
        return nullptr;
    }
    return copy;
}

// The last two words of a file or track header (record count, zero), then
// the records.
void writeBlock(Vrl3Writer& out, const DMparams* params, const Vrl3Table& table)
{
    out.be32(uint32_t(__mvVrl3_CountParams(params, table)));
    out.be32(0);
    __mvVrl3_WriteParams(out, params, table);
}

// Headers with the directory counts of `saved`, then the directories,
// whose counts replace them.
int writeHeaders(Vrl3Writer& out, MVmovie* movie, Saved& saved)
{
    DMparams* movieParams =
        copyWith(__mvMV_GetParams(movie), MV_NUM_ATRACKS, saved.tracks[0] ? 1 : 0);
    if (!movieParams ||
        dmParamsSetInt(movieParams, MV_NUM_ITRACKS, saved.tracks[1] ? 1 : 0) != DM_SUCCESS) {
        dmParamsDestroy(movieParams);
        return fail(MV_NOMEM);
    }
    out.be32(MV_FOURCC('M', 'O', 'V', 'I'));
    out.be32(3);
    out.be32(0);
    out.be32(0);
    writeBlock(out, movieParams, __mvVrl3_MovieKeys());
    dmParamsDestroy(movieParams);
    for (int k = 0; k < 2; ++k) {
        if (!saved.tracks[k]) continue;
        DMparams* p = copyWith(__mvT_GetParams(saved.tracks[k]), MV_DIR_COUNT, saved.counts[k]);
        if (!p) return fail(MV_NOMEM);
        out.be32(0);
        writeBlock(out, p, k == 0 ? __mvVrl3_AudioKeys() : __mvVrl3_ImageKeys());
        dmParamsDestroy(p);
    }
    for (int k = 0; k < 2; ++k)
        if (saved.tracks[k] && writeDirectory(out, saved.tracks[k], &saved.counts[k]) != 0)
            return -1;
    return 0;
}

// Makes the room, brings in other files' data and writes the headers.
int write(MVmovie* movie, MVstorage* storage, MVfileSpaceMgr* fileSpace, Saved& saved,
          uint32_t size)
{
    if (__mvMV_SetDirSize(movie, int32_t(size)) != 0 || __mvFM_EnsureDirSpace(fileSpace, size) != 0)
        return -1;
    // The format names no other file and knows big-endian sound only: data
    // shared with one is copied in, little-endian sound swapped, behind the
    // room just made.
    for (MVtrack* track : saved.tracks)
        if (track && __mvDL_CopyDataIntoMovieFile(__mvT_DirList(track)) != 0) return -1;
    // The data may have moved: lay out again with its new offsets.
    Vrl3Writer final;
    if (writeHeaders(final, movie, saved) != 0) return -1;
    return __mvMV_WriteGrowingFirst(storage, 0, final.bytes().data(), final.bytes().size());
}

}  // namespace

int __mvWriteVrl3(MVmovie* movie, MVstorage* storage, MVfileSpaceMgr* fileSpace)
{
    Saved saved;
    if (check(movie, saved) != 0) return -1;
    // Once to learn the directory counts, once to measure with them.
    Vrl3Writer counting;
    Vrl3Writer measured;
    if (writeHeaders(counting, movie, saved) != 0 || writeHeaders(measured, movie, saved) != 0)
        return -1;
    uint32_t size = uint32_t(measured.bytes().size());
    int64_t oldEnd = 0;
    if (__mvS_Seek(storage, 0, SEEK_END, &oldEnd) != 0) return -1;
    // Moved and copied data go past the old end and the headers over the
    // old ones last: a failure cuts the file back to what it was.
    try {
        MVsavePoint savePoint(movie, fileSpace);
        int result = -1;
        try {
            result = write(movie, storage, fileSpace, saved, size);
        } catch (const std::bad_alloc&) {
            __mvSetErrno(MV_NOMEM);
        }
        if (result == 0) return 0;
        savePoint.putBack(storage, oldEnd);
    } catch (const std::bad_alloc&) {
        __mvSetErrno(MV_NOMEM);
    }
    return -1;
}
