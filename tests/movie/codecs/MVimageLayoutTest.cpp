// Pixel layouts: converters, field moves, flips, the fast zoom and whole
// frame conversions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "movie/api/MVerrors.h"
#include "movie/internal/MVimageLayout.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// Checks frame conversion on images small enough to work out by hand. A pair of layouts is turned
// into parameter lists, a source buffer is converted from one to the other, and the output is
// compared with literal bytes or row numbers. Outputs are filled beforehand with a value the
// conversion would not leave by chance, so untouched bytes can be told from written ones. The last
// test combines resizing with packing and field changes, where the order of the steps decides the
// result.
typedef std::vector<unsigned char> Bytes;

// Packings and orientations by their numbers, to keep the tables short.
constexpr int P1001 = DM_PACKING_RGBX;
constexpr int P2002 = DM_PACKING_RGBX_BYTES;
constexpr int P1090 = DM_PACKING_XRGB;
constexpr int P1091 = DM_PACKING_RGB555;
constexpr int P1005 = DM_PACKING_LUMINANCE;
constexpr int P1008 = DM_PACKING_CbYCrY;
constexpr int TOP = DM_TOP_TO_BOTTOM;
constexpr int BOTTOM = DM_BOTTOM_TO_TOP;

// Written as a braced list in the tables. Trailing values may be omitted, which means a
// progressive frame stored top row first.
struct Layout {
    int width;
    int height;
    int packing;
    int orientation = DM_TOP_TO_BOTTOM;
    int interlacing = 0;  // -1: left out of the list
};

// Owns a parameter list for the length of a scope and converts to the raw pointer, so it can be
// passed straight to the library. The pointer must not outlive it.
class List {
public:
    explicit List(const Layout& l)
    {
        dmParamsCreate(&_p);
        dmParamsSetInt(_p, DM_IMAGE_WIDTH, l.width);
        dmParamsSetInt(_p, DM_IMAGE_HEIGHT, l.height);
        dmParamsSetEnum(_p, DM_IMAGE_PACKING, l.packing);
        dmParamsSetEnum(_p, DM_IMAGE_ORIENTATION, l.orientation);
        // A negative code leaves the parameter out entirely, which tests how the conversion treats
        // a list that lacks it.
        if (l.interlacing >= 0) dmParamsSetEnum(_p, DM_IMAGE_INTERLACING, l.interlacing);
    }
    ~List() { dmParamsDestroy(_p); }
    operator DMparams*() const { return _p; }

private:
    DMparams* _p = nullptr;
};

// A frame whose rows are filled with their own number, one byte per byte.
Bytes numberedRows(int rows, int rowBytes)
{
    Bytes b;
    // Numbers start at 1 so that 0 in a cleared output can mean a row nobody wrote.
    for (int r = 0; r < rows; ++r)
        b.insert(b.end(), std::size_t(rowBytes), static_cast<unsigned char>(r + 1));
    return b;
}

// Row numbers (first byte of each row) of a frame.
std::vector<int> rowsOf(const Bytes& frame, int rowBytes)
{
    std::vector<int> rows;
    for (std::size_t at = 0; at < frame.size(); at += std::size_t(rowBytes))
        rows.push_back(frame[at]);
    return rows;
}

// Allocates nothing for the result: the destination must already have the size the target layout
// needs. Returns the library's own result, 0 or -1.
int convert(const Bytes& source, Bytes& destination, const Layout& from, const Layout& to)
{
    List p(from);
    List q(to);
    return __mvIT_ConvertFrame(source.data(), destination.data(), p, q);
}

TEST(ImageLayout, PixelConversions)
{
    // Multi-byte pixels are listed in memory order, 16-bit ones high byte first. Packing 0xFF,
    // 0xFF, 0x08, 0xF8 takes blue 0xFF, green 0x08 and red 0xF8 down to 31, 1 and 31: 0x7C00 |
    // 0x20 | 0x1F = 0x7C3F. Widening repeats the top bits below, so 31 becomes 0xFF while 1
    // becomes 0x08.
    const struct {
        const char* what;
        int from;
        int to;
        Bytes source;
        Bytes expected;
    } cases[] = {
        {"1090 to 1001 keeps X", P1090, P1001, {0x11, 1, 2, 3}, {0x11, 3, 2, 1}},
        {"1001 to 1090 writes X as 0", P1001, P1090, {0x11, 1, 2, 3}, {0, 3, 2, 1}},
        {"1001 to 2002 reverses", P1001, P2002, {0x11, 1, 2, 3}, {3, 2, 1, 0x11}},
        {"1090 to 2002", P1090, P2002, {0x11, 1, 2, 3}, {1, 2, 3, 0x11}},
        {"grey 0x80 to 1001", P1005, P1001, {0x80}, {0, 0x80, 0x80, 0x80}},
        {"grey 0x80 to 2002", P1005, P2002, {0x80}, {0x80, 0x80, 0x80, 0}},
        {"0x7FFF to 2002", P1091, P2002, {0x7F, 0xFF}, {0xFF, 0xFF, 0xFF, 0}},
        {"0x0000 to 2002", P1091, P2002, {0, 0}, {0, 0, 0, 0}},
        {"red 0x7C00 to 1001", P1091, P1001, {0x7C, 0x00}, {0, 0, 0, 0xFF}},
        {"5-bit 1 widens to 8", P1091, P1001, {0x04, 0x21}, {0, 0x08, 0x08, 0x08}},
        {"1001 to 1091 keeps top bits", P1001, P1091, {0xFF, 0xFF, 0x08, 0xF8}, {0x7C, 0x3F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes out(c.expected.size(), 0xEE);
        ASSERT_EQ(convert(c.source, out, {1, 1, c.from}, {1, 1, c.to}), 0);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(ImageLayout, UnsupportedConversionsAreRefused)
{
    const struct {
        const char* what;
        Layout from;
        Layout to;
    } cases[] = {
        {"2002 to 1091", {2, 2, P2002}, {2, 2, P1091}},
        {"1001 to grey", {2, 2, P1001}, {2, 2, P1005}},
        {"1008 to 1001", {2, 2, P1008}, {2, 2, P1001}},
        {"no size", {0, 2, P1001}, {2, 2, P1001}},
        {"16-bit resized", {2, 2, P1091}, {4, 4, P1091}},
        {"grey into fields", {2, 2, P1005}, {2, 2, P1005, TOP, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 64 bytes cover the largest layout in the table, 4x4 at two bytes a pixel, so even a
        // conversion wrongly carried out would stay inside the buffers.
        Bytes source(64, 1), out(64, 0xEE);
        EXPECT_EQ(convert(source, out, c.from, c.to), -1);
        EXPECT_EQ(mvGetErrno(), MV_BAD_PARAM);
        // The refusal has to come before the first byte is written, not halfway through the frame.
        EXPECT_EQ(out, Bytes(64, 0xEE));
    }
}

TEST(ImageLayout, RowOrderAndFields)
{
    const int w = 2;
    // Code 1 puts rows 1, 3 before 2, 4, and code 2 puts 2, 4 first. With a flip as well, rows 1
    // to 4 become 4, 3, 2, 1 and then separate into 4, 2 and 3, 1, which gives {4, 2, 3, 1}.
    const struct {
        const char* what;
        Layout from;
        Layout to;
        std::vector<int> rows;  // source row numbers in the result; 0 untouched
    } cases[] = {
        {"equal layouts copy", {w, 4, P1001}, {w, 4, P1001}, {1, 2, 3, 4}},
        {"1100 to 1101 flips", {w, 4, P1001}, {w, 4, P1001, BOTTOM}, {4, 3, 2, 1}},
        {"1091 flips as 16-bit", {w, 3, P1091}, {w, 3, P1091, BOTTOM}, {3, 2, 1}},
        {"grey never flips", {w, 3, P1005}, {w, 3, P1005, BOTTOM}, {1, 2, 3}},
        {"absent interlacing is 0", {w, 2, P1001}, {w, 2, P1001, TOP, -1}, {1, 2}},
        // Height 5: two rows a field; row 4 takes part in neither.
        {"frame to fields, code 1", {w, 5, P1001}, {w, 5, P1001, TOP, 1}, {1, 3, 2, 4, 0}},
        {"frame to fields, code 2", {w, 4, P1001}, {w, 4, P1001, TOP, 2}, {2, 4, 1, 3}},
        {"fields to frame, code 1", {w, 5, P1001, TOP, 1}, {w, 5, P1001}, {1, 3, 2, 4, 0}},
        {"field order 1 to 2 weaves", {w, 4, P1001, TOP, 1}, {w, 4, P1001, TOP, 2}, {1, 3, 2, 4}},
        {"fields and flip", {w, 4, P1001}, {w, 4, P1001, BOTTOM, 1}, {4, 2, 3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Bytes a pixel for the packings in this table: 2 for 16-bit, 1 for grey, 4 for the rest.
        int pixel = c.from.packing == P1091 ? 2 : c.from.packing == P1005 ? 1 : 4;
        Bytes source = numberedRows(c.from.height, w * pixel);
        Bytes out(source.size(), 0);
        ASSERT_EQ(convert(source, out, c.from, c.to), 0);
        EXPECT_EQ(rowsOf(out, w * pixel), c.rows);
        // The source is read again to show that no conversion worked in place on the caller's
        // frame.
        EXPECT_EQ(source, numberedRows(c.from.height, w * pixel));
    }
}

TEST(ImageLayout, FastZoomColumns)
{
    // The expected columns are those under the centre of each new pixel, floor((x + 0.5) * sw /
    // dw). From 4 to 2 the centres fall at 1.0 and 3.0, hence {1, 3}; from 5 to 1 at 2.5, hence
    // {2}.
    const struct {
        int sw;
        int dw;
        std::vector<int> columns;
    } cases[] = {{4, 2, {1, 3}}, {2, 4, {0, 0, 1, 1}}, {3, 3, {0, 1, 2}}, {5, 1, {2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sw) + " to " + std::to_string(c.dw));
        // Two source rows; each pixel holds its column and row.
        Bytes source;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < c.sw; ++x)
                source.insert(source.end(), {0, 0, uint8_t(y), uint8_t(x)});
        Bytes out(std::size_t(c.dw) * 4 * 4);
        fastzoom(source.data(), out.data(), c.sw, 2, c.dw, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < c.dw; ++x) {
                // Byte 3 carries the source column and byte 2 the source row. Two rows stretched
                // to four give rows 0, 0, 1, 1, which is y / 2.
                EXPECT_EQ(out[(std::size_t(y) * c.dw + x) * 4 + 3], c.columns[std::size_t(x)]) << x;
                EXPECT_EQ(out[(std::size_t(y) * c.dw + x) * 4 + 2], y / 2) << y;
            }
    }
}

// A resized frame changes packing and fields at the size it ends at.
TEST(ImageLayout, ResizeWithOtherChanges)
{
    // 16-bit 2x2, all white but one red pixel, to 4x4 X, B, G, R: widened
    // before the resize reads it.
    Bytes small = {0x7C, 0x00, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF};
    Bytes big(4 * 4 * 4, 0xEE);
    ASSERT_EQ(convert(small, big, {2, 2, P1091}, {4, 4, P1001}), 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const unsigned char* px = &big[(std::size_t(y) * 4 + x) * 4];
            // Doubling both sides turns the single red pixel at the top left into a 2x2 block.
            bool red = x < 2 && y < 2;
            EXPECT_EQ(Bytes(px, px + 4),
                      red ? Bytes({0, 0, 0, 0xFF}) : Bytes({0, 0xFF, 0xFF, 0xFF}))
                << x << "," << y;
        }
    // 1001 fields of height 4 to a progressive 1091 frame of height 2:
    // woven first (rows 40, 120, 80, 160), then resized (rows 1 and 3),
    // then packed.
    Bytes fields;
    for (int v : {40, 80, 120, 160}) fields.insert(fields.end(), 4, static_cast<unsigned char>(v));
    Bytes out(2 * 1 * 2, 0xEE);
    ASSERT_EQ(convert(fields, out, {1, 4, P1001, TOP, 1}, {1, 2, P1091}), 0);
    Bytes expected;
    // The two rows that survive the resize. 120 >> 3 is 15 and gives the word 0x3DEF; 160 >> 3 is
    // 20 and gives 0x5294. Resizing before weaving would pick other rows of the stored order 40,
    // 80, 120, 160.
    for (int v : {120, 160}) {
        uint32_t c = uint32_t(v >> 3);
        uint32_t word = c << 10 | c << 5 | c;
        expected.push_back(uint8_t(word >> 8));
        expected.push_back(uint8_t(word));
    }
    EXPECT_EQ(out, expected);
}

}  // namespace
