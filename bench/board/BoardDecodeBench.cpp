// Decoding the fields of a 640 x 480 interlaced JPEG movie (quality 75, a
// moving pattern): the board's decoder straight to the drawn pixels against
// libavcodec's JPEG decoder and sws_scale to ABGR. Times are per frame (two
// fields).
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
#include <libavutil/log.h>
}

#include <cstdint>
#include <vector>

#include "platform/board/BoardCompressor.h"
#include "platform/board/BoardCodes.h"
#include "platform/board/BoardFieldDecoder.h"
#include "platform/board/BoardSwitches.h"
#include "platform/cl/ClJpegDecoder.h"

namespace {

constexpr int width = 640, fieldHeight = 240, frames = 30;

// Each frame's two coded fields.
const std::vector<std::vector<unsigned char>>& fields()
{
    // Coding runs once, on the first call, and both benchmarks call this ahead of their timed
    // loops. So both decode the same bytes and the cost of coding is in neither time.
    static std::vector<std::vector<unsigned char>> coded = [] {
        std::vector<std::vector<unsigned char>> out;
        BoardSwitches::setInstalled(true);
        BoardCompressor* coder = nullptr;
        BoardCompressor::open(BOARD_SCHEME_JPEG, &coder);
        // A flat list of tag and value pairs; the count handed over with it is in ints, 6 for the
        // three pairs.
        int params[] = {BOARD_PARAM_WIDTH, width, BOARD_PARAM_HEIGHT, fieldHeight,
                        BOARD_PARAM_QUALITY, 75};
        coder->setParams(params, 6);
        // Four bytes a pixel for both fields: 640 * 240 * 8 = 1,228,800 bytes.
        std::vector<unsigned char> pixels(std::size_t(width) * fieldHeight * 8);
        for (int f = 0; f < frames; ++f) {
            for (int y = 0; y < fieldHeight * 2; ++y)
                for (int x = 0; x < width; ++x) {
                    unsigned char* p = &pixels[(std::size_t(y) * width + x) * 4];
                    // The ramps wrap at 256 through the cast: x = 639 in frame 29 gives 755,
                    // stored as 243. Byte 0 of each pixel stays zero.
                    p[1] = uint8_t(x + f * 4);
                    p[2] = uint8_t(y * 2);
                    // Squares of 40 pixels at 20 or 220; adding f swaps the two levels from one
                    // frame to the next.
                    p[3] = uint8_t(((x / 40 + y / 40 + f) % 2) * 200 + 20);
                }
            std::vector<unsigned char> frame;
            coder->compress(2, pixels.data(), frame);
            // The coder leaves both images back to back in one buffer, so the length of the first
            // is where the second begins.
            int first = clJpegImageLength(frame.data(), int(frame.size()));
            out.emplace_back(frame.begin(), frame.begin() + first);
            out.emplace_back(frame.begin() + first, frame.end());
        }
        coder->close();
        return out;
    }();
    return coded;
}

void BoardFieldDecode(benchmark::State& state)
{
    const auto& coded = fields();
    BoardFieldDecoder decoder;
    std::vector<unsigned char> pixels;
    int w = 0, h = 0;
    for (auto _ : state)
        for (const auto& field : coded) {
            // The same vector takes each field's pixels, so its storage can be reused from field
            // to field.
            decoder.decode(field.data(), field.size(), pixels, &w, &h);
            benchmark::DoNotOptimize(pixels.data());
        }
    // A pass decodes 60 fields but counts as 30 items, so the item rate is in frames; the time
    // column covers the whole pass.
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BoardFieldDecode)->Unit(benchmark::kMillisecond);

void AvcodecDecodeAndScale(benchmark::State& state)
{
    const auto& coded = fields();
    av_log_set_level(AV_LOG_ERROR);
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    // One thread also rules out frame threading, which would hold pictures back by some packets;
    // here each receive follows its own send.
    context->thread_count = 1;
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::vector<uint8_t> out(std::size_t(width) * fieldHeight * 4);
    SwsContext* scaler = nullptr;
    for (auto _ : state)
        for (const auto& field : coded) {
            // The packet only borrows the field's bytes: it has no buffer of its own to release,
            // so freeing it leaves the vector alone.
            packet->data = const_cast<uint8_t*>(field.data());
            packet->size = int(field.size());
            avcodec_send_packet(context, packet);
            // Without a picture the frame has no size or format to set the scaler up with, so the
            // field is passed over.
            if (avcodec_receive_frame(context, frame) != 0) continue;
            // The context is made for the first field and returned unchanged while size and format
            // stay the same, so later fields pay only for the conversion.
            scaler = sws_getCachedContext(scaler, frame->width, frame->height,
                                          AVPixelFormat(frame->format), frame->width,
                                          frame->height, AV_PIX_FMT_ABGR, SWS_POINT, nullptr,
                                          nullptr, nullptr);
            uint8_t* planes[1] = {out.data()};
            // Rows of 2,560 bytes without padding, which is what the size of out allows for.
            int strides[1] = {width * 4};
            sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
            benchmark::DoNotOptimize(out.data());
        }
    state.SetItemsProcessed(state.iterations() * frames);
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
}
BENCHMARK(AvcodecDecodeAndScale)->Unit(benchmark::kMillisecond);

}  // namespace
