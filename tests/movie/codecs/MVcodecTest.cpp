// Codec objects: schemes by name, key frames, the library's own 8RGB,
// read-only movies, interlaced frames and library errors.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "movie/internal/MVcodec.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVimageLayout.h"
#include "platform/cl/ClJpegDecoder.h"
#include "tests/movie/support/MovieFixture.h"
#include "tests/platform/cl/ClTestImages.h"

namespace {

// Puts codecs through whole round trips: a codec is made for a movie, a frame is compressed, the
// chunk is decompressed, and the result is compared with the frame or with another decoder's
// output. The fixture's helpers check the library calls they make, so the tests read as data in
// and data out. Refusals are tested on the raw calls instead, by return value, error number and
// outputs left as they were. What a codec can do depends on its movie as well as its scheme: one
// made for a read-only movie has a decompressor and no compressor.
typedef std::vector<unsigned char> Bytes;

// Keeps each codec that make() hands out until TearDown, so a test may drop its pointer or stop at
// a failed assertion without losing the object.
struct Codec : MovieFixture {
    //! A codec of `name` for frames of X, B, G, R, top row first.
    MVcodec* make(MVmovie* movie, const char* name, int width = 64, int height = 48,
                  int packing = DM_PACKING_RGBX, int interlacing = 0, int keyDistance = 5)
    {
        // Starts null so that a failed create returns null and adds nothing to the list TearDown
        // destroys. The expectation below does not stop the test, hence the null checks in the
        // callers.
        MVcodec* codec = nullptr;
        int result = __mvCD_Create(movie, name, width, height, 24, 15.0f, 0.75f, 0.75f, 0,
                                   keyDistance, packing, interlacing, DM_TOP_TO_BOTTOM, &codec);
        EXPECT_EQ(result, 0) << name << ": " << mvGetErrorStr(mvGetErrno());
        if (codec) _codecs.push_back(codec);
        return codec;
    }

    //! Compressed frame and its key flag.
    std::pair<Bytes, int> compress(MVcodec* codec, const Bytes& frame)
    {
        // The codec itself names the largest chunk it may produce. The buffer gets that size first
        // and is cut to the bytes really written afterwards.
        int capacity = 0;
        EXPECT_EQ(__mvCD_BufferSize(codec, &capacity), 0);
        Bytes out(static_cast<std::size_t>(capacity));
        int size = 0;
        // Neither 0 nor 1, so a compress call that forgot to set the flag would show up in the
        // callers' comparisons.
        int key = -1;
        EXPECT_EQ(__mvCD_Compress(codec, &size, &key, frame.data(), capacity, out.data()), 0)
            << mvGetErrorStr(mvGetErrno());
        out.resize(std::size_t(size));
        return {out, key};
    }

    Bytes decompress(MVcodec* codec, const Bytes& data)
    {
        Bytes frame(std::size_t(codec->_frameBytes));
        EXPECT_EQ(__mvCD_Decompress(codec, int(data.size()), data.data(), frame.data()), 0)
            << mvGetErrorStr(mvGetErrno());
        return frame;
    }

    void TearDown() override
    {
        // Codecs go first because they were made for movies obtained from the base fixture, whose
        // own teardown follows.
        for (MVcodec* c : _codecs) __mvCD_Destroy(c);
        MovieFixture::TearDown();
    }

private:
    std::vector<MVcodec*> _codecs;
};

TEST_F(Codec, SchemesWithoutACodecGive2022)
{
    MVmovie* movie = newMovie();
    // A null detail means the exact wording is left open, and the message need only contain the
    // scheme's name.
    const struct {
        const char* name;
        const char* detail;
    } cases[] = {{"Nonsense", "Unsupported compression scheme: Nonsense\n"},
                 {"Uncompressed Video", "Unsupported compression scheme: Uncompressed Video\n"},
                 {"MVC1", nullptr},
                 {"MVC2", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mvClearErrno();
        // A marker that is not a real object: it shows that a refused create leaves the caller's
        // pointer alone, rather than setting it to null. It must not be dereferenced or destroyed.
        MVcodec* codec = reinterpret_cast<MVcodec*>(1);
        EXPECT_EQ(__mvCD_Create(movie, c.name, 8, 8, 24, 15.0f, 0.5f, 0.5f, 0, 5, DM_PACKING_RGBX,
                                0, DM_BOTTOM_TO_TOP, &codec),
                  -1);
        EXPECT_EQ(codec, reinterpret_cast<MVcodec*>(1));
        EXPECT_EQ(mvGetErrno(), MV_COMPRESSION_ERROR);
        if (c.detail)
            EXPECT_STREQ(__mvErrorDetail(), c.detail);
        else
            EXPECT_NE(std::string(__mvErrorDetail()).find(c.name), std::string::npos)
                << __mvErrorDetail();
    }
}

// Sides whose frame would not fit 32 bits are refused, the largest
// included, without the size's own arithmetic overflowing.
TEST_F(Codec, FramesTooLargeForTheirSizeAreRefused)
{
    MVmovie* movie = newMovie();
    // At four bytes a pixel, 32768 x 16384 comes to 2^31 bytes, one more than a signed 32-bit size
    // can hold. The largest sides give nearly 2^64, which overflows signed 64-bit arithmetic as
    // well.
    const struct {
        int width, height;
    } cases[] = {{0x7fffffff, 0x7fffffff}, {32768, 16384}, {-1, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        MVcodec* codec = nullptr;
        mvClearErrno();
        EXPECT_EQ(__mvCD_Create(movie, "JPEG", c.width, c.height, 24, 15.0f, 0.5f, 0.5f, 0, 5,
                                DM_PACKING_RGBX, 0, DM_BOTTOM_TO_TOP, &codec),
                  -1);
        EXPECT_EQ(mvGetErrno(), MV_COMPRESSION_ERROR);
        EXPECT_EQ(codec, nullptr);
    }
}

// A codec made from a file's header takes no frame's room: its blank
// priming frame waits until a frame is first coded.
TEST_F(Codec, PrimingWaitsForTheFirstFrame)
{
    MVmovie* movie = newMovie();
    // One such frame is 8000 * 6000 * 4 = 192,000,000 bytes. The codec is created and then left
    // unused, so its flag must still be set.
    MVcodec* large = make(movie, "RLE24", 8000, 6000);
    ASSERT_NE(large, nullptr);
    EXPECT_TRUE(large->_primePending);
    // Either direction may be the first use, so each gets a fresh codec. Reusing one would find
    // the priming already done.
    for (bool compressFirst : {true, false}) {
        MVcodec* codec = make(movie, "RLE24", 32, 16);
        ASSERT_NE(codec, nullptr);
        EXPECT_TRUE(codec->_primePending);
        Bytes frame(32 * 16 * 4, 0x40);
        for (size_t i = 0; i < frame.size(); i += 4) frame[i] = 0;  // X is not kept
        if (compressFirst) {
            std::pair<Bytes, int> coded = compress(codec, frame);
            EXPECT_FALSE(codec->_primePending);
            EXPECT_EQ(decompress(codec, coded.first), frame);
        } else {
            // The chunk comes from a second codec, because compressing with the one under test
            // would prime it before its first decompress.
            MVcodec* writer = make(movie, "RLE24", 32, 16);
            Bytes coded = compress(writer, frame).first;
            EXPECT_EQ(decompress(codec, coded), frame);
            EXPECT_FALSE(codec->_primePending);
        }
    }
}

// Key, then key-distance difference frames, for the schemes that count
// them; and each frame marked key decodes on a decoder that saw nothing
// before it.
TEST_F(Codec, KeyFramesFollowTheDistance)
{
    MVmovie* movie = newMovie();
    // Supplies decode-only codecs for the second half of the test, which have no compressor whose
    // state could help them.
    MVmovie* reader = newMovie(O_RDONLY);
    const struct {
        const char* name;
        bool counts;
    } cases[] = {{"Apple Animation", true},
                 {"Apple Video", true},
                 {"Apple Compact Video", true},
                 {"JPEG", false},
                 {"RLE24", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MVcodec* codec = make(movie, c.name);
        ASSERT_NE(codec, nullptr);
        std::vector<int> keys;
        std::vector<Bytes> chunks, decoded;
        // With a key distance of 5, a key is followed by five differences, so keys fall on frames
        // 0, 6 and 12. Thirteen frames cover two full cycles and the start of a third.
        for (int f = 0; f < 13; ++f) {
            auto [data, key] = compress(codec, testPicture(64, 48, f));
            keys.push_back(key);
            chunks.push_back(data);
            // Decoded at once and in order on the same codec, since a difference frame needs the
            // frame before it.
            decoded.push_back(decompress(codec, data));
        }
        std::vector<int> expected(13, 1);
        if (c.counts)
            for (int f = 0; f < 13; ++f) expected[std::size_t(f)] = f % 6 == 0 ? 1 : 0;
        EXPECT_EQ(keys, expected);
        for (int f = 0; f < 13; ++f) {
            if (!keys[std::size_t(f)]) continue;
            // A new decoder for each key frame. Its output is compared with the running decoder's
            // and not with the source picture, as a lossy scheme would not give the source back.
            MVcodec* alone = make(reader, c.name);
            EXPECT_EQ(decompress(alone, chunks[std::size_t(f)]), decoded[std::size_t(f)]) << f;
        }
    }
}

TEST_F(Codec, RunLengthSchemesAreExact)
{
    MVmovie* movie = newMovie();
    const struct {
        const char* name;
        int packing;
    } cases[] = {
        {"RLE", DM_PACKING_RGBX}, {"RLE", DM_PACKING_LUMINANCE}, {"RLE24", DM_PACKING_RGBX}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.packing));
        MVcodec* codec = make(movie, c.name, 40, 30, c.packing);
        ASSERT_NE(codec, nullptr);
        Bytes frame = testPicture(40, 30);
        // The picture has four bytes a pixel; its first 40 * 30 = 1,200 bytes simply serve as a
        // grey frame of the same sides.
        if (c.packing == DM_PACKING_LUMINANCE) frame.resize(40 * 30);
        Bytes back = decompress(codec, compress(codec, frame).first);
        // The decoded buffer is sized by _frameBytes, so it is cut to the 4,800 or 1,200 bytes
        // that went in before the two are compared.
        back.resize(frame.size());
        EXPECT_EQ(back, frame);
    }
}

TEST_F(Codec, EightBitRgb)
{
    MVcodec* codec = make(newMovie(), "8RGB", 2, 1);
    ASSERT_NE(codec, nullptr);
    EXPECT_EQ(codec->_kind, MV_CODEC_8RGB);
    // Two pixels at one byte each: the chunk size is fixed by the frame's size and does not depend
    // on its content.
    int size = 0;
    EXPECT_EQ(__mvCD_BufferSize(codec, &size), 0);
    EXPECT_EQ(size, 2);
    // White, and red 0x20 alone.
    Bytes frame = {0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x20};
    auto [packed, key] = compress(codec, frame);
    EXPECT_EQ(packed, Bytes({0xFF, 0x20}));
    EXPECT_EQ(key, 1);
    // Red keeps three bits. 0x20 becomes 001, stored at the top of the byte, and decoding repeats
    // the bits to fill eight: 001 001 00 is 0x24. White survives unchanged because all its bits
    // are ones.
    EXPECT_EQ(decompress(codec, packed), Bytes({0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x24}));
    // Each colour's top bits survive.
    Bytes mixed = {0, 0x40, 0xA0, 0x80, 0, 0xC0, 0x20, 0x60};
    // Blue keeps two bits, green and red three. In the first pixel blue 0x40 is 01 and widens to
    // 01010101 = 0x55, green 0xA0 is 101 and widens to 0xB6, and red 0x80 is 100 and widens to
    // 0x92.
    EXPECT_EQ(decompress(codec, compress(codec, mixed).first),
              Bytes({0, 0x55, 0xB6, 0x92, 0, 0xFF, 0x24, 0x6D}));
    // A chunk shorter than the frame's pixels is refused, nothing written.
    Bytes out(8, 0xEE);
    unsigned char one = 0xFF;
    EXPECT_EQ(__mvCD_Decompress(codec, 1, &one, out.data()), -1);
    EXPECT_EQ(mvGetErrno(), MV_READ_FAILED);
    EXPECT_EQ(out, Bytes(8, 0xEE));
}

TEST_F(Codec, ReadOnlyMoviesOnlyDecode)
{
    MVcodec* reading = make(newMovie(O_RDONLY), "Apple Animation");
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(reading->_compressor, nullptr);
    EXPECT_NE(reading->_decompressor, nullptr);
    // Starts at -1 to prove that the call writes the 0. Asking a codec without a compressor for
    // its buffer size is no error.
    int size = -1;
    EXPECT_EQ(__mvCD_BufferSize(reading, &size), 0);
    EXPECT_EQ(size, 0);
    // A decode-only scheme still opens for a writable movie.
    MVcodec* indeo = make(newMovie(), "Indeo Video");
    ASSERT_NE(indeo, nullptr);
    int capacity = 0;
    EXPECT_EQ(__mvCD_BufferSize(indeo, &capacity), 0);
    // The extra byte keeps the buffer non-empty even at capacity 0, so the compress call gets a
    // real pointer and has to fail for want of a compressor.
    Bytes out(std::size_t(capacity) + 1), frame = testPicture(64, 48);
    int key = 0;
    EXPECT_EQ(__mvCD_Compress(indeo, &size, &key, frame.data(), capacity, out.data()), -1);
    EXPECT_EQ(mvGetErrno(), MV_COMPRESSION_ERROR);
}

// The two fields of an interlaced frame make one chunk of two JPEG images,
// which decodes to the fields and weaves back into the frame.
TEST_F(Codec, InterlacedJpegWeavesBack)
{
    MVcodec* codec = make(newMovie(), "JPEG", 64, 48, DM_PACKING_RGBX, 1);
    ASSERT_NE(codec, nullptr);
    Params frameLayout, fieldLayout;
    // Both lists describe the same size, packing and orientation. They differ in interlacing
    // alone, so the conversions between them do nothing but separate and weave the fields.
    for (DMparams* p : {(DMparams*)frameLayout, (DMparams*)fieldLayout}) {
        dmSetImageDefaults(p, 64, 48, DM_PACKING_RGBX);
        dmParamsSetEnum(p, DM_IMAGE_ORIENTATION, DM_TOP_TO_BOTTOM);
    }
    dmParamsSetEnum(fieldLayout, DM_IMAGE_INTERLACING, 1);
    Bytes frame = testPicture(64, 48), fields(frame.size()), woven(frame.size());
    ASSERT_EQ(__mvIT_ConvertFrame(frame.data(), fields.data(), frameLayout, fieldLayout), 0);
    Bytes chunk = compress(codec, fields).first;
    // The first image's length is where the second one starts. The second must then fill the rest
    // of the chunk exactly, with no bytes between or after the two.
    int first = clJpegImageLength(chunk.data(), int(chunk.size()));
    ASSERT_GT(first, 0);
    EXPECT_EQ(clJpegImageLength(chunk.data() + first, int(chunk.size()) - first),
              int(chunk.size()) - first);
    Bytes back = decompress(codec, chunk);
    ASSERT_EQ(__mvIT_ConvertFrame(back.data(), woven.data(), fieldLayout, frameLayout), 0);
    // JPEG loses detail, so closeness is measured in place of equality. Fields woven in the wrong
    // order would lower the ratio.
    EXPECT_GT(psnr(woven.data(), frame.data(), frame.size()), 30.0);
}

// The library's words reach the thread whose call failed, and only it.
TEST_F(Codec, LibraryErrorsReachTheCallingThread)
{
    MVmovie* movie = newMovie(O_RDONLY);
    MVcodec* codec = make(movie, "JPEG");
    ASSERT_NE(codec, nullptr);
    // Plants an error on this thread that differs from the one the other thread will cause, so a
    // leak between them would be seen.
    __mvSetError(MV_BAD_PARAM, "before");
    std::string otherDetail;
    int otherError = 0;
    std::thread other([&] {
        // Adds to the fixture's unlocked codec list from this thread. That works because the main
        // thread does nothing but wait in join() meanwhile.
        MVcodec* own = make(movie, "JPEG");
        Bytes junk(100, 0x42), frame(std::size_t(own->_frameBytes));
        EXPECT_EQ(__mvCD_Decompress(own, 100, junk.data(), frame.data()), -1);
        otherError = mvGetErrno();
        otherDetail = __mvErrorDetail();
    });
    // Joining also orders the other thread's writes to otherError and otherDetail before the reads
    // below.
    other.join();
    EXPECT_EQ(otherError, MV_COMPRESSION_ERROR);
    EXPECT_FALSE(otherDetail.empty());
    EXPECT_EQ(mvGetErrno(), MV_BAD_PARAM);
    EXPECT_STREQ(__mvErrorDetail(), "before");
    // The caller's own handler is back after every call.
    EXPECT_EQ(clSetErrorHandler(nullptr), nullptr);
}

TEST_F(Codec, OrientationReachesBothObjects)
{
    MVcodec* codec = make(newMovie(), "RLE24", 4, 2);
    ASSERT_NE(codec, nullptr);
    EXPECT_EQ(__mvCD_GetOrientation(codec), DM_TOP_TO_BOTTOM);
    Bytes frame = testPicture(4, 2);
    Bytes chunk = compress(codec, frame).first;
    ASSERT_EQ(__mvCD_SetOrientation(codec, DM_BOTTOM_TO_TOP), 0);
    EXPECT_EQ(__mvCD_GetOrientation(codec), DM_BOTTOM_TO_TOP);
    // The compressor is asked directly. For the decompressor, the swapped rows below are the
    // evidence.
    EXPECT_EQ(clGetParam(codec->_compressor, CL_PARAM_ORIENTATION), 1);
    // Stored top row first, read back bottom row first.
    Bytes back = decompress(codec, chunk);
    // A row is 4 pixels * 4 bytes = 16 bytes, so the two halves of the 32-byte frame are its two
    // rows, and they must have changed places.
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + 16, frame.begin() + 16));
    EXPECT_TRUE(std::equal(back.begin() + 16, back.end(), frame.begin()));
}

}  // namespace
