// The player's clipboard between two processes: this test owns
// "CLIPBOARD" with a clipboard movie (data shared from a selection of an
// ffmpeg-made movie); a spawned requestor asks for "TARGETS" and each
// conversion and gets names of new private files holding the movie.
#include <gtest/gtest.h>

#include <Xm/Xm.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tiffio.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SourceMovie.h"
#include "VkTestSupport.h"
#include "Vk/VkCutPaste.h"
#include "Vk/VkMsgApp.h"
#include "Vk/VkSimpleWindow.h"
#include "kinetrope/clipboard/ClipboardConverters.h"
#include "kinetrope/clipboard/ClipboardMovie.h"
#include "kinetrope/clipboard/TempFile.h"
#include "kinetrope/moviecopy/MovieCopy.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVtime.h"
#include "movie/api/MVtracks.h"
#include "tests/movie/storage/TempDir.h"
#include "tests/support/ExternalTool.h"

// Runs both ends of a selection for real: the test process owns it and a child process asks for
// it. The fixture makes the window, the cut-and-paste object and its converters; own() fills a
// clipboard movie, registers it and takes the selection. request() then starts the child and keeps
// the event loop turning until the child is gone, so that its questions can be answered meanwhile.
// The tests compare the printed lines and open the files they name, so own() has to come before
// request().
extern char** environ;

namespace {

namespace fs = std::filesystem;

// With picture and sound in the movie, each of these must be offered and answered with a file
// name. kPrivateMovieTarget stays out of the list because its answer is checked differently.
const char* const kAllTargets[] = {
    "APPLE_QUICKTIME_FILE", "VRL_MOVIE_FILE", "_VRL_MOVIE_FILENAME", "AIFF_FILE", "AIFF_C_FILE",
    "NEXT_FILE", "SD2_FILE", "WAVE_FILE", "VRL_AUDIO_FILE", "_VRL_AUDIO_FILENAME",
    "VRL_RGBIMAGE_FILE", "_VRL_RGB_IMAGE_FILENAME", "GIF_89_FILE", "TIFF_FILE", "JFIF_FILE"};

// Runs the requestor for the targets while this process serves the
// clipboard; its lines by target.
std::map<std::string, std::string> request(const std::vector<std::string>& targets)
{
    int out[2];
    if (pipe(out) != 0) return {};
    std::vector<std::string> args = {ORELANE_REQUESTOR};
    args.insert(args.end(), targets.begin(), targets.end());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must be complete here and stay unchanged until
    // the spawn.
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child now holds the only write end, so read() reports the end of the pipe once it exits.
    // With our copy open the n == 0 below would never come.
    close(out[1]);
    std::map<std::string, std::string> lines;
    if (started != 0) {
        close(out[0]);
        return lines;
    }
    // A blocking read would stop the event loop while the child waits for an answer from this very
    // process.
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    std::string text;
    bool exited = false;
    runUntil(
        [&] {
            char buf[4096];
            ssize_t n;
            while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
            int status = 0;
            // Once the child is reaped its pid is no longer ours to wait for, so exited stays true
            // and stops further calls.
            if (!exited && waitpid(pid, &status, WNOHANG) == pid) exited = true;
            // After the read loop n is -1 while the pipe is just empty and 0 at its end. Asking
            // for both keeps output written right before the exit from being lost.
            return exited && n == 0;
        },
        120000);
    close(out[0]);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t space = line.find(' ');
        // Splits at the first space only: "TIFF_FILE 7 /tmp/x" gives the key "TIFF_FILE" and the
        // value "7 /tmp/x", and a refusal leaves the value "none".
        lines[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    return lines;
}

class ClipboardSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApp();
        ASSERT_FALSE(sourceMoviePath().empty());
        ASSERT_FALSE(sourceMoviePath(false).empty());
        // Set before any temporary file is made, because the first test expects the converted
        // files directly in this directory.
        setenv("TMPDIR", temp.path().c_str(), 1);
        window = new VkSimpleWindow("clipboardWindow");
        XtVaSetValues(window->baseWidget(), XmNwidth, 200, XmNheight, 100, nullptr);
        window->show();
        ASSERT_TRUE(runUntil([&] { return isViewable(window->baseWidget()); }));
        cutPaste = new VkCutPaste(window->baseWidget());
        registerTessalyConverters(XtDisplay(window->baseWidget()), cutPaste);
    }
    void TearDown() override
    {
        // Goes before the window, whose widget it was built on. The movies follow, and the checks
        // for 0 cover a test that stopped before own() had opened them.
        delete cutPaste;
        delete window;
        if (clipboard) mvDestroyMovie(clipboard);
        if (source) mvDestroyMovie(source);
        unsetenv("TMPDIR");
    }
    // Frames 5 to 14 of the source, shared into a new clipboard movie, on
    // the clipboard.
    void own(bool withSound)
    {
        source = openMovie(sourceMoviePath(withSound));
        ASSERT_NE(source, 0u);
        clipboard = createEmptyMovieFile(createTempFile("mvapp_priv_").c_str(), MV_FORMAT_QT);
        ASSERT_NE(clipboard, 0u);
        std::vector<TrackCopySpec> records(static_cast<size_t>(mvGetNumTracks(source)),
                                           TrackCopySpec{1, 0, 5, 10, 15});
        // One pointer for each track of the source. records already has its final size, so the
        // addresses remain valid during the copy.
        std::vector<TrackCopySpec*> pointers;
        for (TrackCopySpec& r : records) pointers.push_back(&r);
        ASSERT_EQ(copyTracksToMovie(clipboard, source, pointers.data(), 1), 0);
        number = registerClipboardMovie(clipboard);
        ASSERT_TRUE(cutPaste->own(&number));
        // The server knows the owner before a requestor started now asks.
        XSync(XtDisplay(window->baseWidget()), False);
    }

    TempDir temp;
    VkSimpleWindow* window = nullptr;
    VkCutPaste* cutPaste = nullptr;
    MVid source = 0, clipboard = 0;
    // Set by own() to what registerClipboardMovie() returned; the owner is given its address, and
    // a test can later forget the movie by it.
    uint32_t number = 0;
};

TEST_F(ClipboardSelectionTest, RequestorGetsEveryTargetAsAPrivateFile)
{
    own(true);
    std::vector<std::string> asked = {"TARGETS", kPrivateMovieTarget};
    asked.insert(asked.end(), std::begin(kAllTargets), std::end(kAllTargets));
    auto got = request(asked);
    std::string offered = got["TARGETS"];
    for (const char* target : kAllTargets) EXPECT_NE(offered.find(target), std::string::npos) << target;
    EXPECT_NE(offered.find(kPrivateMovieTarget), std::string::npos);
    // Only the item count is looked at: 4, as many as a uint32_t like number has bytes.
    EXPECT_EQ(got[kPrivateMovieTarget].substr(0, 2), "4 ");
    for (const char* target : kAllTargets) {
        SCOPED_TRACE(target);
        std::istringstream line(got[target]);
        size_t length = 0;
        std::string name;
        line >> length >> name;
        // For a refused target the line is "none": reading the length fails, name stays empty and
        // the test ends here instead of checking a file that doesn't exist.
        ASSERT_FALSE(name.empty());
        // The count takes in the ending zero that the requestor strips before printing, so a name
        // of 20 characters is reported as 21.
        EXPECT_EQ(length, name.size() + 1);
        EXPECT_EQ(fs::path(name).parent_path(), fs::path(temp.path()));
        // rfind() from position 0 can match only at the very start, which makes this a prefix
        // check.
        EXPECT_EQ(fs::path(name).filename().string().rfind("mvapp_", 0), 0u);
        struct stat st {};
        ASSERT_EQ(stat(name.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_GT(st.st_size, 0);
    }
    // The QuickTime file holds the selection's ten frames for ffmpeg.
    std::istringstream qt(got["APPLE_QUICKTIME_FILE"]);
    size_t length;
    std::string name;
    qt >> length >> name;
    std::string raw = temp.file("qt.rgb");
    ASSERT_TRUE(runFfmpeg({"-i", name, "-an", "-f", "rawvideo", "-pix_fmt", "rgb24", raw}));
    // Raw rgb24 has no headers, so the size gives the frame count: 64 * 48 * 3 is 9216 bytes a
    // frame and 92160 for ten.
    EXPECT_EQ(fs::file_size(raw), 10u * 64 * 48 * 3);
    // The TIFF is LZW-compressed.
    std::istringstream tiffLine(got["TIFF_FILE"]);
    tiffLine >> length >> name;
    TIFF* tif = TIFFOpen(name.c_str(), "r");
    ASSERT_NE(tif, nullptr);
    uint16_t compression = 0;
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFClose(tif);
    EXPECT_EQ(compression, 5);
}

TEST_F(ClipboardSelectionTest, ImageOnlyMovieOffersNoSound)
{
    // The source without sound is used, so refusing "WAVE_FILE" while serving "TIFF_FILE" shows
    // that the offer follows the movie's tracks.
    own(false);
    auto got = request({"TARGETS", "WAVE_FILE", "TIFF_FILE"});
    std::string offered = got["TARGETS"];
    EXPECT_EQ(offered.find("WAVE_FILE"), std::string::npos);
    EXPECT_EQ(offered.find("AIFF_FILE"), std::string::npos);
    EXPECT_NE(offered.find("TIFF_FILE"), std::string::npos);
    EXPECT_EQ(got["WAVE_FILE"], "none");
    EXPECT_NE(got["TIFF_FILE"], "none");
    // A forgotten number converts nothing.
    forgetClipboardMovie(number);
    got = request({"TIFF_FILE"});
    EXPECT_EQ(got["TIFF_FILE"], "none");
}

TEST(IconDataTest, AbsolutePathsOneALine)
{
    // sizeof counts two zero bytes, the written one and the literal's own, and neither may end up
    // in "/f" or make another entry. The relative name and the empty line are dropped, and the
    // carriage return is cut from "/c d/e.wav".
    const char data[] = "/a/b.mov\nrelative\n/c d/e.wav\r\n\n/f\0";
    auto names = VkIconDataToFileNames(data, sizeof data);
    EXPECT_EQ(names, (std::vector<std::string>{"/a/b.mov", "/c d/e.wav", "/f"}));
    EXPECT_TRUE(VkIconDataToFileNames(nullptr, 4).empty());
}

}  // namespace
