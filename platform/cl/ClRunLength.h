// "RLE" and "RLE24": run-length coding of our own, lossless, every frame a
// key frame. "RLE" codes units of one byte (each byte of the frame, so a
// grey pixel or one byte of an X, B, G, R pixel); "RLE24" codes the B, G, R
// bytes of each 32-bit pixel as one unit and decodes X as 0. Units run over
// the picture's rows from the top; each image of a frame is coded on its own.
// A control byte c below 128 is followed by c + 1 literal units; c from 128
// up by one unit repeated c - 126 times.
#ifndef PLATFORM_CL_CLRUNLENGTH_H
#define PLATFORM_CL_CLRUNLENGTH_H

#include <vector>

#include "platform/cl/ClCodec.h"

class ClRunLength : public ClCodec {
public:
    //! `unitBytes` 1 ("RLE") or 3 ("RLE24").
    ClRunLength(const ClScheme& scheme, Role role, int unitBytes);

    int compress(int frames, const void* source, int* size, void* destination) override;
    int decompress(int frames, int size, const void* source, void* destination) override;
    int bufferBound(const ClGeometry& geometry) override;

private:
    //! The geometry, refusing grey frames for 3-byte units.
    int checkGeometry(ClGeometry& g);
    //! The picture's units, top row first.
    void gather(const unsigned char* image, const ClGeometry& g);
    //! Puts decoded units into the picture.
    void scatter(const unsigned char* units, const ClGeometry& g, unsigned char* image);
    //! Codes _units onto the end of _output.
    void encode();
    //! Decodes `count` units from `in` into _units; bytes used, or -1.
    long decode(const unsigned char* in, long size, long count);

    int _unit;
    std::vector<unsigned char> _units;
    std::vector<unsigned char> _output;
};

#endif
