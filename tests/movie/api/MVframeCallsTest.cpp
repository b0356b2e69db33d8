/*
 * Drives the public frame, track and time calls on small movies held by a fixture, passing record
 * addresses as handles and checking the return status, the error number and what the tracks then
 * hold. Two tests also watch the library from inside: one swaps a track's insert method for a
 * recorder, the other registers a progress function on two movies. Both recorders write to
 * file-level vectors that outlive a test, so these are cleared before the call under test.
 */
#include <tuple>
#include <vector>

#include "movie/api/MVtime.h"
#include "movie/internal/MVerrno.h"
#include "tests/movie/support/MovieFixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A handle is the record's own address, so a movie or a track converts directly and returned
// handles compare by value.
MVid id(const void* record)
{
    return reinterpret_cast<MVid>(record);
}

struct FrameCalls : MovieFixture {
    MVmovie* movie = nullptr;
    void SetUp() override
    {
        MovieFixture::SetUp();
        movie = newMovie();
    }

    //! `count` frames of the track's size, frame i filled with i + 1.
    static void fill(MVtrack* track, int count)
    {
        int size = dmImageFrameSize(__mvT_GetParams(track));
        Bytes frames(size_t(size) * size_t(count));
        // With 32-byte frames, bytes 0 to 31 become 1 and bytes 32 to 63 become 2. Starting at 1
        // keeps a filled frame apart from a zeroed one.
        for (size_t i = 0; i < frames.size(); ++i) frames[i] = uint8_t(i / size_t(size) + 1);
        ASSERT_EQ(mvInsertFrames(id(track), 0, count, uint32_t(frames.size()), frames.data()), 0);
    }
};

TEST_F(FrameCalls, MapBetweenTracksRoundsAndStopsAtTheTargetsLength)
{
    MVtrack* fast = addImage(movie, 30.0);
    MVtrack* slow = addImage(movie, 15.0);
    fill(fast, 12);
    fill(slow, 5);
    // Going from 30 to 15 frames a second, frame 11 gives 5.5 + 0.5 = 6, past the slow track's 5
    // frames: the call fails but still stores the length, 5. The other way, frame 2 gives 4 + 0.5,
    // truncated to 4.
    struct Case {
        MVtrack *from, *to;
        int frame, status, result, error;
    } cases[] = {
        {fast, slow, 3, 0, 2, 0},    // 1.5 + 0.5, truncated
        {fast, slow, 10, 0, 5, 0},   // equal to the length: accepted
        {fast, slow, 11, -1, 5, MV_FRAME_OUT_OF_RANGE},
        {slow, fast, 2, 0, 4, 0},
    };
    for (const Case& c : cases) {
        mvClearErrno();
        // No case expects -7, so a call that leaves the result unwritten fails the comparison.
        int result = -7;
        EXPECT_EQ(mvMapBetweenTracks(id(c.from), id(c.to), c.frame, &result), c.status) << c.frame;
        EXPECT_EQ(result, c.result) << c.frame;
        EXPECT_EQ(mvGetErrno(), c.error) << c.frame;
    }
    int result = 0;
    EXPECT_EQ(mvMapBetweenTracks(id(movie), id(slow), 1, &result), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_ID);
}

// Insert calls of the destination, by frame count.
std::vector<int> insertBatches;
// The track's own insert method, saved so that the recorder can pass each call on; a plain
// function pointer has no room for captured state.
int (*realInsert)(MVtrack*, int, int, const void*) = nullptr;

int recordInsert(MVtrack* track, int first, int count, const void* buffer)
{
    insertBatches.push_back(count);
    return realInsert(track, first, count, buffer);
}

TEST_F(FrameCalls, DecodedPasteRunsInBatchesOfAboutAHundredThousandBytes)
{
    // 100 x 100 x 4 = 40000 bytes a frame: two frames a batch.
    MVtrack* source = addImage(movie, 30.0, 100, 100);
    MVtrack* destination = addImage(movie, 30.0, 100, 100);
    // Different qualities: frames go decoded.
    Params quality;
    dmParamsSetFloat(quality, DM_IMAGE_QUALITY_SPATIAL, 0.25);
    dmParamsCopyElem(quality, DM_IMAGE_QUALITY_SPATIAL, __mvT_GetParams(destination));
    fill(source, 7);
    // The original must be saved before the entry is replaced, since recordInsert calls through
    // realInsert.
    realInsert = destination->_methods.InsertFrames;
    destination->_methods.InsertFrames = recordInsert;
    insertBatches.clear();
    ASSERT_EQ(mvPasteFrames(id(source), 0, 7, id(destination), 0), 0) << mvGetErrno();
    // Three frames would take 120000 bytes, so seven frames go as 2 + 2 + 2 and a last batch of 1.
    EXPECT_EQ(insertBatches, (std::vector<int>{2, 2, 2, 1}));
    Bytes in(7 * 40000), out(7 * 40000);
    ASSERT_EQ(mvReadFrames(id(source), 0, 7, uint32_t(in.size()), in.data()), 0);
    ASSERT_EQ(mvReadFrames(id(destination), 0, 7, uint32_t(out.size()), out.data()), 0);
    EXPECT_EQ(in, out);
}

TEST_F(FrameCalls, PasteBetweenDifferentFrameSizesInsertsNothing)
{
    MVtrack* image = addImage(movie, 30.0);
    MVtrack* audio = addAudio(movie);
    fill(image, 3);
    EXPECT_EQ(mvPasteFrames(id(image), 0, 3, id(audio), 0), -1);
    EXPECT_EQ(mvGetErrno(), MV_FRAME_SIZE_MISMATCH);
    EXPECT_EQ(mvGetTrackLength(id(audio)), 0);
    EXPECT_EQ(__mvT_GetNumDataIndex(audio), 0);
}

TEST_F(FrameCalls, InsertFramesRefusesAShortBuffer)
{
    MVtrack* image = addImage(movie, 30.0);  // 4 x 2: 32 bytes a frame
    // Two frames need 64 bytes. One byte short refuses the whole call, even though the first frame
    // is complete.
    Bytes frames(63);
    EXPECT_EQ(mvInsertFrames(id(image), 0, 2, uint32_t(frames.size()), frames.data()), -1);
    EXPECT_EQ(mvGetErrno(), MV_BUFFER_TOO_SMALL);
    EXPECT_EQ(mvGetTrackLength(id(image)), 0);
}

TEST_F(FrameCalls, DataParamCallsOnNoTrackLeaveTheErrorNumber)
{
    MVtrack* image = addImage(movie);
    // A marker put in beforehand: the four data parameter calls return -1 without touching it, for
    // a movie handle as for 0. mvGetTrackNumDataIndex, called last, does set MV_BAD_ID.
    __mvSetErrno(MV_NO_TRACK);
    Params list;
    EXPECT_EQ(mvGetTrackNumDataParams(id(movie)), -1);
    EXPECT_EQ(mvAddTrackDataParams(0, list), -1);
    EXPECT_EQ(mvSetTrackDataParams(id(movie), 0, list), -1);
    EXPECT_EQ(mvGetTrackDataParams(id(movie), 0, list), -1);
    EXPECT_EQ(mvGetErrno(), MV_NO_TRACK);
    EXPECT_EQ(mvGetTrackNumDataParams(id(image)), 1);
    EXPECT_EQ(mvGetTrackNumDataIndex(id(movie)), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_ID);
}

TEST_F(FrameCalls, DataFrameOffsetEndsAtTheDirectoryDuration)
{
    MVtrack* track = imageWithChunks(movie, 3);
    int64_t t = -1;
    // Three chunks of 20 units start at 0, 20 and 40. Index 3, one past the last chunk, is
    // accepted and gives the end, 60; index 4 is refused.
    for (int index : {0, 1, 2, 3}) {
        ASSERT_EQ(mvGetTrackDataFrameOffset(id(track), index, &t), 0);
        EXPECT_EQ(t, 20 * index);
    }
    EXPECT_EQ(mvGetTrackDataFrameOffset(id(track), 4, &t), -1);
    EXPECT_EQ(mvGetErrno(), MV_PARAM_OUT_OF_RANGE);
    int index = 0, offset = 0;
    EXPECT_EQ(mvGetTrackDataIndexAtTime(id(track), 30, 600, &index, nullptr), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_PARAM);
    ASSERT_EQ(mvGetTrackDataIndexAtTime(id(track), 45, 600, &index, &offset), 0);
    EXPECT_EQ(index, 2);
}

TEST_F(FrameCalls, CurrentTimeIsComparedInTheMoviesScale)
{
    MVtrack* track = addImage(movie, 30.0);
    fill(track, 3);  // 0.1 s
    int32_t own = mvGetMovieTimeScale(id(movie));
    int64_t end = mvGetMovieDuration(id(movie), own);
    ASSERT_EQ(end, mvConvertTime(1, 10, own));
    // 600 / 6000 is exactly the end, 0.1 s, and passes; end + 1 is past it by a single unit of the
    // movie's own scale.
    struct Case {
        int64_t time;
        int32_t scale;
        int status;
    } cases[] = {
        {end, own, 0},
        {end + 1, own, -1},
        {600, 6000, 0},  // 0.1 s in a finer scale than the movie's
        {1, 1, -1},      // one second in a coarser one
        {0, 1, 0},
    };
    for (const Case& c : cases) {
        mvClearErrno();
        EXPECT_EQ(mvSetMovieCurrentTime(id(movie), c.time, c.scale), c.status)
            << c.time << " in " << c.scale;
        if (c.status == 0) {
            // Reading back in the scale used for setting must return the same number, so
            // converting to the movie's scale loses nothing here.
            EXPECT_EQ(mvGetMovieCurrentTime(id(movie), c.scale), c.time);
        } else {
            EXPECT_EQ(mvGetErrno(), MV_TIME_OUT_OF_RANGE);
        }
    }
}

std::vector<std::tuple<MVid, int, float>> reports;

int record(MVid m, int kind, int, float fraction, uintptr_t)
{
    reports.emplace_back(m, kind, fraction);
    return 0;
}

TEST_F(FrameCalls, CopyBetweenMoviesReportsOnBoth)
{
    MVtrack* source = imageWithChunks(movie, 3);
    MVmovie* other = newMovie();
    MVtrack* destination = imageWithChunks(other, 1);
    for (MVmovie* m : {movie, other}) ASSERT_EQ(mvSetMovieProgressFunc(id(m), record, 0), 0);
    reports.clear();
    ASSERT_EQ(mvCopyFramesAtTime(id(source), 0, 40, 600, id(destination), 20, 600, 1), 0)
        << mvGetErrno();
    for (MVmovie* m : {movie, other}) {
        // Only the order within one movie is checked; how the two movies' reports interleave is
        // left open.
        std::vector<std::pair<int, float>> seen;
        for (const auto& r : reports)
            if (std::get<0>(r) == id(m)) seen.emplace_back(std::get<1>(r), std::get<2>(r));
        // Begin, the steps of a copy between movies, end.
        EXPECT_EQ(seen, (std::vector<std::pair<int, float>>{
                            {0, 0.0f}, {1, 0.1f}, {1, 0.2f}, {1, 0.8f}, {2, 1.0f}}));
    }
    // The destination's one chunk lasts 20 units; 40 copied in at 20 make 60.
    EXPECT_EQ(__mvT_GetDuration(destination, 600), 60);
    EXPECT_EQ(mvCopyFramesAtTime(id(source), 0, 40, 600, id(other), 20, 600, 0), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_ID);
}

TEST_F(FrameCalls, TrackSetCalls)
{
    MVtrack* image = addImage(movie);
    MVtrack* audio = addAudio(movie);
    MVid found = 0;
    EXPECT_EQ(mvGetNumTracks(id(movie)), 2);
    ASSERT_EQ(mvFindTrackByMedium(id(movie), DM_AUDIO, &found), 0);
    EXPECT_EQ(found, id(audio));
    ASSERT_EQ(mvFindTrackByIndex(id(movie), 0, &found), 0);
    EXPECT_EQ(found, id(image));
    EXPECT_EQ(mvFindTrackByIndex(id(movie), 2, &found), -1);
    EXPECT_EQ(mvGetErrno(), MV_NO_TRACK);
    EXPECT_EQ(mvGetTrackMovie(id(audio)), id(movie));
    EXPECT_EQ(mvGetTrackId(id(audio)), 1);
    MVmovie* other = newMovie();
    EXPECT_EQ(mvRemoveTrack(id(other), id(audio)), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_ID);
    ASSERT_EQ(mvRemoveTrack(id(movie), id(audio)), 0);
    EXPECT_EQ(mvGetNumTracks(id(movie)), 1);
    MVmovie* readOnly = newMovie(O_RDONLY);
    // The image track belongs to another movie, yet the error is MV_READONLY and not MV_BAD_ID:
    // the read-only check comes before the ownership check.
    EXPECT_EQ(mvRemoveTrack(id(readOnly), id(image)), -1);
    EXPECT_EQ(mvGetErrno(), MV_READONLY);
}

}  // namespace
