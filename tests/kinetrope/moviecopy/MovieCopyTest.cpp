// Track copies between movies and into files (sharing the source's data or
// copying it), the settings they carry, the frame mapping between rates,
// file copies without an application, and the small helpers of the unit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MadeMovies.h"
#include "SourceMovie.h"
#include "Vk/VkPrefText.h"
#include "kinetrope/moviecopy/DirtyRect.h"
#include "kinetrope/moviecopy/FileCopy.h"
#include "kinetrope/moviecopy/MovieCopy.h"
#include "kinetrope/moviecopy/NimbraParams.h"
#include "kinetrope/moviecopy/TypedTime.h"
#include "movie/api/MVerrors.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVrender.h"
#include "movie/api/MVtime.h"
#include "movie/api/MVtracks.h"
#include "platform/mediaparams/ImageParams.h"
#include "tests/movie/storage/TempDir.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FolderContents.h"

namespace {

namespace fs = std::filesystem;

// One spec per track of the movie, each copying start..start+duration.
struct Specs {
    // The copy flag goes into every record: 1 asks for the track, 0 skips it. Start and duration
    // are counted in units of scale, so 22 and 150 at scale 15 mean frame 22 and ten seconds of a
    // movie at 15 frames a second.
    Specs(MVid movie, int64_t start, int64_t duration, int32_t scale, int copy = 1)
    {
        int n = mvGetNumTracks(movie);
        // All records exist before the first pointer is taken. Growing the vector later would move
        // them and leave the pointers dangling, and a copied Specs would still point at the
        // records of the original.
        records.assign(static_cast<size_t>(n), TrackCopySpec{copy, 0, start, duration, scale});
        for (TrackCopySpec& r : records) pointers.push_back(&r);
    }
    // The array carries no length: it has one entry for each track the movie had when this object
    // was built. It belongs to this object, which therefore has to outlive the call that uses it.
    TrackCopySpec** get() { return pointers.data(); }
    std::vector<TrackCopySpec> records;
    std::vector<TrackCopySpec*> pointers;
};

// Each test gets its own opened source movie and its own temporary folder, so a test may change
// the loop mode or the rectangle of the source without undoing it afterwards.
class MovieCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(sourceMoviePath().empty());
        source = openMovie(sourceMoviePath());
        ASSERT_NE(source, 0u) << mvGetErrorStr(mvGetErrno());
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion in SetUp failed, and then source may still be 0.
        if (source) mvDestroyMovie(source);
    }
    int32_t scale() const { return mvGetMovieTimeScale(source); }
    // The duration is asked for in the movie's own time scale, so duration() and scale() together
    // describe the whole movie with no conversion between scales.
    int64_t duration() const { return mvGetMovieDuration(source, scale()); }

    TempDir temp;
    MVid source = 0;
};

TEST_F(MovieCopyTest, NoTrackAskedCopiesTheSettingsOnly)
{
    // These values are set only on the source. A fresh destination answers MV_LOOP_NONE, as the
    // next test shows, so finding the swinging mode later means that it was carried over.
    mvSetLoopMode(source, MV_LOOP_SWINGING);
    mvSetLoopLimit(source, 3);
    mvSetMovieRect(source, MVrect{5, 6, 69, 54});
    MVid dest = createEmptyMovieFile(temp.file("settings.mv").c_str(), MV_FORMAT_MAKER_3);
    ASSERT_NE(dest, 0u);
    // The copy flag 0 skips the tracks whose records stay in place. Together with the null record
    // below, one call covers both ways of leaving a track out.
    Specs specs(source, 0, duration(), scale(), 0);
    specs.pointers[0] = nullptr;  // a null record skips its track too
    EXPECT_EQ(copyTracksToMovie(dest, source, specs.get(), 1), 0);
    EXPECT_EQ(mvGetNumTracks(dest), 0);
    MVrect rect{};
    mvGetMovieRect(dest, &rect);
    // The rectangle lies away from the origin, from 5, 6 to 69, 54, so a copy that kept only the
    // size of 64 by 48 would give 0 and 48 here instead of 5 and 54.
    EXPECT_EQ(rect.x0, 5);
    EXPECT_EQ(rect.y1, 54);
    EXPECT_EQ(mvGetLoopMode(dest), MV_LOOP_SWINGING);
    EXPECT_EQ(mvGetLoopLimit(dest), 3);
    EXPECT_EQ(mvGetMovieTimeScale(dest), scale());
    mvDestroyMovie(dest);
}

TEST_F(MovieCopyTest, DestinationOfAnotherFormatIsRefusedBeforeCopying)
{
    DMparams* params = nullptr;
    dmParamsCreate(&params);
    mvSetMovieDefaults(params, MV_FORMAT_MAKER_1);
    MVid dest = 0;
    ASSERT_EQ(mvCreateDummy(params, nullptr, &dest), 0) << mvGetErrorStr(mvGetErrno());
    dmParamsDestroy(params);
    // Set before the refused call, so that a destination still at MV_LOOP_NONE shows that the
    // format is checked before the settings are carried over, and not just before the tracks are.
    mvSetLoopMode(source, MV_LOOP_CONTINUOUSLY);
    Specs specs(source, 0, duration(), scale());
    EXPECT_EQ(copyTracksToMovie(dest, source, specs.get(), 1), -1);
    EXPECT_EQ(mvGetNumTracks(dest), 0);
    EXPECT_EQ(mvGetLoopMode(dest), MV_LOOP_NONE);
    mvDestroyMovie(dest);
}

TEST_F(MovieCopyTest, FilesHoldTheSamplesWhetherSharedOrCopied)
{
    struct Case {
        int format;
        int share;
        const char* leaf;
    } cases[] = {{MV_FORMAT_MAKER_3, 0, "copied.mv"},
                 {MV_FORMAT_MAKER_3, 1, "shared.mv"},
                 {MV_FORMAT_QT, 1, "shared.mov"},
                 {MV_FORMAT_QT, 0, "copied.mov"}};
    // The source is read once, before any copy, and serves as the reference for all four cases.
    // The two assertions below keep the later comparisons from passing on empty lists.
    auto frames = imageFrames(source);
    auto samples = audioSamples(source);
    ASSERT_EQ(frames.size(), 30u);
    ASSERT_FALSE(samples.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaf);
        std::string name = temp.file(c.leaf);
        Specs specs(source, 0, duration(), scale());
        EXPECT_EQ(copyTracksToFile(name.c_str(), c.format, source, specs.get(), c.share), 0)
            << mvGetErrorStr(mvGetErrno());
        // The file is opened again from disk, so the comparison covers what was really written and
        // not the state of a movie still held in memory.
        MVid copy = openMovie(name);
        ASSERT_NE(copy, 0u) << mvGetErrorStr(mvGetErrno());
        EXPECT_EQ(mvGetFileFormat(copy), c.format);
        EXPECT_EQ(imageFrames(copy), frames);
        EXPECT_EQ(audioSamples(copy), samples);
        mvDestroyMovie(copy);
    }
}

TEST_F(MovieCopyTest, SharingCopiesNoSampleIntoTheDestination)
{
    auto samples = audioSamples(source);
    for (int share : {1, 0}) {
        SCOPED_TRACE(share);
        std::string name = temp.file("share" + std::to_string(share) + ".mov");
        MVid dest = createEmptyMovieFile(name.c_str(), MV_FORMAT_QT);
        ASSERT_NE(dest, 0u);
        Specs specs(source, 0, duration(), scale());
        ASSERT_EQ(copyTracksToMovie(dest, source, specs.get(), share), 0);
        // The size is taken while the destination is still open, before mvDestroyMovie. With
        // sharing nothing has been written by then, so the file still has no bytes.
        uintmax_t size = fs::file_size(name);
        if (share) {
            EXPECT_EQ(size, 0u);
        } else {
            EXPECT_GT(size, samples.size());
        }
        // The samples read back the same in both rounds. In the shared round they cannot come from
        // the destination's file, which was just found empty, so the track has to reach the data
        // of the source.
        EXPECT_EQ(audioSamples(dest), samples);
        mvDestroyMovie(dest);
    }
}

TEST_F(MovieCopyTest, CopiedFileOpensAloneAfterItsSourceIsGone)
{
    std::string own = temp.file("own-source.mov");
    // The test deletes its source later, so it works on a private copy and leaves the movie used
    // by the other tests in place.
    ASSERT_EQ(copyFile(sourceMoviePath().c_str(), own.c_str()), 0);
    MVid movie = openMovie(own);
    ASSERT_NE(movie, 0u);
    std::string name = temp.file("alone.mv");
    Specs specs(movie, 0, mvGetMovieDuration(movie, scale()), scale());
    ASSERT_EQ(copyTracksToFile(name.c_str(), MV_FORMAT_MAKER_3, movie, specs.get(), 0), 0);
    // The reference frames have to be read now, while the movie is open. It is closed and its file
    // unlinked before the copy is opened, so a copy that still referred to the old file could not
    // deliver its pictures.
    auto frames = imageFrames(movie);
    mvDestroyMovie(movie);
    ASSERT_EQ(unlink(own.c_str()), 0);
    MVid copy = openMovie(name);
    ASSERT_NE(copy, 0u) << mvGetErrorStr(mvGetErrno());
    EXPECT_EQ(imageFrames(copy), frames);
    mvDestroyMovie(copy);
}

TEST_F(MovieCopyTest, RangePastTheEndIsShortened)
{
    MVid dest = createEmptyMovieFile(temp.file("tail.mv").c_str(), MV_FORMAT_MAKER_3);
    ASSERT_NE(dest, 0u);
    // From frame 22 for 10 s of a 2 s movie of 30 frames.
    Specs specs(source, 22, 150, 15);
    ASSERT_EQ(copyTracksToMovie(dest, source, specs.get(), 1), 0) << mvGetErrorStr(mvGetErrno());
    MVid image = 0;
    ASSERT_EQ(mvFindTrackByMedium(dest, DM_IMAGE, &image), 0);
    EXPECT_EQ(mvGetTrackLength(image), 8);  // frames 22..29
    auto all = imageFrames(source);
    auto got = imageFrames(dest);
    // The size is asserted before got[7] is read. With 30 frames and a start at 22, 30 - 22 = 8
    // are left; checking both the first and the last of them also catches a range of the right
    // length that is shifted.
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(got[0], all[22]);
    EXPECT_EQ(got[7], all[29]);
    mvDestroyMovie(dest);
}

TEST_F(MovieCopyTest, FailedFileCopiesLeaveNoFile)
{
    Specs specs(source, 0, duration(), scale());
    std::string name = temp.file("refused.mv");
    // A format number that the call does not accept. The records are valid, so the failure comes
    // from the format alone, and no file may appear under the name.
    EXPECT_EQ(copyTracksToFile(name.c_str(), 99, source, specs.get(), 0), -1);
    EXPECT_FALSE(fs::exists(name));
    // The folder "no" was never made, so the file cannot be created even though the format is a
    // valid one.
    EXPECT_EQ(copyTracksToFile(temp.file("no/dir.mv").c_str(), MV_FORMAT_QT, source, specs.get(), 0),
              -1);
    EXPECT_EQ(createEmptyMovieFile(nullptr, MV_FORMAT_QT), 0u);
}

TEST_F(MovieCopyTest, InsertTrackCopyIntoNewAndExistingTracks)
{
    MVid dest = createEmptyMovieFile(temp.file("insert.mv").c_str(), MV_FORMAT_MAKER_3);
    ASSERT_NE(dest, 0u);
    MVid image = 0;
    ASSERT_EQ(mvFindTrackByMedium(source, DM_IMAGE, &image), 0);
    // At 15 units a second one unit is one frame of the source, so starts and lengths below can be
    // read as frame numbers.
    int32_t rate = 15;
    // A new track takes the source movie's rectangle into an empty view.
    ASSERT_EQ(insertTrackCopy(image, 0, 10, rate, dest, 0, 0, 0, 1), 0);
    MVrect rect{}, sourceRect{};
    mvGetMovieRect(dest, &rect);
    mvGetMovieRect(source, &sourceRect);
    EXPECT_EQ(rect.x1 - rect.x0, sourceRect.x1 - sourceRect.x0);
    MVid added = 0;
    // The call answers only success or failure, so the id of the new track is looked up here.
    // Passing that id as the destination track below extends it, where 0 asked for a new track.
    ASSERT_EQ(mvFindTrackByMedium(dest, DM_IMAGE, &added), 0);
    EXPECT_EQ(mvGetTrackLength(added), 10);
    // Into that track again, at its end.
    ASSERT_EQ(insertTrackCopy(image, 20, 5, rate, dest, added, 10, rate, 1), 0);
    EXPECT_EQ(mvGetTrackLength(added), 15);
    auto all = imageFrames(source);
    auto got = imageFrames(dest);
    ASSERT_EQ(got.size(), 15u);
    // The first insertion filled places 0 to 9 with frames 0 to 9, and the second put frames 20 to
    // 24 behind them. Place 10 is therefore the seam, and 10 + 5 gives the length of 15.
    EXPECT_EQ(got[10], all[20]);
    // A source track of no movie cannot be added.
    EXPECT_EQ(insertTrackCopy(0, 0, 10, rate, dest, 0, 0, 0, 1), -1);
    mvDestroyMovie(dest);
}

// A movie in memory with an image track for each setting.
MVid dummyMovie(std::initializer_list<ImageTrack> images)
{
    // The parameter list is needed only to create the movie and is destroyed straight after. The
    // movie itself belongs to the caller, who has to destroy it.
    DMparams* params = nullptr;
    dmParamsCreate(&params);
    mvSetMovieDefaults(params, MV_FORMAT_QT);
    MVid movie = 0;
    mvCreateDummy(params, nullptr, &movie);
    dmParamsDestroy(params);
    for (const ImageTrack& t : images) {
        DMparams* p = imageTrackParams(t);
        MVid track = 0;
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns one. Tracks are added in list order, which is what lets the tests find them
        // by index 0 and 1.
        EXPECT_EQ(mvAddTrack(movie, DM_IMAGE, p, nullptr, &track), 0) << mvGetErrorStr(mvGetErrno());
        dmParamsDestroy(p);
    }
    return movie;
}

TEST(MovieCopyHelpersTest, FramesMapBetweenRates)
{
    MVid movie = dummyMovie({ImageTrack{64, 48, nullptr, 0, DM_TOP_TO_BOTTOM, 25.0},
                             ImageTrack{64, 48, nullptr, 0, DM_TOP_TO_BOTTOM, 30.0}});
    MVid a = 0, b = 0;
    ASSERT_EQ(mvFindTrackByIndex(movie, 0, &a), 0);
    ASSERT_EQ(mvFindTrackByIndex(movie, 1, &b), 0);
    // Frames are scaled by the ratio of the rates and rounded to the nearest. From 25 to 30, frame
    // 10 gives 12, frame 1 gives 1.2 and so 1, and frame 3 gives 3.6 and so 4. Back from 30 to 25,
    // frame 5 gives 4.17 and so 4.
    struct {
        bool aToB;
        int32_t frame, expected;
    } cases[] = {{true, 10, 12}, {true, 0, 0}, {true, 1, 1}, {true, 3, 4}, {false, 12, 10}, {false, 5, 4}};
    for (const auto& c : cases) {
        // No expected value is -1, so a call that left its output unwritten would be noticed.
        int32_t out = -1;
        mapFrameBetweenTracks(c.aToB ? a : b, c.aToB ? b : a, c.frame, &out);
        EXPECT_EQ(out, c.expected) << c.frame;
    }
    mvDestroyMovie(movie);
}

TEST(MovieCopyHelpersTest, BoardChecksOfParametersAndTracks)
{
    // Three conditions have to hold together: JPEG compression, rows from top to bottom, and
    // either kind of interlacing. Each row expecting 0 breaks just one of them, so a check that
    // was dropped shows up in its own row.
    struct {
        const char* compression;
        int orientation, interlacing, expected;
    } cases[] = {
        {"JPEG", DM_TOP_TO_BOTTOM, DM_IMAGE_INTERLACED_ODD, 1},
        {"JPEG", DM_TOP_TO_BOTTOM, DM_IMAGE_INTERLACED_EVEN, 1},
        {"JPEG", DM_TOP_TO_BOTTOM, DM_IMAGE_NONINTERLACED, 0},
        {"JPEG", DM_BOTTOM_TO_TOP, DM_IMAGE_INTERLACED_ODD, 0},
        {"Apple Animation", DM_TOP_TO_BOTTOM, DM_IMAGE_INTERLACED_ODD, 0},
        {nullptr, DM_TOP_TO_BOTTOM, DM_IMAGE_INTERLACED_ODD, 0},
    };
    for (const auto& c : cases) {
        DMparams* p = nullptr;
        dmParamsCreate(&p);
        // A null entry leaves the compression out of the list altogether, which is a different
        // case from naming another compression.
        if (c.compression) dmParamsSetString(p, DM_IMAGE_COMPRESSION, c.compression);
        dmParamsSetEnum(p, DM_IMAGE_ORIENTATION, c.orientation);
        dmParamsSetEnum(p, DM_IMAGE_INTERLACING, c.interlacing);
        EXPECT_EQ(hasNimbraCompatibleParams(p), c.expected)
            << (c.compression ? c.compression : "none") << " " << c.orientation << " "
            << c.interlacing;
        dmParamsDestroy(p);
    }
    EXPECT_EQ(hasNimbraCompatibleParams(nullptr), 0);

    // The same rule, now asked of tracks: the two differ only in their interlacing, so that
    // setting alone decides between the answers 1 and 0.
    MVid movie = dummyMovie({ImageTrack{64, 48, "JPEG", DM_IMAGE_INTERLACED_ODD, DM_TOP_TO_BOTTOM},
                             ImageTrack{64, 48, "JPEG", DM_IMAGE_NONINTERLACED, DM_TOP_TO_BOTTOM}});
    MVid board = 0, plain = 0;
    ASSERT_EQ(mvFindTrackByIndex(movie, 0, &board), 0);
    ASSERT_EQ(mvFindTrackByIndex(movie, 1, &plain), 0);
    EXPECT_EQ(isNimbraImageTrack(board), 1);
    EXPECT_EQ(isNimbraImageTrack(plain), 0);
    mvDestroyMovie(movie);
    foreground();
    EXPECT_EQ(gversion(7), 0);
}

TEST(MovieCopyHelpersTest, DirtyRectCoversWhatWasAdded)
{
    // The rectangle starts out empty with all corners at zero. The first Add has to replace those
    // corners: merging with them would give 0, 0 as the upper corner instead of 10, 20.
    DirtyRect r{1, 0, 0, 0, 0};
    r.Add(10, 20, 30, 40);
    int32_t x0, y0, x1, y1;
    r.GetRect(&x0, &y0, &x1, &y1);
    EXPECT_EQ(std::vector<int32_t>({x0, y0, x1, y1}), std::vector<int32_t>({10, 20, 30, 40}));
    EXPECT_EQ(r.empty, 0);
    // Each side grows on its own. This call moves the top to 5 and the bottom to 50 but leaves 10
    // and 30 alone; the next one only moves the left side to -3.
    r.Add(15, 5, 25, 50);
    r.Add(-3, 25, 12, 30);
    r.GetRect(&x0, &y0, &x1, &y1);
    EXPECT_EQ(std::vector<int32_t>({x0, y0, x1, y1}), std::vector<int32_t>({-3, 5, 30, 50}));
}

TEST(MovieCopyHelpersTest, TypedTimesInEachUnit)
{
    // Seconds are multiplied by the scale: 1.5 * 600 = 900. Frames are divided by the rate first:
    // 45 / 30 * 3000 = 4500, and 30 frames at 29.97 last 1.001 s, which is 600.6 and rounds to
    // 601. The timecode is 2 s and 15 frames, 2.5 s in all, so 1500. Unreadable text and an
    // unknown unit both give 0.
    struct {
        TimeUnitType unit;
        int32_t scale;
        double rate;
        const char* text;
        int64_t expected;
    } cases[] = {
        {TIME_UNIT_SECONDS, 600, 30.0, "1.5", 900},
        {TIME_UNIT_FRAMES, 600, 29.97, "30", 601},  // 3000 from scale 2997
        {TIME_UNIT_FRAMES, 3000, 30.0, "45", 4500},
        {TIME_UNIT_TIMECODE, 600, 30.0, "00:00:02:15", 1500},
        {TIME_UNIT_TIMECODE, 600, 30.0, "not a timecode", 0},
        {static_cast<TimeUnitType>(3), 600, 30.0, "12", 0},  // an unknown unit
    };
    for (const auto& c : cases) {
        VkPrefText field("time");
        field.setValue(c.text);
        EXPECT_EQ(TextFieldToTime(c.unit, c.scale, c.rate, &field), c.expected) << c.text;
    }
}

TEST(MovieCopyHelpersTest, DirectoryEmptiness)
{
    TempDir temp;
    fs::create_directory(temp.file("empty"));
    fs::create_directory(temp.file("full"));
    // The unnamed stream is closed at the end of the statement, so the file is on disk before the
    // folder is examined.
    std::ofstream(temp.file("full/one")) << "x";
    fs::create_directory(temp.file("dotted"));
    std::ofstream(temp.file("dotted/.hidden")) << "x";
    // A hidden file counts as content. A missing path and a plain file both answer 1, so that
    // answer alone does not tell a caller that the path is a folder.
    struct {
        std::string path;
        int expected;
    } cases[] = {{temp.file("empty"), 1}, {temp.file("full"), 0}, {temp.file("dotted"), 0},
                 {temp.file("missing"), 1}, {temp.file("full/one"), 1}};
    for (const auto& c : cases) EXPECT_EQ(isDirectoryEmpty(c.path.c_str()), c.expected) << c.path;
}

TEST(FileCopyTest, CopiesBytesAndRefusesWhatItCannotDo)
{
    TempDir temp;
    // The odd seven bytes make sure that the last block of the copy is a short one, whatever power
    // of two the block size is.
    std::string data(100 * 1024 + 7, '\0');
    // As a char, i * 31 alone would repeat every 256 bytes. The slower second term shifts the
    // pattern, so blocks that were repeated or swapped would not compare equal.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31 + i / 977);
    std::string source = temp.file("source");
    std::ofstream(source, std::ios::binary) << data;
    std::string dest = temp.file("dest");
    EXPECT_EQ(copyFile(source.c_str(), dest.c_str()), 0);
    EXPECT_EQ(contents(dest), data);
    // Onto itself (also through another name): nothing is lost.
    EXPECT_EQ(copyFile(source.c_str(), source.c_str()), 0);
    // A hard link is the same file under a different path, so comparing names would not find it.
    // Opening it for truncation would empty the source before it was read.
    ASSERT_EQ(link(source.c_str(), temp.file("alias").c_str()), 0);
    EXPECT_EQ(copyFile(source.c_str(), temp.file("alias").c_str()), 0);
    EXPECT_EQ(contents(source), data);
    EXPECT_EQ(copyFile(temp.file("missing").c_str(), temp.file("d2").c_str()), -1);
    EXPECT_FALSE(fs::exists(temp.file("d2")));
    EXPECT_EQ(copyFile(source.c_str(), temp.file("no/dir/d3").c_str()), -1);
    // An empty source gives an empty copy.
    std::ofstream(temp.file("empty")).close();
    EXPECT_EQ(copyFile(temp.file("empty").c_str(), temp.file("d4").c_str()), 0);
    EXPECT_EQ(fs::file_size(temp.file("d4")), 0u);
}

// A copy onto an existing file that fails (a full disk) leaves that file as
// it was and no temporary file; a folder is refused at once; a replaced
// file keeps its permissions.
TEST(FileCopyTest, AFailedCopyLeavesTheOldFileWhole)
{
    TempDir temp;
    std::string source = temp.file("source"), dest = temp.file("dest");
    std::ofstream(source, std::ios::binary) << std::string(200000, 's');
    std::ofstream(dest, std::ios::binary) << std::string(1000, 'd');
    // Mode 0640 is not what a new file gets under the common umask of 022, so finding it after the
    // replacement shows that it was taken over from the old file.
    ASSERT_EQ(chmod(dest.c_str(), 0640), 0);
    {
        // The limit lies between the old size of 1000 and the 200000 bytes to copy, so writing
        // starts and then fails part of the way. It ends with this block, which lets the second
        // copy succeed.
        FileSizeLimit full(100000);
        EXPECT_EQ(copyFile(source.c_str(), dest.c_str()), -1);
        // The reason for the failure has to survive the clean-up that copyFile does before it
        // returns, since callers read errno afterwards.
        EXPECT_EQ(errno, EFBIG);
    }
    EXPECT_EQ(contents(dest), std::string(1000, 'd'));
    EXPECT_EQ(namesIn(temp.path()), (std::vector<std::string>{"dest", "source"}));
    ASSERT_EQ(copyFile(source.c_str(), dest.c_str()), 0);
    EXPECT_EQ(contents(dest), std::string(200000, 's'));
    EXPECT_EQ(fs::status(dest).permissions(), fs::perms(0640));
    ASSERT_TRUE(fs::create_directory(temp.file("folder")));
    EXPECT_EQ(copyFile(source.c_str(), temp.file("folder").c_str()), -1);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_TRUE(fs::is_empty(temp.file("folder")));
}

// An export over an existing file that fails (a full disk) leaves that file
// as it was and no temporary file; one that succeeds replaces it whole.
TEST_F(MovieCopyTest, AFailedExportLeavesTheOldFileWhole)
{
    // The export gets a folder of its own, so the list of names below shows any temporary file
    // left beside it.
    std::string folder = temp.file("exports");
    ASSERT_TRUE(fs::create_directory(folder));
    std::string name = folder + "/export.mov";
    std::ofstream(name, std::ios::binary) << std::string(1000, 'o');
    ASSERT_EQ(chmod(name.c_str(), 0640), 0);
    Specs specs(source, 0, duration(), scale());
    {
        // Large enough for the old file but too small for an export with copied samples. The
        // records ask for the whole movie, and the share argument is 0 so that its data really has
        // to be written.
        FileSizeLimit full(20000);
        EXPECT_EQ(copyTracksToFile(name.c_str(), MV_FORMAT_QT, source, specs.get(), 0), -1);
    }
    EXPECT_EQ(contents(name), std::string(1000, 'o'));
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"export.mov"}));
    ASSERT_EQ(copyTracksToFile(name.c_str(), MV_FORMAT_QT, source, specs.get(), 0), 0);
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"export.mov"}));
    EXPECT_EQ(fs::status(name).permissions(), fs::perms(0640));
    MVid copy = openMovie(name);
    ASSERT_NE(copy, 0u) << mvGetErrorStr(mvGetErrno());
    EXPECT_EQ(audioSamples(copy), audioSamples(source));
    mvDestroyMovie(copy);
}

}  // namespace
