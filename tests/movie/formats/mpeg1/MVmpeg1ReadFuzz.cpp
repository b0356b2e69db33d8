// Fuzz target of the MPEG-1 reader, the stream parser and both decoders:
// any bytes open as a movie (the prescan indexing every picture and sound
// frame) or fail with an error; an opened movie's frames read back in and
// out of order, and its sound reads, or fail.
#include <cstdint>
#include <vector>

#include "movie/internal/MVmodel.h"
#include "movie/internal/MVmpeg1.h"
#include "movie/internal/MVstorage.h"
#include "platform/mediaparams/AudioParams.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// Larger frames are left unread: the input may claim any size.
constexpr int64_t kLargestFrame = 1 << 22;

void readSome(MVtrack* track)
{
    DMparams* p = __mvT_GetParams(track);
    bool image = __mvT_GetMedium(track) == DM_IMAGE;
    int64_t frameBytes = image ? dmImageFrameSize(p) : dmAudioFrameSize(p);
    if (frameBytes <= 0 || frameBytes > kLargestFrame) return;
    int count = image ? 1 : 1500;
    std::vector<unsigned char> frames(size_t(frameBytes) * size_t(count));
    for (int first : {3, 0, 7, 1})
        __mvT_ReadFrames(track, image ? first : first * 1000, count, uint32_t(frames.size()),
                         frames.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    std::vector<unsigned char> bytes(data, data + size);
    MVstorage* storage = nullptr;
    if (__mvS_CreateWithMem(bytes.data(), uint32_t(bytes.size()), &storage) != 0) return 0;
    MVmovie* movie = nullptr;
    if (__mvReadMPEG1(storage, 0, &movie) != 0) {
        __mvS_Destroy(storage);
        return 0;
    }
    for (int i = 0; i < __mvMV_GetNumTracks(movie); ++i) {
        MVtrack* track = nullptr;
        if (__mvMV_FindTrackByIndex(movie, i, &track) == 0) readSome(track);
    }
    __mvMV_Destroy(movie);
    return 0;
}
