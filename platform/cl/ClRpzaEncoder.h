// "Apple Video" compression of our own (libavcodec's encoder is not safe at
// every size): 4x4 blocks of 15-bit colour, each coded as a run of blocks of
// one colour, a block of 16 colours, or, in a difference frame, a run of
// blocks unchanged since the frame before.
#ifndef PLATFORM_CL_CLRPZAENCODER_H
#define PLATFORM_CL_CLRPZAENCODER_H

#include <cstdint>
#include <vector>

#include "platform/cl/ClCodec.h"

class ClRpzaEncoder : public ClCodec {
public:
    explicit ClRpzaEncoder(const ClScheme& scheme);

    int compress(int frames, const void* source, int* size, void* destination) override;
    int bufferBound(const ClGeometry& geometry) override;

private:
    //! The frame as 15-bit colours, block after block (16 each).
    void toBlocks(const unsigned char* source, const ClGeometry& g);

    std::vector<uint16_t> _blocks;
    std::vector<uint16_t> _previous;  //!< the last frame coded, same layout
    std::vector<unsigned char> _output;
};

#endif
