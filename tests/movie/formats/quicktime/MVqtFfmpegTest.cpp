// Movies ffmpeg writes open unmodified with the library's own media: their
// frames, samples and lengths agree with what ffmpeg decodes from them.
#include <cmath>

#include "tests/support/FrameCompare.h"
#include "movie/api/MVedits.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVoptimize.h"
#include "movie/api/MVtime.h"
#include "tests/movie/formats/quicktime/QtFixture.h"
#include "tests/movie/support/AvReference.h"
#include "tests/support/ExternalTool.h"
#include "tests/support/FileSizeLimit.h"

namespace {

using framecompare::colours;

// Has ffmpeg generate small test movies, opens them through the public movie calls and compares
// the result with ffmpeg's own decode of the same file. The fixture supplies both halves: make()
// writes a movie from one row of the source table, and decoded() turns a stream of a movie into
// raw bytes. Further tests go the other way, writing, optimising or copying movies with the
// library and reading them back, in two cases through ffmpeg as well. The rest cover files that
// must be refused and a save that fails. Frames from ffmpeg are flipped before comparing, because
// its rows run from the top and the library's from the bottom.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
// Counted from 0, so reading up to and including it takes 11 frames.
constexpr int kFrame = 10;

// One kind of movie to generate, with what is expected of it. rawAudio and bytesPerSample must
// describe the same samples as audioCodec, since the sample count is worked out from the size of
// ffmpeg's raw output.
struct Source {
    const char* what;
    std::vector<std::string> video;  //!< ffmpeg options of the video stream
    const char* audioCodec;
    const char* rawAudio;  //!< ffmpeg's raw format of the same samples
    int bytesPerSample;
    bool exact;  //!< frames equal ffmpeg's decode byte for byte
    // What mvIsReadOnly must answer although the file is opened O_RDWR; of these rows only the
    // 24-bit raw one expects it.
    bool readOnly;
};

// Other tests take row 0 by its index and create "Apple Animation" tracks to go with it, so qtrle
// has to stay first.
const Source sources[] = {
    {"qtrle", {"-c:v", "qtrle"}, "pcm_s16be", "s16be", 2, true, false},
    {"mjpeg", {"-c:v", "mjpeg", "-q:v", "3", "-pix_fmt", "yuvj422p"}, "pcm_s16be", "s16be", 2, false,
     false},
    {"raw argb", {"-c:v", "rawvideo", "-pix_fmt", "argb"}, "pcm_s16be", "s16be", 2, true, false},
    {"raw rgb555be", {"-c:v", "rawvideo", "-pix_fmt", "rgb555be"}, "pcm_s16be", "s16be", 2, true,
     false},
    {"raw rgb24", {"-c:v", "rawvideo", "-pix_fmt", "rgb24"}, "pcm_s16be", "s16be", 2, true, true},
    {"qtrle with 8-bit sound", {"-c:v", "qtrle"}, "pcm_u8", "u8", 1, true, false},
    {"cinepak", {"-c:v", "cinepak"}, "pcm_s16be", "s16be", 2, true, false},
    {"rpza", {"-c:v", "rpza", "-pix_fmt", "rgb555be"}, "pcm_s16be", "s16be", 2, true, false},
};

struct QtFfmpeg : QtFixture {
    //! A mono 8000 Hz second of sound with 30 frames of video.
    std::string make(const Source& s)
    {
        // The name is the same on each call, so a test that calls make() again must first be done
        // with the previous movie.
        std::string path = temp.file("made.mov");
        // Both generators run without end; "-t 1" after the inputs cuts the output to one second.
        std::vector<std::string> args = {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=30",
                                         "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=8000",
                                         "-t", "1"};
        // ffmpeg applies options to the next file named on its command line, so codec and format
        // go after the inputs and before the output path.
        args.insert(args.end(), s.video.begin(), s.video.end());
        for (const char* a : {"-c:a", s.audioCodec, "-f", "mov"}) args.push_back(a);
        args.push_back(path);
        EXPECT_TRUE(runFfmpeg(args)) << s.what;
        return path;
    }

    //! What ffmpeg decodes from `path`: `format` of the stream `map`.
    Bytes decoded(const std::string& path, const char* map, std::vector<std::string> format)
    {
        std::string out = temp.file("decoded.raw");
        // The map picks a single stream, such as "0:v" or "0:a", so the raw output holds nothing
        // but that stream's frames or samples, without any header.
        std::vector<std::string> args = {"-i", path, "-map", map};
        args.insert(args.end(), format.begin(), format.end());
        args.push_back(out);
        EXPECT_TRUE(runFfmpeg(args));
        return ::readBytes(out);
    }
};

// Takes each kind of movie through opening, track lookup, one run of frames and the whole sound.
// The trace names the row, since the assertions are shared by all of them.
TEST_F(QtFfmpeg, FilesOpenWithTheirFramesSamplesAndLengths)
{
    for (const Source& s : sources) {
        SCOPED_TRACE(s.what);
        std::string path = make(s);
        MVid movie = 0;
        ASSERT_EQ(mvOpenFile(path.c_str(), O_RDWR, &movie), DM_SUCCESS) << mvGetErrorStr(mvGetErrno());
        EXPECT_EQ(mvIsReadOnly(movie) != 0, s.readOnly);
        MVid image = 0, sound = 0;
        ASSERT_EQ(mvFindTrackByMedium(movie, DM_IMAGE, &image), DM_SUCCESS);
        ASSERT_EQ(mvFindTrackByMedium(movie, DM_AUDIO, &sound), DM_SUCCESS);
        // The expected length is the number of packets ffmpeg's demuxer finds, so it is not tied
        // to the 30 frames asked for.
        EXPECT_EQ(size_t(mvGetTrackLength(image)), demuxVideo(path).packets.size());

        // From the first frame on: ffmpeg's rpza frames are all marked sync
        // samples though later ones skip blocks of the one before.
        Bytes run(kWidth * kHeight * 4 * (kFrame + 1));
        ASSERT_EQ(mvReadFrames(image, 0, kFrame + 1, uint32_t(run.size()), run.data()), DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        // The run holds frames 0 to 10 at 64 x 48 x 4 = 12288 bytes each; only the last one, from
        // byte 122880 to 135168, is compared.
        Bytes frame(run.end() - kWidth * kHeight * 4, run.end());
        Bytes all = decoded(path, "0:v", {"-f", "rawvideo", "-pix_fmt", "abgr"});
        // Guards the slice below, which would run past the buffer if ffmpeg had decoded fewer than
        // 11 frames.
        ASSERT_GE(all.size(), frame.size() * (kFrame + 1));
        Bytes expected = framecompare::flipRows(
            Bytes(all.begin() + long(frame.size()) * kFrame, all.begin() + long(frame.size()) * (kFrame + 1)),
            kWidth, kHeight);
        // JPEG decoders may round differently, so the lossy row only has to come close, at 40 dB
        // or better.
        if (s.exact)
            EXPECT_EQ(colours(frame), colours(expected));
        else
            EXPECT_GE(framecompare::psnrOfPixels(frame, expected), 40.0);

        Bytes samples = decoded(path, "0:a", {"-f", s.rawAudio});
        // The sound is mono, so one sample is one audio frame: 16000 bytes of s16be are 8000
        // frames, and the same bytes of u8 would be 16000.
        int count = int(samples.size()) / s.bytesPerSample;
        ASSERT_GT(count, 0);
        Bytes ours(samples.size());
        ASSERT_EQ(mvReadFrames(sound, 0, count, uint32_t(ours.size()), ours.data()), DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        // Reads answer two's complement; ffmpeg's 8-bit samples are unsigned.
        if (s.bytesPerSample == 1)
            for (unsigned char& b : samples) b ^= 0x80;
        EXPECT_EQ(ours, samples);
        // Closed before the next round writes its movie to the same path.
        mvClose(movie);
    }
}

// Builds a movie from stored, pasted and deleted frames with delayed sound, then checks it twice:
// as ffmpeg decodes it and as the library reads it back.
TEST_F(QtFfmpeg, MoviesWeWriteReadTheSameInFfmpegAndBackReversed)
{
    const Source& qtrle = sources[0];
    std::string from = make(qtrle);
    MVid source = 0, sourceImage = 0, sourceSound = 0;
    ASSERT_EQ(mvOpenFile(from.c_str(), O_RDONLY, &source), DM_SUCCESS);
    ASSERT_EQ(mvFindTrackByMedium(source, DM_IMAGE, &sourceImage), DM_SUCCESS);
    ASSERT_EQ(mvFindTrackByMedium(source, DM_AUDIO, &sourceSound), DM_SUCCESS);
    const uint32_t frameBytes = kWidth * kHeight * 4;
    Bytes sourceFrames(frameBytes * 10);
    ASSERT_EQ(mvReadFrames(sourceImage, 0, 10, uint32_t(sourceFrames.size()), sourceFrames.data()),
              DM_SUCCESS);
    // 4000 two-byte samples, half a second at 8000 Hz.
    Bytes samples(2 * 4000);
    ASSERT_EQ(mvReadFrames(sourceSound, 0, 4000, uint32_t(samples.size()), samples.data()),
              DM_SUCCESS);

    std::string path = temp.file("ours.mov");
    Params params;
    mvSetMovieDefaults(params, MV_FORMAT_QT);
    MVid movie = 0;
    ASSERT_EQ(mvCreateFile(path.c_str(), params, nullptr, &movie), DM_SUCCESS)
        << mvGetErrorStr(mvGetErrno());
    Params imageParams;
    dmSetImageDefaults(imageParams, kWidth, kHeight, DM_PACKING_XRGB);
    dmParamsSetString(imageParams, DM_IMAGE_COMPRESSION, "Apple Animation");
    dmParamsSetFloat(imageParams, DM_IMAGE_RATE, 30.0);
    MVid image = 0, sound = 0;
    ASSERT_EQ(mvAddTrack(movie, DM_IMAGE, imageParams, nullptr, &image), DM_SUCCESS)
        << mvGetErrorStr(mvGetErrno());
    Params soundParams;
    dmSetAudioDefaults(soundParams, 16, 8000.0, 1);
    ASSERT_EQ(mvAddTrack(movie, DM_AUDIO, soundParams, nullptr, &sound), DM_SUCCESS);
    // Stored frames 0-4, pasted frames 5-9, then frame 2 cut out (an edit),
    // and the sound half a second late.
    ASSERT_EQ(mvInsertFrames(image, 0, 5, frameBytes * 5, sourceFrames.data()), DM_SUCCESS)
        << mvGetErrorStr(mvGetErrno());
    // Takes source frames 5 to 9 and puts them at position 5, right behind the five inserted ones.
    // The order matters: deleting frame 2 first would leave only four frames ahead of that
    // position.
    ASSERT_EQ(mvPasteFrames(sourceImage, 5, 5, image, 5), DM_SUCCESS) << mvGetErrorStr(mvGetErrno());
    ASSERT_EQ(mvDeleteFrames(image, 2, 1), DM_SUCCESS);
    ASSERT_EQ(mvInsertFrames(sound, 0, 4000, uint32_t(samples.size()), samples.data()), DM_SUCCESS);
    // 300 units of a 600-a-second scale are the half second.
    ASSERT_EQ(mvSetTrackOffset(sound, 300, 600), DM_SUCCESS);
    // The close writes the movie out, so it has to succeed before ffmpeg or a second open looks at
    // the file.
    ASSERT_EQ(mvClose(movie), DM_SUCCESS) << mvGetErrorStr(mvGetErrno());
    mvClose(source);

    Bytes expected;
    // Ten source frames without number 2, the one deleted above.
    for (int f : {0, 1, 3, 4, 5, 6, 7, 8, 9})
        expected.insert(expected.end(), sourceFrames.begin() + long(f * frameBytes),
                        sourceFrames.begin() + long((f + 1) * frameBytes));
    // Passthrough hands on each frame once. At a constant output rate ffmpeg could repeat or drop
    // frames to fill the timing, and the size would no longer be that of nine frames.
    Bytes video = decoded(path, "0:v", {"-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "abgr"});
    ASSERT_EQ(video.size(), expected.size());
    for (size_t f = 0; f < 9; ++f) {
        Bytes theirs(video.begin() + long(f * frameBytes), video.begin() + long((f + 1) * frameBytes));
        Bytes ours(expected.begin() + long(f * frameBytes), expected.begin() + long((f + 1) * frameBytes));
        EXPECT_EQ(colours(framecompare::flipRows(theirs, kWidth, kHeight)), colours(ours)) << "frame " << f;
    }
    // The delay lives in the timing and not in the samples: the raw output is the 8000 bytes
    // written, with no silence ahead of them.
    EXPECT_EQ(decoded(path, "0:a", {"-f", "s16be"}), samples);

    MVid back = 0, first = 0, second = 0;
    ASSERT_EQ(mvOpenFile(path.c_str(), O_RDONLY, &back), DM_SUCCESS) << mvGetErrorStr(mvGetErrno());
    // The image track was added first and the sound second, yet after reopening index 0 is the
    // sound, because the reader hands tracks out in reverse.
    ASSERT_EQ(mvFindTrackByIndex(back, 0, &first), DM_SUCCESS);
    ASSERT_EQ(mvFindTrackByIndex(back, 1, &second), DM_SUCCESS);
    EXPECT_EQ(mvGetTrackMedium(first), DM_AUDIO);
    EXPECT_EQ(mvGetTrackMedium(second), DM_IMAGE);
    EXPECT_EQ(mvGetTrackLength(second), 9);
    Bytes again(expected.size());
    ASSERT_EQ(mvReadFrames(second, 0, 9, uint32_t(again.size()), again.data()), DM_SUCCESS);
    EXPECT_EQ(colours(again), colours(expected));
    mvClose(back);
}

TEST_F(QtFfmpeg, OptimisingCopiesWholeIntoAMovieWithTracks)
{
    std::string from = make(sources[0]);
    MVid source = 0, sourceImage = 0;
    ASSERT_EQ(mvOpenFile(from.c_str(), O_RDWR, &source), DM_SUCCESS);
    ASSERT_EQ(mvFindTrackByMedium(source, DM_IMAGE, &sourceImage), DM_SUCCESS);
    std::string to = temp.file("optimized.mov");
    Params params;
    mvSetMovieDefaults(params, MV_FORMAT_QT);
    MVid destination = 0;
    ASSERT_EQ(mvCreateFile(to.c_str(), params, nullptr, &destination), DM_SUCCESS);
    Params imageParams;
    dmSetImageDefaults(imageParams, kWidth, kHeight, DM_PACKING_XRGB);
    dmParamsSetString(imageParams, DM_IMAGE_COMPRESSION, "Apple Animation");
    dmParamsSetFloat(imageParams, DM_IMAGE_RATE, 30.0);
    // This track stays empty. It is there so that the optimised copy has to join an existing track
    // instead of filling a bare movie.
    MVid image = 0;
    ASSERT_EQ(mvAddTrack(destination, DM_IMAGE, imageParams, nullptr, &image), DM_SUCCESS);
    // Noted beforehand, because copying into the destination must leave its optimised setting as
    // it was.
    int optimized = mvGetOptimized(destination);
    ASSERT_EQ(mvOptimize(source, destination), DM_SUCCESS) << mvGetErrorStr(mvGetErrno());
    EXPECT_EQ(mvGetOptimized(destination), optimized);
    // The source's two tracks join the one already there.
    ASSERT_EQ(mvGetNumTracks(destination), 3);
    MVid copied = 0;
    for (int i = 0; i < 3; ++i) {
        MVid t = 0;
        mvFindTrackByIndex(destination, i, &t);
        // Two image tracks are present now; the one that is not the destination's own came from
        // the source.
        if (t != image && mvGetTrackMedium(t) == DM_IMAGE) copied = t;
    }
    ASSERT_NE(copied, MVid(0));
    EXPECT_EQ(mvGetTrackLength(copied), mvGetTrackLength(sourceImage));
    const uint32_t frameBytes = kWidth * kHeight * 4;
    Bytes theirs(frameBytes), ours(frameBytes);
    // Frame 7 is requested directly from both tracks, with no earlier frame read first, so each
    // has to reach it by itself.
    ASSERT_EQ(mvReadFrames(sourceImage, 7, 1, frameBytes, theirs.data()), DM_SUCCESS);
    ASSERT_EQ(mvReadFrames(copied, 7, 1, frameBytes, ours.data()), DM_SUCCESS);
    EXPECT_EQ(colours(ours), colours(theirs));
    mvClose(destination);
    mvClose(source);
}

// Uses ffmpeg's smc encoder, whose format has no compression name the library supports, so opening
// fails with the error the image check sets.
TEST_F(QtFfmpeg, CodecsWithoutANameOfTheirOwnAreRefusedByTheImageCheck)
{
    std::string path = temp.file("smc.mov");
    ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=30", "-t", "0.2",
                           "-c:v", "smc", "-pix_fmt", "pal8", path}));
    MVid movie = 0;
    mvClearErrno();
    // The refusal prints its detail on stdout; capturing it keeps the test log quiet, and the text
    // itself is not compared.
    testing::internal::CaptureStdout();
    EXPECT_EQ(mvOpenFile(path.c_str(), O_RDONLY, &movie), DM_FAILURE);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(mvGetErrno(), MV_BAD_IMAGE_SETTINGS);
}

// Non-square pixels put a track aperture atom into the track: the movie
// opens with its frames.
TEST_F(QtFfmpeg, NonSquarePixelsOpen)
{
    std::string path = temp.file("wide.mov");
    ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=30", "-t", "0.2", "-vf",
                           "setsar=2", "-c:v", "qtrle", "-f", "mov", path}));
    MVid movie = 0;
    ASSERT_EQ(mvOpenFile(path.c_str(), O_RDONLY, &movie), DM_SUCCESS)
        << mvGetErrorStr(mvGetErrno());
    MVid image = 0;
    ASSERT_EQ(mvFindTrackByMedium(movie, DM_IMAGE, &image), DM_SUCCESS);
    // 0.2 seconds at 30 a second are 6 frames, which makes 5 the last index to read.
    EXPECT_EQ(mvGetTrackLength(image), 6);
    Bytes frame(kWidth * kHeight * 4);
    EXPECT_EQ(mvReadFrames(image, 5, 1, uint32_t(frame.size()), frame.data()), DM_SUCCESS)
        << mvGetErrorStr(mvGetErrno());
    mvClose(movie);
}

// Compressions the library does not decode are refused by their code,
// whatever their descriptions and tables carry (H.264's extension atoms and
// composition offsets).
TEST_F(QtFfmpeg, CompressionsNotDecodedAreNamedInTheRefusal)
{
    // Pairs ffmpeg's encoder name with the four-character code its movie carries. The quotes
    // belong to the text looked for in the error message.
    const struct {
        const char* codec;
        const char* code;
    } cases[] = {{"libx264", "'avc1'"}, {"mpeg4", "'mp4v'"}};
    for (const auto& c : cases) {
        std::string path = temp.file(std::string(c.codec) + ".mov");
        ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=30", "-t", "0.5",
                               "-c:v", c.codec, "-f", "mov", path}));
        MVid movie = 0;
        mvClearErrno();
        EXPECT_EQ(mvOpenFile(path.c_str(), O_RDONLY, &movie), DM_FAILURE) << c.codec;
        EXPECT_EQ(mvGetErrno(), MV_BAD_IMAGE_SETTINGS) << c.codec;
        EXPECT_NE(std::string(mvGetErrorStr(mvGetErrno())).find(c.code), std::string::npos)
            << mvGetErrorStr(mvGetErrno());
    }
}

// The same MJPEG video opens from a .mov file, so it is the mp4 brand that turns this one away,
// with a file format error and not one about image settings.
TEST_F(QtFfmpeg, OtherBrandsAreNotQuickTime)
{
    std::string path = temp.file("made.mp4");
    ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=30", "-t", "0.2", "-c:v",
                           "mjpeg", "-f", "mp4", path}));
    MVid movie = 0;
    mvClearErrno();
    EXPECT_EQ(mvOpenFile(path.c_str(), O_RDONLY, &movie), DM_FAILURE);
    EXPECT_EQ(mvGetErrno(), MV_BAD_FILE_FORMAT);
}

// A selection (frames 5 to 14 of 15 a second) copied into new files, its
// data shared or copied: the sound ends exactly at the selection's end,
// 14700 samples at 22050 Hz, although the edit's duration is kept in
// milliseconds, the movie's scale (666.67 of them).
TEST_F(QtFfmpeg, ASelectionCopiedIntoAFileEndsWhereItsRangeEnds)
{
    std::string from = temp.file("source.mov");
    ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=15", "-f", "lavfi", "-i",
                           "sine=frequency=440:sample_rate=22050", "-t", "2", "-c:v", "mjpeg",
                           "-c:a", "pcm_s16be", from}));
    MVid source = 0, sourceSound = 0;
    ASSERT_EQ(mvOpenFile(from.c_str(), O_RDONLY, &source), DM_SUCCESS);
    // The rounding under test depends on this scale: at 600 a second the selection would be
    // exactly 400 units and nothing would be rounded.
    ASSERT_EQ(mvGetMovieTimeScale(source), 1000);
    ASSERT_EQ(mvFindTrackByMedium(source, DM_AUDIO, &sourceSound), DM_SUCCESS);
    Bytes selected(2 * 14700);
    // Frame 5 of 15 a second starts at 1/3 s, sample 7350 of 22050, and ten frames last 2/3 s, or
    // 14700 samples.
    ASSERT_EQ(mvReadFrames(sourceSound, 7350, 14700, uint32_t(selected.size()), selected.data()),
              DM_SUCCESS);
    for (int share : {1, 0}) {
        SCOPED_TRACE(share);
        std::string path = temp.file("selection" + std::to_string(share) + ".mov");
        Params params;
        mvSetMovieDefaults(params, MV_FORMAT_QT);
        MVid copy = 0;
        ASSERT_EQ(mvCreateFile(path.c_str(), params, nullptr, &copy), DM_SUCCESS);
        ASSERT_EQ(mvSetMovieTimeScale(copy, 1000), DM_SUCCESS);
        for (int i = 0; i < mvGetNumTracks(source); ++i) {
            MVid track = 0, added = 0;
            ASSERT_EQ(mvFindTrackByIndex(source, i, &track), DM_SUCCESS);
            ASSERT_EQ(
                mvAddTrack(copy, mvGetTrackMedium(track), mvGetParams(track), nullptr, &added),
                DM_SUCCESS);
            // The range is given in time, start 5 and length 10 at 15 a second, so one call serves
            // image and sound alike. It lands at time 0 of the new track.
            ASSERT_EQ(mvCopyFramesAtTime(track, 5, 10, 15, added, 0, 1000, share), DM_SUCCESS)
                << mvGetErrorStr(mvGetErrno());
        }
        ASSERT_EQ(mvClose(copy), DM_SUCCESS) << mvGetErrorStr(mvGetErrno());

        MVid back = 0, image = 0, sound = 0;
        ASSERT_EQ(mvOpenFile(path.c_str(), O_RDONLY, &back), DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        ASSERT_EQ(mvFindTrackByMedium(back, DM_IMAGE, &image), DM_SUCCESS);
        ASSERT_EQ(mvFindTrackByMedium(back, DM_AUDIO, &sound), DM_SUCCESS);
        EXPECT_EQ(mvGetTrackLength(image), 10);
        // Taken literally, 667 milliseconds would be about 14707 samples and 666 about 14685, so
        // an exact 14700 shows that the rounding was undone.
        EXPECT_EQ(mvGetTrackLength(sound), 14700);
        EXPECT_EQ(mvGetTrackDuration(sound, 22050), 14700);
        Bytes samples(selected.size());
        ASSERT_EQ(mvReadFrames(sound, 0, 14700, uint32_t(samples.size()), samples.data()),
                  DM_SUCCESS);
        EXPECT_TRUE(samples == selected);
        mvClose(back);
        // A file of its own plays the same samples elsewhere.
        if (!share) {
            EXPECT_TRUE(decoded(path, "0:a", {"-f", "s16be"}) == selected);
        }
    }
    mvClose(source);
}


// An ffmpeg movie opened and edited, whose save a full disk stops, keeps
// its bytes and opens with its frames.
TEST_F(QtFfmpeg, FailedSaveOfAnEditedMovieLeavesItAsItWas)
{
    std::string path = make(sources[0]);
    Bytes before = ::readBytes(path);
    MVid movie = 0, image = 0;
    ASSERT_EQ(mvOpenFile(path.c_str(), O_RDWR, &movie), DM_SUCCESS) << mvGetErrno();
    ASSERT_EQ(mvFindTrackByMedium(movie, DM_IMAGE, &image), DM_SUCCESS);
    const uint32_t frameBytes = kWidth * kHeight * 4;
    Bytes frames(frameBytes * 30);
    // Read before the edit, as the reference for what the reopened file must still hold.
    ASSERT_EQ(mvReadFrames(image, 0, 30, uint32_t(frames.size()), frames.data()), DM_SUCCESS);
    ASSERT_EQ(mvDeleteFrames(image, 0, 10), DM_SUCCESS);
    {
        // Lets no file grow beyond the movie's present size, which makes the save fail. The block
        // ends the limit before the file is read again.
        FileSizeLimit full(before.size());
        EXPECT_EQ(mvClose(movie), DM_FAILURE);
    }
    EXPECT_EQ(::readBytes(path), before);
    // A failed close leaves the movie open, so it still has to be released; destroying it does so
    // without saving.
    EXPECT_EQ(mvDestroyMovie(movie), DM_SUCCESS);
    ASSERT_EQ(mvOpenFile(path.c_str(), O_RDONLY, &movie), DM_SUCCESS) << mvGetErrno();
    ASSERT_EQ(mvFindTrackByMedium(movie, DM_IMAGE, &image), DM_SUCCESS);
    Bytes after(frames.size());
    // The full 30 again, not the 20 left in memory after the deletion.
    ASSERT_EQ(mvGetTrackLength(image), 30);
    ASSERT_EQ(mvReadFrames(image, 0, 30, uint32_t(after.size()), after.data()), DM_SUCCESS);
    EXPECT_EQ(after, frames);
    EXPECT_EQ(mvDestroyMovie(movie), DM_SUCCESS);
}

}  // namespace
