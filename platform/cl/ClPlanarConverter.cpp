// A converter's check at the probe picture's size.
#include "platform/cl/ClPlanarConverter.h"

#include "platform/cl/ClScalerCheck.h"

// Tries a converter on a small probe picture before it is used at the real size. The stored size
// is set to the probe's while convert runs and then to the caller's, whether or not the pixels
// agree.
bool ClPlanarConverter::check(int format, const ClColourDetails& details, int width, int height)
{
    _width = kClProbeWidth;
    _height = kClProbeHeight;
    _ready = clAgreesOnProbe(format, details,
                             [this](const uint8_t* const planes[3], const int steps[3],
                                    uint8_t* out, std::ptrdiff_t outStep) {
                                 convert(planes, steps, out, outStep);
                             });
    _width = width;
    _height = height;
    return _ready;
}

// Only pointers and steps are copied, so the planes and the output must stay valid while the rows
// are used.
void ClPlanarConverter::aim(ClPlaneRows& rows, const uint8_t* const planes[3], const int steps[3],
                            uint8_t* out, std::ptrdiff_t outStep) const
{
    rows.luma = planes[0];
    rows.u = planes[1];
    rows.v = planes[2];
    rows.lumaStep = steps[0];
    rows.uStep = steps[1];
    rows.vStep = steps[2];
    rows.out = out;
    rows.outStep = outStep;
    rows.width = _width;
}
