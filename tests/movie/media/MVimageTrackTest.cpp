// The image medium: settings checks, creation, storing and reading frames.
#include <gtest/gtest.h>

#include <cmath>

#include <cstring>

#include "movie/internal/MVerrno.h"
#include "movie/internal/MVimageTrack.h"
#include "movie/media/MVimageTrackData.h"
#include "tests/movie/media/MediaFixture.h"

namespace {

// Runs image tracks of movies through settings checks, creation, storing and reading, and compares
// the results with literal expectations. Most tests start from a movie made by the fixture, add a
// track whose frames are small enough to count by hand, store generated pictures and read them
// back by frame number or by time. A 4 x 2 frame takes 32 bytes, in rows of 16, which is where the
// offsets 16, 32 and 64 below come from.
struct ImageTrack : MediaFixture {};

// The scale is not simply ten times the rate: 15 gives 150, but 100 stays 100 and 29.97 needs 2997
// to be exact. Where no exact scale is found the product is cut, not rounded: 59.94 times 10 is
// 599.4 and gives 599, and 2/3 times a million is 666666.67 and gives 666666.
TEST(ImageTimeScale, PreferredScaleOfARate)
{
    const struct {
        double rate;
        int32_t scale;
    } cases[] = {{15, 150},  {25, 250},   {29.97, 2997}, {23.976, 23976},  {59.94, 599},
                 {100, 100}, {0.25, 250}, {30, 300},     {1.0 / 3.0, 333}, {2.0 / 3.0, 666666}};
    for (const auto& c : cases) EXPECT_EQ(__mvIT_PreferredTimeScale(c.rate), c.scale) << c.rate;
}

// Both ends of the rate range are accepted, 0.25 and 100.0, while 0.2499, 100.01 and a NaN are
// refused. A NaN compares false with every number, so a check written only as "too small or too
// large" would let it through. A bit rate or key-frame distance of 0 is accepted, unlike a width
// of 0.
TEST_F(ImageTrack, SettingsAreCheckedWithTheirDetail)
{
    // The library's error string is this prefix followed by the detail of the one setting refused,
    // so the table holds details only.
    const std::string bad = "Bad settings for image track: ";
    const struct {
        const char* key;
        // Type 100 is used as well, for enum values. The codes only choose which setter the loop
        // below calls.
        int type;  // 101 integer, 102 text, 103 float; 0 removes the key
        // Carries integer, enum and float values alike; the loop casts it to int for the first
        // two. Text cases and removals ignore it.
        double number;
        const char* text;
        std::string error;  // empty: accepted
    } cases[] = {
        {DM_IMAGE_RATE, 103, 0.25, nullptr, ""},
        {DM_IMAGE_RATE, 103, 100.0, nullptr, ""},
        {DM_IMAGE_RATE, 103, 0.2499, nullptr, "DM_IMAGE_RATE must be between 0.25 and 100.0"},
        {DM_IMAGE_RATE, 103, 100.01, nullptr, "DM_IMAGE_RATE must be between 0.25 and 100.0"},
        {DM_IMAGE_RATE, 103, std::nan(""), nullptr, "DM_IMAGE_RATE must be between 0.25 and 100.0"},
        {DM_IMAGE_COMPRESSION, 102, 0, "MVC3", "Movies do not support RTR compression."},
        {DM_IMAGE_COMPRESSION, 102, 0, "HDCC", "Movies do not support HDCC compression."},
        {DM_IMAGE_WIDTH, 101, 0, nullptr, "DM_IMAGE_WIDTH must be > 0."},
        {DM_IMAGE_WIDTH, 0, 0, nullptr, "DM_IMAGE_WIDTH missing.  Use dmSetImageDefaults."},
        {DM_IMAGE_ORIENTATION, 0, 0, nullptr,
         "DM_IMAGE_ORIENTATION missing.  Use dmSetImageDefaults."},
        {DM_IMAGE_BITRATE, 101, 0, nullptr, ""},
        {DM_IMAGE_KEYFRAME_DISTANCE, 101, 0, nullptr, ""},
        {DM_IMAGE_BITRATE, 101, -1, nullptr, "DM_IMAGE_BITRATE must be greater than 0"},
        {DM_IMAGE_QUALITY_SPATIAL, 103, 1.5, nullptr,
         "DM_IMAGE_QUALITY_SPATIAL must be between 0 and 1.0"},
        {DM_IMAGE_INTERLACING, 100, 3, nullptr, "DM_IMAGE_INTERLACING is not valid"},
        {DM_IMAGE_ORIENTATION, 100, 1000, nullptr,
         "DM_IMAGE_ORIENTATION must be DM_BOTTOM_TO_TOP or DM_TOP_TO_BOTTOM"},
        {DM_IMAGE_PIXEL_ASPECT, 103, 0.05, nullptr,
         "DM_IMAGE_PIXEL_ASPECT must be between 0.1 and 10.0"},
    };
    // Each case gets a movie of its own, so a track accepted in one case cannot upset the track
    // count checked in another.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + (c.text ? c.text : std::to_string(c.number)));
        MVmovie* movie = newMovie(O_RDWR | O_CREAT, MV_FORMAT_QT);
        Params p;
        // The list starts out complete and valid, and one key is then changed or left out. That
        // way the error can only be about that key.
        imageSettings(p, 8, 8, DM_IMAGE_UNCOMPRESSED);
        Params without;
        if (c.type == 0) {
            // A key is removed by copying every other element into a second list. The list p keeps
            // the key, so the call below has to be given the right one of the two.
            for (int i = 0; i < dmParamsGetNumElems(p); ++i)
                if (std::strcmp(dmParamsGetElem(p, i), c.key) != 0)
                    dmParamsCopyElem(p, dmParamsGetElem(p, i), without);
        } else if (c.type == 100) {
            dmParamsSetEnum(p, c.key, int(c.number));
        } else if (c.type == 101) {
            dmParamsSetInt(p, c.key, int(c.number));
        } else if (c.type == 102) {
            dmParamsSetString(p, c.key, c.text);
        } else {
            dmParamsSetFloat(p, c.key, c.number);
        }
        MVtrack* track = nullptr;
        // The track pointer is passed only because the call reports the new track through it; the
        // checks use the return value, the error and the track count.
        int answer = __mvMV_AddTrack(movie, DM_IMAGE, c.type == 0 ? without : p, nullptr, &track);
        if (c.error.empty()) {
            EXPECT_EQ(answer, 0) << mvGetErrorStr(mvGetErrno());
        } else {
            EXPECT_EQ(answer, -1);
            EXPECT_EQ(mvGetErrno(), MV_BAD_IMAGE_SETTINGS);
            // The full string is compared, prefix and detail, so changing the wording of a message
            // in the library breaks this test.
            EXPECT_EQ(mvGetErrorStr(mvGetErrno()), bad + c.error);
            // A refused track must not stay behind half made in the movie.
            EXPECT_EQ(__mvMV_GetNumTracks(movie), 0);
        }
    }
}

TEST_F(ImageTrack, CreationCompletesTheCallersListAndTheMovieRectangle)
{
    MVmovie* movie = newMovie(O_RDWR | O_CREAT, MV_FORMAT_QT);
    Params p;
    imageSettings(p, 64, 48, "JPEG");
    dmParamsSetEnum(p, DM_IMAGE_ORIENTATION, DM_TOP_TO_BOTTOM);
    MVtrack* first = nullptr;
    ASSERT_EQ(__mvMV_AddTrack(movie, DM_IMAGE, p, nullptr, &first), 0)
        << mvGetErrorStr(mvGetErrno());
    // These are read from p, the list the caller passed in, and not from the track: creation fills
    // in the caller's list too.
    EXPECT_DOUBLE_EQ(dmParamsGetFloat(p, DM_IMAGE_QUALITY_SPATIAL), 0.75);
    EXPECT_DOUBLE_EQ(dmParamsGetFloat(p, DM_IMAGE_QUALITY_TEMPORAL), 0.75);
    // The medium is looked up in the track's own list.
    EXPECT_EQ(dmParamsGetEnum(__mvT_GetParams(first), DM_MEDIUM), DM_IMAGE);
    // 150 is the preferred scale of 15 frames a second, as in the table of the first test.
    EXPECT_EQ(__mvT_GetTimeScale(first), 150);
    int32_t rect[4];
    __mvMV_GetRect(movie, rect);
    EXPECT_EQ(std::vector<int32_t>(rect, rect + 4), (std::vector<int32_t>{0, 0, 64, 48}));
    // The first image track has set the movie rectangle to 64 x 48. A second one, though larger,
    // must leave it alone.
    ASSERT_NE(imageTrack(movie, 320, 240), nullptr);
    __mvMV_GetRect(movie, rect);
    EXPECT_EQ(std::vector<int32_t>(rect, rect + 4), (std::vector<int32_t>{0, 0, 64, 48}));

    Params animation;
    imageSettings(animation, 8, 8, "Apple Animation");
    MVtrack* animated = nullptr;
    ASSERT_EQ(__mvMV_AddTrack(movie, DM_IMAGE, animation, nullptr, &animated), 0);
    // Depth and quality depend on the scheme: Apple Animation gets 24 and a spatial quality of
    // 0.5, where JPEG got 0.75 above.
    EXPECT_EQ(dmParamsGetInt(__mvT_GetParams(animated), MV_IMAGE_CSIZE), 24);
    EXPECT_DOUBLE_EQ(dmParamsGetFloat(__mvT_GetParams(animated), DM_IMAGE_QUALITY_SPATIAL), 0.5);

    Params rate;
    // The value would be a valid rate as a float, but it is stored as a string. The call fails on
    // the type, and the error detail is the bare name of the key.
    dmParamsSetString(rate, DM_IMAGE_RATE, "30");
    EXPECT_EQ(__mvT_SetParams(first, rate, nullptr), -1);
    EXPECT_EQ(mvGetErrno(), MV_PARAM_WRONG_TYPE);
    EXPECT_STREQ(__mvErrorDetail(), DM_IMAGE_RATE);
}

TEST_F(ImageTrack, FramesComeBackAsStoredAndGapsAreBlack)
{
    MVmovie* movie = newMovie();
    MVtrack* track = imageTrack(movie, 4, 2);
    ASSERT_NE(track, nullptr);
    Bytes frames = pictures(4, 2, 3);
    ASSERT_EQ(__mvT_InsertFrames(track, 0, 3, frames.data()), 0);
    // Three frames of 32 bytes make 96, and a buffer of exactly that size is enough.
    Bytes all(frames.size());
    ASSERT_EQ(__mvT_ReadFrames(track, 0, 3, uint32_t(all.size()), all.data()), 0);
    EXPECT_EQ(all, frames);

    // Three frames into room for less than three: nothing written.
    Bytes shortBuffer(frames.size() - 1, 0xEE);
    EXPECT_EQ(__mvT_ReadFrames(track, 0, 3, uint32_t(shortBuffer.size()), shortBuffer.data()), -1);
    EXPECT_EQ(mvGetErrno(), MV_BUFFER_TOO_SMALL);
    EXPECT_EQ(shortBuffer, Bytes(shortBuffer.size(), 0xEE));
    // One frame's chunk into a buffer one byte short of it.
    Bytes oneShort(31);
    int n = 0;
    uint32_t bytes = 0;
    EXPECT_EQ(__mvT_ReadFramesAtTime(track, 0, 1, __mvT_GetTimeScale(track), 31, oneShort.data(),
                                     &n, &bytes),
              -1);
    EXPECT_EQ(mvGetErrno(), MV_BUFFER_TOO_SMALL);

    int32_t scale = __mvT_GetTimeScale(track);
    // Frame 1 starts at the time one frame lasts, because frame 0 starts at 0. The same value
    // therefore serves as both the start and the duration of a gap one frame long.
    ASSERT_EQ(__mvT_InsertGapAtTime(track, __mvT_GetTrackTime(track, 1),
                                    __mvT_GetTrackTime(track, 1), scale),
              0);
    // The gap pushes later frames back by one: frame 1 now reads as 32 zero bytes, and the picture
    // first stored as frame 1, bytes 32 to 63, is found at frame 2.
    EXPECT_EQ(readFrame(track, 1, 32), Bytes(32, 0));
    EXPECT_EQ(readFrame(track, 2, 32), Bytes(frames.begin() + 32, frames.begin() + 64));
}

TEST_F(ImageTrack, AFrameStoredPastTheEndCoversTheGap)
{
    MVmovie* movie = newMovie();
    MVtrack* track = imageTrack(movie, 4, 2);
    ASSERT_NE(track, nullptr);
    Bytes frames = pictures(4, 2, 2);
    ASSERT_EQ(__mvT_InsertFrames(track, 0, 1, frames.data()), 0);
    // Only frame 0 exists when frame 3 is stored, so frames 1 and 2 have no picture of their own.
    ASSERT_EQ(__mvT_InsertFrames(track, 3, 1, frames.data() + 32), 0);
    int32_t scale = __mvT_GetTimeScale(track);
    EXPECT_EQ(__mvT_GetDuration(track, scale), __mvT_GetTrackTime(track, 4));
    // No separate entry is made for the gap. The second chunk is stretched over it, so there are
    // two entries for a duration of four frames, and frame 2 already shows the second picture.
    EXPECT_EQ(__mvT_GetNumDataIndex(track), 2);
    EXPECT_EQ(readFrame(track, 2, 32), Bytes(frames.begin() + 32, frames.end()));
}

TEST_F(ImageTrack, StoringAtATimeNeedsWholeFramesAndADuration)
{
    MVmovie* movie = newMovie();
    MVtrack* track = imageTrack(movie, 4, 2);
    ASSERT_NE(track, nullptr);
    Bytes frames = pictures(4, 2, 2);
    int32_t scale = __mvT_GetTimeScale(track);
    Params layout;
    imageSettings(layout, 4, 2, DM_IMAGE_UNCOMPRESSED);
    // A duration of 0 is no error: the call succeeds and stores nothing, as the empty index shows.
    EXPECT_EQ(__mvT_InsertFramesAtTime(track, 0, 0, scale, frames.data(), 64, layout, 0), 0);
    EXPECT_EQ(__mvT_GetNumDataIndex(track), 0);
    // One frame of this layout needs 32 bytes, so 31 cannot hold a whole one.
    EXPECT_EQ(__mvT_InsertFramesAtTime(track, 0, 20, scale, frames.data(), 31, layout, 0), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_PARAM);
    Params sizeless;
    imageSettings(sizeless, 4, 2, DM_IMAGE_UNCOMPRESSED);
    // With a width of 0 no frame size can be worked out from the layout, so the call is refused
    // although 64 bytes are supplied.
    dmParamsSetInt(sizeless, DM_IMAGE_WIDTH, 0);
    EXPECT_EQ(__mvT_InsertFramesAtTime(track, 0, 20, scale, frames.data(), 64, sizeless, 0), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_PARAM);
    // The refused calls must have left no chunk and no duration behind; the frame stored further
    // down also relies on the track still being empty.
    EXPECT_EQ(__mvT_GetNumDataIndex(track), 0);
    EXPECT_EQ(__mvT_GetDuration(track, scale), 0);
    // Frames of another layout are converted into the entry's.
    Params top;
    imageSettings(top, 4, 2, DM_IMAGE_UNCOMPRESSED);
    dmParamsSetEnum(top, DM_IMAGE_ORIENTATION, DM_TOP_TO_BOTTOM);
    ASSERT_EQ(__mvT_InsertFramesAtTime(track, 0, 20, scale, frames.data(), 32, top, 0), 0);
    // The expected picture is the source with its two rows of 16 bytes exchanged, since the source
    // was declared top row first and the track's frames come back bottom row first.
    Bytes flipped(frames.begin() + 16, frames.begin() + 32);
    flipped.insert(flipped.end(), frames.begin(), frames.begin() + 16);
    EXPECT_EQ(readFrame(track, 0, 32), flipped);
}

// Key-frame distance 2: key chunks 0, 3, 6. Decoding walks from the nearest
// key chunk, or from the chunk after the last one decoded when that lies
// between.
TEST_F(ImageTrack, ReadingDecodesFromTheNearestKeyChunk)
{
    MVmovie* movie = newMovie(O_RDWR | O_CREAT, MV_FORMAT_QT);
    MVtrack* track = imageTrack(movie, 32, 16, "Apple Animation", 2);
    ASSERT_NE(track, nullptr) << mvGetErrorStr(mvGetErrno());
    const int bytes = 32 * 16 * 4;
    Bytes frames = pictures(32, 16, 9);
    ASSERT_EQ(__mvT_InsertFrames(track, 0, 9, frames.data()), 0) << mvGetErrorStr(mvGetErrno());
    // This checks where the key chunks lie before the steps below, whose expected chunk lists
    // depend on them.
    std::vector<int> keys;
    for (int i = 0; i < 9; ++i)
        if (__mvDL_DataIsKeyFrame(__mvT_DirList(track), i) == 1) keys.push_back(i);
    EXPECT_EQ(keys, (std::vector<int>{0, 3, 6}));
    // The steps share one decoder state, so their order matters. After chunk 0, frame 4 starts at
    // key chunk 3, which is nearer than chunk 1. After 4, frame 5 needs chunk 5 alone. After 5,
    // frame 2 lies behind, so decoding begins again at key chunk 0.
    const struct {
        int frame;
        std::vector<int> decoded;
    } steps[] = {{0, {0}}, {4, {3, 4}}, {5, {5}}, {2, {0, 1, 2}}};
    for (const auto& s : steps) {
        // The log of decoded chunks is emptied so that it holds this step's only.
        usedChunks().clear();
        Bytes picture = readFrame(track, s.frame, bytes);
        EXPECT_EQ(usedChunks(), s.decoded) << "frame " << s.frame;
        EXPECT_TRUE(sameColours(picture.data(), &frames[std::size_t(s.frame) * bytes], bytes))
            << "frame " << s.frame;
    }
    // Storing a frame reuses the work buffer: the chunk read last is read
    // again rather than decoded from what compression left there.
    Bytes eight = readFrame(track, 8, bytes);
    Bytes more = pictures(32, 16, 1, 20);
    ASSERT_EQ(__mvT_InsertFrames(track, 9, 1, more.data()), 0);
    EXPECT_TRUE(sameColours(readFrame(track, 8, bytes).data(), eight.data(), bytes));
}

// A track takes room for its frames only when one is stored or read:
// making a track of large frames from a file's header takes none.
TEST_F(ImageTrack, TheWorkBufferGrowsOnlyWhenAFrameIsCoded)
{
    MVmovie* movie = newMovie(O_RDWR | O_CREAT, MV_FORMAT_QT);
    // Both schemes are tried because one needs no decompression and the other does. At four bytes
    // a pixel a frame of this size would take 192 million bytes.
    for (const char* scheme : {DM_IMAGE_UNCOMPRESSED, "Apple Animation"}) {
        SCOPED_TRACE(scheme);
        MVtrack* large = imageTrack(movie, 8000, 6000, scheme);
        ASSERT_NE(large, nullptr) << mvGetErrorStr(mvGetErrno());
        EXPECT_EQ(__mvIT_Data(large)->_work._capacity, 0u);
        EXPECT_EQ(__mvIT_Data(large)->_work._data, nullptr);
    }
    // A small track of the same movie shows the other half of the rule: still nothing after
    // creation, and room taken once a frame has been compressed.
    MVtrack* track = imageTrack(movie, 32, 16, "Apple Animation");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(__mvIT_Data(track)->_work._capacity, 0u);
    Bytes frame = pictures(32, 16, 1);
    ASSERT_EQ(__mvT_InsertFrames(track, 0, 1, frame.data()), 0) << mvGetErrorStr(mvGetErrno());
    EXPECT_GT(__mvIT_Data(track)->_work._capacity, 0u);
    EXPECT_TRUE(sameColours(readFrame(track, 0, 32 * 16 * 4).data(), frame.data(), 32 * 16 * 4));
}

}  // namespace

namespace {

// A movie whose settings say MPEG-1 hands its image tracks to the MPEG-1
// image medium, which is not part of the library yet.
TEST_F(ImageTrack, MpegMoviesGetNoImageTracksYet)
{
    MVmovie* movie = newMovie();
    Params mpeg;
    dmParamsSetEnum(mpeg, MV_FILE_FORMAT, MV_FORMAT_MPEG1);
    ASSERT_EQ(__mvMV_SetParams(movie, mpeg, nullptr), 0);
    // Confirms that the setting took hold. Otherwise the missing track below could have some other
    // cause.
    ASSERT_EQ(dmParamsGetEnum(__mvMV_GetParams(movie), MV_FILE_FORMAT), MV_FORMAT_MPEG1);
    EXPECT_EQ(imageTrack(movie, 8, 8), nullptr);
    EXPECT_EQ(mvGetErrno(), MV_MPEG1_UNSUPPORTED);
    EXPECT_EQ(__mvMV_GetNumTracks(movie), 0);
}

}  // namespace

namespace {

// Uncompressed frames of a QuickTime movie in 16 or 32 bits a pixel are
// stored top row first, converted from the caller's native frames, as
// long as one frame of the track's packing.
TEST_F(ImageTrack, QuickTimeFramesAreStoredInTheirOwnPacking)
{
    // The sizes are width times height times bytes a pixel: 32 for the 32-bit packing and 16 for
    // the 16-bit one.
    const struct {
        int packing;
        uint32_t bytes;
    } cases[] = {{DM_PACKING_XRGB, 4 * 2 * 4}, {DM_PACKING_RGB555, 4 * 2 * 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packing);
        MVmovie* movie = newMovie(O_RDWR | O_CREAT, MV_FORMAT_QT);
        Params p;
        imageSettings(p, 4, 2, DM_IMAGE_UNCOMPRESSED);
        dmParamsSetEnum(p, DM_IMAGE_PACKING, c.packing);
        MVtrack* track = nullptr;
        ASSERT_EQ(__mvMV_AddTrack(movie, DM_IMAGE, p, nullptr, &track), 0);
        Bytes frame = testPicture(4, 2);
        ASSERT_EQ(__mvT_InsertFrames(track, 0, 1, frame.data()), 0);
        uint32_t size = 0;
        int entry = 0, key = 0;
        int32_t frames = 0;
        // The size comes from the index entry of chunk 0, so it is the stored length and not that
        // of the frame handed in.
        ASSERT_EQ(__mvT_GetDataInfo(track, 0, &size, &entry, &key, &frames), 0);
        EXPECT_EQ(size, c.bytes);
        // The samples are compared for the 32-bit packing alone, as five bits a colour cannot hold
        // every 8-bit value.
        if (c.packing == DM_PACKING_XRGB) {
            Bytes stored(size);
            ASSERT_EQ(__mvT_ReadData(track, 0, size, stored.data()), 0);
            // Top row first, X, R, G, B: the first pixel of the last row.
            EXPECT_EQ(stored[1], frame[16 + 3]);
            EXPECT_EQ(stored[3], frame[16 + 1]);
            // Reading by number converts back, so the caller sees the native layout again.
            EXPECT_TRUE(sameColours(readFrame(track, 0, 32).data(), frame.data(), 32));
        }
    }
}

}  // namespace
