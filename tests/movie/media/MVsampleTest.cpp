// Sample conversion, mixing, volume, silence and the sign flip, on frames
// written out byte by byte (16-bit samples big-endian).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "movie/internal/MVaudioTrack.h"
#include "movie/api/MVerrors.h"
#include "platform/mediaparams/AudioParams.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// Holds the settings that Layout turns into library parameters. The rate is a double, so a test
// can ask for 8000.5 or for 8e12 frames a second.
struct Format {
    int format;  // 401 or 402
    int width;
    int channels;
    double rate;
};

// Owns one DMparams from construction to destruction. Copying is deleted because two copies would
// destroy the same handle twice. The conversion operator lets a Layout be passed straight to the
// library's functions.
class Layout {
public:
    explicit Layout(Format f)
    {
        dmParamsCreate(&_p);
        dmSetAudioDefaults(_p, f.width, f.rate, f.channels);
        // The enum is set after the defaults, so the format of `f` is the one that stands.
        dmParamsSetEnum(_p, DM_AUDIO_FORMAT, f.format);
    }
    ~Layout() { dmParamsDestroy(_p); }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;
    operator DMparams*() const { return _p; }

private:
    DMparams* _p = nullptr;
};

// Samples as bytes at a width: 8-bit values as bytes, 16-bit as
// big-endian words.
Bytes samples(int width, std::vector<int> values)
{
    Bytes b;
    for (int v : values) {
        // The high byte goes first: 0x1234 becomes 12 34, and -3 becomes FF FD. Width 8 skips this
        // step and keeps the low byte alone, so -128 becomes 80.
        if (width == 16) b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
        b.push_back(static_cast<unsigned char>(v & 0xFF));
    }
    return b;
}

// All four are mono at 8000 Hz. The tests derive the other layouts from them through with().
const Format s8{401, 8, 1, 8000}, s16{401, 16, 1, 8000}, u8{402, 8, 1, 8000}, u16{402, 16, 1, 8000};

// Takes `f` by value, so the shared constants stay as they are. The rate is replaced too: without
// a third argument it becomes 8000, whatever `f` had.
Format with(Format f, int channels, double rate = 8000)
{
    f.channels = channels;
    f.rate = rate;
    return f;
}

// Holds the two work buffers and their capacities, whose addresses convert() hands to the library.
// They are released with std::free, which ignores null, so a call that leaves a pointer unset
// needs no special case.
struct Scratch {
    void* a = nullptr;
    void* b = nullptr;
    uint32_t capacityA = 0;
    uint32_t capacityB = 0;
    ~Scratch()
    {
        std::free(a);
        std::free(b);
    }
};

// Converts `in` of `from` into `out` (written, or added to for ordinal 2);
// `out` is cut to what was written unless `whole`.
int convert(const Bytes& in, Format from, Format to, Bytes& out, int direction = 0, int ordinal = 1,
            float gain = 1.0f, bool whole = false)
{
    Layout f(from), t(to);
    Scratch s;
    uint32_t written = 0;
    int answer = __mvAT_ConvertFrames(in.data(), out.data(), uint32_t(out.size()), 0,
                                      uint32_t(in.size()), &written, direction, f, t, ordinal, gain,
                                      &s.a, &s.b, &s.capacityA, &s.capacityB);
    // On failure `out` keeps its full size, so a caller can still check its bytes or use it for
    // the next call.
    if (answer == 0 && !whole) out.resize(written);
    return answer;
}

TEST(Samples, ConversionsOfFormatWidthAndChannels)
{
    // Four to mono in two's complement halves samples 0 and 2 together and samples 1 and 3
    // together, then adds: {100, 1, 100, 1} gives 100 + 1 = 101, but {1, 1, 0, 0} gives 0 + 0.
    // With unsigned output the sum is halved once, so the same {1, 1, 0, 0} gives 2 / 2 = 1,
    // stored as 0x81.
    const struct {
        const char* what;
        Format from;
        Format to;
        // In the rate cases, doubling the rate reads {10, 20} at -0.5, 0, 0.5 and 1. The first
        // position lies halfway between silence and 10, hence 5, and the others give 10, 15 and
        // 20.
        Bytes in;
        // Unsigned results are written as the signed value with its top bit flipped. Widening then
        // puts the byte on top: -2 is 0xFE, flipped 0x7E, and 0x7E00 as a 16-bit word.
        Bytes expected;
    } cases[] = {
        {"stereo to mono halves the sum", with(s16, 2), s16, samples(16, {1000, 3}),
         samples(16, {501})},
        {"halving truncates toward zero", with(s16, 2), s16, samples(16, {-3, 0}),
         samples(16, {-1})},
        {"four to mono, two's complement", with(s8, 4), s8, samples(8, {100, 1, 100, 1}),
         samples(8, {101})},
        {"four to mono, unsigned output", with(s8, 4), u8, samples(8, {100, 1, 100, 1}),
         samples(8, {101 ^ 0x80})},
        {"four to mono halves pairs first", with(s8, 4), s8, samples(8, {1, 1, 0, 0}),
         samples(8, {0})},
        {"four to mono halves the whole sum", with(s8, 4), u8, samples(8, {1, 1, 0, 0}),
         samples(8, {1 ^ 0x80})},
        {"four to stereo saturates", with(s8, 4), with(s8, 2), samples(8, {100, 0, 100, 0}),
         samples(8, {127, 0})},
        {"unsigned 16 zero to 8", u16, s8, samples(16, {0x8000}), samples(8, {0})},
        {"unsigned 16 top to 8", u16, s8, samples(16, {0xFFFF}), samples(8, {127})},
        {"unsigned 16 bottom to 8", u16, s8, samples(16, {0x0000}), samples(8, {-128})},
        {"two's complement 8 to unsigned 16", s8, u16, samples(8, {-2}),
         samples(16, {(-2 ^ 0x80) * 256})},
        {"unsigned 8 to unsigned 16", u8, u16, samples(8, {0x12}), samples(16, {0x1200})},
        {"16 to 8 keeps the high byte", s16, s8, samples(16, {0x1234}), samples(8, {0x12})},
        {"mono to stereo repeats", s16, with(s16, 2), samples(16, {7}), samples(16, {7, 7})},
        {"mono to four: silence in 2 and 3", s16, with(s16, 4), samples(16, {7}),
         samples(16, {7, 7, 0, 0})},
        {"stereo to four, unsigned silence", with(u8, 2), with(u8, 4), samples(8, {1, 2}),
         samples(8, {1, 2, 0x7F, 0x7F})},
        {"mono to four, unsigned 16 silence", u16, with(u16, 4), samples(16, {0x8000}),
         samples(16, {0x8000, 0x8000, 0x7FFF, 0x7FFF})},
        {"downsampling by 2 takes positions 1, 3, 5", s8, with(s8, 1, 4000),
         samples(8, {10, 11, 12, 13, 14, 15}), samples(8, {11, 13, 15})},
        {"upsampling by 2 starts at -0.5", s8, with(s8, 1, 16000), samples(8, {10, 20}),
         samples(8, {5, 10, 15, 20})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The room is larger than any expected result. convert() cuts it to the bytes written, so
        // the comparison below checks the count as well as the values.
        Bytes out(64, 0xEE);
        ASSERT_EQ(convert(c.in, c.from, c.to, out), 0) << mvGetErrno();
        EXPECT_EQ(out, c.expected);
    }
}

TEST(Samples, ReversingAndMixing)
{
    const struct {
        const char* what;
        Format f;
        Bytes in;
        // What the destination holds beforehand. Ordinal 2 adds to it and ordinal 1 replaces it.
        Bytes before;
        int direction;
        int ordinal;
        // The unsigned mix is worked out in signed values: 0x10 flips to -112, twice that is -224,
        // which saturates at -128 and flips back to 0x00. The reversed mix adds 3, 2, 1 to the
        // three tens.
        Bytes expected;
    } cases[] = {
        {"two's complement 8-bit adds with saturation", s8, samples(8, {100}), samples(8, {100}), 0,
         2, samples(8, {127})},
        {"unsigned 8-bit adds through the flip", u8, samples(8, {0x10}), samples(8, {0x10}), 0, 2,
         samples(8, {0x00})},
        {"reversal copies frames backwards", with(s16, 2), samples(16, {1, 2, 3, 4, 5, 6}),
         samples(16, {0, 0, 0, 0, 0, 0}), 1, 1, samples(16, {5, 6, 3, 4, 1, 2})},
        {"reversed mix touches exactly three frames", s8, samples(8, {1, 2, 3}),
         samples(8, {10, 10, 10, 99}), 1, 2, samples(8, {13, 12, 11, 99})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes out = c.before;
        // `whole` is set so that the byte behind the last frame, the 99, stays in `out` and can be
        // seen to be untouched.
        ASSERT_EQ(convert(c.in, c.f, c.f, out, c.direction, c.ordinal, 1.0f, true), 0);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(Samples, VolumeTruncatesWithoutChangingTheSource)
{
    Bytes in = samples(8, {-3, 3});
    Bytes out(2);
    ASSERT_EQ(convert(in, s8, s8, out, 0, 1, 0.5f), 0);
    // -1.5 and 1.5 lose their fractions toward zero. Rounding down would give -2 for the first.
    EXPECT_EQ(out, samples(8, {-1, 1}));
    EXPECT_EQ(in, samples(8, {-3, 3}));
    Layout unsigned8(u8);
    // Unsigned samples are scaled around the flipped zero: 0x7F stands for -1, half of it
    // truncates to 0, and 0 is stored as 0x80.
    Bytes u = samples(8, {0x7F});
    ASSERT_EQ(__mvAT_ScaleBuffer(u.data(), 1, unsigned8, 0.5f), 0);
    EXPECT_EQ(u, samples(8, {0x80}));
}

// A span of no bytes (an empty chunk's) comes without a buffer: it writes
// nothing whatever the volume, direction or conversion.
TEST(Samples, EmptySpansWithoutABufferWriteNothing)
{
    const struct {
        const char* what;
        Format to;
        int direction;
        int ordinal;
        float gain;
    } cases[] = {
        {"at volume 0.5", s8, 0, 1, 0.5f},
        {"at full volume", s8, 0, 1, 1.0f},
        {"backwards at volume 0.5", s8, 1, 1, 0.5f},
        {"mixed at volume 0.5", s8, 0, 2, 0.5f},
        {"converted at volume 0.5", with(s16, 1, 4000), 0, 1, 0.5f},
    };
    for (const auto& c : cases) {
        Layout f(s8), t(c.to);
        Scratch scratch;
        Bytes out(4, 0xEE);
        // Starts at 99, so the zero expected below must have been stored by the call.
        uint32_t written = 99;
        EXPECT_EQ(__mvAT_ConvertFrames(nullptr, out.data(), uint32_t(out.size()), 0, 0, &written,
                                       c.direction, f, t, c.ordinal, c.gain, &scratch.a, &scratch.b,
                                       &scratch.capacityA, &scratch.capacityB),
                  0)
            << c.what;
        EXPECT_EQ(written, 0u) << c.what;
        EXPECT_EQ(out, Bytes(4, 0xEE)) << c.what;
    }
}

TEST(Samples, RunsThatDoNotFitOrCannotConvertWriteNothing)
{
    Bytes out(3, 0xEE);
    // Two 16-bit samples need 4 bytes and there are 3.
    EXPECT_EQ(convert(samples(16, {1, 2}), s16, s16, out), -1);
    EXPECT_EQ(mvGetErrno(), MV_BUFFER_TOO_SMALL);
    // What must fit is the output, not the input: four samples at a quarter of the rate make one
    // byte, which the 3 bytes hold although the four input bytes would not.
    EXPECT_EQ(convert(samples(8, {1, 2, 3, 4}), s8, with(s8, 1, 2000), out), 0);
    Bytes small(1, 0xEE);
    // Two bytes of input widen to four, so a one-byte buffer is refused and, as checked below,
    // left as it was.
    EXPECT_EQ(convert(samples(8, {1, 2}), s8, s16, small), -1);
    EXPECT_EQ(mvGetErrno(), MV_BUFFER_TOO_SMALL);
    EXPECT_EQ(small, Bytes(1, 0xEE));
    Bytes room(16);
    EXPECT_EQ(convert(samples(8, {1, 2, 3}), with(s8, 3), s8, room), -1);
    EXPECT_EQ(mvGetErrno(), MV_UNSUPPORTED);
    Format floats{403, 32, 1, 8000};
    EXPECT_EQ(convert(Bytes(4), floats, s8, room), -1);
    EXPECT_EQ(mvGetErrno(), MV_UNSUPPORTED);
    // Rates whose ratio makes more frames than an int holds.
    mvClearErrno();
    // The ratio is 1e9, so four frames would become 4e9, above the int limit of 2147483647. The
    // error must be the one for a short buffer, not a wrapped count that seems to fit.
    EXPECT_EQ(convert(samples(16, {1, 2, 3, 4}), s16, with(s16, 1, 8e12), room), -1);
    EXPECT_EQ(mvGetErrno(), MV_BUFFER_TOO_SMALL);
}

TEST(Samples, SilenceByFormat)
{
    const struct {
        Format f;
        int ordinal;
        // Unsigned silence is 0x7FFF or 0x7F, one below the middle value. With ordinal 2 the
        // buffer keeps its 0xEE bytes, since silence adds nothing to a mix, yet the frames and
        // bytes are still counted.
        Bytes expected;
    } cases[] = {
        {with(u16, 2), 1, samples(16, {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF})},
        {with(u8, 2), 1, samples(8, {0x7F, 0x7F, 0x7F, 0x7F})},
        {with(s16, 2), 1, Bytes(8, 0)},
        {with(u16, 2), 2, Bytes(8, 0xEE)},
    };
    for (const auto& c : cases) {
        Layout out(c.f);
        Bytes buffer(8, 0xEE);
        uint32_t bytes = 0;
        int frames = 0;
        // Two frames: 1/4000 s at 8000 Hz.
        ASSERT_EQ(__mvAT_FillSilentFrames(nullptr, 1, 4000, buffer.data(), 8, &bytes, &frames, out,
                                          c.ordinal),
                  0);
        EXPECT_EQ(frames, 2);
        // Two frames of two channels are four samples: 8 bytes at width 16, 4 at width 8.
        EXPECT_EQ(bytes, c.f.width / 8 * 4u);
        buffer.resize(bytes);
        EXPECT_EQ(buffer, Bytes(c.expected.begin(), c.expected.begin() + bytes));
    }
    Layout out(with(s16, 2));
    // One byte short of the 8 that two stereo 16-bit frames need. Both counts start at 1 to show
    // that the failing call sets them to zero.
    Bytes buffer(7);
    uint32_t bytes = 1;
    int frames = 1;
    EXPECT_EQ(__mvAT_FillSilentFrames(nullptr, 1, 4000, buffer.data(), 7, &bytes, &frames, out, 1),
              -1);
    EXPECT_EQ(mvGetErrno(), MV_BUFFER_TOO_SMALL);
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(frames, 0);
}

TEST(Samples, ComparisonAndSignFlip)
{
    Layout a(s16), b(s16), wider(with(s16, 1, 8000.5)), other(u16);
    EXPECT_EQ(__mvAT_CompareParams(a, b), 1);
    // Half a hertz is enough to make two layouts differ, so the rate is not compared as a whole
    // number.
    EXPECT_EQ(__mvAT_CompareParams(a, wider), 0);
    EXPECT_EQ(__mvAT_CompareParams(a, other), 0);
    Bytes words = samples(16, {0x0001, 0x8000});
    ASSERT_EQ(__mvAT_FlipSampleSigns(words.data(), 2, 16, 1), 0);
    EXPECT_EQ(words, samples(16, {0x8001, 0x0000}));
    // Flipping the top bit twice restores the samples, so the same call converts in both
    // directions.
    ASSERT_EQ(__mvAT_FlipSampleSigns(words.data(), 2, 16, 1), 0);
    EXPECT_EQ(words, samples(16, {0x0001, 0x8000}));
    Bytes bytes = samples(8, {0x00, 0x7F});
    // The count is in frames: one frame of two channels flips both bytes.
    ASSERT_EQ(__mvAT_FlipSampleSigns(bytes.data(), 1, 8, 2), 0);
    EXPECT_EQ(bytes, samples(8, {0x80, 0xFF}));
    EXPECT_EQ(__mvAT_FlipSampleSigns(bytes.data(), 1, 24, 1), -1);
}

}  // namespace
