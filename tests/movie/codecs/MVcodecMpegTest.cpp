// The MPEG-1 wrappers of codec objects, on stand-in stream decoders that
// hand out their input ring's bytes as decoded data.
#include <gtest/gtest.h>

#include <cstring>

#include "movie/internal/MVcodec.h"
#include "movie/internal/MVerrno.h"
#include "platform/cl/ClRingBuffer.h"
#include "platform/cl/ClScheme.h"
#include "tests/movie/support/MovieFixture.h"

namespace {

// The stream is a whole number of chunks, 24 / 8 = 3, so it ends exactly after the third decoded
// frame.
constexpr int chunk = 8;
constexpr int streamBytes = 24;

// Asks for the stream `chunk` bytes at a time and "decodes" each chunk as
// a frame of those bytes; the stream ends after `streamBytes`.
class FakeStreamDecoder : public ClCodec {
public:
    explicit FakeStreamDecoder(const ClScheme& s) : ClCodec(s, Role::Decompressor) {}

    // Keeps only the size, which lets a test see that the header reached the decompressor.
    int readHeader(int size, const void*) override
    {
        _headerBytes = size;
        return 0;
    }

    // Answers from the decoder's progress, so the values the wrappers report change with each
    // decompress call. Parameters not listed go to the base class, which is where values set
    // through the wrappers can be read back.
    int getParam(int param, int* value) override
    {
        switch (param) {
            case CL_PARAM_BUFFER_SIZE: *value = 64; return 0;
            // Bytes consumed so far, which is also where the next chunk starts in the stream: 0,
            // 8, then 16.
            case int(0x80000005u): *value = _offset; return 0;
            case int(0x80000006u): *value = chunk; return 0;
            case CL_PARAM_FRAME_TYPE: *value = 1; return 0;
            case int(0x80000007u): *value = _decoded > 0; return 0;
            // Becomes true with the third chunk, when the offset reaches 24.
            case int(0x80000000u): *value = _offset >= streamBytes; return 0;
            case CL_PARAM_FRAME_COUNT: *value = _decoded; return 0;
            case int(0x8000001cu): *value = 33; return 0;
            default: return ClCodec::getParam(param, value);
        }
    }

    int decompress(int, int size, const void* source, void* destination) override
    {
        // Stream data has to come through the ring, so a direct source or size is an error. A ring
        // with less than one chunk is refused before anything is taken, which leaves the offset
        // and count unchanged.
        if (size != 0 || source || !ring() || ring()->filled() < std::size_t(chunk))
            return fail(CL_ERROR_BAD_DATA, "no stream data");
        // The destination must have room for a full chunk.
        ring()->take(destination, chunk);
        _offset += chunk;
        ++_decoded;
        return 0;
    }

    int _headerBytes = 0;
    int _offset = 0;
    int _decoded = 0;
};

// The factory that both schemes register, so opening either one yields a FakeStreamDecoder.
std::unique_ptr<ClCodec> makeFake(const ClScheme& s)
{
    return std::make_unique<FakeStreamDecoder>(s);
}

struct StreamCodec : MovieFixture {
    void SetUp() override
    {
        MovieFixture::SetUp();
        // Schemes are registered for the whole process, while SetUp runs for each test. The static
        // initialiser makes the registration happen once and keeps its result for later tests. The
        // last numbers, 16 and 12, are the header sizes the tests expect back.
        static bool added = clAddScheme({"MPEG-1 Video", CL_SCHEME_MPEG1_VIDEO, CL_CLASS_VIDEO,
                                         nullptr, makeFake, nullptr, 16}) == 0 &&
                            clAddScheme({"MPEG-1 Audio", CL_SCHEME_MPEG1_AUDIO, CL_CLASS_AUDIO,
                                         nullptr, makeFake, nullptr, 12}) == 0;
        ASSERT_TRUE(added);
    }

    // Size and rate are passed as zero, since a stream carries them itself. The caller owns the
    // codec and destroys it at the end of the test.
    MVcodec* make(const char* name)
    {
        MVcodec* codec = nullptr;
        EXPECT_EQ(__mvCD_Create(newMovie(), name, 0, 0, 24, 0.0f, 0.0f, 0.0f, 0, 5, DM_PACKING_RGBX,
                                0, DM_BOTTOM_TO_TOP, &codec),
                  0)
            << mvGetErrorStr(mvGetErrno());
        return codec;
    }

    // The cast holds because the decompressors of both schemes come from makeFake.
    static FakeStreamDecoder* fake(MVcodec* codec)
    {
        return static_cast<FakeStreamDecoder*>(codec->_decompressor);
    }
};

TEST_F(StreamCodec, VideoStreamFlowsThroughTheRing)
{
    MVcodec* codec = make("MPEG-1 Video");
    ASSERT_NE(codec, nullptr);
    // Writable movie or not, only the decompressor is opened.
    EXPECT_EQ(codec->_mpeg, 1);
    EXPECT_EQ(codec->_compressor, nullptr);
    int size = 0;
    ASSERT_EQ(__mvCD_MPEG1Video_GetHeaderSize(codec, &size), 0);
    EXPECT_EQ(size, 16);
    std::vector<unsigned char> header(16);
    // The header is read before any data is queried; the ring is expected to exist from here on.
    ASSERT_EQ(__mvCD_MPEG1Video_ReadHeader(codec, 16, header.data()), 0);
    EXPECT_EQ(fake(codec)->_headerBytes, 16);
    ASSERT_NE(codec->_ring, nullptr);
    EXPECT_EQ(codec->_ringMemory, codec->_ring->memory());

    ASSERT_EQ(__mvCD_MPEG1Video_SetMode(codec, 2), 0);
    ASSERT_EQ(__mvCD_MPEG1Video_SetFrame(codec, 7), 0);
    // The fake has no case for these two parameters, so the values come from the base class and
    // show that the setters passed them on.
    EXPECT_EQ(clGetParam(codec->_decompressor, int(0x8000001bu)), 2);
    EXPECT_EQ(clGetParam(codec->_decompressor, int(0x80000002u)), 7);
    EXPECT_EQ(__mvCD_MPEG1Video_GetTimeEstimate(codec), 33);
    EXPECT_EQ(__mvCD_MPEG1Video_GetFrameType(codec), 1);

    const char stream[] = "ABCDEFGHIJKLMNOPQRSTUVWX";
    int end = 0;
    std::string decoded;
    // Each round asks where data is wanted, copies it there, reports it as loaded and decodes one
    // frame. The limit of 10 keeps a missing end flag from looping forever; three rounds are
    // needed.
    for (int round = 0; !end && round < 10; ++round) {
        int offset = -1, wanted = 0, freeBytes = 0;
        void* at = nullptr;
        void* start = nullptr;
        ASSERT_EQ(__mvCD_MPEG1Video_QueryData(codec, &offset, &wanted, &at, &start, &freeBytes), 0);
        EXPECT_EQ(offset, round * chunk);
        EXPECT_EQ(wanted, chunk);
        EXPECT_EQ(start, codec->_ringMemory);
        // Checked before the copy, which would otherwise write past the free space.
        ASSERT_GE(freeBytes, wanted);
        // The copy goes straight into the ring's memory, but the bytes count as filled only after
        // LoadData.
        std::memcpy(at, stream + offset, std::size_t(wanted));
        ASSERT_EQ(__mvCD_MPEG1Video_LoadData(codec, wanted), 0);
        char frame[chunk];
        int type = 0, done = 0, extent = 0;
        ASSERT_EQ(__mvCD_MPEG1Video_Decompress(codec, frame, &type, &done, &end, &extent), 0);
        EXPECT_EQ(type, 1);
        EXPECT_EQ(done, 1);
        // The extent is the decoder's frame count, 1 after the first round.
        EXPECT_EQ(extent, round + 1);
        decoded.append(frame, chunk);
    }
    EXPECT_EQ(end, 1);
    EXPECT_EQ(decoded, std::string(stream));
    // Decoding with nothing loaded is the decoder's failure: 2022.
    char frame[chunk];
    int type, done, extent;
    // The three rounds took all 24 bytes, so the ring is empty. The decoder's message must arrive
    // as the error detail next to the general errno.
    EXPECT_EQ(__mvCD_MPEG1Video_Decompress(codec, frame, &type, &done, &end, &extent), -1);
    EXPECT_EQ(mvGetErrno(), MV_COMPRESSION_ERROR);
    EXPECT_STREQ(__mvErrorDetail(), "no stream data");
    EXPECT_EQ(__mvCD_Destroy(codec), 0);
}

TEST_F(StreamCodec, AudioSettings)
{
    MVcodec* codec = make("MPEG-1 Audio");
    ASSERT_NE(codec, nullptr);
    int size = 0;
    ASSERT_EQ(__mvCD_MPEG1Audio_GetHeaderSize(codec, &size), 0);
    EXPECT_EQ(size, 12);
    std::vector<unsigned char> header(12);
    ASSERT_EQ(__mvCD_MPEG1Audio_ReadHeader(codec, 12, header.data()), 0);
    ASSERT_EQ(__mvCD_MPEG1Audio_SetBandwidth(codec, 1), 0);
    // The two values go to separate parameters, so distinct numbers reveal a swap.
    ASSERT_EQ(__mvCD_MPEG1Audio_SetFrames(codec, 3, 9), 0);
    EXPECT_EQ(clGetParam(codec->_decompressor, int(0x80000018u)), 1);
    EXPECT_EQ(clGetParam(codec->_decompressor, int(0x80000002u)), 3);
    EXPECT_EQ(clGetParam(codec->_decompressor, int(0x80000003u)), 9);
    int offset, wanted, freeBytes;
    void *at, *start;
    ASSERT_EQ(__mvCD_MPEG1Audio_QueryData(codec, &offset, &wanted, &at, &start, &freeBytes), 0);
    // A uniform fill is enough, as only the first output byte is compared.
    std::memset(at, 7, std::size_t(wanted));
    ASSERT_EQ(__mvCD_MPEG1Audio_LoadData(codec, wanted), 0);
    unsigned char out[chunk];
    int done = 0, end = 0, extent = 0;
    // One chunk was loaded and one is decoded, hence an extent of 1.
    ASSERT_EQ(__mvCD_MPEG1Audio_Decompress(codec, 1, out, &done, &end, &extent), 0);
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(extent, 1);
    // More than the ring holds is refused.
    EXPECT_EQ(__mvCD_MPEG1Audio_LoadData(codec, 1000), -1);
    EXPECT_EQ(mvGetErrno(), MV_COMPRESSION_ERROR);
    EXPECT_EQ(__mvCD_Destroy(codec), 0);
}

}  // namespace
