/*
 * Tests a track's own state and lookups: which media handler makes it, its default attributes,
 * time conversions, the first edit, boundaries, data parameter entries and frame counts. Besides
 * the image and audio media that the fixture helpers use, the file registers a bare medium that
 * fills only two method slots, to show what a call on an empty slot returns, and a counting
 * creator that wraps the image one. Handlers form a list shared between tests in which the newest
 * entry for a medium serves, so tests either register once per process or remove what they added.
 */
#include <cstdlib>

#include "tests/movie/support/MovieFixture.h"

namespace {

// A medium with only the slots a track cannot do without.
constexpr int bareMedium = 77;
// Standard C++ has no empty arrays, so this holds one element although bareCreate passes 0 along
// with it.
const MVdataParamsKey noKeys[1] = {{DM_MEDIUM, 0}};

int32_t bareScale(MVtrack*)
{
    return 1000;
}

// The medium's Destroy slot releases the track itself as well as its parts. The directory and
// parameters go first because their pointers are read from the track.
int bareDestroy(MVtrack* track)
{
    __mvDL_Destroy(track->_dirList);
    dmParamsDestroy(track->_params);
    std::free(track);
    return 0;
}

// Sets the medium, the two method slots, the parameters and the directory; the other slots stay as
// they were handed in, which the test of empty slots relies on. The result is that of creating the
// directory, so a failure there is passed on.
int bareCreate(DMparams*, DMparams*, MVtrack* track)
{
    track->_medium = bareMedium;
    track->_methods.GetPreferredTimeScale = bareScale;
    track->_methods.Destroy = bareDestroy;
    dmParamsCreate(&track->_params);
    return __mvDL_Create(track, &track->_dirList, track->_fileSpace, 1000, noKeys, 0);
}

int imageCreations = 0;
// What the track's medium was on entry to the creator, read before the wrapped creator can set it.
int mediumBeforeCreator = 0;
MVtrackMediaCreator fakeImage = nullptr;

// Must not run before fakeImage is set, since it forwards to it without a check.
int countingImageCreate(DMparams* params, DMparams* returnList, MVtrack* track)
{
    ++imageCreations;
    mediumBeforeCreator = track->_medium;
    return fakeImage(params, returnList, track);
}

struct Track : MovieFixture {
    MVmovie* movie = nullptr;
    void SetUp() override
    {
        MovieFixture::SetUp();
        movie = newMovie();
    }
    MVtrack* bare()
    {
        // A static initialiser runs once per process, so the handler isn't added again by later
        // calls or repeated runs.
        static bool added = __mvT_AddNewTrackMediaHandler(bareMedium, bareCreate) == 0;
        EXPECT_TRUE(added);
        MVtrack* track = nullptr;
        EXPECT_EQ(__mvMV_AddTrack(movie, bareMedium, nullptr, nullptr, &track), 0);
        return track;
    }
};

TEST_F(Track, MediaComeFromTheNewestHandler)
{
    MVtrack* track = nullptr;
    // No handler exists for 55. The failed call leaves the pointer null and the movie without a
    // track.
    EXPECT_EQ(__mvMV_AddTrack(movie, 55, nullptr, nullptr, &track), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_TRACK_MEDIUM);
    EXPECT_EQ(track, nullptr);
    EXPECT_EQ(__mvMV_GetNumTracks(movie), 0);

    // The old handler is looked up before the new one is added. In the other order, or if this ran
    // twice, fakeImage could become countingImageCreate itself and the creator would call itself
    // without end.
    static bool added = [] {
        fakeImage = __mvT_FindMediaHandler(DM_IMAGE);
        return __mvT_AddNewTrackMediaHandler(DM_IMAGE, countingImageCreate) == 0;
    }();
    ASSERT_TRUE(added);
    // Compared as a difference, since the counter is never reset and other tests may raise it.
    int before = imageCreations;
    MVtrack* image = addImage(movie);
    EXPECT_EQ(imageCreations, before + 1);
    // The track arrives with medium -1: setting the medium is the creator's task.
    EXPECT_EQ(mediumBeforeCreator, -1);
    EXPECT_EQ(__mvT_GetMedium(image), DM_IMAGE);
    addAudio(movie);
    EXPECT_EQ(imageCreations, before + 1);
}

TEST_F(Track, ARemovedHandlerGivesItsMediumBack)
{
    const MVtrackMediaCreator before = __mvT_FindMediaHandler(DM_AUDIO);
    ASSERT_NE(before, nullptr);
    // Added twice on purpose, so that one removal can be told apart from removing every matching
    // entry.
    ASSERT_EQ(__mvT_AddNewTrackMediaHandler(DM_AUDIO, bareCreate), 0);
    ASSERT_EQ(__mvT_AddNewTrackMediaHandler(DM_AUDIO, bareCreate), 0);
    EXPECT_EQ(__mvT_FindMediaHandler(DM_AUDIO), bareCreate);
    // Each removal takes one entry: the older of the two still serves.
    EXPECT_EQ(__mvT_RemoveMediaHandler(DM_AUDIO, bareCreate), 0);
    EXPECT_EQ(__mvT_FindMediaHandler(DM_AUDIO), bareCreate);
    EXPECT_EQ(__mvT_RemoveMediaHandler(DM_AUDIO, bareCreate), 0);
    EXPECT_EQ(__mvT_FindMediaHandler(DM_AUDIO), before);
    EXPECT_EQ(__mvT_RemoveMediaHandler(DM_AUDIO, bareCreate), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_PARAM);
    EXPECT_EQ(__mvT_FindMediaHandler(DM_AUDIO), before);
}

TEST_F(Track, TheFakeMediaServeOnlyWhileTheirScopeLives)
{
    // What serves before the scope: the bare medium's creator for both.
    ASSERT_EQ(__mvT_AddNewTrackMediaHandler(DM_IMAGE, bareCreate), 0);
    ASSERT_EQ(__mvT_AddNewTrackMediaHandler(DM_AUDIO, bareCreate), 0);
    MVtrack* made = nullptr;
    {
        // The handlers are registered while this object lives; the closing brace takes them away,
        // and the two added above serve again.
        MVfakeMediaScope fakes;
        ASSERT_TRUE(fakes.registered());
        EXPECT_NE(__mvT_FindMediaHandler(DM_IMAGE), bareCreate);
        EXPECT_NE(__mvT_FindMediaHandler(DM_AUDIO), bareCreate);
        made = addImage(movie);
    }
    EXPECT_EQ(__mvT_FindMediaHandler(DM_IMAGE), bareCreate);
    EXPECT_EQ(__mvT_FindMediaHandler(DM_AUDIO), bareCreate);
    // A track made meanwhile keeps what made it.
    EXPECT_EQ(__mvT_GetMedium(made), DM_IMAGE);
    EXPECT_EQ(__mvT_GetPreferredTimeScale(made), __mvFake_ImageTimeScale(30.0));
    // The handler list outlives the test, so these two entries must go or later tests would get
    // bare tracks for images and audio.
    EXPECT_EQ(__mvT_RemoveMediaHandler(DM_IMAGE, bareCreate), 0);
    EXPECT_EQ(__mvT_RemoveMediaHandler(DM_AUDIO, bareCreate), 0);
}

TEST_F(Track, ANewTrack)
{
    Params params;
    dmSetImageDefaults(params, 320, 240, DM_PACKING_RGBX);
    MVtrack* track = nullptr;
    ASSERT_EQ(__mvMV_AddTrack(movie, DM_IMAGE, params, nullptr, &track), 0);
    EXPECT_EQ(__mvIsTrackID(reinterpret_cast<MVid>(track)), 1);
    // A new track has id 0 until __mvT_AssignTrackId gives it the movie's next one, here 1, which
    // moves the next id on to 2.
    EXPECT_EQ(__mvT_GetTrackId(track), 0);
    EXPECT_EQ(__mvT_GetMedium(track), DM_IMAGE);
    EXPECT_EQ(__mvT_GetLayer(track), 0);
    EXPECT_EQ(__mvT_GetEnable(track), 1);
    EXPECT_EQ(__mvT_GetPlayVolume(track), 1.0f);
    float m[3][3];
    ASSERT_EQ(__mvT_GetMatrix2d(track, m), 0);
    // The sums an identity matrix gives: 3 on the diagonal and 0 elsewhere.
    EXPECT_EQ(m[0][0] + m[1][1] + m[2][2], 3.0f);
    EXPECT_EQ(m[0][1] + m[0][2] + m[1][0] + m[1][2] + m[2][0] + m[2][1], 0.0f);
    EXPECT_EQ(__mvT_GetDisplayWidth(track), 320);
    EXPECT_EQ(__mvT_GetNumDataParamsEntry(track), 0);
    // 15 frames/s: the image medium's scale 150 becomes the movie's.
    EXPECT_EQ(__mvT_GetTimeScale(track), 150);
    EXPECT_EQ(__mvMV_GetTimeScale(movie), 150);
    // Only the first track sets the movie's scale: adding audio at 8000 leaves it at 150.
    EXPECT_EQ(__mvT_GetTimeScale(addAudio(movie, 8000)), 8000);
    EXPECT_EQ(__mvMV_GetTimeScale(movie), 150);
    EXPECT_EQ(__mvT_AssignTrackId(track), 1);
    EXPECT_EQ(__mvMV_GetNextTrackId(movie), 2);
}

TEST_F(Track, FakeImageTimeScalesFollowTheImageMedium)
{
    // The factor differs by rate: 10 for 15, 100 for 29.97, 1000 for 23.976 and 0.25, and 1 for
    // 100. For 59.94 ten times the rate is 599.4, and the fraction is dropped.
    struct Case {
        double rate;
        int32_t scale;
    } cases[] = {{15, 150}, {29.97, 2997}, {23.976, 23976}, {59.94, 599}, {0.25, 250}, {100, 100}};
    for (const Case& c : cases) EXPECT_EQ(__mvFake_ImageTimeScale(c.rate), c.scale) << c.rate;
}

TEST_F(Track, AttributeChecks)
{
    MVtrack* track = addImage(movie);
    ASSERT_EQ(__mvT_SetPlayVolume(track, 0.25f), 0);
    // A refused volume leaves the earlier 0.25 in place.
    EXPECT_EQ(__mvT_SetPlayVolume(track, 1.5f), -1);
    EXPECT_EQ(mvGetErrno(), MV_PARAM_OUT_OF_RANGE);
    EXPECT_EQ(__mvT_GetPlayVolume(track), 0.25f);
    EXPECT_EQ(__mvT_SetMatrix2d(track, nullptr), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_PARAM);
    // The two getters report a null track with different error codes.
    EXPECT_EQ(__mvT_GetTrackId(nullptr), -1);
    EXPECT_EQ(mvGetErrno(), MV_NO_TRACK);
    EXPECT_EQ(__mvT_GetPlayVolume(nullptr), -1.0f);
    EXPECT_EQ(mvGetErrno(), MV_BAD_ID);
    ASSERT_EQ(__mvT_SetLayer(track, 3), 0);
    // The movie's highest layer stays 3 although the track has moved to -2.
    ASSERT_EQ(__mvT_SetLayer(track, -2), 0);
    EXPECT_EQ(movie->_maxLayer, 3);
    EXPECT_EQ(movie->_minLayer, -2);
    // The value needs more than 32 bits, so it would not survive being stored in an int.
    __mvT_SetUserData(track, uintptr_t(0xdeadbeefcafe));
    EXPECT_EQ(__mvT_GetUserData(track), uintptr_t(0xdeadbeefcafe));
}

TEST_F(Track, BoundingRectangles)
{
    MVtrack* track = addImage(movie, 30, 320, 240);
    // m00 and m11 scale, m02 and m12 shift. Mirrored axes still give ordered corners: with m11 -1
    // and m12 240 the heights 0 and 240 map to 240 and 0, reported as 0 to 240. In the last case x
    // runs from 100.5 to 2 * 320 + 100.5 = 740.5, reported as 100 and 740.
    struct Case {
        float m00, m02, m11, m12;
        std::vector<int32_t> rect;
    } cases[] = {
        {1, 0, 1, 0, {0, 0, 320, 240}},
        {-1, 320, 1, 0, {0, 0, 320, 240}},
        {0.5f, 10.4f, -1, 240, {10, 0, 170, 240}},
        {2, 100.5f, 1, 50, {100, 50, 740, 290}},
    };
    for (const Case& c : cases) {
        float m[3][3] = {{c.m00, 0, c.m02}, {0, c.m11, c.m12}, {0, 0, 1}};
        __mvT_SetMatrix2d(track, m);
        int32_t r[4];
        ASSERT_EQ(__mvT_GetBoundingRect(track, r), 0);
        EXPECT_EQ(std::vector<int32_t>(r, r + 4), c.rect);
    }
}

TEST_F(Track, TrackTimesOfFrames)
{
    MVtrack* track = addImage(movie, 30);
    // At 30 frames a second, frame 1 is at 33.3 and frame 2 at 66.7 in a scale of 1000, so times
    // are rounded to the nearest unit.
    struct Case {
        int32_t scale;
        int frame;
        int64_t time;
    } cases[] = {{600, 10, 200}, {30, 10, 10}, {1000, 1, 33}, {1000, 2, 67}, {300, 0, 0}};
    for (const Case& c : cases) {
        __mvT_SetTimeScale(track, c.scale);
        EXPECT_EQ(__mvT_GetTrackTime(track, c.frame), c.time) << c.scale << " " << c.frame;
    }
    // The last case set the track's scale to 300, and the directory's reads the same.
    EXPECT_EQ(__mvDL_GetTimeScale(__mvT_DirList(track)), 300);
}

TEST_F(Track, FirstEditFromTheDirectory)
{
    MVtrack* track = addImage(movie);
    MVeditList* edits = __mvT_EditList(track);
    // A directory lasting 0 units adds nothing.
    ASSERT_EQ(__mvT_InitEditList(track), 0);
    EXPECT_EQ(__mvEL_IsEmpty(edits), 1);
    // Single precision: 16777217 units read as 16777216.
    addChunks(track, 1, 1, 16777217);
    ASSERT_EQ(__mvT_InitEditList(track), 0);
    EXPECT_EQ(__mvEL_GetDuration(edits), 16777216);
    // A list that has edits keeps them.
    addChunks(track, 1, 1, 50);
    ASSERT_EQ(__mvT_InitEditList(track), 0);
    EXPECT_EQ(__mvEL_GetDuration(edits), 16777216);
    MVtrack* offsetTrack = addImage(movie);
    // The offset becomes an empty stretch before the data: 10 units of it and 20 of chunks make
    // 30, and directory time 0 shows at track time 10.
    __mvT_SetOffset(offsetTrack, 10, __mvT_GetTimeScale(offsetTrack));
    addChunks(offsetTrack, 2, 1, 10);
    ASSERT_EQ(__mvT_InitEditList(offsetTrack), 0);
    EXPECT_EQ(__mvT_GetDirectoryTime(offsetTrack, 10, __mvT_GetTimeScale(offsetTrack)), 0);
    EXPECT_EQ(__mvT_GetDuration(offsetTrack, __mvT_GetTimeScale(offsetTrack)), 30);
}

TEST_F(Track, FrameBoundaries)
{
    // 5 frames of 20 units; edits show directory [0,90) then [200,300)...
    MVtrack* track = addImage(movie);
    __mvT_SetTimeScale(track, 600);
    addChunks(track, 20, 1, 20, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    MVeditList* edits = __mvT_EditList(track);
    // The third edit has directory start -1, which makes [190, 220) an empty stretch. The track
    // ends at 220.
    ASSERT_EQ(__mvEL_Insert(edits, 0, 90, 0, 1.0f), 0);
    ASSERT_EQ(__mvEL_Insert(edits, 90, 100, 200, 1.0f), 0);
    ASSERT_EQ(__mvEL_Insert(edits, 190, 30, -1, 1.0f), 0);
    // Returns the boundary, or the negated error code on failure. This works because boundaries
    // are never negative; -99 would show a success that wrote no result.
    auto find = [&](int64_t t, int direction, int kind, int32_t scale = 600) {
        int64_t b = -99;
        return __mvT_GetBoundary(track, t, scale, direction, kind, &b) == 0 ? b : -mvGetErrno();
    };
    // Direction 0 searches forwards and 1 backwards, always for a boundary other than t itself,
    // except that frames searched backwards from 0 give 0. From 100, directory time 210, the frame
    // began at 200, which is track time 90. The empty stretch counts as one frame, so 190 leads to
    // 220.
    struct Case {
        int64_t t;
        int direction, kind;
        int64_t expected;
    } cases[] = {
        // Inside the last frame before the edit at 90: the edit boundary.
        {85, 0, 0, 90},      {10, 0, 0, 20},   {90, 0, 0, 110},  {95, 0, 0, 110},
        {190, 0, 0, 220},    {219, 0, 0, 220}, {220, 0, 0, -MV_TIME_OUT_OF_RANGE},
        {-1, 0, 0, -MV_TIME_OUT_OF_RANGE},
        {85, 1, 0, 80},      {90, 1, 0, 80},   {100, 1, 0, 90},  {0, 1, 0, 0},
        // Chunk boundaries (one frame each here) and edit boundaries.
        {85, 0, 2, 90},      {95, 1, 2, 90},   {100, 0, 3, 190}, {100, 1, 3, 90},
        // Key frames: chunks 0, 5 and 10 start 0, 100 and 200 in the
        // directory; 200 shows at track time 90.
        {0, 0, 1, 90},       {20, 0, 1, 90},   {90, 0, 1, -MV_TIME_OUT_OF_RANGE},
        {60, 1, 1, 0},       {0, 1, 1, -MV_TIME_OUT_OF_RANGE},
        {10, 0, 4, -MV_BAD_BOUNDARY_TYPE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find(c.t, c.direction, c.kind), c.expected)
            << "t " << c.t << " direction " << c.direction << " kind " << c.kind;
    // Times in another scale are converted both ways.
    EXPECT_EQ(find(8, 0, 0, 60), 9);
}

TEST_F(Track, ChunkAndFrameAtATime)
{
    MVtrack* track = imageWithChunks(movie, 4, 3);
    // Chunks last 60 units, so the gap falls between chunks 0 and 1 and moves later chunks back by
    // 40. Track time 120 is then directory time 80, the second frame of chunk 1, and the track
    // ends at 280.
    ASSERT_EQ(__mvEL_Insert(__mvT_EditList(track), 60, 40, -1, 1.0f), 0);
    int index = -2, offset = -2;
    ASSERT_EQ(__mvT_GetDataChunkOffset(track, 40, 600, &index, &offset), 0);
    EXPECT_EQ(std::make_pair(index, offset), std::make_pair(0, 2));
    ASSERT_EQ(__mvT_GetDataChunkOffset(track, 70, 600, &index, &offset), 0);
    EXPECT_EQ(std::make_pair(index, offset), std::make_pair(-1, 0));
    ASSERT_EQ(__mvT_GetDataChunkOffset(track, 120, 600, &index, &offset), 0);
    EXPECT_EQ(std::make_pair(index, offset), std::make_pair(1, 1));
    EXPECT_EQ(__mvT_GetDataChunkOffset(track, 281, 600, &index, &offset), -1);
    EXPECT_EQ(mvGetErrno(), MV_TIME_OUT_OF_RANGE);
    // Times in 6000 are a tenth in 600: 1000 becomes 100, where chunk 1 starts, and 600 becomes
    // 60, inside the gap.
    EXPECT_EQ(__mvT_TimeToDataIndex(track, 1000, 6000), 1);
    EXPECT_EQ(__mvT_TimeToDataIndex(track, 600, 6000), -1);
    // With 3 frames to a chunk, frame 6 opens chunk 2, while frame 4 is the second of chunk 1.
    EXPECT_EQ(__mvT_IsKeyFrame(track, 6), 1);
    EXPECT_EQ(__mvT_IsKeyFrame(track, 4), 0);
    EXPECT_EQ(__mvT_FrameTypeAtTime(track, 70, 600), -1);
}

TEST_F(Track, DataParameterEntries)
{
    MVtrack* track = addImage(movie);
    ASSERT_EQ(__mvT_GetNumDataParamsEntry(track), 1);
    // Cleared so that the check below sees only the change made by adding the entry.
    movie->_modified = 0;
    Params entry;
    dmParamsCopyAllElems(__mvT_GetParams(track), entry);
    dmParamsSetString(entry, DM_IMAGE_COMPRESSION, "JPEG");
    // The result is the new entry's index, 1 after the entry the track already had; failures give
    // a negative number.
    EXPECT_EQ(__mvT_AddDataParamsEntry(track, entry), 1);
    EXPECT_EQ(movie->_modified, 1);
    // The entry is a copy.
    dmParamsSetString(entry, DM_IMAGE_COMPRESSION, "RLE");
    Params out;
    ASSERT_EQ(__mvT_GetDataParamsEntry(track, 1, out), 0);
    EXPECT_STREQ(dmParamsGetString(out, DM_IMAGE_COMPRESSION), "JPEG");
    ASSERT_EQ(__mvT_SetDataParamsEntry(track, 1, entry), 0);
    ASSERT_EQ(__mvT_GetDataParamsEntry(track, 1, out), 0);
    EXPECT_STREQ(dmParamsGetString(out, DM_IMAGE_COMPRESSION), "RLE");
    EXPECT_EQ(__mvT_SetDataParamsEntry(track, 2, entry), -1);
    EXPECT_EQ(mvGetErrno(), MV_PARAM_OUT_OF_RANGE);
    // The same error is expected again, so the earlier one must not be left to satisfy the check.
    mvClearErrno();
    EXPECT_EQ(__mvT_GetDataParamsEntry(track, 2, out), -1);
    EXPECT_EQ(mvGetErrno(), MV_PARAM_OUT_OF_RANGE);
    // A list without the directory's keys is no entry.
    Params partial;
    dmParamsSetInt(partial, DM_IMAGE_WIDTH, 2);
    EXPECT_LT(__mvT_AddDataParamsEntry(track, partial), 0);
    EXPECT_EQ(__mvT_GetNumDataParamsEntry(track), 2);
}

TEST_F(Track, FrameCountParameters)
{
    // Three chunks of 2 frames make a length of 6. With prescan on, the scanned length is set when
    // absent and raised from 4 to 6, but a larger 9 is kept; with prescan off it stays absent.
    struct Case {
        int prescan;
        int scannedBefore;  // -1: absent
        int scannedAfter;   // -1: absent
    } cases[] = {{1, -1, 6}, {1, 4, 6}, {1, 9, 9}, {0, -1, -1}};
    for (const Case& c : cases) {
        MVtrack* track = imageWithChunks(movie, 3, 2);
        DMparams* params = __mvT_GetParams(track);
        __mvMV_SetPrescan(movie, c.prescan);
        if (c.scannedBefore >= 0) dmParamsSetInt(params, MV_SCANNED_LENGTH, c.scannedBefore);
        ASSERT_EQ(__mvT_UpdateLength(track), 0);
        EXPECT_EQ(dmParamsGetInt(params, MV_TRACK_LENGTH), 6);
        int scanned = dmParamsIsPresent(params, MV_SCANNED_LENGTH)
                          ? dmParamsGetInt(params, MV_SCANNED_LENGTH)
                          : -1;
        EXPECT_EQ(scanned, c.scannedAfter);
    }
}

TEST_F(Track, EmptySlots)
{
    MVtrack* track = bare();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(__mvT_GetRate(track), 1.0);
    // The call under test is an argument, so it has finished before the error code is read here.
    // Clearing it afterwards keeps one slot's error from passing for the next one's.
    auto check = [](const char* what, int result, int error) {
        EXPECT_EQ(result, -1) << what;
        EXPECT_EQ(mvGetErrno(), error) << what;
        mvClearErrno();
    };
    mvClearErrno();
    check("GetLength", __mvT_GetLength(track), MV_UNDEFINED_FOR_TRACK);
    check("SetParams", __mvT_SetParams(track, nullptr, nullptr), MV_BAD_TRACK_MEDIUM);
    check("InitDirEntry", __mvT_InitDirEntry(track, 0, 4), MV_BAD_TRACK_MEDIUM);
    check("RenderToGL", __mvT_RenderToGL(track, 0, 600), MV_UNDEFINED_FOR_TRACK);
    check("ReadFrames", __mvT_ReadFrames(track, 0, 1, 0, nullptr), MV_BAD_TRACK_MEDIUM);
    check("InsertFrames", __mvT_InsertFrames(track, 0, 1, nullptr), MV_UNDEFINED_FOR_TRACK);
    // Empty slots are not errors everywhere: these calls succeed without one, and
    // __mvT_InitDirEntry fails with 4 but not with 0 as its last argument.
    EXPECT_EQ(__mvT_InitDirEntry(track, 0, 0), 0);
    EXPECT_EQ(__mvT_GetRenderMethods(track, nullptr), 0);
    EXPECT_EQ(__mvT_Update(track), 0);
    EXPECT_EQ(__mvT_SetParams(nullptr, nullptr, nullptr), 0);
}

}  // namespace
