// Version-1 and version-2 files holding ffmpeg-made frames and sound open
// with their frames and samples, and are saved as version 3 once edited.
#include <cmath>

#include "tests/support/FrameCompare.h"
#include "movie/api/MVedits.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVrender.h"
#include "movie/api/MVtime.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmakerOld.h"
#include "tests/movie/formats/maker12/OldMovieBytes.h"
#include "tests/movie/support/MovieFixture.h"
#include "tests/support/ExternalTool.h"
#include "tests/support/FileSizeLimit.h"

namespace {

// Builds version-1 and version-2 movie files in memory with OldMovie, writes them to temporary
// files and checks what the library makes of them. Frames and sound come from ffmpeg where real
// media matters, and from plain filler bytes where the header, the records or errors are under
// test. The good files are opened through the public calls or through __mvReadVrlOld, then their
// tracks are read back and compared with the bytes that went in. The last two tests delete frames
// from a movie opened for writing and close it, since closing is what saves it as version 3.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kFrames = 10;
// Four bytes a pixel, so 64 x 48 x 4 = 12288 bytes a frame.
constexpr uint32_t kFrameBytes = kWidth * kHeight * 4;
constexpr int kSoundPerFrame = 800;  // 8000 Hz at 10 frames a second

// The JPEG images of a stream laid end to end.
std::vector<Bytes> splitJpeg(const Bytes& stream)
{
    // Cuts after each end-of-image marker, FF D9. Coded JPEG data follows an FF with a stuffed 00,
    // so the pair does not turn up inside the picture data. The scan starts at 2, past the opening
    // FF D8, and bytes after the last marker are dropped.
    std::vector<Bytes> out;
    size_t start = 0;
    for (size_t i = 2; i + 1 < stream.size(); ++i)
        if (stream[i] == 0xFF && stream[i + 1] == 0xD9) {
            out.emplace_back(stream.begin() + long(start), stream.begin() + long(i + 2));
            start = i + 2;
        }
    return out;
}

// Cuts `all` into pieces of `each` bytes and drops a shorter rest: 10 bytes cut by 4 give two
// pieces. `each` must not be 0, or the loop would never advance.
std::vector<Bytes> split(const Bytes& all, size_t each)
{
    std::vector<Bytes> out;
    for (size_t at = 0; at + each <= all.size(); at += each)
        out.emplace_back(all.begin() + long(at), all.begin() + long(at + each));
    return out;
}

Bytes joined(const std::vector<Bytes>& parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct OldMovieFiles : MovieFixture {
    // The output path goes last on the command line, where ffmpeg expects it. A failed run is
    // recorded but does not stop the test, so callers check the number of frames they got.
    std::string ffmpegFile(const std::string& name, std::vector<std::string> args)
    {
        std::string path = temp.file(name);
        args.push_back(path);
        EXPECT_TRUE(runFfmpeg(args)) << name;
        return path;
    }

    // `format` is added after the input because ffmpeg applies options to the next file named,
    // here the output.
    Bytes video(const std::vector<std::string>& format, const std::string& name)
    {
        std::vector<std::string> args = {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10",
                                         "-frames:v", std::to_string(kFrames)};
        args.insert(args.end(), format.begin(), format.end());
        return readBytes(ffmpegFile(name, args));
    }

    // Kept as separate images because a movie record describes one frame's image.
    std::vector<Bytes> jpegFrames()
    {
        return splitJpeg(video({"-c:v", "mjpeg", "-q:v", "3", "-f", "mjpeg"}, "frames.mjpeg"));
    }

    // Ten frames of 12288 bytes come as one run of 122880 bytes. They are stored and read back as
    // they are, so no rows are flipped here.
    std::vector<Bytes> rawFrames() { return split(video({"-pix_fmt", "abgr", "-f", "rawvideo"}, "frames.raw"), kFrameBytes); }

    //! A second of 16-bit big-endian sound in `channels`, cut per frame.
    std::vector<Bytes> sound(int channels)
    {
        // One second at 8000 Hz cut into 800-sample pieces gives ten, one per video frame. A
        // stereo piece is 800 x 2 x 2 = 3200 bytes.
        Bytes all = readBytes(ffmpegFile(
            "sound.raw", {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=8000", "-t", "1",
                          "-ac", std::to_string(channels), "-f", "s16be"}));
        return split(all, size_t(kSoundPerFrame) * 2 * size_t(channels));
    }

    //! ffmpeg's decode of `jpegs` as X, B, G, R bottom row first.
    Bytes decodedJpeg(const std::vector<Bytes>& jpegs)
    {
        // The images are joined again so that one ffmpeg run decodes them all. The rows are
        // flipped afterwards because ffmpeg writes the top row first, while the library's frames
        // are compared bottom row first.
        std::string stream = temp.file("decode.mjpeg");
        writeBytes(stream, joined(jpegs));
        std::string out = ffmpegFile("decoded.raw", {"-f", "mjpeg", "-i", stream, "-f", "rawvideo",
                                                     "-pix_fmt", "abgr"});
        return framecompare::flipRows(readBytes(out), kWidth, kHeight);
    }

    std::string write(const OldMovie& m, const std::string& name = "old.mv")
    {
        std::string path = temp.file(name);
        writeBytes(path, m.bytes());
        return path;
    }

    // Gives 0 when the open fails. Fatal assertions need a function returning void, so this one
    // records the failure and callers stop on a zero id themselves.
    MVid open(const std::string& path, int flags = O_RDONLY)
    {
        MVid movie = 0;
        EXPECT_EQ(mvOpenFile(path.c_str(), flags, &movie), DM_SUCCESS) << mvGetErrorStr(mvGetErrno());
        return movie;
    }

    // `each` is the size of one frame of the track: kFrameBytes for images, 4 for stereo 16-bit
    // sound.
    static Bytes frames(MVid track, int first, int count, uint32_t each)
    {
        Bytes out(size_t(count) * each);
        EXPECT_EQ(mvReadFrames(track, first, count, uint32_t(out.size()), out.data()), DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        return out;
    }

    // Renders from the movie's start at 8000 Hz, two bytes a sample. `channels` sizes the buffer
    // and must match the movie's own sound.
    static Bytes rendered(MVid movie, int sampleFrames, int channels)
    {
        Bytes out(size_t(sampleFrames) * 2 * size_t(channels));
        uint32_t bytes = 0;
        int got = 0;
        EXPECT_EQ(mvRenderMovieToAudioBuffer(movie, 0, sampleFrames, 8000, 0, uint32_t(out.size()),
                                             &bytes, &got, out.data(), nullptr),
                  DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        EXPECT_EQ(got, sampleFrames);
        return out;
    }
};

// Code 10 is paired with the JPEG frames and code 2 with the raw ones.
struct MediaCase {
    const char* what;
    int version;
    int32_t code;
    int channels;
};

// Runs both codes through both versions. The expected media is made once, outside the loop, while
// the sound is made per case because its channel count differs.
TEST_F(OldMovieFiles, FramesAndSoundEqualWhatFfmpegMade)
{
    const MediaCase cases[] = {
        {"v2 JPEG stereo", 2, 10, 2},
        {"v2 raw stereo", 2, 2, 2},
        {"v1 JPEG stereo", 1, 10, 2},
        {"v1 raw mono", 1, 2, 1},
    };
    std::vector<Bytes> jpegs = jpegFrames();
    // A wrong cut would put the wrong images into the files, so the count is settled before any
    // movie is built.
    ASSERT_EQ(jpegs.size(), size_t(kFrames));
    Bytes jpegDecoded = decodedJpeg(jpegs);
    std::vector<Bytes> raws = rawFrames();
    ASSERT_EQ(raws.size(), size_t(kFrames));
    for (const MediaCase& c : cases) {
        SCOPED_TRACE(c.what);
        OldMovie m;
        m.version = c.version;
        m.code = c.code;
        m.channels = c.channels;
        m.frames = c.code == 10 ? jpegs : raws;
        m.sounds = sound(c.channels);
        MVid movie = open(write(m));
        ASSERT_NE(movie, MVid(0));
        // Versions 1 and 2 both report file format 1.
        EXPECT_EQ(mvGetFileFormat(movie), 1);
        // The loop mode that OldMovie writes into the header by default.
        EXPECT_EQ(mvGetLoopMode(movie), 2);
        ASSERT_EQ(mvGetNumTracks(movie), 2);
        MVid image = 0, audio = 0;
        ASSERT_EQ(mvFindTrackByMedium(movie, DM_IMAGE, &image), DM_SUCCESS);
        ASSERT_EQ(mvFindTrackByMedium(movie, DM_AUDIO, &audio), DM_SUCCESS);
        ASSERT_EQ(mvGetTrackLength(image), kFrames);
        // With sound present the movie's time scale is the audio rate.
        EXPECT_EQ(mvGetMovieTimeScale(movie), 8000);

        Bytes ours = frames(image, 0, kFrames, kFrameBytes);
        // Raw frames must come back byte for byte. JPEG decoders may round differently, so those
        // frames need only be within 40 dB of ffmpeg's decode.
        if (c.code == 2) {
            EXPECT_EQ(ours, joined(raws));
        } else {
            EXPECT_GE(framecompare::psnrOfPixels(ours, jpegDecoded), 40.0);
        }
        Bytes samples = joined(m.sounds);
        // Ten frames of 800 samples make the whole second, 8000 sample frames. This also shows
        // that the padding version 1 gets in the file is not heard.
        EXPECT_EQ(rendered(movie, kFrames * kSoundPerFrame, c.channels), samples);
        mvClose(movie);
    }
}

TEST_F(OldMovieFiles, HeaderAndRecordsShapeTheTracks)
{
    struct Case {
        const char* what;
        int version;
        int audio;
        int frameCount;
        int tracks;
        uint32_t soundEntry;
    };
    // Both sound cases write 4000 into the record. Version 2 reads it as 4000 bytes; version 1
    // with two channels holds 2000 bytes of sound, 2000 x 2 = 4000 in the record, and the reader
    // must divide again.
    const Case cases[] = {
        {"v2 counts sound in bytes", 2, 1, 3, 2, 4000},
        {"v1 counts sound per channel", 1, 1, 3, 2, 2000},
        {"no sound", 2, 0, 3, 1, 0},
        {"no frames", 2, 1, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OldMovie m;
        m.version = c.version;
        m.audio = c.audio;
        // The filler is no valid JPEG. That does no harm, as this test reads the tracks' layout
        // and decodes nothing.
        m.frames.assign(size_t(c.frameCount), Bytes(100, 0x11));
        m.sounds.assign(size_t(c.frameCount), Bytes(c.version == 1 ? 2000 : 4000, 0x22));
        MVstorage* storage = nullptr;
        ASSERT_EQ(__mvS_CreateWithFile(write(m).c_str(), O_RDONLY, &storage), 0);
        MVmovie* movie = nullptr;
        // The reader is called directly, with the version passed as a flag, so that the movie's
        // internal fields can be checked.
        ASSERT_EQ(__mvReadVrlOld(storage, c.version == 1, &movie), 0) << mvGetErrorStr(mvGetErrno());
        MVid id = reinterpret_cast<MVid>(movie);
        // A sound track exists even when there are no frames, but not when the header says there
        // is no sound.
        EXPECT_EQ(mvGetNumTracks(id), c.tracks);
        // The header ends after the records, one of them even with no frames.
        EXPECT_EQ(movie->_dirSize, 592 + 20 * std::max(c.frameCount, 1));
        MVid image = 0, audio = 0;
        ASSERT_EQ(mvFindTrackByMedium(id, DM_IMAGE, &image), DM_SUCCESS);
        EXPECT_EQ(__mvT_GetNumDataIndex(reinterpret_cast<MVtrack*>(image)), c.frameCount);
        if (c.audio) {
            ASSERT_EQ(mvFindTrackByMedium(id, DM_AUDIO, &audio), DM_SUCCESS);
            MVtrack* t = reinterpret_cast<MVtrack*>(audio);
            EXPECT_EQ(__mvT_GetNumDataIndex(t), c.frameCount);
            EXPECT_EQ(mvGetMovieTimeScale(id), 8000);
            if (c.frameCount > 0) {
                uint32_t size = 0;
                int paramIndex = 0, key = 0;
                int32_t inChunk = 0;
                // Entry 1 is the second frame's sound, so an index that is right for the first
                // record alone would not pass.
                ASSERT_EQ(__mvT_GetDataInfo(t, 1, &size, &paramIndex, &key, &inChunk), 0);
                EXPECT_EQ(size, c.soundEntry);
            }
        } else {
            // Without sound there is no audio rate to use, and the movie takes the image track's
            // time scale.
            EXPECT_EQ(mvGetMovieTimeScale(id), mvGetTrackTimeScale(image));
        }
        // Set before the movie is destroyed so that nothing is written back to the file.
        __mvMV_SetReadOnly(movie);
        __mvMV_Destroy(movie);
    }
}

TEST_F(OldMovieFiles, BadHeadersAreRefusedBeforeAnythingIsMade)
{
    struct Case {
        const char* what;
        void (*change)(OldMovie&);
        int error;
    };
    // Each row spoils one property of a movie that is otherwise sound and names the error
    // expected. 2000000000 records of 20 bytes would need 40000000000 bytes, more than 32 bits can
    // hold. A sample width of 0x20000001 bytes is 0x100000008 bits, which cut to 32 bits would
    // look like a harmless 8.
    const Case cases[] = {
        {"records past the end", [](OldMovie& m) { m.declaredFrames = 2000000000; }, MV_READ_FAILED},
        {"negative frame count", [](OldMovie& m) { m.declaredFrames = -5; }, MV_READ_FAILED},
        {"unnamed code 8", [](OldMovie& m) { m.code = 8; }, MV_UNKNOWN_COMPRESSION},
        {"code outside the table", [](OldMovie& m) { m.code = 77; }, MV_UNKNOWN_COMPRESSION},
        {"no channels", [](OldMovie& m) { m.channels = 0; }, MV_BAD_AUDIO_SETTINGS},
        {"no rate", [](OldMovie& m) { m.audioRate = 0; }, MV_BAD_AUDIO_SETTINGS},
        // Named as version 3 names them, which the image check then refuses
        // as it does for version 3.
        {"code 6", [](OldMovie& m) { m.code = 6; }, MV_BAD_IMAGE_SETTINGS},
        {"code 7", [](OldMovie& m) { m.code = 7; }, MV_BAD_IMAGE_SETTINGS},
        {"huge sample width", [](OldMovie& m) { m.audioWidth = 0x20000001; }, MV_BAD_AUDIO_SETTINGS},
        {"no rate a number", [](OldMovie& m) { m.rate = std::nan(""); }, MV_BAD_IMAGE_SETTINGS},
        {"infinite rate", [](OldMovie& m) { m.rate = HUGE_VAL; }, MV_BAD_IMAGE_SETTINGS},
        // Uncompressed frames of 20000 x 20000 pixels cannot lie in a file
        // of 1.6 KB: refused before 1.6 GB of room is asked for.
        {"raw frames larger than the file",
         [](OldMovie& m) {
             m.code = 2;
             m.width = m.height = 20000;
         },
         MV_BAD_IMAGE_SETTINGS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OldMovie m;
        m.version = 1;
        m.frames.assign(2, Bytes(100, 0x11));
        m.sounds.assign(2, Bytes(400, 0x22));
        // The change is made before the bytes are built, so the records are laid out with the
        // changed fields.
        c.change(m);
        MVstorage* storage = nullptr;
        ASSERT_EQ(__mvS_CreateWithFile(write(m).c_str(), O_RDONLY, &storage), 0);
        MVmovie* movie = nullptr;
        // Clears the error left by the previous row, which may be the same one and would hide a
        // missing report.
        mvClearErrno();
        EXPECT_EQ(__mvReadVrlOld(storage, 1, &movie), -1);
        EXPECT_EQ(mvGetErrno(), c.error);
        // A failed read must leave the caller as the sole holder of the storage, which is why the
        // test destroys it itself.
        EXPECT_EQ(storage->_refCount, 1);
        __mvS_Destroy(storage);
    }
    // Chunks that records say run past the end of the file (3 GiB of sound,
    // 2 GiB of image) are refused by name, before any room is taken.
    const struct {
        // Offset 4 holds the sound size and 8 the image size. The second record starts at 592 + 20
        // = 612, so the bytes changed start at 616 or 620.
        int field;  // byte of the second record
        uint32_t value;
        const char* detail;
    } chunks[] = {{4, 0xC0000000u, "the sound chunk of frame 1 runs past the end of the file"},
                  {8, 0x80000000u, "the image chunk of frame 1 runs past the end of the file"}};
    for (const auto& c : chunks) {
        SCOPED_TRACE(c.detail);
        OldMovie m;
        m.frames.assign(2, Bytes(100, 0x11));
        m.sounds.assign(2, Bytes(400, 0x22));
        Bytes bytes = m.bytes();
        // Patched in the finished bytes, so the offsets and data stay those of a good file and
        // just the size lies.
        byteorder::writeBE32(&bytes[OldMovie::headerBytes + OldMovie::recordBytes + c.field],
                             c.value);
        std::string path = temp.file("chunk.mv");
        writeBytes(path, bytes);
        MVid movie = 0;
        EXPECT_NE(mvOpenFile(path.c_str(), O_RDONLY, &movie), DM_SUCCESS);
        EXPECT_EQ(mvGetErrno(), MV_READ_FAILED);
        // Frames are counted from 0 in the message, so the second record is frame 1.
        EXPECT_STREQ(__mvErrorDetail(), c.detail);
    }
    // A header cut short fails with the storage's error.
    std::string path = temp.file("short.mv");
    Bytes cut = OldMovie().bytes();
    // 300 bytes end inside the 592-byte header.
    cut.resize(300);
    writeBytes(path, cut);
    MVid movie = 0;
    EXPECT_NE(mvOpenFile(path.c_str(), O_RDONLY, &movie), DM_SUCCESS);
}

TEST_F(OldMovieFiles, AnEditedOldMovieIsSavedAsVersion3)
{
    // Ten frames fit the version-3 headers in the old header's room; three
    // hundred need more, and the data is moved.
    std::vector<Bytes> raws = rawFrames();
    // Both sizes run the same edit, since the save takes a different path for each.
    for (int count : {10, 300}) {
        SCOPED_TRACE(count);
        OldMovie m;
        m.code = 2;
        for (int i = 0; i < count; ++i) {
            m.frames.push_back(raws[size_t(i) % raws.size()]);
            // The ten pictures repeat, so the first byte tells the copies apart. It wraps at 256,
            // but frames 256 apart use different pictures, as 256 is no multiple of 10.
            m.frames.back()[0] = uint8_t(i);
            m.sounds.push_back(Bytes(400));
            // The pattern shifts by 7 from one chunk to the next, so chunks stored in the wrong
            // order would show.
            for (size_t b = 0; b < 400; ++b) m.sounds.back()[b] = uint8_t(i * 7 + b);
        }
        std::string path = write(m, "edited" + std::to_string(count) + ".mv");
        MVid movie = open(path, O_RDWR);
        MVid image = 0;
        ASSERT_EQ(mvFindTrackByMedium(movie, DM_IMAGE, &image), DM_SUCCESS);
        // Removes frames 2, 3 and 4 of the image track alone; the sound must survive whole.
        ASSERT_EQ(mvDeleteFrames(image, 2, 3), DM_SUCCESS) << mvGetErrorStr(mvGetErrno());
        // The save happens in this close, so its result is the one that matters.
        ASSERT_EQ(mvClose(movie), DM_SUCCESS) << mvGetErrorStr(mvGetErrno());

        MVid back = open(path);
        ASSERT_NE(back, MVid(0));
        EXPECT_EQ(mvGetFileFormat(back), MV_FORMAT_MAKER_3);
        MVid again = 0, audio = 0;
        ASSERT_EQ(mvFindTrackByMedium(back, DM_IMAGE, &again), DM_SUCCESS);
        ASSERT_EQ(mvFindTrackByMedium(back, DM_AUDIO, &audio), DM_SUCCESS);
        ASSERT_EQ(mvGetTrackLength(again), count - 3);
        std::vector<Bytes> kept = m.frames;
        kept.erase(kept.begin() + 2, kept.begin() + 5);
        EXPECT_EQ(frames(again, 0, count - 3, kFrameBytes), joined(kept));
        Bytes samples = joined(m.sounds);
        // Four bytes make one stereo sample frame: 300 chunks of 400 bytes are 30000 of them.
        EXPECT_EQ(frames(audio, 0, int(samples.size() / 4), 4), samples);
        mvClose(back);
    }
}

// A full disk stops the save as version 3: the file keeps its old movie,
// and the open movie its old format and frames, until a save with room.
TEST_F(OldMovieFiles, FailedSaveOfAnEditedOldMovieLeavesItAsItWas)
{
    std::vector<Bytes> raws = rawFrames();
    OldMovie m;
    m.code = 2;
    // Headers that need more room than the old ones: the data is moved.
    for (int i = 0; i < 300; ++i) {
        m.frames.push_back(raws[size_t(i) % raws.size()]);
        m.frames.back()[0] = uint8_t(i);
        m.sounds.push_back(Bytes(400, uint8_t(i)));
    }
    // Opens and edits but leaves the save to the caller's close. The track id is handed out
    // through `image` for reading after a failed save.
    auto edit = [&](const std::string& path, MVid* image) {
        MVid movie = open(path, O_RDWR);
        EXPECT_EQ(mvFindTrackByMedium(movie, DM_IMAGE, image), DM_SUCCESS);
        EXPECT_EQ(mvDeleteFrames(*image, 2, 3), DM_SUCCESS) << mvGetErrorStr(mvGetErrno());
        return movie;
    };
    // The same save with room: how far it grows the file.
    std::string twin = write(m, "twin.mv");
    MVid image = 0;
    ASSERT_EQ(mvClose(edit(twin, &image)), DM_SUCCESS) << mvGetErrorStr(mvGetErrno());
    std::string path = write(m, "full.mv");
    Bytes before = readBytes(path);
    size_t saved = readBytes(twin).size();
    // Without growth the limit below would not stop the save, and the test would prove nothing.
    ASSERT_GT(saved, before.size());
    MVid movie = edit(path, &image);
    std::vector<Bytes> kept = m.frames;
    kept.erase(kept.begin() + 2, kept.begin() + 5);
    {
        // Halfway through the growth: a file of 1000 bytes that would grow to 1400 is stopped at
        // 1200. The block ends the limit before the later save.
        FileSizeLimit full(before.size() + (saved - before.size()) / 2);
        EXPECT_EQ(mvClose(movie), DM_FAILURE);
    }
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of bytes.
    EXPECT_TRUE(readBytes(path) == before);
    EXPECT_EQ(mvGetFileFormat(movie), 1);
    // The movie is still open after the failed close, and its edit is kept: 300 - 3 = 297 frames.
    EXPECT_TRUE(frames(image, 0, 297, kFrameBytes) == joined(kept));
    // The same movie closed again, now with room, must complete the save.
    ASSERT_EQ(mvClose(movie), DM_SUCCESS) << mvGetErrorStr(mvGetErrno());
    MVid back = open(path);
    ASSERT_NE(back, MVid(0));
    EXPECT_EQ(mvGetFileFormat(back), MV_FORMAT_MAKER_3);
    ASSERT_EQ(mvFindTrackByMedium(back, DM_IMAGE, &image), DM_SUCCESS);
    ASSERT_EQ(mvGetTrackLength(image), 297);
    EXPECT_TRUE(frames(image, 0, 297, kFrameBytes) == joined(kept));
    mvClose(back);
}

}  // namespace
