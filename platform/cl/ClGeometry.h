// Where the rows of an uncompressed image lie: its size, pixel format and
// row order, as the frame geometry parameters give them.
#ifndef PLATFORM_CL_CLGEOMETRY_H
#define PLATFORM_CL_CLGEOMETRY_H

#include <cstddef>
#include <cstdint>

#include "platform/cl/CompressionLib.h"

struct ClGeometry {
    int width = 0;   //!< pixels
    int height = 0;  //!< rows of one image
    int format = CL_FORMAT_XBGR;
    bool bottomUp = false;  //!< the last picture row comes first in memory

    int pixelBytes() const { return format == CL_FORMAT_GREY ? 1 : 4; }
    std::ptrdiff_t rowBytes() const { return std::ptrdiff_t(width) * pixelBytes(); }
    std::ptrdiff_t imageBytes() const { return rowBytes() * height; }

    //! The picture's top row in an image starting at `base`.
    template <typename T>
    T* topRow(T* base) const
    {
        return bottomUp ? base + rowBytes() * (height - 1) : base;
    }
    //! Bytes from one picture row to the one below it.
    std::ptrdiff_t stride() const { return bottomUp ? -rowBytes() : rowBytes(); }
};

#endif
