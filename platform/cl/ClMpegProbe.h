// The MPEG-1 stream demultiplexer, opened only to probe a stream's start:
// which kinds of elementary streams it carries, and how many of each.
#ifndef PLATFORM_CL_CLMPEGPROBE_H
#define PLATFORM_CL_CLMPEGPROBE_H

#include "platform/cl/ClCodec.h"

class ClMpegProbe : public ClCodec {
public:
    explicit ClMpegProbe(const ClScheme& scheme) : ClCodec(scheme, Role::Demux) {}
    int readHeader(int size, const void* bytes) override;
};

//! Bits of a float carried in an integer parameter, and back.
int clFloatParam(float value);
float clParamFloat(int value);

#endif
