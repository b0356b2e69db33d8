// The QuickTime reader on files laid out byte by byte: where the movie atom
// is found, what is read and what is refused, tracks, directories, edits
// and the settings taken from headers and descriptions.
#include <sys/stat.h>

#include <filesystem>

#include "movie/formats/quicktime/MVqtBuild.h"
#include "movie/formats/quicktime/MVqtParams.h"
#include "movie/internal/MVquickTime.h"
#include "movie/internal/MVeditList.h"
#include "tests/movie/formats/quicktime/QtFixture.h"
#include "tests/movie/storage/ResourceForkBuilder.h"

namespace {

using QtRead = QtFixture;

TEST_F(QtRead, TracksComeOutReversedWithTheirDataReadable)
{
    QtMovie qt;
    MVmovie* movie = readBytes(qt.file());
    ASSERT_NE(movie, nullptr) << mvGetErrorStr(mvGetErrno());
    ASSERT_EQ(__mvMV_GetNumTracks(movie), 2);
    // The sound 'trak' came second in the file, so it is the first track.
    MVtrack* sound = track(movie, 0);
    MVtrack* video = track(movie, 1);
    EXPECT_EQ(__mvT_GetMedium(sound), DM_AUDIO);
    EXPECT_EQ(__mvT_GetMedium(video), DM_IMAGE);
    EXPECT_EQ(__mvT_GetTrackId(video), 1);
    EXPECT_EQ(__mvMV_GetTimeScale(movie), 600);
    EXPECT_EQ(__mvT_GetTimeScale(video), 600);
    EXPECT_DOUBLE_EQ(dmParamsGetFloat(__mvT_GetParams(video), DM_IMAGE_RATE), 30.0);
    EXPECT_EQ(__mvT_GetNumDataIndex(video), 3);
    EXPECT_EQ(frames(video, 1, 1, 8), (Bytes{16, 17, 18, 19, 20, 21, 22, 23}));
    // Sound: one entry per chunk of two frames.
    EXPECT_EQ(__mvT_GetNumDataIndex(sound), 3);
    EXPECT_EQ(frames(sound, 0, 6, 1), (Bytes{0x80, 0x81, 0x82, 0x83, 0x84, 0x85}));
    EXPECT_EQ(dmParamsGetEnum(entry(sound), DM_AUDIO_FORMAT), DM_AUDIO_UNSIGNED);
    // The writer's 'mdat' header is the movie's header space.
    EXPECT_EQ(movie->_dirSize, 8);
}

TEST_F(QtRead, TopLevelAtomsAroundTheMovieAtomAreSkipped)
{
    QtMovie qt;
    qt.leading = cat({atom("ftyp", Fields().code("qt  ").u32(0x200).code("qt  ")), atom("wide")});
    ASSERT_NE(readBytes(qt.file()), nullptr) << mvGetErrorStr(mvGetErrno());
    // 'moov' before 'mdat' reads as well.
    Bytes media = atom("mdat", qt.media());
    Bytes moovFirst = qt.moov(0);
    Bytes file = cat({qt.moov(uint32_t(moovFirst.size() + 8)), media});
    ASSERT_NE(readBytes(file), nullptr) << mvGetErrorStr(mvGetErrno());
    EXPECT_EQ(readError(atom("mdat", qt.media())), MV_BAD_FILE_FORMAT);
}

TEST_F(QtRead, UnknownAtomsAreReadOnlyWhereTheyMayBe)
{
    struct Case {
        const char* what;
        Bytes QtMovie::*slot;
        Bytes content;
        int error;
        const char* detail;
    } cases[] = {
        {"empty unknown in moov", &QtMovie::moovExtra, atom("zzzz"), 0, ""},
        {"unknown in moov", &QtMovie::moovExtra, atom("zzzz", {1}), MV_BAD_FILE_FORMAT, ""},
        {"user data in moov", &QtMovie::moovExtra, atom("udta", {1, 2, 3}), 0, ""},
        {"user data in trak", &QtMovie::vExtraTrak, atom("udta", {1, 2}), 0, ""},
        {"empty unknown in trak", &QtMovie::vExtraTrak, atom("zzzz"), 0, ""},
        // Children of 'trak' the reader does not know are skipped, as its
        // user data is: a track aperture of non-square pixels, say.
        {"unknown in trak", &QtMovie::vExtraTrak, atom("zzzz", {1}), 0, ""},
        {"track aperture", &QtMovie::vExtraTrak,
         atom("tapt", cat({atom("clef", Fields().u32(0).u32(8u << 16).u32(2u << 16)),
                           atom("prof", Fields().u32(0).u32(4u << 16).u32(2u << 16))})),
         0, ""},
        {"sample shadows", &QtMovie::vExtraStbl, atom("stsh", {1, 2}), 0, ""},
        {"unknown in stbl", &QtMovie::vExtraStbl, atom("zzzz"), MV_QT_UNSUPPORTED,
         "Unexpected atom type in sample table"},
        {"two children of edts", &QtMovie::vEdts,
         atom("edts", cat({table("elst", {}), table("elst", {})})), MV_BAD_FILE_FORMAT, ""},
        {"empty edts", &QtMovie::vEdts, atom("edts"), 0, ""},
    };
    for (const Case& c : cases) {
        QtMovie qt;
        qt.*c.slot = c.content;
        EXPECT_EQ(readError(qt.file()), c.error) << c.what;
        if (c.error) {
            EXPECT_STREQ(__mvErrorDetail(), c.detail) << c.what;
        }
    }
}

TEST_F(QtRead, InconsistentTablesAreRefused)
{
    struct Case {
        const char* what;
        Bytes QtMovie::*slot;
        Bytes content;
    } cases[] = {
        {"first chunk 0", &QtMovie::vStsc, table("stsc", {{0, 1, 1}})},
        {"chunks going backwards", &QtMovie::vStsc, table("stsc", {{2, 1, 1}, {1, 1, 1}})},
        {"chunk past the offsets", &QtMovie::vStsc, table("stsc", {{1, 1, 1}, {5, 1, 1}})},
        {"description id 2 of 1", &QtMovie::vStsc, table("stsc", {{1, 1, 2}})},
        {"description id 0", &QtMovie::vStsc, table("stsc", {{1, 1, 0}})},
        {"sizes for fewer samples", &QtMovie::vStsz, stsz(0, {8, 8})},
        {"durations for fewer samples", &QtMovie::vStts, table("stts", {{2, 20}})},
        {"duration 0", &QtMovie::vStts, table("stts", {{3, 0}})},
        {"count beyond the atom", &QtMovie::vStts,
         atom("stts", Fields().u32(0).u32(1000).u32(3).u32(20))},
        {"huge count", &QtMovie::vStsc, atom("stsc", Fields().u32(0).u32(0x20000000))},
        {"atom below 8 bytes", &QtMovie::vExtraStbl, Fields().u32(4).code("stsh")},
        {"child past its parent", &QtMovie::vExtraStbl, Fields().u32(0x1000).code("stsh")},
        {"sample description version 2", &QtMovie::vStsd,
         stsd(soundDesc("twos", 1, 16, 8000u << 16, {}, 2))},
        {"url naming elsewhere", &QtMovie::vDinf,
         dinf(atom("url ", Fields().u32(0).raw("x", 1)))},
        {"unknown data reference", &QtMovie::vDinf, dinf(atom("zzzz"))},
        {"truncated header", &QtMovie::header, atom("mvhd", Fields().u32(0))},
    };
    for (const Case& c : cases) {
        QtMovie qt;
        qt.*c.slot = c.content;
        // A sound description in a video track is read as an image one.
        if (c.slot == &QtMovie::vStsd) {
            qt.sStsd = c.content;
            qt.vStsd = QtMovie().vStsd;
        }
        EXPECT_EQ(readError(qt.file()), MV_BAD_FILE_FORMAT) << c.what;
    }
    QtMovie truncated;
    Bytes whole = truncated.file();
    whole.resize(whole.size() - 10);
    EXPECT_EQ(readError(whole), MV_BAD_FILE_FORMAT) << "file ends inside 'moov'";
}

TEST_F(QtRead, RefusalsWithTheirDetails)
{
    struct Case {
        const char* what;
        Bytes QtMovie::*slot;
        Bytes content;
        int error;
        const char* detail;
    } cases[] = {
        {"two data references", &QtMovie::vDinf,
         atom("dinf", atom("dref", cat({Fields().u32(0).u32(2), selfAlias(), selfAlias()}))),
         MV_QT_UNSUPPORTED, "More than one data reference in a track"},
        {"no dref", &QtMovie::vDinf, atom("dinf", atom("zzzz")), MV_QT_UNSUPPORTED,
         "Data information other than 'dref'"},
        {"sound format", &QtMovie::sStsd, stsd(soundDesc("sowt", 1, 16, 8000u << 16)),
         MV_QT_UNSUPPORTED, "Sound format 'sowt'"},
        {"raw depth 8", &QtMovie::vStsd, stsd(imageDesc("raw ", 1, 2, 8)), MV_QT_UNSUPPORTED,
         "Only 16-bit and 32-bit raw images are supported"},
    };
    for (const Case& c : cases) {
        QtMovie qt;
        qt.*c.slot = c.content;
        EXPECT_EQ(readError(qt.file()), c.error) << c.what;
        EXPECT_STREQ(__mvErrorDetail(), c.detail) << c.what;
    }
}

// A compression the library cannot decode is refused by its code, whatever
// else the description or the sample table holds (a composition-offset
// table, an extension atom, the extended sound description).
TEST_F(QtRead, CompressionsNotDecodedAreRefusedByTheirCode)
{
    Bytes avcC = atom("avcC", {1, 0x64, 0, 0x1f, 0xff});
    Bytes ctts = table("ctts", {{3, 20}});
    struct Case {
        const char* what;
        Bytes QtMovie::*slot;
        Bytes content;
        Bytes vExtraStbl;
        int error;
        const char* detail;
    } cases[] = {
        {"H.264 with offsets", &QtMovie::vStsd, stsd(cat({imageDesc("avc1", 1, 2, 24)})), ctts,
         MV_BAD_IMAGE_SETTINGS, "Unsupported compression format 'avc1' for Quicktime file format"},
        {"MPEG-4", &QtMovie::vStsd, stsd(imageDesc("mp4v", 1, 2, 24)), {}, MV_BAD_IMAGE_SETTINGS,
         "Unsupported compression format 'mp4v' for Quicktime file format"},
        {"AAC", &QtMovie::sStsd, stsd(soundDesc("mp4a", 1, 16, 8000u << 16)), {},
         MV_QT_UNSUPPORTED, "Sound format 'mp4a'"},
        {"extended description", &QtMovie::sStsd,
         stsd(soundDesc("lpcm", 1, 16, 8000u << 16, Bytes(36), 2)), {}, MV_QT_UNSUPPORTED,
         "Sound format 'lpcm'"},
        {"offsets of raw frames", &QtMovie::vStsd, QtMovie().vStsd, ctts, MV_QT_UNSUPPORTED,
         "Unexpected atom type in sample table"},
    };
    for (const Case& c : cases) {
        QtMovie qt;
        qt.*c.slot = c.content;
        qt.vExtraStbl = c.vExtraStbl;
        if (c.slot == &QtMovie::sStsd) qt.sStsd = c.content;
        EXPECT_EQ(readError(qt.file()), c.error) << c.what;
        EXPECT_STREQ(__mvErrorDetail(), c.detail) << c.what;
    }
    // The extension atom of a decoded compression is passed over.
    QtMovie withExtension;
    Bytes desc = imageDesc("raw ", 1, 2, 32);
    withExtension.vStsd = stsd(atom("raw ", cat({Bytes(desc.begin() + 8, desc.end()), avcC})));
    EXPECT_EQ(readError(withExtension.file()), 0) << __mvErrorDetail();
}

// Numbers from the file that would overflow are refused by name: edits
// longer than a track's time can hold, a chunk larger than the file.
TEST_F(QtRead, NumbersThatOverflowAreRefusedByName)
{
    QtMovie longEdits;
    longEdits.header = mvhd(1, 60);
    longEdits.vMdhd = mdhd(2000000000, 60);
    longEdits.vEdts = elst({{0xffffffff, 0, 0x10000}});
    EXPECT_EQ(readError(longEdits.file()), MV_BAD_FILE_FORMAT);
    EXPECT_STREQ(__mvErrorDetail(), "edit 0 of a track runs past the longest track time");

    QtMovie hugeChunk;
    hugeChunk.sStsc = table("stsc", {{1, 0x7fffffff, 1}});
    hugeChunk.sStsz = stsz(1, {}, 0x7fffffff);
    hugeChunk.sStts = table("stts", {{0x7fffffff, 1}});
    EXPECT_EQ(readError(hugeChunk.file()), MV_BAD_FILE_FORMAT);
    EXPECT_NE(std::string(__mvErrorDetail()).find("runs past the end of the data file"),
              std::string::npos)
        << __mvErrorDetail();
}

// Uncompressed frames of 16000 x 16000 pixels cannot lie in a file of a few
// hundred bytes: a track storing one is refused before room is taken, one
// of no stored frames opens.
TEST_F(QtRead, UncompressedFramesLargerThanTheFileAreRefused)
{
    QtMovie large;
    large.vStsd = stsd(imageDesc("raw ", 16000, 16000, 32));
    EXPECT_EQ(readError(large.file()), MV_BAD_IMAGE_SETTINGS);
    EXPECT_NE(std::string(__mvErrorDetail()).find("16000 x 16000 pixels is larger than the file"),
              std::string::npos)
        << __mvErrorDetail();

    QtMovie empty;
    empty.vStsd = stsd(imageDesc("raw ", 4000, 4000, 32));
    empty.frames = 0;
    empty.vStts = table("stts", {});
    empty.vStsc = table("stsc", {});
    empty.vStsz = stsz(8, {}, 0);
    EXPECT_NE(readBytes(empty.file()), nullptr) << mvGetErrorStr(mvGetErrno());
}

// The matrix entry the reader negates may be the most negative number.
TEST(QtMatrix, TheMostNegativeEntryNegates)
{
    MVqtMatrix qt{};
    qt._m[7] = INT32_MIN;
    float matrix[3][3];
    __mvQT_ConvertMatrix(qt, matrix);
    EXPECT_EQ(matrix[1][2], 32768.0f);
}

TEST_F(QtRead, ExtendedSoundDescriptionsAndUrlSelfReferencesRead)
{
    QtMovie qt;
    // A version-0 description followed by a channel layout, and a version-1
    // one with its four packet fields.
    Bytes chan = atom("chan", Bytes(16, 0));
    qt.sStsd = stsd(soundDesc("raw ", 1, 8, 8000u << 16, chan));
    qt.vDinf = dinf(atom("url ", Fields().u32(1)));
    ASSERT_NE(readBytes(qt.file()), nullptr) << mvGetErrorStr(mvGetErrno());
    qt.sStsd = stsd(soundDesc("raw ", 1, 8, 8000u << 16, Fields().u32(1).u32(1).u32(1).u32(1), 1));
    ASSERT_NE(readBytes(qt.file()), nullptr) << mvGetErrorStr(mvGetErrno());
}

TEST_F(QtRead, ImageRateFromTheShortestDuration)
{
    struct Case {
        Bytes stts;
        Bytes stsc;
        double rate;
    } cases[] = {
        {table("stts", {{1, 40}, {2, 20}}), QtMovie().vStsc, 30.0},
        {table("stts", {{3, 6000}}), QtMovie().vStsc, 0.25},
        {table("stts", {{3, 2}}), QtMovie().vStsc, 100.0},
        // Without samples: no table is the fastest rate, an empty one the slowest.
        {Bytes(), table("stsc", {}), 100.0},
        {table("stts", {}), table("stsc", {}), 0.25},
    };
    for (const Case& c : cases) {
        QtMovie qt;
        qt.vStts = c.stts;
        qt.vStsc = c.stsc;
        MVmovie* movie = readBytes(qt.file());
        ASSERT_NE(movie, nullptr) << mvGetErrorStr(mvGetErrno());
        EXPECT_DOUBLE_EQ(dmParamsGetFloat(__mvT_GetParams(track(movie, 1)), DM_IMAGE_RATE), c.rate);
    }
}

TEST_F(QtRead, SyncSamplesMarkKeyFrames)
{
    QtMovie qt;
    qt.vStss = table("stss", {{1}, {3}});
    MVmovie* movie = readBytes(qt.file());
    ASSERT_NE(movie, nullptr);
    MVtrack* video = track(movie, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(__mvT_IsKeyFrame(video, i), i != 1) << i;
}

TEST_F(QtRead, SampleToChunkEntriesWithoutSamplesCoverNone)
{
    QtMovie qt;
    // Chunk 1 holds nothing, chunks 2 and 3 one frame each: frames 1 and 2.
    qt.vStsc = table("stsc", {{1, 0, 1}, {2, 1, 1}});
    qt.vStts = table("stts", {{2, 20}});
    qt.vStsz = stsz(8, {}, 2);
    MVmovie* movie = readBytes(qt.file());
    ASSERT_NE(movie, nullptr) << mvGetErrorStr(mvGetErrno());
    MVtrack* video = track(movie, 1);
    EXPECT_EQ(__mvT_GetNumDataIndex(video), 2);
    EXPECT_EQ(frames(video, 0, 1, 8)[0], 16);
}

TEST_F(QtRead, DescriptionsGiveParameters)
{
    QtMovie qt;
    qt.vStsd = stsd(imageDesc("cvid", 158, 118, 24));
    qt.sStsd = stsd(soundDesc("twos", 2, 16, (8000u << 16) | 0x8000));
    qt.sound = true;
    qt.soundBytes = 24;
    MVmovie* movie = readBytes(qt.file());
    ASSERT_NE(movie, nullptr) << mvGetErrorStr(mvGetErrno());
    DMparams* image = entry(track(movie, 1));
    EXPECT_EQ(dmParamsGetInt(image, DM_IMAGE_WIDTH), 160);
    EXPECT_EQ(dmParamsGetInt(image, DM_IMAGE_HEIGHT), 120);
    EXPECT_STREQ(dmParamsGetString(image, DM_IMAGE_COMPRESSION), "Apple Compact Video");
    EXPECT_EQ(dmParamsGetEnum(image, DM_IMAGE_ORIENTATION), DM_TOP_TO_BOTTOM);
    EXPECT_FLOAT_EQ(float(dmParamsGetFloat(image, DM_IMAGE_QUALITY_SPATIAL)), 1.0f);
    EXPECT_EQ(dmParamsGetInt(image, MV_IMAGE_CSIZE), 24);
    DMparams* sound = entry(track(movie, 0));
    EXPECT_DOUBLE_EQ(dmParamsGetFloat(sound, DM_AUDIO_RATE), 8001.0);
    EXPECT_EQ(dmParamsGetEnum(sound, DM_AUDIO_FORMAT), DM_AUDIO_TWOS_COMPLEMENT);
    EXPECT_EQ(dmParamsGetInt(sound, DM_AUDIO_CHANNELS), 2);
    // Four bytes a frame: each chunk of two frames is 8 bytes.
    uint32_t size = 0;
    int param = 0, key = 0;
    int32_t chunkFrames = 0;
    ASSERT_EQ(__mvT_GetDataInfo(track(movie, 0), 1, &size, &param, &key, &chunkFrames), 0);
    EXPECT_EQ(size, 8u);
}

TEST(QtImageParams, FormatCodesGiveCompressionAndLayout)
{
    struct Case {
        const char* format;
        const char* vendor;
        uint16_t version;
        uint16_t flags;
        int depth;
        const char* compression;
        int packing;
        int orientation;
        int interlacing;
    } cases[] = {
        // Codes without a name of their own get the defaults again.
        {"smc ", "appl", 0, 0, 8, "smc _appl_00", DM_PACKING_RGBX, DM_BOTTOM_TO_TOP, 0},
        {"xyz1", "abcd", 0x0102, 0, 8, "xyz1_abcd_12", DM_PACKING_RGBX, DM_BOTTOM_TO_TOP, 0},
        {"jpeg", "appl", 0, 0, 24, "JPEG", DM_PACKING_CbYCrY, DM_TOP_TO_BOTTOM, 0},
        {"raw ", "appl", 0, 0, 16, "Uncompressed Video", DM_PACKING_RGB555, DM_TOP_TO_BOTTOM, 0},
        {"rle ", "appl", 0, 0, 32, "Apple Animation", DM_PACKING_XRGB, DM_TOP_TO_BOTTOM, 0},
        {"MJPG", "VRL ", 0, 1, 24, "JPEG", DM_PACKING_RGBX, DM_TOP_TO_BOTTOM, 2},
        {"MJPG", "VRL ", 0, 2, 24, "JPEG", DM_PACKING_RGBX, DM_TOP_TO_BOTTOM, 1},
        {"raw ", "VRL ", 0, 4, 32, "Uncompressed Video", DM_PACKING_RGBX, DM_TOP_TO_BOTTOM, 0},
        {"rle1", "VRL ", 0, 0, 8, "RLE", DM_PACKING_RGBX, DM_BOTTOM_TO_TOP, 0},
    };
    for (const Case& c : cases) {
        MVqtImageDesc d{};
        d._format = MV_FOURCC(c.format[0], c.format[1], c.format[2], c.format[3]);
        d._vendor = MV_FOURCC(c.vendor[0], c.vendor[1], c.vendor[2], c.vendor[3]);
        d._version = c.version;
        d._reserved16 = c.flags;
        d._depth = int16_t(c.depth);
        d._width = 8;
        d._height = 4;
        Params p;
        ASSERT_EQ(__mvQT_SetImageParams(p, d), 0) << c.format;
        EXPECT_STREQ(dmParamsGetString(p, DM_IMAGE_COMPRESSION), c.compression) << c.format;
        EXPECT_EQ(dmParamsGetEnum(p, DM_IMAGE_PACKING), c.packing) << c.format;
        EXPECT_EQ(dmParamsGetEnum(p, DM_IMAGE_ORIENTATION), c.orientation) << c.format;
        EXPECT_EQ(dmParamsGetEnum(p, DM_IMAGE_INTERLACING), c.interlacing) << c.format;
    }
}

TEST_F(QtRead, HeaderVolumesEnableOrDisableSound)
{
    struct Case {
        uint16_t stored;
        int enabled;
        float volume;
    } cases[] = {{0x00ff, 1, 1.0f}, {0x0080, 1, 0.5f}, {0xff00, 0, 1.0f}, {0, 0, 0.0f}};
    for (const Case& c : cases) {
        QtMovie qt;
        qt.header = mvhd(600, 60, c.stored);
        qt.sTkhd = tkhd(0x0e, 2, 60, c.stored, 0, 0);
        MVmovie* movie = readBytes(qt.file());
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(__mvMV_GetEnableAudio(movie), c.enabled) << c.stored;
        EXPECT_FLOAT_EQ(__mvMV_GetPlayVolume(movie), c.volume) << c.stored;
        EXPECT_FLOAT_EQ(__mvT_GetPlayVolume(track(movie, 0)), c.volume) << c.stored;
        // The header's enable bit decides over the volume's sign.
        EXPECT_EQ(__mvT_GetEnable(track(movie, 0)), 0);
    }
}

TEST_F(QtRead, LeadingEmptyEditBecomesTheOffset)
{
    QtMovie qt;
    qt.sound = false;
    qt.vMdhd = mdhd(30, 3);
    qt.vStts = table("stts", {{3, 1}});
    qt.vEdts = elst({{600, 0xffffffff, 0x10000}, {60, 0, 0x10000}});
    MVmovie* movie = readBytes(qt.file());
    ASSERT_NE(movie, nullptr) << mvGetErrorStr(mvGetErrno());
    MVtrack* video = track(movie, 0);
    MVeditList* edits = __mvT_EditList(video);
    EXPECT_EQ(__mvEL_GetTimeScale(edits), 30);
    EXPECT_EQ(__mvEL_GetOffset(edits), 30);
    EXPECT_EQ(__mvEL_GetDuration(edits), 33);
    EXPECT_EQ(__mvEL_GetDirTime(edits, 31), 1);
}

// Empty edits alone (media time -1) last as long as they say and show
// nothing of the media the track holds.
TEST_F(QtRead, EmptyEditsAloneShowNothingForTheirDuration)
{
    struct Case {
        const char* what;
        Bytes edts;
        int64_t duration;
    } cases[] = {
        {"one", elst({{600, 0xffffffff, 0x10000}}), 600},
        {"two", elst({{600, 0xffffffff, 0x10000}, {300, 0xffffffff, 0x10000}}), 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QtMovie qt;
        qt.sound = false;
        qt.vEdts = c.edts;
        MVmovie* movie = readBytes(qt.file());
        ASSERT_NE(movie, nullptr) << mvGetErrorStr(mvGetErrno());
        MVtrack* video = track(movie, 0);
        EXPECT_EQ(__mvT_GetDuration(video, 600), c.duration);
        EXPECT_EQ(__mvMV_GetDuration(movie, 600), c.duration);
        for (int64_t t : {int64_t(0), c.duration - 1})
            EXPECT_EQ(__mvT_GetDirectoryTime(video, t, 600), -1) << t;
    }
}

// Edit durations are kept in the movie's scale, here 7 a second: one unit
// is 85.7 units of the 600-a-second media of 60. An edit that runs past the
// media's end by less than that is the scale's rounding and ends with it.
TEST_F(QtRead, EditsEndWithTheirMediaWithinOneMovieUnit)
{
    struct Case {
        const char* what;
        std::vector<uint32_t> edit;
        int64_t duration;
    } cases[] = {
        {"86 from 0: 26 over", {1, 0, 0x10000}, 60},
        {"86 from 20: 46 over", {1, 20, 0x10000}, 40},
        {"171 from 0: a whole unit over", {2, 0, 0x10000}, 171},
        {"at another rate", {1, 0, 0x20000}, 86},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QtMovie qt;
        qt.sound = false;
        qt.header = mvhd(7, 1);
        qt.vTkhd = tkhd(1, 1, 1, 0, 4, 2);
        qt.vEdts = atom("edts", table("elst", {c.edit}));
        MVmovie* movie = readBytes(qt.file());
        ASSERT_NE(movie, nullptr) << mvGetErrorStr(mvGetErrno());
        EXPECT_EQ(__mvEL_GetDuration(__mvT_EditList(track(movie, 0))), c.duration);
    }
}

// An 'alis' entry holding a Macintosh alias record with `fullPath`.
Bytes aliasEntry(const std::string& fullPath)
{
    Fields f;
    f.u32(0)                                      // version and flags: an alias record
        .u32(0).u16(0).u32(2)                     // user type, length, version and kind
        .u8(4).raw("Disk", 4).zeros(23)           // volume name
        .u32(0).u16(0).u16(0).u32(0)              // volume date, signature, type, parent
        .u8(5).raw("a.mov", 5).zeros(58)          // file name
        .u32(0).u32(0).code("MooV").code("TVOD")  // number, date, type, creator
        .zeros(23)
        .pstring("Clips").u8(0).u16(2).u16(0).u32(0).u16(2).u8(0)
        .pstring(fullPath)
        .zeros(6);
    return atom("alis", f);
}

TEST_F(QtRead, DataReferencesToOtherFiles)
{
    // The video data in a file of its own, at the offsets the movie gives.
    QtMovie qt;
    qt.sound = false;
    std::filesystem::create_directories(temp.file("Disk/Clips"));
    std::string other = temp.file("Disk/Clips/a.mov");
    writeBytes(other, cat({Bytes(8, 0), qt.media()}));
    qt.vDinf = dinf(aliasEntry("Disk:Clips:a.mov"));
    MVmovie* movie = readBytes(qt.file());
    ASSERT_NE(movie, nullptr) << mvGetErrorStr(mvGetErrno());
    EXPECT_EQ(frames(track(movie, 0), 2, 1, 8)[0], 32);
    EXPECT_EQ(__mvDL_GetStorageOfIndex(__mvT_DirList(track(movie, 0)), 0)->_name, other);
    // The maker's direct form keeps its path as stored.
    qt.vDinf = dinf(atom("alis", Fields().u32(2).pstring(other)));
    ASSERT_NE(readBytes(qt.file()), nullptr) << mvGetErrorStr(mvGetErrno());
    // Only regular files are opened, and none is made.
    for (const std::string& path : {temp.path(), temp.file("none.mov")}) {
        qt.vDinf = dinf(atom("alis", Fields().u32(2).pstring(path)));
        EXPECT_EQ(readError(qt.file()), MV_BAD_FILE_FORMAT) << path;
    }
    EXPECT_FALSE(std::filesystem::exists(temp.file("none.mov")));
}

TEST_F(QtRead, ResolvedPathsOver1024CharactersAreRefused)
{
    QtMovie qt;
    qt.sound = false;
    std::string deep = temp.path();
    for (int i = 0; i < 3; ++i) {
        deep += "/" + std::string(250, 'd');
        std::filesystem::create_directory(deep);
    }
    std::string name = deep + "/m.mov";
    qt.vDinf = dinf(aliasEntry("Disk:" + std::string(240, 'p')));
    writeBytes(name, qt.file());
    mvClearErrno();
    EXPECT_EQ(read(name), nullptr);
    EXPECT_EQ(mvGetErrno(), MV_BAD_FILE_FORMAT);
}

TEST_F(QtRead, ResourceForkMovieAtomIsPreferred)
{
    QtMovie qt;
    qt.sound = false;
    // The data fork: media at 8 and a movie atom of one frame only.
    QtMovie oneFrame = qt;
    oneFrame.frames = 1;
    oneFrame.vStts = table("stts", {{1, 20}});
    oneFrame.vStsz = stsz(8, {}, 1);
    Bytes dataFork = cat({atom("mdat", qt.media()), oneFrame.moov(8)});
    std::string path = file(dataFork, "clip.mov");
    std::filesystem::create_directory(temp.file(".HSResource"));
    writeBytes(temp.file(".HSResource/clip.mov"),
               buildResourceFile({{fourcc("moov"), 128, false, "", qt.moov(8)}}));
    MVmovie* movie = read(path);
    ASSERT_NE(movie, nullptr) << mvGetErrorStr(mvGetErrno());
    EXPECT_EQ(__mvT_GetNumDataIndex(track(movie, 0)), 3);
    EXPECT_EQ(frames(track(movie, 0), 2, 1, 8)[0], 32);
    // A resource fork without 'moov' leaves the data fork's.
    writeBytes(temp.file(".HSResource/clip.mov"),
               buildResourceFile({{fourcc("PICT"), 128, false, "", {1, 2}}}));
    movie = read(path);
    ASSERT_NE(movie, nullptr) << mvGetErrorStr(mvGetErrno());
    EXPECT_EQ(__mvT_GetNumDataIndex(track(movie, 0)), 1);
}

TEST_F(QtRead, ThreeBytePixelsOpenReadOnly)
{
    QtMovie qt;
    qt.sound = false;
    qt.vStsd = stsd(imageDesc("raw ", 2, 1, 24));
    qt.frameBytes = 6;
    qt.vStsz = stsz(6, {}, 3);
    MVmovie* movie = read(file(qt.file()), O_RDWR);
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(__mvMV_IsReadOnly(movie));
    EXPECT_TRUE(__mvQT_IsPackedRGB(entry(track(movie, 0))));
    qt.vStsd = stsd(imageDesc("raw ", 2, 1, 32));
    qt.frameBytes = 8;
    qt.vStsz = stsz(8, {}, 3);
    movie = read(file(qt.file()), O_RDWR);
    ASSERT_NE(movie, nullptr);
    EXPECT_FALSE(__mvMV_IsReadOnly(movie));
}

}  // namespace
