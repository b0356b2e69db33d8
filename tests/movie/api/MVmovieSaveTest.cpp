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

// A version-3 file whose save moves frames out of the way of a longer
// directory and brings in frames shared from another file.
struct Vrl3Save : MovieSave {
    std::string name, from;
    Bytes before;     //!< the file as last saved
    Bytes edited;     //!< the open movie's frames
    MVid other = 0;

    void SetUp() override
    {
        MovieSave::SetUp();
        name = temp.file("edited.mv");
        from = temp.file("shared.mv");
        ASSERT_EQ(mvClose(withFrames(name, 3, 1, MV_FORMAT_MAKER_3)), 0) << mvGetErrno();
        before = readBytes(name);
        other = withFrames(from, 2, 100, MV_FORMAT_MAKER_3);
        edited = frames(3, 1) + frames(40, 60) + frames(2, 100);
    }
    void TearDown() override
    {
        if (other) mvDestroyMovie(other);
        MovieSave::TearDown();
    }

    //! The saved file opened and edited: its file as the edits left it.
    MVid edit(const std::string& path, Bytes* grown)
    {
        MVid movie = 0;
        EXPECT_EQ(mvOpenFile(path.c_str(), O_RDWR, &movie), 0) << mvGetErrno();
        MVid track = image(movie);
        Bytes more = frames(40, 60);
        EXPECT_EQ(mvInsertFrames(track, 3, 40, uint32_t(more.size()), more.data()), 0);
        MVid source = image(other);
        int32_t scale = mvGetTrackTimeScale(source);
        EXPECT_EQ(mvCopyFramesAtTime(source, 0, mvGetTrackDuration(source, scale), scale, track,
                                     mvGetTrackDuration(track, scale), scale, 1),
                  0)
            << mvGetErrno();
        *grown = readBytes(path);
        return movie;
    }

    static Bytes framesIn(MVid movie)
    {
        MVid track = image(movie);
        Bytes out(size_t(mvGetTrackLength(track)) * 32);
        if (mvReadFrames(track, 0, mvGetTrackLength(track), uint32_t(out.size()), out.data()) != 0)
            return {};
        return out;
    }

    //! After a failed save: the file as the edits left it, the movie as it
    //! was, and a later save with room that holds every frame.
    void expectUnchanged(MVid movie, const Bytes& grown)
    {
        EXPECT_TRUE(readBytes(name) == grown);
        EXPECT_TRUE(framesIn(movie) == edited);
        EXPECT_EQ(mvGetFileFormat(movie), MV_FORMAT_MAKER_3);
        ASSERT_EQ(mvClose(movie), 0) << mvGetErrno();
        EXPECT_TRUE(framesOf(name) == edited);
    }
};

// A save that a full disk stops anywhere leaves the file as it was.
TEST_F(Vrl3Save, FullDiskLeavesTheFileAndTheMovieAsTheyWere)
{
    // The same save with room: how far it grows the file.
    std::string twin = temp.file("twin.mv");
    writeBytes(twin, before);
    Bytes twinGrown;
    MVid saved = edit(twin, &twinGrown);
    ASSERT_EQ(mvClose(saved), 0) << mvGetErrno();
    size_t savedSize = readBytes(twin).size();
    ASSERT_GT(savedSize, twinGrown.size());
    for (int part : {0, 1, 2, 3}) {
        SCOPED_TRACE(part);
        writeBytes(name, before);
        Bytes grown;
        MVid movie = edit(name, &grown);
        ASSERT_TRUE(grown == twinGrown);
        {
            FileSizeLimit full(grown.size() + (savedSize - 1 - grown.size()) * size_t(part) / 3);
            EXPECT_EQ(mvClose(movie), -1);
        }
        expectUnchanged(movie, grown);
    }
}

int (*realWrite)(void*, const void*, int) = nullptr;
MVstorage* refusing = nullptr;
int64_t refusedBelow = 0;

// A disk that fails every write over the file's old bytes.
int refuseOldBytes(void* handle, const void* buffer, int count)
{
    if (refusing->_lseek(handle, 0, SEEK_CUR) < refusedBelow) {
        __mvSetErrno(MV_WRITE_FAILED);
        return -1;
    }
    return realWrite(handle, buffer, count);
}

// The headers go over the old ones last: when that write fails, what the
// save added is cut off again.
TEST_F(Vrl3Save, FailedHeaderWriteLeavesTheFileAndTheMovieAsTheyWere)
{
    Bytes grown;
    MVid movie = edit(name, &grown);
    refusing = __mvMV_GetMovieStorage(reinterpret_cast<MVmovie*>(movie));
    realWrite = refusing->_write;
    refusedBelow = int64_t(grown.size());
    refusing->_write = refuseOldBytes;
    EXPECT_EQ(mvClose(movie), -1);
    EXPECT_EQ(mvGetErrno(), MV_WRITE_FAILED);
    refusing->_write = realWrite;
    expectUnchanged(movie, grown);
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
