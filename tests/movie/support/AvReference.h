// Reference media for tests: the video packets of a file as libavformat
// demuxes them, every frame of a file decoded on one thread, a picture
// decoded by a plain libavcodec decoder, and raw frames as ffmpeg writes
// them.
#ifndef TESTS_MOVIE_SUPPORT_AVREFERENCE_H
#define TESTS_MOVIE_SUPPORT_AVREFERENCE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "tests/movie/storage/TempDir.h"

struct AvPacketCopy {
    std::vector<unsigned char> data;
    bool key = false;
};

struct AvVideo {
    int width = 0;
    int height = 0;
    int bitsPerSample = 0;
    std::vector<AvPacketCopy> packets;
};

//! The first video stream's packets, in file order.
inline AvVideo demuxVideo(const std::string& path)
{
    AvVideo video;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return video;
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream >= 0) {
            AVCodecParameters* p = format->streams[stream]->codecpar;
            video.width = p->width;
            video.height = p->height;
            video.bitsPerSample = p->bits_per_coded_sample;
            AVPacket* packet = av_packet_alloc();
            while (av_read_frame(format, packet) >= 0) {
                if (packet->stream_index == stream)
                    video.packets.push_back(
                        {std::vector<unsigned char>(packet->data, packet->data + packet->size),
                         (packet->flags & AV_PKT_FLAG_KEY) != 0});
                av_packet_unref(packet);
            }
            av_packet_free(&packet);
        }
    }
    avformat_close_input(&format);
    return video;
}

//! Every frame of the best stream of `type` in the file, decoded on one
//! thread (by the decoder named `decoder`, else the stream's own), handed to
//! `each`; the number of frames, or -1 when the file cannot be read.
inline int64_t avDecodeEach(const std::string& path, AVMediaType type, const char* decoder,
                            const std::function<void(AVFrame*)>& each)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return -1;
    avformat_find_stream_info(format, nullptr);
    int stream = av_find_best_stream(format, type, -1, -1, nullptr, 0);
    if (stream < 0) {
        avformat_close_input(&format);
        return -1;
    }
    const AVCodec* codec = decoder ? avcodec_find_decoder_by_name(decoder)
                                   : avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, format->streams[stream]->codecpar);
    context->thread_count = 1;
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int64_t count = 0;
    auto drain = [&] {
        while (avcodec_receive_frame(context, frame) == 0) {
            each(frame);
            av_frame_unref(frame);
            ++count;
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(context, packet) == 0) drain();
        av_packet_unref(packet);
    }
    avcodec_send_packet(context, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return count;
}

//! A 4:2:0 picture converted by libswscale (bilinear, same size, `scaler`
//! cached) to X, B, G, R rows of 4 x width bytes at out: top row first, or
//! bottom row first as the movie library lays frames out.
inline void avToXbgr(SwsContext*& scaler, const AVFrame* picture, uint8_t* out, bool bottomUp)
{
    const int w = picture->width, h = picture->height;
    scaler = sws_getCachedContext(scaler, w, h, AVPixelFormat(picture->format), w, h,
                                  AV_PIX_FMT_ABGR, SWS_BILINEAR, nullptr, nullptr, nullptr);
    const uint8_t* rows[4] = {picture->data[0], picture->data[1], picture->data[2]};
    int steps[4] = {picture->linesize[0], picture->linesize[1], picture->linesize[2]};
    for (int p = 0; bottomUp && p < 3; ++p) {
        int count = p == 0 ? h : (h + 1) / 2;
        rows[p] += std::ptrdiff_t(steps[p]) * (count - 1);
        steps[p] = -steps[p];
    }
    uint8_t* planes[4] = {out};
    int strides[4] = {w * 4};
    sws_scale(scaler, rows, steps, 0, h, planes, strides);
}

//! Decodes packets one by one with libavcodec and converts each picture
//! to X, B, G, R (libswscale's ABGR), top row first.
class AvPlainDecoder {
public:
    AvPlainDecoder(AVCodecID id, int width, int height, int bitsPerSample = 0)
        : _width(width), _height(height)
    {
        const AVCodec* codec = avcodec_find_decoder(id);
        _context = avcodec_alloc_context3(codec);
        _context->width = width;
        _context->height = height;
        _context->bits_per_coded_sample = bitsPerSample;
        _context->thread_count = 1;
        avcodec_open2(_context, codec, nullptr);
        _packet = av_packet_alloc();
        _frame = av_frame_alloc();
    }
    ~AvPlainDecoder()
    {
        avcodec_free_context(&_context);
        av_packet_free(&_packet);
        av_frame_free(&_frame);
        sws_freeContext(_scaler);
    }
    AvPlainDecoder(const AvPlainDecoder&) = delete;
    AvPlainDecoder& operator=(const AvPlainDecoder&) = delete;

    //! The picture, or empty when the decoder gives none.
    std::vector<unsigned char> decode(const std::vector<unsigned char>& data)
    {
        std::vector<unsigned char> out;
        if (av_new_packet(_packet, int(data.size())) < 0) return out;
        std::copy(data.begin(), data.end(), _packet->data);
        int error = avcodec_send_packet(_context, _packet);
        av_packet_unref(_packet);
        if (error < 0 || avcodec_receive_frame(_context, _frame) < 0) return out;
        _scaler = sws_getCachedContext(_scaler, _frame->width, _frame->height,
                                       AVPixelFormat(_frame->format), _width, _height,
                                       AV_PIX_FMT_ABGR, SWS_BICUBIC, nullptr, nullptr, nullptr);
        out.resize(std::size_t(_width) * _height * 4);
        uint8_t* planes[4] = {out.data(), nullptr, nullptr, nullptr};
        int strides[4] = {_width * 4, 0, 0, 0};
        sws_scale(_scaler, _frame->data, _frame->linesize, 0, _frame->height, planes, strides);
        av_frame_unref(_frame);
        return out;
    }

private:
    int _width;
    int _height;
    AVCodecContext* _context = nullptr;
    AVPacket* _packet = nullptr;
    AVFrame* _frame = nullptr;
    SwsContext* _scaler = nullptr;
};

//! Frames of `frameBytes` each from a raw file.
inline std::vector<std::vector<unsigned char>> rawFrames(const std::string& path,
                                                         std::size_t frameBytes)
{
    std::vector<unsigned char> all = readBytes(path);
    std::vector<std::vector<unsigned char>> frames;
    for (std::size_t at = 0; at + frameBytes <= all.size(); at += frameBytes)
        frames.emplace_back(all.begin() + std::ptrdiff_t(at),
                            all.begin() + std::ptrdiff_t(at + frameBytes));
    return frames;
}

#endif
