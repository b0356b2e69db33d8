// Runs of sample frames decoded from an MPEG-1 audio stream.
#include "platform/cl/ClMpegAudioDecoder.h"

#include <algorithm>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "platform/cl/ClAvDecoder.h"
#include "platform/cl/ClMpegProbe.h"
#include "platform/cl/ClMpegSystem.h"
#include "platform/cl/ClRingBuffer.h"

namespace {

// Decodes or indexes a run of sample frames over as many decompress() calls as its bytes take to
// arrive. The caller asks getParam() for the file offset and the number of bytes wanted, puts them
// in the ring and calls decompress(), until the run is done or the stream ends. Ring bytes go
// through _feed, which yields the elementary stream; whole audio frames are cut from it, entered
// in _frames when first met, decoded into _cache and handed out by deliver(). A new run begins
// lazily in startRun(), which picks between reading on, reusing the cached frame and restarting at
// an indexed one.
constexpr int kRingSize = 64 * 1024;
constexpr int kChunk = 16 * 1024;
constexpr std::size_t kBacklog = 4096;

const char* decoderName(int layer)
{
    return layer == 1 ? "mp1" : layer == 2 ? "mp2" : "mp3";
}

}  // namespace

ClMpegAudioDecoder::ClMpegAudioDecoder(const ClScheme& scheme)
    : ClCodec(scheme, Role::Decompressor)
{
    clQuietAvLog();
}

ClMpegAudioDecoder::~ClMpegAudioDecoder()
{
    // The free functions accept null, so this also cleans up after a readHeader() that failed
    // halfway or was not called.
    avcodec_free_context(&_context);
    av_packet_free(&_packet);
    av_frame_free(&_frame);
}

int ClMpegAudioDecoder::setParam(int param, int value)
{
    // Only marks the run as new; both values can be set before the next getParam() or decompress()
    // reads them together.
    if (param == CL_PARAM_MPEG_FIRST_FRAME || param == CL_PARAM_MPEG_LAST_FRAME) _runFresh = true;
    return ClCodec::setParam(param, value);
}

int ClMpegAudioDecoder::getParam(int param, int* value)
{
    // A new run may move the feed to another place in the file, so it has to begin before the
    // offset and the wanted count are given out.
    if (_header && _runFresh) startRun();
    switch (param) {
    case CL_PARAM_MPEG_OFFSET:
        *value = _header ? int(uint32_t(_feed->cursor())) : 0;
        return 0;
    case CL_PARAM_MPEG_WANTED: {
        // One byte of the ring is always left out of the room offered.
        std::size_t room = ring() ? ring()->size() - 1 - ring()->filled() : 0;
        // A backlog this long holds a whole frame.
        bool idle = !_header || _done || _end || _feed->bytes().size() >= kBacklog;
        // Remembered because decompress() reads "bytes were asked for and none came" as the end of
        // the file.
        _asked = idle ? 0 : int(std::min<std::size_t>(kChunk, room));
        *value = _asked;
        return 0;
    }
    case CL_PARAM_MPEG_DONE:
        *value = _done;
        return 0;
    case CL_PARAM_MPEG_END:
        *value = _end;
        return 0;
    // Counts sample frames indexed so far, not those of the whole stream: 100 layer II frames give
    // 115200.
    case CL_PARAM_FRAME_COUNT:
        *value = int(std::min<int64_t>(known(), 0x7fffffff));
        return 0;
    default:
        return ClCodec::getParam(param, value);
    }
}

int ClMpegAudioDecoder::readHeader(int size, const void* bytes)
{
    auto* p = static_cast<const unsigned char*>(bytes);
    std::string error;
    std::vector<unsigned char> es = clMpegFirstStream(p, std::size_t(size), false, &error);
    if (!error.empty()) return fail(CL_ERROR_BAD_DATA, "%s", error.c_str());
    std::size_t at = 0;
    while (at + 4 <= es.size() && !clMpegReadAudioFrame(es.data() + at, es.size() - at, &_format))
        ++at;
    if (at + 4 > es.size())
        return fail(CL_ERROR_BAD_DATA, "No MPEG-1 audio frame in the first %d bytes", size);
    const AVCodec* codec = avcodec_find_decoder_by_name(decoderName(_format.layer));
    _context = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!_context || avcodec_open2(_context, codec, nullptr) < 0)
        return fail(CL_ERROR_CODEC, "Cannot open the MPEG-1 audio decoder");
    _packet = av_packet_alloc();
    _frame = av_frame_alloc();
    if (!_packet || !_frame) return fail(CL_ERROR_NO_MEMORY, "No memory for decoding");
    bool system = size >= 4 && clMpegIsCode(p, CL_MPEG_PACK);
    _feed = std::make_unique<ClMpegFeed>(system, false);
    _header = true;
    setParam(CL_PARAM_MPEG_CHANNELS, _format.channels);
    setParam(CL_PARAM_MPEG_SAMPLE_WIDTH, 16);
    setParam(CL_PARAM_MPEG_RATE, clFloatParam(float(_format.rate)));
    setParam(CL_PARAM_BUFFER_SIZE, kRingSize);
    _runFresh = true;
    return 0;
}

void ClMpegAudioDecoder::startRun()
{
    _runFresh = false;
    _done = _end = false;
    _first = param(CL_PARAM_MPEG_FIRST_FRAME, 0);
    // The value is used as the run's length in sample frames, not as the position of its last one.
    _count = param(CL_PARAM_MPEG_LAST_FRAME, 0);
    _written = 0;
    if (_first < 0 || _count <= 0) {
        // An empty run is done at once, while a negative start counts as the end of the stream.
        _done = _count <= 0 && _first >= 0;
        _end = !_done;
        return;
    }
    // Sample frame 3000 of a layer II stream lies in audio frame 3000 / 1152 = 2.
    int frame = int(_first / _format.samples);
    // The synthesis filter (and layer III's reservoir) carries state from
    // frame to frame: a run starts with the frame decoded last, or a frame
    // or two before its own.
    _fromCache = frame == _cacheFrame && frame + 1 == _next && !_drained && !_codecBehind;
    if (_fromCache) return;
    int preRoll = _format.layer == 3 ? 2 : 1;
    if (frame < int(_frames.size())) {
        // When the wanted frame is also the next one to be read, the codec is already in step and
        // reading simply goes on.
        if (frame != _next || _drained || _codecBehind) restartAt(std::max(0, frame - preRoll));
    } else if (_drained) {
        // Once the end was met every frame is in the index, so a frame beyond it does not exist.
        _end = true;
    } else if (_codecBehind) {
        restartAt(std::max(0, int(_frames.size()) - preRoll));
    } else if (!_frames.empty() && _next < int(_frames.size()) - 1) {
        restartAt(int(_frames.size()) - 1);
    }
}

void ClMpegAudioDecoder::restartAt(int frame)
{
    // Both offsets are needed: reading resumes at the packet that carried the frame, and the
    // packet's bytes before the frame are dropped.
    _feed->restart(_frames[std::size_t(frame)].unit, _frames[std::size_t(frame)].firstByte);
    avcodec_flush_buffers(_context);
    // Keeps the numbering right, so that frames already indexed are not entered a second time.
    _next = frame;
    _drained = false;
    _codecBehind = false;
}

int ClMpegAudioDecoder::decompress(int, int, const void*, void* destination)
{
    if (!_header) return fail(CL_ERROR_BAD_PARAM, "No MPEG-1 stream header was read");
    if (_runFresh) startRun();
    if (_done || _end) return 0;
    std::size_t arrived = ring() ? ring()->filled() : 0;
    if (_incoming.size() < arrived) _incoming.resize(arrived);
    if (arrived > 0) ring()->take(_incoming.data(), arrived);
    std::string error;
    if (!_feed->push(_incoming.data(), arrived, &error))
        return fail(CL_ERROR_BAD_DATA, "%s", error.c_str());
    // Must be worked out before _asked is cleared; an empty call without a request before it is
    // not an end.
    bool eof = (_asked > 0 && arrived == 0) || _feed->ended();
    _asked = 0;
    auto* out = static_cast<unsigned char*>(destination);
    if (_fromCache) {
        _fromCache = false;
        deliver(_cacheFrame, out);
    }
    const bool indexOnly = param(CL_PARAM_MPEG_BANDWIDTH, 2) == CL_MPEG_BANDWIDTH_INDEX;
    while (!_done) {
        const std::vector<unsigned char>& b = _feed->bytes();
        // Find the next frame header; bytes before it are no frame.
        std::size_t at = 0;
        ClMpegAudioFrame h;
        while (at + 4 <= b.size() && !(clMpegReadAudioFrame(b.data() + at, b.size() - at, &h) &&
                                       h.layer == _format.layer))
            ++at;
        // Without a header in sight this drops all but the last three bytes, which may be the
        // start of one that the next bytes complete.
        if (at > 0) {
            _feed->consume(at);
            continue;
        }
        // The frame is not all here yet; it stays in the feed for the next call.
        if (b.size() < 4 || std::size_t(h.bytes) > b.size() || h.bytes < 4) break;
        // Only frames met for the first time are entered. The offsets must be read before
        // consume() below moves byte 0 on.
        if (_next == int(_frames.size()))
            _frames.push_back({_feed->fileOffset(0), _feed->unitOffset(0)});
        ++_next;
        if (indexOnly) {
            _codecBehind = true;
            deliver(_next - 1, nullptr);
        } else if (decodeFrame(b.data(), h.bytes, out) != 0) {
            return -1;
        }
        _feed->consume(std::size_t(h.bytes));
    }
    if (!_done && eof) {
        _drained = true;
        _end = true;
    }
    return 0;
}

int ClMpegAudioDecoder::decodeFrame(const unsigned char* bytes, int size, unsigned char* destination)
{
    if (av_new_packet(_packet, size) < 0) return fail(CL_ERROR_NO_MEMORY, "No memory for a frame");
    std::copy_n(bytes, size, _packet->data);
    int sent = avcodec_send_packet(_context, _packet);
    av_packet_unref(_packet);
    if (sent < 0) return 0;  // a damaged frame is passed over
    int channels = _format.channels;
    // Zero-filled first, so samples the codec does not give come out as silence.
    _cache.assign(std::size_t(_format.samples) * channels * 2, 0);
    _cacheFrame = _next - 1;
    int filled = 0;
    while (avcodec_receive_frame(_context, _frame) == 0) {
        bool planar = _frame->format == AV_SAMPLE_FMT_S16P;
        int have = std::min(channels, _frame->ch_layout.nb_channels);
        for (int i = 0; i < _frame->nb_samples && filled < _format.samples; ++i, ++filled) {
            unsigned char* to = _cache.data() + std::size_t(filled) * channels * 2;
            for (int c = 0; c < channels; ++c) {
                // The first frame set the channel count; a mono frame met later in a stereo stream
                // gives its one channel to both.
                int from = std::min(c, have - 1);
                int16_t v = planar ? reinterpret_cast<int16_t*>(_frame->data[from])[i]
                                   : reinterpret_cast<int16_t*>(_frame->data[0])[i * have + from];
                to[2 * c] = uint8_t(uint16_t(v) >> 8);
                to[2 * c + 1] = uint8_t(v);
            }
        }
        av_frame_unref(_frame);
    }
    deliver(_cacheFrame, destination);
    return 0;
}

// Takes the part of the frame that lies in the run and was not given yet. In layer II with first
// 3000 and count 1000, frame 1 ends at 2304 and gives nothing, frame 2 (2304 to 3455) gives 456
// and frame 3 the other 544. The output position counts from the run's start, so each call of a
// run must pass the same destination.
void ClMpegAudioDecoder::deliver(int frame, unsigned char* destination)
{
    int64_t start = int64_t(frame) * _format.samples;
    int64_t from = std::max(start, _first + _written);
    int64_t to = std::min(start + _format.samples, _first + _count);
    if (from >= to) return;
    std::size_t frameBytes = std::size_t(_format.channels) * 2;
    int bandwidth = param(CL_PARAM_MPEG_BANDWIDTH, 2);
    if (destination && bandwidth != CL_MPEG_BANDWIDTH_SILENT && bandwidth != CL_MPEG_BANDWIDTH_INDEX)
        std::copy_n(_cache.data() + std::size_t(from - start) * frameBytes,
                    std::size_t(to - from) * frameBytes,
                    destination + std::size_t(from - _first) * frameBytes);
    _written += to - from;
    if (_written >= _count) _done = true;
}
