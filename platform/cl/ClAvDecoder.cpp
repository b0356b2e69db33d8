// Decoding with libavcodec and converting with libswscale.
#include "platform/cl/ClAvDecoder.h"

#include <cstdint>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "platform/cl/ClRgbConverter.h"
#include "platform/cl/ClScheme.h"

namespace {

// Turns one compressed image into the caller's pixels in two stages: decodeImage sends a copied
// packet to libavcodec and takes back one frame, then convertPicture picks a route from that
// frame's pixel format to X, B, G, R or grey. The codec context, packet and frame are made by the
// first decode and kept, so a later image can build on the picture before. closeDecoder drops
// them, after a decoding error or a change of size or depth, and the next decode opens them again.
// The scaler and the two converters of our own are cached together for one pair of formats and one
// size.
bool fullChroma(int format)
{
    return format == AV_PIX_FMT_YUVJ444P || format == AV_PIX_FMT_YUV444P;
}

// The deprecated full-range formats as libswscale takes them: their plain
// forms with the range set. Handed over as they are, each picture would
// make a new scaler (the one kept names the plain form) and a warning.
AVPixelFormat plainForm(int format, bool* fullRange)
{
    static const struct {
        AVPixelFormat full, plain;
    } forms[] = {{AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUV420P}, {AV_PIX_FMT_YUVJ422P, AV_PIX_FMT_YUV422P},
                 {AV_PIX_FMT_YUVJ444P, AV_PIX_FMT_YUV444P}, {AV_PIX_FMT_YUVJ440P, AV_PIX_FMT_YUV440P},
                 {AV_PIX_FMT_YUVJ411P, AV_PIX_FMT_YUV411P}};
    for (const auto& f : forms)
        if (f.full == format) {
            *fullRange = true;
            return f.plain;
        }
    *fullRange = false;
    // Other formats pass through with the range flag off: YUVJ420P gives YUV420P and true, while
    // YUV420P gives itself and false.
    return AVPixelFormat(format);
}

SwsContext* newScaler(int width, int height, int from, int to)
{
    bool fullRange = false;
    AVPixelFormat plain = plainForm(from, &fullRange);
    // The context is filled in by options because src_range has to be set before sws_init_context
    // builds the conversion. Source and destination sizes are equal, so only the pixel format
    // changes.
    SwsContext* scaler = sws_alloc_context();
    if (!scaler) return nullptr;
    bool set = av_opt_set_int(scaler, "srcw", width, 0) >= 0 &&
               av_opt_set_int(scaler, "srch", height, 0) >= 0 &&
               av_opt_set_int(scaler, "dstw", width, 0) >= 0 &&
               av_opt_set_int(scaler, "dsth", height, 0) >= 0 &&
               av_opt_set_int(scaler, "src_format", plain, 0) >= 0 &&
               av_opt_set_int(scaler, "dst_format", to, 0) >= 0 &&
               av_opt_set_int(scaler, "sws_flags", SWS_BICUBIC, 0) >= 0 &&
               av_opt_set_int(scaler, "src_range", fullRange, 0) >= 0;
    if (!set || sws_init_context(scaler, nullptr, nullptr) < 0) {
        sws_freeContext(scaler);
        return nullptr;
    }
    return scaler;
}

// One row of X, B, G, R pixels from planar rows; X is opaque, as libswscale
// writes it.
void packRow(const uint8_t* g, const uint8_t* b, const uint8_t* r, unsigned char* out, int width)
{
    for (int x = 0; x < width; ++x) {
        // X sits in the low byte and R in the high one, which is X, B, G, R in memory on a
        // little-endian machine: b = 0x10, g = 0x20, r = 0x30 give 0x302010FF, stored as FF 10 20
        // 30.
        uint32_t pixel = 0xFFu | uint32_t(b[x]) << 8 | uint32_t(g[x]) << 16 | uint32_t(r[x]) << 24;
        std::memcpy(out + 4 * x, &pixel, 4);
    }
}

}  // namespace

void clQuietAvLog()
{
    // The log level belongs to the whole process, so the flag lets codecs made on several threads
    // set it a single time.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// Opens nothing yet, since the size comes later through parameters. A codec id without a decoder
// is therefore reported by the first decode.
ClAvDecoder::ClAvDecoder(const ClScheme& scheme, int codecId)
    : ClCodec(scheme, Role::Decompressor), _codecId(codecId)
{
    clQuietAvLog();
}

ClAvDecoder::~ClAvDecoder()
{
    closeDecoder();
}

// Works from a half-opened state too, as the libav free calls accept null. They also null the
// pointers they are given, which lets decodeImage take a null _context to mean closed;
// sws_freeContext does not, so _scaler is cleared by hand.
void ClAvDecoder::closeDecoder()
{
    avcodec_free_context(&_context);
    av_packet_free(&_packet);
    av_frame_free(&_frame);
    sws_freeContext(_scaler);
    _scaler = nullptr;
    _scalerFrom = -1;
}

// The new value is compared before the base stores it. Setting the same width twice keeps the
// decoder and its last picture, so a run of difference frames goes on; a parameter not set yet
// reads as -1 and counts as changed.
int ClAvDecoder::setParam(int param, int value)
{
    // A decoder opened for another size or depth starts again.
    bool reopen = (param == CL_PARAM_WIDTH || param == CL_PARAM_HEIGHT ||
                   param == CL_PARAM_ANIMATION_DEPTH) &&
                  this->param(param, -1) != value;
    if (reopen) closeDecoder();
    return ClCodec::setParam(param, value);
}

int ClAvDecoder::paramId(const char* name)
{
    // The depth is known by name for this codec id alone; for others the base reports an unknown
    // name. The null test has to come before strcmp.
    if (_codecId == AV_CODEC_ID_QTRLE && name && std::strcmp(name, CL_NAME_ANIMATION_DEPTH) == 0)
        return CL_PARAM_ANIMATION_DEPTH;
    return ClCodec::paramId(name);
}

// Ends with either an opened decoder or a null _context, because each failure after the
// allocations goes through closeDecoder.
int ClAvDecoder::openDecoder(const ClGeometry& g)
{
    const AVCodec* codec = avcodec_find_decoder(AVCodecID(_codecId));
    if (!codec) return fail(CL_ERROR_UNSUPPORTED, "No decoder for scheme %s", scheme().name);
    _context = avcodec_alloc_context3(codec);
    _packet = av_packet_alloc();
    _frame = av_frame_alloc();
    if (!_context || !_packet || !_frame) {
        closeDecoder();
        return fail(CL_ERROR_NO_MEMORY, "No memory for a %s decoder", scheme().name);
    }
    _context->width = g.width;
    _context->height = g.height;
    // Frame threading would hold pictures back, while decodeImage wants each picture straight
    // after its packet.
    _context->thread_count = 1;
    // No container supplies the depth here, so it comes from the parameter, or 24 when unset. It
    // must be in place before avcodec_open2, where the decoder settles its pixel format.
    if (_codecId == AV_CODEC_ID_QTRLE)
        _context->bits_per_coded_sample = param(CL_PARAM_ANIMATION_DEPTH, 24);
    int error = avcodec_open2(_context, codec, nullptr);
    if (error < 0) {
        closeDecoder();
        char text[AV_ERROR_MAX_STRING_SIZE];
        av_strerror(error, text, sizeof text);
        return fail(CL_ERROR_CODEC, "Cannot open the %s decoder: %s", scheme().name, text);
    }
    return 0;
}

int ClAvDecoder::decompress(int frames, int size, const void* source, void* destination)
{
    ClGeometry g;
    if (checkFrames(frames, false) != 0 || geometry(g) != 0) return -1;
    return decodeImage(static_cast<const unsigned char*>(source), size, g,
                       static_cast<unsigned char*>(destination));
}

int ClAvDecoder::decodeImage(const unsigned char* source, int size, const ClGeometry& g,
                             unsigned char* destination)
{
    // Refused before the decoder is touched, so an empty frame leaves the last picture in place
    // for the next difference frame.
    if (size <= 0) return fail(CL_ERROR_BAD_DATA, "Empty %s frame", scheme().name);
    if (!_context && openDecoder(g) != 0) return -1;
    // A packet of our own carries the zero padding the decoders read into.
    if (av_new_packet(_packet, size) < 0)
        return fail(CL_ERROR_NO_MEMORY, "No memory for a frame of %d bytes", size);
    std::memcpy(_packet->data, source, std::size_t(size));
    _packet->flags = AV_PKT_FLAG_KEY;
    int error = avcodec_send_packet(_context, _packet);
    // The decoder takes its own reference to the data if it needs it, so the packet is emptied
    // here, ahead of the error check, and no path leaks it.
    av_packet_unref(_packet);
    // One packet must yield one picture at once. A decoder asking for more input answers with a
    // negative code too, and that counts as a failure.
    if (error >= 0) error = avcodec_receive_frame(_context, _frame);
    if (error < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE];
        av_strerror(error, text, sizeof text);
        // The decoder may be left mid-stream: start it again for the next frame.
        closeDecoder();
        return fail(CL_ERROR_BAD_DATA, "Cannot decode the %s frame: %s", scheme().name, text);
    }
    // The conversion reads g.width by g.height pixels, so a 160x120 picture under a 320x240
    // geometry would be read past its planes.
    if (_frame->width != g.width || _frame->height != g.height) {
        // Copied first, because av_frame_unref resets the fields the message needs.
        int w = _frame->width;
        int h = _frame->height;
        av_frame_unref(_frame);
        return fail(CL_ERROR_BAD_DATA, "Decoded picture is %dx%d, not %dx%d", w, h, g.width,
                    g.height);
    }
    if (!convertPicture(g, destination)) {
        av_frame_unref(_frame);
        return fail(CL_ERROR_UNSUPPORTED, "Cannot convert %s pictures", scheme().name);
    }
    av_frame_unref(_frame);
    return 0;
}

bool ClAvDecoder::prepareScaler(const ClGeometry& g, int from, int to)
{
    // The key is the frame's own format, not its plain form, so YUVJ420P and YUV420P never share a
    // scaler although both are set up as YUV420P.
    if (_scaler && _scalerFrom == from && _scalerTo == to && _scalerWidth == g.width &&
        _scalerHeight == g.height)
        return true;
    sws_freeContext(_scaler);
    _scaler = newScaler(g.width, g.height, from, to);
    // With _scaler null the old key no longer matches anything, and the next picture tries again.
    if (!_scaler) return false;
    _scalerFrom = from;
    _scalerTo = to;
    _scalerWidth = g.width;
    _scalerHeight = g.height;
    bool fullRange = false;
    int plain = plainForm(from, &fullRange);
    bool colour = to != AV_PIX_FMT_GRAY8;
    // Prepared again with each new scaler, so both follow the same formats and size. For grey
    // output they get null in place of the scaler.
    _yuv.prepare(colour ? _scaler : nullptr, plain, g.width, g.height);
    _yuv444.prepare(colour ? _scaler : nullptr, plain, g.width, g.height);
    return true;
}

bool ClAvDecoder::convertPicture(const ClGeometry& g, unsigned char* destination)
{
    int from = _frame->format;
    bool grey = g.format == CL_FORMAT_GREY;
    unsigned char* top = g.topRow(destination);
    // RGB pictures that clRgbCovers accepts need no scaler at all; grey output does not take this
    // way.
    if (!grey && clRgbCovers(from))
        return clConvertRgb(from, _frame->data[0], _frame->linesize[0], g.width, g.height, top,
                            g.stride());
    // For colour, YUV420P goes straight to packed ABGR and YUV444P to planar GBRP, packed
    // afterwards; for grey both go to GRAY8.
    int to = grey ? AV_PIX_FMT_GRAY8 : fullChroma(from) ? AV_PIX_FMT_GBRP : AV_PIX_FMT_ABGR;
    if (!prepareScaler(g, from, to)) return false;
    const uint8_t* planes[3] = {_frame->data[0], _frame->data[1], _frame->data[2]};
    const int steps[3] = {_frame->linesize[0], _frame->linesize[1], _frame->linesize[2]};
    if (_yuv.ready())
        _yuv.convert(planes, steps, top, g.stride());
    else if (_yuv444.ready())
        _yuv444.convert(planes, steps, top, g.stride());
    else if (to == AV_PIX_FMT_GBRP)
        scaleThroughPlanes(g, destination);
    else
        scaleThroughRows(g, destination);
    return true;
}

void ClAvDecoder::scaleThroughRows(const ClGeometry& g, unsigned char* destination)
{
    unsigned char* top = g.topRow(destination);
    std::size_t rowBytes = std::size_t(g.rowBytes());
    // libswscale's packed converters (from 24-bit and 15-bit RGB) write a
    // byte past a row's end: they write into rows of our own with room
    // after each, which are then copied into the caller's frame.
    int rowStride = int((rowBytes + 64 + 63) & ~std::size_t(63));
    // The stride is the row plus at least 64 bytes, rounded up to a multiple of 64: 1280 bytes
    // give 1344, and 1284 give 1408. The vector is kept between pictures, so a steady size does
    // not allocate again.
    _scratch.resize(std::size_t(rowStride) * std::size_t(g.height));
    uint8_t* rows[4] = {_scratch.data(), nullptr, nullptr, nullptr};
    int strides[4] = {rowStride, 0, 0, 0};
    sws_scale(_scaler, _frame->data, _frame->linesize, 0, g.height, rows, strides);
    // Copies rowBytes alone, leaving the spill after each row behind. The signed offset also
    // allows a stride that steps backwards.
    for (int y = 0; y < g.height; ++y)
        std::memcpy(top + std::ptrdiff_t(y) * g.stride(),
                    _scratch.data() + std::size_t(y) * rowStride, rowBytes);
}

void ClAvDecoder::scaleThroughPlanes(const ClGeometry& g, unsigned char* destination)
{
    // libswscale has no fast path from 4:4:4 to a packed layout; its planar
    // one gives the same bytes in about half the time, and packing is cheap.
    unsigned char* top = g.topRow(destination);
    // Rounds the row up to a multiple of 64: a width of 100 gives 128.
    int planeStride = (g.width + 63) & ~63;
    size_t planeBytes = size_t(planeStride) * size_t(g.height);
    _scratch.resize(3 * planeBytes);
    // GBRP stores its planes in the order G, B, R, which is also the order of packRow's arguments;
    // swapping either one alone would swap colours.
    uint8_t* planes[4] = {_scratch.data(), _scratch.data() + planeBytes,
                          _scratch.data() + 2 * planeBytes, nullptr};
    int planeStrides[4] = {planeStride, planeStride, planeStride, 0};
    sws_scale(_scaler, _frame->data, _frame->linesize, 0, g.height, planes, planeStrides);
    for (int y = 0; y < g.height; ++y) {
        size_t at = size_t(y) * size_t(planeStride);
        packRow(planes[0] + at, planes[1] + at, planes[2] + at, top + std::ptrdiff_t(y) * g.stride(),
                g.width);
    }
}
