// 4:4:4 pictures, limited or full range, to X, B, G, R bytes, giving what
// libswscale gives for the same colour details: its only route from
// 4:4:4 to RGB is its general scaler in plain C, with luma, chroma and
// products in fixed point that reduce to one sum of three products per
// channel, here in SSE2 or, where the CPU has it, AVX2.
#ifndef PLATFORM_CL_CLYUV444CONVERTER_H
#define PLATFORM_CL_CLYUV444CONVERTER_H

#include <cstddef>
#include <cstdint>

#include "platform/cl/ClCpu.h"
#include "platform/cl/ClYuv444Rows.h"

struct SwsContext;

class ClYuv444Converter {
public:
    using Kernel = ClKernel;

    //! Takes the colour details of `scaler`, made for `format` (yuv444p
    //! or yuvj444p) at width x height to ABGR of the same size; false
    //! where this converter would not give its pixels (another format, or
    //! a libswscale that disagrees on a probe picture).
    bool prepare(SwsContext* scaler, int format, int width, int height);
    bool ready() const { return _ready; }
    void useKernel(Kernel kernel) { _kernel = kernel; }
    //! The picture from its three planes (rows `steps` bytes apart, which
    //! may be negative to go upwards) into rows `outStep` bytes apart, four
    //! bytes a pixel and nothing beyond.
    void convert(const uint8_t* const planes[3], const int steps[3], uint8_t* out,
                 std::ptrdiff_t outStep) const;

private:
    //! The coefficients from libswscale's colour details.
    void setUp(const int inverse[4], int sourceRange, int brightness, int contrast, int saturation);
    //! The tail columns from `from` on, pixel by pixel.
    void tail(const ClYuv444Rows& rows, int from) const;

    bool _ready = false;
    Kernel _kernel = Kernel::Best;
    int _width = 0, _height = 0;
    ClYuv444Rows _rows;  //!< the coefficients
};

#endif
