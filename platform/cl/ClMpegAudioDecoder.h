// The MPEG-1 audio decoder: reads the format of a stream's first audio
// frame, then decodes runs of sample frames with libavcodec's fixed-point
// layer I, II and III decoders into 16-bit big-endian samples, naming the
// file bytes it wants next like the video decoder. Each audio frame met is
// indexed with its file offset, so a run can start at any frame. Bandwidth
// codes 0 to 2 decode the full band; code 3 decodes without output, which
// keeps the decoder's state in step; code 4 only indexes the frames (their
// headers give their lengths), so counting them costs no decoding, and the
// next decoding run starts again a frame or two before its own.
#ifndef PLATFORM_CL_CLMPEGAUDIODECODER_H
#define PLATFORM_CL_CLMPEGAUDIODECODER_H

#include <memory>
#include <vector>

#include "platform/cl/ClCodec.h"
#include "platform/cl/ClMpegFeed.h"
#include "platform/cl/ClMpegHeaders.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

class ClMpegAudioDecoder : public ClCodec {
public:
    explicit ClMpegAudioDecoder(const ClScheme& scheme);
    ~ClMpegAudioDecoder() override;

    int setParam(int param, int value) override;
    int getParam(int param, int* value) override;
    int readHeader(int size, const void* bytes) override;
    int decompress(int frames, int size, const void* source, void* destination) override;

private:
    struct Indexed {
        int64_t firstByte, unit;
    };
    void startRun();
    void restartAt(int frame);
    int decodeFrame(const unsigned char* bytes, int size, unsigned char* destination);
    //! Counts the run's samples of audio frame `frame` as given, copying
    //! them from _cache when `destination` is not null.
    void deliver(int frame, unsigned char* destination);
    int64_t known() const { return int64_t(_frames.size()) * _format.samples; }

    ClMpegAudioFrame _format;
    std::unique_ptr<ClMpegFeed> _feed;
    std::vector<Indexed> _frames;
    AVCodecContext* _context = nullptr;
    AVPacket* _packet = nullptr;
    AVFrame* _frame = nullptr;
    bool _header = false;
    bool _runFresh = true;
    int64_t _first = 0;     //!< the run's first sample frame
    int64_t _count = 0;     //!< its length
    int64_t _written = 0;   //!< sample frames given so far
    int _next = 0;          //!< the audio frame met next
    bool _drained = false;  //!< the stream's end was met
    bool _codecBehind = false;  //!< frames were indexed without reaching the codec
    bool _done = false, _end = false;
    bool _fromCache = false;  //!< the run starts in the frame decoded last
    std::vector<unsigned char> _cache;  //!< that frame's samples, big-endian
    int _cacheFrame = -1;
    int _asked = 0;
    std::vector<unsigned char> _incoming;  //!< bytes taken from the ring
};

#endif
