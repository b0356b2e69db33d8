// Selections: unions, conversions between time scales, membership.
#include <gtest/gtest.h>

#include <memory>

#include "kinetrope/document/MediaSelection.h"

namespace {

// Feeds tables of ranges to selections and checks their union, their conversion to another time
// scale and the test whether a time lies inside. A range is a start and a duration counted in
// units of 1/scale second, so its end is start plus duration. Unions and containing selections
// come back as new objects that the caller owns, which is why the tests hold them in unique_ptr.
struct Range {
    int64_t start, duration, scale;
};

// When united is false the union must be null, and the last two numbers are not looked at.
struct UnionCase {
    const char* what;
    Range self;
    Range other;
    bool united;
    int64_t start, duration;
};

TEST(MediaSelectionTest, UnionCoversBothOrAnswersNull)
{
    // 10 + 20 ends at 30, so a range starting at 30 unites and one starting at 31 does not. The
    // range in scale 30 covers 0 to 20 in units of 1/600 and would overlap, yet differing scales
    // are refused.
    const UnionCase cases[] = {
        {"overlapping", {10, 20, 600}, {25, 25, 600}, true, 10, 40},
        {"touching ends unite", {10, 20, 600}, {30, 10, 600}, true, 10, 30},
        {"one unit apart", {10, 20, 600}, {31, 9, 600}, false, 0, 0},
        {"argument first", {25, 25, 600}, {10, 20, 600}, true, 10, 40},
        {"other scale never unites", {10, 20, 600}, {0, 1, 30}, false, 0, 0},
        {"inside keeps the larger end", {10, 90, 600}, {20, 10, 600}, true, 10, 90},
        {"equal starts, shorter this", {10, 5, 600}, {10, 30, 600}, true, 10, 30},
        {"equal starts, shorter other", {10, 30, 600}, {10, 5, 600}, true, 10, 30},
    };
    for (const auto& c : cases) {
        MediaSelection self(c.self.start, c.self.duration, c.self.scale);
        MediaSelection other(c.other.start, c.other.duration, c.other.scale);
        std::unique_ptr<MediaSelection> u(self.GetUnion(&other));
        ASSERT_EQ(u != nullptr, c.united) << c.what;
        if (!u) continue;
        EXPECT_EQ(u->GetSelectionStart(), c.start) << c.what;
        EXPECT_EQ(u->GetSelectionDuration(), c.duration) << c.what;
        EXPECT_EQ(u->GetSelectionTimeScale(), c.self.scale) << c.what;
        // The result stands alone, not linked into a chain of selections.
        EXPECT_EQ(u->GetNextMediaSelection(), nullptr) << c.what;
    }
}

TEST(MediaSelectionTest, UnionWithNothingAndContainingAreCopies)
{
    MediaSelection s(5, 7, 600);
    // Both calls are made before the loop starts; each pass then takes ownership of one copy.
    for (MediaSelection* copy : {s.GetUnion(nullptr), s.GetContainingMediaSelection()}) {
        std::unique_ptr<MediaSelection> owned(copy);
        ASSERT_NE(copy, &s);
        EXPECT_EQ(copy->GetSelectionStart(), 5);
        EXPECT_EQ(copy->GetSelectionDuration(), 7);
        EXPECT_EQ(copy->GetSelectionTimeScale(), 600);
        EXPECT_EQ(copy->GetNextMediaSelection(), nullptr);
    }
    // The intersection is null even of a selection with itself.
    EXPECT_EQ(s.GetIntersection(&s), nullptr);
    EXPECT_EQ(s.GetIntersection(nullptr), nullptr);
}

TEST(MediaSelectionTest, InTimeScaleWritesNearestAndTellsExactness)
{
    // 20 x 30 / 600 = 1 and 40 x 30 / 600 = 2 leave no remainder, so the conversion is exact.
    struct {
        Range r;
        int64_t scale;
        int64_t start, duration;
        int exact;
    } cases[] = {
        {{1, 1, 600}, 30, 0, 0, 0},  // 1 x 30 / 600 rounds to 0
        {{20, 40, 600}, 30, 1, 2, 1},
        {{20, 40, 600}, 600, 20, 40, 1},  // same scale: unchanged
        {{3, 0, 30}, 600, 60, 0, 1},
    };
    for (const auto& c : cases) {
        MediaSelection s(c.r.start, c.r.duration, c.r.scale);
        // Starting at -1 shows that both results are written even when the conversion is inexact.
        int64_t start = -1, duration = -1;
        EXPECT_EQ(s.GetSelectionInTimeScale(c.scale, &start, &duration), c.exact);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(duration, c.duration);
    }
}

TEST(MediaSelectionTest, BothEndsAreInside)
{
    // The selection runs from 100 to 150 with both ends included. 8/30 s is 160/600, past the end.
    MediaSelection s(100, 50, 600);
    struct {
        int64_t time, scale;
        int inside;
    } cases[] = {{99, 600, 0},  {100, 600, 1}, {150, 600, 1},
                 {151, 600, 0}, {5, 30, 1},  // 5/30 s is 100/600
                 {8, 30, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(s.IsTimeInSelection(c.time, c.scale), c.inside) << c.time << "/" << c.scale;
    }
}

}  // namespace
