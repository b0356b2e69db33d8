// What each scheme makes of a picture and gives back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/base/ByteOrder.h"
#include "platform/cl/ClJpegDecoder.h"
#include "tests/platform/cl/ClCodecPair.h"
#include "tests/platform/cl/ClTestHandler.h"
#include "tests/platform/cl/ClTestImages.h"

namespace {

// Compresses generated pictures through a compressor and decompressor pair opened for one scheme
// and geometry, then checks what comes back: byte for byte where the scheme is lossless, after
// 15-bit rounding where it stores five bits a channel, and against a PSNR floor where it is lossy.
// Other tests walk the compressed bytes themselves or hand the decoder damaged or mismatched data.
// An empty vector from the pair means failure, and the reason is then in lastFailure(), filled
// while a RecordFailures object is alive. Frames are packed X, B, G, R bytes, or one byte a pixel
// in grey.
std::vector<unsigned char> greyPicture(int width, int height)
{
    std::vector<unsigned char> colour = testPicture(width, height);
    std::vector<unsigned char> grey(std::size_t(width) * height);
    // Byte 2 of an X, B, G, R pixel is green, so the grey picture is the green channel of the
    // colour one: pixel 3 comes from byte 3 * 4 + 2 = 14.
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = colour[i * 4 + 2];
    return grey;
}

// X, B, G, R through 15-bit colour and back, as the 16-bit decoders widen.
std::vector<unsigned char> through555(const std::vector<unsigned char>& frame)
{
    std::vector<unsigned char> out(frame);
    // The X byte stays as it is. A colour byte keeps its top five bits and repeats its top three
    // below them, so that full brightness stays full: 255 gives 248 | 7 = 255, and 200 gives 200 |
    // 6 = 206.
    for (std::size_t i = 0; i < out.size(); ++i)
        if (i % 4 != 0) out[i] = static_cast<unsigned char>((out[i] >> 3) << 3 | out[i] >> 5);
    return out;
}

// Run lengths lose nothing, so whole frames are compared for equality. The odd size makes a grey
// row 37 bytes, no multiple of four, and a case with two images stacks them in one frame of 22
// rows.
TEST(ClCoding, RunLengthRoundTripsExactly)
{
    RecordFailures record;
    const struct {
        const char* scheme;
        int format;
        int bottomUp;
        int images;
    } cases[] = {{"RLE", CL_FORMAT_XBGR, 0, 1},
                 {"RLE", CL_FORMAT_GREY, 1, 1},
                 {"RLE", CL_FORMAT_XBGR, 1, 2},
                 {"RLE24", CL_FORMAT_XBGR, 0, 1},
                 {"RLE24", CL_FORMAT_XBGR, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scheme) + " format " + std::to_string(c.format) + " images " +
                     std::to_string(c.images));
        // The geometry is that of one image. The image count goes with each call, and the frame is
        // that many times as high.
        ClCodecPair pair(c.scheme, 37, 11, c.format, c.bottomUp);
        std::vector<unsigned char> frame = c.format == CL_FORMAT_GREY
                                               ? greyPicture(37, 11 * c.images)
                                               : testPicture(37, 11 * c.images);
        std::vector<unsigned char> data = pair.compress(frame, c.images);
        ASSERT_FALSE(data.empty()) << lastFailure().text;
        EXPECT_EQ(pair.decompress(data, c.images), frame);
    }
}

TEST(ClCoding, RunLengthRefusesBadData)
{
    // Bad streams go to clDecompress directly, so that its negative return is seen and not only
    // the empty vector the pair would give.
    RecordFailures record;
    ClCodecPair pair("RLE24", 8, 4);
    std::vector<unsigned char> data = pair.compress(testPicture(8, 4));
    ASSERT_FALSE(data.empty());
    std::vector<unsigned char> frame(pair.imageBytes(), 0x5A);
    // Without its last byte the stream can no longer fill the image. That has to be reported as
    // bad data, not passed off as a shorter frame.
    std::vector<unsigned char> cut(data.begin(), data.end() - 1);
    EXPECT_LT(clDecompress(pair.decompressor, 1, int(cut.size()), cut.data(), frame.data()), 0);
    EXPECT_EQ(lastFailure().code, CL_ERROR_BAD_DATA);
    // A repeat running past the image.
    std::vector<unsigned char> over = {255, 1, 2, 3};
    // The image has room for only 8 * 4 = 32 pixels.
    EXPECT_LT(clDecompress(pair.decompressor, 1, 4, over.data(), frame.data()), 0);
    // RLE24 is refused for grey pictures, and the code tells an unsupported format apart from bad
    // data.
    ClCodecPair grey("RLE24", 8, 4, CL_FORMAT_GREY);
    EXPECT_TRUE(grey.compress(greyPicture(8, 4)).empty());
    EXPECT_EQ(lastFailure().code, CL_ERROR_UNSUPPORTED);
}

// The form stored JPEG frames keep: baseline, 4:2:2, the standard Huffman
// tables, no restart interval, the standard quantisation tables scaled as
// libjpeg scales them.
TEST(ClCoding, JpegFramesHaveTheStandardForm)
{
    // Both base tables are written row by row, whereas a JPEG stream stores its entries in zigzag
    // order, so they cannot be compared index by index.
    static const int luminance[64] = {16,  11,  10,  16,  24, 40, 51,  61,  12,  12,  14,  19,  26,
                                      58,  60,  55,  14,  13, 16, 24,  40,  57,  69,  56,  14,  17,
                                      22,  29,  51,  87,  80, 62, 18,  22,  37,  56,  68,  109, 103,
                                      77,  24,  35,  55,  64, 81, 104, 113, 92,  49,  64,  78,  87,
                                      103, 121, 120, 101, 72, 92, 95,  98,  112, 100, 103, 99};
    static const int chrominance[64] = {
        17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
        99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
        99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
    // Entry k of a stored table belongs at row-by-row position zigzag[k]: k = 2 is position 8, the
    // start of the second row.
    static const int zigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                   12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                   35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                   58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    // How many codes there are of each length from 1 to 16 bits, one row per table in the order
    // the index `which` below gives.
    static const unsigned char huffmanCounts[4][16] = {
        {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
        {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d},
        {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
        {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77}};
    RecordFailures record;
    for (int quality : {75, 50, 90}) {
        SCOPED_TRACE(quality);
        ClCodecPair pair("JPEG", 64, 48);
        // Quality 75 is never set, so that pass also checks that it is the compressor's default.
        if (quality != 75) clSetParam(pair.compressor, CL_PARAM_JPEG_QUALITY, quality);
        std::vector<unsigned char> jpeg = pair.compress(testPicture(64, 48));
        ASSERT_GT(jpeg.size(), 4u);
        // The percentage applied to the base tables: qualities 75, 50 and 90 give 50, 100 and 20.
        int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
        std::vector<unsigned char> markers;
        int huffman = 0;
        // Starts behind the two-byte start-of-image marker, which has no length. Each segment
        // after it is FF, a marker byte and a two-byte length that counts itself but not the
        // marker. The walk stops at the start of scan (DA), because the coded data behind that
        // header cannot be stepped over by length.
        std::size_t at = 2;
        while (at + 4 <= jpeg.size() && jpeg[at + 1] != 0xDA) {
            unsigned char marker = jpeg[at + 1];
            int length = byteorder::readBE16(&jpeg[at + 2]);
            const unsigned char* body = &jpeg[at + 4];
            markers.push_back(marker);
            if (marker == 0xDB) {
                // One segment may hold several tables of 65 bytes, a header byte and 64 entries. A
                // length of 132 leaves 130 bytes, which is two tables.
                for (int t = 0; t * 65 < length - 2; ++t) {
                    const unsigned char* table = body + t * 65;
                    // The low four bits of the header are the table's number, 0 for luminance; the
                    // high four are its precision.
                    const int* base = (table[0] & 15) == 0 ? luminance : chrominance;
                    ASSERT_EQ(table[0] >> 4, 0);  // 8-bit entries
                    for (int k = 0; k < 64; ++k) {
                        // Adding 50 rounds to nearest: luminance entry 16 at quality 75 gives (16
                        // * 50 + 50) / 100 = 8. The clamp keeps an entry from becoming zero or
                        // outgrowing its byte.
                        int want = std::clamp((base[zigzag[k]] * scale + 50) / 100, 1, 255);
                        ASSERT_EQ(table[1 + k], want) << "table " << t << " entry " << k;
                    }
                }
            }
            if (marker == 0xC4) {
                // Huffman tables vary in size, so each must be measured to find the next: a header
                // byte, 16 counts, then as many values as the counts add up to. Twelve values make
                // a table of 29 bytes.
                for (int used = 0; used < length - 2;) {
                    const unsigned char* table = body + used;
                    // The high four bits are the class (0 DC, 1 AC) and the low four the number,
                    // so header 0x11 gives 1 + 2 * 1 = 3.
                    int which = (table[0] >> 4) + 2 * (table[0] & 15);  // DC0 AC0 DC1 AC1
                    EXPECT_EQ(std::vector<unsigned char>(table + 1, table + 17),
                              std::vector<unsigned char>(huffmanCounts[which],
                                                         huffmanCounts[which] + 16));
                    int values = 0;
                    for (int i = 1; i <= 16; ++i) values += table[i];
                    used += 17 + values;
                    ++huffman;
                }
            }
            // The frame header holds the sample precision, height, width and component count, then
            // three bytes per component with the sampling factors in the middle one, hence 7, 10
            // and 13. Luminance 0x21 against chrominance 0x11 is twice as many samples across and
            // equally many down, which is 4:2:2.
            if (marker == 0xC0) {
                ASSERT_EQ(body[0], 8);
                ASSERT_EQ(body[5], 3);
                EXPECT_EQ(body[7], 0x21);
                EXPECT_EQ(body[10], 0x11);
                EXPECT_EQ(body[13], 0x11);
            }
            // The length leaves out the two marker bytes, so they are added here.
            at += 2 + std::size_t(length);
        }
        EXPECT_EQ(huffman, 4);
        EXPECT_NE(std::find(markers.begin(), markers.end(), 0xC0), markers.end());
        // Extended sequential frames, progressive frames and a restart interval must all be
        // absent.
        for (unsigned char other : {0xC1, 0xC2, 0xDD})
            EXPECT_EQ(std::find(markers.begin(), markers.end(), other), markers.end());
        // The data ends with the end-of-image marker itself, with no padding counted in the size.
        EXPECT_EQ(jpeg[jpeg.size() - 2], 0xFF);
        EXPECT_EQ(jpeg.back(), 0xD9);
    }
}

TEST(ClCoding, JpegRoundTripsInBothOrientationsAndInGrey)
{
    RecordFailures record;
    std::vector<unsigned char> picture = testPicture(64, 48);
    for (int bottomUp : {0, 1}) {
        ClCodecPair pair("JPEG", 64, 48, CL_FORMAT_XBGR, bottomUp);
        std::vector<unsigned char> back = pair.decompress(pair.compress(picture));
        // The size is asserted first because psnr is told to go through that many bytes.
        ASSERT_EQ(back.size(), picture.size()) << lastFailure().text;
        EXPECT_GT(psnr(back.data(), picture.data(), back.size()), 30.0);
        // A picture stored bottom row first reads back upside down top first.
        if (bottomUp) {
            // A top-down decompressor reads the bottom-up compressor's stream. It returns the rows
            // reversed, so the row order is applied by each side and does not travel in the JPEG
            // data.
            ClCodecPair top("JPEG", 64, 48);
            std::vector<unsigned char> turned = top.decompress(pair.compress(picture));
            EXPECT_GT(psnr(turned.data(), flipped(picture, 64 * 4).data(), turned.size()), 30.0);
        }
    }
    ClCodecPair grey("JPEG", 64, 48, CL_FORMAT_GREY);
    std::vector<unsigned char> g = greyPicture(64, 48);
    std::vector<unsigned char> back = grey.decompress(grey.compress(g));
    ASSERT_EQ(back.size(), g.size());
    EXPECT_GT(psnr(back.data(), g.data(), g.size(), 1), 30.0);
}

// Two fields give two whole JPEG images, each decoded into its half.
TEST(ClCoding, InterlacedJpegHoldsTwoImages)
{
    RecordFailures record;
    // The geometry is one field, 64x24; the 64x48 picture passes as two such images, one above the
    // other.
    ClCodecPair pair("JPEG", 64, 24);
    std::vector<unsigned char> fields = testPicture(64, 48);
    std::vector<unsigned char> data = pair.compress(fields, 2);
    int first = clJpegImageLength(data.data(), int(data.size()));
    ASSERT_GT(first, 0);
    EXPECT_EQ(data[std::size_t(first) - 1], 0xD9);
    // The second image takes up exactly what the first leaves, so nothing lies between or behind
    // them.
    EXPECT_EQ(clJpegImageLength(data.data() + first, int(data.size()) - first),
              int(data.size()) - first);
    std::vector<unsigned char> back = pair.decompress(data, 2);
    ASSERT_EQ(back.size(), fields.size()) << lastFailure().text;
    EXPECT_GT(psnr(back.data(), fields.data(), back.size()), 30.0);
    // One image where two are asked for.
    std::vector<unsigned char> one(data.begin(), data.begin() + first);
    EXPECT_TRUE(pair.decompress(one, 2).empty());
    EXPECT_EQ(lastFailure().code, CL_ERROR_BAD_DATA);
}

// A picture of another size than the geometry is refused before anything
// is written.
TEST(ClCoding, PictureOfAnotherSizeIsRefused)
{
    RecordFailures record;
    ClCodecPair big("JPEG", 64, 48);
    std::vector<unsigned char> data = big.compress(testPicture(64, 48));
    ClCodecPair small("JPEG", 32, 48);
    // The fill value shows whether the refusal came before the first write, and the message must
    // name the size found in the data.
    std::vector<unsigned char> frame(small.imageBytes(), 0x5A);
    EXPECT_LT(clDecompress(small.decompressor, 1, int(data.size()), data.data(), frame.data()), 0);
    EXPECT_EQ(lastFailure().code, CL_ERROR_BAD_DATA);
    EXPECT_NE(lastFailure().text.find("64x48"), std::string::npos) << lastFailure().text;
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](unsigned char b) { return b == 0x5A; }));
}

// Lossless in the schemes' own colour depth, in both orientations, with
// difference frames building on the frame before.
TEST(ClCoding, AppleSchemesRoundTrip)
{
    RecordFailures record;
    const struct {
        const char* scheme;
        int depth;  // 0: the scheme's own
        // Whether colours come back rounded to five bits, in which case the picture goes through
        // through555 before it is compared.
        bool fiveBits;
    } cases[] = {{"Apple Animation", 0, false},
                 {"Apple Animation", 32, false},
                 {"Apple Animation", 16, true},
                 {"Apple Video", 0, true}};
    for (const auto& c : cases) {
        for (int bottomUp : {0, 1}) {
            SCOPED_TRACE(std::string(c.scheme) + " depth " + std::to_string(c.depth) +
                         " bottom-up " + std::to_string(bottomUp));
            ClCodecPair pair(c.scheme, 64, 48, CL_FORMAT_XBGR, bottomUp);
            // Both sides need the same depth, and it is set before the first frame.
            if (c.depth) {
                clSetParam(pair.compressor, CL_PARAM_ANIMATION_DEPTH, c.depth);
                clSetParam(pair.decompressor, CL_PARAM_ANIMATION_DEPTH, c.depth);
            }
            std::vector<std::size_t> sizes;
            // All three frames go through the same pair in order, since a difference frame needs
            // the one before it on both sides. The first has none and so must be a key frame.
            for (int f = 0; f < 3; ++f) {
                clSetParam(pair.compressor, CL_PARAM_FRAME_TYPE,
                           f == 0 ? CL_FRAME_KEY : CL_FRAME_DIFFERENCE);
                std::vector<unsigned char> picture = testPicture(64, 48, f);
                std::vector<unsigned char> data = pair.compress(picture);
                ASSERT_FALSE(data.empty()) << lastFailure().text;
                sizes.push_back(data.size());
                std::vector<unsigned char> back = pair.decompress(data);
                ASSERT_EQ(back.size(), picture.size()) << lastFailure().text;
                std::vector<unsigned char> want = c.fiveBits ? through555(picture) : picture;
                EXPECT_TRUE(sameColours(back.data(), want.data(), back.size())) << "frame " << f;
            }
            // Only the moving square changes between frames.
            EXPECT_LT(sizes[1], sizes[0] / 2);
        }
    }
}

TEST(ClCoding, CompactVideo)
{
    RecordFailures record;
    ClCodecPair pair("Apple Compact Video", 64, 48);
    std::vector<unsigned char> picture = testPicture(64, 48);
    std::vector<unsigned char> back = pair.decompress(pair.compress(picture));
    ASSERT_EQ(back.size(), picture.size()) << lastFailure().text;
    // This scheme is lossy, and its floor is lower than the 30 dB asked of JPEG.
    EXPECT_GT(psnr(back.data(), picture.data(), back.size()), 24.0);
    // 62 is not a multiple of four, as 64 and 48 are; the codec turns the size down and the
    // library reports that as a codec error.
    ClCodecPair odd("Apple Compact Video", 62, 48);
    EXPECT_TRUE(odd.compress(testPicture(62, 48)).empty());
    EXPECT_EQ(lastFailure().code, CL_ERROR_CODEC);
}

// A decoder writes the frame's bytes and not one more, in every scheme,
// size and row order (small frames included).
TEST(ClCoding, DecodingWritesNothingPastTheFrame)
{
    RecordFailures record;
    const struct {
        const char* scheme;
        int depth;  // 0: the scheme's own
    } schemes[] = {{"Apple Animation", 0}, {"Apple Animation", 16}, {"Apple Animation", 32},
                   {"Apple Video", 0},     {"Apple Compact Video", 0}, {"JPEG", 0}};
    // All sizes are multiples of four, which Compact Video can take. 36x20 is no multiple of
    // eight, so JPEG blocks overhang its right and bottom edges and must be cropped.
    const struct {
        int width, height;
    } sizes[] = {{8, 8}, {16, 8}, {64, 48}, {36, 20}};
    constexpr std::size_t guardBytes = 64;
    for (const auto& c : schemes)
        for (const auto& size : sizes)
            for (int bottomUp : {0, 1}) {
                SCOPED_TRACE(std::string(c.scheme) + " depth " + std::to_string(c.depth) + " " +
                             std::to_string(size.width) + "x" + std::to_string(size.height) +
                             " bottom-up " + std::to_string(bottomUp));
                ClCodecPair pair(c.scheme, size.width, size.height, CL_FORMAT_XBGR, bottomUp);
                if (c.depth) {
                    clSetParam(pair.compressor, CL_PARAM_ANIMATION_DEPTH, c.depth);
                    clSetParam(pair.decompressor, CL_PARAM_ANIMATION_DEPTH, c.depth);
                }
                std::vector<unsigned char> data =
                    pair.compress(testPicture(size.width, size.height));
                ASSERT_FALSE(data.empty()) << lastFailure().text;
                // The guard bytes follow the frame directly, so even a one-byte overrun changes
                // one of them.
                std::vector<unsigned char> frame(pair.imageBytes() + guardBytes, 0xA5);
                ASSERT_EQ(clDecompress(pair.decompressor, 1, int(data.size()), data.data(),
                                       frame.data()),
                          0)
                    << lastFailure().text;
                EXPECT_TRUE(std::all_of(frame.end() - guardBytes, frame.end(),
                                        [](unsigned char b) { return b == 0xA5; }));
            }
}

}  // namespace
