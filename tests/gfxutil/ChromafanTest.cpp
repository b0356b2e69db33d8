// chromafan and chromafan_p against a per-pixel model of the expansion, for
// every kernel level this CPU runs, with exact-size buffers so that the
// address sanitizer catches any access past either end.
#include <gtest/gtest.h>

#include "gfxutil/chromafan/ChromafanKernels.h"
#include "gfxutil/chromafan/chromafan.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using gfxutil::ChromafanLevel;

namespace {

// The expansion pixel by pixel: pixel i takes its own luma and the chroma
// pair of its group; an odd last pixel borrows the previous group's second
// chroma byte, or 128 without one.
std::vector<unsigned char> model(const std::vector<unsigned char>& in, size_t n, int bpp)
{
    std::vector<unsigned char> out;
    for (size_t i = 0; i < n; ++i) {
        const size_t g = 4 * (i / 2);
        const bool cut = g + 2 >= 2 * n;
        const unsigned char c2 = !cut ? in[g + 2] : (g >= 4 ? in[g - 2] : 128);
        out.push_back(c2);
        out.push_back(in[g + 1 + 2 * (i % 2)]);
        out.push_back(in[g]);
        if (bpp == 4) {
            out.push_back(255);
        }
    }
    return out;
}

std::vector<unsigned char> randomBytes(size_t count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<unsigned char> v(count);
    for (auto& b : v) {
        b = static_cast<unsigned char>(rng());
    }
    return v;
}

// An allocation that ends exactly where the data ends, with the data starting
// `misalign` bytes into it.
struct ExactBuffer {
    ExactBuffer(size_t size, size_t misalign)
        : _block(new unsigned char[size + misalign]), _data(_block + misalign) {}
    ~ExactBuffer() { delete[] _block; }
    ExactBuffer(const ExactBuffer&) = delete;
    ExactBuffer& operator=(const ExactBuffer&) = delete;
    unsigned char* _block;
    unsigned char* _data;
};

void* callPublic(int bpp, size_t n, const void* in, void* out)
{
    return bpp == 4 ? chromafan(static_cast<int>(n), in, out)
                    : chromafan_p(static_cast<unsigned>(n), in, out);
}

std::vector<ChromafanLevel> levelsThisCpuRuns()
{
    std::vector<ChromafanLevel> levels = {ChromafanLevel::Scalar};
    if (gfxutil::chromafanBestLevel() >= ChromafanLevel::Ssse3) {
        levels.push_back(ChromafanLevel::Ssse3);
    }
    if (gfxutil::chromafanBestLevel() >= ChromafanLevel::Avx2) {
        levels.push_back(ChromafanLevel::Avx2);
    }
    return levels;
}

} // namespace

TEST(Chromafan, EightPixelsOfTheSameGroupAlternateLuma)
{
    const unsigned char in[16] = {10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40};
    unsigned char out4[32], out3[24];
    EXPECT_EQ(chromafan(8, in, out4), out4 + 32);
    EXPECT_EQ(chromafan_p(8, in, out3), out3 + 24);
    for (int i = 0; i < 8; ++i) {
        const unsigned char luma = i % 2 ? 40 : 20;
        const unsigned char want4[4] = {30, luma, 10, 255};
        const unsigned char want3[3] = {30, luma, 10};
        EXPECT_EQ(std::memcmp(out4 + 4 * i, want4, 4), 0) << "pixel " << i;
        EXPECT_EQ(std::memcmp(out3 + 3 * i, want3, 3), 0) << "pixel " << i;
    }
}

TEST(Chromafan, ZeroPixelsWriteNothingAndReturnTheOutput)
{
    unsigned char out[4] = {1, 2, 3, 4};
    EXPECT_EQ(chromafan(0, nullptr, out), out);
    EXPECT_EQ(chromafan_p(0, nullptr, out), out);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[3], 4);
}

TEST(Chromafan, NegativeCountWritesNothingAndSaysSo)
{
    unsigned char in[4] = {}, out[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    testing::internal::CaptureStderr();
    EXPECT_EQ(chromafan(-8, in, out), out);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("negative pixel count -8"),
              std::string::npos);
    EXPECT_EQ(out[0], 7);
}

TEST(Chromafan, OddLastPixelNeverReadsPastItsLuma)
{
    // One pixel: only b0 and b1 exist; the missing chroma is neutral.
    const unsigned char one[2] = {10, 20};
    unsigned char out4[4], out3[3];
    chromafan(1, one, out4);
    chromafan_p(1, one, out3);
    const unsigned char want4[4] = {128, 20, 10, 255};
    EXPECT_EQ(std::memcmp(out4, want4, 4), 0);
    EXPECT_EQ(std::memcmp(out3, want4, 3), 0);

    // Three pixels: the last borrows the first group's b2 (33).
    const unsigned char three[6] = {11, 22, 33, 44, 55, 66};
    unsigned char o4[12];
    chromafan(3, three, o4);
    const unsigned char want[12] = {33, 22, 11, 255, 33, 44, 11, 255, 33, 66, 55, 255};
    EXPECT_EQ(std::memcmp(o4, want, 12), 0);
}

// Every count from 0 to 99 and a few line lengths, at every input and output
// misalignment, through the exported functions.
TEST(Chromafan, PublicFunctionsMatchTheModelForAnyCountAndAlignment)
{
    std::vector<size_t> counts;
    for (size_t n = 0; n < 100; ++n) {
        counts.push_back(n);
    }
    for (size_t n : {255u, 256u, 257u, 720u, 1919u, 1920u}) {
        counts.push_back(n);
    }
    for (int bpp : {4, 3}) {
        for (size_t n : counts) {
            const std::vector<unsigned char> src = randomBytes(2 * n, static_cast<unsigned>(n));
            const std::vector<unsigned char> want = model(src, n, bpp);
            for (size_t inMis = 0; inMis < 4; ++inMis) {
                for (size_t outMis : {0u, 1u, 3u, 13u}) {
                    ExactBuffer in(2 * n, inMis), out(bpp * n, outMis);
                    if (n > 0) {
                        std::memcpy(in._data, src.data(), src.size());
                    }
                    void* end = callPublic(bpp, n, in._data, out._data);
                    ASSERT_EQ(end, out._data + bpp * n) << "bpp " << bpp << " n " << n;
                    ASSERT_TRUE(n == 0 || std::memcmp(out._data, want.data(), want.size()) == 0)
                        << "bpp " << bpp << " n " << n << " misalignment " << inMis << "/"
                        << outMis;
                }
            }
        }
    }
}

// Each SIMD kernel against the scalar one, over group counts that cover
// whole vector steps, partial ones and the scalar tail.
TEST(Chromafan, EveryKernelLevelGivesTheSameBytes)
{
    for (ChromafanLevel level : levelsThisCpuRuns()) {
        for (int bpp : {4, 3}) {
            const gfxutil::ChromafanKernel kernel = bpp == 4 ? gfxutil::chromafanKernel4(level)
                                                             : gfxutil::chromafanKernel3(level);
            for (size_t groups = 0; groups < 80; ++groups) {
                const std::vector<unsigned char> src = randomBytes(4 * groups, 1000 + groups);
                const std::vector<unsigned char> want = model(src, 2 * groups, bpp);
                for (size_t mis : {0u, 5u}) {
                    ExactBuffer in(4 * groups, mis), out(2 * bpp * groups, 7 - mis);
                    if (groups > 0) {
                        std::memcpy(in._data, src.data(), src.size());
                    }
                    kernel(groups, in._data, out._data);
                    ASSERT_TRUE(groups == 0 ||
                                std::memcmp(out._data, want.data(), want.size()) == 0)
                        << "level " << static_cast<int>(level) << " bpp " << bpp << " groups "
                        << groups;
                }
            }
        }
    }
}

TEST(Chromafan, ChainedLineCallsFillAFrame)
{
    const size_t width = 90, lines = 5; // 90 is even but not a multiple of 8
    const std::vector<unsigned char> frame = randomBytes(2 * width * lines, 42);
    for (int bpp : {4, 3}) {
        std::vector<unsigned char> chained(bpp * width * lines), whole(bpp * width * lines);
        void* out = chained.data();
        for (size_t line = 0; line < lines; ++line) {
            out = callPublic(bpp, width, frame.data() + 2 * width * line, out);
        }
        EXPECT_EQ(out, chained.data() + chained.size());
        callPublic(bpp, width * lines, frame.data(), whole.data());
        EXPECT_EQ(chained, whole) << "bpp " << bpp;
        EXPECT_EQ(whole, model(frame, width * lines, bpp));
    }
}
