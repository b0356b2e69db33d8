// The media against ffmpeg: sound and pictures ffmpeg makes, stored in
// movies and read back; JPEG chunks we store decoded by libavcodec.
#include <gtest/gtest.h>

#include "movie/internal/MVimageTrack.h"
#include "movie/internal/MVmaker3.h"
#include "tests/movie/media/MediaFixture.h"
#include "tests/movie/support/AvReference.h"
#include "tests/support/ExternalTool.h"

namespace {

// Makes sound and pictures with ffmpeg, stores them in movies and compares what comes back with
// the source, or with libavcodec's own decoding. The helpers form a chain: testsrc produces
// frames, store puts them into a track at their times, savedAndRead sends the movie through its
// file, firstTrack finds the track in the new movie and topFirst renders a frame for comparison.
// Movies read back belong to this fixture and are destroyed in TearDown.
struct AgainstFfmpeg : MediaFixture {
    //! The movie saved and read again from its file.
    MVmovie* savedAndRead(MVmovie* movie)
    {
        // The movie has to be written first, because the second movie is built from the file
        // alone. The one passed in stays open, so both exist side by side afterwards.
        EXPECT_EQ(__mvMV_Write(movie), 0) << mvGetErrorStr(mvGetErrno());
        MVstorage* storage = nullptr;
        EXPECT_EQ(__mvS_CreateWithFile(fileOf(movie).c_str(), O_RDONLY, &storage), 0);
        MVmovie* back = nullptr;
        if (__mvReadVrl3(storage, &back) != 0) {
            ADD_FAILURE() << mvGetErrorStr(mvGetErrno());
            // After a failed read no movie has taken over the storage, so it is destroyed here.
            // Callers get null and have to check for it.
            __mvS_Destroy(storage);
            return nullptr;
        }
        // Recorded so that TearDown can destroy it; tests must not keep the pointer beyond that.
        _read.push_back(back);
        return back;
    }

    static MVtrack* firstTrack(MVmovie* movie, int medium)
    {
        // Stays null if the search fails. That failure is recorded but does not stop the test.
        MVtrack* track = nullptr;
        EXPECT_EQ(__mvMV_FindTrackByMedium(movie, medium, &track), 0);
        return track;
    }

    //! testsrc frames of w x h as X, B, G, R, top row first.
    std::vector<Bytes> testsrc(int w, int h, const char* seconds)
    {
        std::string raw = temp.file("testsrc" + std::to_string(w) + ".raw");
        // At 15 frames a second, "1" for the seconds gives 15 frames. The abgr output has the byte
        // order of the library's native frames, so no colours need swapping before they are stored
        // or compared.
        EXPECT_TRUE(
            runFfmpeg({"-f", "lavfi", "-i",
                       "testsrc=size=" + std::to_string(w) + "x" + std::to_string(h) + ":rate=15",
                       "-t", seconds, "-f", "rawvideo", "-pix_fmt", "abgr", raw}));
        // The raw file has no headers, so it is cut purely by size; w and h have to match those
        // given to ffmpeg.
        return rawFrames(raw, std::size_t(w) * h * 4);
    }

    //! Frames stored at their times, given top row first.
    static void store(MVtrack* track, const std::vector<Bytes>& frames, int w, int h)
    {
        // This list describes the frames handed in and not the track. The library converts from
        // it, which is how frames given top row first end up in tracks of another orientation.
        Params top;
        imageSettings(top, w, h, DM_IMAGE_UNCOMPRESSED);
        dmParamsSetEnum(top, DM_IMAGE_ORIENTATION, DM_TOP_TO_BOTTOM);
        int32_t scale = __mvT_GetTimeScale(track);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            int64_t t = __mvT_GetTrackTime(track, int(i));
            // The duration is the distance to the next frame's start and not a fixed number, so
            // neighbouring frames meet exactly even if their start times had to be rounded. A
            // failed assertion leaves only this function, and the calling test goes on.
            ASSERT_EQ(
                __mvT_InsertFramesAtTime(track, t, __mvT_GetTrackTime(track, int(i) + 1) - t, scale,
                                         frames[i].data(), uint32_t(frames[i].size()), top, 0),
                0)
                << mvGetErrorStr(mvGetErrno());
        }
    }

    //! Frame `i` rendered top row first, packing 1001.
    static Bytes topFirst(MVtrack* track, int i, int w, int h)
    {
        // The list names the layout wanted in the buffer, so the same call serves uncompressed,
        // Apple Animation and JPEG tracks.
        Params top;
        dmSetImageDefaults(top, w, h, DM_PACKING_RGBX);
        dmParamsSetEnum(top, DM_IMAGE_ORIENTATION, DM_TOP_TO_BOTTOM);
        Bytes picture(std::size_t(w) * h * 4);
        // Frames are fetched by time here, through the rendering path, whereas readFrame goes by
        // number. If rendering fails the zero-filled picture is returned, and the comparison in
        // the test then fails too.
        EXPECT_EQ(__mvIT_RenderToImageBuffer(track, __mvT_GetTrackTime(track, i),
                                             __mvT_GetTimeScale(track), picture.data(), top),
                  0)
            << mvGetErrorStr(mvGetErrno());
        return picture;
    }

    void TearDown() override
    {
        // A test may have destroyed a movie itself, so each pointer is first checked to be a live
        // movie. This runs before the base class takes down its own movies.
        for (MVmovie* m : _read)
            if (__mvIsMovieID(reinterpret_cast<MVid>(m))) __mvMV_Destroy(m);
        MediaFixture::TearDown();
    }

private:
    // Movies handed out by savedAndRead, owned here.
    std::vector<MVmovie*> _read;
};

// A 440 Hz sine as big-endian 16-bit and as unsigned 8-bit samples.
TEST_F(AgainstFfmpeg, SineStoredInAMovieRendersBackEqual)
{
    const struct {
        const char* format;
        int width;
        int sampleFormat;
    } cases[] = {{"s16be", 16, DM_AUDIO_TWOS_COMPLEMENT}, {"u8", 8, DM_AUDIO_UNSIGNED}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        std::string raw = temp.file(std::string("sine.") + c.format);
        ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=8000", "-t",
                               "1", "-ac", "1", "-f", c.format, raw}));
        Bytes sine = readBytes(raw);
        int frameBytes = c.width / 8;
        // One second at 8000 Hz in mono is 16000 bytes in 16 bits and 8000 in 8 bits. The offsets
        // below count on exactly this length.
        ASSERT_EQ(sine.size(), std::size_t(8000 * frameBytes));
        MVmovie* movie = newMovie();
        Params p;
        dmSetAudioDefaults(p, c.width, 8000.0, 1);
        dmParamsSetEnum(p, DM_AUDIO_FORMAT, c.sampleFormat);
        MVtrack* track = nullptr;
        ASSERT_EQ(__mvMV_AddTrack(movie, DM_AUDIO, p, nullptr, &track), 0);
        // With a time scale of 8000 one time unit is one sample frame, so 8000 is both the
        // duration and the number of samples.
        ASSERT_EQ(__mvT_InsertFramesAtTime(track, 0, 8000, 8000, sine.data(), uint32_t(sine.size()),
                                           p, 0),
                  0);
        MVmovie* back = savedAndRead(movie);
        ASSERT_NE(back, nullptr);
        MVtrack* audio = firstTrack(back, DM_AUDIO);
        // The marker fill makes samples that rendering skipped show up in the comparison. The 16
        // extra bytes keep some room behind the last piece.
        Bytes out(sine.size() + 16, 0xEE);
        uint32_t bytes = 0;
        int frames = 0;
        // In pieces of 0.1 s, as playback asks for them.
        for (int64_t t = 0; t < 8000; t += 800) {
            ASSERT_EQ(__mvT_RenderToAudioBuffer(audio, t, 800, 8000, 0,
                                                uint32_t(out.size() - std::size_t(t) * frameBytes),
                                                &bytes, &frames, &out[std::size_t(t) * frameBytes],
                                                nullptr, 1),
                      0);
            EXPECT_EQ(frames, 800);
        }
        // Compared byte for byte: neither the file nor the cutting into pieces may change a
        // sample.
        EXPECT_EQ(Bytes(out.begin(), out.begin() + std::ptrdiff_t(sine.size())), sine);
    }
}

TEST_F(AgainstFfmpeg, TestsrcFramesReadBackInTheirColours)
{
    const int w = 64, h = 48;
    std::vector<Bytes> frames = testsrc(w, h, "1");
    ASSERT_EQ(frames.size(), 15u);
    // Uncompressed, in a version-3 movie saved and read again.
    MVmovie* movie = newMovie();
    MVtrack* track = imageTrack(movie, w, h);
    ASSERT_NE(track, nullptr);
    store(track, frames, w, h);
    MVmovie* back = savedAndRead(movie);
    ASSERT_NE(back, nullptr);
    MVtrack* image = firstTrack(back, DM_IMAGE);
    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE(sameColours(topFirst(image, i, w, h).data(), frames[std::size_t(i)].data(),
                                frames[0].size()))
            << "uncompressed frame " << i;
    // Run-length coded, in a movie of the format that holds it.
    MVmovie* animation = newMovie(O_RDWR | O_CREAT, MV_FORMAT_QT);
    MVtrack* coded = imageTrack(animation, w, h, "Apple Animation");
    ASSERT_NE(coded, nullptr) << mvGetErrorStr(mvGetErrno());
    store(coded, frames, w, h);
    // The order mixes a jump to the end, a return to the start, a jump forward and a step to the
    // next frame, so decoding has to restart as well as continue.
    for (int i : {14, 0, 7, 8})
        EXPECT_TRUE(sameColours(topFirst(coded, i, w, h).data(), frames[std::size_t(i)].data(),
                                frames[0].size()))
            << "animation frame " << i;
}

TEST_F(AgainstFfmpeg, JpegChunksDecodeInLibavcodecAsWeReadThem)
{
    const int w = 64, h = 48;
    std::vector<Bytes> frames = testsrc(w, h, "1");
    MVmovie* movie = newMovie();
    MVtrack* track = imageTrack(movie, w, h, "JPEG");
    ASSERT_NE(track, nullptr) << mvGetErrorStr(mvGetErrno());
    store(track, frames, w, h);
    MVmovie* back = savedAndRead(movie);
    ASSERT_NE(back, nullptr);
    MVtrack* image = firstTrack(back, DM_IMAGE);
    // One decoder serves all frames, fed with the chunks exactly as they lie in the movie.
    AvPlainDecoder plain(AV_CODEC_ID_MJPEG, w, h);
    for (int i = 0; i < int(frames.size()); ++i) {
        // The buffer is sized from the stored chunk, as JPEG frames differ in length.
        Bytes chunk(std::size_t(__mvIT_CompressedFrameSize(image, i)));
        ASSERT_FALSE(chunk.empty());
        ASSERT_EQ(__mvIT_ReadCompressedFrame(image, i, uint32_t(chunk.size()), chunk.data()), 0);
        Bytes reference = plain.decode(chunk);
        ASSERT_EQ(reference.size(), frames[0].size());
        Bytes ours = topFirst(image, i, w, h);
        // JPEG decoders may round differently, so the pictures are held to at least 40 dB and not
        // to equality.
        EXPECT_GE(psnr(ours.data(), reference.data(), ours.size()), 40.0) << "frame " << i;
        // Decoding describes the entry as decoded only while it decodes.
        DMparams* entry = __mvDL_GetDataParamsByIndex(__mvT_DirList(image), 0);
        EXPECT_EQ(dmParamsGetEnum(entry, DM_IMAGE_PACKING), DM_PACKING_CbYCrY);
        EXPECT_EQ(dmParamsGetEnum(entry, DM_IMAGE_ORIENTATION), DM_TOP_TO_BOTTOM);
        // Bottom row first, as frames are read by number: the same rows.
        Bytes byNumber = readFrame(image, i, int(ours.size()));
        std::size_t row = std::size_t(w) * 4;
        // Row y of one picture is row h - 1 - y of the other: row 0 matches row 47, which starts
        // at byte 47 * 256 = 12032. The same decoder made both, so here equality is required.
        for (int y = 0; y < h; ++y)
            ASSERT_EQ(Bytes(&byNumber[std::size_t(y) * row], &byNumber[std::size_t(y + 1) * row]),
                      Bytes(&ours[std::size_t(h - 1 - y) * row], &ours[std::size_t(h - y) * row]))
                << "frame " << i << " row " << y;
    }
}

}  // namespace
