// 4:4:4 pictures, limited or full range, to X, B, G, R bytes, giving what
// libswscale gives for the same colour details: its only route from
// 4:4:4 to RGB is its general scaler in plain C, with luma, chroma and
// products in fixed point that reduce to one sum of three products per
// channel, here in SSE2 or, where the CPU has it, AVX2.
#ifndef PLATFORM_CL_CLYUV444CONVERTER_H
#define PLATFORM_CL_CLYUV444CONVERTER_H

#include <cstddef>
#include <cstdint>

#include "platform/cl/ClPlanarConverter.h"
#include "platform/cl/ClYuv444Rows.h"

class ClYuv444Converter : public ClPlanarConverter {
public:
    //! `format`: yuv444p or yuvj444p.
    bool prepare(SwsContext* scaler, int format, int width, int height) override;
    void convert(const uint8_t* const planes[3], const int steps[3], uint8_t* out,
                 std::ptrdiff_t outStep) const override;

private:
    //! The coefficients from libswscale's colour details.
    void setUp(const int inverse[4], int sourceRange, int brightness, int contrast, int saturation);
    //! The tail columns from `from` on, pixel by pixel.
    void tail(const ClYuv444Rows& rows, int from) const;

    ClYuv444Rows _rows;  //!< the coefficients
};

#endif
