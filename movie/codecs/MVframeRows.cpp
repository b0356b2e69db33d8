// Row moves: stacking and weaving fields, flipping, and the fast zoom.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "movie/internal/MVimageLayout.h"

namespace {

// Swaps rows in place from the outside in, using one spare row. With height 5, rows 0 and 4 and
// rows 1 and 3 change places, and row 2 stays.
void flipRows(void* buffer, std::size_t rowBytes, int height)
{
    unsigned char* b = static_cast<unsigned char*>(buffer);
    std::vector<unsigned char> spare(rowBytes);
    for (int r = 0; r < height / 2; ++r) {
        unsigned char* top = b + std::size_t(r) * rowBytes;
        unsigned char* bottom = b + std::size_t(height - 1 - r) * rowBytes;
        std::memcpy(spare.data(), top, rowBytes);
        std::memcpy(top, bottom, rowBytes);
        std::memcpy(bottom, spare.data(), rowBytes);
    }
}

// Frame row of field row k: first field 2k + odd, second 2k + 1 - odd.
std::size_t frameRow(int k, bool second, int odd)
{
    // For k = 3, odd = 0 gives row 6 for the first field and 7 for the second; odd = 1 gives 7 and
    // 6. odd must be 0 or 1.
    return std::size_t(2 * k + (second ? 1 - odd : odd));
}

// The column table of the last width pair fast-zoomed on this thread.
struct ColumnCache {
    // Byte offsets into a source row, four per pixel, one for each destination column.
    std::vector<int32_t> offsets;
    // No real width is -1, so the first zoom on a thread builds the table.
    int sourceWidth = -1;
    int destinationWidth = -1;
};

// Picks the source pixel under the centre of destination pixel i. Shrinking 4 to 2 takes pixels 1
// and 3; enlarging 2 to 4 takes 0, 0, 1, 1.
int sourceIndex(int size, int i, int destinationSize)
{
    float where = float((i + 0.5) / destinationSize);
    int index = int(float(size) * where);
    // Float rounding can carry the product up to size itself, one past the last pixel.
    return index < size ? index : size - 1;
}

}  // namespace

// Stacks the first field in the upper half and the second in the lower. The buffers must not
// overlap, since rows still to be read would be overwritten.
void __mvIT_FrameToFields(const void* from, void* to, int width, int height, int odd)
{
    const unsigned char* in = static_cast<const unsigned char*>(from);
    unsigned char* out = static_cast<unsigned char*>(to);
    std::size_t row = std::size_t(width) * 4;
    int half = height / 2;
    for (int k = 0; k < half; ++k) {
        std::memcpy(out + std::size_t(k) * row, in + frameRow(k, false, odd) * row, row);
        std::memcpy(out + std::size_t(half + k) * row, in + frameRow(k, true, odd) * row, row);
    }
}

// Undoes __mvIT_FrameToFields when given the same odd. With height 4 and odd = 0, stacked rows 0,
// 1, 2, 3 go to frame rows 0, 2, 1, 3.
void __mvIT_FieldsToFrame(const void* from, void* to, int width, int height, int odd)
{
    const unsigned char* in = static_cast<const unsigned char*>(from);
    unsigned char* out = static_cast<unsigned char*>(to);
    std::size_t row = std::size_t(width) * 4;
    int half = height / 2;
    for (int k = 0; k < half; ++k) {
        std::memcpy(out + frameRow(k, false, odd) * row, in + std::size_t(k) * row, row);
        std::memcpy(out + frameRow(k, true, odd) * row, in + std::size_t(half + k) * row, row);
    }
}

void __mvIT_FlipRows32(void* buffer, int width, int height)
{
    flipRows(buffer, std::size_t(width) * 4, height);
}

void __mvIT_FlipRows16(void* buffer, int width, int height)
{
    flipRows(buffer, std::size_t(width) * 2, height);
}

void fastzoom(const void* source, void* destination, int sourceWidth, int sourceHeight,
              int destinationWidth, int destinationHeight)
{
    // One cache per thread, so zooms can run at the same time without a lock.
    thread_local ColumnCache cache;
    // Heights are not compared because the table depends on the widths alone.
    if (cache.sourceWidth != sourceWidth || cache.destinationWidth != destinationWidth) {
        cache.offsets.resize(std::size_t(destinationWidth));
        for (int x = 0; x < destinationWidth; ++x)
            cache.offsets[std::size_t(x)] = 4 * sourceIndex(sourceWidth, x, destinationWidth);
        // Recorded only after the table is filled: if the resize above throws, the old widths
        // still match the old offsets.
        cache.sourceWidth = sourceWidth;
        cache.destinationWidth = destinationWidth;
    }
    const unsigned char* in = static_cast<const unsigned char*>(source);
    unsigned char* out = static_cast<unsigned char*>(destination);
    const int32_t* columns = cache.offsets.data();
    for (int y = 0; y < destinationHeight; ++y) {
        const unsigned char* row =
            in + std::size_t(sourceIndex(sourceHeight, y, destinationHeight)) * sourceWidth * 4;
        unsigned char* to = out + std::size_t(y) * destinationWidth * 4;
        // Pixels are copied whole and never blended, so the order of the bytes within a pixel does
        // not matter.
        for (int x = 0; x < destinationWidth; ++x) std::memcpy(to + 4 * x, row + columns[x], 4);
    }
}
