// The MPEG-1 audio decoder: reads the format of the first audio frame of a
// stream's start (channels, 16-bit samples, rate).
#ifndef PLATFORM_CL_CLMPEGAUDIODECODER_H
#define PLATFORM_CL_CLMPEGAUDIODECODER_H

#include "platform/cl/ClCodec.h"
#include "platform/cl/ClMpegHeaders.h"

class ClMpegAudioDecoder : public ClCodec {
public:
    explicit ClMpegAudioDecoder(const ClScheme& scheme) : ClCodec(scheme, Role::Decompressor) {}
    int readHeader(int size, const void* bytes) override;

private:
    ClMpegAudioFrame _format;
};

#endif
