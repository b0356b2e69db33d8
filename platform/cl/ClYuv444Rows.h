// The vector kernels of ClYuv444Converter: rows of a 4:4:4 picture to X,
// B, G, R. Plain data only: the kernels are built for different
// instruction sets.
#ifndef PLATFORM_CL_CLYUV444ROWS_H
#define PLATFORM_CL_CLYUV444ROWS_H

#include <cstdint>

#include "platform/cl/ClPlaneRows.h"

//! What a kernel converts and the coefficients it converts with. With U
//! and V taken less 128, red's sum is s = Y * lumaScale + V * redV (green
//! V * greenV + U * greenU, blue U * blueU), and the channel is the 32-bit
//! signed value (s << 9) + constant, wrapping as libswscale's does, shifted
//! down 22 and clipped to a byte.
struct ClYuv444Rows : ClPlaneRows {
    int rows = 0;

    int16_t lumaScale = 0;
    int16_t redV = 0, greenV = 0, greenU = 0, blueU = 0;
    int32_t constant = 0;
};

//! Converts the leading columns of every row, a multiple of 16 pixels with
//! SSE2; returns how many columns it did.
int clYuv444RowsSse2(const ClYuv444Rows& rows);
//! The same in multiples of 32 with AVX2; only where the CPU has it.
int clYuv444RowsAvx2(const ClYuv444Rows& rows);

#endif
