// Blocks, runs and the chunk header of "Apple Video" data.
#include "platform/cl/ClRpzaEncoder.h"

#include <algorithm>
#include <cstring>

#include "platform/base/ByteOrder.h"

namespace {

// Compresses a picture as 4x4 blocks of 15-bit colour. compress has toBlocks reorder the pixels
// block by block, then walks the blocks once, choosing at each position a skip run, a one-colour
// run or sixteen literal colours, and last fills in the four header bytes reserved at the front.
// The blocks of a successful call become _previous, which the next difference frame is compared
// with, so frames have to be compressed in the order they will be decoded.
constexpr int blockPixels = 16;
// A run is stored as its length minus one in the opcode's low five bits, so 32 becomes 31 and a
// fill of 32 blocks is 0xBF.
constexpr int longestRun = 32;
constexpr unsigned char skipOpcode = 0x80;
constexpr unsigned char fillOpcode = 0xA0;
constexpr unsigned char chunkTag = 0xE1;

uint16_t rgb555(const unsigned char* pixel, int format)
{
    if (format == CL_FORMAT_GREY) {
        uint16_t v = pixel[0] >> 3;
        return uint16_t(v << 10 | v << 5 | v);
    }
    // X, B, G, R
    return uint16_t((pixel[3] >> 3) << 10 | (pixel[2] >> 3) << 5 | (pixel[1] >> 3));
}

bool oneColour(const uint16_t* block)
{
    return std::all_of(block, block + blockPixels, [&](uint16_t c) { return c == block[0]; });
}

int blockCount(const ClGeometry& g)
{
    return ((g.width + 3) / 4) * ((g.height + 3) / 4);
}

}  // namespace

ClRpzaEncoder::ClRpzaEncoder(const ClScheme& scheme) : ClCodec(scheme, Role::Compressor) {}

int ClRpzaEncoder::bufferBound(const ClGeometry& g)
{
    // A block costs 32 bytes as literal colours, and less as a fill (3) or a skip (1), so 33 a
    // block covers any mix.
    return 4 + blockCount(g) * (2 * blockPixels + 1);
}

void ClRpzaEncoder::toBlocks(const unsigned char* source, const ClGeometry& g)
{
    int across = (g.width + 3) / 4;
    _blocks.assign(std::size_t(blockCount(g)) * blockPixels, 0);
    const unsigned char* top = g.topRow(source);
    // The row count is the height rounded up to a multiple of 4: height 6 gives 9 - 1 = 8.
    for (int y = 0; y < g.height + 3 - (g.height + 3) % 4; ++y) {
        // Blocks past the picture's edge repeat its last row and column.
        const unsigned char* row = top + g.stride() * std::min(y, g.height - 1);
        for (int x = 0; x < across * 4; ++x) {
            int block = (y / 4) * across + x / 4;
            _blocks[std::size_t(block) * blockPixels + (y % 4) * 4 + x % 4] =
                rgb555(row + std::size_t(std::min(x, g.width - 1)) * g.pixelBytes(), g.format);
        }
    }
}

int ClRpzaEncoder::compress(int frames, const void* source, int* size, void* destination)
{
    ClGeometry g;
    if (checkFrames(frames, false) != 0 || geometry(g) != 0) return -1;
    toBlocks(static_cast<const unsigned char*>(source), g);
    // The first frame finds _previous empty and is coded as a key frame even when a difference
    // frame is asked for.
    bool key = param(CL_PARAM_FRAME_TYPE, CL_FRAME_KEY) != CL_FRAME_DIFFERENCE ||
               _previous.size() != _blocks.size();
    int count = blockCount(g);
    _output.assign(4, 0);
    auto block = [&](int i) { return &_blocks[std::size_t(i) * blockPixels]; };
    auto unchanged = [&](int i) {
        return !key && std::memcmp(block(i), &_previous[std::size_t(i) * blockPixels],
                                   blockPixels * sizeof(uint16_t)) == 0;
    };
    for (int i = 0; i < count;) {
        int run = 1;
        if (unchanged(i)) {
            while (i + run < count && run < longestRun && unchanged(i + run)) ++run;
            _output.push_back(uint8_t(skipOpcode | (run - 1)));
        } else if (oneColour(block(i))) {
            // The run stops at an unchanged block, which the next pass codes as a one-byte skip.
            uint16_t colour = block(i)[0];
            while (i + run < count && run < longestRun && !unchanged(i + run) &&
                   oneColour(block(i + run)) && block(i + run)[0] == colour)
                ++run;
            _output.push_back(uint8_t(fillOpcode | (run - 1)));
            _output.push_back(uint8_t(colour >> 8));
            _output.push_back(uint8_t(colour));
        } else {
            // Sixteen colours, the first one's clear top bit telling them apart.
            for (int p = 0; p < blockPixels; ++p) {
                _output.push_back(uint8_t(block(i)[p] >> 8));
                _output.push_back(uint8_t(block(i)[p]));
            }
        }
        i += run;
    }
    if (_output.size() > 0xFFFFFF)
        return fail(CL_ERROR_UNSUPPORTED, "A %dx%d picture is too large for Apple Video", g.width,
                    g.height);
    // The length goes in first: its top byte, zero after the check above, then gives way to the
    // tag.
    byteorder::writeBE32(_output.data(), uint32_t(_output.size()));
    _output[0] = chunkTag;
    if (checkCapacity((long long)_output.size(), g) != 0) return -1;
    std::memcpy(destination, _output.data(), _output.size());
    *size = int(_output.size());
    // Swapped only on success, so a failed call leaves the comparison frame as it was.
    _previous.swap(_blocks);
    return 0;
}
