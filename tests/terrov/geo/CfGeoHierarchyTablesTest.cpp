// The viewer's tables over the three-level fixture: moving up and down,
// drilling into a picked region and back, the filter, and computed columns.
#include <gmock/gmock.h>

#include "lib/dv/exps/DvBinExp.h"
#include "lib/dv/exps/DvColumnNameExp.h"
#include "lib/dv/exps/DvCompareExp.h"
#include "lib/dv/exps/DvConstantExp.h"
#include "lib/dv/exps/DvDivExp.h"
#include "lib/dv/ops/DvExpOp.h"
#include "lib/dv/tables/DvTableListList.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"
#include "tests/terrov/geo/GeoHierarchyFixture.h"

namespace {

class CfGeoHierarchyTablesTest : public GeoTest {
protected:
    // The three-level fixture built at the county level.
    GeoRef<CfGeoHierarchy> build()
    {
        GeoRef<DvTable> data(geoTable(threeLevelColumns(), threeLevelRows()));
        GeoRef<CfGeoHierarchy> hierarchy = makeHierarchy(copyThreeLevels(), data.get(), "county");
        hierarchy->createGeoHierarchy();
        return hierarchy;
    }
};

// The results of one call, as the viewer gets them.
struct Shown {
    int result = -1;
    DvTable* table = nullptr;
    DvTable* shown = nullptr;
    DvTableList* list = nullptr;
    unsigned level = 99;
};

Shown current(CfGeoHierarchy* hierarchy)
{
    Shown s;
    s.result = hierarchy->getCurrentTables(&s.table, &s.shown, &s.list, &s.level);
    return s;
}

// A move; object names a region (null: none).
Shown move(CfGeoHierarchy* hierarchy, char direction, const char* object = nullptr)
{
    Shown s;
    DvStringType text;
    char cell[sizeof(char*)] = {};
    if (object) text.setFromString(cell, object, 0);
    s.result = hierarchy->getDrillDownUpTables(object ? cell : nullptr, direction, &s.table,
                                               &s.shown, &s.list, &s.level);
    if (object) text.freeData(cell);
    return s;
}

// pop > limit
DvExp* popAbove(int limit)
{
    return new DvGtExp(new DvColumnNameExp(DvName("pop"), new DvIntType), new DvConstantExp(limit),
                       DV_NULLS_NULL);
}

TEST_F(CfGeoHierarchyTablesTest, UpAndDownReturnValues)
{
    GeoRef<CfGeoHierarchy> hierarchy = build();
    DvTableListList* lists = hierarchy->getGfxTableListList();
    DvTableList* levels = hierarchy->getDataTableList();

    // Level 0 is the finest: no way down.
    EXPECT_EQ(move(hierarchy.get(), 1).result, 1);
    Shown up = move(hierarchy.get(), 0);
    EXPECT_EQ(up.result, 0);
    EXPECT_EQ(up.level, 1u);
    EXPECT_EQ(up.table, levels->getTable(1));
    EXPECT_EQ(up.shown, up.table);
    EXPECT_EQ(up.list, lists->getTableList(1));
    // The countries have no outline file: the move succeeds without a list.
    up = move(hierarchy.get(), 0);
    EXPECT_EQ(up.result, 0);
    EXPECT_EQ(up.level, 2u);
    EXPECT_EQ(up.table, levels->getTable(2));
    EXPECT_EQ(up.list, nullptr);
    // The last level: nothing above, and nothing is written.
    Shown last = move(hierarchy.get(), 0);
    EXPECT_EQ(last.result, 1);
    EXPECT_EQ(last.table, nullptr);
    EXPECT_EQ(hierarchy->getCurrentLevel(), 2u);
}

TEST_F(CfGeoHierarchyTablesTest, DrillingDownAndBackUp)
{
    GeoRef<CfGeoHierarchy> hierarchy = build();
    move(hierarchy.get(), 0);
    Shown countries = move(hierarchy.get(), 0);
    DvTable* full = countries.table;

    // Into X: its states only.
    Shown states = move(hierarchy.get(), 1, "X");
    EXPECT_EQ(states.result, 0);
    EXPECT_EQ(states.level, 1u);
    EXPECT_EQ(geoColumnText(states.table, "name"), "sA sB");
    EXPECT_EQ(geoColumnText(states.table, "pop"), "31 5");
    EXPECT_EQ(states.list, hierarchy->getGfxTableListList()->getTableList(1));
    EXPECT_EQ(hierarchy->getDrillTable(2), full);

    // Without a picked region: the children of every region shown, grouped
    // by parent (one row per child region).
    Shown counties = move(hierarchy.get(), 1);
    EXPECT_EQ(counties.result, 0);
    EXPECT_EQ(geoColumnText(counties.table, "name"), "c1 c2 c3 c4");

    // Up with a picked region: back to the tables left when drilling down.
    Shown back = move(hierarchy.get(), 0, "c1");
    EXPECT_EQ(back.level, 1u);
    EXPECT_EQ(back.table, states.table);
    back = move(hierarchy.get(), 0, "sA");
    EXPECT_EQ(back.level, 2u);
    EXPECT_EQ(back.table, full);

    // Down from every region twice, then up without a picked region: the
    // level's full table.
    move(hierarchy.get(), 1);
    Shown all = move(hierarchy.get(), 1);
    EXPECT_EQ(geoColumnText(all.table, "name"), "cZ c1 c2 c3 c4 c5");
    back = move(hierarchy.get(), 0);
    EXPECT_EQ(back.table, hierarchy->getDataTableList()->getTable(1));
}

TEST_F(CfGeoHierarchyTablesTest, RebuildKeepsTheLevelAndDropsDrillTables)
{
    GeoRef<CfGeoHierarchy> hierarchy = build();
    move(hierarchy.get(), 0);
    move(hierarchy.get(), 0);
    move(hierarchy.get(), 1, "Y");
    ASSERT_NE(hierarchy->getDrillTable(2), nullptr);

    GeoRef<DvTable> again(geoTable(threeLevelColumns(), threeLevelRows()));
    hierarchy->setDataTable(again.get());
    hierarchy->createGeoHierarchy();
    EXPECT_EQ(hierarchy->getDrillTable(2), nullptr);
    Shown s = current(hierarchy.get());
    EXPECT_EQ(s.level, 1u);
    EXPECT_EQ(s.table, hierarchy->getDataTableList()->getTable(1));
    EXPECT_EQ(geoColumnText(s.table, "name"), "#UNKNOWN# sA sB sC");
}

TEST_F(CfGeoHierarchyTablesTest, FilterShowsRegionsWithPassingRowsAndTheirFullValues)
{
    GeoRef<CfGeoHierarchy> hierarchy = build();
    move(hierarchy.get(), 0);
    GeoRef<DvExp> filter(popAbove(15));
    hierarchy->setFilterExp(filter.get());
    Shown s = current(hierarchy.get());
    EXPECT_EQ(s.table, hierarchy->getDataTableList()->getTable(1));
    // Only c2 (20) and cZ pass: their states, with the unfiltered sums.
    EXPECT_EQ(geoTableText(s.shown),
              "name\tlabel\tpop\tarea\tcode\tv\n"
              "#UNKNOWN#\t\t600\t3\t9\t1 ?\n"
              "sA\t\t31\t4\t2\t1 6\n");
    DvTableList* filtered = hierarchy->getFilteredTableList();
    ASSERT_NE(filtered, nullptr);
    EXPECT_EQ(geoColumnText(filtered->getTable(0), "name"), "c2 cZ cZ cZ");
    EXPECT_EQ(geoColumnText(filtered->getTable(1), "pop"), "600 20");
    EXPECT_EQ(geoColumnText(filtered->getTable(2), "name"), "#UNKNOWN# X");

    // The same filter keeps the filtered tables; another drops them, and
    // so does removing the filter.
    hierarchy->setFilterExp(filter.get());
    EXPECT_EQ(hierarchy->getFilteredTableList(), filtered);
    GeoRef<DvExp> other(popAbove(150));
    hierarchy->setFilterExp(other.get());
    EXPECT_EQ(hierarchy->getFilteredTableList(), nullptr);
    EXPECT_EQ(geoColumnText(current(hierarchy.get()).shown, "name"), "#UNKNOWN#");
    hierarchy->setFilterExp(nullptr);
    EXPECT_EQ(hierarchy->getFilteredTableList(), nullptr);
    s = current(hierarchy.get());
    EXPECT_EQ(s.shown, s.table);

}

// Moves under a filter take the whole levels, and the filter shows their
// regions with passing rows, with the full values; removing the filter
// after the moves shows the whole level.
TEST_F(CfGeoHierarchyTablesTest, MovesUnderAFilterKeepTheWholeLevels)
{
    GeoRef<CfGeoHierarchy> hierarchy = build();
    move(hierarchy.get(), 0);
    const std::string wholeStates = geoTableText(current(hierarchy.get()).shown);
    GeoRef<DvExp> filter(popAbove(15));
    hierarchy->setFilterExp(filter.get());
    current(hierarchy.get());
    Shown up = move(hierarchy.get(), 0);
    EXPECT_EQ(up.table, hierarchy->getDataTableList()->getTable(2));
    EXPECT_EQ(geoColumnText(up.shown, "name"), "#UNKNOWN# X");
    EXPECT_EQ(geoColumnText(up.shown, "pop"), "600 36");  // not the passing rows' 600 20
    // Down into the unknown country and up again with nothing picked, as
    // a click on the sea does.
    Shown down = move(hierarchy.get(), 1, "#UNKNOWN#");
    ASSERT_EQ(down.result, 0);
    EXPECT_EQ(geoColumnText(down.shown, "name"), "#UNKNOWN#");
    EXPECT_EQ(geoColumnText(down.shown, "pop"), "600");
    Shown back = move(hierarchy.get(), 0);
    ASSERT_EQ(back.result, 0);
    EXPECT_EQ(back.table, hierarchy->getDataTableList()->getTable(2));
    hierarchy->setFilterExp(nullptr);
    Shown whole = current(hierarchy.get());
    EXPECT_EQ(whole.shown, hierarchy->getDataTableList()->getTable(2));
    move(hierarchy.get(), 1);
    EXPECT_EQ(geoTableText(current(hierarchy.get()).shown), wholeStates);
}

TEST_F(CfGeoHierarchyTablesTest, FilterThatNoRowPassesGivesEmptyTablesAtEveryLevel)
{
    GeoRef<CfGeoHierarchy> hierarchy = build();
    GeoRef<DvExp> filter(popAbove(1000));
    hierarchy->setFilterExp(filter.get());
    Shown s = current(hierarchy.get());
    EXPECT_EQ(s.shown->nRows(), 0u);
    DvTableList* filtered = hierarchy->getFilteredTableList();
    // An empty table aggregates to itself.
    EXPECT_EQ(filtered->getTable(0)->nRows(), 0u);
    EXPECT_EQ(filtered->getTable(1), filtered->getTable(0));
    EXPECT_EQ(filtered->getTable(2), filtered->getTable(0));
}

TEST_F(CfGeoHierarchyTablesTest, FilterThatReportsLeavesNoFilteredTables)
{
    GeoRef<CfGeoHierarchy> hierarchy = build();
    // pop / 0 > 1: the first row with a population reports the division.
    GeoRef<DvExp> filter(new DvGtExp(new DvDivideExp(new DvColumnNameExp(DvName("pop"), new DvIntType),
                                                     new DvConstantExp(0), nullptr),
                                     new DvConstantExp(1), DV_NULLS_NULL));
    hierarchy->setFilterExp(filter.get());
    DvTable *table, *shown;
    DvTableList* list;
    unsigned level;
    EXPECT_THROW(hierarchy->getCurrentTables(&table, &shown, &list, &level), GeoReport);
    EXPECT_EQ(hierarchy->getFilteredTableList(), nullptr);
    hierarchy->setFilterExp(nullptr);
    EXPECT_EQ(hierarchy->getCurrentTables(&table, &shown, &list, &level), 0);
    EXPECT_EQ(shown, hierarchy->getDataTable());
}

TEST_F(CfGeoHierarchyTablesTest, ComputedColumnsComeFromEachLevelsValues)
{
    GeoRef<CfGeoHierarchy> hierarchy = build();
    GeoRef<DvExpOp> square(new DvExpOp(new DvMultiplyExp(new DvColumnNameExp(DvName("pop"), new DvIntType),
                                                         new DvColumnNameExp(DvName("pop"), new DvIntType)),
                                       "sq"));
    hierarchy->applyExpression(square.get());
    DvTableList* levels = hierarchy->getDataTableList();
    EXPECT_EQ(levels->getTable(0)->nColumns(), 7u);
    // Squares of the sums, not sums of the squares.
    EXPECT_EQ(geoColumnText(levels->getTable(1), "sq"), "360000 961 25 ?");
    EXPECT_EQ(geoColumnText(levels->getTable(2), "sq"), "360000 1296 ?");
    EXPECT_EQ(current(hierarchy.get()).table, levels->getTable(0));

    // Filtered levels start from the data level's computed column and
    // aggregate it like the others.
    move(hierarchy.get(), 0);
    GeoRef<DvExp> filter(popAbove(15));
    hierarchy->setFilterExp(filter.get());
    Shown s = current(hierarchy.get());
    EXPECT_EQ(geoColumnText(s.shown, "sq"), "360000 961");
    EXPECT_EQ(geoColumnText(hierarchy->getFilteredTableList()->getTable(1), "sq"), "140000 400");
}

}  // namespace
