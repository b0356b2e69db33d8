// "JPEG" decompression: one image, or the two field images of an
// interlaced frame stored one after the other, each decoded into its half
// of the frame.
#ifndef PLATFORM_CL_CLJPEGDECODER_H
#define PLATFORM_CL_CLJPEGDECODER_H

#include "platform/cl/ClAvDecoder.h"

class ClJpegDecoder : public ClAvDecoder {
public:
    explicit ClJpegDecoder(const ClScheme& scheme);

    int decompress(int frames, int size, const void* source, void* destination) override;
};

//! Bytes of the first whole JPEG image in `data` (start of image through
//! end of image, segment lengths followed and entropy-coded data scanned),
//! or -1 when none ends inside `size` bytes.
int clJpegImageLength(const unsigned char* data, int size);

#endif
