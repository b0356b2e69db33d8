// Whole version-3 files: a small movie written byte for byte as the tables
// lay it out, write and read round trips, directory flattening, movies the
// format cannot hold, and files that lie.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "movie/internal/MVmaker3.h"
#include "movie/internal/MVuserParams.h"
#include "tests/movie/formats/Vrl3Bytes.h"
#include "tests/movie/support/MovieFixture.h"

namespace {

// Builds movies in memory, saves them as version-3 files and checks the bytes, then reads the
// files back and compares parameters, directory entries and frames. Other tests start from
// hand-made bytes, valid or false, and check what the reader accepts. A recurring theme is that
// the file holds a flat list of chunks without durations: the writer must turn edits into that
// list or refuse, and a refused save must leave the old file alone. The fixture keeps the movies
// it reads until the test ends.
int64_t roundUp8(int64_t v)
{
    return (v + 7) / 8 * 8;
}

// Frames whose bytes tell them apart.
Bytes frames(int count, int bytesEach, int seed = 1)
{
    Bytes b(std::size_t(count) * bytesEach);
    // 7 is odd, so the low byte takes all 256 values before it repeats. Four-byte frames therefore
    // repeat after 64 frames and two-byte samples after 128. A different seed shifts the pattern,
    // which keeps sound and pictures apart.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<unsigned char>(i * 7 + seed);
    return b;
}

// Adds reading to the base fixture, which supplies writable movies and their files. Movies
// returned by read() belong to the fixture, and a test must not free them.
struct Vrl3File : MovieFixture {
    //! Reads `path` (read-only unless `writable`); null with the error set.
    MVmovie* read(const std::string& path, bool writable = false)
    {
        // The storage passes to the movie when the read succeeds. When it fails, this function
        // still owns it and has to destroy it.
        MVstorage* storage = nullptr;
        EXPECT_EQ(__mvS_CreateWithFile(path.c_str(), writable ? O_RDWR : O_RDONLY, &storage), 0);
        MVmovie* movie = nullptr;
        if (__mvReadVrl3(storage, &movie) != 0) {
            // Noted before the storage goes away, so a test can see that a failed read gave back
            // any reference it took: the count must be 1 again.
            _lastStorageCount = storage->_refCount;
            __mvS_Destroy(storage);
            return nullptr;
        }
        _read.push_back(movie);
        return movie;
    }

    //! A file of `bytes` in the test's directory.
    std::string file(const Bytes& bytes)
    {
        // Names count up from made1 within a test. HandMadeFileOpensAndKeepsItsUnknownRecord
        // relies on that to find its file by name.
        std::string path = temp.file("made" + std::to_string(++_made));
        writeBytes(path, bytes);
        return path;
    }

    static MVtrack* track(MVmovie* movie, int index)
    {
        MVtrack* t = nullptr;
        EXPECT_EQ(__mvMV_FindTrackByIndex(movie, index, &t), 0);
        return t;
    }

    static Bytes readFrames(MVtrack* t, int first, int count, int bytesEach)
    {
        Bytes out(std::size_t(count) * bytesEach);
        // A failed read is reported but does not stop the test. The zero-filled buffer is
        // returned, and the caller's comparison then normally fails too.
        EXPECT_EQ(__mvT_ReadFrames(t, first, count, uint32_t(out.size()), out.data()), 0)
            << mvGetErrorStr(mvGetErrno());
        return out;
    }

    //! The directory records of the last track block of a written file:
    //! (offset, size) pairs, read from `at`.
    static std::vector<std::pair<uint32_t, uint32_t>> dirRecords(const Bytes& file, std::size_t at,
                                                                 int count)
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        // A record takes 16 bytes, with big-endian offset and size in its first eight. The other
        // eight are skipped here.
        for (int i = 0; i < count; ++i, at += 16)
            out.emplace_back(byteorder::readBE32(&file[at]), byteorder::readBE32(&file[at + 4]));
        return out;
    }

    void TearDown() override
    {
        // The ID check passes over a movie that has already been destroyed, so it is not destroyed
        // twice.
        for (MVmovie* m : _read)
            if (__mvIsMovieID(reinterpret_cast<MVid>(m))) __mvMV_Destroy(m);
        MovieFixture::TearDown();
    }

    // Set by a failing read() alone; after a successful one it still holds the earlier value.
    int _lastStorageCount = 0;

private:
    std::vector<MVmovie*> _read;
    int _made = 0;
};

// The headers a movie of one 8000 Hz audio track and one 4x2, 15 frames/s
// image track gets, from the key tables, with the directories after them.
TEST_F(Vrl3File, SmallMovieIsWrittenAsTheTablesSay)
{
    MVmovie* movie = newMovie();
    // The image track is made first, yet the file lists audio before images, as the expected
    // headers below show.
    MVtrack* image = addImage(movie, 15.0, 4, 2);
    MVtrack* audio = addAudio(movie);
    // Two pictures of 4 * 2 * 4 = 32 bytes, and 100 samples of 2 bytes = 200 bytes. The different
    // seed makes a mix-up of the two visible.
    Bytes pictures = frames(2, 32), samples = frames(100, 2, 5);
    ASSERT_EQ(__mvT_InsertFrames(image, 0, 2, pictures.data()), 0);
    ASSERT_EQ(__mvT_InsertFrames(audio, 0, 100, samples.data()), 0);
    ASSERT_EQ(__mvMV_Write(movie), 0) << mvGetErrorStr(mvGetErrno());

    Vrl3Bytes expected;
    // The number given to each header is how many records follow it, and must be changed together
    // with them.
    expected.header(5)
        .record("LOOP_MODE", "0")
        .record("NUM_LOOPS", "0")
        .record("OPTIMIZED", "0")
        .record("__NUM_A_TRACKS", "1")
        .record("__NUM_I_TRACKS", "1");
    // Records follow each track's parameter list, whose order its medium
    // makes.
#ifdef MOVIE_TESTS_REAL_MEDIA
    expected.trackHeader(6)
        .record("SAMPLE_WIDTH", "2")
        .record("NUM_CHANNELS", "1")
        .record("AUDIO_FORMAT", "401")
        .record("SAMPLE_RATE", "8000.000000")
        .record("COMPRESSION", "100")
        .record("__DIR_COUNT", "1");
    // The count includes __DIR_COUNT, the last record of the track. It is 2 here, one for each
    // picture, while the 100 samples above share a single directory record.
    expected.trackHeader(11)
        .record("WIDTH", "4")
        .record("HEIGHT", "2")
        .record("FPS", "15.000000")
        .record("Q_SPATIAL", "1.000000")
        .record("Q_TEMPORAL", "1.000000")
        .record("COMPRESSION", "2")
        .record("INTERLACING", "0")
        .record("PACKING", "1001")
        .record("ORIENTATION", "1101")
        .record("PIXEL_ASPECT", "1.000000")
        .record("__DIR_COUNT", "2");
#else
    // The same records as in the other branch, but the sample rate comes before the channel count
    // and the quality values come near the end.
    expected.trackHeader(6)
        .record("SAMPLE_WIDTH", "2")
        .record("SAMPLE_RATE", "8000.000000")
        .record("NUM_CHANNELS", "1")
        .record("AUDIO_FORMAT", "401")
        .record("COMPRESSION", "100")
        .record("__DIR_COUNT", "1");
    expected.trackHeader(11)
        .record("WIDTH", "4")
        .record("HEIGHT", "2")
        .record("FPS", "15.000000")
        .record("COMPRESSION", "2")
        .record("INTERLACING", "0")
        .record("PACKING", "1001")
        .record("ORIENTATION", "1101")
        .record("PIXEL_ASPECT", "1.000000")
        .record("Q_SPATIAL", "1.000000")
        .record("Q_TEMPORAL", "1.000000")
        .record("__DIR_COUNT", "2");
#endif
    // The data (two 32-byte frames at 8 and 40, the samples at 72) moved
    // from the file's start to the first 8-byte boundary after the headers.
    int64_t headers = int64_t(expected.b.size()) + 3 * 16;
    // `headers` includes the three directory records, 16 bytes each, that are still to be
    // appended. They have to be counted first, because they hold the offsets that depend on this
    // sum.
    uint32_t to = uint32_t(roundUp8(headers));
    // Directories follow the track order, audio first, while the data stays in the order it was
    // inserted. So the first record points past both pictures: 8 + 2 * 32 = 72.
    expected.dirRecord(to + 72, 200).dirRecord(to + 8, 32).dirRecord(to + 40, 32);
    // Zeros fill the gap from the end of the directories to the first picture.
    expected.b.resize(to + 8, 0);
    expected.b.insert(expected.b.end(), pictures.begin(), pictures.end());
    expected.b.insert(expected.b.end(), samples.begin(), samples.end());
    EXPECT_EQ(bytesOf(movie), expected.b);
    // The directory size stops at the last directory record and leaves out the padding behind it.
    EXPECT_EQ(movie->_dirSize, headers);
    EXPECT_EQ(movie->_modified, 0);
}

TEST_F(Vrl3File, WriteThenReadKeepsParametersDirectoriesAndFrames)
{
    // Registers the name as a user parameter before the movie's settings use it, as it is not one
    // of the library's own.
    ASSERT_EQ(__mvUP_Add("DIRECTOR"), 0);
    MVmovie* movie = newMovie();
    Params settings;
    dmParamsSetString(settings, MV_TITLE, "Round trip");
    dmParamsSetEnum(settings, MV_LOOP_MODE, MV_LOOP_SWINGING);
    dmParamsSetString(settings, "DIRECTOR", "Someone");
    ASSERT_EQ(__mvMV_SetParams(movie, settings, nullptr), 0);
    // 29.97 is written with six decimals, and reading the text 29.970000 gives the same double.
    // That is why the exact comparison further down can hold.
    MVtrack* image = addImage(movie, 29.97, 4, 2);
    MVtrack* audio = addAudio(movie, 44100.0);
    Bytes pictures = frames(5, 32), samples = frames(4410, 2, 3);
    ASSERT_EQ(__mvT_InsertFrames(image, 0, 5, pictures.data()), 0);
    ASSERT_EQ(__mvT_InsertFrames(audio, 0, 4410, samples.data()), 0);
    ASSERT_EQ(__mvMV_Write(movie), 0) << mvGetErrorStr(mvGetErrno());
    Bytes written = bytesOf(movie);

    MVmovie* back = read(fileOf(movie));
    ASSERT_NE(back, nullptr) << mvGetErrorStr(mvGetErrno());
    DMparams* p = __mvMV_GetParams(back);
    EXPECT_EQ(dmParamsGetEnum(p, MV_FILE_FORMAT), MV_FORMAT_MAKER_3);
    EXPECT_STREQ(dmParamsGetString(p, MV_TITLE), "Round trip");
    EXPECT_STREQ(dmParamsGetString(p, "DIRECTOR"), "Someone");
    EXPECT_EQ(dmParamsGetEnum(p, MV_LOOP_MODE), MV_LOOP_SWINGING);
    EXPECT_EQ(__mvMV_IsReadOnly(back), 1);
    EXPECT_EQ(back->_dirSize, movie->_dirSize);
    ASSERT_EQ(__mvMV_GetNumTracks(back), 2);
    // Audio tracks come first in the file; the movie keeps the audio scale.
    MVtrack* audioBack = track(back, 0);
    MVtrack* imageBack = track(back, 1);
    EXPECT_EQ(__mvT_GetMedium(audioBack), DM_AUDIO);
    EXPECT_EQ(__mvMV_GetTimeScale(back), __mvT_GetTimeScale(audioBack));
    DMparams* ip = __mvT_GetParams(imageBack);
    EXPECT_DOUBLE_EQ(dmParamsGetFloat(ip, DM_IMAGE_RATE), 29.97);
    EXPECT_EQ(dmParamsGetInt(ip, DM_IMAGE_WIDTH), 4);
    EXPECT_EQ(__mvT_GetDisplayHeight(imageBack), 2);
    // Pictures get a directory entry each, five in all, while the 4,410 samples inserted in one
    // call stay one entry.
    EXPECT_EQ(__mvT_GetNumDataIndex(imageBack), 5);
    EXPECT_EQ(__mvT_GetNumDataIndex(audioBack), 1);
    EXPECT_EQ(__mvT_GetNumDataParamsEntry(imageBack), 1);
    EXPECT_EQ(readFrames(imageBack, 0, 5, 32), pictures);
    EXPECT_EQ(readFrames(audioBack, 0, 4410, 2), samples);
    int32_t rect[4];
    __mvMV_GetRect(back, rect);
    // The movie's rectangle comes from its one image track, 4 by 2 at the origin.
    EXPECT_EQ(std::vector<int32_t>(rect, rect + 4), (std::vector<int32_t>{0, 0, 4, 2}));

    // Edited and saved again, read again.
    MVmovie* edited = read(fileOf(movie), true);
    // Opened writable on the same path, so the save below replaces the file that `back` was read
    // from. `back` is not used after this.
    ASSERT_NE(edited, nullptr);
    Bytes more = frames(1, 32, 9);
    // Index 5 is one past the last picture, so this appends. Track 1 is the image track, as the
    // file puts audio first.
    ASSERT_EQ(__mvT_InsertFrames(track(edited, 1), 5, 1, more.data()), 0);
    ASSERT_EQ(__mvMV_Write(edited), 0) << mvGetErrorStr(mvGetErrno());
    MVmovie* again = read(fileOf(movie));
    ASSERT_NE(again, nullptr);
    Bytes all = pictures;
    all.insert(all.end(), more.begin(), more.end());
    EXPECT_EQ(readFrames(track(again, 1), 0, 6, 32), all);
    // The sound was not edited, but the second save rewrote the whole file, so it has to be
    // checked again.
    EXPECT_EQ(readFrames(track(again, 0), 0, 4410, 2), samples);
    EXPECT_STREQ(dmParamsGetString(__mvMV_GetParams(again), "DIRECTOR"), "Someone");
}

// A frame shown for three frame times is three records of it; an audio
// chunk is one record however many sample frames it holds.
TEST_F(Vrl3File, FlatteningRepeatsHeldFramesOnly)
{
    MVmovie* movie = newMovie();
    MVtrack* image = addImage(movie, 15.0, 1, 1);
    MVtrack* audio = addAudio(movie, 44100.0);
    Bytes still = frames(1, 4), samples = frames(4410, 2);
    // Times are passed in the image track's own scale, so that three frame times are an exact
    // number of units.
    int32_t scale = __mvT_GetTimeScale(image);
    ASSERT_EQ(__mvT_InsertFramesAtTime(image, 0, __mvT_GetTrackTime(image, 3), scale, still.data(),
                                       4, nullptr, 0),
              0);
    ASSERT_EQ(__mvT_InsertFrames(audio, 0, 4410, samples.data()), 0);
    // Before the save there is one entry for one stored picture, however long it is shown. The
    // repetition must come from the writer.
    ASSERT_EQ(__mvDL_GetNumDataIndex(__mvT_DirList(image)), 1);
    ASSERT_EQ(__mvMV_Write(movie), 0) << mvGetErrorStr(mvGetErrno());
    MVmovie* back = read(fileOf(movie));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(__mvT_GetNumDataIndex(track(back, 0)), 1);
    // Three entries, since the reader gives each record one frame time and a longer display can be
    // expressed only by repeating it.
    EXPECT_EQ(__mvT_GetNumDataIndex(track(back, 1)), 3);
    Bytes three = still;
    three.insert(three.end(), still.begin(), still.end());
    three.insert(three.end(), still.begin(), still.end());
    EXPECT_EQ(readFrames(track(back, 1), 0, 3, 4), three);
}

// 150 records: their count's text is part of the headers' size, and the
// data moves behind the headers.
TEST_F(Vrl3File, ManyRecordsPushTheDataBehindTheHeaders)
{
    MVmovie* movie = newMovie();
    MVtrack* image = addImage(movie, 15.0, 1, 1);
    Bytes pictures = frames(150, 4);
    ASSERT_EQ(__mvT_InsertFrames(image, 0, 150, pictures.data()), 0);
    ASSERT_EQ(__mvMV_Write(movie), 0) << mvGetErrorStr(mvGetErrno());
    Bytes file = bytesOf(movie);
    // Past the movie's fixed header of 24 bytes, whose record count lies at byte 16.
    std::size_t at = 24;
    int movieRecords = int(byteorder::readBE32(&file[16]));
    // recordsAt moves `at` to the end of the records it reads, here the start of the first track's
    // header.
    recordsAt(file, at, movieRecords, &at);
    // The track's header is 12 bytes, with its record count at byte 4. After this call `at` stands
    // on the first directory record.
    int trackRecords = int(byteorder::readBE32(&file[at + 4]));
    auto records = recordsAt(file, at + 12, trackRecords, &at);
    EXPECT_EQ(records.back(), (std::pair<std::string, std::string>("__DIR_COUNT", "150")));
    // Ties the position found by walking the file to the size the movie reports: 150 records of 16
    // bytes add 2,400 to the headers.
    EXPECT_EQ(int64_t(at + 150 * 16), movie->_dirSize);
    for (auto [offset, size] : dirRecords(file, at, 150)) {
        // An offset below the directory size would mean that the headers had been written over a
        // picture.
        EXPECT_GE(offset, uint32_t(movie->_dirSize));
        EXPECT_EQ(size, 4u);
    }
    MVmovie* back = read(fileOf(movie));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(readFrames(track(back, 0), 0, 150, 4), pictures);
}

// A directory scale finer than one unit a frame gives F = 0: every chunk
// is one record rather than a division by zero.
TEST_F(Vrl3File, ScaleBelowTheRateWritesOneRecordAChunk)
{
    MVmovie* movie = newMovie();
    MVtrack* image = addImage(movie, 15.0, 1, 1);
    // Ten units a second at 15 frames a second makes a frame 10 / 15 of a unit, which is 0 in
    // whole numbers.
    ASSERT_EQ(__mvT_SetTimeScale(image, 10), 0);
    Bytes pictures = frames(3, 4);
    // Each picture lasts one unit, the shortest time this scale can express, and gets a chunk of
    // its own.
    for (int f = 0; f < 3; ++f)
        ASSERT_EQ(
            __mvT_InsertFramesAtTime(image, f, 1, 10, &pictures[std::size_t(f) * 4], 4, nullptr, 0),
            0);
    ASSERT_EQ(__mvMV_Write(movie), 0) << mvGetErrorStr(mvGetErrno());
    MVmovie* back = read(fileOf(movie));
    ASSERT_NE(back, nullptr);
    // One record for each chunk, although every picture was shown for longer than one frame time.
    EXPECT_EQ(__mvT_GetNumDataIndex(track(back, 0)), 3);
    EXPECT_EQ(readFrames(track(back, 0), 0, 1, 4), Bytes(pictures.begin(), pictures.begin() + 4));
}

// Tracks that share another movie's data (its pictures behind the saved
// movie's own sound): the file gets its own copy of the shared bytes and
// holds every frame after the other file is gone.
TEST_F(Vrl3File, SharedDataIsCopiedIntoTheFile)
{
    MVmovie* source = newMovie();
    MVtrack* sourceImage = addImage(source, 15.0, 4, 2);
    Bytes pictures = frames(5, 32), samples = frames(4000, 2, 3);
    ASSERT_EQ(__mvT_InsertFrames(sourceImage, 0, 5, pictures.data()), 0);
    ASSERT_EQ(__mvMV_Write(source), 0) << mvGetErrorStr(mvGetErrno());
    Bytes sourceFile = bytesOf(source);

    MVmovie* movie = newMovie();
    MVtrack* audio = addAudio(movie);
    ASSERT_EQ(__mvT_InsertFrames(audio, 0, 4000, samples.data()), 0);
    MVtrack* image = addImage(movie, 15.0, 4, 2);
    int32_t scale = __mvT_GetTimeScale(sourceImage);
    // Takes three frame times from the time of frame 1, that is frames 1, 2 and 3 of the five.
    ASSERT_EQ(__mvT_CopyFramesAtTime(sourceImage, __mvT_GetTrackTime(sourceImage, 1),
                                     __mvT_GetTrackTime(sourceImage, 3), scale, image, 0, scale, 1),
              0)
        << mvGetErrorStr(mvGetErrno());
    ASSERT_EQ(__mvMV_Write(movie), 0) << mvGetErrorStr(mvGetErrno());
    // Saving the second movie must not change the file it borrows from.
    EXPECT_EQ(bytesOf(source), sourceFile);
    // Bytes 32 to 127 of the source, frames 1 to 3. The track is read straight after the save as
    // well, so the movie in memory must still find its pictures.
    Bytes shown(pictures.begin() + 32, pictures.begin() + 4 * 32);
    EXPECT_EQ(readFrames(image, 0, 3, 32), shown);

    // With the source's file gone, the pictures read back can come only from the new file.
    ASSERT_EQ(std::remove(fileOf(source).c_str()), 0);
    MVmovie* back = read(fileOf(movie));
    ASSERT_NE(back, nullptr) << mvGetErrorStr(mvGetErrno());
    EXPECT_EQ(readFrames(track(back, 1), 0, 3, 32), shown);
    EXPECT_EQ(readFrames(track(back, 0), 0, 4000, 2), samples);
}

TEST_F(Vrl3File, MoviesTheFormatCannotHoldAreNotSaved)
{
    // One change for each case, applied to the same small movie: one image track of two 1x1
    // pictures, which could be saved as it is.
    enum Spoil {
        TwoImages,
        TwoAudios,
        Scaled,
        Rotated,
        Gap,
        Offset,
        TwoFormats,
        Beyond4GiB,
        HalfFrameCut,
        FastSound
    };
    const struct {
        const char* what;
        Spoil spoil;
        int error;
    } cases[] = {
        {"two image tracks", TwoImages, MV_VRL_NEEDS_FLAT},
        {"two audio tracks", TwoAudios, MV_VRL_NEEDS_FLAT},
        {"scaled matrix", Scaled, MV_VRL_NEEDS_FLAT},
        {"rotated matrix", Rotated, MV_VRL_NEEDS_FLAT},
        {"empty edit", Gap, MV_VRL_NEEDS_FLAT},
        {"start offset", Offset, MV_VRL_NEEDS_FLAT},
        {"two data formats", TwoFormats, MV_VRL_NEEDS_FLAT},
        // 32-bit offsets cannot name data past 4 GiB.
        {"data beyond 4 GiB", Beyond4GiB, MV_UNSUPPORTED},
        // Records hold no durations: a picture shown for part of its frame
        // time, or sound at another speed, would play otherwise.
        {"half a frame cut", HalfFrameCut, MV_VRL_NEEDS_FLAT},
        {"sound played faster", FastSound, MV_VRL_NEEDS_FLAT},
    };
    // The first matrix doubles the width, the second is a quarter turn. The format's track records
    // have no place for either.
    const float scaled[3][3] = {{2, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float rotated[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MVmovie* movie = newMovie();
        MVtrack* image = addImage(movie, 15.0, 1, 1);
        Bytes pictures = frames(2, 4);
        ASSERT_EQ(__mvT_InsertFrames(image, 0, 2, pictures.data()), 0);
        int32_t scale = __mvT_GetTimeScale(image);
        Params other;
        int64_t start = 0;
        switch (c.spoil) {
            case TwoImages: addImage(movie); break;
            // Two are needed here: a single audio track beside the image is a movie the format can
            // hold.
            case TwoAudios:
                addAudio(movie);
                addAudio(movie);
                break;
            case Scaled: __mvT_SetMatrix2d(image, scaled); break;
            case Rotated: __mvT_SetMatrix2d(image, rotated); break;
            case Gap: ASSERT_EQ(__mvT_InsertGapAtTime(image, 10, 10, scale), 0); break;
            case Offset: ASSERT_EQ(__mvT_SetOffset(image, 10, scale), 0); break;
            case TwoFormats:
                // The second format is a copy of the first with another width. An index of at
                // least 1 shows that it was added as a new entry and not matched to the existing
                // one.
                dmParamsCopyAllElems(__mvT_GetParams(image), other);
                dmParamsSetInt(other, DM_IMAGE_WIDTH, 8);
                ASSERT_GE(__mvT_AddDataParamsEntry(image, other), 1);
                break;
            case Beyond4GiB:
                // 5 << 30 is 5,368,709,120, above the 4,294,967,296 that 32 bits can count. Only a
                // reference is added, so the test writes no such amount of data.
                ASSERT_EQ(__mvDL_AddSampleReferences(__mvT_DirList(image), 1, int64_t(5) << 30, 4,
                                                     0, 1, 10, &start),
                          0);
                // An edit at the end of the track makes it play the far sample, so the writer
                // cannot leave it out as unused.
                ASSERT_EQ(__mvEL_Insert(__mvT_EditList(image),
                                        __mvEL_GetDuration(__mvT_EditList(image)), 10, start, 1.0f),
                          0);
                break;
            case HalfFrameCut:
                // At scale 30 a picture lasts two units, so removing one unit at time 1 takes away
                // the second half of the first picture.
                ASSERT_EQ(__mvT_DeleteFramesAtTime(image, 1, 1, 30), 0);
                break;
            case FastSound: {
                MVtrack* audio = addAudio(movie);
                Bytes samples = frames(800, 2);
                ASSERT_EQ(__mvT_InsertFrames(audio, 0, 800, samples.data()), 0);
                // Squeezes the first 400 samples into half their time, which gives one track two
                // playing speeds.
                ASSERT_EQ(__mvT_ScaleFramesAtTime(audio, 0, 400, 8000, 0.5f), 0);
                break;
            }
        }
        // Marks the movie changed whichever case ran, so the check that a failed save leaves
        // _modified at 1 starts from a known state.
        __mvMV_NeedsUpdate(movie, MV_CHANGE_STRUCTURE);
        // Taken just before the save, so that any byte a refused write puts into the file is
        // found.
        Bytes before = bytesOf(movie);
        mvClearErrno();
        EXPECT_EQ(__mvMV_Write(movie), -1);
        EXPECT_EQ(mvGetErrno(), c.error);
        EXPECT_EQ(movie->_modified, 1);
        EXPECT_EQ(bytesOf(movie), before);
    }
}

// Saved as it plays: sound cut inside its chunk keeps exactly the samples
// left, a picture stretched to twice its time is repeated.
TEST_F(Vrl3File, EditsInsideChunksAreSavedAsTheyPlay)
{
    // The cuts cover the middle, the start and the end of one chunk. Seven samples are 14 bytes,
    // so those cuts do not fall on an 8-byte boundary.
    const struct {
        const char* what;
        int first, count;  //!< samples cut
    } cuts[] = {{"2,000 of 8,000 in the middle", 3000, 2000},
                {"the first 7", 0, 7},
                {"the last 7", 7993, 7}};
    Bytes samples = frames(8000, 2);
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.what);
        MVmovie* movie = newMovie();
        MVtrack* audio = addAudio(movie);
        ASSERT_EQ(__mvT_InsertFrames(audio, 0, 8000, samples.data()), 0);
        // All 8,000 samples are one chunk before the cut, which makes certain that the cut falls
        // inside a chunk and not between two.
        ASSERT_EQ(__mvDL_GetNumDataIndex(__mvT_DirList(audio)), 1);
        ASSERT_EQ(__mvT_DeleteFrames(audio, c.first, c.count), 0);
        ASSERT_EQ(__mvMV_Write(movie), 0) << mvGetErrorStr(mvGetErrno());
        MVmovie* back = read(fileOf(movie));
        ASSERT_NE(back, nullptr);
        // Positions are samples and the vector holds bytes, hence the factor 2. For the middle
        // cut, bytes 0 to 5,999 stay and the rest resumes at byte 2 * 5,000 = 10,000.
        Bytes left(samples.begin(), samples.begin() + 2 * c.first);
        left.insert(left.end(), samples.begin() + 2 * (c.first + c.count), samples.end());
        ASSERT_EQ(__mvT_GetLength(track(back, 0)), 8000 - c.count);
        EXPECT_EQ(readFrames(track(back, 0), 0, 8000 - c.count, 2), left);
    }
    MVmovie* movie = newMovie();
    MVtrack* image = addImage(movie, 15.0, 1, 1);
    Bytes pictures = frames(3, 4);
    ASSERT_EQ(__mvT_InsertFrames(image, 0, 3, pictures.data()), 0);
    int32_t scale = __mvT_GetTimeScale(image);
    // Frames 1 and 2 at half speed: each shown for two frame times.
    ASSERT_EQ(__mvT_ScaleFramesAtTime(image, __mvT_GetTrackTime(image, 1),
                                      __mvT_GetTrackTime(image, 2), scale, 2.0f),
              0);
    ASSERT_EQ(__mvMV_Write(movie), 0) << mvGetErrorStr(mvGetErrno());
    MVmovie* back = read(fileOf(movie));
    ASSERT_NE(back, nullptr);
    Bytes shown = frames(3, 4);
    shown.insert(shown.begin() + 8, shown.begin() + 4, shown.begin() + 8);
    shown.insert(shown.end(), shown.end() - 4, shown.end());
    // Frame 0 is shown once and frames 1 and 2 twice each: 1 + 2 + 2 = 5 frames.
    ASSERT_EQ(__mvT_GetLength(track(back, 0)), 5);
    EXPECT_EQ(readFrames(track(back, 0), 0, 5, 4), shown);
}

// A hand-made file: one movie record of a name no table knows, no loop
// mode, one image track with one frame.
Bytes handMade(uint32_t dirCount = 1, uint32_t imageTracks = 1, uint32_t version = 3)
{
    Vrl3Bytes f;
    // The 24-byte movie header. Its second word is the version and its fifth the number of
    // records, here the two added next.
    f.text("MOVI").be32(version).be32(0).be32(0).be32(2).be32(0);
    // There is no record for audio tracks or for the loop settings, so the reader has to manage
    // without them.
    f.record("DIRECTOR_CUT", "yes").record("__NUM_I_TRACKS", std::to_string(imageTracks));
    f.trackHeader(5).record("WIDTH", "1").record("HEIGHT", "1").record("FPS", "15.000000");
    f.record("COMPRESSION", "2");
    // Writes whatever count was asked for, while exactly one directory record follows. Any other
    // value makes the file false.
    f.record("__DIR_COUNT", std::to_string(dirCount));
    // The data starts behind the one 16-byte directory record, which is not yet in the buffer, so
    // its size is added by hand.
    uint32_t data = uint32_t(f.b.size() + 16);
    f.dirRecord(data, 4).text("PIXL");
    return f.b;
}

TEST_F(Vrl3File, HandMadeFileOpensAndKeepsItsUnknownRecord)
{
    MVmovie* movie = read(file(handMade()), true);
    ASSERT_NE(movie, nullptr) << mvGetErrorStr(mvGetErrno());
    // A loop mode and limit that the file does not mention read as 0.
    EXPECT_EQ(dmParamsGetEnum(__mvMV_GetParams(movie), MV_LOOP_MODE), 0);
    EXPECT_EQ(dmParamsGetInt(__mvMV_GetParams(movie), MV_LOOP_LIMIT), 0);
    // Reading registers the unknown name as a user parameter, which lets the value be kept and
    // written again.
    EXPECT_EQ(__mvUP_Present("DIRECTOR_CUT"), 1);
    EXPECT_EQ(readFrames(track(movie, 0), 0, 1, 4), Bytes({'P', 'I', 'X', 'L'}));
    // Opening alone must not count as a change. The change is therefore declared by hand before
    // the save.
    EXPECT_EQ(movie->_modified, 0);
    __mvMV_NeedsUpdate(movie, MV_CHANGE_ATTRIBUTES);
    ASSERT_EQ(__mvMV_Write(movie), 0) << mvGetErrorStr(mvGetErrno());
    MVmovie* again = read(temp.file("made1"));
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(dmParamsGetString(__mvMV_GetParams(again), "DIRECTOR_CUT"), "yes");
    Bytes written = readBytes(temp.file("made1"));
    // Also looks at the raw records, so the check does not rest on the reader alone. The count
    // comes from byte 16 and the records start at byte 24.
    auto records = recordsAt(written, 24, int(byteorder::readBE32(&written[16])));
    EXPECT_NE(std::find(records.begin(), records.end(),
                        std::pair<std::string, std::string>("DIRECTOR_CUT", "yes")),
              records.end());
}

TEST_F(Vrl3File, FilesThatLieAreRefusedAndLeftAsTheyWere)
{
    Bytes badMagic = handMade();
    badMagic[0] = 'X';
    Bytes zeroOneFourZero = handMade();
    // The length is given explicitly because the text begins with a zero byte. A file with this
    // magic is expected to open just like one with MOVI.
    std::memcpy(zeroOneFourZero.data(), "\x00\x01\x04\x00", 4);
    Bytes whole = handMade();
    // Keeps the whole 24-byte header, so the file is recognised and fails only when its contents
    // run out.
    Bytes cut(whole.begin(), whole.begin() + 60);
    // The last directory record (before the 4 bytes of data) says 3 GiB.
    Bytes hugeChunk = handMade();
    // From the end, 4 bytes of data and the 16-byte record are stepped over, then 4 forward past
    // the offset to the size.
    byteorder::writeBE32(&hugeChunk[hugeChunk.size() - 4 - 16 + 4], 0xC0000000u);
    // Counts are stored as text. A directory count of 4 needs 64 bytes where only 20 remain.
    // uint32_t(-1) is stored as 4294967295, which is -1 only when taken as a signed 32-bit number.
    const struct {
        const char* what;
        Bytes bytes;
        int error;  // 0: opens
    } cases[] = {
        {"another magic", badMagic, MV_BAD_FILE_FORMAT},
        {"00 01 04 00 magic", zeroOneFourZero, 0},
        {"version 2", handMade(1, 1, 2), MV_BAD_FILE_FORMAT},
        {"directory beyond the file", handMade(4), MV_READ_FAILED},
        {"negative directory count", handMade(uint32_t(-1)), MV_READ_FAILED},
        {"track count beyond the file", handMade(1, 0x7FFFFFFF), MV_READ_FAILED},
        {"cut short", cut, MV_READ_FAILED},
        {"chunk beyond the file", hugeChunk, MV_READ_FAILED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = file(c.bytes);
        mvClearErrno();
        // Opened writable on purpose: a refused file must stay as it was even when the reader
        // could have changed it.
        MVmovie* movie = read(path, true);
        if (c.error == 0) {
            EXPECT_NE(movie, nullptr) << mvGetErrorStr(mvGetErrno());
            continue;
        }
        EXPECT_EQ(movie, nullptr);
        EXPECT_EQ(mvGetErrno(), c.error);
        // The caller still held its storage, and the file is untouched.
        EXPECT_EQ(_lastStorageCount, 1);
        EXPECT_EQ(readBytes(path), c.bytes);
    }
}

// The committed seeds of the reader's fuzz target: old-style raw records,
// entry parameters after a directory record.
TEST_F(Vrl3File, SeedFilesOpen)
{
    // The macro gives the fixture directory at build time, so the test does not depend on where it
    // is run from.
    std::string seeds = std::string(ORELANE_FIXTURES) + "/movie/vrl3/fuzz/";
    MVmovie* image = read(seeds + "image.mov");
    ASSERT_NE(image, nullptr) << mvGetErrorStr(mvGetErrno());
    EXPECT_STREQ(dmParamsGetString(__mvMV_GetParams(image), MV_TITLE), "seed");
    EXPECT_EQ(dmParamsGetEnum(__mvMV_GetParams(image), MV_LOOP_MODE), 1);
    // Two pictures whose last bytes differ, so reading the first one twice would be noticed.
    EXPECT_EQ(readFrames(track(image, 0), 0, 2, 4),
              Bytes({'P', 'I', 'X', 'L', 'P', 'I', 'X', '2'}));

    MVmovie* both = read(seeds + "audio-image.mov");
    ASSERT_NE(both, nullptr) << mvGetErrorStr(mvGetErrno());
    EXPECT_STREQ(dmParamsGetString(__mvMV_GetParams(both), "CUSTOM_NOTE"), "hello");
    // In this file too the audio track comes first and the image track second.
    DMparams* audio = __mvT_GetParams(track(both, 0));
    EXPECT_EQ(dmParamsGetInt(audio, DM_AUDIO_WIDTH), 16);
    EXPECT_EQ(dmParamsGetInt(audio, DM_AUDIO_CHANNELS), 1);
    EXPECT_EQ(dmParamsGetEnum(audio, DM_AUDIO_FORMAT), DM_AUDIO_TWOS_COMPLEMENT);
    DMparams* picture = __mvT_GetParams(track(both, 1));
    EXPECT_EQ(dmParamsGetInt(picture, DM_IMAGE_WIDTH), 2);
    EXPECT_EQ(dmParamsGetEnum(picture, DM_IMAGE_ORIENTATION), DM_BOTTOM_TO_TOP);
    EXPECT_EQ(__mvT_GetNumDataIndex(track(both, 1)), 1);
}

}  // namespace
