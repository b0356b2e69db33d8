// The clipboard movie (a selection of an ffmpeg-made movie, data shared)
// written as movie and audio files for other programs: contents against
// ffmpeg's decode of the source, the passes of the sound, the temporary
// files' names and modes, and what is refused.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SourceMovie.h"
#include "kinetrope/clipboard/ClipboardFiles.h"
#include "kinetrope/clipboard/ClipboardMovie.h"
#include "kinetrope/clipboard/TempFile.h"
#include "kinetrope/moviecopy/MovieCopy.h"
#include "movie/api/MVerrors.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVtime.h"
#include "movie/api/MVtracks.h"
#include "platform/mediaparams/AudioParams.h"
#include "tests/movie/storage/TempDir.h"
#include "tests/support/ExternalTool.h"

namespace {

namespace fs = std::filesystem;

// Writes a clipboard movie out under many target names and compares the files with an independent
// decode. The fixture points TMPDIR at a fresh folder, opens a source movie and copies a ten-frame
// selection into the clipboard movie. Tests pass that movie to the write functions, then check
// name, mode and content, mostly by having ffmpeg decode both sides to raw bytes. Because the
// files land in the fixture's folder, counting its entries shows whether a refused or failed write
// left something behind.
std::vector<unsigned char> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// ffmpeg's decode of a file: pictures as rgb24, or sound as s16be mono.
std::vector<unsigned char> decoded(const std::string& path, bool sound, const std::string& out,
                                   const std::vector<std::string>& range = {})
{
    // The range options follow the input, so ffmpeg applies them to the output.
    std::vector<std::string> args = {"-i", path};
    args.insert(args.end(), range.begin(), range.end());
    if (sound) {
        args.insert(args.end(), {"-vn", "-f", "s16be", "-ac", "1", out});
    } else {
        args.insert(args.end(), {"-an", "-f", "rawvideo", "-pix_fmt", "rgb24", out});
    }
    // A failed decode gives an empty vector. Callers check the size of the expected bytes first,
    // otherwise two failures would compare as equal.
    return runFfmpeg(args) ? fileBytes(out) : std::vector<unsigned char>();
}

class ClipboardFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(sourceMoviePath().empty());  // made outside the test's folder
        ASSERT_FALSE(sourceMoviePath(false).empty());
        // Must precede the first createTempFile, which takes its folder from TMPDIR.
        setenv("TMPDIR", temp.path().c_str(), 1);
        source = openMovie(sourceMoviePath());
        ASSERT_NE(source, 0u);
        // Frames 5 to 14 (1/3 s to 1 s) shared into the clipboard movie.
        clipboard = createEmptyMovieFile(createTempFile("mvapp_priv_").c_str(), MV_FORMAT_QT);
        ASSERT_NE(clipboard, 0u);
        int tracks = mvGetNumTracks(source);
        // One record per track: start 5, length 10, in units of 1/15 s, so the selection runs from
        // 5/15 to 15/15 s.
        std::vector<TrackCopySpec> records(static_cast<size_t>(tracks), TrackCopySpec{1, 0, 5, 10, 15});
        std::vector<TrackCopySpec*> pointers;
        // The vector already has its final size, so these addresses stay valid through the copy.
        for (TrackCopySpec& r : records) pointers.push_back(&r);
        ASSERT_EQ(copyTracksToMovie(clipboard, source, pointers.data(), 1), 0);
    }
    // This also runs when an assertion in SetUp has failed, hence the tests for 0. The clipboard
    // movie shares data with the source and is destroyed before it.
    void TearDown() override
    {
        if (clipboard) mvDestroyMovie(clipboard);
        if (source) mvDestroyMovie(source);
        // The hook may still point at a vector local to the finished test; clearing it keeps later
        // writes from using it.
        setAudioPassHook(nullptr, nullptr);
        unsetenv("TMPDIR");
    }
    // Checks a delivered file's place, prefix and mode.
    void expectOwnFile(const std::string& name)
    {
        EXPECT_EQ(fs::path(name).parent_path(), fs::path(temp.path()));
        // rfind with position 0 can match at the very start alone, which makes it a prefix test.
        EXPECT_EQ(fs::path(name).filename().string().rfind("mvapp_", 0), 0u) << name;
        struct stat st {};
        ASSERT_EQ(stat(name.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }

    TempDir temp;
    MVid source = 0, clipboard = 0;
};

TEST_F(ClipboardFilesTest, MovieTargetsGiveFilesOfTheSelection)
{
    // between includes both ends, so frames 5 to 14 are ten pictures. The backslashes keep ffmpeg
    // from reading the commas as filter separators, and -vsync 0 stops it from filling the gaps
    // with repeated frames.
    auto wantFrames = decoded(sourceMoviePath(), false, temp.file("src.rgb"),
                              {"-vf", "select=between(n\\,5\\,14)", "-vsync", "0"});
    // At 22050 samples a second, 1/3 s is sample 7350. The end sample is exclusive, leaving 14700
    // samples of two bytes.
    auto wantSound = decoded(sourceMoviePath(), true, temp.file("src.pcm"),
                             {"-af", "atrim=start_sample=7350:end_sample=22050"});
    ASSERT_EQ(wantSound.size(), 14700u * 2);
    ASSERT_EQ(wantFrames.size(), 10u * 64 * 48 * 3);
    std::string name;
    ASSERT_TRUE(writeMovieFile(clipboard, "APPLE_QUICKTIME_FILE", &name)) << mvGetErrorStr(mvGetErrno());
    expectOwnFile(name);
    EXPECT_EQ(decoded(name, false, temp.file("qt.rgb")), wantFrames);
    EXPECT_TRUE(decoded(name, true, temp.file("qt.pcm")) == wantSound);
    // These two targets are read back through the movie library instead of ffmpeg, and their
    // pictures are compared with the clipboard movie's.
    for (const char* target : {"VRL_MOVIE_FILE", "_VRL_MOVIE_FILENAME"}) {
        SCOPED_TRACE(target);
        std::string made;
        ASSERT_TRUE(writeMovieFile(clipboard, target, &made)) << mvGetErrorStr(mvGetErrno());
        expectOwnFile(made);
        MVid movie = openMovie(made);
        ASSERT_NE(movie, 0u);
        EXPECT_EQ(mvGetFileFormat(movie), MV_FORMAT_MAKER_3);
        EXPECT_EQ(imageFrames(movie), imageFrames(clipboard));
        mvDestroyMovie(movie);
    }
}

TEST_F(ClipboardFilesTest, AudioTargetsHoldTheSamples)
{
    std::vector<unsigned char> want = audioSamples(clipboard);
    // Ten of fifteen frame times at 22050 two-byte samples a second: 29400 bytes.
    ASSERT_EQ(want.size(), 22050u * 2 * 10 / 15);
    const char* targets[] = {"WAVE_FILE", "AIFF_FILE", "AIFF_C_FILE", "NEXT_FILE", "SD2_FILE",
                             "VRL_AUDIO_FILE", "_VRL_AUDIO_FILENAME"};
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        std::string name;
        ASSERT_TRUE(writeAudioFile(clipboard, target, &name));
        expectOwnFile(name);
        // ffmpeg reads all but SD2; libsndfile's reader through ours for that.
        if (std::string(target) != "SD2_FILE") {
            // Decoding to big-endian samples removes the byte order of each format, so one
            // expected vector serves them all.
            EXPECT_TRUE(decoded(name, true, temp.file("a.pcm")) == want);
        } else {
            // The SD2 case looks for a companion beside the file, named "._" plus the file's own
            // name.
            EXPECT_TRUE(fs::exists(fs::path(name).parent_path() /
                                   ("._" + fs::path(name).filename().string())));
        }
    }
}

// The client pointer is the vector given to setAudioPassHook, which must outlive the writes.
void logPass(int frames, void* client) { static_cast<std::vector<int>*>(client)->push_back(frames); }

// 2.5 s at 22050 samples a second is 55125 frames: two full passes of 22050 and a last one of
// 11025.
TEST_F(ClipboardFilesTest, SoundRendersASecondAtATime)
{
    std::string made = temp.file("tone.mov");
    ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "sine=frequency=300:sample_rate=22050", "-t", "2.5",
                           "-c:a", "pcm_s16be", made}));
    MVid movie = openMovie(made);
    ASSERT_NE(movie, 0u);
    std::vector<int> passes;
    setAudioPassHook(logPass, &passes);
    std::string name;
    ASSERT_TRUE(writeAudioFile(movie, "WAVE_FILE", &name));
    EXPECT_EQ(passes, (std::vector<int>{22050, 22050, 11025}));
    EXPECT_TRUE(decoded(name, true, temp.file("t.pcm")) == audioSamples(movie));
    // A frame save that fails (no picture) delivers nothing and leaves no file.
    std::string image;
    EXPECT_FALSE(writeImageFile(movie, "TIFF_FILE", &image));
    EXPECT_TRUE(image.empty());
    // Each comparison adds 0 or 1. The private prefix also begins with mvapp_, so the clipboard
    // movie's file has to be excluded explicitly; tone.mov does not match at all.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(temp.path()))
        files += entry.path().filename().string().rfind("mvapp_", 0) == 0 &&
                 entry.path().filename().string().rfind("mvapp_priv_", 0) != 0;
    EXPECT_EQ(files, 1);  // the WAVE file only
    mvDestroyMovie(movie);
}

// Each writer accepts its own kind of target: a movie name is refused for sound and a sound name
// for a movie. A movie without the needed track and the movie id 0 are refused as well.
TEST_F(ClipboardFilesTest, RefusalsDeliverNoFile)
{
    MVid picture = openMovie(sourceMoviePath(false));
    ASSERT_NE(picture, 0u);
    std::string name;
    EXPECT_FALSE(writeAudioFile(picture, "WAVE_FILE", &name));  // no audio track
    EXPECT_FALSE(writeAudioFile(clipboard, "APPLE_QUICKTIME_FILE", &name));
    EXPECT_FALSE(writeMovieFile(clipboard, "WAVE_FILE", &name));
    EXPECT_FALSE(writeImageFile(clipboard, "BMP_FILE", &name));
    EXPECT_FALSE(writeMovieFile(0, "APPLE_QUICKTIME_FILE", &name));
    mvDestroyMovie(picture);
    // Only the clipboard movie's own file is in the folder.
    int files = 0;
    // Everything but the private file counts, whatever its name, so a stray partial file fails the
    // test too.
    for (const auto& entry : fs::directory_iterator(temp.path()))
        files += entry.path().filename().string().rfind("mvapp_priv_", 0) != 0;
    EXPECT_EQ(files, 0);
}

TEST_F(ClipboardFilesTest, TemporaryFilesAreNewAndPrivate)
{
    std::string a = createTempFile("mvapp_"), b = createTempFile("mvapp_");
    EXPECT_NE(a, b);
    expectOwnFile(a);
    // The file already exists, empty, when its name is returned, which reserves the name for the
    // caller.
    EXPECT_EQ(fs::file_size(a), 0u);
    // A missing folder gives an empty name; no other folder is tried in its place.
    setenv("TMPDIR", temp.file("missing").c_str(), 1);
    EXPECT_EQ(createTempFile("mvapp_"), "");
}

TEST(ClipboardMovieTest, NumbersMapToMoviesUntilForgotten)
{
    // This movie id needs more than 32 bits, so the number handed out cannot be the id itself and
    // has to be looked up.
    uint32_t a = registerClipboardMovie(0x123456789abcULL);
    uint32_t b = registerClipboardMovie(42);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(converterMovieOf(nullptr, &a), 0x123456789abcULL);
    EXPECT_EQ(converterMovieOf(nullptr, &b), 42u);
    forgetClipboardMovie(a);
    // Once forgotten, a number yields 0, the same answer as a number never registered or a null
    // pointer.
    EXPECT_EQ(converterMovieOf(nullptr, &a), 0u);
    uint32_t unknown = 0xfffffff0u;
    EXPECT_EQ(converterMovieOf(nullptr, &unknown), 0u);
    EXPECT_EQ(converterMovieOf(nullptr, nullptr), 0u);
    // The registrations belong to no fixture, so the test removes its second one itself.
    forgetClipboardMovie(b);
}

}  // namespace
