// Reading a 640x480, 600-frame "JPEG" version-3 movie (stored by the
// library from ffmpeg's testsrc at quality 0.75) to packing 1001 with
// mvReadFrames, against the same chunks (mvReadTrackData) decoded by
// libavcodec and converted by sws_scale to ABGR on one thread. Every frame
// once per iteration; the movie is made before timing.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "movie/api/MVedits.h"
#include "movie/api/MVerrors.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVtracks.h"
#include "platform/mediaparams/ImageParams.h"
#include "tests/movie/support/AvReference.h"
#include "tests/support/ExternalTool.h"

namespace {

// Compares the library's JPEG frame reading with a hand-built libavcodec and libswscale path over
// the same stored movie. JpegMovie generates test pictures in batches, has the library compress
// them into a file and reopens that file for both benchmarks. The library side asks for finished
// frames; the other fetches the compressed chunks through the library, so both include reading the
// file, and then decodes and converts them itself. Both write 32-bit pixels into one reused frame
// buffer.
constexpr int width = 640;
constexpr int height = 480;
constexpr int frameCount = 600;
constexpr std::size_t frameBytes = std::size_t(width) * height * 4;

// ffmpeg's testsrc frames `first` to `first + count - 1`, top row first.
std::vector<unsigned char> testsrc(const std::string& dir, int first, int count)
{
    std::string raw = dir + "/frames.raw";
    // end_frame is the first frame left out: first 60 and count 60 give frames 60 to 119. A failed
    // run isn't reported here; the caller notices it by the size of the result.
    runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=640x480:rate=15", "-vf",
               "trim=start_frame=" + std::to_string(first) +
                   ":end_frame=" + std::to_string(first + count),
               "-f", "rawvideo", "-pix_fmt", "abgr", raw});
    std::vector<unsigned char> frames = readBytes(raw);
    std::remove(raw.c_str());
    return frames;
}

struct JpegMovie {
    std::string dir;
    std::string file;
    MVid movie = 0;
    MVid track = 0;

    // Each step that fails leaves movie at 0, which the benchmarks test before they touch the
    // track.
    JpegMovie()
    {
        char pattern[] = "/tmp/mvmediabenchXXXXXX";
        if (!mkdtemp(pattern)) return;
        dir = pattern;
        file = dir + "/jpeg.mv";
        if (!make()) return;
        if (mvOpenFile(file.c_str(), O_RDONLY, &movie) != 0 ||
            mvFindTrackByMedium(movie, DM_IMAGE, &track) != 0)
            movie = 0;
    }

    bool make()
    {
        DMparams* settings = nullptr;
        DMparams* image = nullptr;
        dmParamsCreate(&settings);
        dmParamsCreate(&image);
        mvSetMovieDefaults(settings, MV_FORMAT_MAKER_3);
        dmSetImageDefaults(image, width, height, DM_PACKING_RGBX);
        dmParamsSetString(image, DM_IMAGE_COMPRESSION, "JPEG");
        dmParamsSetFloat(image, DM_IMAGE_QUALITY_SPATIAL, 0.75);
        dmParamsSetFloat(image, DM_IMAGE_QUALITY_TEMPORAL, 0.75);
        MVid made = 0;
        MVid imageTrack = 0;
        bool ok = mvCreateFile(file.c_str(), settings, nullptr, &made) == 0 &&
                  mvAddTrack(made, DM_IMAGE, image, nullptr, &imageTrack) == 0;
        // Frames as ffmpeg gives them: packing 1001, top row first.
        DMparams* frameLayout = nullptr;
        // Describes the buffers passed in, apart from the image parameters that describe the
        // stored track, so the two may differ in row order.
        dmParamsCreate(&frameLayout);
        dmSetImageDefaults(frameLayout, width, height, DM_PACKING_RGBX);
        dmParamsSetEnum(frameLayout, DM_IMAGE_ORIENTATION, DM_TOP_TO_BOTTOM);
        int32_t scale = mvGetTrackTimeScale(imageTrack);
        // Batches of 60 keep one buffer at 73,728,000 bytes, where all 600 frames together would
        // need ten times that.
        for (int first = 0; ok && first < frameCount; first += 60) {
            std::vector<unsigned char> frames = testsrc(dir, first, 60);
            // The size check stops on a short or missing ffmpeg result before the insert reads the
            // buffer. Times are in the track's own scale at 15 frames a second: with a scale of
            // 600, frame 60 starts at 60 * 600 / 15 = 2400 and the batch lasts 2400. The 64-bit
            // operands keep the product from overflowing before the division.
            ok = frames.size() == 60 * frameBytes &&
                 mvInsertFramesAtTime(imageTrack, int64_t(first) * scale / 15, 60LL * scale / 15,
                                      scale, frames.data(), uint32_t(frames.size()), frameLayout,
                                      0) == 0;
        }
        // Printed before the cleanup calls, so that none of them can replace the error being
        // reported.
        if (!ok) std::fprintf(stderr, "making the movie: %s\n", mvGetErrorStr(mvGetErrno()));
        dmParamsDestroy(frameLayout);
        ok = ok && mvClose(made) == 0;
        dmParamsDestroy(settings);
        dmParamsDestroy(image);
        return ok;
    }

    ~JpegMovie()
    {
        if (movie) mvClose(movie);
        std::remove(file.c_str());
        rmdir(dir.c_str());
    }
};

JpegMovie& jpegMovie()
{
    // A function-local static, so the slow encoding happens once, at the first benchmark's call,
    // and the destructor removes the file at exit.
    static JpegMovie m;
    return m;
}

void BM_ReadFramesJpeg(benchmark::State& state)
{
    JpegMovie& m = jpegMovie();
    if (!m.movie) {
        state.SkipWithError("no movie");
        return;
    }
    std::vector<unsigned char> frame(frameBytes);
    for (auto _ : state)
        for (int i = 0; i < frameCount; ++i)
            if (mvReadFrames(m.track, i, 1, uint32_t(frame.size()), frame.data()) != 0)
                state.SkipWithError(mvGetErrorStr(mvGetErrno()));
    state.SetItemsProcessed(int64_t(state.iterations()) * frameCount);
}
BENCHMARK(BM_ReadFramesJpeg)->Unit(benchmark::kMillisecond);

void BM_ReadFramesJpegLibav(benchmark::State& state)
{
    JpegMovie& m = jpegMovie();
    if (!m.movie) {
        state.SkipWithError("no movie");
        return;
    }
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    // Must be set before avcodec_open2, which is where the decoder sets up its threads.
    context->thread_count = 1;
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* picture = av_frame_alloc();
    SwsContext* scaler = nullptr;
    std::vector<unsigned char> chunk, frame(frameBytes);
    int chunks = mvGetTrackNumDataIndex(m.track);
    for (auto _ : state)
        for (int i = 0; i < chunks; ++i) {
            uint32_t size = 0;
            int entry = 0, key = 0;
            int32_t frames = 0;
            mvGetTrackDataInfo(m.track, i, &size, &entry, &key, &frames);
            // Shrinking a vector keeps its memory, so allocation stops once the largest chunk has
            // been met.
            chunk.resize(size);
            mvReadTrackData(m.track, i, size, chunk.data());
            // The packet's own buffer has the zeroed padding that libavcodec needs after the data;
            // the vector has none, hence the copy.
            av_new_packet(packet, int(size));
            std::copy(chunk.begin(), chunk.end(), packet->data);
            avcodec_send_packet(context, packet);
            av_packet_unref(packet);
            if (avcodec_receive_frame(context, picture) < 0) continue;
            // Returns the same scaler while sizes and formats stay the same, so its tables are
            // built only once; on a change it frees the old one, so the result has to be stored
            // back.
            scaler = sws_getCachedContext(scaler, picture->width, picture->height,
                                          AVPixelFormat(picture->format), width, height,
                                          AV_PIX_FMT_ABGR, SWS_BICUBIC, nullptr, nullptr, nullptr);
            uint8_t* planes[4] = {frame.data(), nullptr, nullptr, nullptr};
            int strides[4] = {width * 4, 0, 0, 0};
            sws_scale(scaler, picture->data, picture->linesize, 0, picture->height, planes,
                      strides);
            av_frame_unref(picture);
        }
    // One item per chunk here against one per frame in the library benchmark; the rates match up
    // when a chunk holds one picture.
    state.SetItemsProcessed(int64_t(state.iterations()) * chunks);
    sws_freeContext(scaler);
    av_frame_free(&picture);
    av_packet_free(&packet);
    avcodec_free_context(&context);
}
BENCHMARK(BM_ReadFramesJpegLibav)->Unit(benchmark::kMillisecond);

}  // namespace
