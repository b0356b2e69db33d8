// Comparisons of decoded pictures shared by the image tests: the peak
// signal-to-noise ratio of two frames, rows turned over, and the colour
// bytes of 4-byte pixels.
#ifndef TESTS_SUPPORT_FRAMECOMPARE_H
#define TESTS_SUPPORT_FRAMECOMPARE_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace framecompare {

using Bytes = std::vector<unsigned char>;

//! PSNR in dB over every byte both hold; 99 when they are equal.
inline double psnrOfBytes(const Bytes& a, const Bytes& b)
{
    double sum = 0;
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) sum += (double(a[i]) - double(b[i])) * (double(a[i]) - double(b[i]));
    return sum == 0 || n == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / (sum / double(n)));
}

//! PSNR in dB of the colours of two frames of 4-byte pixels, the first byte
//! of each pixel (padding or alpha) left out; 99 when they are equal.
inline double psnrOfPixels(const Bytes& a, const Bytes& b)
{
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        for (int c = 1; c < 4; ++c, ++n) sum += std::pow(double(a[i + c]) - double(b[i + c]), 2);
    return sum == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / (sum / double(n)));
}

//! The frames of 4-byte pixels, width × height each, with every frame's
//! rows in the other order (the library keeps the bottom row first).
inline Bytes flipRows(const Bytes& frames, int width, int height)
{
    Bytes out(frames.size());
    const size_t row = size_t(width) * 4, frame = row * size_t(height);
    for (size_t f = 0; f + frame <= frames.size(); f += frame)
        for (int r = 0; r < height; ++r)
            std::copy(frames.begin() + long(f + size_t(r) * row),
                      frames.begin() + long(f + size_t(r + 1) * row),
                      out.begin() + long(f + size_t(height - 1 - r) * row));
    return out;
}

//! B, G, R of every 4-byte pixel (the first byte of each left out).
inline Bytes colours(const Bytes& frame)
{
    Bytes out;
    for (size_t i = 0; i + 3 < frame.size(); i += 4)
        out.insert(out.end(), {frame[i + 1], frame[i + 2], frame[i + 3]});
    return out;
}

}  // namespace framecompare

#endif
