// MPEG-1 streams open read-only with an image track that decodes the
// stream: lengths by prescan or learnt at the end, frames in display order
// after any seek, and clear errors for streams the reader cannot take.
#include "movie/api/MVedits.h"
#include "movie/api/MVparams.h"
#include "movie/internal/MVhandles.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovie.h"
#include "platform/mediaparams/AudioParams.h"
#include "platform/mediaparams/ImageParams.h"
#include "tests/movie/formats/mpeg1/Mpeg1Fixture.h"

namespace {

using Mpeg1Read = Mpeg1Fixture;

// Each test opens a stream through the library and holds the result against something independent
// of it: ffmpeg's own decode of the same file, or the exact error number and detail. Lengths are
// read from the image track's parameters, where the total and the scanned length are separate
// entries. With the prescan both are set by the open; without it they start at -1 and 0 and are
// filled in once a read runs past the end. Error numbers are checked straight after the call that
// failed, since a later failure may replace them.
int intParam(MVid track, const char* key)
{
    return dmParamsGetInt(mvGetParams(track), key);
}

TEST_F(Mpeg1Read, PrescanCountsTheFramesAndAVideoStreamHasNoSound)
{
    std::string path = make(2.0);
    // The expected count is what ffmpeg decodes, not 2 s * 25 fps = 50 worked out by hand. The
    // floor of 40 below keeps an empty or badly shortened reference from agreeing with an equally
    // short track.
    size_t frames = referenceFrames(path).size();
    ASSERT_GT(frames, 40u);
    MVid movie = 0;
    ASSERT_EQ(mvOpenFile(path.c_str(), O_RDONLY, &movie), DM_SUCCESS) << mvGetErrorStr(mvGetErrno());
    EXPECT_TRUE(mvIsReadOnly(movie));
    EXPECT_EQ(mvGetNumTracks(movie), 1);
    MVid image = 0, sound = 0;
    ASSERT_EQ(mvFindTrackByMedium(movie, DM_IMAGE, &image), DM_SUCCESS);
    EXPECT_NE(mvFindTrackByMedium(movie, DM_AUDIO, &sound), DM_SUCCESS);
    EXPECT_EQ(intParam(image, MV_TRACK_LENGTH), int(frames));
    EXPECT_EQ(intParam(image, MV_SCANNED_LENGTH), int(frames));
    EXPECT_EQ(mvGetTrackLength(image), int(frames));
    DMparams* p = mvGetParams(image);
    EXPECT_EQ(dmParamsGetInt(p, DM_IMAGE_WIDTH), kWidth);
    EXPECT_FLOAT_EQ(float(dmParamsGetFloat(p, DM_IMAGE_RATE)), 25.0f);
    EXPECT_STREQ(dmParamsGetString(p, DM_IMAGE_COMPRESSION), "MPEG-1 Video");
    // This orientation is why referenceFrames turns ffmpeg's top-first rows over before frames are
    // compared.
    EXPECT_EQ(dmParamsGetEnum(p, DM_IMAGE_ORIENTATION), DM_BOTTOM_TO_TOP);
    mvClose(movie);
}

// A read-only movie has nothing to save: closing it succeeds (and frees
// it), however it was opened and whether or not its frames were read.
TEST_F(Mpeg1Read, MoviesOpenedCloseWithoutASave)
{
    // No audio gives a bare video stream and 1.0 a system stream with sound, so both kinds are
    // closed with and without a frame read.
    for (double audio : {0.0, 1.0}) {
        std::string path = make(1.0, audio);
        for (bool readFrame : {false, true}) {
            SCOPED_TRACE(std::to_string(audio) + (readFrame ? " read" : ""));
            MVid movie = 0;
            ASSERT_EQ(mvOpenFile(path.c_str(), O_RDONLY, &movie), DM_SUCCESS)
                << mvGetErrorStr(mvGetErrno());
            if (readFrame) {
                MVid image = 0;
                ASSERT_EQ(mvFindTrackByMedium(movie, DM_IMAGE, &image), DM_SUCCESS);
                Bytes frame(kFrameBytes);
                EXPECT_EQ(mvReadFrames(image, 3, 1, uint32_t(frame.size()), frame.data()),
                          DM_SUCCESS);
            }
            EXPECT_EQ(mvClose(movie), DM_SUCCESS) << mvGetErrorStr(mvGetErrno());
            // The old id is tested after the close on purpose: a close that reported success but
            // kept the movie registered would fail here.
            EXPECT_FALSE(__mvIsMovieID(movie));
        }
        // The bytes stay in scope until after the close, so the test holds whether or not the
        // movie keeps pointing into them.
        Bytes bytes = readBytes(path);
        MVid movie = 0;
        ASSERT_EQ(mvOpenMem(bytes.data(), uint32_t(bytes.size()), &movie), DM_SUCCESS);
        EXPECT_EQ(mvClose(movie), DM_SUCCESS) << mvGetErrorStr(mvGetErrno());
    }
}

TEST_F(Mpeg1Read, FramesMatchTheReferenceAfterSeeksAndTheEndIsLearnt)
{
    std::string path = make(2.0);
    std::vector<Bytes> reference = referenceFrames(path);
    int count = int(reference.size());
    MVid movie = 0, image = 0;
    ASSERT_EQ(mvOpenFile(path.c_str(), O_RDONLY | MV_MPEG1_NO_PRESCAN, &movie), DM_SUCCESS)
        << mvGetErrorStr(mvGetErrno());
    ASSERT_EQ(mvFindTrackByMedium(movie, DM_IMAGE, &image), DM_SUCCESS);
    // -1 means the length is not known yet, as opposed to an empty track.
    EXPECT_EQ(intParam(image, MV_TRACK_LENGTH), -1);
    EXPECT_EQ(intParam(image, MV_SCANNED_LENGTH), 0);

    // Forward, then back to a B picture, then the last.
    for (int n : {0, 30, 17, 1, count - 1, 5}) {
        SCOPED_TRACE(n);
        Bytes frame(kFrameBytes);
        ASSERT_EQ(mvReadFrames(image, n, 1, kFrameBytes, frame.data()), DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        // Likeness to the reference is measured in decibels instead of byte for byte. Since
        // neighbouring frames look much alike, 40 dB alone could let a seek that lands one frame
        // off pass; frame 17 must therefore also match reference 17 better than 16 and 18. The
        // first and last frames have just one neighbour to beat.
        double own = psnr(frame, reference[size_t(n)]);
        EXPECT_GE(own, 40.0);
        if (n > 0) {
            EXPECT_GT(own, psnr(frame, reference[size_t(n - 1)]));
        }
        if (n + 1 < count) {
            EXPECT_GT(own, psnr(frame, reference[size_t(n + 1)]));
        }
    }
    Bytes run(size_t(kFrameBytes) * 3);
    // With 50 frames this asks for 49, 50 and 51, of which only 49 exists. The buffer has room for
    // all three, so the failure can only be about the range, and running into the end is what
    // settles both lengths checked below.
    EXPECT_NE(mvReadFrames(image, count - 1, 3, uint32_t(run.size()), run.data()), DM_SUCCESS);
    EXPECT_EQ(mvGetErrno(), MV_FRAME_OUT_OF_RANGE);
    EXPECT_EQ(intParam(image, MV_TRACK_LENGTH), count);
    EXPECT_EQ(intParam(image, MV_SCANNED_LENGTH), count);

    // A buffer too small for the count writes nothing; a count below 1 reads nothing.
    Bytes small(kFrameBytes, 0xab);
    // Two frames need 2 * 76800 = 153600 bytes and only 76800 are offered. Frame 0 would fit by
    // itself, so the untouched 0xab fill shows that the size is checked before anything is
    // written.
    EXPECT_NE(mvReadFrames(image, 0, 2, kFrameBytes, small.data()), DM_SUCCESS);
    EXPECT_EQ(mvGetErrno(), MV_BUFFER_TOO_SMALL);
    EXPECT_EQ(small, Bytes(kFrameBytes, 0xab));
    mvClose(movie);
}

TEST_F(Mpeg1Read, StreamsItCannotTakeFailClearly)
{
    std::string garbage = temp.file("garbage.mpg");
    // A pack start code (0, 0, 1, 0xba) and eight header bytes fill offsets 0 to 11, so the next
    // start code, with the code byte 0x42, begins at byte 12, the offset named in the expected
    // detail.
    Bytes bytes = {0, 0, 1, 0xba, 0x21, 0, 1, 0, 1, 0x80, 0, 1, 0, 0, 1, 0x42, 9, 9, 9, 9};
    writeBytes(garbage, bytes);
    MVid movie = 0;
    EXPECT_NE(mvOpenFile(garbage.c_str(), O_RDONLY, &movie), DM_SUCCESS);
    EXPECT_EQ(mvGetErrno(), MV_COMPRESSION_ERROR);
    EXPECT_STREQ(__mvErrorDetail(), "Unexpected MPEG-1 start code at byte 12");

    std::string audioOnly = temp.file("audio.mpg");
    ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "sine=duration=0.5", "-c:a", "mp2", "-f", "mpeg",
                           audioOnly}));
    // This stream is well formed but has sound alone, so it must get its own error and not the
    // compression error of the broken bytes above.
    EXPECT_NE(mvOpenFile(audioOnly.c_str(), O_RDONLY, &movie), DM_SUCCESS);
    EXPECT_EQ(mvGetErrno(), MV_MPEG1_NEEDS_IMAGE);
}

TEST_F(Mpeg1Read, AWritableMpeg1MovieGetsNoTracks)
{
    MVmovie* movie = newMovie(O_RDWR | O_CREAT, MV_FORMAT_MPEG1);
    ASSERT_NE(movie, nullptr);
    Params p;
    dmSetImageDefaults(p, kWidth, kHeight, DM_PACKING_RGBX);
    dmParamsSetString(p, DM_IMAGE_COMPRESSION, "MPEG-1 Video");
    MVtrack* track = nullptr;
    // Creating the movie succeeds; the refusal comes only when a track is added, even with
    // parameters that name MPEG-1 compression.
    EXPECT_NE(__mvMV_AddTrack(movie, DM_IMAGE, p, nullptr, &track), 0);
    EXPECT_EQ(mvGetErrno(), MV_MPEG1_UNSUPPORTED);
    EXPECT_STREQ(__mvErrorDetail(), "cannot create a writable image track");
    Params sound;
    dmSetAudioDefaults(sound, 16, 44100, 2);
    dmParamsSetString(sound, DM_AUDIO_COMPRESSION, "MPEG-1 Audio");
    EXPECT_NE(__mvMV_AddTrack(movie, DM_AUDIO, sound, nullptr, &track), 0);
    EXPECT_EQ(mvGetErrno(), MV_MPEG1_UNSUPPORTED);
    // Both refusals share one error number, so only the detail proves that this one came from the
    // sound track and was not left over from the image track.
    EXPECT_STREQ(__mvErrorDetail(), "cannot create a writable audio track");
}

}  // namespace
