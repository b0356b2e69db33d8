// The colour details a libswscale scaler converts with, and the check of a
// converter of our own against sws_scale on a probe picture: a converter
// is used only where the check passed, made once a process for each pixel
// format and set of details.
#ifndef PLATFORM_CL_CLSCALERCHECK_H
#define PLATFORM_CL_CLSCALERCHECK_H

#include <cstddef>
#include <cstdint>
#include <functional>

struct SwsContext;

struct ClColourDetails {
    int inverse[4] = {};
    int sourceRange = 0;
    int table[4] = {};
    int destinationRange = 0;
    int brightness = 0, contrast = 0, saturation = 0;

    //! The details of `scaler`; false where it has none (YUV or grey output).
    bool read(SwsContext* scaler);
    //! Sets them on `scaler`; false where it refuses them.
    bool apply(SwsContext* scaler) const;
    bool operator==(const ClColourDetails& other) const;
};

//! The probe picture's size: a ragged width, every (U, V) pair.
constexpr int kClProbeWidth = 526;
constexpr int kClProbeHeight = 512;

//! A conversion of a probe-sized picture from its three planes (rows
//! `steps` bytes apart) into X, B, G, R rows `outStep` bytes apart.
using ClProbeConvert = std::function<void(const uint8_t* const planes[3], const int steps[3],
                                          uint8_t* out, std::ptrdiff_t outStep)>;

//! Whether `convert` gives sws_scale's bytes, from `format` to ABGR with
//! `details`, on the probe picture bottom row first; a repeated question
//! gets the first answer.
bool clAgreesOnProbe(int format, const ClColourDetails& details, const ClProbeConvert& convert);

#endif
