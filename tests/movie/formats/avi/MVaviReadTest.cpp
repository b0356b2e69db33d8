// The AVI reader on small hand-built files: tracks of the stream formats,
// directories of the index or of loose data chunks, and clear errors for
// what it cannot read.
#include <algorithm>

#include "movie/api/MVmovieFile.h"
#include "movie/api/MVparams.h"
#include "movie/internal/MVaudioTrack.h"
#include "movie/media/MVimageTrackData.h"
#include "platform/mediaparams/AudioParams.h"
#include "platform/mediaparams/ImageParams.h"
#include "tests/movie/formats/avi/AviFixture.h"

namespace {

// Rows are 32 bytes long and the frame 128, which holds only while AviMovie's default width of 8
// and height of 4 stay as they are.
constexpr uint32_t kFrameBytes = 8 * 4 * 4;  // 8x4 pixels of packing 1001
// With the default 8-bit mono sound a byte is one sample, so this counts samples as well as bytes.
// It is even, so these chunks carry no pad byte.
constexpr uint32_t kSoundChunk = 80;

// Byte i is seed + 7 * i modulo 256: seed 37 gives 37, 44, 51. As 7 is odd, no value repeats
// within 256 bytes, so a read that starts at the wrong place or in the wrong chunk shows up in the
// comparison.
Bytes filled(size_t n, unsigned char seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(seed + i * 7);
    return b;
}

// 100 video chunks and 50 sound chunks, interleaved two to one.
AviMovie interleaved()
{
    AviMovie m;
    for (int i = 0; i < 100; ++i) {
        m.addData("00dc", filled(kFrameBytes, uint8_t(i)));
        // Sound follows the odd video frames, so the order is v0 v1 s1 v2 v3 s3 and sound chunk k
        // carries seed 2k + 1. Tests work out expected samples from that relation.
        if (i % 2 == 1) m.addData("01wb", filled(kSoundChunk, uint8_t(i)));
    }
    return m;
}

using AviRead = AviFixture;

TEST_F(AviRead, TheIndexFillsEachTrackAndItsDataReadsBack)
{
    AviMovie m = interleaved();
    MVmovie* movie = read(m.bytes());
    // A null movie would crash the calls below, hence ASSERT. The fixture keeps each movie it read
    // and destroys it in TearDown, so tests don't free it.
    ASSERT_NE(movie, nullptr) << __mvErrorDetail();
    MVtrack* image = track(movie, DM_IMAGE);
    MVtrack* audio = track(movie, DM_AUDIO);
    EXPECT_EQ(entries(image), 100);
    EXPECT_EQ(entries(audio), 50);
    EXPECT_EQ(__mvT_GetLength(image), 100);
    // The directory counts chunks but the track's length counts samples: 50 chunks of 80 one-byte
    // samples make 4000.
    EXPECT_EQ(__mvT_GetLength(audio), int(50 * kSoundChunk));
    EXPECT_TRUE(__mvMV_IsReadOnly(movie));
    // The frame rate is the stream header's rate over its scale, here 10 / 1.
    EXPECT_DOUBLE_EQ(dmParamsGetFloat(__mvT_GetParams(image), DM_IMAGE_RATE), 10.0);
    EXPECT_EQ(dmParamsGetEnum(__mvT_GetParams(audio), DM_AUDIO_FORMAT), DM_AUDIO_UNSIGNED);

    Bytes frame(kFrameBytes);
    ASSERT_EQ(__mvT_ReadFrames(image, 37, 1, kFrameBytes, frame.data()), 0) << __mvErrorDetail();
    // Stored top row first, read bottom row first.
    Bytes stored = filled(kFrameBytes, 37);
    Bytes expected(kFrameBytes);
    // Rows swap places whole while the bytes inside a row keep their order: stored row 0 lands at
    // byte 96 and row 3 at byte 0.
    for (uint32_t row = 0; row < 4; ++row)
        std::copy_n(stored.begin() + long(row * 32), 32, expected.begin() + long((3 - row) * 32));
    EXPECT_EQ(frame, expected);
    // Chunk 3 of the sound (from video frame 7) read as two's complement.
    Bytes samples(kSoundChunk);
    // Sample 240 is the first of the fourth sound chunk, so the read has to pass three directory
    // entries before it finds its data.
    ASSERT_EQ(__mvT_ReadFrames(audio, 3 * kSoundChunk, kSoundChunk, kSoundChunk, samples.data()),
              0)
        << __mvErrorDetail();
    Bytes sound = filled(kSoundChunk, 7);
    // Flipping the top bit turns unsigned samples into signed ones: the midpoint 0x80 becomes 0,
    // and the first sample here, 7, becomes 0x87.
    for (unsigned char& b : sound) b ^= 0x80;
    EXPECT_EQ(samples, sound);
}

TEST_F(AviRead, SixteenBitSoundIsSignedLittleEndianWhereverItIsCopied)
{
    AviMovie m;
    // Set before bytes() is called, since the stream format is built there: the block size becomes
    // 2 and the byte rate 16000.
    m.bits = 16;
    m.addData("00dc", filled(kFrameBytes, 0));
    // Three samples, 0x1234, -2 and -32768, low byte first. The two bytes of each differ, so a
    // swap left out or done twice changes the result.
    m.addData("01wb", {0x34, 0x12, 0xfe, 0xff, 0x00, 0x80});
    MVmovie* movie = read(m.bytes());
    ASSERT_NE(movie, nullptr) << __mvErrorDetail();
    MVtrack* audio = track(movie, DM_AUDIO);
    EXPECT_EQ(dmParamsGetEnum(__mvT_GetParams(audio), DM_AUDIO_FORMAT), DM_AUDIO_TWOS_COMPLEMENT);
    Bytes samples(6);
    ASSERT_EQ(__mvT_ReadFrames(audio, 0, 3, 6, samples.data()), 0) << __mvErrorDetail();
    // Reads answer the high byte first, so the stored pair 34 12 comes back as 12 34.
    EXPECT_EQ(samples, (Bytes{0x12, 0x34, 0xff, 0xfe, 0x80, 0x00}));

    // Copied out of the file (with its data or by reference, as the
    // clipboard's targets copy it) the sound keeps its byte order with it.
    MVid source = reinterpret_cast<MVid>(audio);
    for (int reference : {0, 1}) {
        SCOPED_TRACE(reference);
        MVmovie* copy = newMovie(O_RDWR | O_CREAT, MV_FORMAT_QT);
        DMparams* p = nullptr;
        ASSERT_EQ(dmParamsCreate(&p), DM_SUCCESS);
        dmSetAudioDefaults(p, 16, mvGetAudioRate(source), 1);
        MVid target = 0;
        ASSERT_EQ(mvAddTrack(reinterpret_cast<MVid>(copy), DM_AUDIO, p, nullptr, &target),
                  DM_SUCCESS);
        dmParamsDestroy(p);
        // With the sample rate as time scale on both sides, times are sample numbers and the
        // duration 3 means three samples.
        int32_t scale = int32_t(mvGetAudioRate(source));
        ASSERT_EQ(mvCopyFramesAtTime(source, 0, 3, scale, target, 0, scale, reference), DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        // Cleared so that the bytes of the earlier read, which are the same as those expected
        // here, cannot pass for the copy's.
        samples.assign(6, 0);
        ASSERT_EQ(mvReadFrames(target, 0, 3, 6, samples.data()), DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        EXPECT_EQ(samples, (Bytes{0x12, 0x34, 0xff, 0xfe, 0x80, 0x00}));
    }
}

TEST_F(AviRead, EdgesOfTheWalkAndTheIndex)
{
    // Each case changes a fresh default movie, which has one video and one sound stream. entries()
    // answers -1 for a missing track, so an expected 0 also demands that the track exists.
    struct Case {
        const char* what;
        void (*change)(AviMovie&);
        int imageEntries;
        int audioEntries;
    };
    const Case cases[] = {
        {"a video entry of size 0 is kept, an audio one is not",
         [](AviMovie& m) {
             m.addData("00dc", {});
             m.addData("01wb", {});
             m.addData("01wb", filled(4, 0));
         },
         1, 1},
        {"without an index, data inside 'movi' gives no entries",
         [](AviMovie& m) {
             m.addData("00dc", filled(kFrameBytes, 0));
             m.addData("01wb", filled(4, 0));
             // The entries addData recorded stay in the movie's list, but bytes() leaves out the
             // 'idx1' chunk.
             m.withIndex = false;
         },
         0, 0},
        {"chunks after the index are not read",
         [](AviMovie& m) {
             m.addData("00dc", filled(kFrameBytes, 0));
             // Reading on would show either way: the video chunk would add a second entry, and a
             // main header of 3 bytes is far shorter than the 56 that mainHeader() writes.
             m.afterIndex = join({chunk("00dc", filled(kFrameBytes, 1)), chunk("avih", {1, 2, 3})});
         },
         1, 0},
        {"loose data chunks before 'movi' are entries of their own",
         [](AviMovie& m) {
             // These lie between the header list and 'movi', so both tracks have been described by
             // the time the chunks are met. The 5-byte sound chunk is also followed by a pad byte.
             m.beforeIndex = join({chunk("00db", filled(kFrameBytes, 0)), chunk("01wb", filled(5, 0))});
             m.withIndex = false;
         },
         1, 1},
        {"an odd 'JUNK' chunk skips its pad byte",
         [](AviMovie& m) {
             // Three bytes of data take four in the file. A walk that moved on by three would look
             // for the next id one byte early and miss the video chunk.
             m.beforeIndex = join({chunk("JUNK", {1, 2, 3}), chunk("00dc", filled(kFrameBytes, 0))});
             m.withIndex = false;
         },
         1, 0},
        {"entries of other ids are passed over",
         [](AviMovie& m) {
             m.addData("00dc", filled(kFrameBytes, 0));
             m.addData("ix00", filled(kFrameBytes, 0));
             m.addData("02tx", filled(3, 0));
         },
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AviMovie m;
        c.change(m);
        MVmovie* movie = read(m.bytes());
        ASSERT_NE(movie, nullptr) << mvGetErrno() << " " << __mvErrorDetail();
        EXPECT_EQ(entries(track(movie, DM_IMAGE)), c.imageEntries);
        EXPECT_EQ(entries(track(movie, DM_AUDIO)), c.audioEntries);
    }
}

TEST_F(AviRead, StreamSettingsComeFromTheHeaders)
{
    AviMovie m;
    m.rate = 2997;
    m.scale = 100;
    // The main header's stream count follows this list, so it says 3.
    m.streams = {"vids", "auds", "vids"};
    m.compression = "cvid";
    m.addData("00dc", filled(kFrameBytes, 0));
    m.addData("02dc", filled(kFrameBytes, 1));
    MVmovie* movie = read(m.bytes());
    ASSERT_NE(movie, nullptr) << __mvErrorDetail();
    MVtrack* first = track(movie, DM_IMAGE, 0);
    MVtrack* second = track(movie, DM_IMAGE, 1);
    ASSERT_NE(second, nullptr);
    DMparams* p = __mvT_GetParams(first);
    EXPECT_NEAR(dmParamsGetFloat(p, DM_IMAGE_RATE), 29.97, 1e-5);
    EXPECT_STREQ(dmParamsGetString(p, DM_IMAGE_COMPRESSION), "Apple Compact Video");
    EXPECT_EQ(dmParamsGetEnum(p, DM_IMAGE_ORIENTATION), DM_TOP_TO_BOTTOM);
    EXPECT_EQ(dmParamsGetInt(p, DM_IMAGE_WIDTH), 8);
    // Every video entry goes to the image track made last.
    EXPECT_EQ(std::min(entries(first), entries(second)), 0);
    // The smaller and larger counts are compared, so the test does not depend on the order in
    // which the movie lists its two image tracks. Both entries, '00dc' and '02dc', are in one of
    // them.
    EXPECT_EQ(std::max(entries(first), entries(second)), 2);
}

TEST_F(AviRead, FilesItCannotReadFailClearly)
{
    // Here a case builds the whole file, as some need a layout AviMovie::bytes() cannot give. An
    // empty `detail` demands an empty message; a null one leaves the message unchecked.
    struct Case {
        const char* what;
        Bytes (*bytes)();
        int error;
        const char* detail;
    };
    const Case cases[] = {
        {"motion JPEG of another code",
         [] {
             AviMovie m;
             m.compression = "MJPG";
             return m.bytes();
         },
         MV_AVI_UNSUPPORTED, "Unsupported compression type: MJPG"},
        {"compressed sound",
         [] {
             AviMovie m;
             // The message prints the tag as a four-character code: 0x00000055 is three zero
             // bytes, shown as '?', and 0x55, which is 'U'.
             m.formatTag = 0x55;
             return m.bytes();
         },
         MV_AVI_UNSUPPORTED, "Unsupported audio format: ???U"},
        {"sound without channels",
         [] {
             AviMovie m;
             m.channels = 0;
             return m.bytes();
         },
         MV_BAD_AUDIO_SETTINGS, nullptr},
        {"a main header of 52 bytes",
         [] {
             // One 32-bit field short of the 56 bytes that mainHeader() writes.
             Bytes cut = join({chunk("avih", Bytes(52)), list("movi", {})});
             LeFields f;
             f.code("RIFF").u32(uint32_t(cut.size() + 4)).code("AVI ").add(cut);
             return f.bytes();
         },
         MV_BAD_FILE_FORMAT, ""},
        {"a stream before the main header",
         [] {
             AviMovie m;
             // Both parts lie directly in the RIFF form, without the 'hdrl' list, so their order
             // is the only thing under test besides that nesting.
             Bytes body = join({m.streamList("vids"), m.mainHeader()});
             LeFields f;
             f.code("RIFF").u32(uint32_t(body.size() + 4)).code("AVI ").add(body);
             return f.bytes();
         },
         MV_BAD_FILE_FORMAT, ""},
        {"a stream of text",
         [] {
             AviMovie m;
             // streamList() gives any type but "vids" the sound layout, so only the type code sets
             // this stream apart from a readable one.
             m.streams = {"txts"};
             return m.bytes();
         },
         MV_BAD_FILE_FORMAT, ""},
        {"sound entries without a sound stream",
         [] {
             AviMovie m;
             m.streams = {"vids"};
             m.addData("01wb", filled(4, 0));
             return m.bytes();
         },
         MV_BAD_FILE_FORMAT, ""},
        {"a list too short for its type",
         [] {
             AviMovie m;
             LeFields f;
             // The size counts the type code, which alone takes 4 bytes, so 2 cannot be a valid
             // list.
             f.code("LIST").u32(2).code("xxxx");
             m.beforeIndex = f.bytes();
             return m.bytes();
         },
         MV_BAD_FILE_FORMAT, ""},
        {"no main header",
         [] {
             LeFields f;
             f.code("RIFF").u32(4).code("AVI ");
             return f.bytes();
         },
         MV_BAD_FILE_FORMAT, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An error left by the case before must not satisfy this one. read() restores the reader's
        // error after it destroys the storage, so the checks below see the reader's own.
        mvClearErrno();
        EXPECT_EQ(read(c.bytes()), nullptr);
        EXPECT_EQ(mvGetErrno(), c.error);
        if (c.detail) {
            EXPECT_STREQ(__mvErrorDetail(), c.detail);
        }
    }
}

TEST_F(AviRead, ACutOrHugeChunkEndsTheWalkWithWhatWasRead)
{
    AviMovie m = interleaved();
    // The file has 20732 bytes and its 'movi' list spans bytes 312 to 18324, so the cut at 10366
    // falls inside the list, after the headers and before the index.
    Bytes whole = m.bytes();
    // Cut inside the 'movi' list: the index is lost, the tracks stay.
    Bytes cut(whole.begin(), whole.begin() + long(whole.size() / 2));
    MVmovie* movie = read(cut);
    ASSERT_NE(movie, nullptr) << __mvErrorDetail();
    EXPECT_EQ(entries(track(movie, DM_IMAGE)), 0);

    // A chunk claiming 2^31 bytes or more must not step backwards.
    AviMovie huge;
    LeFields junk;
    // Taken as a signed 32-bit number this size is -2147483648. Only 16 bytes really follow the
    // chunk's header.
    junk.code("JUNK").u32(0x80000000u).zeros(16);
    huge.beforeIndex = junk.bytes();
    movie = read(huge.bytes());
    ASSERT_NE(movie, nullptr) << __mvErrorDetail();
    EXPECT_NE(track(movie, DM_AUDIO), nullptr);

    // An extension form after the first ends the walk.
    AviMovie first;
    first.addData("00dc", filled(kFrameBytes, 0));
    LeFields extension;
    // The form's 12 bytes are its type code and the 8-byte header of an empty chunk.
    extension.code("RIFF").u32(12).code("AVIX").code("JUNK").u32(0);
    movie = read(join({first.bytes(), extension.bytes()}));
    ASSERT_NE(movie, nullptr) << __mvErrorDetail();
    EXPECT_EQ(entries(track(movie, DM_IMAGE)), 1);
}

// Numbers of the headers and the index that no file of this size can hold
// are refused by name before anything is sized from them.
TEST_F(AviRead, SizesTheFileCannotHoldAreRefusedByName)
{
    // Unlike the table of FilesItCannotReadFailClearly, a null `detail` here still demands some
    // message, only not a particular one.
    struct Case {
        const char* what;
        void (*change)(AviMovie&);
        int error;
        const char* detail;
    };
    const Case cases[] = {
        {"Cinepak of the largest sides",
         [](AviMovie& m) {
             m.compression = "cvid";
             m.width = m.height = 0x7fffffff;
         },
         MV_BAD_IMAGE_SETTINGS, "the main header's width 2147483647 is not between 1 and 32768"},
        {"a height past 32768",
         [](AviMovie& m) { m.height = 40000; },
         MV_BAD_IMAGE_SETTINGS, "the main header's height 40000 is not between 1 and 32768"},
        {"no width",
         [](AviMovie& m) { m.width = 0; },
         MV_BAD_IMAGE_SETTINGS, "the main header's width 0 is not between 1 and 32768"},
        {"a video entry of 3 GiB",
         [](AviMovie& m) {
             m.addData("00dc", filled(kFrameBytes, 0));
             // Only the index entry is changed; the chunk in 'movi' keeps its true size of 128
             // bytes. 3221225472 is also past the signed 32-bit range.
             m.index.back().size = 3u << 30;
         },
         MV_BAD_FILE_FORMAT, nullptr},
        {"a sound entry of 1.16 GB",
         [](AviMovie& m) {
             m.addData("01wb", filled(kSoundChunk, 0));
             // Below 2^31, so a check for negative sizes would let it through; it has to be held
             // against the size of the file.
             m.index.back().size = 1160000000u;
         },
         MV_BAD_FILE_FORMAT, nullptr},
        {"an entry whose offset is past the end",
         [](AviMovie& m) {
             m.addData("00dc", filled(kFrameBytes, 0));
             // The offset goes from 4 to 1004 in a file of 484 bytes.
             m.index.back().offset += 1000;
         },
         MV_BAD_FILE_FORMAT, nullptr},
        {"uncompressed frames larger than the file",
         [](AviMovie& m) {
             // Both sides are within 32768, so the range check passes. At four bytes a pixel a
             // frame would take 1600000000 bytes, while the stored chunk has 128.
             m.width = m.height = 20000;
             m.addData("00dc", filled(kFrameBytes, 0));
         },
         MV_BAD_IMAGE_SETTINGS, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AviMovie m;
        c.change(m);
        mvClearErrno();
        EXPECT_EQ(read(m.bytes()), nullptr);
        EXPECT_EQ(mvGetErrno(), c.error);
        if (c.detail) {
            EXPECT_STREQ(__mvErrorDetail(), c.detail);
        } else {
            EXPECT_NE(std::string(__mvErrorDetail()), "");
        }
    }
    // The entry names its chunk.
    AviMovie m;
    m.addData("01wb", filled(kSoundChunk, 0));
    m.index.back().size = 1160000000u;
    EXPECT_EQ(read(m.bytes()), nullptr);
    EXPECT_NE(std::string(__mvErrorDetail()).find("'01wb' chunk of 1160000000 bytes"),
              std::string::npos)
        << __mvErrorDetail();
}

// Uncompressed frames need no room until one is read: a large track of no
// stored frames opens without taking any.
TEST_F(AviRead, UncompressedTracksTakeNoRoomUntilAFrameIsRead)
{
    AviMovie m;
    // A frame of this size is also far larger than the file, but with no video entry there is no
    // stored frame to contradict it, so the movie opens.
    m.width = m.height = 4096;
    MVmovie* movie = read(m.bytes());
    ASSERT_NE(movie, nullptr) << __mvErrorDetail();
    MVtrack* image = track(movie, DM_IMAGE);
    ASSERT_NE(image, nullptr);
    // The track's work buffer is still unallocated after opening; a reader that sized it from the
    // headers would fail here.
    EXPECT_EQ(__mvIT_Data(image)->_work._capacity, 0u);
    EXPECT_EQ(__mvIT_Data(image)->_work._data, nullptr);
}

TEST_F(AviRead, SavingAnAviMovieFails)
{
    // Without any data added the movie still has both streams, an empty 'movi' list and an empty
    // index, which is enough to open.
    AviMovie m;
    MVmovie* movie = read(m.bytes());
    ASSERT_NE(movie, nullptr);
    // Cleared so that the code checked below can only come from the write.
    mvClearErrno();
    EXPECT_EQ(__mvWriteAvi(movie, nullptr, nullptr), -1);
    EXPECT_EQ(mvGetErrno(), MV_UNSUPPORTED);
}

}  // namespace
