// Fuzz target of the AVI reader with the library's own media: any bytes
// open as a movie or fail with an error; an opened movie's frames and
// samples read back or fail.
#include <cstdint>
#include <vector>

#include "movie/internal/MVavi.h"
#include "movie/internal/MVmodel.h"
#include "movie/internal/MVstorage.h"
#include "platform/mediaparams/AudioParams.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// Larger frames are left unread: the input may claim any size.
constexpr int64_t kLargestFrame = 1 << 20;

void readSome(MVtrack* track)
{
    DMparams* p = __mvT_GetParams(track);
    int64_t frameBytes = __mvT_GetMedium(track) == DM_IMAGE ? dmImageFrameSize(p)
                                                             : dmAudioFrameSize(p);
    if (frameBytes <= 0 || frameBytes > kLargestFrame) return;
    std::vector<unsigned char> frame(size_t(frameBytes) * 4);
    __mvT_ReadFrames(track, 0, 4, uint32_t(frame.size()), frame.data());
    __mvT_ReadFrames(track, 2, 1, uint32_t(frame.size()), frame.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    std::vector<unsigned char> bytes(data, data + size);
    MVstorage* storage = nullptr;
    if (__mvS_CreateWithMem(bytes.data(), uint32_t(bytes.size()), &storage) != 0) return 0;
    MVmovie* movie = nullptr;
    if (__mvReadAvi(storage, &movie) != 0) {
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
