// The world example's files read by the data library without a report,
// and agree with each other: every data keyword has an outline and a
// continent, every continent an outline naming its countries, and every
// ring is written clockwise, crosses itself nowhere and never steps
// across the map.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "lib/dv/readers/DvGeoGfxTableReader.h"
#include "lib/dv/tables/DvTable.h"
#include "tests/examples/world/WorldExample.h"

namespace {

constexpr unsigned kCountries = 177;
constexpr unsigned kObjectLimit = 750;  // the viewer asks before showing more
constexpr unsigned kKeyword = 0;        // "geoGfxKeywordNames"

// The example's tables, read once for the whole suite.
class WorldFiles : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WorldReportTrap trap;
        _countriesGfx = readWorldOutlines("countries.gfx");
        _continentsGfx = readWorldOutlines("continents.gfx");
        _data = readWorldData();
        _hierarchy = readWorldHierarchy(_headers);
    }

    static void TearDownTestSuite()
    {
        for (DvTable* t : {_countriesGfx, _continentsGfx, _data, _hierarchy})
            if (t) t->unref();
    }

    static DvTable* _countriesGfx;
    static DvTable* _continentsGfx;
    static DvTable* _data;
    static DvTable* _hierarchy;
    static std::vector<std::string> _headers;
};

DvTable* WorldFiles::_countriesGfx = nullptr;
DvTable* WorldFiles::_continentsGfx = nullptr;
DvTable* WorldFiles::_data = nullptr;
DvTable* WorldFiles::_hierarchy = nullptr;
std::vector<std::string> WorldFiles::_headers;

struct Extent {
    double xmin, xmax, ymin, ymax;
};

Extent rawExtent(DvTable* outlines)
{
    Extent e;
    DvGeoGfxTableReader::getUnscaledXYminMax(outlines, &e.xmin, &e.xmax, &e.ymin, &e.ymax);
    return e;
}

// Whether two edges cross each other properly.
bool edgesCross(const double* a, const double* b, const double* c, const double* d)
{
    auto side = [](const double* p, const double* q, const double* r) {
        const double cross = (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
        return (cross > 0) - (cross < 0);
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

// Edges i and j of a closed ring (pairs, the last repeating the first)
// that cross each other, as "i/j", or "" when none do.
std::string firstCrossing(const std::vector<double>& xy)
{
    const size_t edges = xy.size() / 2 - 1;
    for (size_t i = 0; i < edges; i++)
        for (size_t j = i + 2; j < edges; j++)
            if (!(i == 0 && j == edges - 1) &&
                edgesCross(&xy[2 * i], &xy[2 * i + 2], &xy[2 * j], &xy[2 * j + 2]))
                return std::to_string(i) + "/" + std::to_string(j);
    return "";
}

// Twice the signed area (shoelace); negative for a clockwise ring with Y up.
double signedArea2(const std::vector<double>& xy)
{
    double sum = 0;
    const size_t n = xy.size() / 2;
    for (size_t i = 0; i < n; i++) {
        const size_t j = (i + 1) % n;
        sum += xy[2 * i] * xy[2 * j + 1] - xy[2 * j] * xy[2 * i + 1];
    }
    return sum;
}

}  // namespace

TEST_F(WorldFiles, EveryFileReadsWithTheExpectedShape)
{
    ASSERT_NE(_data, nullptr);
    EXPECT_EQ(_data->nRows(), kCountries);
    EXPECT_LT(_data->nRows(), kObjectLimit);
    ASSERT_EQ(_headers.size(), 2u);
    EXPECT_EQ(_headers[0], "countries\tcontinents");
    EXPECT_EQ(_headers[1], "countries.gfx\tcontinents.gfx");
    EXPECT_EQ(_hierarchy->nRows(), kCountries);

    // Both outline files hold the same polygons, so they scale alike.
    const Extent countries = rawExtent(_countriesGfx), continents = rawExtent(_continentsGfx);
    EXPECT_EQ(countries.xmin, continents.xmin);
    EXPECT_EQ(countries.xmax, continents.xmax);
    EXPECT_EQ(countries.ymin, continents.ymin);
    EXPECT_EQ(countries.ymax, continents.ymax);
    EXPECT_EQ(countries.xmin, -180.0);
    EXPECT_EQ(countries.xmax, 180.0);
    EXPECT_EQ(countries.ymin, -90.0);
    EXPECT_GT(countries.ymax, 80.0);
    EXPECT_LT(countries.ymax, 90.0);
}

TEST_F(WorldFiles, KeywordsJoinDataOutlinesAndHierarchy)
{
    std::map<std::string, std::string> continentOf;  // from the hierarchy
    for (unsigned r = 0; r < _hierarchy->nRows(); r++) {
        const std::string country = worldCellText(_hierarchy, 0, r);
        EXPECT_TRUE(continentOf.emplace(country, worldCellText(_hierarchy, 1, r)).second)
            << country << " has two continents";
    }
    std::map<std::string, int> countriesPerContinent;
    for (unsigned r = 0; r < _data->nRows(); r++) {
        const std::string code = worldCellText(_data, kWorldCode, r);
        EXPECT_GE(worldFindRow(_countriesGfx, kKeyword, code), 0) << code << " has no outline";
        ASSERT_EQ(continentOf.count(code), 1u) << code << " is not in the hierarchy";
        EXPECT_EQ(worldCellText(_data, kWorldContinent, r), continentOf[code]) << code;
        EXPECT_NE(continentOf[code], "?") << code;
        countriesPerContinent[continentOf[code]]++;
    }
    EXPECT_EQ(continentOf.size(), size_t(_data->nRows()));

    EXPECT_EQ(countriesPerContinent.size(), 7u);
    for (const auto& [continent, n] : countriesPerContinent) {
        const int row = worldFindRow(_continentsGfx, kKeyword, continent);
        ASSERT_GE(row, 0) << continent << " has no outline";
        EXPECT_EQ(worldFindRow(_countriesGfx, kKeyword, continent), -1) << continent;
        // The continent draws every polygon of its countries, and only those.
        std::set<int> expected;
        for (unsigned r = 0; r < _data->nRows(); r++) {
            if (worldCellText(_data, kWorldContinent, r) != continent) continue;
            const int country = worldFindRow(_continentsGfx, kKeyword, worldCellText(_data, kWorldCode, r));
            for (int d : worldDrawnRows(_continentsGfx, unsigned(country))) expected.insert(d);
        }
        const std::vector<int> drawn = worldDrawnRows(_continentsGfx, unsigned(row));
        EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()), expected) << continent;
        EXPECT_EQ(drawn.size(), expected.size()) << continent;
        EXPECT_GT(n, 0) << continent;
    }
}

TEST_F(WorldFiles, RingsAreClosedClockwiseSimpleAndNeverStepAcrossTheMap)
{
    for (DvTable* outlines : {_countriesGfx, _continentsGfx}) {
        int rings = 0;
        for (unsigned r = 0; r < outlines->nRows(); r++) {
            const std::vector<double> xy = worldRawPairs(outlines, r);
            if (xy.empty()) continue;  // a record naming other records
            rings++;
            const std::string keyword = worldCellText(outlines, kKeyword, r);
            ASSERT_GE(xy.size(), 8u) << keyword;
            EXPECT_EQ(xy[0], xy[xy.size() - 2]) << keyword << " is not closed";
            EXPECT_EQ(xy[1], xy[xy.size() - 1]) << keyword << " is not closed";
            EXPECT_LT(signedArea2(xy), 0.0) << keyword << " is not clockwise";
            EXPECT_EQ(firstCrossing(xy), "") << keyword << " crosses itself";
            for (size_t i = 2; i < xy.size(); i += 2) {
                EXPECT_LE(std::fabs(xy[i] - xy[i - 2]), 180.0) << keyword << " steps across the map at " << i / 2;
                EXPECT_FALSE(xy[i] == xy[i - 2] && xy[i + 1] == xy[i - 1]) << keyword << " repeats point " << i / 2;
            }
        }
        EXPECT_GT(rings, int(kCountries));
    }
}

TEST_F(WorldFiles, FiguresAreSumsWithNullsWhereUnknown)
{
    int withPopulation = 0;
    for (unsigned r = 0; r < _data->nRows(); r++) {
        const std::string code = worldCellText(_data, kWorldCode, r);
        const double population = worldCellNumber(_data, kWorldPopulation, r);
        const double lifeYears = worldCellNumber(_data, kWorldLifeYears, r);
        const double lifePopulation = worldCellNumber(_data, kWorldLifePopulation, r);
        if (!std::isnan(population)) withPopulation++;
        // The life-years and the population they cover are known together,
        // and give a plausible life expectancy.
        EXPECT_EQ(std::isnan(lifeYears), std::isnan(lifePopulation)) << code;
        if (!std::isnan(lifePopulation)) {
            EXPECT_EQ(lifePopulation, population) << code;
            if (population > 0) {
                EXPECT_GT(lifeYears / population, 30.0) << code;
                EXPECT_LT(lifeYears / population, 90.0) << code;
            }
        }
    }
    EXPECT_GE(withPopulation, 170);
    // Continent totals exceed 32-bit integers: the columns are doubles.
    const int china = worldFindRow(_data, kWorldCode, "156");
    ASSERT_GE(china, 0);
    EXPECT_GT(worldCellNumber(_data, kWorldPopulation, unsigned(china)), 1.3e9);
    EXPECT_GT(worldCellNumber(_data, kWorldLifeYears, unsigned(china)), 4294967296.0);
    // Regions without a code, and one without figures.
    for (const char* code : {"CYN", "SOL", "KOS", "158"}) {
        const int row = worldFindRow(_data, kWorldCode, code);
        ASSERT_GE(row, 0) << code;
        EXPECT_TRUE(std::isnan(worldCellNumber(_data, kWorldPopulation, unsigned(row)))) << code;
    }
}
