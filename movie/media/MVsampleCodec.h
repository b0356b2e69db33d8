// One sample as its signed value: reading and storing 8-bit bytes and
// big-endian 16-bit words of either format, saturation and halving. Shared
// by the converter family and the mixing and volume operations.
#ifndef MOVIE_MEDIA_MVSAMPLECODEC_H
#define MOVIE_MEDIA_MVSAMPLECODEC_H

#include <cstdint>

#include "platform/mediaparams/AudioParams.h"

namespace sample {

//! The signed value of the sample at `p` (unsigned samples through their
//! top-bit flip).
template <int Format, int Width>
inline int32_t read(const unsigned char* p)
{
    if (Width == 8) {
        uint8_t b = Format == DM_AUDIO_UNSIGNED ? uint8_t(p[0] ^ 0x80) : p[0];
        return int8_t(b);
    }
    uint16_t w = uint16_t(p[0] << 8 | p[1]);
    if (Format == DM_AUDIO_UNSIGNED) w ^= 0x8000;
    return int16_t(w);
}

//! Stores the low bits of `v` at the width, flipping back for unsigned.
template <int Format, int Width>
inline void write(unsigned char* p, int32_t v)
{
    if (Width == 8) {
        uint8_t b = uint8_t(v);
        p[0] = Format == DM_AUDIO_UNSIGNED ? uint8_t(b ^ 0x80) : b;
        return;
    }
    uint16_t w = uint16_t(v);
    if (Format == DM_AUDIO_UNSIGNED) w ^= 0x8000;
    p[0] = uint8_t(w >> 8);
    p[1] = uint8_t(w);
}

template <int Width>
inline int32_t saturate(int32_t v)
{
    const int32_t high = Width == 8 ? 127 : 32767;
    return v > high ? high : (v < -high - 1 ? -high - 1 : v);
}

//! Division by 2 truncated toward zero.
inline int32_t half(int32_t v)
{
    return v / 2;
}

//! A signed value at the input width taken to the output width.
template <int OutWidth, int InWidth>
inline int32_t widen(int32_t v)
{
    if (OutWidth == InWidth) return v;
    if (OutWidth == 8) return v >> 8;
    return v * 256;
}

}  // namespace sample

#endif
