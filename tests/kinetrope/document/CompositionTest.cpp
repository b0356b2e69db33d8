// The movie document over movies the library writes itself: the scratch
// movie, opening and its failures, stored selections, track selections,
// saving and the hardware-playability test.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "MadeMovies.h"
#include "kinetrope/document/Composition.h"
#include "movie/api/MVerrors.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVtime.h"
#include "movie/api/MVtracks.h"
#include "platform/mediaparams/AudioParams.h"
#include "platform/mediaparams/ImageParams.h"
#include "platform/mediaparams/MediaParams.h"
#include "tests/movie/storage/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Exercises the document on movies made for each test in a temporary folder. TMPDIR points at the
// same folder, so the scratch movies of new documents land there and can be counted. The documents
// are local to the test bodies, so they end before TearDown unsets the variable and before the
// folder member is destroyed. A document that cannot open its name falls back to a scratch movie,
// so several tests check isScratchFile first to know that the intended movie is really open.
class CompositionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(temp.path().empty());
        setenv("TMPDIR", temp.path().c_str(), 1);
    }
    void TearDown() override { unsetenv("TMPDIR"); }

    // Files of the temporary folder whose names begin with the scratch prefix.
    int scratchFiles() const
    {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(temp.path())) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test; the comparison adds 0 or 1.
            n += entry.path().filename().string().rfind("sorvane_tmp", 0) == 0;
        }
        return n;
    }
    // A made movie in the test's folder (the test fails when it cannot be made).
    std::string movie(const std::string& leaf, std::initializer_list<ImageTrack> images,
                      bool withAudio)
    {
        std::string name = makeMovie(temp.file(leaf), images,
                                     withAudio ? std::initializer_list<AudioTrack>{AudioTrack{}}
                                               : std::initializer_list<AudioTrack>{});
        // A non-fatal check, since the fatal kind cannot be used in a function that returns a
        // value.
        EXPECT_FALSE(name.empty()) << leaf << ": " << mvGetErrorStr(mvGetErrno());
        return name;
    }

    TempDir temp;
};

TEST_F(CompositionTest, NewDocumentHoldsAPrivateScratchMovie)
{
    {
        // The inner block ends the document, so that the removal of its file can be checked
        // afterwards.
        Composition doc;
        ASSERT_NE(doc.getMovie(), 0u);
        EXPECT_TRUE(doc.isScratchFile());
        EXPECT_STREQ(doc.getTitle(), "Untitled");
        ASSERT_NE(doc.getFilename(), nullptr);
        EXPECT_EQ(fs::path(doc.getFilename()).parent_path(), fs::path(temp.path()));
        struct stat info;
        ASSERT_EQ(stat(doc.getFilename(), &info), 0);
        // The mask drops the file type bits; what remains must be read and write for the owner and
        // nothing for others.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(doc.getTimeScale(), 600u);
        EXPECT_EQ(doc.getImageRate(), 30.0);
        EXPECT_EQ(doc.getDuration(), 0);
        EXPECT_EQ(doc.getFileFormat(), MV_FORMAT_QT);
        EXPECT_TRUE(doc.isEditable());
        doc.reset();
        // A count of 1 covers both halves of the replacement: the old file is gone and a new one
        // exists.
        EXPECT_EQ(scratchFiles(), 1) << "reset replaces the scratch file";
    }
    EXPECT_EQ(scratchFiles(), 0) << "the end of the document removes it";
}

TEST_F(CompositionTest, FailedOpenKeepsTheDocument)
{
    std::string kept = movie("kept.mv", {ImageTrack{}}, false);
    fs::create_directories(temp.file("x:"));
    std::string urlLike = temp.file("x:/f");
    writeBytes(urlLike, {1, 2, 3});
    struct {
        std::string name;
        int mode;
        const char* message;  // null: none
        bool libraryText;
    } cases[] = {
        {temp.file("missing.mv"), 0, "File does not exist", false},
        {temp.path(), 0, "File is a directory", false},
        {temp.path() + "/x://f", 2, nullptr, false},  // such names are never opened for writing
        {urlLike, 0, nullptr, true},                  // not a movie: the library's text
    };
    Composition doc(kept.c_str(), 0);
    ASSERT_STREQ(doc.getTitle(), kept.c_str());
    MVid held = doc.getMovie();
    // The document takes the selection over; the pointer is kept here only to compare it after
    // each failure.
    auto* selection = new MediaSelection(1, 2, 600);
    doc.setGlobalSelection(selection);
    for (const auto& c : cases) {
        // A value that is neither null nor a real text shows whether the call wrote the message,
        // including when it wrote null.
        const char* message = "unset";
        EXPECT_EQ(doc.openFile(c.name.c_str(), c.mode, &message), -1) << c.name;
        if (c.libraryText) {
            ASSERT_NE(message, nullptr);
            EXPECT_STRNE(message, "unset");
        } else if (c.message) {
            EXPECT_STREQ(message, c.message) << c.name;
        } else {
            EXPECT_EQ(message, nullptr) << c.name;
        }
        // A failed open must leave the movie, its name and the very same selection object in
        // place.
        EXPECT_EQ(doc.getMovie(), held);
        EXPECT_STREQ(doc.getFilename(), kept.c_str());
        EXPECT_EQ(doc.getGlobalSelection(), selection);
    }
    Composition fallback(temp.file("missing.mv").c_str(), 0);
    EXPECT_TRUE(fallback.isScratchFile()) << "a document that cannot open its name starts empty";
}

TEST_F(CompositionTest, OpenReplacesTheScratchMovieAndItsSelection)
{
    std::string first = movie("first.mv", {ImageTrack{}}, false);
    std::string plain = movie("plain.mv", {ImageTrack{}}, false);
    Composition doc;
    // Copied, because the document's own file name changes when another movie is opened.
    std::string scratch = doc.getFilename();
    EXPECT_STREQ(doc.getTitle(), "Untitled");
    // Gives the old movie a selection, so that the null found after opening shows it was dropped.
    doc.setGlobalSelection(new MediaSelection(1, 2, 600));
    const char* message = nullptr;
    ASSERT_EQ(doc.openFile(first.c_str(), 0, &message), 0) << (message ? message : "");
    EXPECT_FALSE(fs::exists(scratch));
    EXPECT_FALSE(doc.isScratchFile());
    EXPECT_STREQ(doc.getTitle(), first.c_str());
    // This format stores no selection: the movie's duration-0 selection is none.
    EXPECT_EQ(doc.getGlobalSelection(), nullptr);
    ASSERT_EQ(doc.openFile(plain.c_str(), 0, &message), 0);
    EXPECT_TRUE(fs::exists(first)) << "a named file is never removed";
}

TEST_F(CompositionTest, TracksAndImageRate)
{
    std::string audioOnly = movie("audio.mv", {}, true);
    std::string both = movie("both.mv", {ImageTrack{}}, true);
    Composition doc(audioOnly.c_str(), 0);
    ASSERT_FALSE(doc.isScratchFile());
    // Without an image track the rate is 1, not 0.
    EXPECT_EQ(doc.getImageRate(), 1.0);
    EXPECT_EQ(doc.getNumTracks(), 1);
    EXPECT_STREQ(doc.getTrackType(0), "Audio");
    // An index out of range answers the image medium rather than an error, so the answer alone
    // does not prove that the track exists.
    EXPECT_EQ(doc.getTrackMedium(7), DM_IMAGE) << "no such track";
    // The message pointer may be null when the caller does not want the text.
    ASSERT_EQ(doc.openFile(both.c_str(), 0, nullptr), 0);
    EXPECT_EQ(doc.getNumTracks(), 2);
    EXPECT_EQ(doc.getNumTracksOfType(DM_IMAGE), 1);
    EXPECT_EQ(doc.getNumTracksOfType(DM_AUDIO), 1);
    // The test does not fix the order of the tracks; it only demands that type names and media
    // agree on it.
    EXPECT_EQ(std::string(doc.getTrackType(0)) + doc.getTrackType(1),
              doc.getTrackMedium(0) == DM_IMAGE ? "ImageAudio" : "AudioImage");
    EXPECT_GT(doc.getImageRate(), 0.0);
}

TEST_F(CompositionTest, TrackSelectionsGrowByEight)
{
    Composition doc;
    auto* s = new MediaSelection(1, 2, 600);
    // Setting slot 20 in a fresh document must leave its neighbours null. The loop checks up to
    // 23, the last slot before the next multiple of eight.
    doc.setTrackSelection(20, s);
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(doc.getTrackSelection(i), i == 20 ? s : nullptr) << i;
    }
    EXPECT_EQ(doc.getTrackSelection(30), nullptr);
    EXPECT_EQ(doc.getTrackSelection(-1), nullptr);
    doc.setTrackSelection(20, new MediaSelection(3, 4, 600));  // the old one is deleted
    EXPECT_EQ(doc.getTrackSelection(20)->GetSelectionStart(), 3);
    doc.setTrackSelection(-3, new MediaSelection(3, 4, 600));  // nowhere to keep it
    // Null clears the slot.
    doc.setTrackSelection(20, nullptr);
    EXPECT_EQ(doc.getTrackSelection(20), nullptr);
}

TEST_F(CompositionTest, SaveWritesTheSelectionUnlessReadOnly)
{
    std::string name = movie("save.mv", {ImageTrack{}}, false);
    {
        // Each document has its own block, so it is closed before the next one opens the same
        // file.
        Composition readOnly(name.c_str(), O_RDONLY);
        readOnly.setDirty(true);
        EXPECT_EQ(readOnly.save(), -1);
        // A failed save must keep the dirty mark, or the unsaved change would be forgotten.
        EXPECT_TRUE(readOnly.isDirty());
        EXPECT_FALSE(readOnly.isEditable());
    }
    {
        Composition doc(name.c_str(), O_RDWR);
        ASSERT_TRUE(doc.isEditable());
        doc.setGlobalSelection(new MediaSelection(30, 60, 600));
        doc.setDirty(true);
        EXPECT_EQ(doc.save(), 0);
        EXPECT_FALSE(doc.isDirty());
    }
    Composition reopened(name.c_str(), 0);
    // Not being a scratch movie is the proof that the open succeeded, given the fallback for names
    // that cannot be opened.
    EXPECT_FALSE(reopened.isScratchFile()) << "the written movie opens again";
}

TEST_F(CompositionTest, HardwarePlayability)
{
    ImageTrack board;
    board.width = 640;
    board.height = 480;
    board.compression = "JPEG";
    board.interlacing = DM_IMAGE_INTERLACED_EVEN;
    board.orientation = DM_TOP_TO_BOTTOM;
    // Each variant changes one property of the playable movie, so a 0 points at that property
    // alone.
    ImageTrack wide = board, flat = board, plain = board;
    wide.width = 644;
    flat.interlacing = DM_IMAGE_NONINTERLACED;
    plain.compression = nullptr;
    struct {
        const char* what;
        std::string movie;
        int playable;
    } cases[] = {
        {"interlaced JPEG 640x480, 1100", movie("ok.mv", {board}, false), 1},
        {"width 644", movie("wide.mv", {wide}, false), 0},
        {"not interlaced", movie("flat.mv", {flat}, false), 0},
        {"not JPEG", movie("plain.mv", {plain}, false), 0},
        {"no image track", movie("none.mv", {}, true), 0},
    };
    for (const auto& c : cases) {
        Composition doc(c.movie.c_str(), 0);
        // Without this check a movie that failed to open would be replaced by an empty one, and
        // the cases expecting 0 could pass for the wrong reason.
        ASSERT_FALSE(doc.isScratchFile()) << c.what;
        EXPECT_EQ(doc.isNimbraPlayable(), c.playable) << c.what;
    }
}

// The structure text: what the movie holds, then the selections the user made.
TEST_F(CompositionTest, PrintStructureListsTracksAndSelections)
{
    auto text = [](Composition& doc) {
        char* buffer = nullptr;
        size_t size = 0;
        std::FILE* out = open_memstream(&buffer, &size);
        doc.printStructure(out);
        // The stream must be closed before the buffer is read: the pointer and the size are only
        // valid after a flush or close. The buffer then has to be freed by the caller.
        std::fclose(out);
        std::string printed(buffer, size);
        std::free(buffer);
        return printed;
    };
    Composition scratch;
    EXPECT_EQ(text(scratch),
              "Movie \"Untitled\" (scratch file): file format 3, time scale 600, duration 0, "
              "current time 0, 0 tracks\n");

    // 50 frames at 25 per second last 2 seconds, which is the duration of 16000 expected below at
    // 8000 units per second.
    std::string name = movie("clip.mv", {ImageTrack{64, 48, nullptr, DM_IMAGE_NONINTERLACED,
                                                    DM_TOP_TO_BOTTOM, 25.0, 50}},
                             true);
    Composition doc(name.c_str(), 0);
    doc.setCurrentTime(300);
    doc.setGlobalSelection(new MediaSelection(60, 120, 600));
    // Given in a scale of 25, which is neither the movie's nor the track's; the text prints
    // selections in their own scale, unconverted.
    doc.setTrackSelection(1, new MediaSelection(2, 3, 25));
    EXPECT_EQ(text(doc), "Movie \"" + name +
                             "\": file format 2, time scale 8000, duration 16000, current time 300, 2 tracks\n"
                             "  track 0: Audio, offset 0, duration 0, own time scale 8000\n"
                             "  track 1: Image, offset 0, duration 16000, own time scale 250\n"
                             "  selection: start 60, duration 120, time scale 600\n"
                             "  track 1 selection: start 2, duration 3, time scale 25\n");
}

}  // namespace
