// Image files decoded by ffmpeg equal the picture put in: "VRL" and "TIFF"
// exactly (TIFF with LZW), "GIF" exactly for at most 256 colours and close
// after quantising, "JFIF" within 40 dB. Memory pictures are bottom row
// first, files top row first.
#include "tests/support/FrameCompare.h"
#include "platform/imagefile/ImageFile.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/movie/storage/TempDir.h"
#include "tests/support/ExternalTool.h"

namespace {

// The pictures depend on this size. The gradient peaks at 63 * 4 = 252, 47 * 5 = 235 and (63 + 47)
// * 2 = 220, so no byte wraps, and the "VRL" header below spells out 64 and 48.
const int W = 64, H = 48;

// ABGR bottom row first: a few flat colours (8 of them), or a smooth
// gradient of many colours.
std::vector<unsigned char> picture(bool manyColours)
{
    std::vector<unsigned char> p(static_cast<size_t>(W) * H * 4);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            unsigned char* px = &p[(static_cast<size_t>(y) * W + x) * 4];
            px[0] = 0;
            if (manyColours) {
                px[3] = static_cast<unsigned char>(x * 4);
                px[2] = static_cast<unsigned char>(y * 5);
                px[1] = static_cast<unsigned char>((x + y) * 2);
            } else {
                // Four bands across and two halves give 0 to 7. At x 40, y 30 the band is 2 + 4 =
                // 6, so red is 0, green 255 and blue 200. The channels use different levels and
                // the halves different blues, so swapped channels or turned rows can't go
                // unnoticed.
                int band = (x / 16) + (y < H / 2 ? 0 : 4);
                px[3] = static_cast<unsigned char>(band & 1 ? 255 : 0);
                px[2] = static_cast<unsigned char>(band & 2 ? 255 : 40);
                px[1] = static_cast<unsigned char>(band & 4 ? 200 : 0);
            }
        }
    }
    return p;
}

// The same picture as RGB, top row first.
std::vector<unsigned char> topFirstRgb(const std::vector<unsigned char>& abgr)
{
    std::vector<unsigned char> rgb;
    // Turns the rows and the bytes within each pixel: the first row out is row 47 of the input,
    // and X is dropped.
    for (int y = H - 1; y >= 0; --y) {
        for (int x = 0; x < W; ++x) {
            const unsigned char* px = &abgr[(static_cast<size_t>(y) * W + x) * 4];
            rgb.insert(rgb.end(), {px[3], px[2], px[1]});
        }
    }
    return rgb;
}

// Raw rgb24 has no header, so a good result is exactly 64 * 48 * 3 = 9216 bytes. When ffmpeg fails
// the result is empty, which the caller's size check catches.
std::vector<unsigned char> decode(const std::string& path, const std::string& dir)
{
    std::string out = dir + "/decoded.rgb";
    if (!runFfmpeg({"-i", path, "-f", "rawvideo", "-pix_fmt", "rgb24", out})) return {};
    std::ifstream in(out, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// A file shorter than n leaves zero bytes at the end of the string, so the comparison fails
// plainly instead of reading too little unnoticed.
std::string head(const std::string& path, size_t n)
{
    std::ifstream in(path, std::ios::binary);
    std::string s(n, '\0');
    in.read(&s[0], static_cast<std::streamsize>(n));
    return s;
}

TEST(ImageFileTest, EachFormatDecodesToThePicture)
{
    struct Case {
        const char* format;
        const char* leaf;  // "VRL" files are read as PPM whatever their name
        ImageFile::ColorModel model;
        int compression;
        bool manyColours;
        // The gradient has a different colour at each of its 3072 pixels, far more than the 256 a
        // GIF palette holds, hence the low limit of 25 dB for that case.
        double minPsnr;  // 99: exact
        // Only the characters given here are compared; "II*" is the start of a little endian TIFF.
        const char* magic;
    } cases[] = {
        {"VRL", "f.rgb", ImageFile::RGB, 0, true, 99.0, "P6\n64 48\n255\n"},
        {"TIFF", "f.tiff", ImageFile::RGB, ImageFile::LZW_COMPRESSION, true, 99.0, "II*"},
        {"GIF", "f.gif", ImageFile::PALETTE, 0, false, 99.0, "GIF89a"},
        {"GIF", "g.gif", ImageFile::PALETTE, 0, true, 25.0, "GIF89a"},
        {"JFIF", "f.jpg", ImageFile::RGB, 0, true, 40.0, "\xFF\xD8\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaf);
        TempDir dir;
        std::string path = dir.file(c.leaf);
        auto file = ImageFile::create(path.c_str(), c.format, W, H, 3);
        ASSERT_NE(file, nullptr);
        // The model and the compression are set before any pixels go in. flush is where errors are
        // reported, and the file is read back while the object still lives, so everything must be
        // on disk by then.
        file->setColorModel(c.model);
        file->setCompression(c.compression);
        std::vector<unsigned char> abgr = picture(c.manyColours);
        file->putABGR(abgr.data());
        ASSERT_EQ(file->flush(), 0) << file->error();
        EXPECT_EQ(head(path, std::string(c.magic).size()), c.magic);
        std::vector<unsigned char> got = decode(path, dir.path());
        std::vector<unsigned char> want = topFirstRgb(abgr);
        // Stops here on a size mismatch, since a byte by byte comparison means nothing for
        // pictures of different sizes.
        ASSERT_EQ(got.size(), want.size());
        if (c.minPsnr >= 99.0) {
            EXPECT_EQ(got, want);
        } else {
            EXPECT_GE(framecompare::psnrOfBytes(got, want), c.minPsnr);
        }
    }
}

TEST(ImageFileTest, TiffWithLzwCarriesCompressionFive)
{
    TempDir dir;
    std::string path = dir.file("c.tiff");
    auto file = ImageFile::create(path.c_str(), "TIFF", W, H, 3);
    ASSERT_NE(file, nullptr);
    file->setCompression(ImageFile::LZW_COMPRESSION);
    std::vector<unsigned char> abgr = picture(false);
    file->putABGR(abgr.data());
    ASSERT_EQ(file->flush(), 0);
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(tif, nullptr);
    // The tag is read through a pointer to 16 bits, the type libtiff stores it as. Starting at 0
    // makes a tag that was not found fail the check below.
    uint16_t compression = 0;
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFClose(tif);
    EXPECT_EQ(compression, 5);
}

TEST(ImageFileTest, RefusesUnknownFormatsSizesAndUnwritablePaths)
{
    TempDir dir;
    std::string path = dir.file("x");
    // Each call spoils one argument and keeps the rest good: an unknown format, no width, four
    // channels, no path.
    EXPECT_EQ(ImageFile::create(path.c_str(), "BMP", W, H, 3), nullptr);
    EXPECT_EQ(ImageFile::create(path.c_str(), "TIFF", 0, H, 3), nullptr);
    EXPECT_EQ(ImageFile::create(path.c_str(), "TIFF", W, H, 4), nullptr);
    EXPECT_EQ(ImageFile::create(nullptr, "TIFF", W, H, 3), nullptr);
    for (const char* format : {"TIFF", "JFIF", "GIF", "VRL"}) {
        SCOPED_TRACE(format);
        std::string bad = dir.file("no/such/dir/f");
        auto file = ImageFile::create(bad.c_str(), format, W, H, 3);
        // A path that can't be written is not refused at creation. putABGR returns nothing to
        // check, so flush is the first to report it, with an error text that names the path.
        ASSERT_NE(file, nullptr);
        std::vector<unsigned char> abgr = picture(false);
        file->putABGR(abgr.data());
        EXPECT_EQ(file->flush(), -1);
        EXPECT_NE(file->error().find("no/such/dir/f"), std::string::npos);
    }
}

}  // namespace
