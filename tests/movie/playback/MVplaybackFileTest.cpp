// QuickTime files the encoder tool makes play in a window: frame events in
// order and one stopped event, the last picture on screen as libavcodec
// decodes it, and the device's recording equal to the movie's samples.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>

#include "movie/api/MVmovieFile.h"
#include "tests/movie/playback/PlaybackFixture.h"
#include "tests/support/ExternalTool.h"

namespace {

constexpr int kFrames = 15;
constexpr int kWidth = 64, kHeight = 32;  // the fixture's window

struct Case {
    const char* codec;
    const char* pixelFormat;
    double minimumPsnr;  //!< infinite: byte-equal
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.codec; }

struct PlaybackFile : PlaybackFixture, testing::WithParamInterface<Case> {
    void TearDown() override
    {
        PlaybackFixture::TearDown();
        if (opened) mvClose(opened);
    }

    //! The window's size of 30 fps picture with 44.1 kHz stereo sound.
    std::string make(const Case& c)
    {
        std::string path = temp.file(std::string(c.codec) + ".mov");
        EXPECT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=64x32:rate=30", "-f", "lavfi",
                               "-i", "sine=frequency=440:sample_rate=44100", "-t", "0.5", "-c:v",
                               c.codec, "-pix_fmt", c.pixelFormat, "-q:v", "3", "-c:a",
                               "pcm_s16be", "-ac", "2", path}));
        return path;
    }

    Bytes decoded(const std::string& path, const std::vector<std::string>& format)
    {
        std::string out = temp.file("decoded.raw");
        std::vector<std::string> args = {"-i", path};
        args.insert(args.end(), format.begin(), format.end());
        args.push_back(out);
        EXPECT_TRUE(runFfmpeg(args));
        std::ifstream in(out, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    MVid opened = 0;
};

using Bytes = std::vector<unsigned char>;

double psnr(const Bytes& a, const Bytes& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    if (sum == 0) return INFINITY;
    return 10 * std::log10(255.0 * 255.0 * double(a.size()) / sum);
}

TEST_P(PlaybackFile, PlaysOnceShowingTheDecodedPictureAndItsSound)
{
    const Case& c = GetParam();
    std::string path = make(c);
    ASSERT_EQ(mvOpenFile(path.c_str(), O_RDONLY, &opened), DM_SUCCESS)
        << mvGetErrorStr(mvGetErrno());
    bind(opened);
    MemoryAudio::clear();  // also ends the clock pace
    MemoryAudio::setClockPace(true);
    drainEvents();
    ASSERT_EQ(mvPlay(opened), 0) << mvGetErrorStr(mvGetErrno());
    std::vector<MVevent> events = eventsUntilStop(opened, 60);

    int last = -1, stops = 0;
    for (const MVevent& e : events) {
        if (e.kind == MV_EVENT_STOP) ++stops;
        if (e.kind != MV_EVENT_FRAME) continue;
        EXPECT_GT(e.frame, last) << "frame events in order";
        last = e.frame;
    }
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(last, kFrames - 1);

    // The last picture, top row first, against the window read bottom up.
    Bytes frames = decoded(path, {"-map", "0:v", "-f", "rawvideo", "-pix_fmt", "rgb24"});
    ASSERT_EQ(frames.size(), size_t(kFrames * kWidth * kHeight * 3));
    Bytes expected(frames.end() - kWidth * kHeight * 3, frames.end());
    Bytes shown;
    for (int row = 0; row < kHeight; ++row)
        for (int x = 0; x < kWidth; ++x) {
            std::vector<unsigned char> rgb = pixel(x, kHeight - 1 - row);
            ASSERT_EQ(rgb.size(), 3u);
            shown.insert(shown.end(), rgb.begin(), rgb.end());
        }
    if (std::isinf(c.minimumPsnr)) EXPECT_EQ(shown, expected);
    else EXPECT_GE(psnr(shown, expected), c.minimumPsnr);

    Bytes sound = decoded(path, {"-map", "0:a", "-f", "s16le"});
    std::vector<int16_t> recorded = playedSound(opened);
    ASSERT_EQ(recorded.size() * 2, sound.size());
    for (size_t i = 0; i < recorded.size(); ++i)
        ASSERT_EQ(recorded[i], int16_t(sound[2 * i] | sound[2 * i + 1] << 8)) << "sample " << i;
}

// Other speeds: the frames shown run the speed's way, and the device's
// recording has the movie's sound at that pace, in that order.
TEST_P(PlaybackFile, OtherSpeedsRecordTheSoundAtTheirPaceAndDirection)
{
    const Case& c = GetParam();
    std::string path = make(c);
    ASSERT_EQ(mvOpenFile(path.c_str(), O_RDONLY, &opened), DM_SUCCESS)
        << mvGetErrorStr(mvGetErrno());
    bind(opened);
    Bytes bytes = decoded(path, {"-map", "0:a", "-f", "s16le"});
    std::vector<int16_t> sound(bytes.size() / 2);
    for (size_t i = 0; i < sound.size(); ++i)
        sound[i] = int16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    const size_t n = sound.size() / 2;  // stereo frames

    struct Speed {
        double speed;
        int from, to;  //!< first frame played and the one it stops on
        size_t frames;  //!< recorded
        //! The movie's frames recorded frame k may come from.
        std::pair<size_t, size_t> (*source)(size_t k, size_t n);
    } speeds[] = {
        // Twice as fast: every other frame.
        {2.0, 0, kFrames - 1, n / 2,
         [](size_t k, size_t) { return std::make_pair(2 * k, 2 * k + 1); }},
        // Backwards: the sound reversed.
        {-1.0, kFrames - 1, 0, n,
         [](size_t k, size_t n) { return std::make_pair(n - 1 - k, n - 1 - k); }},
    };
    for (const Speed& s : speeds) {
        SCOPED_TRACE("speed " + std::to_string(s.speed));
        MemoryAudio::clear();
        MemoryAudio::setClockPace(true);
        ASSERT_EQ(mvSetPlaySpeed(opened, s.speed), 0);
        showFrame(opened, s.from);
        ASSERT_EQ(mvPlay(opened), 0) << mvGetErrorStr(mvGetErrno());
        std::vector<MVevent> events = eventsUntilStop(opened, 60);
        int last = s.from, stops = 0;
        for (const MVevent& e : events) {
            if (e.kind == MV_EVENT_STOP) ++stops;
            if (e.kind != MV_EVENT_FRAME) continue;
            EXPECT_GT((e.frame - last) * s.speed, 0) << "frame " << e.frame << " after " << last;
            last = e.frame;
        }
        EXPECT_EQ(stops, 1);
        EXPECT_EQ(last, s.to);

        std::vector<int16_t> recorded = playedSound(opened);
        ASSERT_EQ(recorded.size(), 2 * s.frames);
        for (size_t k = 0; k < s.frames; ++k) {
            auto [a, b] = s.source(k, n);
            bool left = recorded[2 * k] == sound[2 * a] || recorded[2 * k] == sound[2 * b];
            bool right = recorded[2 * k + 1] == sound[2 * a + 1] ||
                         recorded[2 * k + 1] == sound[2 * b + 1];
            ASSERT_TRUE(left && right) << "recorded frame " << k << " of " << s.frames;
        }
    }
}

// Where each frame of a motion-JPEG movie starts in its file: its pictures'
// start markers, which the coded data never holds.
std::vector<size_t> pictureStarts(const Bytes& file)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i + 2 < file.size(); ++i)
        if (file[i] == 0xff && file[i + 1] == 0xd8 && file[i + 2] == 0xff) starts.push_back(i);
    return starts;
}

struct Damage {
    const char* name;
    //! Spoils frame 5 (and, cut short, those after it) of the open movie's file.
    void (*spoil)(const std::string& path, const std::vector<size_t>& starts);
    int error;
    std::vector<int> unreadable;
};

void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }

const Damage damages[] = {
    {"CutShortWhileOpen",
     [](const std::string& path, const std::vector<size_t>& starts) {
         ASSERT_EQ(truncate(path.c_str(), off_t(starts[5])), 0);
     },
     MV_READ_FAILED, {5, 6, 7, 8, 9}},
    {"PictureZeroed",
     [](const std::string& path, const std::vector<size_t>& starts) {
         Bytes file = readBytes(path);
         std::fill(file.begin() + long(starts[5]), file.begin() + long(starts[6]), 0);
         writeBytes(path, file);
     },
     MV_COMPRESSION_ERROR, {5}},
};

struct UnreadableFrame : PlaybackFixture, testing::WithParamInterface<Damage> {
    void TearDown() override
    {
        PlaybackFixture::TearDown();
        if (opened) mvClose(opened);
    }
    MVid opened = 0;
};

// A frame whose data cannot be read or decoded is an error event naming it,
// and the view shows its background there, not the frame before.
TEST_P(UnreadableFrame, IsAnErrorEventAndLeavesNoOlderPicture)
{
    const Damage& damage = GetParam();
    std::string path = temp.file("ten.mov");
    ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=64x32:rate=30", "-frames:v", "10",
                           "-c:v", "mjpeg", "-q:v", "3", path}));
    std::vector<size_t> starts = pictureStarts(readBytes(path));
    ASSERT_EQ(starts.size(), 10u);
    ASSERT_EQ(mvOpenFile(path.c_str(), O_RDONLY, &opened), DM_SUCCESS)
        << mvGetErrorStr(mvGetErrno());
    bind(opened);
    ASSERT_EQ(mvSetViewBackground(opened, 0, 0, 255), 0);
    const std::vector<unsigned char> background{0, 0, 255};
    showFrame(opened, 4);
    ASSERT_NE(pixel(32, 16), background);
    damage.spoil(path, starts);

    // Stopped: a seek to the frame.
    drainEvents();
    ASSERT_EQ(mvSetCurrentFrame(opened, 5), 0);
    MVevent error{};
    ASSERT_TRUE(waitFor([&] {
        MVevent e{};
        if (mvPendingEvents() > 0) mvNextEvent(&e);
        if (e.kind == MV_EVENT_ERROR) error = e;
        return error.kind == MV_EVENT_ERROR && mvGetCurrentFrame(opened) == 5;
    }));
    EXPECT_EQ(error.frame, 5);
    EXPECT_EQ(error.error, damage.error) << mvGetErrorStr(error.error);
    EXPECT_TRUE(waitFor([&] { return pixel(32, 16) == background; }));

    // Played: each unreadable frame, and only those, once.
    showFrame(opened, 0);
    ASSERT_EQ(mvSetPlayEveryFrame(opened, 1), 0);
    ASSERT_EQ(mvPlay(opened), 0);
    std::vector<int> failed;
    for (const MVevent& e : eventsUntilStop(opened, 60))
        if (e.kind == MV_EVENT_ERROR) {
            failed.push_back(e.frame);
            EXPECT_EQ(e.error, damage.error);
        }
    EXPECT_EQ(failed, damage.unreadable);
}

INSTANTIATE_TEST_SUITE_P(Damages, UnreadableFrame, testing::ValuesIn(damages),
                         [](const testing::TestParamInfo<Damage>& info) {
                             return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Codecs, PlaybackFile,
                         testing::Values(Case{"qtrle", "rgb24", INFINITY},
                                         Case{"mjpeg", "yuvj420p", 40.0}),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.codec);
                         });

}  // namespace
