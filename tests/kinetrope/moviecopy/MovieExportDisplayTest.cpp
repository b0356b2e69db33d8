// With an application and a display: file copies with the progress dialog
// (its updates, an interrupt clicked through XTest), error posts from
// resources, single frames saved in each image format against the rendered
// picture, and exports into directories and movies.
#include <gtest/gtest.h>

#include <Xm/Xm.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/FrameCompare.h"
#include "MadeMovies.h"
#include "SourceMovie.h"
#include "VkTestSupport.h"
#include "Vk/VkApp.h"
#include "Vk/VkErrorDialog.h"
#include "Vk/VkMsgApp.h"
#include "Vk/VkProgressDialog.h"
#include "Vk/VkSimpleWindow.h"
#include "kinetrope/moviecopy/BusyScope.h"
#include "kinetrope/moviecopy/ErrorPost.h"
#include "kinetrope/moviecopy/FileCopy.h"
#include "kinetrope/moviecopy/FrameSave.h"
#include "kinetrope/moviecopy/MovieExport.h"
#include "movie/api/MVedits.h"
#include "movie/api/MVerrors.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVrender.h"
#include "movie/api/MVtime.h"
#include "movie/api/MVtracks.h"
#include "platform/mediaparams/AudioParams.h"
#include "platform/mediaparams/ImageParams.h"
#include "tests/movie/storage/TempDir.h"
#include "tests/support/ExternalTool.h"

namespace {

namespace fs = std::filesystem;

// The window is made by the first test that runs and is then shared by all of them, while the
// temporary folder is new for each test.
class MovieExportDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApp();
        if (!window) {
            window = new VkSimpleWindow("exportWindow");
            XtVaSetValues(window->baseWidget(), XmNwidth, 300, XmNheight, 200, nullptr);
            window->show();
        }
        // Mapping a window is asynchronous, so events are processed until it is really on the
        // screen. Tests that click need a display that has settled.
        ASSERT_TRUE(runUntil([&] { return isViewable(window->baseWidget()); }));
        ASSERT_FALSE(sourceMoviePath().empty());
    }
    // The hook outlives the test that set it, and its client pointer may lead to a local BlockLog.
    // Clearing it here covers tests that end early on a failed assertion too.
    void TearDown() override { setCopyFileBlockHook(nullptr, nullptr); }

    static VkSimpleWindow* window;
    TempDir temp;
};

VkSimpleWindow* MovieExportDisplayTest::window = nullptr;

std::string bytesOf(size_t size)
{
    std::string data(size, '\0');
    // The first term alone repeats every 256 bytes as a char. The second changes the pattern every
    // 4099 bytes, so a block written twice or in the wrong place is seen.
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 7 + i / 4099);
    return data;
}

std::string contents(const std::string& path)
{
    // A file that cannot be opened gives an empty string, so a comparison with text that is not
    // empty also shows that the file exists.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Filled by logBlock through the hook's client pointer, with one entry in each list for every
// block. It has to stay alive as long as the hook is set.
struct BlockLog {
    std::vector<int> percents;  // the dialog's percentage after each block
    std::vector<bool> shown;
};

void logBlock(long long, void* client)
{
    // This runs inside copyFile, after a block has been written. It is the only moment at which
    // the test can see the dialog, because the dialog is down again once the copy returns.
    auto* log = static_cast<BlockLog*>(client);
    log->percents.push_back(getTheProgressDialog()->percentDone());
    log->shown.push_back(getTheProgressDialog()->isPosted());
}

TEST_F(MovieExportDisplayTest, LargeCopiesShowTheirProgress)
{
    // Blocks are 16384 bytes. 100 KiB makes 6.25 of them, so seven calls with the last block
    // short, and 1 MiB makes exactly 64. The size from which the dialog appears lies somewhere
    // between the two.
    struct Case {
        size_t size;
        bool dialog;
        size_t blocks;
    } cases[] = {{100 * 1024, false, 7}, {1024 * 1024, true, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::string data = bytesOf(c.size);
        // Both cases use the same names, so the second copy also replaces the file left by the
        // first.
        std::string source = temp.file("big"), dest = temp.file("copy");
        std::ofstream(source, std::ios::binary) << data;
        BlockLog log;
        setCopyFileBlockHook(logBlock, &log);
        ASSERT_EQ(copyFile(source.c_str(), dest.c_str()), 0);
        EXPECT_EQ(contents(dest), data);
        // The number of entries is asserted, not just expected, because the loops below index the
        // list by block.
        ASSERT_EQ(log.percents.size(), c.blocks);
        for (size_t i = 0; i < log.shown.size(); ++i) EXPECT_EQ(log.shown[i], c.dialog) << i;
        // The percentage is cut, not rounded: the first of 64 blocks gives 1.56 and so 1, the 32nd
        // gives 50 and the last 100. It is checked only where the dialog was up.
        if (c.dialog) {
            for (size_t i = 0; i < c.blocks; ++i)
                EXPECT_EQ(log.percents[i], static_cast<int>(100 * (i + 1) / 64)) << i;
        }
        EXPECT_FALSE(getTheProgressDialog()->isPosted());
        EXPECT_EQ(theApplication->busyCount(), 0);
    }
}

void clickInterrupt(long long copied, void*)
{
    // The hook is called for every block with the running total, and this total occurs just once
    // in a copy.
    if (copied != 16384) return;  // once, after the first block
    VkProgressDialog* dialog = getTheProgressDialog();
    // The copy stands still while this waits, since the hook runs in its loop. The button may not
    // exist yet or may not be on the screen, and a click sent too early would miss it.
    ASSERT_TRUE(runUntil([&] { return dialog->interruptButton() && isViewable(dialog->interruptButton()); }));
    clickWidget(dialog->interruptButton());
    // The click arrives as an event. Without this wait the remaining blocks could be copied before
    // the dialog had noticed it, and the copy would end in success.
    ASSERT_TRUE(runUntil([&] { return dialog->wasInterrupted() == True; }));
}

TEST_F(MovieExportDisplayTest, InterruptedCopyAnswersFailureAndLeavesNoFile)
{
    std::string source = temp.file("big"), dest = temp.file("copy");
    std::ofstream(source, std::ios::binary) << bytesOf(1024 * 1024);
    setCopyFileBlockHook(clickInterrupt, nullptr);
    EXPECT_EQ(copyFile(source.c_str(), dest.c_str()), -1);
    EXPECT_FALSE(fs::exists(dest));
    EXPECT_EQ(theApplication->busyCount(), 0);
    EXPECT_FALSE(getTheProgressDialog()->isPosted());
    // A file the copy would have replaced stays as it was, with nothing beside it.
    std::ofstream(dest, std::ios::binary) << "older movie";
    // The hook is still set, so this second copy is interrupted after its first block as well.
    EXPECT_EQ(copyFile(source.c_str(), dest.c_str()), -1);
    EXPECT_EQ(contents(dest), "older movie");
    // Only the source and the older destination may be left. A temporary file that was not removed
    // would make three.
    int files = 0;
    for (const auto& e : fs::directory_iterator(temp.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 2);
}

TEST_F(MovieExportDisplayTest, ErrorPostsFillDetailsWithoutFormats)
{
    XrmDatabase db = XtDatabase(testApp()->display());
    // The leading asterisk is a loose binding, so the entry is found whatever application or
    // dialog name comes before it.
    XrmPutLineResource(&db, "*exportFailedMessage: Export of %s failed: %s");
    XrmPutLineResource(&db, "*rawPercentMessage: %d frames, %n written, 100%% of %s");
    const char* one[] = {nullptr};
    const char* two[] = {"clip.mov", "disk full"};
    const char* four[] = {"a", "b", "c", "d"};
    const char* detail[] = {"x.mov"};
    // A resource wins over the fallback, and a null text becomes "Unknown Error". Four texts are
    // more than are filled in, so that message stays as written. In the last case only %s is
    // replaced and %% becomes one percent sign, while %d and %n stay as plain text: the message
    // never reaches a printf that would look for arguments to them.
    struct Case {
        const char* resource;
        const char* fallback;
        int count;
        const char** texts;
        const char* expected;
    } cases[] = {
        {"noSuchResource", "Cannot open %s", 1, one, "Cannot open Unknown Error"},
        {"exportFailedMessage", "unused", 2, two, "Export of clip.mov failed: disk full"},
        {"noSuchResource", "Four: %s %s", 4, four, "Four: %s %s"},
        {"rawPercentMessage", nullptr, 1, detail, "%d frames, %n written, 100% of x.mov"},
    };
    VkErrorDialog* dialog = getTheErrorDialog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        postErrorWithExtraText(dialog, c.resource, c.fallback, c.count, c.texts);
        EXPECT_STREQ(dialog->lastMessage(), c.expected);
        dialog->unpost();
    }
    // Neither a resource nor a fallback: nothing is posted.
    postErrorWithExtraText(dialog, "noSuchResource", nullptr, 0, nullptr);
    // The message is still the one from the last case, which shows that the call returned before
    // touching the dialog.
    EXPECT_STREQ(dialog->lastMessage(), "%d frames, %n written, 100% of x.mov");
    EXPECT_FALSE(dialog->isPosted());
}

// The movie's picture at a frame as RGB, top row first, rendered here.
std::vector<unsigned char> renderedRgb(MVid movie, int frame, int width, int height)
{
    DMparams* p = nullptr;
    dmParamsCreate(&p);
    dmSetImageDefaults(p, width, height, DM_PACKING_RGBX);
    // Rows are asked for from the top because the decoded files are compared byte for byte, and
    // ffmpeg writes raw pictures from the top row down.
    dmParamsSetEnum(p, DM_IMAGE_ORIENTATION, DM_TOP_TO_BOTTOM);
    std::vector<unsigned char> abgr(static_cast<size_t>(width) * height * 4);
    // The frame number is passed as a time at 15 units a second, so it names a frame only for
    // movies at that rate, which the movies made here have.
    EXPECT_EQ(mvRenderMovieToImageBuffer(movie, frame, 15, abgr.data(), p), 0);
    dmParamsDestroy(p);
    std::vector<unsigned char> rgb;
    // Red is the last of the four bytes in memory and the unused one the first. Taking bytes 3, 2
    // and 1 gives the rgb24 order that ffmpeg produces.
    for (size_t i = 0; i < abgr.size(); i += 4) rgb.insert(rgb.end(), {abgr[i + 3], abgr[i + 2], abgr[i + 1]});
    return rgb;
}

std::vector<unsigned char> decodeImage(const std::string& path, const std::string& out,
                                       const char* demuxer = nullptr)
{
    std::vector<std::string> args;
    // To ffmpeg an -f placed before -i names the format of the input, while the later one names
    // that of the output. The order of these insertions therefore matters.
    if (demuxer) args.insert(args.end(), {"-f", demuxer});
    // Exact colour conversion: JFIF holds full-resolution YCbCr.
    args.insert(args.end(), {"-i", path, "-sws_flags", "accurate_rnd+full_chroma_int+bitexact", "-f",
                             "rawvideo", "-pix_fmt", "rgb24", out});
    // A failed run gives an empty list, which the callers notice when they compare it with the
    // picture they expect.
    if (!runFfmpeg(args)) return {};
    std::ifstream in(out, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

TEST_F(MovieExportDisplayTest, SavedFramesEqualTheRenderedPicture)
{
    // A picture of photographic smoothness, as JFIF is meant for.
    std::string smooth = temp.file("smooth.mov");
    ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "gradients=size=64x48:rate=15:speed=0.05", "-t", "1",
                           "-c:v", "qtrle", smooth}));
    MVid movie = openMovie(smooth);
    ASSERT_NE(movie, 0u);
    // A view smaller than the picture and away from the origin. Saving has to produce the full 64
    // by 48 picture and still hand back this view, so one that was reset or left at full size is
    // noticed.
    MVrect view{3, 4, 20, 30};
    mvSetMovieRect(movie, view);
    // The format name decides what is written, not the file name: "frame.any" is still read as a
    // PPM. A value of 99 is a mark for comparing every byte and not a threshold in decibels. GIF
    // holds at most 256 colours in a picture, hence its low limit.
    struct Case {
        const char* format;
        const char* leaf;
        const char* demuxer;  // how ffmpeg must read it
        double minPsnr;       // 99: exact
    } cases[] = {
        {"VRL_RGBIMAGE_FILE", "frame.rgb", "ppm_pipe", 99.0},
        {"_VRL_RGB_IMAGE_FILENAME", "frame.any", "ppm_pipe", 99.0},
        {"TIFF_FILE", "frame.tiff", nullptr, 99.0},
        {"JFIF_FILE", "frame.jpg", nullptr, 40.0},
        {"GIF_89_FILE", "frame.gif", nullptr, 20.0},  // the test pattern has many colours
    };
    std::vector<unsigned char> want = renderedRgb(movie, 7, 64, 48);
    // Set once more after the reference was rendered, so that the first save starts from the same
    // view as the others.
    mvSetMovieRect(movie, view);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        std::string path = temp.file(c.leaf);
        ASSERT_EQ(saveFrameFromMovieAsFile(path.c_str(), c.format, movie, 7, 15), 1);
        std::vector<unsigned char> got = decodeImage(path, temp.file("decoded.rgb"), c.demuxer);
        // 64 * 48 * 3 = 9216 bytes are expected. Equal sizes are needed before the two pictures
        // can be compared, and an empty list from a failed decoding stops here.
        ASSERT_EQ(got.size(), want.size());
        if (c.minPsnr >= 99.0) {
            EXPECT_EQ(got, want);
        } else {
            EXPECT_GE(framecompare::psnrOfBytes(got, want), c.minPsnr);
        }
        // Checked after every format, since a view left changed by one save would also falsify the
        // cases that follow.
        MVrect after{};
        mvGetMovieRect(movie, &after);
        EXPECT_EQ(std::vector<int>({after.x0, after.y0, after.x1, after.y1}),
                  std::vector<int>({3, 4, 20, 30}));
    }
    // Failures: an unknown name makes no file; an unwritable path restores the view too.
    EXPECT_EQ(saveFrameFromMovieAsFile(temp.file("x.bmp").c_str(), "BMP_FILE", movie, 0, 15), 0);
    EXPECT_FALSE(fs::exists(temp.file("x.bmp")));
    EXPECT_EQ(saveFrameFromMovieAsFile(temp.file("no/dir.tiff").c_str(), "TIFF_FILE", movie, 0, 15), 0);
    MVrect after{};
    mvGetMovieRect(movie, &after);
    EXPECT_EQ(after.x1, 20);
    mvDestroyMovie(movie);
}

// A single colour fits into the palette of a GIF, so here the picture has to come back exactly,
// where the gradient in the test before could only come close.
TEST_F(MovieExportDisplayTest, FewColoursSaveAsAnExactGif)
{
    TempDir own;
    std::string name = own.file("flat.mov");
    ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "color=c=0x3366cc:size=64x48:rate=15", "-t", "1",
                           "-c:v", "qtrle", name}));
    MVid movie = openMovie(name);
    ASSERT_NE(movie, 0u);
    std::string path = own.file("flat.gif");
    ASSERT_EQ(saveFrameFromMovieAsFile(path.c_str(), "GIF_89_FILE", movie, 0, 15), 1);
    EXPECT_EQ(decodeImage(path, own.file("d.rgb")), renderedRgb(movie, 0, 64, 48));
    mvDestroyMovie(movie);
}

// Export records: the image track (with the format name as compression)
// and, optionally, the sound.
struct ExportRecords {
    // The pointers lead to members of this same object, so it must not be copied or moved while
    // they are in use. The members are declared further down but are initialized before this body
    // runs.
    explicit ExportRecords(const char* compression, double rate = 15.0, bool sound = false)
    {
        dmParamsCreate(&image.trackParams);
        dmSetImageDefaults(image.trackParams, 64, 48, DM_PACKING_RGBX);
        dmParamsSetFloat(image.trackParams, DM_IMAGE_RATE, rate);
        dmParamsSetString(image.trackParams, DM_IMAGE_COMPRESSION, compression);
        image.medium = DM_IMAGE;
        pointers.push_back(&image);
        if (sound) {
            dmParamsCreate(&audio.trackParams);
            dmSetAudioDefaults(audio.trackParams, 16, 22050.0, 1);
            audio.medium = DM_AUDIO;
            pointers.push_back(&audio);
        }
    }
    ~ExportRecords()
    {
        dmParamsDestroy(image.trackParams);
        // Without sound the audio record keeps the null it got from its empty braces, and there is
        // nothing to destroy. The lists stay with this object: an export must not destroy them.
        if (audio.trackParams) dmParamsDestroy(audio.trackParams);
    }
    TrackExportSpec image{}, audio{};
    std::vector<TrackExportSpec*> pointers;
};

TEST_F(MovieExportDisplayTest, DirectoryExportNumbersFramesToTheCountsWidth)
{
    std::string longer = temp.file("longer.mov");
    // 17 seconds at 15 frames make 255 frames, enough for the export of 250 below.
    ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=32x24:rate=15", "-t", "17", "-c:v",
                           "mjpeg", longer}));
    MVid movie = openMovie(longer);
    ASSERT_NE(movie, 0u);
    // The number of digits follows the count: nine frames need one digit, 250 need three, so the
    // first of them is 000. Equal widths keep the files in frame order when they are sorted by
    // name. The end is exclusive, so 250 itself is not written.
    struct Case {
        int64_t end;
        const char* first;
        const char* last;
        const char* beyond;
    } cases[] = {{9, "0.rgb", "8.rgb", "9.rgb"}, {250, "000.rgb", "249.rgb", "250.rgb"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        std::string dir = temp.file("frames" + std::to_string(c.end));
        ExportRecords records("VRL_RGBIMAGE_FILE");
        ASSERT_EQ(exportMovieToDirectory(dir.c_str(), movie, records.pointers.data(), 1, 0, c.end, 15),
                  0);
        EXPECT_TRUE(fs::exists(dir + "/" + c.first));
        EXPECT_TRUE(fs::exists(dir + "/" + c.last));
        EXPECT_FALSE(fs::exists(dir + "/" + c.beyond));
        // The exact number of entries shows that no frame is missing between the first and the
        // last, and that nothing else was left in the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), c.end);
        // The export makes the folder itself, with all rights for the owner and none for others.
        EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
    }
    // Refusals: an empty path, a file in the way, no format name.
    ExportRecords records("VRL_RGBIMAGE_FILE");
    EXPECT_EQ(exportMovieToDirectory("", movie, records.pointers.data(), 1, 0, 3, 15), -1);
    std::ofstream(temp.file("plain")) << "x";
    EXPECT_EQ(exportMovieToDirectory(temp.file("plain").c_str(), movie, records.pointers.data(), 1, 0,
                                     3, 15),
              -1);
    // The same list is used again with another format name. This replaces the earlier value, and
    // the suffix of the files changes with it.
    dmParamsSetString(records.image.trackParams, DM_IMAGE_COMPRESSION, "TIFF_FILE");
    ASSERT_EQ(exportMovieToDirectory(temp.file("tiffs").c_str(), movie, records.pointers.data(), 1, 0,
                                     2, 15),
              0);
    EXPECT_TRUE(fs::exists(temp.file("tiffs/0.tiff")));
    EXPECT_EQ(theApplication->busyCount(), 0);
    mvDestroyMovie(movie);
}

TEST_F(MovieExportDisplayTest, BlackFramesBecomeGapsInQuickTimeOnly)
{
    std::string black = makeMovie(temp.file("black.mv"), {ImageTrack{64, 48, nullptr, 0, 1100, 15.0, 4}});
    ASSERT_FALSE(black.empty()) << mvGetErrorStr(mvGetErrno());
    MVid movie = openMovie(black);
    ASSERT_NE(movie, 0u);
    // QuickTime can leave a stretch of a track empty, so none of the four black frames is stored
    // there. The other format stores all four.
    struct Case {
        int format;
        int storedFrames;
    } cases[] = {{MV_FORMAT_QT, 0}, {MV_FORMAT_MAKER_3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        DMparams* params = nullptr;
        dmParamsCreate(&params);
        mvSetMovieDefaults(params, c.format);
        MVid out = 0;
        ASSERT_EQ(mvCreateDummy(params, nullptr, &out), 0);
        dmParamsDestroy(params);
        // New records for each format, because the export writes its results into them, such as
        // the track it made.
        ExportRecords records(DM_IMAGE_UNCOMPRESSED);
        ASSERT_EQ(exportMovieToMovie(out, movie, records.pointers.data(), 1, 0, 4, 15), 0)
            << mvGetErrorStr(mvGetErrno());
        // Both are working storage of the export, and null here means that no pointer to it is
        // left in the caller's record.
        EXPECT_EQ(records.image.buffer, nullptr);
        EXPECT_EQ(records.image.dataParams, nullptr);
        ASSERT_NE(records.image.track, 0u);
        EXPECT_EQ(mvGetTrackNumDataIndex(records.image.track), c.storedFrames);
        // The duration is four frames in both formats, so leaving out the black frames must not
        // shorten the track.
        EXPECT_EQ(mvGetTrackDuration(records.image.track, 15), 4);
        mvDestroyMovie(out);
    }
    mvDestroyMovie(movie);
}

TEST_F(MovieExportDisplayTest, ExportCarriesPicturesAndSound)
{
    MVid movie = openMovie(sourceMoviePath());
    ASSERT_NE(movie, 0u);
    ExportRecords records(DM_IMAGE_UNCOMPRESSED, 15.0, true);
    std::string name = temp.file("export.mov");
    // The range 0 to 15 at 15 units a second is one second. The sound is therefore expected to
    // have 22050 samples, the rate set in its record.
    ASSERT_EQ(exportMovieToFile(name.c_str(), MV_FORMAT_QT, movie, records.pointers.data(), 2, 0, 15, 15),
              0)
        << mvGetErrorStr(mvGetErrno());
    MVid out = openMovie(name);
    ASSERT_NE(out, 0u);
    // Both movies are rendered in the same way and compared exactly, which is possible because the
    // export stores the pictures uncompressed.
    EXPECT_EQ(renderedRgb(out, 9, 64, 48), renderedRgb(movie, 9, 64, 48));
    MVid audio = 0;
    ASSERT_EQ(mvFindTrackByMedium(out, DM_AUDIO, &audio), 0);
    EXPECT_EQ(mvGetTrackLength(audio), 22050);
    mvDestroyMovie(out);
    // A first record that is not an image track fails and leaves no file.
    records.image.medium = DM_AUDIO;
    std::string failed = temp.file("failed.mov");
    EXPECT_EQ(exportMovieToFile(failed.c_str(), MV_FORMAT_QT, movie, records.pointers.data(), 2, 0, 15, 15),
              -1);
    EXPECT_FALSE(fs::exists(failed));
    // Over an existing file, the failure leaves that file's bytes and no
    // temporary file.
    std::ofstream(failed, std::ios::binary) << "old bytes";
    EXPECT_EQ(exportMovieToFile(failed.c_str(), MV_FORMAT_QT, movie, records.pointers.data(), 2, 0, 15, 15),
              -1);
    EXPECT_EQ(contents(failed), "old bytes");
    int files = 0;
    for (const auto& e : fs::directory_iterator(temp.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 2);  // export.mov and failed.mov
    // The failed exports count here too: each of them has to leave the busy state it entered.
    EXPECT_EQ(theApplication->busyCount(), 0);
    mvDestroyMovie(movie);
}

}  // namespace
