// The QuickTime writer: the file's layout, the fields it puts in the
// headers and tables, the resource form, refusals that leave the movie
// unsaved, and movies read back as they were written.
#include <filesystem>

#include "movie/api/MVedits.h"
#include "movie/api/MVmovieFile.h"
#include "movie/internal/MVeditList.h"
#include "movie/internal/MVtrackEdits.h"
#include "tests/movie/formats/quicktime/QtFixture.h"
#include "tests/movie/storage/ResourceForkBuilder.h"

namespace {

// Builds small QuickTime movies through the movie library, writes them, then checks either the
// big-endian words at known offsets in the saved bytes or the movie that reading gives back. A
// test makes a movie of scale 600, adds tracks, fills their directory lists with sample references
// or real data, and writes. The edit list is built from the directory list, so samples added by
// reference come before __mvT_InitEditList. Layout tests call the writer directly through save;
// refusals and round trips go through __mvMV_Write with _modified set.
struct QtWrite : QtFixture {
    // Scale 600 makes a frame at 30 per second last 20 units. Checks in these helpers are EXPECTs
    // because ASSERT cannot be used in a function that returns a value, so a failed step is
    // recorded and the helper carries on.
    MVmovie* newQtMovie()
    {
        MVmovie* movie = newMovie(O_RDWR | O_CREAT, MV_FORMAT_QT);
        EXPECT_EQ(__mvMV_SetTimeScale(movie, 600), 0);
        return movie;
    }

    MVtrack* addTrack(MVmovie* movie, int medium, DMparams* params)
    {
        MVid id = 0;
        EXPECT_EQ(mvAddTrack(reinterpret_cast<MVid>(movie), medium, params, nullptr, &id), 0)
            << mvGetErrorStr(mvGetErrno());
        return reinterpret_cast<MVtrack*>(id);
    }

    MVtrack* addStereo(MVmovie* movie)
    {
        Params p;
        // Two channels of 16 bits make 4 bytes a frame, or 176400 bytes a second; the sizes and
        // offsets in the sound tests rest on this.
        dmSetAudioDefaults(p, 16, 44100.0, 2);
        return addTrack(movie, DM_AUDIO, p);
    }

    //! An image track whose chunks last `durations` (scale 600), key where
    //! `keys` says (all when empty).
    MVtrack* imageTrack(MVmovie* movie, std::vector<int64_t> durations, std::vector<int> keys = {},
                        DMparams* extra = nullptr)
    {
        Params p;
        dmSetImageDefaults(p, 320, 240, DM_PACKING_XRGB);
        dmParamsSetFloat(p, DM_IMAGE_RATE, 30.0);
        // Copied last, so a compression, interlacing or orientation given by the test replaces the
        // default set above.
        if (extra) dmParamsCopyAllElems(extra, p);
        MVtrack* t = addTrack(movie, DM_IMAGE, p);
        EXPECT_EQ(__mvT_SetTimeScale(t, 600), 0);
        for (size_t i = 0; i < durations.size(); ++i) {
            int64_t start = 0;
            // One sample of 16 bytes per chunk, laid end to end behind an 8-byte atom header:
            // chunk 0 at 8, chunk 1 at 24. No media bytes are stored, only references. When keys
            // is not empty it needs an entry for each duration, since it is indexed alongside.
            EXPECT_EQ(__mvDL_AddSampleReferences(__mvT_DirList(t), 1, 8 + 16 * int64_t(i), 16, 0,
                                                 keys.empty() ? 1 : keys[i], durations[i], &start),
                      0);
        }
        // Comes after the loop so that the edits cover the chunks just added. With no durations it
        // sees an empty list, and a test that adds references later has to call it again.
        EXPECT_EQ(__mvT_InitEditList(t), 0);
        return t;
    }

    //! Writes the movie in its own file and answers the file's bytes.
    Bytes save(MVmovie* movie)
    {
        EXPECT_EQ(__mvWriteQT(movie, movie->_storage, movie->_fileSpace), 0)
            << mvGetErrorStr(mvGetErrno());
        return bytesOf(movie);
    }
};

// The 993 bytes of data start at 8 and end at 1001, yet the mdat atom is expected to be 1008 long:
// the end is rounded up to the next multiple of 8, and the moov atom starts there.
TEST_F(QtWrite, MdatCoversTheMediaDataAndTheMovieAtomFollows)
{
    MVmovie* movie = newQtMovie();
    MVtrack* t = imageTrack(movie, {});
    Bytes data(993, 7);
    int64_t start = 0;
    ASSERT_EQ(__mvDL_AddSamples(__mvT_DirList(t), 1, uint32_t(data.size()), data.data(), 0, 1, 20,
                                &start),
              0);
    Bytes file = save(movie);
    EXPECT_EQ(be32(file, 0), 1008u);
    EXPECT_EQ(std::string(file.begin() + 4, file.begin() + 8), "mdat");
    ASSERT_GE(file.size(), 1016u);
    // An atom opens with its 4-byte size and then its type, so the type of the atom at 1008 is at
    // 1012. Its size has to reach exactly to the end of the file.
    EXPECT_EQ(std::string(file.begin() + 1012, file.begin() + 1016), "moov");
    EXPECT_EQ(be32(file, 1008), file.size() - 1008);
    EXPECT_EQ(movie->_dirSize, 8);
}

TEST_F(QtWrite, TrackHeadersCarryFlagsSizeAndSignedVolume)
{
    MVmovie* movie = newQtMovie();
    imageTrack(movie, {20});
    MVtrack* sound = addStereo(movie);
    ASSERT_EQ(__mvT_SetPlayVolume(sound, 0.5f), 0);
    ASSERT_EQ(__mvT_SetEnable(sound, 0), 0);
    Bytes file = save(movie);
    // The last argument picks the trak atom. The file keeps tracks in the order they were added,
    // so 0 is the image and 1 the sound.
    Span v = path(file, {"moov", "trak", "tkhd"}, 0);
    Span a = path(file, {"moov", "trak", "tkhd"}, 1);
    ASSERT_TRUE(v.found() && a.found());
    // The low four flag bits mean enabled, in movie, in preview and in poster. The disabled sound
    // track below loses just the lowest, giving 0xe.
    EXPECT_EQ(be32(file, v.begin), 0xfu);
    // Width and height are 16.16 fixed point, hence the shift.
    EXPECT_EQ(be32(file, v.begin + 76), 320u << 16);
    EXPECT_EQ(be32(file, v.begin + 80), 240u << 16);
    EXPECT_EQ(be32(file, a.begin), 0xeu);
    // Volume is signed 8.8 fixed point. 0.5 would be 0x0080; the expected 0xff80 is -0x80, or
    // -0.5, so this disabled track's volume is stored negated.
    EXPECT_EQ(be16(file, a.begin + 36), 0xff80u);
    // No sync table for sound.
    EXPECT_FALSE(path(file, {"moov", "trak", "mdia", "minf", "stbl", "stss"}, 1).found());
}

TEST_F(QtWrite, TimeToSampleRunsAndSyncSamples)
{
    // The expected words start at the entry count. For stts, pairs of sample count and duration
    // follow: durations 20, 20, 40 give two runs, {2, 2, 20, 1, 40}. For stss, the numbers of the
    // key samples follow, counted from 1.
    struct Case {
        std::vector<int64_t> durations;
        std::vector<int> keys;
        std::vector<uint32_t> stts;
        std::vector<uint32_t> stss;
    } cases[] = {
        {std::vector<int64_t>(30, 20), {}, {1, 30, 20}, {}},
        {{20, 20, 40}, {1, 0, 0}, {2, 2, 20, 1, 40}, {1, 1}},
    };
    std::vector<int> keys30(30, 0);
    // Keys at indexes 0, 10 and 20 become sync samples 1, 11 and 21.
    keys30[0] = keys30[10] = keys30[20] = 1;
    cases[0].keys = keys30;
    cases[0].stss = {3, 1, 11, 21};
    for (const Case& c : cases) {
        MVmovie* movie = newQtMovie();
        imageTrack(movie, c.durations, c.keys);
        Bytes file = save(movie);
        Span stbl = path(file, {"moov", "trak", "mdia", "minf", "stbl"});
        for (auto [type, words] : {std::pair{"stts", c.stts}, std::pair{"stss", c.stss}}) {
            Span s = child(file, stbl, type);
            ASSERT_TRUE(s.found()) << type;
            std::vector<uint32_t> got;
            // Skips the word of version and flags, then takes everything to the atom's end, so a
            // surplus entry fails the comparison too.
            for (size_t at = s.begin + 4; at < s.end; at += 4) got.push_back(be32(file, at));
            EXPECT_EQ(got, words) << type;
        }
    }
}

// Each chunk holds one second: 44100 frames of 4 bytes, 176400 bytes. The size table counts each
// channel's 2-byte sample by itself, so a chunk counts 88200 samples and the two chunks 176400,
// all under one constant size of 2.
TEST_F(QtWrite, ConstantAudioSizesCountSamplesPerChannel)
{
    MVmovie* movie = newQtMovie();
    MVtrack* sound = addStereo(movie);
    for (int i = 0; i < 2; ++i) {
        int64_t start = 0;
        ASSERT_EQ(__mvDL_AddSampleReferences(__mvT_DirList(sound), 44100, 8 + 176400 * int64_t(i),
                                             176400, 0, 1, 1, &start),
                  0);
    }
    // addStereo leaves the edit list alone, so it is built here once both chunks are in place.
    ASSERT_EQ(__mvT_InitEditList(sound), 0);
    Bytes file = save(movie);
    Span stsz = path(file, {"moov", "trak", "mdia", "minf", "stbl", "stsz"});
    ASSERT_TRUE(stsz.found());
    EXPECT_EQ(be32(file, stsz.begin + 4), 2u);
    EXPECT_EQ(be32(file, stsz.begin + 8), 2u * 88200u);
    Span soun = path(file, {"moov", "trak", "mdia", "minf", "stbl", "stsd"});
    // The description starts 8 bytes in, after the version word and the entry count, and its
    // format code follows its own 4-byte size. The code twos means signed big-endian samples.
    EXPECT_EQ(std::string(file.begin() + long(soun.begin + 12), file.begin() + long(soun.begin + 16)),
              "twos");
    // The rate is unsigned 16.16 fixed point; 44100 still fits in the upper half.
    EXPECT_EQ(be32(file, soun.begin + 8 + 32), 44100u << 16);
}

TEST_F(QtWrite, OffsetBecomesALeadingEmptyEdit)
{
    MVmovie* movie = newQtMovie();
    MVtrack* t = imageTrack(movie, {});
    // The media scale now differs from the movie's 600, which shows which scale each edit field
    // uses.
    ASSERT_EQ(__mvT_SetTimeScale(t, 30), 0);
    for (int i = 0; i < 3; ++i) {
        int64_t start = 0;
        ASSERT_EQ(__mvDL_AddSampleReferences(__mvT_DirList(t), 1, 8 + 16 * i, 16, 0, 1, 1, &start), 0);
    }
    // imageTrack built the edit list while the track was still empty; this second call takes in
    // the three samples.
    ASSERT_EQ(__mvT_InitEditList(t), 0);
    ASSERT_EQ(__mvT_SetOffset(t, 600, 600), 0);
    Bytes file = save(movie);
    Span elst = path(file, {"moov", "trak", "edts", "elst"});
    ASSERT_TRUE(elst.found());
    std::vector<uint32_t> got;
    for (size_t at = elst.begin + 4; at < elst.end; at += 4) got.push_back(be32(file, at));
    // Two edits, each a duration in the movie's scale, a media time and a 16.16 rate of 1.0. The
    // first lasts 600, one second, and its media time of -1 marks it empty. The second plays from
    // media time 0 for three frames of 1/30 second, which is 60 in scale 600.
    EXPECT_EQ(got, (std::vector<uint32_t>{2, 600, 0xffffffff, 0x10000, 60, 0, 0x10000}));
}

// Tracks made of nothing but gaps, as an export makes of black frames:
// they last as long as their gaps, in memory and read back.
TEST_F(QtWrite, TracksOfGapsAloneLastAsLongAsTheirGaps)
{
    MVmovie* movie = newQtMovie();
    MVtrack* image = imageTrack(movie, {});
    MVtrack* sound = addStereo(movie);
    // Each gap starts where the one before it ended. Four gaps of 1/15 second are 40 units each in
    // scale 600, 160 in all.
    for (int frame = 0; frame < 4; ++frame)
        ASSERT_EQ(mvInsertTrackGapAtTime(reinterpret_cast<MVid>(image), frame, 1, 15), DM_SUCCESS);
    ASSERT_EQ(mvInsertTrackGapAtTime(reinterpret_cast<MVid>(sound), 0, 300, 600), DM_SUCCESS);
    ASSERT_EQ(__mvT_GetDuration(image, 600), 160);
    ASSERT_EQ(__mvT_GetDuration(sound, 600), 300);
    movie->_modified = 1;
    ASSERT_EQ(__mvMV_Write(movie), 0) << mvGetErrorStr(mvGetErrno());
    MVmovie* back = read(fileOf(movie));
    ASSERT_NE(back, nullptr) << mvGetErrorStr(mvGetErrno());
    ASSERT_EQ(__mvMV_GetNumTracks(back), 2);
    // Tracks come back in the reverse of the order they were added, so the sound is track 0. The
    // movie lasts as long as its longer track, 300.
    EXPECT_EQ(__mvT_GetDuration(track(back, 0), 600), 300);
    EXPECT_EQ(__mvT_GetDuration(track(back, 1), 600), 160);
    EXPECT_EQ(__mvMV_GetDuration(back, 600), 300);
}

TEST_F(QtWrite, ImageDescriptionsByCompression)
{
    // Each row pairs the image parameters with the fields expected in the description. JPEG
    // appears three times because its format code depends on interlacing: 1 or 2 gives MJPG with
    // flags set, 0 gives plain jpeg with none.
    struct Case {
        const char* compression;
        int interlacing;
        int orientation;
        const char* format;
        const char* vendor;
        uint32_t flags;
        uint32_t depth;
    } cases[] = {
        {"JPEG", 2, DM_TOP_TO_BOTTOM, "MJPG", "VRL ", 1 + 4, 24},
        {"JPEG", 1, DM_BOTTOM_TO_TOP, "MJPG", "VRL ", 2, 24},
        {"JPEG", 0, DM_TOP_TO_BOTTOM, "jpeg", "appl", 0, 24},
        {"Apple Video", 0, DM_TOP_TO_BOTTOM, "rpza", "appl", 0, 16},
        {"Apple Animation", 0, DM_TOP_TO_BOTTOM, "rle ", "appl", 0, 32},
        {"Uncompressed Video", 0, DM_BOTTOM_TO_TOP, "raw ", "appl", 0, 32},
    };
    for (const Case& c : cases) {
        MVmovie* movie = newQtMovie();
        Params p;
        dmParamsSetString(p, DM_IMAGE_COMPRESSION, c.compression);
        dmParamsSetEnum(p, DM_IMAGE_INTERLACING, c.interlacing);
        dmParamsSetEnum(p, DM_IMAGE_ORIENTATION, c.orientation);
        imageTrack(movie, {20}, {}, p);
        Bytes file = save(movie);
        Span stsd = path(file, {"moov", "trak", "mdia", "minf", "stbl", "stsd"});
        ASSERT_TRUE(stsd.found());
        size_t d = stsd.begin + 8;  // the first description atom
        EXPECT_EQ(std::string(file.begin() + long(d + 4), file.begin() + long(d + 8)), c.format)
            << c.compression;
        // The flags sit in the last two reserved bytes of the description, just before its
        // data-reference index at 14. The vendor is at 20 and the depth at 82.
        EXPECT_EQ(be16(file, d + 12), c.flags) << c.compression << c.interlacing;
        EXPECT_EQ(std::string(file.begin() + long(d + 20), file.begin() + long(d + 24)), c.vendor);
        EXPECT_EQ(be16(file, d + 82), c.depth) << c.compression;
    }
}

TEST_F(QtWrite, RefusedMoviesStayUnsavedAndTheFileUntouched)
{
    // The texts in `what` also choose the setup: the code below searches them for "compression",
    // "name" and the whole 4 GiB phrase. Rewording one without its test would leave that movie in
    // order, and the expected refusal would not come.
    struct Case {
        const char* what;
        int error;
    } cases[] = {{"compression without a row", MV_INTERNAL}, {"data past 4 GiB", MV_UNSUPPORTED},
                 {"data-reference name over 255", MV_INTERNAL}};
    for (const Case& c : cases) {
        MVmovie* movie = newQtMovie();
        Params p;
        if (c.error == MV_INTERNAL && std::string(c.what).find("compression") == 0)
            dmParamsSetString(p, DM_IMAGE_COMPRESSION, "Bogus");
        MVtrack* t = imageTrack(movie, {20}, {}, p);
        if (std::string(c.what) == "data past 4 GiB") {
            // Adds a second directory entry at 5 GiB, beyond what a 32-bit chunk offset can hold.
            // Only the entry is made; no data is written there.
            ASSERT_EQ(__mvDL_InitDirEntry(__mvT_DirList(t), 1, int64_t(5) << 30, 16, 0, 1, 20, 0),
                      0);
        }
        if (std::string(c.what).find("name") != std::string::npos) {
            // The 250 letters stay within the usual 255-byte limit for one path component, but
            // with "/data.raw" added the path passes 255 whatever the temporary directory is
            // called.
            std::string dir = temp.file(std::string(250, 'n'));
            std::filesystem::create_directory(dir);
            writeBytes(dir + "/data.raw", Bytes(16, 0));
            MVdirList* list = __mvT_DirList(t);
            int ref = __mvDL_AddDataRef(list, 1, nullptr, (dir + "/data.raw").c_str());
            ASSERT_GE(ref, 0);
            list->_refs->_active = ref;
            // Every chunk lies in that file, which the one reference must name.
            list->_entries[0]._dataRef = ref;
        }
        movie->_modified = 1;
        Bytes before = bytesOf(movie);
        // Clears any earlier error, so the code checked below comes from this write.
        mvClearErrno();
        EXPECT_EQ(__mvMV_Write(movie), -1) << c.what;
        EXPECT_EQ(mvGetErrno(), c.error) << c.what;
        // The movie must still count as changed after a refused write, and its file must match the
        // bytes taken beforehand.
        EXPECT_EQ(movie->_modified, 1) << c.what;
        EXPECT_EQ(bytesOf(movie), before) << c.what;
    }
}

TEST_F(QtWrite, ResourceFormHoldsTheLastMovieAtom)
{
    std::string name = temp.file("clip.mov");
    // The data file has to exist already, because the storage is opened without O_CREAT. The
    // resource fork is a file of the same name in .HSResource, beginning with one unrelated PICT
    // resource.
    writeBytes(name, {});
    std::filesystem::create_directory(temp.file(".HSResource"));
    writeBytes(temp.file(".HSResource/clip.mov"),
               buildResourceFile({{fourcc("PICT"), 128, false, "", {1, 2}}}));
    MVstorage* storage = nullptr;
    ASSERT_EQ(__mvS_CreateWithFile(name.c_str(), O_RDWR, &storage), 0);
    ASSERT_EQ(__mvS_OpenRSFork(storage, O_RDWR), 0);
    Params params;
    mvSetMovieDefaults(params, MV_FORMAT_QT);
    MVmovie* movie = nullptr;
    ASSERT_EQ(__mvMV_Create(storage, params, nullptr, &movie), 0);
    ASSERT_EQ(__mvMV_SetTimeScale(movie, 600), 0);
    imageTrack(movie, {20, 20});
    // Writes twice into the same fork with different next track ids. Reading 9 back, not 5, shows
    // that the second movie atom took the place of the first.
    for (int next : {5, 9}) {
        ASSERT_EQ(__mvMV_SetNextTrackId(movie, next), 0);
        ASSERT_EQ(__mvWriteQT(movie, storage, movie->_fileSpace), 0) << mvGetErrorStr(mvGetErrno());
    }
    EXPECT_EQ(bytesOf(movie).size(), 0u) << "the data fork is left as it was";
    // What the fork now holds, read as a reader would.
    MVstorage* check = nullptr;
    // A second, read-only storage reads what was really written instead of anything the writing
    // storage may still hold.
    ASSERT_EQ(__mvS_CreateWithFile(name.c_str(), O_RDONLY, &check), 0);
    ASSERT_EQ(__mvS_OpenRSFork(check, O_RDONLY), 0);
    MVstorage* memory = nullptr;
    void* buffer = nullptr;
    int16_t id = 0;
    ASSERT_EQ(__mvS_ReadRSFork(check, &id, &memory, &buffer), 0);
    int64_t size = 0;
    // The end position of the memory storage is the length of the movie atom, needed to copy the
    // buffer.
    __mvS_Seek(memory, 0, SEEK_END, &size);
    Bytes moov(static_cast<unsigned char*>(buffer), static_cast<unsigned char*>(buffer) + size);
    Span mvhd = path(moov, {"moov", "mvhd"});
    ASSERT_TRUE(mvhd.found());
    // The next track id is the last word of the movie header.
    EXPECT_EQ(be32(moov, mvhd.end - 4), 9u);
    // The storage goes before the buffer it was returned with, and the buffer is released with
    // free, not delete.
    __mvS_Destroy(memory);
    std::free(buffer);
    __mvS_Destroy(check);
    __mvMV_Destroy(movie);
}

// The unknown compression makes the writer refuse, and the public call has to pass on both the
// failure and its error code. Comparing the whole fork shows that the PICT resource and the map
// around it were not touched.
TEST_F(QtWrite, RefusedResourceWriteAnswersTheError)
{
    std::string name = temp.file("refused.mov");
    writeBytes(name, {});
    std::filesystem::create_directory(temp.file(".HSResource"));
    Bytes fork = buildResourceFile({{fourcc("PICT"), 128, false, "", {1, 2}}});
    writeBytes(temp.file(".HSResource/refused.mov"), fork);
    MVstorage* storage = nullptr;
    ASSERT_EQ(__mvS_CreateWithFile(name.c_str(), O_RDWR, &storage), 0);
    ASSERT_EQ(__mvS_OpenRSFork(storage, O_RDWR), 0);
    Params params;
    mvSetMovieDefaults(params, MV_FORMAT_QT);
    MVmovie* movie = nullptr;
    ASSERT_EQ(__mvMV_Create(storage, params, nullptr, &movie), 0);
    Params p;
    dmParamsSetString(p, DM_IMAGE_COMPRESSION, "Bogus");
    imageTrack(movie, {20}, {}, p);
    int16_t id = 0;
    mvClearErrno();
    EXPECT_EQ(mvWriteResource(reinterpret_cast<MVid>(movie), MVid(-1), &id, nullptr, 0), DM_FAILURE);
    EXPECT_EQ(mvGetErrno(), MV_INTERNAL);
    EXPECT_EQ(::readBytes(temp.file(".HSResource/refused.mov")), fork);
    __mvMV_SetReadOnly(movie);
    __mvMV_Destroy(movie);
}

TEST_F(QtWrite, WrittenMoviesReadBackReversed)
{
    MVmovie* movie = newQtMovie();
    MVtrack* image = imageTrack(movie, {});
    Bytes pixels(320 * 240 * 4 * 3);
    // A frame is 307200 bytes, a multiple of 256, so i * 13 alone would repeat in every frame. i /
    // 320 adds 960 per frame, 192 modulo 256, which makes the three frames differ, so swapped or
    // repeated frames are noticed.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 13 + i / 320);
    ASSERT_EQ(__mvT_InsertFrames(image, 0, 3, pixels.data()), 0) << mvGetErrorStr(mvGetErrno());
    MVtrack* sound = addStereo(movie);
    // A hundredth of a second: edits are kept in the movie's scale of 600.
    Bytes samples(4 * 441);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint8_t(i * 7);
    ASSERT_EQ(__mvT_InsertFrames(sound, 0, 441, samples.data()), 0) << mvGetErrorStr(mvGetErrno());
    ASSERT_EQ(__mvT_SetOffset(sound, 300, 600), 0);
    // An id set by hand shows that ids survive the round trip and that the reversed order is
    // matched to the right track.
    ASSERT_EQ(__mvT_SetTrackId(image, 7), 0);
    movie->_modified = 1;
    ASSERT_EQ(__mvMV_Write(movie), 0) << mvGetErrorStr(mvGetErrno());
    MVmovie* back = read(fileOf(movie));
    ASSERT_NE(back, nullptr) << mvGetErrorStr(mvGetErrno());
    ASSERT_EQ(__mvMV_GetNumTracks(back), 2);
    MVtrack* readSound = track(back, 0);
    MVtrack* readImage = track(back, 1);
    EXPECT_EQ(__mvT_GetMedium(readSound), DM_AUDIO);
    EXPECT_EQ(__mvT_GetTrackId(readImage), 7);
    EXPECT_EQ(frames(readImage, 0, 3, 320 * 240 * 4), pixels);
    // The offset of half a second comes first.
    EXPECT_EQ(frames(readSound, 22050, 441, 4), samples);
    EXPECT_EQ(__mvT_GetOffset(readSound, 600), 300);
    EXPECT_EQ(__mvT_GetDuration(readImage, 600), __mvT_GetDuration(image, 600));
}

}  // namespace
