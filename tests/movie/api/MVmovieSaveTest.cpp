// Saves that keep every byte: frames shared from another file, saves that a
// full disk stops, frames inserted while a side file is open, tracks emptied
// by edits, and copies of data laid out as one write per chunk would.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "movie/api/MVmovieFile.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVformats.h"
#include "tests/movie/storage/ResourceForkBuilder.h"
#include "tests/movie/support/MovieFixture.h"
#include "tests/support/FileSizeLimit.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct MovieSave : MovieFixture {
    //! `count` 4 x 2 frames whose bytes start at `seed`.
    static Bytes frames(int count, int seed)
    {
        Bytes out(size_t(count) * 32);
        for (size_t i = 0; i < out.size(); ++i) out[i] = uint8_t(seed + i * 7 + i / 32);
        return out;
    }

    static MVid create(const std::string& name, int format = MV_FORMAT_QT)
    {
        Params params;
        mvSetMovieDefaults(params, format);
        MVid movie = 0;
        EXPECT_EQ(mvCreateFile(name.c_str(), params, nullptr, &movie), 0) << mvGetErrno();
        return movie;
    }

    //! A new movie file with one image track of `count` frames from `seed`.
    MVid withFrames(const std::string& name, int count, int seed, int format = MV_FORMAT_QT)
    {
        MVid movie = create(name, format);
        MVid track = MVid(addImage(reinterpret_cast<MVmovie*>(movie)));
        Bytes in = frames(count, seed);
        EXPECT_EQ(mvInsertFrames(track, 0, count, uint32_t(in.size()), in.data()), 0)
            << mvGetErrno();
        return movie;
    }

    static MVid image(MVid movie)
    {
        MVid track = 0;
        EXPECT_EQ(mvFindTrackByMedium(movie, DM_IMAGE, &track), 0);
        return track;
    }

    //! Every frame of the file's image track, or nothing when it does not open.
    static Bytes framesOf(const std::string& name)
    {
        MVid movie = 0;
        if (mvOpenFile(name.c_str(), O_RDONLY, &movie) != DM_SUCCESS) return {};
        MVid track = image(movie);
        Bytes out(size_t(mvGetTrackLength(track)) * 32);
        if (!out.empty() &&
            mvReadFrames(track, 0, mvGetTrackLength(track), uint32_t(out.size()), out.data()) != 0)
            out = {1};
        mvDestroyMovie(movie);
        return out;
    }
};

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(MovieSave, FramesSharedFromAnotherFileAreSavedIntoTheMovie)
{
    std::string into = temp.file("into.mov"), from = temp.file("from.mov");
    MVid movie = withFrames(into, 3, 1);
    MVid other = withFrames(from, 2, 100, MV_FORMAT_MAKER_3);
    MVid source = image(other);
    int32_t scale = mvGetTrackTimeScale(source);
    ASSERT_EQ(mvCopyFramesAtTime(source, 0, mvGetTrackDuration(source, scale), scale,
                                 image(movie), mvGetTrackDuration(image(movie), scale), scale, 1),
              0)
        << mvGetErrno();
    ASSERT_EQ(mvClose(movie), 0) << mvGetErrno();
    // The other file is gone: the saved movie holds every frame itself.
    ASSERT_EQ(mvDestroyMovie(other), 0);
    std::remove(from.c_str());
    EXPECT_EQ(framesOf(into), frames(3, 1) + frames(2, 100));
}

// A full disk stops the save: the file keeps its bytes and the old movie.
TEST_F(MovieSave, FailedQuickTimeSaveLeavesTheFileAsItWas)
{
    std::string name = temp.file("full.mov");
    ASSERT_EQ(mvClose(withFrames(name, 3, 1)), 0);
    Bytes before = readBytes(name);
    MVid movie = 0;
    ASSERT_EQ(mvOpenFile(name.c_str(), O_RDWR, &movie), 0) << mvGetErrno();
    MVid track = image(movie);
    Bytes more = frames(2, 50);
    ASSERT_EQ(mvInsertFrames(track, 3, 2, uint32_t(more.size()), more.data()), 0);
    ASSERT_EQ(mvDeleteFrames(track, 0, 1), 0);
    Bytes grown = readBytes(name);
    {
        FileSizeLimit full(grown.size());
        EXPECT_EQ(mvClose(movie), -1);
    }
    EXPECT_EQ(readBytes(name), grown);
    EXPECT_EQ(mvDestroyMovie(movie), 0);
    EXPECT_EQ(readBytes(name), before);
    EXPECT_EQ(framesOf(name), frames(3, 1));
}

TEST_F(MovieSave, TrackEmptiedByEditsReopensEmpty)
{
    std::string name = temp.file("emptied.mov");
    ASSERT_EQ(mvClose(withFrames(name, 10, 1)), 0);
    MVid movie = 0;
    ASSERT_EQ(mvOpenFile(name.c_str(), O_RDWR, &movie), 0) << mvGetErrno();
    ASSERT_EQ(mvDeleteFrames(image(movie), 0, 10), 0);
    ASSERT_EQ(mvClose(movie), 0) << mvGetErrno();
    ASSERT_EQ(mvOpenFile(name.c_str(), O_RDONLY, &movie), 0) << mvGetErrno();
    EXPECT_EQ(mvGetTrackLength(image(movie)), 0);
    EXPECT_EQ(mvDestroyMovie(movie), 0);
}

// Frames go to the data fork, the movie atom into the side file's 'moov'
// resource beside the resources already there.
TEST_F(MovieSave, FramesInsertedWhileASideFileIsOpenGoToTheDataFork)
{
    std::filesystem::create_directory(temp.file(".HSResource"));
    std::string side = temp.file(".HSResource/forked.mov");
    writeBytes(side, buildResourceFile({{MV_FOURCC('T', 'E', 'X', 'T'), 1, true, "Note", {1, 2}, 0}}));
    std::string name = temp.file("forked.mov");
    MVid movie = withFrames(name, 3, 1);
    ASSERT_NE(__mvS_Dual_Fork(__mvMV_GetMovieStorage(reinterpret_cast<MVmovie*>(movie))), nullptr);
    Bytes read(3 * 32);
    ASSERT_EQ(mvReadFrames(image(movie), 0, 3, uint32_t(read.size()), read.data()), 0)
        << mvGetErrno();
    EXPECT_EQ(read, frames(3, 1));
    ASSERT_EQ(mvClose(movie), 0) << mvGetErrno();
    EXPECT_EQ(framesOf(name), frames(3, 1));
}

// The resources of a side file that cannot be written back stay as they were.
TEST_F(MovieSave, SideFileThatCannotGrowKeepsItsResources)
{
    std::filesystem::create_directory(temp.file(".HSResource"));
    std::string side = temp.file(".HSResource/kept.mov");
    writeBytes(side, buildResourceFile({{MV_FOURCC('T', 'E', 'X', 'T'), 1, true, "Note",
                                         Bytes(4000, 7), 0}}));
    Bytes before = readBytes(side);
    std::string name = temp.file("kept.mov");
    MVid movie = withFrames(name, 3, 1);
    {
        FileSizeLimit full(before.size());
        EXPECT_EQ(mvClose(movie), -1);
    }
    EXPECT_EQ(readBytes(side), before);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(temp.file(".HSResource")))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"kept.mov"});
    // With room the same save goes through and keeps the other resource.
    ASSERT_EQ(mvClose(movie), 0) << mvGetErrno();
    EXPECT_EQ(framesOf(name), frames(3, 1));
    MVstorage* storage = nullptr;
    ASSERT_EQ(__mvS_CreateWithFile(name.c_str(), O_RDONLY, &storage), 0);
    MVresourceFork* fork = __mvS_Dual_Fork(storage);
    ASSERT_NE(fork, nullptr);
    MVresourceEntry entry{MV_FOURCC('T', 'E', 'X', 'T'), 1, 0, 0};
    Bytes text(4000);
    EXPECT_EQ(__mvreadrsdata(fork, &entry, text.data(), int(text.size()), nullptr, 0, storage),
              4000);
    EXPECT_EQ(text, Bytes(4000, 7));
    __mvS_Destroy(storage);
}

// Copied chunks lie one after another at 8-byte boundaries, zero between,
// across batches and with the source's chunks apart in its file.
TEST_F(MovieSave, CopiedDataIsLaidOutChunkAfterChunk)
{
    std::string from = temp.file("apart.mv");
    MVid other = create(from, MV_FORMAT_MAKER_3);
    MVmovie* otherMovie = reinterpret_cast<MVmovie*>(other);
    MVid big = MVid(addImage(otherMovie, 30.0, 60, 50));  // 12,000 bytes a frame
    MVid small = MVid(addImage(otherMovie, 30.0, 3, 1));  // 12 bytes, between them
    const int count = 100;
    Bytes all;
    for (int i = 0; i < count; ++i) {
        Bytes frame(12000);
        for (size_t k = 0; k < frame.size(); ++k) frame[k] = uint8_t(i * 31 + k);
        Bytes between(12, uint8_t(0xEE));
        ASSERT_EQ(mvInsertFrames(big, i, 1, uint32_t(frame.size()), frame.data()), 0);
        ASSERT_EQ(mvInsertFrames(small, i, 1, uint32_t(between.size()), between.data()), 0);
        all = all + frame;
    }
    MVmovie* movie = newMovie(O_RDWR | O_CREAT, MV_FORMAT_QT);
    MVtrack* copy = addImage(movie, 30.0, 60, 50);
    int64_t start = __mvFM_GetLocationToWrite(movie->_fileSpace);
    int32_t scale = mvGetTrackTimeScale(big);
    ASSERT_EQ(mvCopyFramesAtTime(big, 0, mvGetTrackDuration(big, scale), scale, MVid(copy), 0,
                                 scale, 0),
              0)
        << mvGetErrno();
    MVdirList* list = __mvT_DirList(copy);
    ASSERT_EQ(list->_count, count);
    Bytes file = bytesOf(movie);
    int64_t at = start;
    for (int i = 0; i < count; ++i) {
        const MVdirEntry& e = list->_entries[i];
        ASSERT_EQ(e._offset, at) << i;
        EXPECT_TRUE(std::equal(file.begin() + e._offset, file.begin() + e._offset + e._size,
                               all.begin() + int64_t(i) * 12000))
            << i;
        at = (e._offset + e._size + 7) / 8 * 8;
        if (i + 1 < count) {
            EXPECT_EQ(Bytes(file.begin() + e._offset + e._size, file.begin() + at),
                      Bytes(size_t(at - e._offset - e._size), 0))
                << i;
        }
    }
    EXPECT_EQ(int64_t(file.size()), list->_entries[count - 1]._offset + 12000);
    EXPECT_EQ(mvDestroyMovie(other), 0);
}

}  // namespace
