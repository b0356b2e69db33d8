// Configurations that name colours (X colour names need the display) and
// the world example, parsed and built end to end in its own folder.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "ParserTestSupport.h"
// After gtest: the X headers define names gtest uses.
#include <Vk/VkApp.h>

#include "lib/cf/CfColorList.h"
#include "lib/cf/CfColorValueList.h"
#include "lib/cf/CfVar.h"
#include "lib/dv/exps/DvMessage.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "terrov/geo/CfGeoHierarchy.h"
#include "terrov/geo/MissingObjectsReport.h"
#include "tests/examples/world/WorldExample.h"

namespace {

// Colour names are looked up through the display, so these tests need an application object.
// ParserWorld inherits this set-up, and gtest runs it again for that suite, so it must stand being
// called more than once in one process.
class ParserColors : public ParserTest {
protected:
    static void SetUpTestSuite()
    {
        // Static, because the application object outlives this function and is given the addresses
        // of argc and argv; locals would leave it pointing at a dead stack frame.
        static char arg0[] = "parsertest";
        static char* argv[] = {arg0, nullptr};
        static int argc = 1;
        // A second application is never made: the one a previous suite created is used again. It
        // stays alive until the process ends.
        if (!theApplication) new VkApp("ParserTest", &argc, argv);
    }
};

TEST_F(ParserColors, ColorNames)
{
    // Three spellings of a colour, a name, hex digits and an rgb: triple, must end as the same
    // kind of packed value, printed in the dump as six hex digits.
    EXPECT_EQ(parse("input { int a; }\n"
                    "view map { color a, colors \"red\" \"#00ff00\" \"rgb:00/00/ff\"; }\n"),
              "");
    EXPECT_EQ(dump(), "input file=- dirs=- separator=TAB backslash=0\n"
                      "column a: int\n"
                      "color var=a colors=FF0000,00FF00,0000FF scale=- buckets=- normalize=0 "
                      "legend=0 title=- labels=-\n");
    // The first name is accepted and the caret stands before the second, so the failure is tied to
    // the one name that is unknown.
    EXPECT_EQ(parse("input { int a; } view map { color colors \"red\" \"no such colour\"; }\n"),
              at(1, "input { int a; } view map { color colors \"red\" ^\"no such colour\"; }",
                 "Unknown color."));
    // Here the caret follows "blue": the repeated list is refused only once it has been read to
    // its end.
    EXPECT_EQ(parse("input { int a; } view map { color colors \"red\", colors \"blue\"; }\n"),
              at(1, "input { int a; } view map { color colors \"red\", colors \"blue\"^; }",
                 "Cannot set color 'colors' multiple times"));
}

// The world example run from its folder, as its README says.
class ParserWorld : public ParserColors {
protected:
    // The base set-up comes first because dir is used right after it. The report is sent there so
    // that a build does not write into the source tree, and the working directory changes so that
    // the relative names in the example resolve.
    void SetUp() override
    {
        ParserColors::SetUp();
        MissingObjectsReport::setPath((dir + "/missing.gfx").c_str());
        std::filesystem::current_path(std::string(ORELANE_SOURCE_DIR) + "/examples/world");
    }
    void TearDown() override
    {
        ParserColors::TearDown();
        // The path is static state that outlives the fixture; left set, it would carry over into
        // later tests of the same process.
        MissingObjectsReport::setPath(nullptr);
    }
};

TEST_F(ParserWorld, ParsesAndBuilds)
{
    ASSERT_EQ(parseFile("world.terrov"), "");
    TerrovViewerSettings& settings = holder.viewer->settings();
    TerrovViewerSettings::heightInfoStruct& height = settings.heightInfo();
    // Pointers are checked with ASSERT, which leaves the test, because the next line dereferences
    // them.
    ASSERT_NE(height._heightVar, nullptr);
    EXPECT_STREQ(height._heightVar->getName(), "population");
    EXPECT_EQ(height._heightScale, 0.4f);
    EXPECT_EQ(height._legendOn, 1);
    EXPECT_STREQ(height._legendTitle, "population");
    TerrovViewerSettings::colorInfoStruct& color = settings.colorInfo();
    ASSERT_NE(color._colorVar, nullptr);
    EXPECT_STREQ(color._colorVar->getName(), "density");
    ASSERT_NE(color._colorList, nullptr);
    EXPECT_EQ(color._colorList->getNumColors(), 7u);
    ASSERT_NE(color._bucketsList, nullptr);
    EXPECT_EQ(color._bucketsList->getNumValues(), 7u);
    // Buckets and a scale exclude each other in one configuration, so with seven buckets set the
    // scale list must be absent.
    EXPECT_EQ(color._scaleList, nullptr);
    EXPECT_STREQ(color._legendTitle, "people per km2");
    // The count is asserted before the labels are indexed, since index 6 is valid only with seven
    // of them.
    ASSERT_EQ(color._nLegendLabels, 7);
    EXPECT_STREQ(color._legendLabels[0], "under 10");
    EXPECT_STREQ(color._legendLabels[6], "400 and more");
    EXPECT_EQ(settings.getFilter(), nullptr);
    EXPECT_NE(settings.getMessage(), nullptr);
    EXPECT_STREQ(settings.getTitleString(), "The world's countries");
    EXPECT_STREQ(parser->getGeoHierarchy()->getFile(), "world.hierarchy");
    ASSERT_NE(parser->getGeoLevelVar(), nullptr);
    EXPECT_STREQ(parser->getGeoLevelVar()->getName(), "countries");

    // Parsing only fills the settings; operate() builds the hierarchy tables that the rest of the
    // test reads.
    ASSERT_EQ(parser->operate(), 1);
    EXPECT_TRUE(holder.errors.empty());
    EXPECT_EQ(holder.viewer->events.back(), "show");
    EXPECT_EQ(busy.count, 0);

    // Densities of the continents come from their summed populations and
    // areas (rows with a value only).
    DvTable* data = readWorldData();
    // Population and area totals by continent. A continent met for the first time starts at zero
    // for both.
    std::map<std::string, std::pair<double, double>> sums;
    for (unsigned r = 0; r < data->nRows(); r++) {
        auto& sum = sums[worldCellText(data, kWorldContinent, r)];
        double population = worldCellNumber(data, kWorldPopulation, r);
        double area = worldCellNumber(data, kWorldArea, r);
        // Each column is tested by itself, so a country without a population still adds its area.
        // The density is a ratio of sums, not a mean of densities: 100 people on 1 km2 and 100 on
        // 99 km2 give 200 / 100 = 2, not about 50.5.
        if (!std::isnan(population)) sum.first += population;
        if (!std::isnan(area)) sum.second += area;
    }
    DvTable* continents = parser->getGeoHierarchy()->getDataTableList()->getTable(1);
    unsigned density = continents->findColumnIndex(DvName("density"), 1);
    ASSERT_NE(density, DV_SEARCH_NO_MATCH);
    ASSERT_EQ(continents->nRows(), 7u);
    for (unsigned r = 0; r < continents->nRows(); r++) {
        std::string name = worldCellText(continents, kWorldCode, r);
        SCOPED_TRACE(name);
        // A name missing from the sums would give 0 / 0, a NaN, which fails the comparison below
        // instead of slipping through.
        double expected = sums[name].first / sums[name].second;
        // The tolerance is relative, as rows may be added in another order: for a density of 100
        // it is 1e-10.
        EXPECT_NEAR(worldCellNumber(continents, density, r), expected, expected * 1e-12);
    }

    // The message of a country, from its row of the data level.
    DvTable* countries = parser->getGeoHierarchy()->getDataTableList()->getTable(0);
    // The same country is looked up separately in the built level and in the source data, as its
    // row number may differ between them.
    int france = worldFindRow(countries, kWorldName, "France");
    int source = worldFindRow(data, kWorldName, "France");
    ASSERT_GE(france, 0);
    ASSERT_GE(source, 0);
    double population = worldCellNumber(data, kWorldPopulation, unsigned(source));
    char expected[200];
    // The life expectancy is itself a quotient of two columns, so the expected text repeats that
    // division instead of reading a finished value.
    std::snprintf(expected, sizeof expected,
                  "population %.0f, %.1f people per km2\nlife expectancy %.1f years", population,
                  population / worldCellNumber(data, kWorldArea, unsigned(source)),
                  worldCellNumber(data, kWorldLifeYears, unsigned(source)) /
                      worldCellNumber(data, kWorldLifePopulation, unsigned(source)));
    EXPECT_EQ(settings.getMessage()->getMessage(countries, unsigned(france)), expected);
    data->unref();
}

}  // namespace
