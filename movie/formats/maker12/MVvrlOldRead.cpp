// Reading the maker's version-1 and version-2 files: the fixed header, the
// frame records, and an image and (optionally) a sound track whose
// directories point into the interleaved data.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "movie/api/MVparams.h"
#include "movie/api/MVtracks.h"
#include "movie/formats/maker3/MVvrl3Keys.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVimageTrack.h"
#include "movie/internal/MVmakerOld.h"
#include "movie/internal/MVmodel.h"
#include "movie/internal/MVstorage.h"
#include "platform/base/ByteOrder.h"
#include "platform/mediaparams/AudioParams.h"
#include "platform/mediaparams/ImageParams.h"

using byteorder::readBE16;
using byteorder::readBE32;

namespace {

// Reads a fixed big-endian header and one 20-byte record per frame, then builds a movie whose
// track directories point at the sound and image chunks in the file. All header and record checks
// come before the movie is created, so a failure there needs no cleanup; a later one destroys the
// half-made movie. The two versions share this path and differ only in how a sound chunk's size
// becomes a directory entry. Functions return 0, or -1 with the error set.
constexpr int headerBytes = 592;
constexpr int recordBytes = 20;

struct OldHeader {
    int width;
    int height;
    double rate;
    bool audio;
    int32_t frames;
    int32_t compression;
    int32_t loopMode;
    int32_t audioRate;
    int32_t audioWidth;  // bytes
    int32_t channels;
};

// The 16-bit fields pass through int16_t and so keep their sign: 0xFFFF as a width gives -1, not
// 65535. Sound is present only when the field at 24 is exactly 1.
OldHeader parseHeader(const unsigned char* h)
{
    return {int16_t(readBE16(h + 6)),       int16_t(readBE16(h + 8)),
            byteorder::readBEDouble(h + 16), int16_t(readBE16(h + 24)) == 1,
            int32_t(readBE32(h + 28)),      int32_t(readBE32(h + 32)),
            int32_t(readBE32(h + 52)),      int32_t(readBE32(h + 56)),
            int32_t(readBE32(h + 60)),      int32_t(readBE32(h + 68))};
}

// The detail goes through "%s" so that a percent sign in it is not taken as a format. The -1 lets
// callers fail and return in one statement.
int fail(int error, const std::string& detail)
{
    __mvSetError(error, "%s", detail.c_str());
    return -1;
}

// The library's name of a compression code; codes 6 and 7 take the names
// version 3 gives them.
int compressionName(int32_t code, std::string& name)
{
    // The converter hands back a code it does not know unchanged, so a name equal to the number
    // means unknown: "10" becomes "JPEG", while "9" stays "9" and is refused.
    std::string number = std::to_string(code);
    if (!__mvVrl3_ConvertRead(Vrl3Convert::Compression, number.c_str(), number.size(), name) ||
        name == number)
        return fail(MV_UNKNOWN_COMPRESSION, "image compression code " + number + " in the header");
    return 0;
}

// Only infinities and NaN are refused here; other values go on to the image parameters.
int checkRate(const OldHeader& h)
{
    if (std::isfinite(h.rate)) return 0;
    return fail(MV_BAD_IMAGE_SETTINGS, "image rate " + std::to_string(h.rate) + " in the header");
}

// Without sound the audio fields are never used, so they are not checked. A channel count of at
// least 1 also keeps the version-1 division in addAudioTrack from dividing by zero.
int checkAudio(const OldHeader& h)
{
    if (!h.audio) return 0;
    // Bytes per sample; the track takes at most 16 bits.
    if (h.audioWidth < 1 || h.audioWidth > 2)
        return fail(MV_BAD_AUDIO_SETTINGS,
                    "audio sample width " + std::to_string(h.audioWidth) + " bytes in the header");
    if (h.channels < 1)
        return fail(MV_BAD_AUDIO_SETTINGS,
                    "audio channel count " + std::to_string(h.channels) + " in the header");
    if (h.audioRate < 1)
        return fail(MV_BAD_AUDIO_SETTINGS,
                    "audio sample rate " + std::to_string(h.audioRate) + " in the header");
    return 0;
}

// Every record must lie inside the file before any room is taken for them.
int readRecords(MVstorage* storage, int64_t end, int32_t frames,
                std::vector<unsigned char>& records)
{
    // A file of no frames still needs room for one record: 592 + 20 = 612 bytes. The 64-bit count
    // keeps the product below from overflowing.
    int64_t count = frames > 1 ? frames : 1;
    // A negative count must be tested by itself, because the line above has already turned it into
    // 1.
    if (frames < 0 || headerBytes + count * recordBytes > end)
        return fail(MV_READ_FAILED, "frame count " + std::to_string(frames) +
                                        " runs past the end of the file");
    if (__mvS_Seek(storage, headerBytes, SEEK_SET, nullptr) != 0) return -1;
    records.resize(size_t(count) * recordBytes);
    return __mvS_Read(storage, records.data(), uint32_t(records.size()));
}

// Every frame's sound and image chunks must lie inside the file.
int checkChunks(int64_t end, const OldHeader& h, const std::vector<unsigned char>& records)
{
    for (int32_t i = 0; i < h.frames; ++i) {
        const unsigned char* r = records.data() + size_t(i) * recordBytes;
        // The 32-bit values are widened before they are added, so a large offset and size cannot
        // wrap round to a small sum.
        int64_t sound = readBE32(r);
        int64_t soundBytes = readBE32(r + 4);
        int64_t imageBytes = readBE32(r + 8);
        const char* chunk = nullptr;
        // A frame's image follows its sound directly. With sound at 1000 of 200 bytes and an image
        // of 500, the image ends at 1700; the sound's size counts even when the header says there
        // is no sound.
        if (h.audio && sound + soundBytes > end) chunk = "sound";
        else if (sound + soundBytes + imageBytes > end) chunk = "image";
        if (chunk)
            return fail(MV_READ_FAILED, "the " + std::string(chunk) + " chunk of frame " +
                                            std::to_string(i) + " runs past the end of the file");
    }
    return 0;
}

int addTrack(MVmovie* movie, int medium, DMparams* params, MVtrack** track)
{
    MVid id = 0;
    // The public call takes and gives ids, which here are the movie and track pointers cast.
    // *track is set only when the track was added.
    if (mvAddTrack(reinterpret_cast<MVid>(movie), medium, params, nullptr, &id) != 0) return -1;
    *track = reinterpret_cast<MVtrack*>(id);
    return __mvT_SetMatrix2dIdentity(*track);
}

int addImageTrack(MVmovie* movie, const OldHeader& h, const std::string& compression,
                  const std::vector<unsigned char>& records, int64_t end, MVtrack** track)
{
    DMparams* p = nullptr;
    if (dmParamsCreate(&p) != DM_SUCCESS) return fail(MV_NOMEM, "image track parameters");
    DMstatus status = dmSetImageDefaults(p, h.width, h.height, DM_PACKING_RGBX);
    // Failures are gathered in status, so the one test below covers all three calls.
    status |= dmParamsSetFloat(p, DM_IMAGE_RATE, h.rate);
    status |= dmParamsSetString(p, DM_IMAGE_COMPRESSION, compression.c_str());
    int result = status == DM_SUCCESS ? addTrack(movie, DM_IMAGE, p, track)
                                      : fail(MV_NOMEM, "image track parameters");
    // Freed before the result is looked at, so success and failure both pass here.
    dmParamsDestroy(p);
    if (result != 0) return -1;
    for (int32_t i = 0; i < h.frames; ++i) {
        const unsigned char* r = records.data() + size_t(i) * recordBytes;
        int64_t image = int64_t(readBE32(r)) + readBE32(r + 4);
        if (__mvT_InitDirEntry(*track, image, readBE32(r + 8)) != 0) return -1;
    }
    // This needs the directory entries, so it comes after the loop that adds them.
    if (__mvIT_CheckFramesInFile(*track, end) != 0) return -1;
    if (__mvT_SetDisplayWidth(*track, h.width) != 0) return -1;
    return __mvT_SetDisplayHeight(*track, h.height);
}

int addAudioTrack(MVmovie* movie, const OldHeader& h, int version1,
                  const std::vector<unsigned char>& records, MVtrack** track)
{
    DMparams* p = nullptr;
    if (dmParamsCreate(&p) != DM_SUCCESS) return fail(MV_NOMEM, "audio track parameters");
    DMstatus status = dmSetAudioDefaults(p, h.audioWidth * 8, double(h.audioRate), h.channels);
    int result = status == DM_SUCCESS ? addTrack(movie, DM_AUDIO, p, track)
                                      : fail(MV_NOMEM, "audio track parameters");
    dmParamsDestroy(p);
    // With the sample rate as time scale, one tick is one sample frame.
    if (result != 0 || __mvT_SetTimeScale(*track, h.audioRate) != 0) return -1;
    for (int32_t i = 0; i < h.frames; ++i) {
        const unsigned char* r = records.data() + size_t(i) * recordBytes;
        uint32_t size = readBE32(r + 4);
        // Version 1 divides the stored size by the channel count, rounding down: 4000 bytes in 2
        // channels gives an entry of 2000, where version 2 keeps 4000. checkChunks tested the
        // undivided size, so the smaller entry still lies in the file.
        if (version1) size /= uint32_t(h.channels);
        if (__mvT_InitDirEntry(*track, int64_t(readBE32(r)), size) != 0) return -1;
    }
    return 0;
}

int createMovie(MVstorage* storage, const OldHeader& h, MVmovie** movie)
{
    DMparams* p = nullptr;
    if (dmParamsCreate(&p) != DM_SUCCESS) return fail(MV_NOMEM, "movie parameters");
    // Both versions report the same file format.
    int result = mvSetMovieDefaults(p, MV_FORMAT_MAKER_2) == DM_SUCCESS &&
                         dmParamsSetEnum(p, MV_LOOP_MODE, h.loopMode) == DM_SUCCESS
                     ? __mvMV_Create(storage, p, nullptr, movie)
                     : fail(MV_NOMEM, "movie parameters");
    dmParamsDestroy(p);
    return result;
}

// Tracks come first because the time scale and bounding rectangle are taken from them, and
// __mvMV_InitDone comes last. On failure the movie is left for the caller to destroy.
int fillMovie(MVmovie* m, const OldHeader& h, int version1, const std::string& compression,
              const std::vector<unsigned char>& records, int64_t end)
{
    MVtrack* image = nullptr;
    MVtrack* audio = nullptr;
    if (addImageTrack(m, h, compression, records, end, &image) != 0) return -1;
    if (h.audio && addAudioTrack(m, h, version1, records, &audio) != 0) return -1;
    int32_t rect[4];
    // Sound sets the movie's time scale when there is any, otherwise the image track does.
    MVtrack* timing = audio ? audio : image;
    // The directory spans the header and the records: 10 frames give 592 + 200 = 792 bytes.
    if (__mvMV_SetDirSize(m, int32_t(headerBytes + records.size())) != 0 ||
        __mvMV_SetTimeScale(m, __mvT_GetTimeScale(timing)) != 0 ||
        __mvMV_SetMatrix2dIdentity(m) != 0 || __mvMV_GetBoundingRect(m, rect) != 0 ||
        __mvMV_SetRect(m, rect[0], rect[1], rect[2], rect[3]) != 0)
        return -1;
    return __mvMV_InitDone(m);
}

}  // namespace

int __mvReadVrlOld(MVstorage* storage, int version1, MVmovie** movie)
{
    unsigned char bytes[headerBytes];
    if (__mvS_Seek(storage, 0, SEEK_SET, nullptr) != 0 || __mvS_Read(storage, bytes, headerBytes) != 0)
        return -1;
    OldHeader h = parseHeader(bytes);
    std::string compression;
    std::vector<unsigned char> records;
    int64_t end = 0;
    // The order matters: the file's end must be known before the records are measured against it,
    // and the records read before their chunks are checked. The first failure stops the chain with
    // its own error set.
    if (compressionName(h.compression, compression) != 0 || checkRate(h) != 0 ||
        checkAudio(h) != 0 || __mvS_Seek(storage, 0, SEEK_END, &end) != 0 ||
        readRecords(storage, end, h.frames, records) != 0 || checkChunks(end, h, records) != 0)
        return -1;
    MVmovie* m = nullptr;
    if (createMovie(storage, h, &m) != 0) return -1;
    if (fillMovie(m, h, version1, compression, records, end) != 0) {
        // The storage stays the caller's, and its file as it was.
        int error = __mvGetErrno();
        // The extra reference makes up for the one given up when the movie is destroyed; read-only
        // keeps that destruction from writing to the file.
        __mvS_IncrStorageRefCnt(storage);
        __mvMV_SetReadOnly(m);
        __mvMV_Destroy(m);
        __mvSetErrno(error);
        return -1;
    }
    *movie = m;
    return 0;
}

int __mvReadVrl1(MVstorage* storage, MVmovie** movie)
{
    return __mvReadVrlOld(storage, 1, movie);
}

int __mvReadVrl2(MVstorage* storage, MVmovie** movie)
{
    return __mvReadVrlOld(storage, 0, movie);
}
