// Packed RGB pictures to X, B, G, R bytes (X opaque), as libswscale
// converts them but faster: its route from 24-bit RGB to this byte order
// is plain C a byte at a time. 24-bit R, G, B and 15-bit little-endian
// pixels, the formats the Animation decoder gives at depths 24 and 16.
#ifndef PLATFORM_CL_CLRGBCONVERTER_H
#define PLATFORM_CL_CLRGBCONVERTER_H

#include <cstddef>
#include <cstdint>

#include "platform/cl/ClCpu.h"

//! Whether clConvertRgb takes pictures of `format` (an AVPixelFormat).
bool clRgbCovers(int format);

//! Converts width x height pixels of `format` from rows `inStep` bytes
//! apart into rows `outStep` bytes apart (either may be negative to go
//! upwards), four bytes a pixel and nothing beyond; false for a format it
//! does not cover.
bool clConvertRgb(int format, const uint8_t* in, std::ptrdiff_t inStep, int width, int height,
                  uint8_t* out, std::ptrdiff_t outStep, ClKernel kernel = ClKernel::Best);

#endif
