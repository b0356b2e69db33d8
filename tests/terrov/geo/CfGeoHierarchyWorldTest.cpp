// The world example builds as the viewer builds it: countries at data level
// 0, no missing objects, one continent per country, continent totals equal
// to the sums over the data file, and Oceania opening to its countries.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTableListList.h"
#include "lib/dv/types/DvStringType.h"
#include "tests/examples/world/WorldExample.h"
#include "tests/terrov/geo/GeoHierarchyFixture.h"

namespace {

// Checks a built hierarchy against totals computed independently from the same data table.
// Populations are summed by the data's own continent column, the hierarchy aggregates them through
// its file, and both must agree by continent name. The test then moves up to the continents and
// down into one, each move starting from the level the last one left.
class CfGeoHierarchyWorldTest : public GeoTest {};

TEST_F(CfGeoHierarchyWorldTest, WorldBuildsWithContinentTotals)
{
    GeoRef<DvTable> data;
    {
        // reset takes a reference of its own before the reader's is dropped; the other order could
        // free the table.
        DvTable* read = readWorldData();  // referenced
        data.reset(read);
        read->unref();
    }
    // The data's own continent column gives the expected totals.
    std::map<std::string, double> totals;
    for (unsigned r = 0; r < data->nRows(); r++) {
        double population = worldCellNumber(data.get(), kWorldPopulation, r);
        // The entry is made before the NaN test, so a continent counts even if a country's
        // population is unknown.
        double& total = totals[worldCellText(data.get(), kWorldContinent, r)];
        if (!std::isnan(population)) total += population;
    }
    ASSERT_EQ(totals.size(), 7u);

    GeoRef<CfGeoHierarchy> hierarchy = makeHierarchy(worldFile("world.hierarchy"), data.get(), "countries");
    hierarchy->createGeoHierarchy();
    EXPECT_EQ(missingReport(), "(absent)");
    EXPECT_TRUE(warnings.texts.empty());
    EXPECT_EQ(hierarchy->getDataGfxListIndex(), 0u);
    EXPECT_EQ(hierarchy->getDataGfxColumnIndex(), unsigned(kWorldCode));
    EXPECT_EQ(hierarchy->getCurrentLevel(), 0u);

    DvTable* continents = hierarchy->getDataTableList()->getTable(1);
    ASSERT_EQ(continents->nRows(), 7u);
    for (unsigned r = 0; r < continents->nRows(); r++) {
        // On the continent level the code column holds the continent's name.
        std::string name = worldCellText(continents, kWorldCode, r);
        SCOPED_TRACE(name);
        // Must come before totals[name], which would add an unknown name with a total of 0.
        ASSERT_EQ(totals.count(name), 1u);
        EXPECT_DOUBLE_EQ(worldCellNumber(continents, kWorldPopulation, r), totals[name]);
    }

    DvTable *table, *shown;
    DvTableList* list;
    unsigned level;
    ASSERT_EQ(hierarchy->getDrillDownUpTables(nullptr, 0, &table, &shown, &list, &level), 0);
    EXPECT_EQ(level, 1u);
    EXPECT_EQ(list, hierarchy->getGfxTableListList()->getTableList(1));
    int oceania = worldFindRow(table, kWorldCode, "Oceania");
    ASSERT_GE(oceania, 0);
    // The picked cell lies in the continents table, and its address is taken before the call
    // overwrites table.
    ASSERT_EQ(hierarchy->getDrillDownUpTables(table->column(kWorldCode)->datap(unsigned(oceania)), 1,
                                              &table, &shown, &list, &level),
              0);
    EXPECT_EQ(level, 0u);
    // These are Oceania's seven countries, not the seven continents; the loop below tells them
    // apart.
    EXPECT_EQ(table->nRows(), 7u);
    for (unsigned r = 0; r < table->nRows(); r++)
        EXPECT_EQ(worldCellText(table, kWorldContinent, r), "Oceania") << worldCellText(table, kWorldCode, r);
}

}  // namespace
