// The MPEG-1 video decoder: names the file bytes it wants next, takes them
// from its ring, splits the stream into pictures (indexing each one as it
// is met) and decodes with libavcodec's mpeg1video, converting the picture
// asked for to X, B, G, R with the bottom row first. Frames are numbered in
// display order. A run starts when the frame or the mode is set:
//  - mode 0 (exact) decodes only what the frame needs, starting again at
//    the I picture it needs when the frame lies behind or well ahead;
//  - mode 1 (scan) decodes every picture on the way;
//  - mode 2 (query) answers the frame's type and an estimate of the time
//    to reach it, and reads nothing;
//  - mode 3 (index) reads on until the frame is indexed, decoding and
//    converting nothing: counting the frames costs no decoding, and the
//    next decoding run starts again at an I picture.
// A run ends with the frame output or indexed (done) or the stream's end
// (end).
#ifndef PLATFORM_CL_CLMPEGVIDEODECODER_H
#define PLATFORM_CL_CLMPEGVIDEODECODER_H

#include <memory>
#include <set>
#include <vector>

#include "platform/cl/ClCodec.h"
#include "platform/cl/ClMpegFeed.h"
#include "platform/cl/ClMpegHeaders.h"
#include "platform/cl/ClMpegVideoIndex.h"
#include "platform/cl/ClYuvConverter.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVBufferRef;
struct SwsContext;

class ClMpegVideoDecoder : public ClCodec {
public:
    explicit ClMpegVideoDecoder(const ClScheme& scheme);
    ~ClMpegVideoDecoder() override;

    int setParam(int param, int value) override;
    int getParam(int param, int* value) override;
    int readHeader(int size, const void* bytes) override;
    int decompress(int frames, int size, const void* source, void* destination) override;

private:
    //! A picture's bytes as split from the stream.
    struct Unit {
        std::size_t start = 0, end = 0;  //!< in the feed's bytes
        int type = 0, temporalReference = 0;
        bool gop = false;
    };
    void startRun();
    void restartAt(int coding);
    int estimate(int frame);
    int splitUnits(bool final, void* destination);
    int decodeUnit(const Unit& unit, int coding, void* destination);
    int receive(void* destination);
    int output(AVFrame* frame, void* destination);

    ClMpegSequence _sequence;
    std::vector<unsigned char> _sequenceHeader;
    std::unique_ptr<ClMpegFeed> _feed;
    ClMpegVideoIndex _index;
    AVCodecContext* _context = nullptr;
    AVPacket* _packet = nullptr;
    AVBufferRef* _packetData = nullptr;  //!< the pictures' bytes, kept from one to the next
    AVFrame* _frame = nullptr;
    AVFrame* _last = nullptr;  //!< the frame last output by a run
    SwsContext* _scaler = nullptr;
    ClYuvConverter _converter;  //!< in place of _scaler where it gives the same pixels
    int _convertedFormat = -1;  //!< the pixel format _converter was set up for

    bool _header = false;
    bool _runFresh = true;
    int _target = 0, _mode = 0;
    bool _done = false, _end = false, _repeat = false;
    int _lastOut = -1;         //!< display number in _last
    int _lastShown = -1;       //!< the last display number the codec gave
    int _nextCoding = 0;       //!< coding index of the next picture met
    int _restartCoding = 0;    //!< where decoding last started
    bool _drained = false;     //!< the stream's end was met: every picture is indexed
    bool _codecBehind = false;  //!< pictures were indexed without reaching the codec
    bool _needSequence = true;
    std::set<int> _skipped;    //!< pictures passed over since the restart
    std::size_t _scan = 0;     //!< where the search for start codes goes on
    Unit _unit;                //!< the picture being gathered
    bool _unitHasPicture = false;
    int _asked = 0;
    std::vector<unsigned char> _incoming;  //!< bytes taken from the ring
    double _decodeMs = 0;
    int _decoded = 0;
};

#endif
