// Reading a version-3 file: header, movie and track parameter blocks, then
// each track's directory.
#include <cstring>
#include <vector>

#include "movie/api/MVtracks.h"
#include "movie/formats/maker3/MVvrl3Params.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmaker3.h"
#include "movie/internal/MVmodel.h"
#include "movie/internal/MVstorage.h"
#include "platform/base/ByteOrder.h"
#include "platform/mediaparams/AudioParams.h"

namespace {

// Sizes of the fixed parts, all made of 32-bit big-endian words: six for the file, three for a
// track, four for a directory record. The parameter records come on top of these.
constexpr int fileHeaderBytes = 24;
constexpr int trackHeaderBytes = 12;
constexpr int dirRecordBytes = 16;

int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

// A track as the header gave it: the track and its directory's length.
struct ReadTrack {
    MVtrack* track;
    int32_t dirCount;
};

// Sets `key` as an enumeration when the list lacks it.
DMstatus enumDefault(DMparams* p, const char* key, int value)
{
    return dmParamsIsPresent(p, key) ? DM_SUCCESS : dmParamsSetEnum(p, key, value);
}

int readMovieParams(Vrl3Reader& in, DMparams** params)
{
    unsigned char header[fileHeaderBytes];
    if (in.read(header, fileHeaderBytes) != 0) return -1;
    uint32_t magic = byteorder::readBE32(header);
    // Either of two opening words is accepted, though saving writes only 'MOVI'; the word after it
    // must be 3 in both cases.
    if ((magic != MV_FOURCC('M', 'O', 'V', 'I') && magic != 0x00010400) ||
        byteorder::readBE32(header + 4) != 3)
        return fail(MV_BAD_FILE_FORMAT);
    int32_t count = int32_t(byteorder::readBE32(header + 16));
    if (__mvVrl3_ReadParams(in, count, __mvVrl3_MovieKeys(), params) != 0) return -1;
    DMparams* p = *params;
    // The format is set whatever the file's records said. The other three are defaults and leave a
    // value from the file alone.
    if (dmParamsSetEnum(p, MV_FILE_FORMAT, MV_FORMAT_MAKER_3) != DM_SUCCESS ||
        enumDefault(p, MV_LOOP_MODE, MV_LOOP_NONE) != DM_SUCCESS ||
        (!dmParamsIsPresent(p, MV_LOOP_LIMIT) &&
         dmParamsSetInt(p, MV_LOOP_LIMIT, 0) != DM_SUCCESS) ||
        (!dmParamsIsPresent(p, MV_OPTIMIZED) && dmParamsSetInt(p, MV_OPTIMIZED, 0) != DM_SUCCESS))
        return fail(MV_NOMEM);
    return 0;
}

// One track header and its block; the track is added to the movie.
int readTrack(Vrl3Reader& in, MVmovie* movie, int medium, ReadTrack* out)
{
    unsigned char header[trackHeaderBytes];
    if (in.read(header, trackHeaderBytes) != 0) return -1;
    // Only the middle word, the number of parameter records, is used; the words around it are
    // ignored.
    int32_t count = int32_t(byteorder::readBE32(header + 4));
    bool image = medium == DM_IMAGE;
    DMparams* p = nullptr;
    if (__mvVrl3_ReadParams(in, count, image ? __mvVrl3_ImageKeys() : __mvVrl3_AudioKeys(), &p) !=
        0)
        return -1;
    // Results are gathered with |= so that a single test after both branches frees the list when
    // one of the defaults could not be set.
    DMstatus status = DM_SUCCESS;
    if (image) {
        status |= enumDefault(p, DM_IMAGE_INTERLACING, DM_IMAGE_NONINTERLACED);
        status |= enumDefault(p, DM_IMAGE_PACKING, DM_PACKING_RGBX);
        status |= enumDefault(p, DM_IMAGE_ORIENTATION, DM_BOTTOM_TO_TOP);
        if (!dmParamsIsPresent(p, DM_IMAGE_PIXEL_ASPECT))
            status |= dmParamsSetFloat(p, DM_IMAGE_PIXEL_ASPECT, 1.0);
    } else {
        status |= enumDefault(p, DM_AUDIO_FORMAT, DM_AUDIO_TWOS_COMPLEMENT);
        if (!dmParamsIsPresent(p, DM_AUDIO_COMPRESSION))
            status |= dmParamsSetString(p, DM_AUDIO_COMPRESSION, DM_AUDIO_UNCOMPRESSED);
    }
    if (status != DM_SUCCESS) {
        dmParamsDestroy(p);
        return fail(MV_NOMEM);
    }
    // Taken now because the list is destroyed before the directory is read.
    out->dirCount = dmParamsGetInt(p, MV_DIR_COUNT);
    MVid track = 0;
    int result = mvAddTrack(reinterpret_cast<MVid>(movie), medium, p, nullptr, &track);
    // Size and height are fetched before the list goes, and used for image tracks only. The list
    // is then destroyed ahead of the test of `result`, so it is freed whether or not the track was
    // added.
    int width = dmParamsGetInt(p, DM_IMAGE_WIDTH);
    int height = dmParamsGetInt(p, DM_IMAGE_HEIGHT);
    dmParamsDestroy(p);
    if (result != 0) return -1;
    out->track = reinterpret_cast<MVtrack*>(track);
    if (image) {
        // The display size starts out as the size of the stored image.
        __mvT_SetDisplayWidth(out->track, width);
        __mvT_SetDisplayHeight(out->track, height);
    }
    return __mvT_SetMatrix2dIdentity(out->track);
}

int readDirectory(Vrl3Reader& in, const ReadTrack& t)
{
    int medium = __mvT_GetMedium(t.track);
    if (medium != DM_IMAGE && medium != DM_AUDIO) return fail(MV_BAD_TRACK_MEDIUM);
    // Worked out in 64 bits, since 200,000,000 records of 16 bytes already exceed a 32-bit int. A
    // count the rest of the file cannot hold is refused before any entry is made.
    if (t.dirCount < 0 || int64_t(t.dirCount) * dirRecordBytes > in.left())
        return fail(MV_READ_FAILED);
    Vrl3Table table = medium == DM_IMAGE ? __mvVrl3_ImageKeys() : __mvVrl3_AudioKeys();
    for (int32_t i = 0; i < t.dirCount; ++i) {
        unsigned char record[dirRecordBytes];
        if (in.read(record, dirRecordBytes) != 0) return -1;
        int32_t extra = int32_t(byteorder::readBE32(record + 8));
        if (extra > 0) {
            // Entry parameters are read and dropped.
            DMparams* dropped = nullptr;
            // The parameters follow their record directly and vary in length, so they have to be
            // read to reach the next record. Names the table lacks are registered as user
            // parameters even though the list is dropped.
            if (__mvVrl3_ReadParams(in, extra, table, &dropped) != 0) return -1;
            dmParamsDestroy(dropped);
        }
        // Held in 64 bits so that the sum with the size below cannot wrap: offset 4294967295 and
        // size 10 give 4294967305.
        int64_t offset = byteorder::readBE32(record);
        uint32_t size = byteorder::readBE32(record + 4);
        // Checked against the whole length, not what is left: offsets count from the start of the
        // file and do not depend on the reader's position.
        if (offset + int64_t(size) > in.length()) {
            __mvSetError(MV_READ_FAILED, "chunk %d of a track runs past the end of the file",
                         int(i));
            return -1;
        }
        if (__mvT_InitDirEntry(t.track, offset, size) != 0) return -1;
    }
    return 0;
}

int readTracks(Vrl3Reader& in, MVmovie* movie, int32_t audio, int32_t image)
{
    // The headers of all tracks come before the first directory, so the tracks are collected here
    // and their directories read in a second pass, in the same order. Audio tracks come first, as
    // in writeHeaders.
    std::vector<ReadTrack> tracks;
    MVtrack* last[2] = {nullptr, nullptr};  // image, audio
    for (int32_t i = 0; i < audio + image; ++i) {
        int medium = i < audio ? DM_AUDIO : DM_IMAGE;
        ReadTrack t{nullptr, 0};
        if (readTrack(in, movie, medium, &t) != 0) return -1;
        tracks.push_back(t);
        // The comparison is the index: 0 for image, 1 for audio. A later track of the same medium
        // replaces an earlier one.
        last[medium == DM_AUDIO] = t.track;
    }
    // The movie takes its time scale from the last audio track, or from the last image track when
    // there is no sound. Without tracks it is left alone.
    MVtrack* timing = last[1] ? last[1] : last[0];
    if (timing && __mvMV_SetTimeScale(movie, __mvT_GetTimeScale(timing)) != 0) return -1;
    for (const ReadTrack& t : tracks)
        if (readDirectory(in, t) != 0) return -1;
    return 0;
}

}  // namespace

int __mvReadVrl3(MVstorage* storage, MVmovie** movie)
{
    Vrl3Reader in(storage);
    DMparams* params = nullptr;
    if (in.start() != 0 || readMovieParams(in, &params) != 0) return -1;
    int32_t audio = dmParamsGetInt(params, MV_NUM_ATRACKS);
    int32_t image = dmParamsGetInt(params, MV_NUM_ITRACKS);
    // Every track header takes 12 bytes at least.
    if (audio < 0 || image < 0 || (int64_t(audio) + image) * trackHeaderBytes > in.left()) {
        dmParamsDestroy(params);
        return fail(MV_READ_FAILED);
    }
    MVmovie* m = nullptr;
    int result = __mvMV_Create(storage, params, nullptr, &m);
    // Freed on both outcomes, before the result is looked at.
    dmParamsDestroy(params);
    if (result != 0) return -1;
    int32_t rect[4];
    // The order matters. Once readTracks is done the reader stands behind the last directory, so
    // its position is the size of headers and directories together. The bounding rectangle is
    // asked for after the tracks are in, and __mvMV_InitDone comes last. The first step that fails
    // skips the rest.
    if (readTracks(in, m, audio, image) != 0 || __mvMV_SetDirSize(m, int32_t(in.position())) != 0 ||
        __mvMV_SetMatrix2dIdentity(m) != 0 || __mvMV_GetBoundingRect(m, rect) != 0 ||
        __mvMV_SetRect(m, rect[0], rect[1], rect[2], rect[3]) != 0 || __mvMV_InitDone(m) != 0) {
        // The storage stays the caller's, and its file as it was.
        int error = __mvGetErrno();
        __mvS_IncrStorageRefCnt(storage);
        __mvMV_SetReadOnly(m);
        __mvMV_Destroy(m);
        // Put back because the clean-up calls may have set an error of their own, and the caller
        // should see the one that stopped the reading.
        __mvSetErrno(error);
        return -1;
    }
    *movie = m;
    return 0;
}
