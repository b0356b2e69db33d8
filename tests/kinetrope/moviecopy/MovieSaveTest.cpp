// Saves and exports over an older movie: the new movie takes over the
// name's side files, and a save commits the movie and its side files only
// when every copy is complete, keeping owners, links and long names.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SourceMovie.h"
#include "kinetrope/moviecopy/FileCopy.h"
#include "kinetrope/moviecopy/MovieCopy.h"
#include "movie/api/MVerrors.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVtime.h"
#include "movie/api/MVtracks.h"
#include "tests/movie/storage/TempDir.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FolderContents.h"

namespace {

namespace fs = std::filesystem;

std::vector<TrackCopySpec*> allOf(MVid movie, int64_t duration, std::vector<TrackCopySpec>* records)
{
    int32_t scale = mvGetMovieTimeScale(movie);
    records->assign(size_t(mvGetNumTracks(movie)), TrackCopySpec{1, 0, 0, duration, scale});
    std::vector<TrackCopySpec*> pointers;
    for (TrackCopySpec& r : *records) pointers.push_back(&r);
    return pointers;
}

// An older movie of two frames whose movie atom is kept in the side file
// `.HSResource/NAME`, as the movie library writes one on request.
bool makeForkedMovie(const std::string& name, MVid source)
{
    std::string folder = fs::path(name).parent_path() / ".HSResource";
    fs::create_directory(folder);
    put(folder + "/" + fs::path(name).filename().string(), "");
    MVid movie = createEmptyMovieFile(name.c_str(), MV_FORMAT_QT);
    if (!movie) return false;
    std::vector<TrackCopySpec> records;
    int64_t twoFrames = mvGetMovieDuration(source, mvGetMovieTimeScale(source)) / 15;
    std::vector<TrackCopySpec*> specs = allOf(source, twoFrames, &records);
    int16_t id = 128;
    bool ok = copyTracksToMovie(movie, source, specs.data(), 0) == 0 &&
              mvWrite(movie) == DM_SUCCESS &&
              mvWriteResource(movie, MVid(-1), &id, nullptr, 0) == DM_SUCCESS;
    mvDestroyMovie(movie);
    return ok;
}

size_t framesOf(const std::string& name)
{
    MVid movie = openMovie(name);
    if (!movie) return 0;
    size_t frames = imageFrames(movie).size();
    mvDestroyMovie(movie);
    return frames;
}

// Every way a movie file is made over an older one: the exported name no
// longer opens with the older movie's structure.
TEST(MovieSaveTest, AnExportOverAnOlderMovieTakesOverItsSideFiles)
{
    TempDir temp;
    MVid source = openMovie(sourceMoviePath());
    ASSERT_NE(source, 0u);
    std::string name = temp.file("export.mov");
    ASSERT_TRUE(makeForkedMovie(name, source)) << mvGetErrorStr(mvGetErrno());
    ASSERT_EQ(framesOf(name), 2u);  // the older movie, through its side file
    put(temp.file("%export.mov"), "another older side file");
    put(temp.file(".HSResource/other.mov"), "another movie's");
    std::vector<TrackCopySpec> records;
    std::vector<TrackCopySpec*> specs =
        allOf(source, mvGetMovieDuration(source, mvGetMovieTimeScale(source)), &records);
    ASSERT_EQ(copyTracksToFile(name.c_str(), MV_FORMAT_QT, source, specs.data(), 0), 0);
    EXPECT_EQ(framesOf(name), imageFrames(source).size());
    EXPECT_EQ(namesIn(temp.path()), (std::vector<std::string>{".HSResource", "export.mov"}));
    EXPECT_EQ(namesIn(temp.file(".HSResource")), (std::vector<std::string>{"other.mov"}));
    mvDestroyMovie(source);
}

// The files of a save: a movie beside its two kinds of side file.
struct SaveFolder {
    explicit SaveFolder(const std::string& root) : root(root) {}
    std::string file(const std::string& name) const { return root + "/" + name; }
    std::string fork(const std::string& name) const { return root + "/.HSResource/" + name; }
    std::string percent(const std::string& name) const { return root + "/%" + name; }
    std::string root;
};

// The side file's copy fails (a full disk) after the movie's fitted: the
// save fails and the target and its side files are as they were.
TEST(MovieSaveTest, ASaveWhoseSideFileFailsChangesNothing)
{
    for (bool targetHasFolder : {true, false}) {
        SCOPED_TRACE(targetHasFolder ? "beside older side files" : "into a folder without any");
        TempDir from, to;
        SaveFolder source(from.path()), target(to.path());
        fs::create_directory(source.fork(""));
        put(source.file("clip.mov"), std::string(1000, 's'));
        put(source.fork("clip.mov"), std::string(200000, 'r'));
        put(target.file("saved.mov"), std::string(500, 'o'));
        if (targetHasFolder) {
            fs::create_directory(target.fork(""));
            put(target.fork("saved.mov"), std::string(300, 'p'));
            put(target.percent("saved.mov"), "q");
        }
        std::vector<std::string> names = namesIn(to.path());
        {
            FileSizeLimit full(100000);
            EXPECT_EQ(copyMovieFiles(source.file("clip.mov").c_str(),
                                     target.file("saved.mov").c_str(), nullptr),
                      -1);
            EXPECT_EQ(errno, EFBIG);
        }
        EXPECT_EQ(contents(target.file("saved.mov")), std::string(500, 'o'));
        EXPECT_EQ(namesIn(to.path()), names);
        if (targetHasFolder) {
            EXPECT_EQ(contents(target.fork("saved.mov")), std::string(300, 'p'));
            EXPECT_EQ(contents(target.percent("saved.mov")), "q");
            EXPECT_EQ(namesIn(target.fork("")), (std::vector<std::string>{"saved.mov"}));
        }
        // With room, the saved movie brings its side file and the other goes.
        ASSERT_EQ(copyMovieFiles(source.file("clip.mov").c_str(), target.file("saved.mov").c_str(),
                                 nullptr),
                  0);
        EXPECT_EQ(contents(target.file("saved.mov")), std::string(1000, 's'));
        EXPECT_EQ(contents(target.fork("saved.mov")), std::string(200000, 'r'));
        EXPECT_FALSE(fs::exists(target.percent("saved.mov")));
        EXPECT_EQ(namesIn(to.path()), (std::vector<std::string>{".HSResource", "saved.mov"}));
    }
}

TEST(MovieSaveTest, ASaveKeepsTheOwnersOfTheMovieAndItsSideFile)
{
    if (geteuid() != 0) GTEST_SKIP() << "giving files to another user needs root";
    TempDir from, to;
    SaveFolder source(from.path()), target(to.path());
    fs::create_directory(source.fork(""));
    fs::create_directory(target.fork(""));
    put(source.file("clip.mov"), "movie");
    put(source.fork("clip.mov"), "fork");
    for (const std::string& path : {target.file("saved.mov"), target.fork("saved.mov")}) {
        put(path, "older");
        ASSERT_EQ(chown(path.c_str(), 12345, 23456), 0);
        ASSERT_EQ(chmod(path.c_str(), 0660), 0);
    }
    ASSERT_EQ(copyMovieFiles(source.file("clip.mov").c_str(), target.file("saved.mov").c_str(),
                             nullptr),
              0);
    for (const std::string& path : {target.file("saved.mov"), target.fork("saved.mov")}) {
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 12345u) << path;
        EXPECT_EQ(st.st_gid, 23456u) << path;
        EXPECT_EQ(st.st_mode & 07777, 0660u) << path;
    }
    EXPECT_EQ(contents(target.file("saved.mov")), "movie");
    EXPECT_EQ(contents(target.fork("saved.mov")), "fork");
}

// A target and a side file that are links stay links, to the new files.
TEST(MovieSaveTest, ASaveThroughLinksReplacesTheFilesTheyName)
{
    TempDir from, to;
    SaveFolder source(from.path()), target(to.path());
    fs::create_directory(source.fork(""));
    fs::create_directory(target.fork(""));
    fs::create_directory(target.file("real"));
    put(source.file("clip.mov"), "movie");
    put(source.fork("clip.mov"), "fork");
    put(target.file("real/saved.mov"), "older movie");
    put(target.file("real/saved.fork"), "older fork");
    ASSERT_EQ(symlink("real/saved.mov", target.file("saved.mov").c_str()), 0);
    ASSERT_EQ(symlink("../real/saved.fork", target.fork("saved.mov").c_str()), 0);
    ASSERT_EQ(copyMovieFiles(source.file("clip.mov").c_str(), target.file("saved.mov").c_str(),
                             nullptr),
              0);
    EXPECT_EQ(fs::read_symlink(target.file("saved.mov")), "real/saved.mov");
    EXPECT_EQ(fs::read_symlink(target.fork("saved.mov")), "../real/saved.fork");
    EXPECT_EQ(contents(target.file("real/saved.mov")), "movie");
    EXPECT_EQ(contents(target.file("real/saved.fork")), "fork");
    EXPECT_EQ(namesIn(target.file("real")),
              (std::vector<std::string>{"saved.fork", "saved.mov"}));
}

TEST(MovieSaveTest, ASaveTakesTheLongestNames)
{
    TempDir from, to;
    SaveFolder source(from.path()), target(to.path());
    fs::create_directory(source.fork(""));
    put(source.file("clip.mov"), "movie");
    put(source.fork("clip.mov"), "fork");
    for (size_t length : {248, 254, 255}) {
        SCOPED_TRACE(length);
        std::string leaf(length, 'L');
        put(target.file(leaf), "older");
        ASSERT_EQ(copyMovieFiles(source.file("clip.mov").c_str(), target.file(leaf).c_str(), nullptr),
                  0)
            << std::strerror(errno);
        EXPECT_EQ(contents(target.file(leaf)), "movie");
        EXPECT_EQ(contents(target.fork(leaf)), "fork");
        fs::remove(target.file(leaf));
        fs::remove(target.fork(leaf));
    }
}

// The disk fills once the new movie is complete but before it is all in a
// movie with another hard link: the save says where the complete copy is.
TEST(MovieSaveTest, ASaveThatFailsWritingInPlaceSaysWhereTheCopyIs)
{
    TempDir from, to;
    SaveFolder source(from.path()), target(to.path());
    const std::string fresh(200000, 'm');
    put(source.file("clip.mov"), fresh);
    put(target.file("saved.mov"), "older");
    ASSERT_EQ(link(target.file("saved.mov").c_str(), target.file("other name").c_str()), 0);
    static std::unique_ptr<FileSizeLimit> full;
    setCopyFileBlockHook(
        [](long long copied, void*) {
            if (copied == 200000) full.reset(new FileSizeLimit(100000));
        },
        nullptr);
    std::string kept;
    int rc = copyMovieFiles(source.file("clip.mov").c_str(), target.file("saved.mov").c_str(), &kept);
    int error = errno;
    full.reset();
    setCopyFileBlockHook(nullptr, nullptr);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(error, EFBIG);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(contents(kept), fresh);
    EXPECT_EQ(namesIn(to.path()), (std::vector<std::string>{fs::path(kept).filename(), "other name",
                                                            "saved.mov"}));
}

// In a folder the user cannot write, a movie the user can write is saved in
// place; a side file that cannot go (there, or another's in a sticky
// folder) or a resource folder that cannot be made fails the save before
// the movie changes.
TEST(MovieSaveTest, ASaveInAFolderTheUserCannotWrite)
{
    if (geteuid() != 0) GTEST_SKIP() << "dropping to another user needs root";
    struct Case {
        const char* what;
        mode_t folderMode;
        bool sourceFork;  // the saved movie brings a side file
        bool staleSide;   // the older movie left one nobody may remove
        int answer;
    };
    const Case cases[] = {
        {"in place", 0755, false, false, 0},
        {"a side file that cannot go", 0755, false, true, -1},
        {"a resource folder that cannot be made", 0755, true, false, -1},
        {"another's side file in a sticky folder", 01777, false, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir from, to;
        ASSERT_EQ(chmod(from.path().c_str(), 0755), 0);
        ASSERT_EQ(chmod(to.path().c_str(), c.folderMode), 0);
        SaveFolder source(from.path()), target(to.path());
        fs::create_directory(source.fork(""));
        put(source.file("clip.mov"), "movie");
        if (c.sourceFork) put(source.fork("clip.mov"), "fork");
        put(target.file("saved.mov"), "older");
        ASSERT_EQ(chown(target.file("saved.mov").c_str(), kNobodyUid, kNobodyGid), 0);
        if (c.staleSide) put(target.percent("saved.mov"), "older side");
        std::vector<std::string> names = namesIn(to.path());
        int answer = inChild([&] {
            setenv("TMPDIR", "/tmp", 1);
            if (!becomeNobody()) return 2;
            int rc = copyMovieFiles(source.file("clip.mov").c_str(),
                                    target.file("saved.mov").c_str(), nullptr);
            if (rc != 0 && errno != EACCES && errno != EPERM)
                std::fprintf(stderr, "%s\n", std::strerror(errno));
            return rc == 0 ? 0 : 1;
        });
        EXPECT_EQ(answer, c.answer == 0 ? 0 : 1);
        EXPECT_EQ(contents(target.file("saved.mov")), c.answer == 0 ? "movie" : "older");
        EXPECT_EQ(namesIn(to.path()), names);
    }
}

}  // namespace
