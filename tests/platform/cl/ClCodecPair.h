// A compressor and a decompressor of one scheme with one geometry, closed
// with the holder.
#ifndef TESTS_PLATFORM_CL_CLCODECPAIR_H
#define TESTS_PLATFORM_CL_CLCODECPAIR_H

#include <gtest/gtest.h>

#include <vector>

#include "platform/cl/CompressionLib.h"

// Opens both directions of one compression scheme with the same size, pixel format and row order,
// so that what compress gives can go straight into decompress. A failed call in the constructor is
// recorded as a test failure and construction goes on. The handles start as null, and a null one
// is passed over when parameters are set and when the pair is closed.
class ClCodecPair {
public:
    ClCodecPair(const char* scheme, int width, int height, int format = CL_FORMAT_XBGR,
                int bottomUp = 0)
        : width(width), height(height), pixelBytes(format == CL_FORMAT_GREY ? 1 : 4)
    {
        int number = clQuerySchemeFromName(CL_CLASS_VIDEO, scheme);
        EXPECT_EQ(clOpenCompressor(number, &compressor), 0) << scheme;
        EXPECT_EQ(clOpenDecompressor(number, &decompressor), 0) << scheme;
        // Parameter number and value take turns, so the count passed on is 8 for four settings.
        int pairs[] = {CL_PARAM_WIDTH,  width,  CL_PARAM_HEIGHT,      height,
                       CL_PARAM_FORMAT, format, CL_PARAM_ORIENTATION, bottomUp};
        if (compressor) {
            EXPECT_EQ(clSetParams(compressor, pairs, 8), 0);
        }
        if (decompressor) {
            EXPECT_EQ(clSetParams(decompressor, pairs, 8), 0);
        }
    }
    ~ClCodecPair()
    {
        if (compressor) clCloseCompressor(compressor);
        if (decompressor) clCloseDecompressor(decompressor);
    }
    // A copy would close the same two handles a second time.
    ClCodecPair(const ClCodecPair&) = delete;
    ClCodecPair& operator=(const ClCodecPair&) = delete;

    // The first factor is widened, so the product is not worked out in int: 640 * 480 * 4 gives
    // 1228800.
    std::size_t imageBytes() const { return std::size_t(width) * height * pixelBytes; }

    //! Compressed bytes of `images` images (empty on failure).
    std::vector<unsigned char> compress(const std::vector<unsigned char>& frame, int images = 1)
    {
        // The compressor itself names the room it needs, which is asked for after the geometry is
        // set; the buffer is then cut to the bytes written.
        std::vector<unsigned char> out(std::size_t(clGetParam(compressor, CL_PARAM_BUFFER_SIZE)));
        int size = 0;
        if (clCompress(compressor, images, frame.data(), &size, out.data()) != 0) return {};
        out.resize(std::size_t(size));
        return out;
    }

    //! The decoded frame (empty on failure).
    std::vector<unsigned char> decompress(const std::vector<unsigned char>& data, int images = 1)
    {
        // Several images lie one after another in the result.
        std::vector<unsigned char> frame(imageBytes() * std::size_t(images));
        if (clDecompress(decompressor, images, int(data.size()), data.data(), frame.data()) != 0)
            return {};
        return frame;
    }

    int width;
    int height;
    int pixelBytes;
    CLhandle compressor = nullptr;
    CLhandle decompressor = nullptr;
};

#endif
