// Fuzz target of the public open and read calls: any bytes opened from
// memory as whatever format they look like, then each track's first frames
// read, the movie's picture rendered into a buffer and its sound rendered
// forward and backward. Every call must answer or fail with an error.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "movie/api/MVedits.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVrender.h"
#include "movie/api/MVtime.h"
#include "movie/api/MVtracks.h"
#include "platform/mediaparams/AudioParams.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// The input may claim any size: larger frames are left unread.
constexpr int64_t kLargestFrame = 1 << 20;
constexpr int32_t kScale = 600;

void readFrames(MVid track)
{
    DMparams* p = mvGetParams(track);
    int64_t bytes = mvGetTrackMedium(track) == DM_IMAGE ? dmImageFrameSize(p) : dmAudioFrameSize(p);
    if (bytes <= 0 || bytes > kLargestFrame) return;
    std::vector<unsigned char> frames(size_t(bytes) * 3);
    mvReadFrames(track, 0, 3, uint32_t(frames.size()), frames.data());
    mvReadFrames(track, mvGetTrackLength(track) - 1, 1, uint32_t(frames.size()), frames.data());
}

void renderPicture(MVid movie, int64_t time)
{
    DMparams* p = nullptr;
    if (dmParamsCreate(&p) != DM_SUCCESS) return;
    MVrect r{};
    int width = 64, height = 48;
    if (mvGetMovieBoundingRect(movie, &r) == DM_SUCCESS) {
        int64_t w = int64_t(r.x1) - r.x0, h = int64_t(r.y1) - r.y0;
        if (w > 0 && h > 0 && w * h * 4 <= kLargestFrame) {
            width = int(w);
            height = int(h);
        }
    }
    if (dmSetImageDefaults(p, width, height, DM_PACKING_RGBX) == DM_SUCCESS) {
        std::vector<unsigned char> buffer(size_t(width) * size_t(height) * 4);
        mvRenderMovieToImageBuffer(movie, time, kScale, buffer.data(), p);
    }
    dmParamsDestroy(p);
}

void renderSound(MVid movie, int64_t time, int direction)
{
    std::vector<unsigned char> buffer(1 << 16);
    uint32_t bytes = 0;
    int frames = 0;
    mvRenderMovieToAudioBuffer(movie, time, kScale / 10, kScale, direction, uint32_t(buffer.size()),
                               &bytes, &frames, buffer.data(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Pictures that need drawing fail without a display instead of
    // opening one for every input.
    unsetenv("DISPLAY");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    std::vector<unsigned char> bytes(data, data + size);
    MVid movie = 0;
    if (mvOpenMem(bytes.data(), uint32_t(bytes.size()), &movie) != DM_SUCCESS) return 0;
    for (int i = 0; i < mvGetNumTracks(movie); ++i) {
        MVid track = 0;
        if (mvFindTrackByIndex(movie, i, &track) == DM_SUCCESS) readFrames(track);
    }
    int64_t duration = mvGetMovieDuration(movie, kScale);
    for (int64_t time : {int64_t(0), duration / 2, duration - 1}) {
        renderPicture(movie, time);
        renderSound(movie, time, 0);
    }
    renderSound(movie, duration, 1);
    // A movie that cannot be saved stays open after its close.
    if (mvClose(movie) != DM_SUCCESS) mvDestroyMovie(movie);
    return 0;
}
