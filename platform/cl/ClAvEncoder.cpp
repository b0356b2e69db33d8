// Encoding with libavcodec after converting with libswscale.
#include "platform/cl/ClAvEncoder.h"

#include <climits>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include "platform/cl/ClAvDecoder.h"
#include "platform/cl/ClScheme.h"

namespace {

// Largest compressed "Apple Compact Video" frame: three strips of full
// codebooks and four-vector blocks, as the encoder sizes its own buffer.
long long compactVideoBound(const ClGeometry& g)
{
    // Each of the three strips is charged with all the blocks of the picture. For 320x240 that is
    // 4800 blocks, 23560 bytes a strip and 70690 bytes in all.
    long long blocks = (long long)g.width * g.height / 16;
    long long strip = 12 + 3 * 4 + 2 * 6 * 256 + 4 * (blocks + (blocks + 15) / 16) + 64;
    return 10 + 3 * strip;
}

}  // namespace

ClAvEncoder::ClAvEncoder(const ClScheme& scheme, int codecId)
    : ClCodec(scheme, Role::Compressor), _codecId(codecId)
{
    clQuietAvLog();
}

ClAvEncoder::~ClAvEncoder()
{
    closeEncoder();
}

// Resetting _encoded belongs to closing: compress reads it to tell a fresh encoder from a used
// one, and takes the next timestamp from it.
void ClAvEncoder::closeEncoder()
{
    avcodec_free_context(&_context);
    av_packet_free(&_packet);
    av_frame_free(&_frame);
    sws_freeContext(_scaler);
    _scaler = nullptr;
    _encoded = 0;
}

// Compares with the stored value before replacing it, so repeating a size or depth does not cut a
// run of difference frames short. After a real change the next frame starts a new encoder.
int ClAvEncoder::setParam(int param, int value)
{
    bool reopen = (param == CL_PARAM_WIDTH || param == CL_PARAM_HEIGHT ||
                   param == CL_PARAM_ANIMATION_DEPTH) &&
                  this->param(param, -1) != value;
    if (reopen) closeEncoder();
    return ClCodec::setParam(param, value);
}

int ClAvEncoder::paramId(const char* name)
{
    if (_codecId == AV_CODEC_ID_QTRLE && name && std::strcmp(name, CL_NAME_ANIMATION_DEPTH) == 0)
        return CL_PARAM_ANIMATION_DEPTH;
    return ClCodec::paramId(name);
}

// The formats returned are not negative, so openEncoder can take a negative answer as a failure
// already reported.
int ClAvEncoder::inputFormat()
{
    if (_codecId != AV_CODEC_ID_QTRLE) return AV_PIX_FMT_RGB24;
    switch (param(CL_PARAM_ANIMATION_DEPTH, 24)) {
        // Depth 16 means five bits for each colour in a big-endian 16-bit word.
        case 16: return AV_PIX_FMT_RGB555BE;
        case 24: return AV_PIX_FMT_RGB24;
        case 32: return AV_PIX_FMT_ARGB;
        default:
            return fail(CL_ERROR_UNSUPPORTED, "Animation depth %d cannot be compressed",
                        param(CL_PARAM_ANIMATION_DEPTH, 24));
    }
}

int ClAvEncoder::bufferBound(const ClGeometry& g)
{
    // Outside Cinepak the bound is 8 bytes a pixel plus small extras: 320x240 gives 614400 + 960 +
    // 320 + 64 = 615744.
    long long bound = _codecId == AV_CODEC_ID_CINEPAK
                          ? compactVideoBound(g)
                          : (long long)g.width * g.height * 8 + 4LL * g.height + g.width + 64;
    // At 32768x32768 the sum passes 8 thousand million, so it is worked out in 64 bits and capped
    // at the largest int.
    return bound > 0x7fffffff ? 0x7fffffff : int(bound);
}

int ClAvEncoder::openEncoder(const ClGeometry& g)
{
    // Asked first, while nothing is allocated, so a refused depth can return without closing
    // anything.
    int format = inputFormat();
    if (format < 0) return -1;
    const AVCodec* codec = avcodec_find_encoder(AVCodecID(_codecId));
    if (!codec) return fail(CL_ERROR_UNSUPPORTED, "No encoder for scheme %s", scheme().name);
    _context = avcodec_alloc_context3(codec);
    _packet = av_packet_alloc();
    _frame = av_frame_alloc();
    if (!_context || !_packet || !_frame) {
        closeEncoder();
        return fail(CL_ERROR_NO_MEMORY, "No memory for a %s encoder", scheme().name);
    }
    int rate = param(CL_PARAM_FRAME_RATE, 0);
    _context->width = g.width;
    _context->height = g.height;
    _context->pix_fmt = AVPixelFormat(format);
    // An unset, zero or negative rate becomes 25, which keeps the denominator positive.
    _context->time_base = AVRational{1, rate > 0 ? rate : 25};
    _context->thread_count = 1;
    // Key frames come only when asked for (a fresh encoder).
    _context->gop_size = INT_MAX;
    _context->keyint_min = INT_MAX;
    _frame->format = format;
    _frame->width = g.width;
    _frame->height = g.height;
    int error = avcodec_open2(_context, codec, nullptr);
    // av_frame_get_buffer needs the format and size set above. The buffer then serves each frame
    // until the encoder is closed.
    if (error >= 0) error = av_frame_get_buffer(_frame, 0);
    if (error < 0) {
        closeEncoder();
        char text[AV_ERROR_MAX_STRING_SIZE];
        av_strerror(error, text, sizeof text);
        return fail(CL_ERROR_CODEC, "Cannot open the %s encoder for %dx%d: %s", scheme().name,
                    g.width, g.height, text);
    }
    return 0;
}

int ClAvEncoder::compress(int frames, const void* source, int* size, void* destination)
{
    ClGeometry g;
    if (checkFrames(frames, false) != 0 || geometry(g) != 0) return -1;
    // An unset frame type counts as a key frame. The _encoded test spares an encoder that has not
    // coded anything yet, since its first frame is a key frame anyway.
    if (param(CL_PARAM_FRAME_TYPE, CL_FRAME_KEY) != CL_FRAME_DIFFERENCE && _encoded > 0)
        closeEncoder();
    if (!_context && openEncoder(g) != 0) return -1;
    AVPixelFormat from = g.format == CL_FORMAT_GREY ? AV_PIX_FMT_GRAY8 : AV_PIX_FMT_ABGR;
    // Returns the same scaler while the arguments match, else frees it and makes another, so the
    // result must replace _scaler. The size does not change, so point sampling is enough.
    _scaler = sws_getCachedContext(_scaler, g.width, g.height, from, g.width, g.height,
                                   _context->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr);
    // The encoder may still hold a reference to the last frame sent; writing into a shared buffer
    // would alter the picture it compares with.
    if (!_scaler || av_frame_make_writable(_frame) < 0)
        return fail(CL_ERROR_NO_MEMORY, "No memory to prepare a %s frame", scheme().name);
    const uint8_t* planes[4] = {g.topRow(static_cast<const unsigned char*>(source)), nullptr,
                                nullptr, nullptr};
    int strides[4] = {int(g.stride()), 0, 0, 0};
    sws_scale(_scaler, planes, strides, 0, g.height, _frame->data, _frame->linesize);
    // Counts up from 0 in units of time_base, so timestamps rise with each frame.
    _frame->pts = _encoded;
    int error = avcodec_send_frame(_context, _frame);
    // Expects the packet for this frame at once; an encoder that wants more input first ends in
    // the error branch.
    if (error >= 0) error = avcodec_receive_packet(_context, _packet);
    if (error < 0) {
        closeEncoder();
        char text[AV_ERROR_MAX_STRING_SIZE];
        av_strerror(error, text, sizeof text);
        return fail(CL_ERROR_CODEC, "The %s encoder failed: %s", scheme().name, text);
    }
    ++_encoded;
    int bytes = _packet->size;
    int result = checkCapacity(bytes, g);
    // Neither destination nor *size is written when the frame does not fit.
    if (result == 0) {
        std::memcpy(destination, _packet->data, std::size_t(bytes));
        *size = bytes;
    }
    av_packet_unref(_packet);
    // A frame the decoder never sees must not be built on.
    if (result != 0) closeEncoder();
    return result;
}
