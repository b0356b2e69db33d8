/*
 * Exercises an edit list through its C calls and compares the resulting chain with hand-computed
 * segments. The fixture creates an empty list for each test and destroys it afterwards. Its
 * helpers flatten the chain into a vector and check the stored total against the sum of the parts.
 * Times are half-open: a segment of 100 starting at 10 covers 10 to 109. The head's duration is an
 * offset that precedes the first segment, and directory time -1 marks a stretch without data.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "movie/api/MVerrors.h"
#include "movie/internal/MVeditList.h"

namespace {

// One segment as (track duration, directory time, rate).
using Seg = std::tuple<int64_t, int64_t, float>;

// Cases that need a new list destroy the current one and create into the same pointer, so TearDown
// frees only the last. The error number is cleared after creation, so a test starts without an
// earlier error.
struct EditList : ::testing::Test {
    MVeditList* list = nullptr;
    void SetUp() override
    {
        ASSERT_EQ(__mvEL_Create(nullptr, &list), 0);
        mvClearErrno();
    }
    void TearDown() override { __mvEL_Destroy(list); }

    std::vector<Seg> segments() const
    {
        std::vector<Seg> out;
        // The chain is circular and the head is its end marker. The walk starts behind the head
        // and stops on reaching it again, so an empty list gives an empty vector and the offset
        // never shows up as a segment.
        for (const MVeditSegment* s = list->_head._next; s != &list->_head; s = s->_next)
            out.emplace_back(s->_duration, s->_dirTime, s->_rate);
        return out;
    }
    // The chain's sum must be the total: every edit keeps it.
    void expectConsistent() const
    {
        // The offset kept in the head counts towards the total, so it is the starting value here.
        int64_t sum = list->_head._duration;
        for (const Seg& s : segments()) sum += std::get<0>(s);
        EXPECT_EQ(sum, __mvEL_GetDuration(list));
    }
    void insert(int64_t t, int64_t d, int64_t dir, float rate = 1.0f)
    {
        ASSERT_EQ(__mvEL_Insert(list, t, d, dir, rate), 0);
        expectConsistent();
    }
};

TEST_F(EditList, InsertsAppendPadAndSplit)
{
    insert(0, 100, 0);
    EXPECT_EQ(segments(), (std::vector<Seg>{{100, 0, 1.0f}}));
    // Past the end: the gap becomes one empty edit first.
    insert(150, 20, 500);
    EXPECT_EQ(segments(), (std::vector<Seg>{{100, 0, 1.0f}, {50, -1, 1.0f}, {20, 500, 1.0f}}));
    // Inside a segment: split around the new one, never merged even when it
    // would continue the first part.
    insert(40, 10, 40);
    EXPECT_EQ(segments(), (std::vector<Seg>{{40, 0, 1.0f},
                                            {10, 40, 1.0f},
                                            {60, 40, 1.0f},
                                            {50, -1, 1.0f},
                                            {20, 500, 1.0f}}));
    // 40 + 10 + 60 + 50 + 20. The insert inside the first segment cut it into 40 and 60, and the
    // second part keeps directory time 40, where the first part stopped.
    EXPECT_EQ(__mvEL_GetDuration(list), 180);
    EXPECT_EQ(__mvEL_Insert(list, -1, 5, 0, 1.0f), -1);
    EXPECT_EQ(mvGetErrno(), MV_TIME_OUT_OF_RANGE);
    EXPECT_EQ(__mvEL_Insert(list, 10, -5, 0, 1.0f), -1);
    // A zero duration succeeds but adds no segment, unlike the negative one above, which fails.
    ASSERT_EQ(__mvEL_Insert(list, 10, 0, 0, 1.0f), 0);
    EXPECT_EQ(segments().size(), 5u);
}

TEST_F(EditList, OnlyASegmentThatContinuesThePreviousOneMerges)
{
    // The first segment runs from directory time 0 for 100 units at rate 1.0, so it ends at 100.
    // Only a new segment that starts at exactly 100 with the same rate extends it to a single
    // segment of 130.
    struct Case {
        const char* what;
        int64_t dir;
        float rate;
        size_t segmentsAfter;
    } cases[] = {
        {"next directory time, same rate", 100, 1.0f, 1},
        {"a gap in directory time", 101, 1.0f, 2},
        {"another rate", 100, 2.0f, 2},
        {"an empty edit after data", -1, 1.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        __mvEL_Destroy(list);
        ASSERT_EQ(__mvEL_Create(nullptr, &list), 0);
        insert(0, 100, 0);
        insert(100, 30, c.dir, c.rate);
        EXPECT_EQ(segments().size(), c.segmentsAfter);
        EXPECT_EQ(__mvEL_GetDuration(list), 130);
    }
    // Empty edits at rate 1.0 never merge: the time before them reads -1.
    __mvEL_Destroy(list);
    ASSERT_EQ(__mvEL_Create(nullptr, &list), 0);
    insert(0, 10, -1);
    insert(10, 10, -1);
    EXPECT_EQ(segments().size(), 2u);
}

TEST_F(EditList, DirectoryTimeAcrossOffsetSegmentsAndEnd)
{
    // The layout becomes offset 0 to 9, data 10 to 109, an empty edit 110 to 159 and a rate-2
    // segment 160 to 199.
    ASSERT_EQ(__mvEL_SetOffset(list, 10), 0);
    insert(10, 100, 0);
    insert(110, 50, -1);
    insert(160, 40, 300, 2.0f);
    struct Case {
        int64_t t, dir;
    } cases[] = {{0, -1}, {9, -1}, {10, 0}, {60, 50}, {109, 99}, {110, -1},
                 {159, -1}, {160, 300}, {165, 310}, {199, 378}, {200, -1}, {-5, -1}};
    // Directory time advances by the rate: at 165 it is 300 + 5 x 2 = 310, at 199 it is 300 + 39 x
    // 2 = 378. The offset, the empty edit, the end itself (200) and a negative time give -1.
    for (const Case& c : cases) EXPECT_EQ(__mvEL_GetDirTime(list, c.t), c.dir) << c.t;
    EXPECT_EQ(__mvEL_GetScale(list, 170), 2.0f);
    // Inside the offset there is no segment to take a rate from, and the answer is 0.0.
    EXPECT_EQ(__mvEL_GetScale(list, 5), 0.0f);
    int64_t b = 0;
    // Direction 1 asks for the start of the segment around the time and 0 for its end. For 120
    // these are 110 and 160. From within the offset the end is where the first segment begins, and
    // another direction is refused.
    ASSERT_EQ(__mvEL_GetAtomBoundary(list, 120, 1, &b), 0);
    EXPECT_EQ(b, 110);
    ASSERT_EQ(__mvEL_GetAtomBoundary(list, 120, 0, &b), 0);
    EXPECT_EQ(b, 160);
    ASSERT_EQ(__mvEL_GetAtomBoundary(list, 5, 0, &b), 0);
    EXPECT_EQ(b, 10);
    EXPECT_EQ(__mvEL_GetAtomBoundary(list, 5, 2, &b), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_PARAM);
    int64_t d = 0, dir = 0;
    float rate = 0;
    ASSERT_EQ(__mvEL_GetAtomInfo(list, 170, &d, &dir, &rate), 0);
    EXPECT_EQ(std::make_tuple(d, dir, rate), std::make_tuple(int64_t(40), int64_t(300), 2.0f));
    EXPECT_EQ(__mvEL_HasEmptyEdits(list), 1);
}

TEST_F(EditList, Deletions)
{
    // Before each deletion the list has offset 10, data 10 to 79, an empty edit 80 to 109 and a
    // rate-2 segment 110 to 149 that starts at directory time 500.
    struct Case {
        const char* what;
        int64_t t, d;
        int64_t offsetAfter;
        std::vector<Seg> after;
    } cases[] = {
        {"inside one segment advances the rest's directory time", 30, 20, 10,
         {{20, 0, 1.0f}, {30, 40, 1.0f}, {30, -1, 1.0f}, {40, 500, 2.0f}}},
        {"more than is left removes to the end", 50, 1000, 10, {{40, 0, 1.0f}}},
        {"from 0 across the offset clears it", 0, 15, 0,
         {{65, 5, 1.0f}, {30, -1, 1.0f}, {40, 500, 2.0f}}},
        {"the front of an empty edit leaves it empty", 80, 10, 10,
         {{70, 0, 1.0f}, {20, -1, 1.0f}, {40, 500, 2.0f}}},
        {"across a rate-2 segment's front", 110, 10, 10,
         {{70, 0, 1.0f}, {30, -1, 1.0f}, {30, 520, 2.0f}}},
        {"nothing", 40, 0, 10, {{70, 0, 1.0f}, {30, -1, 1.0f}, {40, 500, 2.0f}}},
        {"inside the offset turns it into an empty edit first", 4, 2, 0,
         {{4, -1, 1.0f}, {4, -1, 1.0f}, {70, 0, 1.0f}, {30, -1, 1.0f}, {40, 500, 2.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        __mvEL_Destroy(list);
        ASSERT_EQ(__mvEL_Create(nullptr, &list), 0);
        __mvEL_SetOffset(list, 10);
        insert(10, 70, 0);
        insert(80, 30, -1);
        insert(110, 40, 500, 2.0f);
        // Taking 30 to 49 out of the data leaves 20 units at directory time 0 and 30 units at 40.
        // Taking 10 units off the rate-2 front moves its directory time by 20, to 520. A deletion
        // from 4 to 5 turns the offset of 10 into an empty edit, which is then cut to 4 and 4.
        ASSERT_EQ(__mvEL_Delete(list, c.t, c.d), 0);
        expectConsistent();
        EXPECT_EQ(__mvEL_GetOffset(list), c.offsetAfter);
        EXPECT_EQ(segments(), c.after);
    }
    EXPECT_EQ(__mvEL_Delete(list, -1, 5), -1);
    EXPECT_EQ(mvGetErrno(), MV_TIME_OUT_OF_RANGE);
}

TEST_F(EditList, ScalingStretchesOnlyTheRange)
{
    insert(0, 100, 0);
    insert(100, 50, 1000);
    // The 50 units from 50 on now last 100, but they still cover 50 units of directory time, so
    // their rate drops to 0.5. At 100 the directory time is 50 + 50 x 0.5 = 75.
    ASSERT_EQ(__mvEL_Scale(list, 50, 50, 2.0f), 0);
    expectConsistent();
    EXPECT_EQ(segments(),
              (std::vector<Seg>{{50, 0, 1.0f}, {100, 50, 0.5f}, {50, 1000, 1.0f}}));
    EXPECT_EQ(__mvEL_GetDirTime(list, 150), 1000);
    EXPECT_EQ(__mvEL_GetDirTime(list, 100), 75);
    // With a total of 200 these are a negative start, a start at the end, refused even for a zero
    // duration, and a range that runs to 210.
    for (auto bad : {std::make_tuple(-1, 10), std::make_tuple(200, 0), std::make_tuple(190, 20)}) {
        EXPECT_EQ(__mvEL_Scale(list, std::get<0>(bad), std::get<1>(bad), 2.0f), -1);
        EXPECT_EQ(mvGetErrno(), MV_TIME_OUT_OF_RANGE);
    }
    EXPECT_EQ(__mvEL_Scale(list, 0, 10, 0.0f), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_PARAM);
}

TEST_F(EditList, ScaleListMultipliesOrDividesEverything)
{
    __mvEL_SetOffset(list, 3);
    insert(3, 10, 0);
    insert(13, 5, 20);
    // Mode 1 multiplies and mode 2 divides. Both change track durations and the offset but leave
    // directory times and rates alone.
    ASSERT_EQ(__mvEL_ScaleList(list, 1, 4), 0);
    EXPECT_EQ(__mvEL_GetOffset(list), 12);
    EXPECT_EQ(segments(), (std::vector<Seg>{{40, 0, 1.0f}, {20, 20, 1.0f}}));
    EXPECT_EQ(__mvEL_GetDuration(list), 72);
    // Each value is divided by 7 and truncated: 12 gives 1, 40 gives 5, 20 gives 2 and the total
    // 72 gives 10. The parts add up to only 8, so the sum check can't be used here.
    ASSERT_EQ(__mvEL_ScaleList(list, 2, 7), 0);
    // The total is divided itself, so it need not be the sum of the parts.
    EXPECT_EQ(__mvEL_GetDuration(list), 10);
    EXPECT_EQ(__mvEL_GetOffset(list), 1);
    EXPECT_EQ(segments(), (std::vector<Seg>{{5, 0, 1.0f}, {2, 20, 1.0f}}));
    // An unknown mode is refused, and so is a division by zero.
    EXPECT_EQ(__mvEL_ScaleList(list, 3, 2), -1);
    EXPECT_EQ(mvGetErrno(), MV_INTERNAL);
    EXPECT_EQ(__mvEL_ScaleList(list, 2, 0), -1);
}

TEST_F(EditList, CopyTakesTheRangeAsItStoodBefore)
{
    insert(0, 100, 0);
    insert(100, 100, 1000);
    // The destination lies inside the range it copies.
    ASSERT_EQ(__mvEL_Copy(list, 50, 100, 80), 0);
    expectConsistent();
    // The range 50 to 149 covers the end of one segment and the start of the next. Inserting at 80
    // cuts the first segment within that range, so a copy that read the list while inserting would
    // pick up its own pieces.
    EXPECT_EQ(segments(), (std::vector<Seg>{{80, 0, 1.0f},
                                            {50, 50, 1.0f},
                                            {50, 1000, 1.0f},
                                            {20, 80, 1.0f},
                                            {100, 1000, 1.0f}}));
    // The list is 300 long by now, and a range from 250 to 349 runs past that.
    EXPECT_EQ(__mvEL_Copy(list, 250, 100, 0), -1);
    EXPECT_EQ(mvGetErrno(), MV_TIME_OUT_OF_RANGE);
}

TEST_F(EditList, CopyPastTheEndLeavesAnEmptyEdit)
{
    insert(0, 30, 0);
    ASSERT_EQ(__mvEL_Copy(list, 10, 10, 50), 0);
    // The copy goes to 50 but the list ends at 30, so an empty edit of 20 fills the gap.
    EXPECT_EQ(segments(), (std::vector<Seg>{{30, 0, 1.0f}, {20, -1, 1.0f}, {10, 10, 1.0f}}));
    // A piece from inside an empty edit stays empty.
    ASSERT_EQ(__mvEL_Copy(list, 35, 5, 0), 0);
    EXPECT_EQ(std::get<1>(segments()[0]), -1);
}

TEST_F(EditList, EditsInsideTheOffsetKeepTheChainInOrder)
{
    __mvEL_SetOffset(list, 20);
    insert(20, 10, 0);
    insert(5, 3, 100);
    EXPECT_EQ(__mvEL_GetOffset(list), 0);
    // The offset of 20 becomes an empty edit that the new segment splits into 5 and 15. Keeping
    // the offset beside a segment at time 5 would place that segment after time 20.
    EXPECT_EQ(segments(), (std::vector<Seg>{{5, -1, 1.0f}, {3, 100, 1.0f}, {15, -1, 1.0f},
                                            {10, 0, 1.0f}}));
    EXPECT_EQ(__mvEL_GetDirTime(list, 6), 101);
}

TEST_F(EditList, OffsetCallsRefuseANullList)
{
    EXPECT_EQ(__mvEL_GetOffset(nullptr), -1);
    EXPECT_EQ(mvGetErrno(), MV_EDIT_LIST_CORRUPT);
    mvClearErrno();
    EXPECT_EQ(__mvEL_SetOffset(nullptr, 3), -1);
    EXPECT_EQ(mvGetErrno(), MV_EDIT_LIST_CORRUPT);
    EXPECT_EQ(__mvEL_IsEmpty(list), 1);
    ASSERT_EQ(__mvEL_SetOffset(list, 7), 0);
    // An offset alone doesn't make the list non-empty, although it counts in the duration.
    EXPECT_EQ(__mvEL_IsEmpty(list), 1);
    EXPECT_EQ(__mvEL_GetDuration(list), 7);
}

TEST_F(EditList, DumpListsHeadAndSegments)
{
    __mvEL_SetTimeScale(list, 600);
    __mvEL_SetOffset(list, 4);
    // The insert starts exactly where the offset ends, so no padding segment appears in the dump.
    insert(4, 10, 2, 0.5f);
    ::testing::internal::CaptureStderr();
    __mvEL_Dump(list);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Edit List Time Scale = 600\n"
              "HeadTail:\n"
              "\tTrackDuration: 4, DirectoryTime: -1, DirectoryRate: 0\n"
              "Segment 0:\n"
              "\tTrackDuration: 10, DirectoryTime: 2, DirectoryRate: 0.5\n");
}

}  // namespace
