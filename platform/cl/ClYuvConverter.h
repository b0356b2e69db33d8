// 4:2:0 and 4:2:2 pictures, limited or full range, to X, B, G, R bytes,
// giving what libswscale's unscaled conversion gives for the same colour
// details (its only route to this byte order is plain C, and most of a
// picture's decoding time): the same integer arithmetic in SSE2 or, where
// the CPU has it, AVX2.
#ifndef PLATFORM_CL_CLYUVCONVERTER_H
#define PLATFORM_CL_CLYUVCONVERTER_H

#include <cstddef>
#include <cstdint>

#include "platform/cl/ClPlanarConverter.h"
#include "platform/cl/ClYuvRows.h"

class ClYuvConverter : public ClPlanarConverter {
public:
    //! `format`: yuv420p, yuv422p or their full-range yuvj forms; even sizes.
    bool prepare(SwsContext* scaler, int format, int width, int height) override;
    void convert(const uint8_t* const planes[3], const int steps[3], uint8_t* out,
                 std::ptrdiff_t outStep) const override;

private:
    //! The coefficients from libswscale's colour details; false if not covered.
    bool setUp(const int inverse[4], int sourceRange, int brightness, int contrast, int saturation);
    //! The tail columns from `from` on, pixel by pixel.
    void tail(const ClYuvRows& rows, int from) const;

    int _chromaRows = 1;  //!< chroma rows from one row pair to the next
    int64_t _ramp = 0, _rampBase = 0;               //!< luma ramp step and base, 16.16
    int64_t _red = 0, _greenU = 0, _greenV = 0, _blue = 0;  //!< chroma steps, 16.16
    ClYuvRows _rows;  //!< the same coefficients split for the kernels
};

#endif
