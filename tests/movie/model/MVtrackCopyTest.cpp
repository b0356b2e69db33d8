/*
 * Tests copying a time range from one track to another, within a movie or between two, with the
 * data either referred to or duplicated. Tests build tracks in the movies a and b that SetUp
 * makes, call __mvT_CopyFramesAtTime, and then look at two layers: the edits, through track
 * durations and directory times, and the directory, through chunk counts, offsets or bytes.
 * Progress calls gather in one vector shared by the whole file, which SetUp empties together with
 * the cancel index so that one test's calls don't show up in the next.
 */
#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "tests/movie/support/MovieFixture.h"

namespace {

// Reports of every progress function call: (movie, kind, fraction).
using Report = std::tuple<MVid, int, float>;
std::vector<Report> reports;
// Index in reports of the call that asks for a stop; -1 matches no index, so nothing is cancelled.
int cancelAtReport = -1;

int recordProgress(MVid movie, int kind, int, float fraction, uintptr_t)
{
    // Stored before the comparison, so the report's own index is size() - 1 and a cancelling call
    // is recorded too.
    reports.emplace_back(movie, kind, fraction);
    return int(reports.size()) - 1 == cancelAtReport;
}

struct TrackCopy : MovieFixture {
    MVmovie* a = nullptr;
    MVmovie* b = nullptr;
    void SetUp() override
    {
        MovieFixture::SetUp();
        a = newMovie();
        b = newMovie();
        reports.clear();
        cancelAtReport = -1;
    }
    // Keeps the order of the calls but drops the other movie's, since both movies report into the
    // same vector.
    std::vector<std::pair<int, float>> reportsOf(MVmovie* movie) const
    {
        std::vector<std::pair<int, float>> out;
        for (const Report& r : reports)
            if (std::get<0>(r) == reinterpret_cast<MVid>(movie))
                out.emplace_back(std::get<1>(r), std::get<2>(r));
        return out;
    }
    static std::vector<int64_t> chunkOffsets(MVtrack* track)
    {
        std::vector<int64_t> out;
        for (int i = 0; i < __mvT_GetNumDataIndex(track); ++i) {
            int64_t offset = 0;
            __mvT_GetDataOffset(track, i, &offset);
            out.push_back(offset);
        }
        return out;
    }
};

TEST_F(TrackCopy, ARangeStartingOnADifferenceChunkBringsItsKeyChunk)
{
    // Chunks of 20 units, key chunks 0 and 3: [90, 110) lies in the
    // difference chunks 4 and 5.
    MVtrack* from = imageWithChunks(a, 8, 1, {1, 0, 0, 1, 0, 0, 0, 0});
    // The target's two chunks last 40 units, so a copy to 40 goes on its end and the first new
    // chunk starts at directory time 40.
    MVtrack* to = imageWithChunks(b, 2);
    ASSERT_EQ(__mvT_CopyFramesAtTime(from, 90, 20, 600, to, 40, 600, 1), 0);
    // Chunks 3 and 4 (back to the key) then 5 are appended as 2, 3, 4.
    EXPECT_EQ(chunkOffsets(to), (std::vector<int64_t>{8, 24, 8 + 16 * 3, 8 + 16 * 4, 8 + 16 * 5}));
    EXPECT_EQ(__mvT_GetDuration(to, 600), 60);
    // Only the requested range is shown: 90 of the source is 10 into chunk 4.
    EXPECT_EQ(__mvT_GetDirectoryTime(to, 40, 600), 20 * 3 + 10);
    // 89 lies in the last appended chunk, which covers 80 to 100, so the range runs on across the
    // chunk border.
    EXPECT_EQ(__mvT_GetDirectoryTime(to, 59, 600), 20 * 3 + 29);
    EXPECT_EQ(b->_modified, 1);
}

TEST_F(TrackCopy, MediaAndRatesMustMatch)
{
    MVtrack* image = imageWithChunks(a, 2);
    MVtrack* sound = addAudio(b, 48000);
    addChunks(sound, 1, 480, 1);
    __mvT_InitEditList(sound);
    // The third pair has matching media; only its start is wrong, as 40 is already the end of a
    // two-chunk image.
    struct Case {
        MVtrack *from, *to;
        int error;
    } cases[] = {{image, sound, MV_BAD_TRACK_MEDIUM},
                 {sound, addAudio(a, 44100), MV_AUDIO_RATE_MISMATCH},
                 {image, image, MV_TIME_OUT_OF_RANGE}};
    for (const Case& c : cases) {
        mvClearErrno();
        int64_t start = c.error == MV_TIME_OUT_OF_RANGE ? 40 : 0;
        EXPECT_EQ(__mvT_CopyFramesAtTime(c.from, start, 10, 600, c.to, 0, 600, 0), -1);
        EXPECT_EQ(mvGetErrno(), c.error);
    }
    EXPECT_EQ(__mvT_CopyFramesAtTime(image, 0, 10, 600, image, -1, 600, 0), -1);
    EXPECT_EQ(__mvT_CopyFramesAtTime(image, 0, -10, 600, image, 0, 600, 0), -1);
}

TEST_F(TrackCopy, WithinOneTrackPastItsEnd)
{
    MVtrack* track = imageWithChunks(a, 3);
    dmParamsSetInt(mvGetParams(reinterpret_cast<MVid>(a)), MV_OPTIMIZED, 1);
    // The track ends at 60, so a target of 80 leaves [60, 80) empty and shows directory 0 to 20
    // again at [80, 100). Both edits use the same directory, so no chunk is added although the
    // last argument is 0.
    ASSERT_EQ(__mvT_CopyFramesAtTime(track, 0, 20, 600, track, 80, 600, 0), 0);
    EXPECT_EQ(__mvT_GetDuration(track, 600), 100);
    EXPECT_EQ(__mvT_GetDirectoryTime(track, 70, 600), -1);
    EXPECT_EQ(__mvT_GetDirectoryTime(track, 85, 600), 5);
    EXPECT_EQ(__mvT_GetNumDataIndex(track), 3);
    // An attribute change only: the layout stays optimised.
    EXPECT_EQ(mvGetOptimized(reinterpret_cast<MVid>(a)), 1);
    EXPECT_EQ(a->_modified, 1);
}

TEST_F(TrackCopy, ProgressOnBothMoviesAndCancelling)
{
    MVtrack* from = imageWithChunks(a, 4);
    MVtrack* to = imageWithChunks(b, 1);
    for (MVmovie* m : {a, b}) {
        __mvMV_SetProgFunc(m, recordProgress, 0);
        __mvMV_ResetProgress(m);
    }
    ASSERT_EQ(__mvT_CopyFramesAtTime(from, 0, 80, 600, to, 0, 600, 1), 0) << mvGetErrno();
    const std::vector<std::pair<int, float>> expected = {
        {0, 0.0f}, {1, 0.1f}, {1, 0.2f}, {1, 0.8f}, {2, 1.0f}};
    EXPECT_EQ(reportsOf(a), expected);
    EXPECT_EQ(reportsOf(b), expected);
    // A movie that is asked to stop at 0.2 (the fifth report: 0.2 on the
    // source) gets no entry.
    reports.clear();
    // The calls alternate between the movies: 0.0 takes indexes 0 and 1, 0.1 takes 2 and 3, so
    // index 4 is 0.2 on a.
    cancelAtReport = 4;
    for (MVmovie* m : {a, b}) __mvMV_ResetProgress(m);
    int before = __mvT_GetNumDataIndex(to);
    mvClearErrno();
    EXPECT_EQ(__mvT_CopyFramesAtTime(from, 0, 80, 600, to, 0, 600, 1), -1);
    EXPECT_EQ(mvGetErrno(), MV_CANCELLED);
    EXPECT_EQ(__mvT_GetNumDataIndex(to), before);
    // A cancelled copy sends no closing 1.0.
    EXPECT_EQ(std::get<2>(reports.back()), 0.2f);
}

TEST_F(TrackCopy, BetweenMoviesTheDataIsCopiedUnlessReferred)
{
    MVtrack* from = addImage(a, 30, 1, 1);
    __mvT_SetTimeScale(from, 600);
    const unsigned char bytes[8] = {10, 11, 12, 13, 20, 21, 22, 23};
    ASSERT_EQ(__mvT_InsertData(from, 1, 0, 20, 600, 4, bytes, 1, 0), 0);
    ASSERT_EQ(__mvT_InsertData(from, 1, 20, 20, 600, 4, bytes + 4, 1, 0), 0);
    // Each pass makes a new target, so entry 0 of its directory is the copied chunk.
    for (int reference : {0, 1}) {
        MVtrack* to = addImage(b, 30, 1, 1);
        __mvT_SetTimeScale(to, 600);
        ASSERT_EQ(__mvT_CopyFramesAtTime(from, 20, 20, 600, to, 0, 600, reference), 0);
        MVstorage* storage = nullptr;
        int own = -1;
        ASSERT_EQ(__mvDL_GetDataRef(__mvT_DirList(to), __mvT_DirList(to)->_entries[0]._dataRef,
                                    &storage, &own),
                  0);
        EXPECT_EQ(own, reference ? 0 : 1) << reference;
        unsigned char back[4] = {};
        ASSERT_EQ(__mvT_ReadData(to, 0, 4, back), 0);
        EXPECT_EQ(std::memcmp(back, bytes + 4, 4), 0);
    }
}

// Sound is copied sample for sample: the copy holds exactly its range, cut
// out of the chunks around it, whether it refers to them or copies them.
TEST_F(TrackCopy, SoundIsCopiedSampleForSample)
{
    MVtrack* from = addAudio(a);
    std::vector<unsigned char> samples(2 * 300);
    // As 7 is odd, the pattern repeats only after 256 bytes, or 128 samples of 2 bytes; data
    // shifted by less than that would not compare equal.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<unsigned char>(i * 7 + 1);
    for (int c = 0; c < 3; ++c)
        ASSERT_EQ(__mvT_InsertFrames(from, 100 * c, 100, &samples[size_t(200 * c)]), 0);
    ASSERT_EQ(__mvT_GetNumDataIndex(from), 3);
    int32_t scale = __mvT_GetTimeScale(from);
    for (int reference : {1, 0}) {
        SCOPED_TRACE(reference);
        MVtrack* to = addAudio(b);
        // [30, 250) takes 70 samples from the first chunk, 100 from the second and 50 from the
        // third. Sample 30 starts at byte 60.
        ASSERT_EQ(__mvT_CopyFramesAtTime(from, 30, 220, scale, to, 0, scale, reference), 0)
            << mvGetErrorStr(mvGetErrno());
        EXPECT_EQ(__mvDL_TotalFrames(__mvT_DirList(to)), 220);
        EXPECT_EQ(__mvT_GetDuration(to, scale), 220);
        std::vector<unsigned char> copied(2 * 220);
        ASSERT_EQ(__mvT_ReadFrames(to, 0, 220, uint32_t(copied.size()), copied.data()), 0)
            << mvGetErrorStr(mvGetErrno());
        EXPECT_TRUE(std::equal(copied.begin(), copied.end(), samples.begin() + 60));
    }
}

TEST_F(TrackCopy, AnEditLongerThanItsDataLengthensTheLastCopiedChunk)
{
    MVtrack* from = addImage(a);
    __mvT_SetTimeScale(from, 600);
    addChunks(from, 2, 1, 20);
    // The two chunks last 40 units, so this edit outlasts its data by 20.
    ASSERT_EQ(__mvT_SetDuration(from, 60, 600), 0);
    // Past its data the edit shows the directory's end.
    EXPECT_EQ(__mvT_GetDirectoryTime(from, 50, 600), 40);
    EXPECT_EQ(__mvT_SetDuration(from, 60, 600), -1);
    MVtrack* to = addImage(b);
    __mvT_SetTimeScale(to, 600);
    // The copied chunks last 20 and 40 units, so 59 shows directory time 59 where the source stays
    // at 40.
    ASSERT_EQ(__mvT_CopyFramesAtTime(from, 0, 60, 600, to, 0, 600, 1), 0);
    EXPECT_EQ(__mvT_GetNumDataIndex(to), 2);
    EXPECT_EQ(__mvDL_GetDuration(__mvT_DirList(to)), 60);
    EXPECT_EQ(__mvT_GetDirectoryTime(to, 59, 600), 59);
}

}  // namespace
