// Runs of the MPEG-1 video decoder over the bytes its caller reads for it.
#include "platform/cl/ClMpegVideoDecoder.h"

#include <algorithm>
#include <chrono>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include "platform/cl/ClAvDecoder.h"
#include "platform/cl/ClMpegProbe.h"
#include "platform/cl/ClMpegSystem.h"
#include "platform/cl/ClRingBuffer.h"

namespace {

// Turns file bytes, brought through a ring in pieces the caller is told to read, into one
// converted picture per run. Setting the frame or mode marks a run fresh; the next getParam or
// decompress plans it in startRun, which may end it at once, go on from the codec's present state
// or restart at an earlier picture. decompress moves the ring's bytes to the feed, splitUnits cuts
// them at start codes, decodeUnit indexes each new picture and may decode it, and receive passes
// the target to output. readHeader must succeed before any run.
constexpr int kChunk = 64 * 1024;
constexpr int kRingSize = 256 * 1024;

bool isStart(const std::vector<unsigned char>& b, std::size_t i)
{
    return b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 1;
}

// The first start code at or after `from` with its code byte inside `b`,
// else b.size(): the 01 bytes are found with memchr, which is many times
// faster than looking at every byte.
std::size_t nextStart(const std::vector<unsigned char>& b, std::size_t from)
{
    const unsigned char* data = b.data();
    std::size_t end = b.size();
    // The search looks for the third byte of the prefix, hence the 2, and stops one byte early so
    // that the code byte is present. In 00 00 01 b3 from 0 it finds the 01 at 2 and returns 0.
    for (std::size_t at = from + 2; at + 1 < end;) {
        const void* one = std::memchr(data + at, 1, end - 1 - at);
        if (!one) break;
        at = std::size_t(static_cast<const unsigned char*>(one) - data);
        if (data[at - 1] == 0 && data[at - 2] == 0) return at - 2;
        ++at;
    }
    return end;
}

// Slice codes are not among these, so a picture's slices stay in its unit.
bool endsUnit(int code)
{
    return code == CL_MPEG_PICTURE || code == CL_MPEG_SEQUENCE || code == CL_MPEG_GOP ||
           code == CL_MPEG_SEQUENCE_END;
}

}  // namespace

ClMpegVideoDecoder::ClMpegVideoDecoder(const ClScheme& scheme)
    : ClCodec(scheme, Role::Decompressor)
{
    clQuietAvLog();
}

ClMpegVideoDecoder::~ClMpegVideoDecoder()
{
    // These calls accept null, so a decoder whose readHeader failed or never ran is freed the same
    // way.
    avcodec_free_context(&_context);
    av_packet_free(&_packet);
    av_buffer_unref(&_packetData);
    av_frame_free(&_frame);
    av_frame_free(&_last);
    sws_freeContext(_scaler);
}

int ClMpegVideoDecoder::setParam(int param, int value)
{
    // Setting the same value again also starts a run. Planning waits for the next call, so a frame
    // and a mode set one after the other are planned together.
    if (param == CL_PARAM_MPEG_FIRST_FRAME || param == CL_PARAM_MPEG_MODE) _runFresh = true;
    if (param == CL_PARAM_MPEG_FIRST_FRAME) _target = value;
    if (param == CL_PARAM_MPEG_MODE) _mode = value;
    return ClCodec::setParam(param, value);
}

int ClMpegVideoDecoder::getParam(int param, int* value)
{
    // Planning comes before any answer, because a restart moves the offset to read from and clears
    // the done and end flags.
    if (_header && _runFresh) startRun();
    switch (param) {
    // The low 32 bits go out: offset 3000000000 reads as -1294967296, and a cast to unsigned
    // restores it.
    case CL_PARAM_MPEG_OFFSET:
        *value = _header ? int(uint32_t(_feed->cursor())) : 0;
        return 0;
    // A search that ran dry leaves at most 5 bytes after _scan. A gap of more than 8 means an
    // earlier run stopped at its frame with bytes unsearched, and those are used before more are
    // asked for.
    case CL_PARAM_MPEG_WANTED: {
        // Bytes not searched yet may already hold the pictures wanted.
        bool idle = !_header || _done || _end || _repeat || _mode == CL_MPEG_MODE_QUERY ||
                    _feed->bytes().size() > _scan + 8;
        std::size_t room = ring() ? ring()->size() - 1 - ring()->filled() : 0;
        // The amount is remembered: decompress takes a request answered with no bytes as the end
        // of the file.
        _asked = idle ? 0 : int(std::min<std::size_t>(kChunk, room));
        *value = _asked;
        return 0;
    }
    case CL_PARAM_FRAME_TYPE: {
        int c = _index.codingOf(_target);
        *value = c >= 0 ? _index.at(c).type : 0;
        return 0;
    }
    case CL_PARAM_MPEG_ESTIMATE:
        *value = estimate(_target);
        return 0;
    case CL_PARAM_MPEG_DONE:
        *value = _done;
        return 0;
    case CL_PARAM_MPEG_END:
        *value = _end;
        return 0;
    case CL_PARAM_FRAME_COUNT:
        *value = _index.count();
        return 0;
    default:
        return ClCodec::getParam(param, value);
    }
}

int ClMpegVideoDecoder::readHeader(int size, const void* bytes)
{
    auto* p = static_cast<const unsigned char*>(bytes);
    std::string error;
    std::vector<unsigned char> es = clMpegFirstStream(p, std::size_t(size), true, &error);
    if (!error.empty()) return fail(CL_ERROR_BAD_DATA, "%s", error.c_str());
    std::size_t at = 0;
    while (at + 4 <= es.size() && !clMpegIsCode(es.data() + at, CL_MPEG_SEQUENCE)) ++at;
    if (at + 4 > es.size() || !clMpegReadSequence(es.data() + at, es.size() - at, &_sequence))
        return fail(CL_ERROR_BAD_DATA, "No MPEG-1 video sequence header in the first %d bytes", size);
    // The header is kept up to the next start code, to be put before the first picture sent after
    // a restart.
    std::size_t end = at + 4;
    while (end + 3 < es.size() && !isStart(es, end)) ++end;
    _sequenceHeader.assign(es.begin() + long(at), es.begin() + long(end));
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MPEG1VIDEO);
    _context = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!_context) return fail(CL_ERROR_CODEC, "No MPEG-1 video decoder");
    // With frame threads the codec would give each picture several packets late.
    _context->thread_count = 1;
    if (avcodec_open2(_context, codec, nullptr) < 0)
        return fail(CL_ERROR_CODEC, "Cannot open the MPEG-1 video decoder");
    _packet = av_packet_alloc();
    _frame = av_frame_alloc();
    _last = av_frame_alloc();
    if (!_packet || !_frame || !_last) return fail(CL_ERROR_NO_MEMORY, "No memory for decoding");
    _feed = std::make_unique<ClMpegFeed>(clMpegIsCode(p, CL_MPEG_PACK), true);
    _header = true;
    ClCodec::setParam(CL_PARAM_WIDTH, _sequence.width);
    ClCodec::setParam(CL_PARAM_HEIGHT, _sequence.height);
    ClCodec::setParam(CL_PARAM_MPEG_RATE, clFloatParam(_sequence.frameRate));
    ClCodec::setParam(CL_PARAM_MPEG_PIXEL_ASPECT, clFloatParam(_sequence.pixelAspect));
    ClCodec::setParam(CL_PARAM_BUFFER_SIZE, kRingSize);
    return 0;
}

void ClMpegVideoDecoder::startRun()
{
    _runFresh = false;
    _done = _end = _repeat = false;
    if (_mode == CL_MPEG_MODE_QUERY) return;
    if (_mode == CL_MPEG_MODE_INDEX) {
        _done = _target >= 0 && _index.codingOf(_target) >= 0;
        _end = !_done && (_target < 0 || _drained);
        return;
    }
    // With no frame output yet, _lastOut is -1 and a target of -1 would match it; the test of
    // data[0] rules that out.
    if (_target == _lastOut && _last->data[0]) {
        _repeat = true;
        return;
    }
    if (_target < 0) {
        _end = true;
        return;
    }
    int c = _index.codingOf(_target);
    if (c >= 0) {
        int s = _index.restartFor(c);
        // The codec cannot reach the target going forward if its state is lost or lacks pictures,
        // if the target lies before the last restart, or if it was already shown or skipped.
        bool behind = _drained || _codecBehind || c < _restartCoding || _target <= _lastShown ||
                      _skipped.count(_target) != 0;
        if (behind || (_mode == 0 && s > _nextCoding)) restartAt(s);
        return;
    }
    if (_drained) {
        _end = true;  // beyond every picture of the stream
        return;
    }
    if ((_mode == 0 || _codecBehind) && _index.count() > 0) {
        int s = _index.restartFor(_index.count() - 1);
        if (s > _nextCoding || _codecBehind) restartAt(s);
    }
}

void ClMpegVideoDecoder::restartAt(int coding)
{
    // Everything tied to the old place in the stream is reset together, or old references and
    // half-gathered bytes would mix with the new ones. The index and _last stay, so known pictures
    // are still found and the last frame can be repeated.
    const ClMpegPicture& p = _index.at(coding);
    _feed->restart(p.unit, p.firstByte);
    avcodec_flush_buffers(_context);
    _nextCoding = coding;
    _restartCoding = coding;
    _lastShown = -1;
    _drained = false;
    _codecBehind = false;
    _needSequence = true;
    _skipped.clear();
    _scan = 0;
    _unit = Unit();
    _unitHasPicture = false;
}

int ClMpegVideoDecoder::estimate(int frame)
{
    int c = _index.codingOf(frame);
    int pictures = 1;
    if (frame == _lastOut) {
        pictures = 0;  // given again without decoding
    } else if (c < 0) {
        // For a picture not indexed, the display distance stands in for the work: frame 50 after
        // 20 was shown counts as 30 pictures.
        pictures = std::max(1, frame - std::max(_lastShown, 0));
    } else {
        int s = _index.restartFor(c);
        // These conditions mirror those in startRun for an exact run; a change to one belongs in
        // the other.
        bool onTheWay = !_drained && !_codecBehind && c >= _restartCoding && frame > _lastShown &&
                        s <= _nextCoding && _skipped.count(frame) == 0;
        int from = onTheWay ? _nextCoding : s;
        pictures = 0;
        // Counts the anchors on the way and the target. In coding order I P B B P B B, reaching
        // index 5 from 0 takes pictures 0, 1, 4 and 5; at a mean of 2.5 ms that gives 10.
        for (int i = from; i <= c; ++i)
            if (_index.isAnchor(i) || i == c) ++pictures;
        pictures = std::max(pictures, 1);
    }
    double mean = _decoded > 0 ? _decodeMs / _decoded : 1.0;
    return std::max(1, int(pictures * mean + 0.5));
}

int ClMpegVideoDecoder::decompress(int, int, const void*, void* destination)
{
    if (!_header) return fail(CL_ERROR_BAD_PARAM, "No MPEG-1 stream header was read");
    if (_runFresh) startRun();
    if (_mode == CL_MPEG_MODE_QUERY || _end || _done) return 0;
    if (_repeat) {
        _done = true;
        return output(_last, destination);
    }
    std::size_t arrived = ring() ? ring()->filled() : 0;
    // The buffer only grows, so `arrived`, not its size, tells how many bytes are new.
    if (_incoming.size() < arrived) _incoming.resize(arrived);
    if (arrived > 0) ring()->take(_incoming.data(), arrived);
    std::string error;
    if (!_feed->push(_incoming.data(), arrived, &error))
        return fail(CL_ERROR_BAD_DATA, "%s", error.c_str());
    // Nothing arriving means the end only if bytes were asked for; a call made to search leftover
    // bytes must not end the stream.
    bool eof = (_asked > 0 && arrived == 0) || _feed->ended();
    _asked = 0;
    if (splitUnits(eof, destination) != 0) return -1;
    if (!eof || _done) return 0;
    // The stream's end: the pictures still held come out.
    if (_mode != CL_MPEG_MODE_INDEX) {
        // A null packet makes the codec give up the pictures it holds back for reordering.
        avcodec_send_packet(_context, nullptr);
        if (receive(destination) != 0) return -1;
    }
    // After draining, the codec takes no packets until it is flushed. The flush drops its
    // references, so _drained makes the next decoding run restart.
    avcodec_flush_buffers(_context);
    _drained = true;
    if (!_done) _end = true;
    return 0;
}

int ClMpegVideoDecoder::splitUnits(bool final, void* destination)
{
    // A unit starts at byte 0 of the feed, since the finished one before it is consumed first.
    // Sequence and GOP headers thus travel with the picture after them, and a picture comes out
    // once the next closing code is seen.
    while (!_done) {
        const std::vector<unsigned char>& b = _feed->bytes();
        std::size_t i = nextStart(b, _scan);
        if (i + 3 >= b.size()) {
            // The last 3 bytes are searched again, since a start code may be split between two
            // deliveries.
            _scan = b.size() > 3 ? b.size() - 3 : 0;
            break;
        }
        int code = b[i + 3];
        if (endsUnit(code) && _unitHasPicture) {
            _unit.end = i;
            if (decodeUnit(_unit, _nextCoding++, destination) != 0) return -1;
            // The closing code itself is not consumed: the next pass finds it at 0 as the start of
            // the new unit.
            _feed->consume(i);
            _scan = 0;
            _unit = Unit();
            _unitHasPicture = false;
            continue;
        }
        if (code == CL_MPEG_PICTURE) {
            if (i + 5 >= b.size()) {
                _scan = i;
                break;
            }
            // Ten bits of temporal reference, then three of type: bytes 00 97 give reference 2 and
            // type 2, a P picture.
            _unit.temporalReference = (b[i + 4] << 2) | (b[i + 5] >> 6);
            _unit.type = (b[i + 5] >> 3) & 7;
            _unitHasPicture = true;
        }
        if (code == CL_MPEG_GOP && !_unitHasPicture) _unit.gop = true;
        _scan = i + 4;
    }
    // No later start code closes the stream's last picture, so the end of the bytes does.
    if (final && !_done && _unitHasPicture) {
        _unit.end = _feed->bytes().size();
        if (decodeUnit(_unit, _nextCoding++, destination) != 0) return -1;
        _feed->consume(_unit.end);
        _scan = 0;
        _unit = Unit();
        _unitHasPicture = false;
    }
    return 0;
}

int ClMpegVideoDecoder::decodeUnit(const Unit& unit, int coding, void* destination)
{
    // A picture met again after a restart has a coding index below the count and must not be added
    // twice.
    if (coding == _index.count())
        _index.add(unit.type, unit.temporalReference, unit.gop, _feed->fileOffset(0),
                   _feed->unitOffset(0));
    if (coding >= _index.count()) return fail(CL_ERROR_BAD_DATA, "MPEG-1 pictures out of step");
    if (_mode == CL_MPEG_MODE_INDEX) {
        // The codec misses this picture, so later ones could lack their references; the next
        // decoding run has to restart.
        _codecBehind = true;
        _done = _index.codingOf(_target) >= 0;
        return 0;
    }
    const ClMpegPicture& picture = _index.at(coding);
    // No picture refers to a B picture, so exact mode drops those it was not asked for. They are
    // noted because their bytes have gone by: asking for one later needs a restart.
    if (_mode == 0 && !_index.isAnchor(coding) && picture.display != _target) {
        _skipped.insert(picture.display);
        return 0;
    }
    const std::vector<unsigned char>& b = _feed->bytes();
    bool addSequence = _needSequence && !clMpegIsCode(b.data() + unit.start, CL_MPEG_SEQUENCE);
    std::size_t size = unit.end - unit.start + (addSequence ? _sequenceHeader.size() : 0);
    // One buffer serves picture after picture (the decoder is done with a
    // picture before the next comes): no allocation, no fresh pages.
    std::size_t room = size + AV_INPUT_BUFFER_PADDING_SIZE;
    // If the codec still holds the old buffer, writing into it would spoil its data, so a new one
    // is taken. The extra half lets somewhat larger pictures fit without another allocation.
    if (!_packetData || std::size_t(_packetData->size) < room ||
        !av_buffer_is_writable(_packetData)) {
        av_buffer_unref(&_packetData);
        _packetData = av_buffer_alloc(room + room / 2);
        if (!_packetData) return fail(CL_ERROR_NO_MEMORY, "No memory for an MPEG-1 picture");
    }
    // The packet gets its own reference, so unreferencing it after sending leaves the buffer here
    // for the next picture.
    _packet->buf = av_buffer_ref(_packetData);
    if (!_packet->buf) return fail(CL_ERROR_NO_MEMORY, "No memory for an MPEG-1 picture");
    _packet->data = _packetData->data;
    _packet->size = int(size);
    // libavcodec may read past the end of the data and needs zeroed padding there.
    std::memset(_packet->data + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    unsigned char* out = _packet->data;
    if (addSequence) {
        std::memcpy(out, _sequenceHeader.data(), _sequenceHeader.size());
        out += _sequenceHeader.size();
    }
    std::memcpy(out, b.data() + unit.start, unit.end - unit.start);
    // The display number rides through the codec's reordering as the time stamp, and receive reads
    // it back.
    _packet->pts = picture.display;
    _needSequence = false;
    // The time includes the target's conversion inside receive, so the mean used by estimate
    // covers it too.
    auto started = std::chrono::steady_clock::now();
    int sent = avcodec_send_packet(_context, _packet);
    av_packet_unref(_packet);
    int result = sent < 0 && sent != AVERROR(EAGAIN) ? 0 : receive(destination);
    _decodeMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                     .count();
    ++_decoded;
    // A damaged picture is passed over; the pictures after it decode.
    return result;
}

int ClMpegVideoDecoder::receive(void* destination)
{
    while (avcodec_receive_frame(_context, _frame) == 0) {
        int display = int(_frame->pts);
        _lastShown = std::max(_lastShown, display);
        if (display == _target && !_done && _mode != CL_MPEG_MODE_QUERY) {
            // Moving a reference overwrites the destination without freeing it, so the old picture
            // is released first. _last then keeps the new one for a repeated request.
            av_frame_unref(_last);
            av_frame_move_ref(_last, _frame);
            _lastOut = display;
            _done = true;
            if (output(_last, destination) != 0) return -1;
        }
        av_frame_unref(_frame);
    }
    return 0;
}

int ClMpegVideoDecoder::output(AVFrame* frame, void* destination)
{
    int w = _sequence.width, h = _sequence.height;
    if (frame->width != w || frame->height != h)
        return fail(CL_ERROR_BAD_DATA, "MPEG-1 picture of %dx%d in a %dx%d stream", frame->width,
                    frame->height, w, h);
    SwsContext* scaler = sws_getCachedContext(_scaler, w, h, AVPixelFormat(frame->format), w, h,
                                              AV_PIX_FMT_ABGR, SWS_BILINEAR, nullptr, nullptr,
                                              nullptr);
    // On a change of format the old context was already freed by the call, so the pointer is
    // cleared to keep the destructor from freeing it again.
    if (!scaler) {
        _scaler = nullptr;
        return fail(CL_ERROR_CODEC, "Cannot convert MPEG-1 pictures");
    }
    // The converter gives libswscale's pixels many times faster; it is set
    // up again whenever the scaler is made anew.
    if (scaler != _scaler || frame->format != _convertedFormat) {
        _scaler = scaler;
        _convertedFormat = frame->format;
        _converter.prepare(_scaler, frame->format, w, h);
    }
    // Bottom row first: the picture's rows go in last first, and the frame
    // is written in memory order (libswscale's packed writers are fastest,
    // and stay within the frame, that way).
    const uint8_t* planes[4] = {};
    int steps[4] = {};
    for (int p = 0; p < 3; ++p) {
        int rows = p == 0 ? h : (h + 1) / 2;
        // Each plane starts at its last row and steps backwards. For a height of 5, luma starts at
        // row 4 and chroma, with 3 rows, at row 2.
        planes[p] = frame->data[p] + std::ptrdiff_t(frame->linesize[p]) * (rows - 1);
        steps[p] = -frame->linesize[p];
    }
    uint8_t* out[4] = {static_cast<uint8_t*>(destination)};
    int strides[4] = {w * 4};
    if (_converter.ready()) {
        _converter.convert(planes, steps, out[0], strides[0]);
        return 0;
    }
    sws_scale(_scaler, planes, steps, 0, h, out, strides);
    // libswscale leaves the last column of an odd width unwritten: it
    // repeats the one before rather than show what the frame held.
    if (w > 1 && (w & 1)) {
        // For a width of 5, bytes 12 to 15 of each row are copied to 16 to 19.
        for (int row = 0; row < h; ++row) {
            uint8_t* end = out[0] + std::ptrdiff_t(strides[0]) * row + std::ptrdiff_t(w - 1) * 4;
            std::memcpy(end, end - 4, 4);
        }
    }
    return 0;
}
