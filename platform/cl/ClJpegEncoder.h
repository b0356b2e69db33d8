// "JPEG" compression with libjpeg: baseline JPEG with 4:2:2 chroma (Y 2x1,
// Cb and Cr 1x1), the standard Huffman tables, no restart interval and the
// standard quantisation tables scaled by CL_PARAM_JPEG_QUALITY (75 unless
// set) as libjpeg scales them. Readers of stored frames rely on that form.
// An interlaced frame (frame count 2) gives two whole JPEG images, one per
// field, one after the other.
#ifndef PLATFORM_CL_CLJPEGENCODER_H
#define PLATFORM_CL_CLJPEGENCODER_H

#include <vector>

#include "platform/cl/ClCodec.h"

class ClJpegEncoder : public ClCodec {
public:
    explicit ClJpegEncoder(const ClScheme& scheme);

    int compress(int frames, const void* source, int* size, void* destination) override;
    int bufferBound(const ClGeometry& geometry) override;

private:
    //! Appends one image to _output; -1 reported.
    int encodeImage(const unsigned char* image, const ClGeometry& g, int quality);

    std::vector<unsigned char> _output;
    std::vector<unsigned char> _row;  //!< a grey row widened to X, B, G, R
};

#endif
