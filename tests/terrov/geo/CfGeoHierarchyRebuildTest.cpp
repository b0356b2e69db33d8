// Builds after the first (the monitored re-read): new regions, failures that
// leave nothing half-built, the files read once, new data dropping the
// filtered tables, and no counted text left behind.
#include <gmock/gmock.h>

#include "lib/cf/CfInputSpec.h"
#include "lib/cf/CfVarList.h"
#include "lib/dv/exps/DvColumnNameExp.h"
#include "lib/dv/exps/DvCompareExp.h"
#include "lib/dv/exps/DvConstantExp.h"
#include "lib/dv/tables/DvTableListList.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"
#include "tests/terrov/geo/GeoHierarchyFixture.h"

namespace {

// Builds one hierarchy over a copy of the three-level fixture several times and checks what later
// builds take over from earlier ones. Data goes in through setDataTable, createGeoHierarchy turns
// it into tables, and the getters then give the level tables, the outline lists and the tables now
// shown. What was read from the files, the current level and the filter carry over, while level
// tables and filtered tables are made anew. A test that has to look between the two calls makes
// them itself instead of using rebuild.
class CfGeoHierarchyRebuildTest : public GeoTest {};

// A table of names and populations.
DvTable* named(const std::vector<std::vector<std::string>>& rows)
{
    return geoTable({{"name", GeoKind::String}, {"pop", GeoKind::Int}}, rows);
}

// Gives the hierarchy new data and builds it; the report text, or "".
std::string rebuild(CfGeoHierarchy* hierarchy, DvTable* data)
{
    // The reference is dropped on return, also when the build throws, so tests afterwards use only
    // tables reached through the hierarchy.
    GeoRef<DvTable> held(data);
    hierarchy->setDataTable(data);
    try {
        hierarchy->createGeoHierarchy();
    } catch (const GeoReport& report) {
        // Only a GeoReport becomes text; another exception would leave this helper and fail the
        // test.
        return report.what();
    }
    return "";
}

std::string levelNames(CfGeoHierarchy* hierarchy, unsigned level)
{
    // The list is asked for on every call because a rebuild replaces the level tables.
    return geoColumnText(hierarchy->getDataTableList()->getTable(level), "name");
}

TEST_F(CfGeoHierarchyRebuildTest, RebuildWithRegionsThePreviousDataDidNotName)
{
    GeoRef<CfGeoHierarchy> hierarchy = makeHierarchy(copyThreeLevels(), nullptr, "county");
    ASSERT_EQ(rebuild(hierarchy.get(), named({{"c1", "1"}, {"c2", "2"}})), "");
    // One row each for c1 and c2: the four counties without data are gone from the built table.
    EXPECT_EQ(hierarchy->getGeoHierarchyTable()->nRows(), 2u);

    // c3 and c6 were compressed away by the first build; q1 and q2 are new
    // missing objects.
    ASSERT_EQ(rebuild(hierarchy.get(), named({{"c3", "1"}, {"c6", "2"}, {"q1", "4"}})), "");
    // c3 lies in sB and c6 in sC. q1 is in no row of the file, so its state becomes #UNKNOWN#,
    // which comes first.
    EXPECT_EQ(levelNames(hierarchy.get(), 1), "#UNKNOWN# sB sC");
    EXPECT_EQ(missingReport(), "q1\n");
    ASSERT_EQ(rebuild(hierarchy.get(), named({{"c1", "1"}, {"q2", "2"}, {"c5", "4"}})), "");
    EXPECT_EQ(levelNames(hierarchy.get(), 1), "#UNKNOWN# sA sC");
    // q2 has a row of its own, while q1 from the build before is gone: an added missing object
    // lasts for one build.
    EXPECT_EQ(geoColumnText(hierarchy->getGeoHierarchyTable(), "county"), "c1 c5 q2");

    // The rows as read are untouched: all six counties, nothing added.
    ASSERT_EQ(rebuild(hierarchy.get(), named({{"c1", "1"}, {"c2", "1"}, {"c3", "1"},
                                              {"c4", "1"}, {"c5", "1"}, {"c6", "1"}})), "");
    EXPECT_EQ(geoColumnText(hierarchy->getGeoHierarchyTable(), "county"), "c1 c2 c3 c4 c5 c6");
    EXPECT_EQ(hierarchy->getGfxTableListList()->getTableList(0)->getLength(), 1u);
    // One variable each for county, state and country; reading the file again on top of the old
    // result would raise the count.
    EXPECT_EQ(hierarchy->getInputSpec()->getVars()->size(), 3u);
}

TEST_F(CfGeoHierarchyRebuildTest, FailedBuildLeavesThePreviousOneAndTheNextWorks)
{
    GeoRef<CfGeoHierarchy> hierarchy = makeHierarchy(copyThreeLevels(), nullptr, "county");
    ASSERT_EQ(rebuild(hierarchy.get(), named({{"c1", "1"}, {"c3", "2"}})), "");
    DvTable *table, *shown;
    DvTableList* list;
    unsigned level;
    // Moves from level 0 to 1, so that a failed build falling back to the starting level would be
    // noticed below.
    ASSERT_EQ(hierarchy->getDrillDownUpTables(nullptr, 0, &table, &shown, &list, &level), 0);
    DvTable* shownBefore = table;
    // Forgets the events of the good build, so the check below sees those of the failing one
    // alone.
    busy.events.clear();

    EXPECT_EQ(rebuild(hierarchy.get(), geoTable({{"pop", GeoKind::Int}}, {{"1"}})),
              "Data file must have string column to represent graphical objects!");
    EXPECT_THAT(busy.events, ::testing::ElementsAre("busy:building geo hierarchy", "notBusy"));
    // What the last good build left is still shown.
    hierarchy->getCurrentTables(&table, &shown, &list, &level);
    EXPECT_EQ(table, shownBefore);
    EXPECT_EQ(level, 1u);

    ASSERT_EQ(rebuild(hierarchy.get(), named({{"c2", "5"}, {"c5", "6"}})), "");
    EXPECT_EQ(levelNames(hierarchy.get(), 1), "sA sC");
    hierarchy->getCurrentTables(&table, &shown, &list, &level);
    // Level 1 outlived both builds, but its table is the new one; a table pointer kept from before
    // a good build must not be used.
    EXPECT_EQ(table, hierarchy->getDataTableList()->getTable(1));
}

TEST_F(CfGeoHierarchyRebuildTest, FailedReadingIsDoneAgainFromTheStart)
{
    std::string file = copyThreeLevels();
    // The state column names provinces.gfx, which does not exist yet, so the first build reports.
    // The empty third entry leaves the countries without an outline file.
    write("three/three.hierarchy", "county\tstate\tcountry\ncounties.gfx\tprovinces.gfx\t\nc1\tsA\tX\n");
    GeoRef<CfGeoHierarchy> hierarchy = makeHierarchy(file, nullptr, "county");
    EXPECT_NE(rebuild(hierarchy.get(), named({{"c1", "1"}})), "");
    write("three/provinces.gfx", geoReadFile(geoFixture("states.gfx")));
    ASSERT_EQ(rebuild(hierarchy.get(), named({{"c1", "1"}})), "");
    // Still three: variables left by the failed reading would be counted on top of those of the
    // second.
    EXPECT_EQ(hierarchy->getInputSpec()->getVars()->size(), 3u);
    EXPECT_EQ(hierarchy->getGfxTableListList()->getLength(), 3u);
}

TEST_F(CfGeoHierarchyRebuildTest, BuildWithoutDataObjectsGoesOnWithoutHierarchyOnce)
{
    GeoRef<CfGeoHierarchy> hierarchy = makeHierarchy(copyThreeLevels(), nullptr, "state");
    // p1 and p2 match no region, yet this is no failure: nothing is thrown, and the names go to
    // the missing report.
    ASSERT_EQ(rebuild(hierarchy.get(), named({{"p1", "1"}, {"p2", "2"}})), "");
    EXPECT_EQ(hierarchy->getGeoHierarchyTable(), nullptr);
    EXPECT_EQ(missingReport(), "p1\np2\n");
    ASSERT_EQ(hierarchy->getGfxTableListList()->getLength(), 1u);
    DvTable *table, *shown;
    DvTableList* list;
    unsigned level;
    hierarchy->getCurrentTables(&table, &shown, &list, &level);
    EXPECT_EQ(level, 0u);
    EXPECT_EQ(list, hierarchy->getGfxTableListList()->getTableList(0));

    // The next build starts from the file as read, which is not read again.
    ASSERT_EQ(rebuild(hierarchy.get(), named({{"c1", "1"}, {"c4", "2"}})), "");
    ASSERT_NE(hierarchy->getGeoHierarchyTable(), nullptr);
    EXPECT_EQ(hierarchy->getInputSpec()->getVars()->size(), 3u);
    EXPECT_EQ(hierarchy->getGfxTableListList()->getLength(), 3u);
    EXPECT_EQ(levelNames(hierarchy.get(), 1), "sA sB");
}

TEST_F(CfGeoHierarchyRebuildTest, NewDataDropsTheFilteredTables)
{
    GeoRef<CfGeoHierarchy> hierarchy = makeHierarchy(copyThreeLevels(), nullptr, "county");
    ASSERT_EQ(rebuild(hierarchy.get(), named({{"c1", "20"}, {"c3", "2"}})), "");
    // pop > 15 passes c1 (20) but not c3 (2). The second data turns this round: c1 has 1 and c3
    // has 30.
    GeoRef<DvExp> filter(new DvGtExp(new DvColumnNameExp(DvName("pop"), new DvIntType),
                                     new DvConstantExp(15), DV_NULLS_NULL));
    hierarchy->setFilterExp(filter.get());
    DvTable *table, *shown;
    DvTableList* list;
    unsigned level;
    // Filtered tables are made on this call, not by setFilterExp; without it the null check below
    // would hold trivially.
    hierarchy->getCurrentTables(&table, &shown, &list, &level);
    EXPECT_EQ(geoColumnText(shown, "name"), "c1");

    GeoRef<DvTable> data(named({{"c1", "1"}, {"c3", "30"}}));
    hierarchy->setDataTable(data.get());
    // Checked before the build, since setDataTable alone has to drop them; the filter itself stays
    // and is applied to the new data.
    EXPECT_EQ(hierarchy->getFilteredTableList(), nullptr);
    hierarchy->createGeoHierarchy();
    hierarchy->getCurrentTables(&table, &shown, &list, &level);
    EXPECT_EQ(geoColumnText(shown, "name"), "c3");
}

TEST_F(CfGeoHierarchyRebuildTest, RepeatedRebuildsAndTheDropLeaveNoTexts)
{
    // Taken before the hierarchy exists, so that everything made in the block must be gone again
    // at its end.
    const size_t before = DvStringType::liveTexts();
    {
        GeoRef<CfGeoHierarchy> hierarchy = makeHierarchy(copyThreeLevels(), nullptr, "county");
        for (int i = 0; i < 5; i++) {
            GeoRef<DvTable> data(geoTable(threeLevelColumns(), threeLevelRows()));
            hierarchy->setDataTable(data.get());
            hierarchy->createGeoHierarchy();
            DvTable *table, *shown;
            DvTableList* list;
            unsigned level;
            // The level survives a rebuild: the first two passes move up to 1 and 2, and the other
            // three find nothing above, so the result is not checked.
            hierarchy->getDrillDownUpTables(nullptr, 0, &table, &shown, &list, &level);
        }
        // Shows that the counter does see the hierarchy's texts; otherwise the equality after the
        // block would prove nothing.
        EXPECT_GT(DvStringType::liveTexts(), before);
    }
    EXPECT_EQ(DvStringType::liveTexts(), before);
}

}  // namespace
