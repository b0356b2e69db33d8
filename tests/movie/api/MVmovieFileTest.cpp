/*
 * Tests how a movie gets from bytes to a handle and back: format probing, creation, opening,
 * closing and resource writing, over files, descriptors, memory and storages. The usual path is to
 * create a movie from a default parameter list, add a track, close it so that it is written, then
 * open or probe the result. Refusals are checked together with what they must leave alone: an
 * existing file, the error number, the caller's storage or the movie itself. Handles are cast back
 * to records where a test needs the fixture's helpers or the storage's fields.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "movie/api/MVmovieFile.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVformats.h"
#include "tests/movie/storage/ResourceForkBuilder.h"
#include "tests/movie/support/MovieFixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Writes each word high byte first whatever the host's byte order, so be32({8}) gives 0, 0, 0, 8.
Bytes be32(std::initializer_list<uint32_t> words)
{
    Bytes out;
    for (uint32_t w : words)
        for (int shift : {24, 16, 8, 0}) out.push_back(uint8_t(w >> shift));
    return out;
}

constexpr uint32_t MOVI = 0x4D4F5649;

// The probes see only the first bytes; the earliest probe that matches wins.
TEST(FormatProbe, IdentifiesByTheFirstBytes)
{
    // Versions 1 and 2 sit in the upper 16 bits of the word after the magic, while version 3 fills
    // all 32; that is why 0x00030000 is refused and 3 is accepted.
    struct Case {
        const char* what;
        Bytes bytes;
        int format;  // -1: no format (2003)
    } cases[] = {
        {"'mdat' at 4 is QuickTime whatever precedes it", be32({0xFFFFFFFF, 0x6D646174}), 3},
        {"'moov' at 4", be32({8, 0x6D6F6F76}), 3},
        {"'mdat' wins over the maker's magic", be32({MOVI, 0x6D646174}), 3},
        {"maker's version 3: 32-bit 3", be32({MOVI, 3}), 2},
        {"16-bit 3 after the magic is no version", be32({MOVI, 0x00030000}), -1},
        {"maker's version 1", be32({MOVI, 0x00010000}), 0},
        {"maker's version 2", be32({MOVI, 0x00020000}), 1},
        {"old magic, version 2", be32({0x00010400, 0x00020000}), 1},
        {"MPEG-1 pack start", be32({0x000001BA, 0}), 6},
        {"MPEG-1 sequence header alone", be32({0x000001B3}), 6},
        {"AVI", be32({0x52494646, 100, 0x41564920}), 5},
        {"RIFF WAVE is no movie", be32({0x52494646, 100, 0x57415645}), -1},
        {"three bytes", Bytes{0x00, 0x00, 0x01}, -1},
        {"nothing", Bytes{}, -1},
    };
    for (Case& c : cases) {
        mvClearErrno();
        Bytes block = c.bytes;
        // Reserving gives even the empty case an allocated address to pass, while size() still
        // reports the true length, there 0.
        block.reserve(16);
        MVstorage* storage = nullptr;
        ASSERT_EQ(__mvS_CreateWithMem(block.data(), uint32_t(block.size()), &storage), 0);
        EXPECT_EQ(__mvIdentifyFormat(storage), c.format) << c.what;
        if (c.format < 0) {
            EXPECT_EQ(mvGetErrno(), MV_BAD_FILE_FORMAT) << c.what;
        }
        // The reader gets the storage back at its start.
        int64_t at = -1;
        // Seeking by 0 from the current offset only reports the position. The -1 before it would
        // show a seek that stored nothing.
        __mvS_Seek(storage, 0, SEEK_CUR, &at);
        if (c.format >= 0) {
            EXPECT_EQ(at, 0) << c.what;
        }
        __mvS_Destroy(storage);
        // The storage is gone but the block is still the test's, so the same bytes can be probed
        // again through the public call. That call needs only a recognised format, not a readable
        // movie.
        EXPECT_EQ(mvIsMovieMem(block.data(), uint32_t(block.size())), c.format >= 0 ? 1 : 0)
            << c.what;
    }
}

struct MovieFile : MovieFixture {
    //! A parameter list of a new movie of `format`.
    static void defaults(DMparams* params, int format = MV_FORMAT_MAKER_3)
    {
        mvSetMovieDefaults(params, format);
    }

    //! Three 4 x 2 frames, each byte its frame number plus its offset.
    static Bytes frames(int count)
    {
        Bytes out(size_t(count) * 32);
        // Frame 0 holds 0 to 31, frame 1 holds 50 to 81 and frame 2 holds 100 to 131. These ranges
        // do not overlap, so a swapped or shifted frame shows. In frame 5 the values pass 255 and
        // wrap.
        for (size_t i = 0; i < out.size(); ++i) out[i] = uint8_t(i / 32 * 50 + i % 32);
        return out;
    }
};

TEST_F(MovieFile, CreateWriteCloseThenOpenReadsTheFrames)
{
    std::string name = temp.file("made.mv");
    Params params;
    defaults(params);
    MVid movie = 0;
    ASSERT_EQ(mvCreateFile(name.c_str(), params, nullptr, &movie), 0) << mvGetErrno();
    EXPECT_EQ(mvIsReadOnly(movie), 0);
    MVtrack* track = addImage(reinterpret_cast<MVmovie*>(movie), 15.0);
    Bytes in = frames(3);
    ASSERT_EQ(mvInsertFrames(reinterpret_cast<MVid>(track), 0, 3, uint32_t(in.size()), in.data()),
              0);
    // Closing is what saves the movie, so its status has to be checked before the file is opened
    // again.
    ASSERT_EQ(mvClose(movie), 0) << mvGetErrno();
    EXPECT_EQ(mvIsMovieFile(name.c_str()), 1);

    MVid reopened = 0;
    ASSERT_EQ(mvOpenFile(name.c_str(), O_RDONLY, &reopened), 0) << mvGetErrno();
    EXPECT_EQ(mvIsReadOnly(reopened), 1);
    EXPECT_EQ(mvGetFileFormat(reopened), MV_FORMAT_MAKER_3);
    MVid image = 0;
    ASSERT_EQ(mvFindTrackByMedium(reopened, DM_IMAGE, &image), 0);
    EXPECT_EQ(mvGetTrackLength(image), 3);
    Bytes out(in.size());
    ASSERT_EQ(mvReadFrames(image, 0, 3, uint32_t(out.size()), out.data()), 0);
    EXPECT_EQ(out, in);
    EXPECT_EQ(mvDestroyMovie(reopened), 0);
}

TEST_F(MovieFile, RefusedCreationLeavesTheExistingFile)
{
    std::string name = temp.file("precious");
    const Bytes precious = {'k', 'e', 'e', 'p'};
    struct Case {
        const char* what;
        int format;
        bool withOptimized;
        int error;
        const char* detail;
    } cases[] = {
        {"MPEG-1 cannot be made", MV_FORMAT_MPEG1, true, MV_MPEG1_UNSUPPORTED,
         "Unsupported MPEG-1 feature: cannot create a new movie"},
        {"no \"OPTIMIZED\"", MV_FORMAT_MAKER_3, false, MV_BAD_MOVIE_SETTINGS, nullptr},
        {"format out of range", 9, true, MV_BAD_MOVIE_SETTINGS, nullptr},
    };
    for (const Case& c : cases) {
        // Written afresh for each case, so that damage done by one cannot be blamed on the next.
        writeBytes(name, precious);
        Params params;
        defaults(params, c.format);
        if (!c.withOptimized) {
            // Holds three of the four default keys and leaves out MV_OPTIMIZED, so only the
            // missing key can cause the refusal.
            Params partial;
            for (const char* key : {MV_FILE_FORMAT, MV_LOOP_LIMIT, MV_LOOP_MODE})
                dmParamsCopyElem(params, key, partial);
            MVid movie = 0;
            EXPECT_EQ(mvCreateFile(name.c_str(), partial, nullptr, &movie), -1) << c.what;
        } else {
            MVid movie = 0;
            EXPECT_EQ(mvCreateFile(name.c_str(), params, nullptr, &movie), -1) << c.what;
        }
        EXPECT_EQ(mvGetErrno(), c.error) << c.what;
        if (c.detail) {
            EXPECT_STREQ(mvGetErrorStr(c.error), c.detail);
        }
        EXPECT_EQ(readBytes(name), precious) << c.what;
    }
}

TEST_F(MovieFile, CreateOnEveryKindOfStorage)
{
    Params params;
    defaults(params);
    // The movie in memory is written into this block, so it must stay alive until mvClose and have
    // room for a movie with one empty track.
    std::vector<unsigned char> block(4096);
    MVid movies[4] = {};
    ASSERT_EQ(mvCreateMem(block.data(), uint32_t(block.size()), params, nullptr, &movies[0]), 0);
    ASSERT_EQ(mvCreateDummy(params, nullptr, &movies[1]), 0);
    std::string name = temp.file("fd.mv");
    int fd = open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(mvCreateFD(fd, params, nullptr, &movies[2]), 0);
    std::string stored = temp.file("storage.mv");
    // The flags passed below ask for no creation, so an empty file is made first.
    writeBytes(stored, {});
    MVid storage = 0;
    ASSERT_EQ(mvOpenStorageFromFile(stored.c_str(), O_RDWR, &storage), 0);
    ASSERT_EQ(mvCreateFromStorage(storage, params, nullptr, &movies[3]), 0);
    for (MVid m : movies) {
        EXPECT_EQ(mvGetNumTracks(m), 0);
        // A movie is saved once something was changed.
        addImage(reinterpret_cast<MVmovie*>(m));
        EXPECT_EQ(mvClose(m), 0) << mvGetErrno();
    }
    // The descriptor stays open; the movie is read from its current offset.
    ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
    EXPECT_EQ(mvIsMovieFD(fd), 1);
    // The probe works on the same descriptor and may move its offset, so it is rewound again
    // before the opening.
    ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
    MVid reopened = 0;
    ASSERT_EQ(mvOpenFD(fd, &reopened), 0) << mvGetErrno();
    EXPECT_EQ(mvGetNumTracks(reopened), 1);
    EXPECT_EQ(mvDestroyMovie(reopened), 0);
    close(fd);
    EXPECT_EQ(mvIsMovieFile(name.c_str()), 1);
    EXPECT_EQ(mvIsMovieFile(stored.c_str()), 1);
}

TEST_F(MovieFile, AMovieOpenedOnAStorageOwnsIt)
{
    std::string name = temp.file("owned.mv");
    Params params;
    defaults(params);
    MVid made = 0;
    ASSERT_EQ(mvCreateFile(name.c_str(), params, nullptr, &made), 0);
    addImage(reinterpret_cast<MVmovie*>(made));
    ASSERT_EQ(mvClose(made), 0);
    MVid storage = 0;
    ASSERT_EQ(mvOpenStorageFromFile(name.c_str(), O_RDONLY, &storage), 0);
    // Closing the storage's file does not end the storage: the handle still opens a movie below.
    EXPECT_EQ(mvCloseStorageFile(storage), 0);
    MVid movie = 0;
    ASSERT_EQ(mvOpenMovieFromStorage(storage, nullptr, &movie), 0) << mvGetErrno();
    EXPECT_EQ(mvGetNumTracks(movie), 1);
    EXPECT_EQ(mvIsReadOnly(movie), 1);
    ASSERT_EQ(mvDestroyMovie(movie), 0);
    // The storage went with the movie.
    EXPECT_EQ(__mvHandleKind(storage), 0);
    // A storage whose bytes are no movie stays the caller's.
    std::string junk = temp.file("junk");
    writeBytes(junk, Bytes(16, 0x55));
    ASSERT_EQ(mvOpenStorageFromFile(junk.c_str(), O_RDONLY, &storage), 0);
    EXPECT_EQ(mvOpenMovieFromStorage(storage, nullptr, &movie), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_FILE_FORMAT);
    EXPECT_NE(__mvHandleKind(storage), 0);
    MVstorage* record = nullptr;
    // The failed open left the storage with the test, so its record is looked up and destroyed
    // here; otherwise it would leak.
    ASSERT_EQ(__mvS_Find(storage, &record), 0);
    __mvS_Destroy(record);
}

TEST_F(MovieFile, OpenRefusals)
{
    std::string quick = temp.file("quick.mov");
    // Eight bytes with 'mdat' at 4 satisfy the probe, so mvIsMovieFile says 1 although opening
    // fails.
    writeBytes(quick, be32({8, 0x6D646174}));
    MVid movie = 0;
    // Known but not yet readable formats open as no movie.
    EXPECT_EQ(mvOpenFile(quick.c_str(), O_RDONLY, &movie), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_FILE_FORMAT);
    EXPECT_EQ(mvIsMovieFile(quick.c_str()), 1);
    EXPECT_EQ(mvOpenFile(temp.file("absent").c_str(), O_RDONLY, &movie), -1);
    // System errors share the number with the library's own codes, so a missing file gives plain
    // ENOENT.
    EXPECT_EQ(mvGetErrno(), ENOENT);
    EXPECT_EQ(mvIsMovieFile(temp.file("absent").c_str()), 0);
    Bytes junk(64, 0x55);
    EXPECT_EQ(mvOpenMem(junk.data(), uint32_t(junk.size()), &movie), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_FILE_FORMAT);
    EXPECT_EQ(movie, 0u);
}

TEST_F(MovieFile, NullStorageHandlesLeaveTheErrorNumber)
{
    Params params;
    defaults(params);
    MVid movie = 0;
    // An arbitrary number that none of the four calls may replace: a null handle fails silently,
    // whereas a handle of the wrong kind, further down, sets MV_BAD_ID.
    __mvSetErrno(1234);
    EXPECT_EQ(mvOpenMovieFromStorage(0, nullptr, &movie), -1);
    EXPECT_EQ(mvCreateFromStorage(0, params, nullptr, &movie), -1);
    EXPECT_EQ(mvCloseStorageFile(0), -1);
    EXPECT_EQ(mvSetHFSInfo(0, 1, 2), -1);
    EXPECT_EQ(mvGetErrno(), 1234);
    // A movie handle is no storage.
    MVmovie* m = newMovie();
    EXPECT_EQ(mvOpenMovieFromStorage(reinterpret_cast<MVid>(m), nullptr, &movie), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_ID);
}

TEST_F(MovieFile, WriteResourceRefusesABadModeAndWritesNothing)
{
    MVmovie* movie = newMovie();
    addImage(movie);
    // Taken before the call, to show that refusing mode 3 leaves the file's bytes as they were.
    Bytes before = bytesOf(movie);
    int16_t id = 128;
    EXPECT_EQ(mvWriteResource(reinterpret_cast<MVid>(movie), MVid(-1), &id, "name", 3), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_PARAM);
    EXPECT_EQ(bytesOf(movie), before);
    // Without a resource fork every mode is a plain write.
    ASSERT_EQ(mvWriteResource(reinterpret_cast<MVid>(movie), MVid(-1), &id, nullptr, 0), 0);
    EXPECT_EQ(mvIsMovieFile(fileOf(movie).c_str()), 1);
    EXPECT_EQ(mvWriteResource(reinterpret_cast<MVid>(addImage(movie)), MVid(-1), &id, nullptr, 0),
              -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_ID);
}

TEST_F(MovieFile, WriteResourceWithAForkRecordsTheResourceOrWritesTheDataFork)
{
    // The fork is a file of the same name in the .HSResource directory beside the data file. It
    // has to exist before mvCreateFile, which then makes a storage with both forks.
    std::filesystem::create_directory(temp.file(".HSResource"));
    writeBytes(temp.file(".HSResource/forked.mv"),
               buildResourceFile({{MV_FOURCC('T', 'E', 'X', 'T'), 1, true, "Note", {1, 2}, 0}}));
    std::string name = temp.file("forked.mv");
    Params params;
    defaults(params);
    MVid handle = 0;
    ASSERT_EQ(mvCreateFile(name.c_str(), params, nullptr, &handle), 0);
    MVmovie* movie = reinterpret_cast<MVmovie*>(handle);
    MVstorage* storage = __mvMV_GetMovieStorage(movie);
    // Kept to compare with after the mode 2 write, which must not replace the fork object.
    MVresourceFork* fork = __mvS_Dual_Fork(storage);
    ASSERT_NE(fork, nullptr);
    addImage(movie);
    int16_t id = 200;
    // The movie atom goes into the resource recorded.
    EXPECT_EQ(mvWriteResource(handle, MVid(-1), &id, "Title", 0), 0) << mvGetErrno();
    EXPECT_EQ(storage->_resType, MV_FOURCC('m', 'o', 'o', 'v'));
    EXPECT_EQ(storage->_resId, 200);
    EXPECT_EQ(storage->_resName, "Title");
    EXPECT_EQ(__mvS_Fork_Has_moov(storage), 1);
    // Modes 0 and 1 differ in what a null name means: 0 leaves the name state at Text, 1 sets it
    // to NoName.
    EXPECT_EQ(mvWriteResource(handle, MVid(-1), &id, nullptr, 0), 0);
    EXPECT_EQ(storage->_resNameState, MVresNameState::Text);
    EXPECT_EQ(mvWriteResource(handle, MVid(-1), &id, nullptr, 1), 0);
    EXPECT_EQ(storage->_resNameState, MVresNameState::NoName);
    // Mode 2 writes the data fork only and keeps the fork.
    ASSERT_EQ(mvWriteResource(handle, MVid(-1), &id, nullptr, 2), 0) << mvGetErrno();
    EXPECT_EQ(__mvS_Dual_Fork(storage), fork);
    EXPECT_EQ(mvIsMovieFile(name.c_str()), 1);
    EXPECT_EQ(mvDestroyMovie(handle), 0);
}

TEST_F(MovieFile, CloseThatCannotWriteKeepsTheMovie)
{
    // AVI is read only: a changed AVI movie cannot be saved.
    std::string name = temp.file("changed.avi");
    Params params;
    defaults(params, MV_FORMAT_AVI);
    MVid movie = 0;
    // Creating an AVI movie works; the refusal comes only when mvClose tries to save the added
    // track.
    ASSERT_EQ(mvCreateFile(name.c_str(), params, nullptr, &movie), 0);
    addImage(reinterpret_cast<MVmovie*>(movie));
    EXPECT_EQ(mvClose(movie), -1);
    EXPECT_EQ(mvGetErrno(), MV_UNSUPPORTED);
    // The handle must still work after the failed close, so that the caller does not lose the
    // movie and can still release it.
    EXPECT_EQ(mvGetNumTracks(movie), 1);
    EXPECT_EQ(mvDestroyMovie(movie), 0);
    // Once destroyed, the handle is no longer known, so further calls fail with an error number
    // instead of reaching the freed record.
    EXPECT_EQ(mvClose(movie), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_ID);
    EXPECT_EQ(mvIsReadOnly(movie), -1);
}

}  // namespace
