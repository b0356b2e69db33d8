// The library's calls: scheme table, handles, parameters, capacity, error
// handlers per thread, ring buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "platform/cl/ClRingBuffer.h"
#include "platform/cl/CompressionLib.h"
#include "tests/platform/cl/ClTestHandler.h"

namespace {

// Calls the library as a program would: looks a scheme up by name, opens a handle, sets the
// geometry, compresses or asks, and closes. Most checks concern refusals, which must return a
// negative value and also reach the calling thread's error handler, where RecordFailures keeps the
// code, text and count for lastFailure(). The schemes listed here can all compress; others open
// only to decode, or do not open at all.
const char* const compressing[] = {
    "JPEG", "Apple Animation", "Apple Compact Video", "Apple Video", "RLE", "RLE24"};

std::vector<unsigned char> noise(int width, int height)
{
    // The fixed seed gives the same bytes on every run. Noise has hardly any repeats or flat areas
    // to exploit, which makes it a hard case for the size bound.
    std::mt19937 random(7);
    std::vector<unsigned char> p(std::size_t(width) * height * 4);
    for (auto& b : p) b = static_cast<unsigned char>(random());
    return p;
}

void setGeometry(CLhandle h, int width, int height)
{
    int pairs[] = {
        CL_PARAM_WIDTH, width, CL_PARAM_HEIGHT,     height, CL_PARAM_FORMAT,      CL_FORMAT_XBGR,
        CL_PARAM_BITS,  8,     CL_PARAM_FRAME_RATE, 15,     CL_PARAM_ORIENTATION, 0};
    // The count is of ints, not of pairs: six parameters make 12. A failed ASSERT here leaves only
    // this helper, and the calling test goes on.
    ASSERT_EQ(clSetParams(h, pairs, 12), 0);
}

TEST(ClLibrary, SchemesByName)
{
    EXPECT_EQ(clQuerySchemeFromName(CL_CLASS_VIDEO, "JPEG"), CL_SCHEME_JPEG);
    std::vector<int> numbers;
    for (const char* name : {"Apple Animation", "Apple Compact Video", "Apple Video", "Indeo Video",
                             "RLE", "RLE24", "MVC1", "MVC2"}) {
        SCOPED_TRACE(name);
        int n = clQuerySchemeFromName(CL_CLASS_VIDEO, name);
        EXPECT_GE(n, 0);
        // Counted before the number is added, so any earlier scheme with the same number shows up
        // as 1.
        EXPECT_EQ(std::count(numbers.begin(), numbers.end(), n), 0);
        numbers.push_back(n);
        EXPECT_EQ(clQuerySchemeFromName(CL_CLASS_AUDIO, name), -1);
    }
    // Names must match exactly, including case, and an unknown name or a null one is answered with
    // -1.
    for (const char* name : {"jpeg", "8RGB", "Uncompressed Video", ""})
        EXPECT_EQ(clQuerySchemeFromName(CL_CLASS_VIDEO, name), -1) << name;
    EXPECT_EQ(clQuerySchemeFromName(CL_CLASS_VIDEO, nullptr), -1);
}

TEST(ClLibrary, SchemesWithoutCodecsDoNotOpen)
{
    RecordFailures record;
    for (const char* name : {"MVC1", "MVC2"}) {
        SCOPED_TRACE(name);
        int scheme = clQuerySchemeFromName(CL_CLASS_VIDEO, name);
        // Starts as a non-null value, so that the null check below proves a failed open clears the
        // handle.
        CLhandle h = reinterpret_cast<CLhandle>(1);
        EXPECT_LT(clOpenDecompressor(scheme, &h), 0);
        EXPECT_EQ(h, nullptr);
        EXPECT_EQ(lastFailure().code, CL_ERROR_UNSUPPORTED);
        EXPECT_NE(lastFailure().text.find(name), std::string::npos);
        EXPECT_LT(clOpenCompressor(scheme, &h), 0);
    }
    EXPECT_LT(clOpenDecompressor(12345, nullptr), 0);
    CLhandle h = nullptr;
    EXPECT_LT(clOpenDecompressor(12345, &h), 0);
    EXPECT_EQ(lastFailure().code, CL_ERROR_BAD_SCHEME);
}

TEST(ClLibrary, DecodeOnlySchemeOpensButDoesNotCompress)
{
    RecordFailures record;
    int indeo = clQuerySchemeFromName(CL_CLASS_VIDEO, "Indeo Video");
    CLhandle c = nullptr;
    CLhandle d = nullptr;
    // Opening a compressor succeeds even for a scheme that can only decode; the refusal comes at
    // the first clCompress.
    ASSERT_EQ(clOpenCompressor(indeo, &c), 0);
    ASSERT_EQ(clOpenDecompressor(indeo, &d), 0);
    setGeometry(c, 16, 16);
    std::vector<unsigned char> frame(16 * 16 * 4), out(4096);
    int size = 0;
    EXPECT_LT(clCompress(c, 1, frame.data(), &size, out.data()), 0);
    EXPECT_EQ(lastFailure().code, CL_ERROR_UNSUPPORTED);
    EXPECT_EQ(clCloseCompressor(c), 0);
    EXPECT_EQ(clCloseDecompressor(d), 0);
}

TEST(ClLibrary, BadHandlesAreRefused)
{
    RecordFailures record;
    EXPECT_LT(clSetParam(nullptr, CL_PARAM_WIDTH, 1), 0);
    EXPECT_EQ(lastFailure().code, CL_ERROR_BAD_HANDLE);
    // For a bad handle clGetParam returns -1 in place of a value.
    EXPECT_EQ(clGetParam(nullptr, CL_PARAM_WIDTH), -1);
    int size = 0;
    unsigned char byte = 0;
    EXPECT_LT(clCompress(nullptr, 1, &byte, &size, &byte), 0);
    EXPECT_LT(clDecompress(nullptr, 1, 1, &byte, &byte), 0);
    EXPECT_LT(clCloseCompressor(nullptr), 0);

    CLhandle d = nullptr;
    ASSERT_EQ(clOpenDecompressor(CL_SCHEME_JPEG, &d), 0);
    // Closed as the wrong kind: refused, and the handle stays usable.
    EXPECT_LT(clCloseCompressor(d), 0);
    // Setting a parameter proves that the refused close did not release the handle.
    EXPECT_EQ(clSetParam(d, CL_PARAM_WIDTH, 8), 0);
    EXPECT_EQ(clCloseDecompressor(d), 0);
    // A closed handle is never followed.
    int before = lastFailure().count;
    EXPECT_LT(clSetParam(d, CL_PARAM_WIDTH, 8), 0);
    EXPECT_LT(clCloseDecompressor(d), 0);
    // Both calls on the closed handle were reported, one failure each.
    EXPECT_EQ(lastFailure().count, before + 2);
}

TEST(ClLibrary, ParameterLists)
{
    RecordFailures record;
    CLhandle d = nullptr;
    ASSERT_EQ(clOpenDecompressor(CL_SCHEME_JPEG, &d), 0);
    int pairs[] = {CL_PARAM_WIDTH, 320, CL_PARAM_HEIGHT, 240};
    EXPECT_EQ(clSetParams(d, pairs, 4), 0);
    // Ids and values alternate, and each answer replaces the value behind its id, in the order
    // asked. The 7 is there to be overwritten: a bitrate that was never set must come back as 0.
    int asked[] = {CL_PARAM_HEIGHT, 0, CL_PARAM_WIDTH, 0, CL_PARAM_BITRATE, 7};
    EXPECT_EQ(clGetParams(d, asked, 6), 0);
    EXPECT_EQ(asked[1], 240);
    EXPECT_EQ(asked[3], 320);
    EXPECT_EQ(asked[5], 0);
    // Three ints leave an id without its value, so the list is refused.
    EXPECT_LT(clSetParams(d, pairs, 3), 0);
    EXPECT_EQ(lastFailure().code, CL_ERROR_BAD_PARAM);
    // The name is known only to handles of a scheme that has the parameter: JPEG answers -1, while
    // Apple Animation below gives its id.
    EXPECT_EQ(clGetParamID(d, "MV_IMAGE_CSIZE"), -1);
    EXPECT_EQ(clCloseDecompressor(d), 0);

    int animation = clQuerySchemeFromName(CL_CLASS_VIDEO, "Apple Animation");
    ASSERT_EQ(clOpenDecompressor(animation, &d), 0);
    int depth = clGetParamID(d, "MV_IMAGE_CSIZE");
    EXPECT_EQ(depth, CL_PARAM_ANIMATION_DEPTH);
    EXPECT_EQ(clSetParam(d, depth, 32), 0);
    EXPECT_EQ(clGetParam(d, depth), 32);
    EXPECT_EQ(clCloseDecompressor(d), 0);
}

// Read before it is set, the buffer size bounds any frame of the geometry;
// once set, a larger frame fails and nothing is written past the capacity.
TEST(ClLibrary, CompressedSizeStaysWithinTheBuffer)
{
    RecordFailures record;
    const int w = 64, h = 48;
    std::vector<unsigned char> picture = noise(w, h);
    for (const char* name : compressing) {
        SCOPED_TRACE(name);
        CLhandle c = nullptr;
        ASSERT_EQ(clOpenCompressor(clQuerySchemeFromName(CL_CLASS_VIDEO, name), &c), 0);
        setGeometry(c, w, h);
        // The bound comes from the geometry, so it has to be read after setGeometry and before a
        // size is set.
        int bound = clGetParam(c, CL_PARAM_BUFFER_SIZE);
        ASSERT_GT(bound, 0);
        std::vector<unsigned char> out(std::size_t(bound) + 64, 0xA5);
        int size = 0;
        ASSERT_EQ(clCompress(c, 1, picture.data(), &size, out.data()), 0) << lastFailure().text;
        EXPECT_GT(size, 0);
        EXPECT_LE(size, bound);

        std::fill(out.begin(), out.end(), 0xA5);
        // One byte less than this same picture has just needed.
        ASSERT_EQ(clSetParam(c, CL_PARAM_BUFFER_SIZE, size - 1), 0);
        EXPECT_EQ(clGetParam(c, CL_PARAM_BUFFER_SIZE), size - 1);
        int refused = 0;
        EXPECT_LT(clCompress(c, 1, picture.data(), &refused, out.data()), 0);
        EXPECT_EQ(lastFailure().code, CL_ERROR_BUFFER_TOO_SMALL);
        // The whole buffer is checked, not just the part past the capacity: a refused frame leaves
        // no partial output.
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](unsigned char b) { return b == 0xA5; }));
        EXPECT_EQ(clCloseCompressor(c), 0);
    }
}

TEST(ClLibrary, EachThreadHasItsOwnHandler)
{
    RecordFailures record;
    // -1 cannot be a count, so it would show that the thread never stored its result. The join
    // comes before the read.
    int otherFailures = -1;
    std::thread other([&] {
        RecordFailures own;
        clSetParam(nullptr, CL_PARAM_WIDTH, 1);
        clSetParam(nullptr, CL_PARAM_WIDTH, 1);
        otherFailures = lastFailure().count;
    });
    other.join();
    EXPECT_EQ(otherFailures, 2);
    EXPECT_EQ(lastFailure().count, 0);
    // Without a handler a failure is only answered.
    CLerrorHandler mine = clSetErrorHandler(nullptr);
    EXPECT_LT(clSetParam(nullptr, CL_PARAM_WIDTH, 1), 0);
    EXPECT_EQ(clSetErrorHandler(mine), nullptr);
    EXPECT_EQ(lastFailure().count, 0);
}

TEST(ClLibrary, RingBufferWrapsAround)
{
    RecordFailures record;
    CLhandle d = nullptr;
    ASSERT_EQ(clOpenDecompressor(CL_SCHEME_JPEG, &d), 0);
    void* memory = nullptr;
    CLbufferHdl ring = clCreateBuf(d, 2, 1, 16, &memory);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(memory, ring->memory());
    void* free = nullptr;
    int wrap = -1;
    // Of 16 bytes only 15 can be filled, so a full buffer always keeps one byte free.
    EXPECT_EQ(clQueryFree(ring, 8, &free, &wrap), 15);
    EXPECT_EQ(free, memory);
    EXPECT_EQ(wrap, 0);
    std::memcpy(free, "0123456789", 10);
    // Bytes copied into the free space count as held only once the head has been moved past them.
    ASSERT_EQ(clUpdateHead(ring, 10), 0);
    char taken[8] = {};
    EXPECT_EQ(ring->take(taken, 7), 7u);
    EXPECT_EQ(std::string(taken, 7), "0123456");
    // 3 bytes held: 6 free before the end of the memory, 6 after the wrap.
    EXPECT_EQ(clQueryFree(ring, 8, &free, &wrap), 6);
    EXPECT_EQ(free, static_cast<unsigned char*>(memory) + 10);
    EXPECT_EQ(wrap, 6);
    // Takes both free parts in one step, 6 + 6 = 12, which with the 3 held makes 15. The buffer is
    // then full, and even one more byte is refused.
    EXPECT_EQ(clUpdateHead(ring, 12), 0);
    EXPECT_EQ(ring->filled(), 15u);
    EXPECT_LT(clUpdateHead(ring, 1), 0);
    EXPECT_LT(clQueryFree(nullptr, 1, &free, &wrap), 0);
    EXPECT_EQ(clCreateBuf(d, 1, 1, 16, &memory), nullptr);
    EXPECT_EQ(clCloseDecompressor(d), 0);
    // Closing the handle ends its ring buffer too, so the old buffer handle is refused.
    EXPECT_LT(clUpdateHead(ring, 1), 0);
}

}  // namespace
