// The pictures read are libavcodec's converted by libswscale to X, B, G,
// R bottom row first (bilinear, same size), to the byte: streams of sizes
// the fast conversion covers, with and without ragged tails, and of odd
// sizes left to libswscale.
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "tests/movie/formats/mpeg1/Mpeg1Fixture.h"

namespace {

using Mpeg1Pixels = Mpeg1Fixture;

constexpr unsigned char kFill = 0x5A;

// Every picture of `path` through libavcodec and sws_scale as the reader
// converted them before, each into a frame first filled with kFill.
std::vector<Bytes> scalerFrames(const std::string& path)
{
    std::vector<Bytes> frames;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return frames;
    avformat_find_stream_info(format, nullptr);
    int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MPEG1VIDEO);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->thread_count = 1;
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* picture = av_frame_alloc();
    SwsContext* scaler = nullptr;
    auto drain = [&] {
        while (avcodec_receive_frame(context, picture) == 0) {
            int w = picture->width, h = picture->height;
            scaler = sws_getCachedContext(scaler, w, h, AVPixelFormat(picture->format), w, h,
                                          AV_PIX_FMT_ABGR, SWS_BILINEAR, nullptr, nullptr, nullptr);
            const uint8_t* rows[4] = {};
            int steps[4] = {};
            for (int p = 0; p < 3; ++p) {
                int count = p == 0 ? h : (h + 1) / 2;
                rows[p] = picture->data[p] + std::ptrdiff_t(picture->linesize[p]) * (count - 1);
                steps[p] = -picture->linesize[p];
            }
            Bytes frame(std::size_t(w) * h * 4, kFill);
            uint8_t* out[4] = {frame.data()};
            int strides[4] = {w * 4};
            sws_scale(scaler, rows, steps, 0, h, out, strides);
            frames.push_back(frame);
            av_frame_unref(picture);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(context, packet) == 0) drain();
        av_packet_unref(packet);
    }
    avcodec_send_packet(context, nullptr);
    drain();
    sws_freeContext(scaler);
    av_frame_free(&picture);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return frames;
}

TEST_F(Mpeg1Pixels, FramesReadInOrderAreTheScalersToTheByte)
{
    const struct {
        int width, height;
    } sizes[] = {{160, 120}, {352, 240}, {200, 90}, {162, 98}, {161, 121}, {176, 119}};
    for (const auto& s : sizes) {
        std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
        SCOPED_TRACE(size);
        std::string path = temp.file("pixels" + size + ".mpg");
        ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=" + size + ":rate=25:duration=1",
                               "-c:v", "mpeg1video", "-bf", "2", "-g", "12", "-q:v", "3", "-f",
                               "mpeg1video", path}));
        std::vector<Bytes> reference = scalerFrames(path);
        ASSERT_GT(reference.size(), 20u);
        MVid movie = 0, image = 0;
        ASSERT_EQ(mvOpenFile(path.c_str(), O_RDONLY | MV_MPEG1_NO_PRESCAN, &movie), DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        ASSERT_EQ(mvFindTrackByMedium(movie, DM_IMAGE, &image), DM_SUCCESS);
        std::size_t n = 0;
        for (;; ++n) {
            Bytes frame(std::size_t(s.width) * s.height * 4, kFill);
            if (mvReadFrames(image, int(n), 1, uint32_t(frame.size()), frame.data()) != DM_SUCCESS)
                break;
            ASSERT_LT(n, reference.size());
            ASSERT_TRUE(frame == reference[n]) << "frame " << n;
        }
        EXPECT_EQ(n, reference.size());
        mvClose(movie);
    }
}

}  // namespace
