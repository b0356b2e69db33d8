// libFuzzer target of the version-3 reader: any bytes open as a movie or
// fail with an error, and an opened movie's frames read back or fail.
#include <cstdint>
#include <cstring>
#include <vector>

#include "movie/internal/MVmaker3.h"
#include "movie/internal/MVmodel.h"
#include "movie/internal/MVstorage.h"
#include "movie/testing/MVfakeMedia.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool registered = __mvFake_RegisterMedia() == 0;
    if (!registered || size > (1u << 20)) return 0;
    std::vector<unsigned char> bytes(data, data + size);
    MVstorage* storage = nullptr;
    if (__mvS_CreateWithMem(bytes.data(), uint32_t(bytes.size()), &storage) != 0) return 0;
    MVmovie* movie = nullptr;
    if (__mvReadVrl3(storage, &movie) != 0) {
        __mvS_Destroy(storage);
        return 0;
    }
    std::vector<unsigned char> frame(1 << 16);
    for (int i = 0; i < __mvMV_GetNumTracks(movie); ++i) {
        MVtrack* track = nullptr;
        __mvMV_FindTrackByIndex(movie, i, &track);
        for (int f = 0; f < 4; ++f)
            __mvT_ReadFrames(track, f, 1, uint32_t(frame.size()), frame.data());
    }
    // Nothing of the input is written back.
    __mvMV_SetReadOnly(movie);
    __mvMV_Destroy(movie);
    return 0;
}
