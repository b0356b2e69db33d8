// The vector kernels of clConvertRgb: rows of packed RGB pixels to X, B,
// G, R. Plain data only: the kernels are built for different instruction
// sets.
#ifndef PLATFORM_CL_CLRGBROWS_H
#define PLATFORM_CL_CLRGBROWS_H

#include <cstddef>
#include <cstdint>

struct ClRgbRows {
    const uint8_t* in = nullptr;
    std::ptrdiff_t inStep = 0;  //!< bytes, may be negative
    uint8_t* out = nullptr;
    std::ptrdiff_t outStep = 0;  //!< bytes, may be negative
    int width = 0;               //!< pixels of each row
    int rows = 0;
};

//! R, G, B bytes: the leading columns of every row in multiples of 8,
//! reading no further than the row's last byte; returns how many.
int clRgb24RowsAvx2(const ClRgbRows& rows);
//! 15-bit little-endian pixels (blue in the low bits): the leading columns
//! in multiples of 16; returns how many.
int clRgb555RowsSse2(const ClRgbRows& rows);

#endif
