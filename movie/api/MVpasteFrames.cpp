// Copying frames from one track into another: compressed frames as they are
// between image tracks of the same settings, else decoded frames in batches.
#include <cstdlib>
#include <cstring>

#include "movie/api/MVcheckedCall.h"
#include "movie/api/MVedits.h"
#include "movie/api/MVframeSize.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVimageTrack.h"
#include "movie/internal/MVquickTime.h"
#include "platform/mediaparams/AudioParams.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// mvPasteFrames resolves both handles, lets canCopyCompressed choose the way once for the whole
// range, and hands the work to pasteCompressed or pasteDecoded. Both loops go through the public
// read and insert calls, pairing source frame first + i with destination frame destinationFrame +
// i, so the frames keep their order. They stop at the first failure, and frames inserted before it
// stay in the destination. Each loop owns one heap buffer, which it frees before it returns.
constexpr uint32_t batchBytes = 100000;
// Spare room added to each staging allocation so that slightly larger frames need no new one:
// after a 5000-byte frame the buffer holds 6000 bytes.
constexpr uint32_t stagingSlack = 1000;
const char* const mpeg1Video = "MPEG-1 Video";

enum class Kind { Int, Enum, Float, Text };

bool sameValue(const DMparams* a, const DMparams* b, const char* key, Kind kind)
{
    bool hasA = dmParamsIsPresent(a, key), hasB = dmParamsIsPresent(b, key);
    // A key missing from both lists counts as equal and one missing from a single list as
    // different, so the getters below run only on keys that both lists have.
    if (!hasA || !hasB) return hasA == hasB;
    switch (kind) {
    case Kind::Int: return dmParamsGetInt(a, key) == dmParamsGetInt(b, key);
    case Kind::Enum: return dmParamsGetEnum(a, key) == dmParamsGetEnum(b, key);
    // The comparison is exact: qualities of 0.5 and 0.5001 differ and send the paste down the
    // decoded way.
    case Kind::Float: return dmParamsGetFloat(a, key) == dmParamsGetFloat(b, key);
    case Kind::Text: return std::strcmp(dmParamsGetString(a, key), dmParamsGetString(b, key)) == 0;
    }
    return false;
}

bool isImage(MVtrack* track)
{
    DMparams* p = __mvT_GetParams(track);
    return dmParamsIsPresent(p, DM_MEDIUM) && dmParamsGetEnum(p, DM_MEDIUM) == DM_IMAGE;
}

// Stored frames can move as they are only between identical image settings,
// and never for MPEG-1 video, whose frames depend on one another.
bool canCopyCompressed(MVtrack* source, MVtrack* destination)
{
    // Audio tracks, and pairs of different media, leave here and are pasted as decoded frames.
    if (!isImage(source) || !isImage(destination)) return false;
    DMparams* a = __mvT_GetParams(source);
    DMparams* b = __mvT_GetParams(destination);
    // Three-byte pixels are only ever widened on the way out.
    if (__mvQT_IsPackedRGB(a)) return false;
    static const struct {
        const char* key;
        Kind kind;
    } keys[] = {{DM_IMAGE_WIDTH, Kind::Int},          {DM_IMAGE_HEIGHT, Kind::Int},
                {DM_IMAGE_INTERLACING, Kind::Enum},   {DM_IMAGE_PACKING, Kind::Enum},
                {DM_IMAGE_ORIENTATION, Kind::Enum},   {DM_IMAGE_QUALITY_TEMPORAL, Kind::Float},
                {DM_IMAGE_QUALITY_SPATIAL, Kind::Float}};
    for (const auto& k : keys)
        if (!sameValue(a, b, k.key, k.kind)) return false;
    // Equal parameters are not enough: both tracks must also give the same answer here before
    // stored bytes may move between them.
    if (__mvIT_IsQT(source) != __mvIT_IsQT(destination)) return false;
    if (!sameValue(a, b, DM_IMAGE_COMPRESSION, Kind::Text)) return false;
    // The compression of the two is equal or missing in both by now, so looking at one list
    // settles it. Without the key the copy is allowed.
    return !dmParamsIsPresent(a, DM_IMAGE_COMPRESSION) ||
           std::strcmp(dmParamsGetString(a, DM_IMAGE_COMPRESSION), mpeg1Video) != 0;
}

int pasteCompressed(MVid source, int first, int count, MVid destination, int destinationFrame)
{
    unsigned char* staging = nullptr;
    uint32_t room = 0;
    int status = 0;
    for (int i = 0; i < count && status == 0; ++i) {
        // Compressed frames differ in length, so the size is asked for each one. A negative answer
        // means the call failed.
        int size = mvGetCompressedImageSize(source, first + i);
        if (size < 0) {
            status = -1;
            break;
        }
        if (uint32_t(size) > room) {
            // The old contents are already inserted, so the buffer is replaced rather than
            // resized. It only ever grows.
            std::free(staging);
            room = uint32_t(size) + stagingSlack;
            staging = static_cast<unsigned char*>(std::calloc(room, 1));
            if (!staging) {
                __mvSetErrno(MV_NOMEM);
                return -1;
            }
        }
        // The read is told the full capacity, the insert only the frame's own size, so the slack
        // is never stored. A failed read skips the insert.
        if (mvReadCompressedImage(source, first + i, room, staging) != 0 ||
            mvInsertCompressedImage(destination, destinationFrame + i, uint32_t(size), staging) !=
                0)
            status = -1;
    }
    std::free(staging);
    return status;
}

int pasteDecoded(MVid source, int first, int count, MVid destination, int destinationFrame)
{
    // A batch is read and inserted through one buffer with one byte count, so the frames of both
    // tracks must be equally large.
    int32_t size = __mvFrameSize(reinterpret_cast<MVtrack*>(source));
    if (size != __mvFrameSize(reinterpret_cast<MVtrack*>(destination))) {
        __mvSetErrno(MV_FRAME_SIZE_MISMATCH);
        return -1;
    }
    // As many whole frames as fit in batchBytes: 30000-byte frames go 3 at a time, 4-byte frames
    // 25000 at a time. A larger frame, or a size of 0 or less, goes singly.
    int batch = size > 0 && uint32_t(size) <= batchBytes ? int(batchBytes / uint32_t(size)) : 1;
    uint32_t bytes = uint32_t(size > 0 ? size : 1) * uint32_t(batch);
    void* buffer = std::calloc(bytes, 1);
    if (!buffer) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    int status = 0;
    for (int done = 0; done < count && status == 0; done += batch) {
        // The last batch may be short: 8 frames in batches of 3 go as 3, 3 and 2.
        int n = count - done < batch ? count - done : batch;
        if (mvReadFrames(source, first + done, n, bytes, buffer) != 0 ||
            mvInsertFrames(destination, destinationFrame + done, n, bytes, buffer) != 0)
            status = -1;
    }
    std::free(buffer);
    return status;
}

}  // namespace

int32_t __mvFrameSize(MVtrack* track)
{
    DMparams* params = __mvT_GetParams(track);
    switch (__mvT_GetMedium(track)) {
    case DM_IMAGE: return dmImageFrameSize(params);
    case DM_AUDIO: return dmAudioFrameSize(params);
    default: return 0;
    }
}

DMstatus mvPasteFrames(MVid source, int first, int count, MVid destination, int destinationFrame)
{
    // The track pointers serve only the choice; the paste functions get the handles, because they
    // work through the public calls.
    return __mvOnTracks(source, destination, DM_FAILURE, [&](MVtrack* from, MVtrack* to) {
        if (canCopyCompressed(from, to))
            return pasteCompressed(source, first, count, destination, destinationFrame);
        return pasteDecoded(source, first, count, destination, destinationFrame);
    });
}
