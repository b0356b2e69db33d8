// Decoded pictures as libavcodec and libswscale give them: JPEG images of
// 4:2:0, 4:2:2 and 4:4:4 (full range) and Animation frames of 24 and 16
// bits, in both row orders; full-range pictures without libswscale's
// warning for the deprecated formats.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include "tests/platform/cl/ClCodecPair.h"
#include "tests/platform/cl/ClTestHandler.h"
#include "tests/platform/cl/ClTestImages.h"

namespace {

// One image of `format` in libavcodec's mjpeg, from smooth planes with
// some noise; empty on failure.
std::vector<unsigned char> mjpegImage(AVPixelFormat format, int width, int height)
{
    // Whatever fails from here on, the code runs down to the freeing calls and answers an empty
    // vector.
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    std::vector<unsigned char> out;
    if (context && frame && packet) {
        context->width = width;
        context->height = height;
        context->pix_fmt = format;
        context->time_base = {1, 25};
        // This flag makes the encoder keep a fixed quantiser, here 2, instead of aiming at a bit
        // rate. It must be set before the codec is opened.
        context->flags |= AV_CODEC_FLAG_QSCALE;
        context->global_quality = FF_QP2LAMBDA * 2;
        frame->format = format;
        frame->width = width;
        frame->height = height;
        // av_frame_get_buffer works from the format and size set above, and fills in the planes
        // and their line sizes.
        if (avcodec_open2(context, codec, nullptr) >= 0 && av_frame_get_buffer(frame, 0) >= 0) {
            // The fixed seed gives the same image on every run.
            uint32_t seed = 99;
            for (int p = 0; p < 3; ++p) {
                // Only 4:2:0 halves the chroma rows, rounding up; 4:2:2 and 4:4:4 keep them all. A
                // height of 30 gives 15 chroma rows.
                int rows = p == 0 ? height : AV_CEIL_RSHIFT(height, format == AV_PIX_FMT_YUVJ420P);
                for (int y = 0; y < rows; ++y)
                    for (int x = 0; x < frame->linesize[p]; ++x) {
                        // The top three bits of this generator add noise of 0 to 7 to the slope.
                        // In plane 0, x = 10 and y = 2 give 40 to 47; larger sums wrap at 256.
                        seed = seed * 1664525u + 1013904223u;
                        frame->data[p][y * frame->linesize[p] + x] =
                            uint8_t((x * (p + 3) + y * (5 - p)) + (seed >> 29));
                    }
            }
            frame->quality = context->global_quality;
            // The encoder holds no pictures back, so one frame sent gives its packet at once,
            // without flushing.
            if (avcodec_send_frame(context, frame) >= 0 &&
                avcodec_receive_packet(context, packet) >= 0)
                out.assign(packet->data, packet->data + packet->size);
        }
    }
    // The bytes were copied into the result, so the packet can go; these calls also accept what
    // was never allocated.
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    return out;
}

// libavcodec's picture of `data`, converted by sws_scale from the format
// it was decoded in to ABGR, top row first.
std::vector<unsigned char> referenceFrame(AVCodecID id, int depth, const std::vector<unsigned char>& data,
                                          int width, int height)
{
    const AVCodec* codec = avcodec_find_decoder(id);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    // Animation data does not carry its own size or depth, so the decoder has to be told both
    // before it is opened.
    context->width = width;
    context->height = height;
    context->bits_per_coded_sample = depth;
    AVPacket* packet = av_packet_alloc();
    AVFrame* picture = av_frame_alloc();
    std::vector<unsigned char> out;
    // av_new_packet adds the padding that libavcodec's readers may run into past the data, which
    // the caller's vector does not promise.
    if (avcodec_open2(context, codec, nullptr) >= 0 && av_new_packet(packet, int(data.size())) >= 0) {
        std::memcpy(packet->data, data.data(), data.size());
        if (avcodec_send_packet(context, packet) >= 0 && avcodec_receive_frame(context, picture) >= 0) {
            // Both sizes are equal, so the scaler only changes the pixel format and fills in
            // chroma stored at a lower resolution.
            SwsContext* scaler = sws_getContext(width, height, AVPixelFormat(picture->format), width,
                                                height, AV_PIX_FMT_ABGR, SWS_BICUBIC, nullptr,
                                                nullptr, nullptr);
            // Rows with room after them: libswscale's packed writers may
            // run a byte past a row.
            const int row = width * 4, padded = row + 16;
            // A width of 37 gives rows of 148 bytes, 164 apart.
            std::vector<unsigned char> rows(std::size_t(padded) * height);
            uint8_t* planes[4] = {rows.data()};
            int strides[4] = {padded};
            sws_scale(scaler, picture->data, picture->linesize, 0, height, planes, strides);
            sws_freeContext(scaler);
            // The room after each row is dropped, so the result is packed like the library's own
            // frames.
            for (int y = 0; y < height; ++y)
                out.insert(out.end(), rows.begin() + std::ptrdiff_t(y) * padded,
                           rows.begin() + std::ptrdiff_t(y) * padded + row);
        }
    }
    av_frame_free(&picture);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return out;
}

TEST(ClAvDecoder, JpegPicturesAreTheScalersPixels)
{
    RecordFailures record;
    const struct {
        AVPixelFormat format;  // 0: the JPEG scheme's own encoder (4:2:2)
        // The odd sizes, such as 35 by 17 and 37 by 21, try the rounding of halved chroma and rows
        // that end off an even boundary.
        int width, height;
    } cases[] = {{AV_PIX_FMT_NONE, 640, 480},    {AV_PIX_FMT_NONE, 66, 34},
                 {AV_PIX_FMT_YUVJ444P, 640, 480}, {AV_PIX_FMT_YUVJ444P, 37, 21},
                 {AV_PIX_FMT_YUVJ420P, 640, 480}, {AV_PIX_FMT_YUVJ420P, 50, 30},
                 {AV_PIX_FMT_YUVJ422P, 35, 17}};
    for (const auto& c : cases)
        for (int bottomUp : {0, 1}) {
            SCOPED_TRACE("format " + std::to_string(c.format) + " " + std::to_string(c.width) + "x" +
                         std::to_string(c.height) + " bottom-up " + std::to_string(bottomUp));
            // The row order applies to both halves of the pair. An image from mjpegImage does not
            // pass through the pair's compressor, so there only the decoding side matters.
            ClCodecPair pair("JPEG", c.width, c.height, CL_FORMAT_XBGR, bottomUp);
            std::vector<unsigned char> data = c.format == AV_PIX_FMT_NONE
                                                  ? pair.compress(testPicture(c.width, c.height))
                                                  : mjpegImage(c.format, c.width, c.height);
            ASSERT_FALSE(data.empty());
            std::vector<unsigned char> want =
                referenceFrame(AV_CODEC_ID_MJPEG, 0, data, c.width, c.height);
            // This catches a reference that failed to decode, which is empty, before its rows are
            // turned over.
            ASSERT_EQ(want.size(), pair.imageBytes());
            // The reference has its top row first, while a bottom-up decoder writes the last row
            // first.
            if (bottomUp) want = flipped(want, std::size_t(c.width) * 4);
            std::vector<unsigned char> back = pair.decompress(data);
            ASSERT_EQ(back.size(), want.size()) << lastFailure().text;
            // The match is exact, byte for byte, and takes in the byte of each pixel that holds no
            // colour.
            EXPECT_TRUE(back == want);
        }
}

TEST(ClAvDecoder, AnimationPicturesAreTheScalersPixels)
{
    RecordFailures record;
    const struct {
        // Widths such as 33, 9 and 31 leave a remainder when pixels are packed in groups.
        int depth, width, height;
    } cases[] = {{24, 640, 480}, {24, 33, 17}, {24, 9, 3}, {16, 640, 480}, {16, 31, 5}};
    for (const auto& c : cases)
        for (int bottomUp : {0, 1}) {
            SCOPED_TRACE("depth " + std::to_string(c.depth) + " " + std::to_string(c.width) + "x" +
                         std::to_string(c.height) + " bottom-up " + std::to_string(bottomUp));
            ClCodecPair pair("Apple Animation", c.width, c.height, CL_FORMAT_XBGR, bottomUp);
            // The depth is set on both halves and also given to the reference decoder, since the
            // data alone does not tell it.
            clSetParam(pair.compressor, CL_PARAM_ANIMATION_DEPTH, c.depth);
            clSetParam(pair.decompressor, CL_PARAM_ANIMATION_DEPTH, c.depth);
            std::vector<unsigned char> data = pair.compress(testPicture(c.width, c.height));
            ASSERT_FALSE(data.empty()) << lastFailure().text;
            // The reference decodes the same data, so colour lost by coding in 16 bits is lost on
            // both sides and does not count as a difference.
            std::vector<unsigned char> want =
                referenceFrame(AV_CODEC_ID_QTRLE, c.depth, data, c.width, c.height);
            ASSERT_EQ(want.size(), pair.imageBytes());
            if (bottomUp) want = flipped(want, std::size_t(c.width) * 4);
            std::vector<unsigned char> back = pair.decompress(data);
            ASSERT_EQ(back.size(), want.size()) << lastFailure().text;
            EXPECT_TRUE(back == want);
        }
}

// libav's messages while decoding, whatever their level.
std::mutex messagesLock;
// Used under messagesLock, since libavcodec may log from its worker threads.
std::vector<std::string> messages;

void keepMessage(void*, int, const char* format, va_list args)
{
    // Longer messages are cut at 255 characters; vsnprintf still ends the text with a zero.
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    std::lock_guard<std::mutex> hold(messagesLock);
    messages.push_back(text);
}

TEST(ClAvDecoder, FullRangePicturesBringNoWarnings)
{
    RecordFailures record;
    std::vector<unsigned char> data[2] = {mjpegImage(AV_PIX_FMT_YUVJ444P, 64, 48),
                                          mjpegImage(AV_PIX_FMT_YUVJ420P, 64, 48)};
    ASSERT_FALSE(data[0].empty());
    ASSERT_FALSE(data[1].empty());
    // One decoder gives colour and the other grey, so both kinds of output are tried on each
    // image.
    ClCodecPair pair("JPEG", 64, 48);
    ClCodecPair grey("JPEG", 64, 48, CL_FORMAT_GREY);
    // The handler serves the whole process, and it is put in after the images are encoded, so that
    // the encoder's messages are not kept.
    av_log_set_callback(keepMessage);
    // The two images take turns, so each decoder meets a new pixel format at every picture, eight
    // pictures in all.
    for (int frame = 0; frame < 4; ++frame)
        for (const auto& d : data) {
            EXPECT_EQ(pair.decompress(d).size(), pair.imageBytes()) << lastFailure().text;
            EXPECT_EQ(grey.decompress(d).size(), grey.imageBytes()) << lastFailure().text;
        }
    // The checks above do not leave the test when they fail, so the default handler is put back in
    // either case.
    av_log_set_callback(av_log_default_callback);
    std::lock_guard<std::mutex> hold(messagesLock);
    for (const std::string& m : messages) EXPECT_EQ(m.find("deprecated"), std::string::npos) << m;
}

}  // namespace
