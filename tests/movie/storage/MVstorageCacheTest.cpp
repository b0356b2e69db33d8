/*
 * Checks the read cache of a file storage, which holds two adjoining windows of W bytes, A and B.
 * The fixture fills a file with bytes computed from their offsets, opens it and turns the cache
 * on, which already loads the first two windows. Tests then read at chosen offsets, compare each
 * byte with patternAt, and look at the window positions to see whether the cache slid, refilled or
 * stayed. One test puts a counting function in the storage's read slot to limit how much is read
 * from the file.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <thread>
#include <string>
#include <vector>

#include "movie/api/MVerrors.h"
#include "movie/internal/MVstorage.h"
#include "tests/movie/storage/TempDir.h"

namespace {

constexpr int64_t W = MV_CACHE_WINDOW;
constexpr int64_t kFileSize = 1200000;

// Gives 0, 187, 119 for offsets 0, 1, 2. With windows of 131072 bytes, a byte one window further
// on is 16 higher (modulo 256), so data served from the wrong window does not pass.
unsigned char patternAt(int64_t i)
{
    return static_cast<unsigned char>((i * 2654435761u) >> 13);
}

struct Cache : ::testing::Test {
    TempDir dir;
    MVstorage* s = nullptr;
    void SetUp() override
    {
        std::vector<unsigned char> bytes(kFileSize);
        for (int64_t i = 0; i < kFileSize; ++i) bytes[i] = patternAt(i);
        writeBytes(dir.file("big.mv"), bytes);
        ASSERT_EQ(__mvS_CreateWithFile(dir.file("big.mv").c_str(), O_RDONLY, &s), 0);
        ASSERT_EQ(__mvS_CacheFile(s, 1), 0);
    }
    void TearDown() override { __mvS_Destroy(s); }

    void expectRead(int64_t offset, int count)
    {
        std::vector<unsigned char> got(count);
        ASSERT_EQ(__mvS_SeeknRead(s, offset, got.data(), count), 0) << offset;
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(got[i], patternAt(offset + i)) << "offset " << offset << " + " << i;
    }
};

TEST_F(Cache, FirstFillHoldsTheFirstTwoWindows)
{
    EXPECT_EQ(s->_windowAPos, 0);
    EXPECT_EQ(s->_windowBPos, W);
    EXPECT_EQ(s->_windowALen, W);
}

// Each read runs after the ones before it; the windows after it are checked.
TEST_F(Cache, WindowsSlideAndRefillAtWindowBoundaries)
{
    // The order matters, since each row starts from the windows the row before left. Offset
    // 1000000 lies in the eighth window, so A goes to 7 * 131072 = 917504; 800000 is less than one
    // window before that, so A moves back by one, to 786432.
    struct Step {
        int64_t offset;
        int count;
        int64_t a, b;
        const char* what;
    } steps[] = {
        {W - 72, 100, 0, W, "72 bytes from the end of A, 28 from the start of B"},
        {5, W + 1, 0, W, "larger than a window: bypasses the cache"},
        {300000, 100, W, 2 * W, "ends within B + 2W: slide forward"},
        {1000000, 100, 917504, 1048576, "far ahead: refill at the rounded offset"},
        {800000, 100, 786432, 917504, "within one window before A: slide back"},
        {786432, 2 * 1000, 786432, 917504, "inside A: no refill"},
        {917504 + 10, 100, 786432, 917504, "inside B: no refill"},
        {10, 100, 0, W, "far back: refill"},
        {W - 1, 2, 0, W, "straddles A and B"},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        expectRead(st.offset, st.count);
        EXPECT_EQ(s->_windowAPos, st.a);
        EXPECT_EQ(s->_windowBPos, st.b);
        EXPECT_EQ(s->_windowBPos, s->_windowAPos + W);
    }
}

TEST_F(Cache, ReadsAtTheEndOfTheFile)
{
    // Offset 1199990 falls in the window that starts at 9 * 131072 = 1179648, where the file has
    // only 20352 bytes left.
    expectRead(kFileSize - 10, 10);
    EXPECT_EQ(s->_windowAPos % W, 0);
    std::vector<unsigned char> got(20);
    EXPECT_EQ(__mvS_SeeknRead(s, kFileSize - 10, got.data(), 20), -1);
    EXPECT_EQ(mvGetErrno(), MV_READ_FAILED);
    EXPECT_EQ(__mvS_SeeknRead(s, kFileSize + 5 * W, got.data(), 1), -1);
    // The cache still serves good reads afterwards.
    expectRead(kFileSize - 100, 100);
    expectRead(0, 64);
}

TEST_F(Cache, TurningTheCacheOffKeepsReadsCorrect)
{
    ASSERT_EQ(__mvS_CacheFile(s, 0), 0);
    EXPECT_EQ(s->_cacheOn, 0);
    expectRead(1000000, 50);
    // Still 0 from the first fill: with the cache off, a read at 1000000 goes past the windows.
    EXPECT_EQ(s->_windowAPos, 0);  // the windows were not touched
    ASSERT_EQ(__mvS_CacheFile(s, 1), 0);
    expectRead(W - 3, 6);
}

// Counts what the cache reads from the file through the storage's read slot.
int64_t gBytesRead = 0;
// The read slot takes a plain function, which cannot carry state, so the real function and the
// count are globals.
MVamReadFn gRealRead = nullptr;

int countingRead(void* handle, void* buffer, int count)
{
    int n = gRealRead(handle, buffer, count);
    // A failed read returns a negative value, which must not lower the count.
    if (n > 0) gBytesRead += n;
    return n;
}

TEST_F(Cache, ScansRereadAtMostOneWindowPerSlide)
{
    gRealRead = s->_read;
    s->_read = countingRead;
    for (int direction : {1, -1}) {
        SCOPED_TRACE(direction > 0 ? "forward" : "backward");
        gBytesRead = 0;
        // A window is not a multiple of 1000 bytes, so some reads straddle two windows, as the one
        // at 131000 does.
        const int step = 1000;
        for (int64_t i = 0; i + step <= kFileSize; i += step) {
            int64_t offset = direction > 0 ? i : kFileSize - step - i;
            expectRead(offset, step);
        }
        // Every byte of the file at most once, plus the windows of one refill.
        EXPECT_LE(gBytesRead, kFileSize + 2 * W);
    }
    // Puts the real function back before TearDown destroys the storage.
    s->_read = gRealRead;
}

TEST_F(Cache, PositionedReadsFromSeveralThreadsAreOneStepEach)
{
    std::vector<std::thread> readers;
    std::atomic<int> bad{0};
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&, t] {
            std::vector<unsigned char> got(700);
            for (int i = 0; i < 400; ++i) {
                // The remainder keeps offset + 700 within the file, and the factor t + 1 sends the
                // threads to different places, so they keep moving the shared windows under each
                // other.
                int64_t offset = (int64_t(i) * 7919 * (t + 1)) % (kFileSize - 700);
                if (__mvS_SeeknRead(s, offset, got.data(), 700) != 0) {
                    ++bad;
                    continue;
                }
                for (int k = 0; k < 700; k += 97)
                    if (got[k] != patternAt(offset + k)) ++bad;
            }
        });
    }
    for (std::thread& r : readers) r.join();
    EXPECT_EQ(bad.load(), 0);
}

TEST(CacheSmallFile, WindowsHoldOnlyWhatIsThere)
{
    TempDir dir;
    writeBytes(dir.file("small.mv"), {1, 2, 3, 4, 5});
    MVstorage* s = nullptr;
    ASSERT_EQ(__mvS_CreateWithFile(dir.file("small.mv").c_str(), O_RDONLY, &s), 0);
    ASSERT_EQ(__mvS_CacheFile(s, 1), 0);
    unsigned char got[5] = {};
    ASSERT_EQ(__mvS_SeeknRead(s, 1, got, 4), 0);
    EXPECT_EQ(got[3], 5);
    // Bytes 3 to 5 are asked for but the file ends after byte 4, so the read fails instead of
    // returning two bytes.
    EXPECT_EQ(__mvS_SeeknRead(s, 3, got, 3), -1);
    __mvS_Destroy(s);
}

}  // namespace
