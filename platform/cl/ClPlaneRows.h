// Where a YUV kernel reads its three planes and writes its X, B, G, R
// rows. Plain data only: the kernels are built for different instruction
// sets.
#ifndef PLATFORM_CL_CLPLANEROWS_H
#define PLATFORM_CL_CLPLANEROWS_H

#include <cstddef>
#include <cstdint>

struct ClPlaneRows {
    const uint8_t* luma = nullptr;  //!< first row
    const uint8_t* u = nullptr;
    const uint8_t* v = nullptr;
    std::ptrdiff_t lumaStep = 0, uStep = 0, vStep = 0;  //!< bytes, may be negative
    uint8_t* out = nullptr;
    std::ptrdiff_t outStep = 0;  //!< bytes
    int width = 0;               //!< pixels of each row
};

#endif
