// __mvCD_Decompress to packing 1001 over every packet of two ffmpeg-made
// files of 640x480, 30 frames/s, 20 s (mjpeg at -q:v 3, and qtrle of the
// same source), against the same packets through avcodec_send_packet /
// avcodec_receive_frame and sws_scale to ABGR on one thread. Both run each
// packet through once per iteration; the files are made before timing.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "movie/internal/MVcodec.h"
#include "platform/mediaparams/ImageParams.h"
#include "tests/movie/support/AvReference.h"
#include "tests/support/ExternalTool.h"

namespace {

constexpr int width = 640;
constexpr int height = 480;

// The packets of both files, held in memory so that the benchmarks measure no file access. The
// files and their directory are deleted again before the constructor ends. If no directory can be
// made, both packet lists stay empty and the benchmarks skip themselves.
struct Source {
    AvVideo mjpeg;
    AvVideo qtrle;

    Source()
    {
        char pattern[] = "/tmp/mvbenchXXXXXX";
        if (!mkdtemp(pattern)) return;
        std::string dir = pattern;
        std::string input = "testsrc=size=640x480:rate=30";
        std::string jpegFile = dir + "/mjpeg.mov", rleFile = dir + "/qtrle.mov";
        runFfmpeg({"-f", "lavfi", "-i", input, "-t", "20", "-c:v", "mjpeg", "-q:v", "3", jpegFile});
        runFfmpeg({"-f", "lavfi", "-i", input, "-t", "20", "-c:v", "qtrle", rleFile});
        mjpeg = demuxVideo(jpegFile);
        qtrle = demuxVideo(rleFile);
        std::remove(jpegFile.c_str());
        std::remove(rleFile.c_str());
        rmdir(dir.c_str());
    }
};

// Both files are made at the first call, whichever benchmark runs first. The call is an argument
// of the decode functions, so it finishes before their timed loops begin.
const Source& source()
{
    static Source s;
    return s;
}

// One codec and one frame buffer serve all packets and iterations. Packets must go in file order,
// since an Animation picture may code only its changes from the one before; each iteration starts
// again at the first packet.
void decodeWithCodec(benchmark::State& state, const AvVideo& video, const char* scheme,
                     int orientation)
{
    if (video.packets.empty()) {
        state.SkipWithError("ffmpeg made no file");
        return;
    }
    MVcodec* codec = nullptr;
    if (__mvCD_Create(nullptr, scheme, width, height, 24, 30.0f, 0.75f, 0.75f, 0, 5,
                      DM_PACKING_RGBX, 0, orientation, &codec) != 0) {
        state.SkipWithError("no codec");
        return;
    }
    // 640 * 480 * 4 = 1228800 bytes, four per pixel.
    std::vector<unsigned char> frame(std::size_t(width) * height * 4);
    for (auto _ : state)
        for (const AvPacketCopy& p : video.packets)
            if (__mvCD_Decompress(codec, int(p.data.size()), p.data.data(), frame.data()) != 0)
                state.SkipWithError("decode failed");
    // Items are packets, so the reported rate can be compared directly with that of
    // decodeWithLibav().
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(video.packets.size()));
    __mvCD_Destroy(codec);
}

void decodeWithLibav(benchmark::State& state, const AvVideo& video, AVCodecID id)
{
    if (video.packets.empty()) {
        state.SkipWithError("ffmpeg made no file");
        return;
    }
    const AVCodec* codec = avcodec_find_decoder(id);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->width = width;
    context->height = height;
    // The qtrle decoder picks its pixel format from this depth, so it must be set before
    // avcodec_open2, as must the thread count.
    context->bits_per_coded_sample = 24;
    context->thread_count = 1;
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* picture = av_frame_alloc();
    SwsContext* scaler = nullptr;
    std::vector<unsigned char> frame(std::size_t(width) * height * 4);
    // sws_scale takes arrays of planes; packed ABGR uses only the first, with rows of 640 * 4 =
    // 2560 bytes.
    uint8_t* planes[4] = {frame.data(), nullptr, nullptr, nullptr};
    int strides[4] = {width * 4, 0, 0, 0};
    // Packets as a demuxer hands them out: reference-counted, padded.
    std::vector<AVPacket*> packets;
    for (const AvPacketCopy& p : video.packets) {
        AVPacket* copy = av_packet_alloc();
        // Allocates the padding after the data that libavcodec's decoders may read into. Copying
        // here keeps that cost out of the timed loop.
        av_new_packet(copy, int(p.data.size()));
        std::copy(p.data.begin(), p.data.end(), copy->data);
        packets.push_back(copy);
    }
    for (auto _ : state)
        for (AVPacket* p : packets) {
            // Takes a reference to the data without copying it. The unref below drops only that
            // reference, so the packet is still there for the next iteration.
            av_packet_ref(packet, p);
            avcodec_send_packet(context, packet);
            av_packet_unref(packet);
            // One picture is fetched for each packet sent, and nothing is drained at the end.
            avcodec_receive_frame(context, picture);
            // Returns the same scaler while sizes and formats stay the same, so it is built for
            // the first picture and then reused.
            scaler = sws_getCachedContext(scaler, picture->width, picture->height,
                                          AVPixelFormat(picture->format), width, height,
                                          AV_PIX_FMT_ABGR, SWS_BICUBIC, nullptr, nullptr, nullptr);
            sws_scale(scaler, picture->data, picture->linesize, 0, height, planes, strides);
            av_frame_unref(picture);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(video.packets.size()));
    // av_packet_free clears only the loop's copy of the pointer; the vector's entries must not be
    // used after this.
    for (AVPacket* p : packets) av_packet_free(&p);
    sws_freeContext(scaler);
    av_frame_free(&picture);
    av_packet_free(&packet);
    avcodec_free_context(&context);
}

// Top row first, the same row order that decodeWithLibav() writes, so these two are the direct
// comparison.
void BM_JpegCodec(benchmark::State& state)
{
    decodeWithCodec(state, source().mjpeg, "JPEG", DM_TOP_TO_BOTTOM);
}
// The same packets with the rows written bottom first; the difference from BM_JpegCodec is the
// cost of the row order.
void BM_JpegCodecBottomUp(benchmark::State& state)
{
    decodeWithCodec(state, source().mjpeg, "JPEG", DM_BOTTOM_TO_TOP);
}
void BM_JpegLibav(benchmark::State& state)
{
    decodeWithLibav(state, source().mjpeg, AV_CODEC_ID_MJPEG);
}
void BM_AnimationCodec(benchmark::State& state)
{
    decodeWithCodec(state, source().qtrle, "Apple Animation", DM_TOP_TO_BOTTOM);
}
void BM_AnimationCodecBottomUp(benchmark::State& state)
{
    decodeWithCodec(state, source().qtrle, "Apple Animation", DM_BOTTOM_TO_TOP);
}
void BM_AnimationLibav(benchmark::State& state)
{
    decodeWithLibav(state, source().qtrle, AV_CODEC_ID_QTRLE);
}

// Benchmarks run in the order registered, so each libavcodec reference is reported just ahead of
// the two codec runs it is compared with.
BENCHMARK(BM_JpegLibav)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_JpegCodec)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_JpegCodecBottomUp)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AnimationLibav)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AnimationCodec)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AnimationCodecBottomUp)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
