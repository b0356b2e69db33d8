// Opening an AVI movie: a walk over the RIFF chunks in file order that
// makes the movie of the main header, a track of each stream format and
// directory entries of the index (or of data chunks met outside 'movi').
#include <algorithm>
#include <cstdio>
#include <new>

#include "movie/formats/avi/MVaviInfo.h"
#include "movie/internal/MVavi.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVimageTrack.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVstorage.h"
#include "movie/internal/MVtrack.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

constexpr uint32_t kIndexEntrySize = 16;
constexpr uint32_t kKeyFrameFlag = 0x10;

void check(int result)
{
    if (result != 0) __mvQT_FailWithErrno();
}

// The walk's state beyond the headers.
struct Walk {
    MVqtReadContext& in;
    MVaviInfo& info;
    MVmovie* movie = nullptr;
    uint32_t waiting = 0;  //!< stream type whose format chunk comes next
    MVtrack* image = nullptr;
    int64_t frameDuration = 0;
    MVtrack* audio = nullptr;
    int64_t dataBase = 0;
    int64_t end = 0;  //!< the file's size
};

bool isAudioId(uint32_t id)
{
    return __mvAVI_IsTwoCC(id, 'w', 'b');
}

bool isVideoId(uint32_t id)
{
    return __mvAVI_IsTwoCC(id, 'd', 'b') || __mvAVI_IsTwoCC(id, 'd', 'c') ||
           __mvAVI_IsTwoCC(id, 'i', 'v') || __mvAVI_IsTwoCC(id, 'i', 'd') ||
           __mvAVI_IsTwoCC(id, '3', '2');
}

// False when the bytes run past the end of the file, which ends the walk.
bool skipBytes(Walk& w, int64_t count)
{
    int64_t at = w.in.position();
    if (at + count > w.end) return false;
    w.in.seekBy(count);
    return true;
}

// Skips a chunk's data and the pad byte after data of odd size.
bool skipData(Walk& w, uint32_t size)
{
    return skipBytes(w, int64_t(size) + (size & 1));
}

void formatChunk(Walk& w, uint32_t size)
{
    if (!w.movie) __mvQT_Fail(MV_BAD_FILE_FORMAT);
    if (w.waiting == __mvAVI_FourCC("vids")) {
        w.image = __mvAVI_AddVideoTrack(w.in, size, w.info, w.movie);
        double rate = __mvT_GetRate(w.image);
        w.frameDuration = int64_t(double(__mvDL_GetTimeScale(__mvT_DirList(w.image))) / rate + 0.5);
    } else if (w.waiting == __mvAVI_FourCC("auds")) {
        w.audio = __mvAVI_AddAudioTrack(w.in, size, w.info, w.movie);
    } else {
        __mvQT_Fail(MV_BAD_FILE_FORMAT);
    }
    w.waiting = 0;
}

void addVideoEntry(Walk& w, int64_t offset, uint32_t size, bool key)
{
    if (!w.image) __mvQT_Fail(MV_BAD_FILE_FORMAT);
    check(__mvDL_InitDirEntry(__mvT_DirList(w.image), 1, offset, size, 0, key ? 1 : 0,
                              w.frameDuration, __mvDL_GetActiveDataRefIndex(w.image)));
}

void addAudioEntry(Walk& w, int64_t offset, uint32_t size)
{
    if (!w.audio) __mvQT_Fail(MV_BAD_FILE_FORMAT);
    check(__mvT_InitDirEntry(w.audio, offset, size));
}

// An index entry whose chunk does not lie in the file: its claimed size is
// never taken as a buffer's.
[[noreturn]] void entryPastEnd(uint32_t id, int64_t offset, uint32_t length)
{
    char detail[128];
    std::snprintf(detail, sizeof detail,
                  "the index's '%s' chunk of %u bytes at offset %lld runs past the end of the file",
                  __mvQT_CodeText(id).text, length, static_cast<long long>(offset));
    __mvQT_Fail(MV_BAD_FILE_FORMAT, detail);
}

void readIndex(Walk& w, uint32_t size)
{
    // A cut-short index gives the entries it holds.
    int64_t bytes = std::min<int64_t>(size, w.end - w.in.position());
    for (int64_t n = bytes / kIndexEntrySize; n > 0; --n) {
        uint32_t id = __mvAVI_ReadFourCC(w.in);
        uint32_t flags = __mvAVI_ReadLE32(w.in);
        int64_t offset = w.dataBase + __mvAVI_ReadLE32(w.in);
        uint32_t length = __mvAVI_ReadLE32(w.in);
        if ((isAudioId(id) || isVideoId(id)) && offset + length > w.end)
            entryPastEnd(id, offset, length);
        if (isAudioId(id))
            addAudioEntry(w, offset, length);
        else if (isVideoId(id))
            addVideoEntry(w, offset, length, flags & kKeyFrameFlag);
    }
}

// One chunk (or list header); false when the walk ends.
bool step(Walk& w)
{
    MVqtReadContext& in = w.in;
    uint32_t id = __mvAVI_ReadFourCC(in);
    if (id == __mvAVI_FourCC("RIFF")) {
        __mvAVI_ReadLE32(in);
        // Only the first form is read; an extension form ends the walk.
        return __mvAVI_ReadFourCC(in) == __mvAVI_FourCC("AVI ");
    }
    if (id == __mvAVI_FourCC("AVI ")) return true;
    uint32_t size = __mvAVI_ReadLE32(in);
    if (id == __mvAVI_FourCC("LIST")) {
        if (size < 4) __mvQT_Fail(MV_BAD_FILE_FORMAT);
        if (__mvAVI_ReadFourCC(in) == __mvAVI_FourCC("movi")) {
            // Index offsets count from the type code to a chunk's header:
            // plus 8 they reach its data.
            w.dataBase = in.position() + 4;
            return skipBytes(w, int64_t(size) - 4);
        }
    } else if (id == __mvAVI_FourCC("avih")) {
        __mvAVI_ReadAvih(in, size, w.info, &w.movie);
    } else if (id == __mvAVI_FourCC("strh")) {
        if (!w.movie) __mvQT_Fail(MV_BAD_FILE_FORMAT);
        w.waiting = __mvAVI_ReadStrh(in, size, w.info);
        return skipBytes(w, size & 1);
    } else if (id == __mvAVI_FourCC("strf")) {
        formatChunk(w, size);
        return skipBytes(w, size & 1);
    } else if (id == __mvAVI_FourCC("idx1")) {
        readIndex(w, size);
        return false;
    } else if (isAudioId(id) || isVideoId(id)) {
        int64_t at = in.position();
        if (at + int64_t(size) > w.end) return false;
        if (isAudioId(id)) addAudioEntry(w, at, size);
        else addVideoEntry(w, at, size, true);
        return skipData(w, size);
    } else {
        return skipData(w, size);
    }
    return true;
}

void finish(MVmovie* movie, int64_t fileBytes)
{
    for (int i = 0; i < __mvMV_GetNumTracks(movie); ++i) {
        MVtrack* track = nullptr;
        check(__mvMV_FindTrackByIndex(movie, i, &track));
        if (__mvT_GetMedium(track) == DM_IMAGE) check(__mvIT_CheckFramesInFile(track, fileBytes));
    }
    check(__mvMV_SetMatrix2dIdentity(movie));
    int32_t rect[4];
    check(__mvMV_GetBoundingRect(movie, rect));
    check(__mvMV_SetRect(movie, rect[0], rect[1], rect[2], rect[3]));
    check(__mvMV_InitDone(movie));
    check(__mvMV_SetDirSize(movie, 8));
    check(__mvMV_SetReadOnly(movie));
}

// A movie that failed half-made: the storage goes back to the caller and
// nothing is written to its file.
void discard(MVmovie* movie, MVstorage* storage)
{
    int error = __mvGetErrno();
    __mvS_IncrStorageRefCnt(storage);
    __mvMV_SetReadOnly(movie);
    __mvMV_Destroy(movie);
    __mvSetErrno(error);
}

}  // namespace

int __mvReadAvi(MVstorage* storage, MVmovie** result)
{
    MVaviInfo info{};
    MVqtReadContext in(storage);
    Walk w{in, info};
    try {
        check(__mvS_Seek(storage, 0, SEEK_END, &w.end));
        check(__mvS_Seek(storage, 0, SEEK_SET, nullptr));
        // A chunk that runs past the end ends the walk with what was read.
        while (!in.atEndOfFile() && step(w)) {
        }
        if (!w.movie) __mvQT_Fail(MV_BAD_FILE_FORMAT);
        finish(w.movie, w.end);
    } catch (const MVqtFailure&) {
        if (w.movie) discard(w.movie, storage);
        return -1;
    } catch (const std::bad_alloc&) {
        if (w.movie) discard(w.movie, storage);
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    *result = w.movie;
    return 0;
}

int __mvWriteAvi(MVmovie*, MVstorage*, MVfileSpaceMgr*)
{
    __mvSetError(MV_UNSUPPORTED, "AVI movies are read only");
    return -1;
}
