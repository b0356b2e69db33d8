// What the YUV converters share: the kernel they run, the picture size
// they convert, and whether they passed their check against libswscale.
#ifndef PLATFORM_CL_CLPLANARCONVERTER_H
#define PLATFORM_CL_CLPLANARCONVERTER_H

#include <cstddef>
#include <cstdint>

#include "platform/cl/ClCpu.h"
#include "platform/cl/ClPlaneRows.h"

struct ClColourDetails;
struct SwsContext;

class ClPlanarConverter {
public:
    using Kernel = ClKernel;

    virtual ~ClPlanarConverter() = default;

    //! Takes the colour details of `scaler`, made for `format` at width x
    //! height to ABGR of the same size; false where this converter would
    //! not give its pixels (a format or size it does not cover, colour
    //! details it does not, or a libswscale that disagrees on a probe
    //! picture).
    virtual bool prepare(SwsContext* scaler, int format, int width, int height) = 0;
    //! Whether the last prepare succeeded.
    bool ready() const { return _ready; }
    //! Converts with `kernel` from now on.
    void useKernel(Kernel kernel) { _kernel = kernel; }
    //! The picture from its three planes (rows `steps` bytes apart, which
    //! may be negative to go upwards) into rows `outStep` bytes apart, four
    //! bytes a pixel and nothing beyond.
    virtual void convert(const uint8_t* const planes[3], const int steps[3], uint8_t* out,
                         std::ptrdiff_t outStep) const = 0;

protected:
    //! With the coefficients set up: whether they give sws_scale's bytes
    //! on the probe picture; then takes width x height. The outcome is
    //! ready()'s.
    bool check(int format, const ClColourDetails& details, int width, int height);
    //! Points `rows` at the planes and output, the converter's width.
    void aim(ClPlaneRows& rows, const uint8_t* const planes[3], const int steps[3], uint8_t* out,
             std::ptrdiff_t outStep) const;
    //! Runs the vector kernels the chosen kernel allows over the leading
    //! columns, AVX2's first, then SSE2's (16 at a time) on what it left;
    //! chroma advances a column for every `1 << chromaShift`. Returns how
    //! many columns they did.
    template <typename Rows>
    int runKernels(const Rows& rows, int (*avx2)(const Rows&), int (*sse2)(const Rows&),
                   int chromaShift) const
    {
        int done = _kernel == Kernel::Best && clCpuHasAvx2() ? avx2(rows) : 0;
        if (_kernel == Kernel::Plain || rows.width - done < 16) return done;
        Rows rest = rows;
        rest.luma += done;
        rest.u += done >> chromaShift;
        rest.v += done >> chromaShift;
        rest.out += 4 * done;
        rest.width -= done;
        return done + sse2(rest);
    }
    //! Not ready; false.
    bool refuse()
    {
        _ready = false;
        return false;
    }

    Kernel _kernel = Kernel::Best;
    int _width = 0, _height = 0;

private:
    bool _ready = false;
};

#endif
