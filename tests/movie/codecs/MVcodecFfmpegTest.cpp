// Codec objects against ffmpeg: the packets of files ffmpeg made decode to
// ffmpeg's own pictures, and what we compress decodes in libavcodec.
#include <gtest/gtest.h>

#include <cstring>

#include "movie/internal/MVcodec.h"
#include "tests/movie/support/AvReference.h"
#include "tests/movie/support/MovieFixture.h"
#include "tests/platform/cl/ClTestImages.h"
#include "tests/support/ExternalTool.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// One scheme as we name it, paired with the ffmpeg encoder that makes its test file. The duration
// is text because it goes straight onto the command line.
struct Made {
    const char* scheme;
    const char* encoder;
    int width;
    int height;
    const char* duration;
    double minimumPsnr;  // 0: B, G, R equal
};

// At 15 frames a second one second gives about 15 packets, enough for the minimum of 12 demanded
// below. The run-length and 15-bit schemes and Cinepak must match exactly, while JPEG only has to
// reach 40 dB.
const Made made[] = {
    {"Apple Animation", "qtrle", 160, 120, "2", 0},
    {"Apple Video", "rpza", 64, 48, "1", 0},
    {"Apple Compact Video", "cinepak", 64, 48, "1", 0},
    {"JPEG", "mjpeg", 160, 120, "1", 40.0},
};

// Codecs made through make are collected here and destroyed in TearDown, so tests can create
// several for a movie without cleaning up.
struct AgainstFfmpeg : MovieFixture {
    MVcodec* make(MVmovie* movie, const char* scheme, int width, int height,
                  int orientation = DM_TOP_TO_BOTTOM, int keyDistance = 5)
    {
        MVcodec* codec = nullptr;
        EXPECT_EQ(__mvCD_Create(movie, scheme, width, height, 24, 15.0f, 0.75f, 0.75f, 0,
                                keyDistance, DM_PACKING_RGBX, 0, orientation, &codec),
                  0)
            << mvGetErrorStr(mvGetErrno());
        _codecs.push_back(codec);
        return codec;
    }

    // Decodes one packet into a new buffer of the codec's own frame size. The codec keeps its
    // picture between calls, so difference packets have to be passed in stream order.
    Bytes decode(MVcodec* codec, const Bytes& data)
    {
        Bytes frame(std::size_t(codec->_frameBytes));
        EXPECT_EQ(__mvCD_Decompress(codec, int(data.size()), data.data(), frame.data()), 0)
            << mvGetErrorStr(mvGetErrno());
        return frame;
    }

    void TearDown() override
    {
        // The codecs were created on a movie of the base fixture, so they go before the base
        // TearDown runs.
        for (MVcodec* c : _codecs) __mvCD_Destroy(c);
        MovieFixture::TearDown();
    }

    std::vector<MVcodec*> _codecs;
};

// A minimum of 0 asks for equal colours and not for 0 dB, which any picture would pass. The sizes
// are compared first because both comparisons read a.size() bytes from each buffer.
bool matches(const Bytes& a, const Bytes& b, double minimumPsnr)
{
    if (a.size() != b.size()) return false;
    return minimumPsnr == 0 ? sameColours(a.data(), b.data(), a.size())
                            : psnr(a.data(), b.data(), a.size()) >= minimumPsnr;
}

// Turns a top-first picture into a bottom-first one, with 4 bytes a pixel. For 48 rows, output row
// 0 is input row 47; the bytes within a row keep their order.
Bytes rowsReversed(const Bytes& frame, int width)
{
    Bytes out(frame.size());
    std::size_t row = std::size_t(width) * 4;
    std::size_t rows = frame.size() / row;
    for (std::size_t r = 0; r < rows; ++r)
        std::memcpy(&out[r * row], &frame[(rows - 1 - r) * row], row);
    return out;
}

TEST_F(AgainstFfmpeg, PacketsOfFfmpegFilesDecodeToFfmpegsPictures)
{
    // Decoding needs no writable movie.
    MVmovie* movie = newMovie(O_RDONLY);
    for (const Made& m : made) {
        SCOPED_TRACE(m.scheme);
        std::string size = std::to_string(m.width) + "x" + std::to_string(m.height);
        std::string file = temp.file(std::string(m.encoder) + ".mov");
        std::string raw = temp.file(std::string(m.encoder) + ".raw");
        ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=" + size + ":rate=15", "-t",
                               m.duration, "-c:v", m.encoder, file}));
        // The reference is ffmpeg's own decoding of the same file, in the byte order that our RGBX
        // packing uses in memory.
        ASSERT_TRUE(runFfmpeg({"-i", file, "-f", "rawvideo", "-pix_fmt", "abgr", raw}));
        AvVideo video = demuxVideo(file);
        auto reference = rawFrames(raw, std::size_t(m.width) * m.height * 4);
        // Packets and reference pictures are paired by index, so a dropped or doubled frame would
        // shift all later comparisons.
        ASSERT_EQ(video.packets.size(), reference.size());
        ASSERT_GE(video.packets.size(), 12u);

        MVcodec* codec = make(movie, m.scheme, m.width, m.height);
        std::vector<Bytes> decoded;
        for (std::size_t i = 0; i < video.packets.size(); ++i) {
            decoded.push_back(decode(codec, video.packets[i].data));
            EXPECT_TRUE(matches(decoded.back(), reference[i], m.minimumPsnr)) << "frame " << i;
        }
        // From the last key frame again, after every other frame.
        std::size_t key = video.packets.size() - 1;
        while (key > 0 && !video.packets[key].key) --key;
        // The codec still holds the final picture here. Equality byte for byte with the first pass
        // shows that a key frame replaces that state completely.
        for (std::size_t i = key; i < video.packets.size(); ++i)
            EXPECT_EQ(decode(codec, video.packets[i].data), decoded[i]) << "again " << i;
        // Bottom row first.
        MVcodec* upsideDown = make(movie, m.scheme, m.width, m.height, DM_BOTTOM_TO_TOP);
        EXPECT_TRUE(matches(decode(upsideDown, video.packets[0].data),
                            rowsReversed(reference[0], m.width), m.minimumPsnr));
    }
}

// Whatever the chroma sampling, a JPEG picture comes out as libswscale's
// own conversion to X, B, G, R gives it, byte for byte, in either row order.
TEST_F(AgainstFfmpeg, JpegPicturesAreLibswscalesBytesInEverySampling)
{
    MVmovie* movie = newMovie(O_RDONLY);
    for (const char* sampling : {"yuvj444p", "yuvj422p", "yuvj420p"}) {
        SCOPED_TRACE(sampling);
        std::string file = temp.file(std::string(sampling) + ".mov");
        // 0.2 s at 15 a second is 3 frames. 150 x 90 is no multiple of 16 either way, so the
        // blocks at the right and bottom edges are only partly visible.
        ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=150x90:rate=15", "-t", "0.2",
                               "-pix_fmt", sampling, "-c:v", "mjpeg", file}));
        AvVideo video = demuxVideo(file);
        ASSERT_FALSE(video.packets.empty());
        AvPlainDecoder plain(AV_CODEC_ID_MJPEG, 150, 90);
        MVcodec* codec = make(movie, "JPEG", 150, 90);
        MVcodec* upsideDown = make(movie, "JPEG", 150, 90, DM_BOTTOM_TO_TOP);
        for (std::size_t i = 0; i < video.packets.size(); ++i) {
            // Both decoders get the same packet, so the comparison can be exact although JPEG is
            // lossy: the encoder's loss is the same on both sides.
            Bytes expected = plain.decode(video.packets[i].data);
            EXPECT_EQ(decode(codec, video.packets[i].data), expected) << "frame " << i;
            EXPECT_EQ(decode(upsideDown, video.packets[i].data), rowsReversed(expected, 150))
                << "frame " << i;
        }
    }
}

// Key frame, then difference frames: libavcodec decodes them in turn to
// the source (exactly for "Apple Animation"; in 15-bit colour for "Apple
// Video"; within the PSNR stated for the lossy schemes).
TEST_F(AgainstFfmpeg, WhatWeCompressDecodesInLibavcodec)
{
    const struct {
        const char* scheme;
        AVCodecID decoder;
        double minimumPsnr;  // 0: exact in the scheme's colour depth
        bool fiveBits;
    } cases[] = {{"Apple Animation", AV_CODEC_ID_QTRLE, 0, false},
                 {"Apple Video", AV_CODEC_ID_RPZA, 0, true},
                 {"Apple Compact Video", AV_CODEC_ID_CINEPAK, 24.0, false},
                 {"JPEG", AV_CODEC_ID_MJPEG, 30.0, false}};
    MVmovie* movie = newMovie();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        MVcodec* codec = make(movie, c.scheme, 64, 48);
        AvPlainDecoder plain(c.decoder, 64, 48, 24);
        int capacity = 0;
        // The largest size a compressed frame may need; it is asked once and used for every frame
        // of the scheme.
        ASSERT_EQ(__mvCD_BufferSize(codec, &capacity), 0);
        // The key distance defaults to 5, so eight frames run past one key interval and include
        // difference frames where the scheme has them.
        for (int f = 0; f < 8; ++f) {
            Bytes source = testPicture(64, 48, f), out(static_cast<std::size_t>(capacity));
            int size = 0, key = 0;
            ASSERT_EQ(__mvCD_Compress(codec, &size, &key, source.data(), capacity, out.data()), 0);
            // The decoder must see only the bytes that were produced, not the unused rest of the
            // buffer.
            out.resize(std::size_t(size));
            // One decoder serves the whole sequence, since a difference frame builds on the
            // picture before it.
            Bytes picture = plain.decode(out);
            ASSERT_EQ(picture.size(), source.size()) << "frame " << f;
            // Reduces the source to what five bits can hold, widened again by repeating the top
            // three bits: 200 becomes 200 | 6 = 206, and 255 stays 255. Without this the exact
            // comparison would fail on the discarded low bits.
            if (c.fiveBits)
                for (std::size_t i = 0; i < source.size(); ++i)
                    source[i] = static_cast<unsigned char>((source[i] >> 3) << 3 | source[i] >> 5);
            EXPECT_TRUE(matches(picture, source, c.minimumPsnr))
                << "frame " << f << " psnr " << psnr(picture.data(), source.data(), source.size());
        }
    }
}

}  // namespace
