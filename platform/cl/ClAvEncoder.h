// Compression through a libavcodec encoder ("Apple Animation", "Apple
// Compact Video"). The encoder never chooses key frames itself: a frame
// asked to be a key frame (CL_PARAM_FRAME_TYPE 1) starts a fresh encoder,
// whose first frame always is one; a difference frame builds on the frame
// before.
#ifndef PLATFORM_CL_CLAVENCODER_H
#define PLATFORM_CL_CLAVENCODER_H

#include "platform/cl/ClCodec.h"

struct AVCodecContext;
struct AVPacket;
struct AVFrame;
struct SwsContext;

class ClAvEncoder : public ClCodec {
public:
    //! An encoder of libavcodec's codec `codecId` (an AVCodecID).
    ClAvEncoder(const ClScheme& scheme, int codecId);
    ~ClAvEncoder() override;

    int setParam(int param, int value) override;
    int paramId(const char* name) override;
    int compress(int frames, const void* source, int* size, void* destination) override;
    int bufferBound(const ClGeometry& geometry) override;

private:
    int openEncoder(const ClGeometry& g);
    void closeEncoder();
    //! The encoder's input pixel format (an AVPixelFormat), or -1 reported.
    int inputFormat();

    int _codecId;
    AVCodecContext* _context = nullptr;
    AVPacket* _packet = nullptr;
    AVFrame* _frame = nullptr;
    SwsContext* _scaler = nullptr;
    long long _encoded = 0;  //!< frames since the encoder was opened
};

#endif
