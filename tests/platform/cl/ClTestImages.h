// Test pictures and picture comparison for coding tests.
#ifndef TESTS_PLATFORM_CL_CLTESTIMAGES_H
#define TESTS_PLATFORM_CL_CLTESTIMAGES_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

//! A smooth X, B, G, R picture with a moving square (X 0), as a camera
//! might see it; `frame` moves the square.
inline std::vector<unsigned char> testPicture(int width, int height, int frame = 0)
{
    std::vector<unsigned char> p(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* px = &p[(std::size_t(y) * width + x) * 4];
            px[0] = 0;
            px[1] = static_cast<unsigned char>(255 * x / (width > 1 ? width - 1 : 1));
            px[2] = static_cast<unsigned char>(255 * y / (height > 1 ? height - 1 : 1));
            px[3] = static_cast<unsigned char>(128 + 100 * std::sin((x + y) / 9.0));
            int sx = (frame * 3) % (width > 8 ? width - 8 : 1);
            if (x >= sx && x < sx + 8 && y >= height / 3 && y < height / 3 + 8)
                px[1] = px[2] = px[3] = 240;
        }
    return p;
}

//! Peak signal-to-noise ratio over the B, G, R bytes of two X, B, G, R
//! pictures (or every byte when `stride` is 1); 99 for equal pictures.
inline double psnr(const unsigned char* a, const unsigned char* b, std::size_t bytes,
                   int stride = 4)
{
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        if (stride == 4 && i % 4 == 0) continue;
        double d = double(a[i]) - double(b[i]);
        sum += d * d;
        ++n;
    }
    if (sum == 0) return 99.0;
    return 10.0 * std::log10(255.0 * 255.0 * double(n) / sum);
}

//! B, G, R bytes of two X, B, G, R pictures equal.
inline bool sameColours(const unsigned char* a, const unsigned char* b, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; ++i)
        if (i % 4 != 0 && a[i] != b[i]) return false;
    return true;
}

//! The frame with its rows of `rowBytes` in the other order.
inline std::vector<unsigned char> flipped(const std::vector<unsigned char>& frame,
                                          std::size_t rowBytes)
{
    std::vector<unsigned char> out(frame.size());
    std::size_t rows = frame.size() / rowBytes;
    for (std::size_t r = 0; r < rows; ++r)
        std::memcpy(&out[r * rowBytes], &frame[(rows - 1 - r) * rowBytes], rowBytes);
    return out;
}

#endif
