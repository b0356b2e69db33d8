// The vector kernels of ClYuvConverter: a run of row pairs of a 4:2:0 (or
// 4:2:2) picture to X, B, G, R in 16-bit lanes. Plain data only: the kernels
// are built for different instruction sets.
#ifndef PLATFORM_CL_CLYUVROWS_H
#define PLATFORM_CL_CLYUVROWS_H

#include <cstdint>

#include "platform/cl/ClPlaneRows.h"

//! A channel's term from one chroma sample c: c * scale + (c * fraction
//! >> 16), fraction taken unsigned.
struct ClYuvTerm {
    int16_t scale = 0;
    uint16_t fraction = 0;
};

//! What a kernel converts and the coefficients it converts with. A
//! pixel's channel is clip(p + (p * rampFraction >> 16) + rampConstant)
//! with p = luma + the channel's terms - its bias, all unsigned 16-bit
//! and wrapping: the converter picks the biases so that p never wraps and
//! this is libswscale's value.
struct ClYuvRows : ClPlaneRows {
    int pairs = 0;  //!< row pairs; luma and out are the first pair's first row

    uint16_t rampFraction = 0;
    uint16_t rampConstant = 0;
    ClYuvTerm redV, greenU, greenV, blueU;
    uint16_t redBias = 0, greenBias = 0, blueBias = 0;
};

//! Converts the leading columns of every pair, a multiple of 16 pixels
//! with SSE2; returns how many columns it did.
int clYuvRowsSse2(const ClYuvRows& rows);
//! The same in multiples of 32 with AVX2; only where the CPU has it.
int clYuvRowsAvx2(const ClYuvRows& rows);

#endif
