// OMF movies written and read back through the stand-in toolkit, with
// ffmpeg's test pictures as frames.
#include "movie/api/MVedits.h"
#include "movie/internal/MVerrno.h"
#include "tests/movie/formats/omfi/OmfFixture.h"
#include "tests/support/ExternalTool.h"

namespace {

constexpr int kFrames = 3;

struct OmfMovies : OmfFixture {
    //! ffmpeg's 640x480 test pictures in `pixelFormat`, frames end to end.
    Bytes pictures(const char* pixelFormat, int width = 640, int height = 480)
    {
        std::string path = temp.file(std::string("pictures.") + pixelFormat);
        EXPECT_TRUE(runFfmpeg({"-f", "lavfi", "-i",
                               "testsrc=size=" + std::to_string(width) + "x" +
                                   std::to_string(height) + ":rate=25",
                               "-frames:v", std::to_string(kFrames), "-pix_fmt", pixelFormat,
                               "-f", "rawvideo", path}));
        return readBytes(path);
    }

    //! Writes `frames` into a new movie of `format`, closes it, reopens it
    //! and reads every frame back (`readBytesEach` 0: none).
    Bytes roundTrip(int format, const std::string& name, DMparams* params, const Bytes& frames,
                    uint32_t readBytesEach)
    {
        Params movieParams;
        mvSetMovieDefaults(movieParams, format);
        std::string path = temp.file(name);
        MVid movie = 0, track = 0;
        // EXPECT is used throughout because gtest's ASSERT macros need a function returning void,
        // and this one returns the frames.
        EXPECT_EQ(mvCreateFile(path.c_str(), movieParams, nullptr, &movie), DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        EXPECT_EQ(mvAddTrack(movie, DM_IMAGE, params, nullptr, &track), DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        // The size covers all the frames together: 640 * 480 * 4 * 3 = 3686400 bytes for the usual
        // pictures. The cast only satisfies the parameter type; the uncompressed test checks that
        // the caller's bytes are not altered.
        EXPECT_EQ(mvInsertFrames(track, 0, kFrames, uint32_t(frames.size()), const_cast<unsigned char*>(frames.data())),
                  DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        // Closing before the reopen makes the second half depend on what reached the file rather
        // than on state held by the first movie.
        EXPECT_EQ(mvClose(movie), DM_SUCCESS) << mvGetErrorStr(mvGetErrno());
        MVid back = 0, image = 0;
        EXPECT_EQ(mvOpenFile(path.c_str(), O_RDWR, &back), DM_SUCCESS) << mvGetErrorStr(mvGetErrno());
        // Without a movie the calls below would work on a zero id. Callers that read frames back
        // see the failure as an empty result.
        if (!back) return {};
        EXPECT_EQ(mvGetFileFormat(back), format);
        // The file is opened for reading and writing on purpose: an OMF movie must report itself
        // read-only all the same, while the other format must not.
        EXPECT_EQ(mvIsReadOnly(back) != 0, format == MV_FORMAT_OMFI);
        EXPECT_EQ(mvFindTrackByMedium(back, DM_IMAGE, &image), DM_SUCCESS);
        EXPECT_EQ(mvGetTrackLength(image), kFrames);
        Bytes out(size_t(readBytesEach) * kFrames);
        if (readBytesEach > 0) {
            EXPECT_EQ(mvReadFrames(image, 0, kFrames, uint32_t(out.size()), out.data()), DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        }
        mvClose(back);
        return out;
    }
};

TEST_F(OmfMovies, JpegFramesReadBackAsTheLibraryDecodesThem)
{
    Bytes frames = pictures("abgr");
    Params params;
    imageParams(params, 640, 480, DM_PACKING_CbYCrY, "JPEG", DM_IMAGE_INTERLACED_EVEN, 0.855);
    Bytes ours = roundTrip(MV_FORMAT_OMFI, "jpeg.omf", params, frames, 640 * 480 * 4);
    // The same frames in a movie that keeps the whole JPEG images.
    Params same;
    imageParams(same, 640, 480, DM_PACKING_CbYCrY, "JPEG", DM_IMAGE_INTERLACED_EVEN, 0.855);
    Bytes reference = roundTrip(MV_FORMAT_MAKER_3, "jpeg.mv", same, frames, 640 * 480 * 4);
    ASSERT_FALSE(ours.empty());
    // Exact equality is possible because both movies start from the same pictures and settings.
    // Any difference in the rebuilt tables, the sampling or the order of the fields would show up
    // as different pixels.
    EXPECT_TRUE(ours == reference);

    OpenedOmf file(standIn, temp.file("jpeg.omf"));
    ASSERT_NE(file.file, nullptr);
    OMFmediaDesc d = file.desc(1);
    // 26 is the id the header test expects for tables scaled by 15/50 at 640x240. That is 30
    // percent, the scaling libjpeg uses at quality 85 (200 - 2 * 85).
    EXPECT_EQ(d.resolutionId, 26);
    EXPECT_EQ(d.frameLayout, OMF_LAYOUT_TWO_FIELDS);
    // With two fields to a sample, the descriptor's height counts the lines of one field, half of
    // the picture's 480.
    EXPECT_EQ(d.height, 240);
    // Both fields' scan data in one sample, each ending in FF D9.
    Bytes sample = file.sample(1, 0);
    ASSERT_GT(sample.size(), 4u);
    int ends = 0;
    // Entropy-coded data follows each FF of its own with a stuffed 00, so the pair FF D9 can only
    // be a real end marker and counting it counts the fields.
    for (size_t i = 0; i + 1 < sample.size(); ++i) ends += sample[i] == 0xFF && sample[i + 1] == 0xD9;
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(sample[sample.size() - 2], 0xFF);
    EXPECT_EQ(sample.back(), 0xD9);
    EXPECT_NE(sample[0], 0xFF) << "no headers are stored";
}

TEST_F(OmfMovies, ResolutionIdsFollowTheSizeAndTheQuality)
{
    struct Case {
        int width, height;
        double quality;
        int id;
    };
    // libjpeg's quality 82 scales by 200 - 164 = 36 percent, the same as 18/50, which has an id at
    // 768x576. Quality 84 gives 32 percent, or 16/50, which has none, so 0 is expected although
    // 640x480 is a size with an id of its own.
    const Case cases[] = {{768, 576, 0.825, 18}, {640, 480, 0.845, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Bytes frames = pictures("abgr", c.width, c.height);
        Params params;
        imageParams(params, c.width, c.height, DM_PACKING_CbYCrY, "JPEG", DM_IMAGE_INTERLACED_EVEN,
                    c.quality);
        std::string name = "id" + std::to_string(c.id) + ".omf";
        Bytes read = roundTrip(MV_FORMAT_OMFI, name, params, frames, uint32_t(c.width * c.height * 4));
        EXPECT_FALSE(read.empty());
        OpenedOmf file(standIn, temp.file(name));
        ASSERT_NE(file.file, nullptr);
        EXPECT_EQ(file.desc(1).resolutionId, c.id);
    }
}

TEST_F(OmfMovies, UncompressedFramesRoundTrip)
{
    // RGB goes out as three bytes a pixel and comes back in four.
    Bytes rgb = pictures("abgr");
    // A separate copy is needed because roundTrip hands the caller's buffer to the library without
    // const, so a conversion done in place would change `rgb` itself.
    Bytes given = rgb;
    Params params;
    imageParams(params, 640, 480, DM_PACKING_RGBX, DM_IMAGE_UNCOMPRESSED, 0, 0.9);
    Bytes back = roundTrip(MV_FORMAT_OMFI, "rgb.omf", params, rgb, 640 * 480 * 4);
    EXPECT_TRUE(rgb == given) << "the caller's frames stay as they were";
    // The last request made to the toolkit was for one packed frame, 921600 bytes, and not for the
    // 1228800 the caller's four-byte pixels take.
    EXPECT_EQ(standIn.lastRead(), 640 * 480 * 3);
    ASSERT_EQ(back.size(), rgb.size());
    bool same = true;
    // Byte 0 of each abgr pixel is alpha, which the three stored bytes leave out, so only bytes 1
    // to 3 are compared.
    for (size_t i = 0; i < rgb.size(); i += 4)
        same = same && std::equal(rgb.begin() + long(i) + 1, rgb.begin() + long(i) + 4,
                                  back.begin() + long(i) + 1);
    EXPECT_TRUE(same);
    {
        OpenedOmf file(standIn, temp.file("rgb.omf"));
        EXPECT_EQ(file.sample(1, 1).size(), size_t(640 * 480 * 3));
    }

    // YUV 4:2:2 samples come back as they were stored.
    Params yuvParams;
    imageParams(yuvParams, 640, 480, DM_PACKING_CbYCrY, DM_IMAGE_UNCOMPRESSED, 0, 0.9);
    // The same four-byte pictures go in, but the track stores CbYCrY. Nothing is read back here,
    // as the samples in the file serve as the reference instead.
    roundTrip(MV_FORMAT_OMFI, "yuv.omf", yuvParams, rgb, 0);
    std::vector<Bytes> stored;
    {
        OpenedOmf file(standIn, temp.file("yuv.omf"));
        ASSERT_EQ(standIn.samples(file.file, 1), kFrames);
        for (int j = 0; j < kFrames; ++j) stored.push_back(file.sample(1, j));
    }
    MVid movie = 0, image = 0;
    ASSERT_EQ(mvOpenFile(temp.file("yuv.omf").c_str(), O_RDONLY, &movie), DM_SUCCESS);
    ASSERT_EQ(mvFindTrackByMedium(movie, DM_IMAGE, &image), DM_SUCCESS);
    EXPECT_EQ(dmParamsGetEnum(mvGetParams(image), DM_IMAGE_PACKING), DM_PACKING_CbYCrY);
    for (int j = 0; j < kFrames; ++j) {
        ASSERT_EQ(stored[size_t(j)].size(), size_t(640 * 480 * 2));
        Bytes data(stored[size_t(j)].size());
        // This reads one frame's data below the public API, in the track's own packing. At two
        // bytes a pixel a frame is 614400 bytes, and it must match the toolkit's sample exactly.
        ASSERT_EQ(__mvT_ReadData(reinterpret_cast<MVtrack*>(image), j, uint32_t(data.size()),
                                 data.data()),
                  0)
            << mvGetErrorStr(mvGetErrno());
        EXPECT_TRUE(data == stored[size_t(j)]) << j;
    }
    mvClose(movie);
}

TEST_F(OmfMovies, AudioMediaArePassedOverAndEachVideoMediaIsATrack)
{
    std::string path = temp.file("three.omf");
    OMFsession* session = standIn.begin();
    OMFfile* file = standIn.create(session, path.c_str());
    ASSERT_NE(file, nullptr);
    Bytes sound(400, 7);
    // The sound goes in before the video, so a media's place in the file differs from its track
    // index. A reader that took one for the other would fail below.
    standIn.addAudio(file, 8000, 2, 1, sound.data(), int32_t(sound.size()));
    for (int media = 0; media < 2; ++media) {
        OMFmediaDesc d{OMF_PIXEL_RGB, OMF_LAYOUT_FULL, 8, 4, {25, 1}, 24, OMF_COMPRESSION_NONE, 0,
                       nullptr};
        standIn.setDesc(file, OMF_MEDIA_VIDEO, &d);
        // Each media gets its own fill value, 1 or 11, and its own length, 2 or 3 samples, so a
        // mix-up between the tracks shows in both the pixels and the track lengths.
        Bytes pixels(8 * 4 * 3, uint8_t(10 * media + 1));
        for (int j = 0; j < 2 + media; ++j) standIn.write(file, int32_t(pixels.size()), pixels.data());
    }
    standIn.cleanup(file);
    standIn.close(file);
    standIn.end(session);

    MVid movie = 0;
    ASSERT_EQ(mvOpenFile(path.c_str(), O_RDWR, &movie), DM_SUCCESS) << mvGetErrorStr(mvGetErrno());
    EXPECT_EQ(mvGetFileFormat(movie), MV_FORMAT_OMFI);
    EXPECT_NE(mvIsReadOnly(movie), 0);
    ASSERT_EQ(mvGetNumTracks(movie), 2);
    for (int i = 0; i < 2; ++i) {
        MVid t = 0;
        ASSERT_EQ(mvFindTrackByIndex(movie, i, &t), DM_SUCCESS);
        EXPECT_EQ(mvGetTrackMedium(t), DM_IMAGE);
        EXPECT_EQ(mvGetTrackLength(t), 2 + i);
        // Each track reads its own media, whichever was read last.
        for (int pass = 0; pass < 2; ++pass) {
            // A frame is read back at four bytes a pixel, 128 bytes against the 96 stored. Byte 0
            // is not one of the stored three, so the check below looks at byte 1.
            Bytes frame(8 * 4 * 4);
            ASSERT_EQ(mvReadFrames(t, 1, 1, uint32_t(frame.size()), frame.data()), DM_SUCCESS)
                << mvGetErrorStr(mvGetErrno());
            EXPECT_EQ(frame[1], 10 * i + 1);
        }
    }
    mvClose(movie);
}

}  // namespace
