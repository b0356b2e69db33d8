// mvOpenFile of an ffmpeg-made QuickTime movie (640x480, 30 frames/s, 20 s
// of mjpeg at -q:v 3 with pcm_s16be sound) plus mvReadFrames of all 600
// frames to packing 1001, against libavformat demuxing the same file with
// libavcodec decoding on one thread and sws_scale to ABGR. The file is made
// before timing.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "movie/api/MVedits.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVtracks.h"
#include "bench/movie/AnchorMovie.h"
#include "platform/mediaparams/ImageParams.h"
#include "tests/movie/support/AvReference.h"

namespace {

using anchor_movie::anchor;
using anchor_movie::height;
using anchor_movie::width;

// Each iteration opens the file afresh and closes it, so the cost of the open is spread over the
// frames counted as items.
void BM_QtOpenAndRead(benchmark::State& state)
{
    const std::string& path = anchor().path;
    if (path.empty()) {
        state.SkipWithError("ffmpeg made no file");
        return;
    }
    // One buffer takes every frame in turn: 640 * 480 * 4 = 1,228,800 bytes. Its size goes to
    // mvReadFrames with each read.
    std::vector<unsigned char> frame(std::size_t(width) * height * 4);
    int64_t frames = 0;
    for (auto _ : state) {
        MVid movie = 0, image = 0;
        // The track is looked up only once the open has succeeded, since || stops at the first
        // failure.
        if (mvOpenFile(path.c_str(), O_RDONLY, &movie) != DM_SUCCESS ||
            mvFindTrackByMedium(movie, DM_IMAGE, &image) != DM_SUCCESS) {
            state.SkipWithError("open failed");
            return;
        }
        int length = mvGetTrackLength(image);
        for (int i = 0; i < length; ++i)
            if (mvReadFrames(image, i, 1, uint32_t(frame.size()), frame.data()) != DM_SUCCESS)
                state.SkipWithError("read failed");
        frames += length;
        mvClose(movie);
    }
    state.SetItemsProcessed(frames);
}

// Does the same work with libav: avDecodeEach hands each decoded picture to the lambda, which
// converts it into the one reused buffer.
void BM_QtLibav(benchmark::State& state)
{
    const std::string& path = anchor().path;
    if (path.empty()) {
        state.SkipWithError("ffmpeg made no file");
        return;
    }
    std::vector<unsigned char> frame(std::size_t(width) * height * 4);
    // ABGR is a packed format, so only the first plane is used, with rows of 640 * 4 = 2,560
    // bytes.
    uint8_t* planes[4] = {frame.data(), nullptr, nullptr, nullptr};
    int strides[4] = {width * 4, 0, 0, 0};
    int64_t frames = 0;
    for (auto _ : state) {
        // Null makes the first picture create the scaler; later pictures get the same one back
        // while their size and format stay the same.
        SwsContext* scaler = nullptr;
        int64_t n = avDecodeEach(path, AVMEDIA_TYPE_VIDEO, nullptr, [&](AVFrame* picture) {
            scaler = sws_getCachedContext(scaler, picture->width, picture->height,
                                          AVPixelFormat(picture->format), width, height,
                                          AV_PIX_FMT_ABGR, SWS_BICUBIC, nullptr, nullptr, nullptr);
            sws_scale(scaler, picture->data, picture->linesize, 0, height, planes, strides);
        });
        // Freed before n is tested, so the failure return releases it too. A null scaler, left
        // when no picture came, is accepted.
        sws_freeContext(scaler);
        if (n < 0) {
            state.SkipWithError("open failed");
            return;
        }
        frames += n;
    }
    state.SetItemsProcessed(frames);
}

BENCHMARK(BM_QtLibav)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_QtOpenAndRead)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
