// The sound of MPEG-1 system streams: the open mode's prescan and
// bandwidth bits, lengths, renders equal to ffmpeg's decode, and the
// playback read's silence rules.
#include "movie/api/MVparams.h"
#include "movie/api/MVrender.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVaudioTrack.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVtrack.h"
#include "movie/media/MVmpeg1AudioData.h"
#include "platform/mediaparams/AudioParams.h"
#include "tests/movie/formats/mpeg1/Mpeg1Fixture.h"
// After the test headers: it brings in the X headers and their macros.
#include "movie/internal/MVplayback.h"

namespace {

// Opens MPEG-1 system streams made by the fixture and compares their sound with the fixture's
// reference samples, which are 16-bit mono at 44100 Hz. The tests follow the sound through the
// open mode, the movie and track renders, and the playback reads with their speed. Most movies are
// opened without a prescan, so the sound's length is unknown until reading finds it. Byte offsets
// into the reference are therefore twice the sample number.
constexpr int kRate = 44100;
constexpr int kTenth = kRate / 10;

struct Mpeg1Audio : Mpeg1Fixture {
    MVid open(const std::string& path, int mode)
    {
        MVid movie = 0;
        EXPECT_EQ(mvOpenFile(path.c_str(), O_RDONLY | mode, &movie), DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno()) << " " << __mvErrorDetail();
        return movie;
    }
    static MVid trackOf(MVid movie, int medium)
    {
        MVid t = 0;
        EXPECT_EQ(mvFindTrackByMedium(movie, medium, &t), DM_SUCCESS);
        return t;
    }
    // Reads a length out of the track's parameters, where -1 can stand for one not yet known.
    static int length(MVid track, const char* key) { return dmParamsGetInt(mvGetParams(track), key); }
};

TEST_F(Mpeg1Audio, OpenModeSetsPrescanAndBandwidth)
{
    std::string path = make(1.0, 2.0);
    // Two bytes a sample, so half the byte count is the number of samples.
    int samples = int(referenceSamples(path).size() / 2);
    int frames = int(referenceFrames(path).size());

    MVid quick = open(path, MV_MPEG1_NO_PRESCAN | 0x40000);
    MVid image = trackOf(quick, DM_IMAGE), sound = trackOf(quick, DM_AUDIO);
    // Without a prescan neither track knows its length, and nothing has been decoded yet, so the
    // scanned length is 0.
    EXPECT_EQ(length(image, MV_TRACK_LENGTH), -1);
    EXPECT_EQ(length(sound, MV_TRACK_LENGTH), -1);
    EXPECT_EQ(length(sound, MV_SCANNED_LENGTH), 0);
    // The movie keeps the bandwidth bit as it stood in the open mode, while the sound's own data
    // holds it as 1.
    EXPECT_EQ(__mvMV_GetAudioBandwidth(reinterpret_cast<MVmovie*>(quick)), 0x40000);
    EXPECT_EQ(__mvAT_MPEG1_Data(reinterpret_cast<MVtrack*>(sound))->_bandwidth, 1);
    EXPECT_TRUE(mvIsReadOnly(quick));
    mvClose(quick);

    // The sound runs a second longer than the pictures; each keeps its own count.
    MVid scanned = open(path, 0);
    EXPECT_EQ(length(trackOf(scanned, DM_IMAGE), MV_TRACK_LENGTH), frames);
    EXPECT_EQ(length(trackOf(scanned, DM_AUDIO), MV_TRACK_LENGTH), samples);
    // An MPEG-1 Layer II frame decodes to 1152 samples, so a full count is a multiple of that. Two
    // seconds may fall short by less than one frame: more than 88200 - 1152 = 87048.
    EXPECT_EQ(samples % 1152, 0);
    EXPECT_GT(samples, 2 * kRate - 1152);
    mvClose(scanned);
}

TEST_F(Mpeg1Audio, RendersEqualTheReferenceSamples)
{
    std::string path = make(1.0, 1.0);
    Bytes reference = referenceSamples(path);
    MVid movie = open(path, MV_MPEG1_NO_PRESCAN);
    Params mono;
    dmSetAudioDefaults(mono, 16, kRate, 1);
    Bytes ours;
    // Renders consecutive tenths of 4410 samples, so a fault where two pieces meet would show. A
    // last part shorter than a tenth is left out.
    for (int at = 0; at + kTenth <= int(reference.size() / 2); at += kTenth) {
        Bytes piece(kTenth * 2);
        uint32_t bytes = 0;
        int frames = 0;
        ASSERT_EQ(mvRenderMovieToAudioBuffer(movie, at, kTenth, kRate, 0, uint32_t(piece.size()),
                                             &bytes, &frames, piece.data(), mono),
                  DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        EXPECT_EQ(frames, kTenth);
        ours.insert(ours.end(), piece.begin(), piece.end());
    }
    // An empty result would compare equal to anything.
    ASSERT_GT(ours.size(), 0u);
    EXPECT_TRUE(std::equal(ours.begin(), ours.end(), reference.begin()));

    // Into stereo: the output's frames.
    Params stereo;
    dmSetAudioDefaults(stereo, 16, kRate, 2);
    Bytes wide(kTenth * 4);
    uint32_t bytes = 0;
    int frames = 0;
    ASSERT_EQ(mvRenderMovieToAudioBuffer(movie, 0, kTenth, kRate, 0, uint32_t(wide.size()), &bytes,
                                         &frames, wide.data(), stereo),
              DM_SUCCESS);
    EXPECT_EQ(frames, kTenth);
    EXPECT_EQ(bytes, uint32_t(kTenth * 4));
    // Bytes 0 and 2 begin the left and right samples of the first frame; both must carry the mono
    // sample.
    EXPECT_EQ(wide[0], reference[0]);
    EXPECT_EQ(wide[2], reference[0]);

    // Silent at volume 0.
    MVid sound = trackOf(movie, DM_AUDIO);
    ASSERT_EQ(mvSetTrackPlayVolume(sound, 0.0f), DM_SUCCESS);
    // Filled with 0x55 so that silence must really be written, not just left over.
    Bytes silent(kTenth * 2, 0x55);
    ASSERT_EQ(mvRenderMovieToAudioBuffer(movie, kTenth, kTenth, kRate, 0, uint32_t(silent.size()),
                                         &bytes, &frames, silent.data(), mono),
              DM_SUCCESS);
    EXPECT_EQ(silent, Bytes(kTenth * 2, 0));
    mvClose(movie);
}

TEST_F(Mpeg1Audio, TrackRendersPastTheEndAndBackwards)
{
    std::string path = make(1.0, 1.0);
    Bytes reference = referenceSamples(path);
    int samples = int(reference.size() / 2);
    MVid movie = open(path, MV_MPEG1_NO_PRESCAN);
    MVtrack* sound = reinterpret_cast<MVtrack*>(trackOf(movie, DM_AUDIO));
    Bytes buffer(kTenth * 2);
    // Starting at 99 shows that the failed render itself sets both counts to 0.
    uint32_t bytes = 99;
    int frames = 99;
    // Ten samples are left but 4410 are asked for, and the render refuses the whole request
    // instead of giving a part.
    EXPECT_NE(__mvT_RenderToAudioBuffer(sound, samples - 10, kTenth, kRate, 0,
                                        uint32_t(buffer.size()), &bytes, &frames, buffer.data(),
                                        nullptr, 1),
              0);
    EXPECT_EQ(mvGetErrno(), MV_NO_DATA_RENDERED);
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(frames, 0);
    // Running into the end has told the track its length, though it was opened without a prescan.
    EXPECT_EQ(dmParamsGetInt(__mvT_GetParams(sound), MV_TRACK_LENGTH), samples);

    // Backwards without conversion comes out reversed.
    ASSERT_EQ(__mvT_RenderToAudioBuffer(sound, 100, 4, kRate, 1, uint32_t(buffer.size()), &bytes,
                                        &frames, buffer.data(), nullptr, 1),
              0);
    // Samples 100 to 103 come out last first: i = 0 is sample 103 and i = 3 is sample 100. The two
    // bytes within a sample keep their order.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buffer[2 * i], reference[2 * (103 - i)]);
        EXPECT_EQ(buffer[2 * i + 1], reference[2 * (103 - i) + 1]);
    }
    mvClose(movie);
}

TEST_F(Mpeg1Audio, PlaybackReadsAreSilentAwayFromNormalSpeed)
{
    std::string path = make(1.0, 1.0);
    Bytes reference = referenceSamples(path);
    MVid movie = open(path, MV_MPEG1_NO_PRESCAN);
    MVtrack* sound = reinterpret_cast<MVtrack*>(trackOf(movie, DM_AUDIO));
    struct Case {
        double speed;
        int first;
        bool heard;
        int end;
    };
    // Any speed but 1.0 here gives silence without reporting the end. A start before the first
    // sample or past the last also gives silence, but sets `end` to 1; 60000 lies beyond the
    // roughly 44100 samples of one second.
    const Case cases[] = {{1.0, 2000, true, 0}, {2.0, 3000, false, 0}, {-1.0, 3000, false, 0},
                          {1.0, -5, false, 1}, {1.0, 60000, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        SCOPED_TRACE(c.first);
        Bytes buffer(kTenth * 2, 0x55);
        // 7 is neither expected value, so `end` must be written in each case.
        int end = 7;
        ASSERT_EQ(__mvAT_MPEG1_ReadPlay(sound, c.first, kTenth, uint32_t(buffer.size()),
                                        buffer.data(), &end, c.speed),
                  0);
        EXPECT_EQ(end, c.end);
        if (c.heard) {
            // Sample 2000 starts at byte 4000 of the reference.
            EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), reference.begin() + 2 * c.first));
        } else {
            EXPECT_EQ(buffer, Bytes(buffer.size(), 0));
        }
    }
    // The scanned length only grows.
    int scanned = dmParamsGetInt(__mvT_GetParams(sound), MV_SCANNED_LENGTH);
    Bytes one(2);
    ASSERT_EQ(__mvT_ReadFrames(sound, 0, 1, 2, one.data()), 0);
    EXPECT_EQ(dmParamsGetInt(__mvT_GetParams(sound), MV_SCANNED_LENGTH), scanned);
    mvClose(movie);
}

TEST_F(Mpeg1Audio, ThePlaybackReadOfAnMpeg1TrackFollowsTheInstancesSpeed)
{
    std::string path = make(1.0, 1.0);
    Bytes reference = referenceSamples(path);
    MVid movie = open(path, MV_MPEG1_NO_PRESCAN);
    MVtrack* sound = reinterpret_cast<MVtrack*>(trackOf(movie, DM_AUDIO));
    // The speed now comes from the playback instance instead of an argument. An instance left at
    // its default and a null instance are both heard as normal speed.
    MVplayback fast;
    fast.speed = 2.0;
    MVplayback normal;
    struct Case {
        MVplayback* instance;
        bool heard;
    };
    const Case cases[] = {{&fast, false}, {&normal, true}, {nullptr, true}};
    for (const Case& c : cases) {
        // A null instance has no speed to load, so 0.0 marks it in the trace.
        SCOPED_TRACE(c.instance ? c.instance->speed.load() : 0.0);
        Bytes buffer(kTenth * 2, 0x55);
        int end = 7;
        // The general playback read must reach the same silence rule as the MPEG-1 read tested
        // above, including `end` staying 0 when the speed silences it.
        ASSERT_EQ(__mvAT_Read2scompAudioPlay(sound, 2000, kTenth, uint32_t(buffer.size()),
                                             buffer.data(), &end, c.instance),
                  0);
        EXPECT_EQ(end, 0);
        if (c.heard) {
            EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), reference.begin() + 2 * 2000));
        } else {
            EXPECT_EQ(buffer, Bytes(buffer.size(), 0));
        }
    }
    mvClose(movie);
}

}  // namespace
