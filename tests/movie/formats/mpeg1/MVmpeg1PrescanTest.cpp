// The prescan indexes an MPEG-1 stream without decoding it. On whole, cut
// and damaged streams it must give what decoding every frame from the start
// to the stream's end gives (the count the prescan used to learn that way):
// the same lengths, picture types and failures, and the same frames and
// sound read afterwards, byte for byte.
#include <algorithm>
#include <random>

#include "movie/api/MVparams.h"
#include "movie/internal/MVcodec.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVtrack.h"
#include "movie/media/MVmpeg1AudioData.h"
#include "movie/media/MVmpeg1ImageData.h"
#include "platform/cl/CompressionLib.h"
#include "tests/movie/formats/mpeg1/Mpeg1Fixture.h"

namespace {

constexpr int kSoundRun = 1152;

// What a movie tells after its open: its failure, or its lengths, picture
// types and the frames and sound read in a fixed order.
struct Answer {
    int error = 0;
    std::string detail;
    int length = 0, scanned = 0, soundLength = 0, soundScanned = 0;
    std::vector<int> types;
    std::vector<Bytes> frames;
    std::vector<Bytes> sound;
};

void expectSame(const Answer& prescanned, const Answer& decoded)
{
    EXPECT_EQ(prescanned.error, decoded.error) << prescanned.detail << " / " << decoded.detail;
    EXPECT_EQ(prescanned.detail, decoded.detail);
    EXPECT_EQ(prescanned.length, decoded.length);
    EXPECT_EQ(prescanned.scanned, decoded.scanned);
    EXPECT_EQ(prescanned.soundLength, decoded.soundLength);
    EXPECT_EQ(prescanned.soundScanned, decoded.soundScanned);
    EXPECT_EQ(prescanned.types, decoded.types);
    ASSERT_EQ(prescanned.frames.size(), decoded.frames.size());
    for (size_t i = 0; i < prescanned.frames.size(); ++i)
        EXPECT_TRUE(prescanned.frames[i] == decoded.frames[i]) << "read " << i;
    EXPECT_TRUE(prescanned.sound == decoded.sound);
}

// A copy of `bytes` changed by `change`.
template <class Change>
Bytes changed(Bytes bytes, Change change)
{
    change(bytes);
    return bytes;
}

// The offset of the n-th (from 0) start code with that code byte, or the size.
size_t startCode(const Bytes& b, unsigned char code, int n)
{
    for (size_t i = 0; i + 3 < b.size(); ++i)
        if (b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 1 && b[i + 3] == code && n-- == 0) return i;
    return b.size();
}

// The first offset from `fraction` of the file on with that start code, or
// the offset of the fraction itself when the code is never met.
size_t codeAfter(const Bytes& b, double fraction, unsigned char code)
{
    size_t from = size_t(double(b.size()) * fraction);
    for (size_t i = from; i + 3 < b.size(); ++i)
        if (b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 1 && b[i + 3] == code) return i;
    return from;
}

// Damage that keeps a system stream's packs whole: inside video packets'
// payloads, and whole packs taken out.
bool isSystem(const Bytes& b)
{
    return b.size() > 4 && b[0] == 0 && b[1] == 0 && b[2] == 1 && b[3] == 0xba;
}

size_t insidePicture(const Bytes& b, double fraction)
{
    return isSystem(b) ? codeAfter(b, fraction, 0xe0) + 40 : size_t(double(b.size()) * fraction);
}

size_t packAt(const Bytes& b, double fraction)
{
    return isSystem(b) ? codeAfter(b, fraction, 0xba) : size_t(double(b.size()) * fraction);
}

struct Mpeg1Prescan : Mpeg1Fixture {
    static int intParam(MVid track, const char* key)
    {
        return dmParamsGetInt(mvGetParams(track), key);
    }

    // The lengths, types, frames and sound of an open movie, reading in the
    // same order whatever the open did before.
    static void describe(MVid movie, Answer* a)
    {
        MVid image = 0, sound = 0;
        ASSERT_EQ(mvFindTrackByMedium(movie, DM_IMAGE, &image), DM_SUCCESS);
        a->length = intParam(image, MV_TRACK_LENGTH);
        a->scanned = intParam(image, MV_SCANNED_LENGTH);
        if (mvFindTrackByMedium(movie, DM_AUDIO, &sound) == DM_SUCCESS) {
            a->soundLength = intParam(sound, MV_TRACK_LENGTH);
            a->soundScanned = intParam(sound, MV_SCANNED_LENGTH);
        }
        MVcodec* codec = __mvIT_MPEG1_Data(reinterpret_cast<MVtrack*>(image))->_image._codec;
        for (int f = 0; f <= a->length; ++f) {
            __mvCD_MPEG1Video_SetMode(codec, 2);
            __mvCD_MPEG1Video_SetFrame(codec, f);
            a->types.push_back(__mvCD_MPEG1Video_GetFrameType(codec));
        }
        // Frame 0 first (a decoder may still hold the last frame), then
        // frames all over the stream and the last.
        std::vector<int> order = {0};
        std::mt19937 pick(11);
        for (int i = 0; i < 12 && a->length > 0; ++i) order.push_back(int(pick() % unsigned(a->length)));
        order.push_back(a->length - 1);
        for (int f : order) {
            Bytes frame(kFrameBytes);
            int result = mvReadFrames(image, f, 1, kFrameBytes, frame.data());
            frame.push_back(result == DM_SUCCESS ? 1 : 0);
            a->frames.push_back(frame);
        }
        if (!sound) return;
        const uint32_t runBytes = uint32_t(kSoundRun) * 4;
        for (int at : {0, a->soundLength / 2 + 17, a->soundLength - 2 * kSoundRun}) {
            Bytes samples(runBytes);
            int result = mvReadFrames(sound, at, kSoundRun, runBytes, samples.data());
            samples.push_back(result == DM_SUCCESS ? 1 : 0);
            a->sound.push_back(samples);
        }
    }

    static void takeFailure(Answer* a)
    {
        a->error = mvGetErrno();
        a->detail = __mvErrorDetail();
    }

    // Opened with the prescan.
    static Answer prescanned(const std::string& path)
    {
        Answer a;
        MVid movie = 0;
        if (mvOpenFile(path.c_str(), O_RDONLY, &movie) != DM_SUCCESS) {
            takeFailure(&a);
            return a;
        }
        describe(movie, &a);
        mvClose(movie);
        return a;
    }

    // Opened without the prescan, then every frame decoded from the start
    // until the stream ends, and the sound in the prescan's runs: a stream
    // that fails on the way would have failed the open.
    static Answer decoded(const std::string& path)
    {
        Answer a;
        MVid movie = 0, image = 0, sound = 0;
        if (mvOpenFile(path.c_str(), O_RDONLY | MV_MPEG1_NO_PRESCAN, &movie) != DM_SUCCESS) {
            takeFailure(&a);
            return a;
        }
        EXPECT_EQ(mvFindTrackByMedium(movie, DM_IMAGE, &image), DM_SUCCESS);
        Bytes frame(kFrameBytes);
        int f = 0;
        while (mvReadFrames(image, f, 1, kFrameBytes, frame.data()) == DM_SUCCESS) ++f;
        bool failed = mvGetErrno() != MV_FRAME_OUT_OF_RANGE;
        if (!failed && mvFindTrackByMedium(movie, DM_AUDIO, &sound) == DM_SUCCESS) {
            Bytes run(size_t(kSoundRun) * kSoundRun * 4);
            for (int at = 0;; at += kSoundRun)
                if (mvReadFrames(sound, at, kSoundRun, uint32_t(run.size()), run.data()) !=
                    DM_SUCCESS)
                    break;
            failed = mvGetErrno() != MV_FRAME_OUT_OF_RANGE;
        }
        if (failed)
            takeFailure(&a);
        else
            describe(movie, &a);
        mvClose(movie);
        return a;
    }

    // Each changed stream, written to a file, answers alike both ways.
    void expectAlike(const std::string& made)
    {
        const Bytes whole = readBytes(made);
        ASSERT_GT(whole.size(), 10000u);
        const size_t tenth = whole.size() / 10;
        ASSERT_GT(tenth, 1000u);
        std::mt19937 noise(5);
        struct Case {
            const char* name;
            Bytes bytes;
        };
        const Case cases[] = {
            {"whole", whole},
            {"cut inside a picture", Bytes(whole.begin(), whole.begin() + long(6 * tenth + 333))},
            {"cut after a picture header",
             Bytes(whole.begin(), whole.begin() + long(std::min(whole.size(), startCode(whole, 0, 20) + 6)))},
            {"noise in three places", changed(whole, [&](Bytes& b) {
                 for (double at : {0.3, 0.5, 0.7})
                     for (size_t i = insidePicture(b, at), end = i + 200; i < end; ++i)
                         b[i] = uint8_t(noise());
             })},
            {"a stretch taken out", changed(whole, [&](Bytes& b) {
                 b.erase(b.begin() + long(packAt(b, 0.4)), b.begin() + long(packAt(b, 0.55)));
             })},
            {"broken picture and group start codes", changed(whole, [&](Bytes& b) {
                 b[startCode(b, 0, 10) + 2] = 2;
                 b[startCode(b, 0xb8, 2) + 2] = 2;
             })},
            {"a pack header broken", changed(whole, [&](Bytes& b) {
                 b[codeAfter(b, 0.5, 0xba) + 3] = 0x42;
             })},
            {"temporal references scrambled", changed(whole, [&](Bytes& b) {
                 for (int n : {7, 8, 25}) b[startCode(b, 0, n) + 4] ^= 0x5a;
             })},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::string path = temp.file("case.mpg");
            writeBytes(path, c.bytes);
            Answer now = prescanned(path);
            Answer before = decoded(path);
            if (c.name == std::string("whole")) {
                EXPECT_EQ(now.error, 0) << now.detail;
                EXPECT_EQ(now.length, int(referenceFrames(path).size()));
            }
            expectSame(now, before);
        }
    }
};

// An index run that stops half-way leaves the decoders where they were
// not: what is decoded next, exactly or by scanning, pictures or sound,
// is what a decoder that never indexed gives.
TEST_F(Mpeg1Prescan, DecodingAfterAnIndexRunHalfWayIsExact)
{
    std::string path = make(2.0, 2.0);
    auto open = [&](MVtrack** image, MVtrack** sound) {
        MVid movie = 0, i = 0, s = 0;
        EXPECT_EQ(mvOpenFile(path.c_str(), O_RDONLY | MV_MPEG1_NO_PRESCAN, &movie), DM_SUCCESS);
        EXPECT_EQ(mvFindTrackByMedium(movie, DM_IMAGE, &i), DM_SUCCESS);
        EXPECT_EQ(mvFindTrackByMedium(movie, DM_AUDIO, &s), DM_SUCCESS);
        *image = reinterpret_cast<MVtrack*>(i);
        *sound = reinterpret_cast<MVtrack*>(s);
        return movie;
    };
    MVtrack *image = nullptr, *sound = nullptr, *plainImage = nullptr, *plainSound = nullptr;
    MVid indexed = open(&image, &sound), plain = open(&plainImage, &plainSound);
    ASSERT_TRUE(indexed && plain);
    Bytes frame(kFrameBytes), expected(kFrameBytes);
    MVmpeg1Decoded r;
    const int mode[] = {1, 0, 1, 0};
    const int first[] = {3, 14, 33, 37};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Index some pictures beyond what was decoded, then decode.
        ASSERT_EQ(__mvIT_MPEG1_DecodeFrame(image, first[i] + 8, CL_MPEG_MODE_INDEX, frame.data(), &r), 0);
        EXPECT_EQ(r.end, 0);
        ASSERT_EQ(__mvIT_MPEG1_DecodeFrame(image, first[i], mode[i], frame.data(), &r), 0);
        ASSERT_EQ(__mvIT_MPEG1_DecodeFrame(plainImage, first[i], mode[i], expected.data(), &r), 0);
        EXPECT_TRUE(frame == expected);
    }
    // Sound read inside the frames just indexed, and right after them; the
    // plain decoder comes to the same places by going back there.
    const int run = 1152 * 4;
    Bytes samples(size_t(run) * 4), expectedSamples(size_t(run) * 4);
    MVmpeg1AudioRun sr;
    for (int at : {0, run * 3 + 100}) {
        for (int read : {at + run, at + run * 2}) {
            SCOPED_TRACE(read);
            ASSERT_EQ(__mvAT_MPEG1_Decode(sound, at, run * 2, CL_MPEG_BANDWIDTH_INDEX,
                                          samples.data(), &sr),
                      0);
            ASSERT_EQ(__mvAT_MPEG1_ReadFrames(sound, read, run, uint32_t(samples.size()),
                                              samples.data()),
                      0);
            for (int from : {read + run, read})
                ASSERT_EQ(__mvAT_MPEG1_ReadFrames(plainSound, from, run,
                                                  uint32_t(expectedSamples.size()),
                                                  expectedSamples.data()),
                          0);
            EXPECT_TRUE(samples == expectedSamples);
        }
    }
    // Frames indexed again after going back, up to where decoding goes on.
    const int one = 1152;
    for (MVtrack* t : {sound, plainSound})
        for (int at : {one * 20, one * 2})
            ASSERT_EQ(__mvAT_MPEG1_ReadFrames(t, at, one, uint32_t(samples.size()), samples.data()), 0);
    ASSERT_EQ(__mvAT_MPEG1_Decode(sound, one * 3, one * 3, CL_MPEG_BANDWIDTH_INDEX,
                                  samples.data(), &sr),
              0);
    ASSERT_EQ(__mvAT_MPEG1_ReadFrames(sound, one * 6, run, uint32_t(samples.size()), samples.data()), 0);
    ASSERT_EQ(__mvAT_MPEG1_ReadFrames(plainSound, one * 6, run, uint32_t(samples.size()),
                                      expectedSamples.data()),
              0);
    EXPECT_TRUE(samples == expectedSamples);
    mvClose(indexed);
    mvClose(plain);
}

TEST_F(Mpeg1Prescan, AVideoStreamCountsAsDecodingCounts)
{
    expectAlike(make(2.0));
}

TEST_F(Mpeg1Prescan, ASystemStreamCountsPicturesAndSoundAsDecodingCounts)
{
    expectAlike(make(2.0, 2.5));
}

}  // namespace
