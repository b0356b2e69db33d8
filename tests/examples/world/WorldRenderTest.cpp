// The world example drawn by the geography node, offscreen and seen from
// above: every keyword of the data has its outline (the node ends the
// program otherwise), land shows the colour of its region lit from above
// (block tops face up), and the open sea stays background.
#include <gtest/gtest.h>

#include <Inventor/SbLinear.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "lib/dg/misc/DgInit.h"
#include "lib/dg/nodes/DgGeography.h"
#include "lib/dv/readers/DvGeoGfxTableReader.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "tests/examples/world/WorldExample.h"
#include "tests/lib/dg/support/DgTestOffscreen.h"
#include "tests/lib/dg/support/DgTestTables.h"

namespace {

// Twice as wide as high, the aspect ratio pixelOf() gives the view volume.
constexpr int kWidth = 480, kHeight = 240;
constexpr double kTallest = 0.1;  // heights: population scaled into 0..0.1
const SbColor kBackground(0.1f, 0.2f, 0.5f);

// One colour per continent, far from the background and from each other.
const std::map<std::string, SbColor>& continentColors()
{
    // The keys must match the continent cells of countries.data exactly, underscore included,
    // because lookups use at(), which throws for a missing name.
    static const std::map<std::string, SbColor> colors = {
        {"Africa", SbColor(0.9f, 0.6f, 0.2f)},        {"Antarctica", SbColor(0.9f, 0.9f, 0.9f)},
        {"Asia", SbColor(0.8f, 0.3f, 0.3f)},          {"Europe", SbColor(0.3f, 0.6f, 0.9f)},
        {"North_America", SbColor(0.3f, 0.8f, 0.3f)}, {"Oceania", SbColor(0.8f, 0.8f, 0.2f)},
        {"South_America", SbColor(0.6f, 0.3f, 0.8f)}};
    return colors;
}

// Packs a colour as 0xRRGGBB, rounding each channel to the nearest step: kBackground (0.1, 0.2,
// 0.5) becomes 26, 51, 128, that is 0x1A3380.
uint32_t packed(const SbColor& c)
{
    return uint32_t(std::lround(c[0] * 255)) << 16 | uint32_t(std::lround(c[1] * 255)) << 8 |
           uint32_t(std::lround(c[2] * 255));
}

// Data rows keyed by country or by continent: heights from the (summed)
// population, the colour of the continent.
std::vector<DgTestDataRow> dataRows(DvTable* data, bool byContinent)
{
    std::map<std::string, double> population;
    for (unsigned r = 0; r < data->nRows(); r++) {
        const std::string key = worldCellText(data, byContinent ? kWorldContinent : kWorldCode, r);
        const double p = worldCellNumber(data, kWorldPopulation, r);
        // A new key starts as null and the first known figure replaces it, so a key with no known
        // figure stays null instead of becoming 0. Null, 5, null, 3 sums to 8.
        double& sum = population.emplace(key, kDgTestNull).first->second;
        if (!std::isnan(p)) sum = std::isnan(sum) ? p : sum + p;
    }
    // The largest known sum gets height kTallest and the others their share of it; half the
    // largest population gives 0.05.
    double tallest = 0;
    for (const auto& [key, p] : population)
        if (!std::isnan(p)) tallest = std::max(tallest, p);
    std::vector<DgTestDataRow> rows;
    for (unsigned r = 0; r < data->nRows(); r++) {
        const std::string key = worldCellText(data, byContinent ? kWorldContinent : kWorldCode, r);
        // A continent gets one row, at its first country. Country keys skip this search and rely
        // on codes being unique.
        if (byContinent && std::any_of(rows.begin(), rows.end(), [&](auto& row) { return row.keyword == key; }))
            continue;
        DgTestDataRow row;
        row.keyword = key;
        row.height = std::isnan(population[key]) ? kDgTestNull : population[key] / tallest * kTallest;
        // The colour comes from the continent at both levels, so the same expected colours serve
        // both runs.
        const SbColor& c = continentColors().at(worldCellText(data, kWorldContinent, r));
        for (int i = 0; i < 3; i++) row.color[i] = c[i];
        rows.push_back(row);
    }
    return rows;
}

// The parameter is true for the continent level and false for the country level.
class WorldRender : public testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite()
    {
        _haveEgl = DgTestOffscreen::init();
        DgInit::init();
    }

    void SetUp() override
    {
        // A skip in SetUp() keeps the test body from running, so nothing is rendered without a
        // display.
        if (!_haveEgl) GTEST_SKIP() << "no EGL surfaceless display";
    }

    // The pixel where the reader's scaling puts a longitude and latitude.
    void pixelOf(DvTable* outlines, double lon, double lat, int& x, int& y) const
    {
        // Repeats the scaling to a unit-long larger side, centred on the extent. With longitudes
        // from -180 to 180, s is 1/360 and longitude -50 lands at -0.139; the view is 1.04 wide,
        // so x is (0.5 - 0.139 / 1.04) * 480, pixel 175. Screen y counts up from the bottom edge.
        double xmin, xmax, ymin, ymax;
        DvGeoGfxTableReader::getUnscaledXYminMax(outlines, &xmin, &xmax, &ymin, &ymax);
        const double s = 1.0 / std::max(xmax - xmin, ymax - ymin);
        const SbVec3f p(float((lon - (xmin + xmax) / 2) * s), float((lat - (ymin + ymax) / 2) * s), 0.0f);
        SbVec3f screen;
        _camera->getViewVolume(float(kWidth) / kHeight).projectToScreen(p, screen);
        x = int(screen[0] * kWidth);
        y = int(screen[1] * kHeight);
    }

    static bool _haveEgl;
    // Owned by the scene root, and must be set before pixelOf() is called.
    SoOrthographicCamera* _camera = nullptr;
};

bool WorldRender::_haveEgl = false;

TEST_P(WorldRender, LandShowsItsContinentAndTheSeaStaysBackground)
{
    const bool byContinent = GetParam();
    // Lives to the end of the test, so a report during drawing throws as well as one during
    // reading.
    WorldReportTrap trap;
    DvTable* data = readWorldData();
    DvTableList* outlines = new DvTableList;
    outlines->ref();
    outlines->addTable(readWorldOutlines(byContinent ? "continents.gfx" : "countries.gfx"));
    DvTable* gfx = outlines->getTable(0);
    gfx->unref();  // the list holds it

    SoSeparator* root = new SoSeparator;
    root->ref();
    _camera = new SoOrthographicCamera;
    // Looks down the z axis by default. The view is 1.04 by 0.52 around a map 1 wide and at most
    // 0.5 high, which leaves a margin of sea colour, and the clipping planes at z 1.5 and -2
    // enclose blocks up to 0.1 high.
    _camera->position.setValue(0.0f, 0.0f, 2.0f);
    _camera->height = 0.52f;
    _camera->nearDistance = 0.5f;
    _camera->farDistance = 4.0f;
    root->addChild(_camera);
    // Added before the geography, since a light only affects nodes traversed after it.
    root->addChild(new SoDirectionalLight);  // straight down
    DgGeography* geo = new DgGeography;
    root->addChild(geo);
    geo->setGfxTableList(outlines);
    // These columns index the table made by dgTestDataTable(), not countries.data.
    geo->setDataKeywordsColumn(0);
    geo->setDataColorsColumn(2);
    geo->setDataHeightsColumn(1);
    geo->setDataTable(dgTestDataTable(dataRows(data, byContinent)));
    geo->touch();

    DgTestImage image;
    ASSERT_TRUE(DgTestOffscreen::render(root, kWidth, kHeight, image, kBackground));
    struct Case {
        const char* place;
        double lon, lat;
        const char* continent;  // null: open sea
    };
    const Case cases[] = {{"central Brazil", -50, -10, "South_America"},
                          {"central Australia", 134, -25, "Oceania"},
                          {"the Sahara", 2, 25, "Africa"},
                          {"central China", 104, 35, "Asia"},
                          {"the Pacific", -150, 0, nullptr},
                          {"the South Atlantic", -20, -35, nullptr},
                          {"the Indian Ocean", 75, -25, nullptr},
                          {"the North Atlantic", -40, 40, nullptr}};
    const int tolerance = 16;  // the ambient light adds a little
    for (const Case& c : cases) {
        int x, y;
        pixelOf(gfx, c.lon, c.lat, x, y);
        const uint32_t want = c.continent ? packed(continentColors().at(c.continent)) : packed(kBackground);
        const uint32_t got = image.at(x, y);
        // Channels are compared one by one, since in the packed number one step of red would count
        // as 65536.
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(int(got >> shift & 0xFF), int(want >> shift & 0xFF), tolerance)
                << c.place << " at pixel " << x << "," << y;
    }
    // Of the 115200 pixels, more than 57600 and fewer than 92160 must be background, which catches
    // both an empty map and land spilling over the sea.
    const int background = image.count(packed(kBackground), 2);
    EXPECT_GT(background, kWidth * kHeight / 2);   // the sea
    EXPECT_LT(background, kWidth * kHeight * 0.8);  // the land
    if (HasFailure()) image.savePpm(byContinent ? "WorldRenderContinents.ppm" : "WorldRenderCountries.ppm");

    root->unref();
    outlines->unref();
    data->unref();
}

// The names replace the index in the test's name, giving Countries for false and Continents for
// true.
INSTANTIATE_TEST_SUITE_P(Levels, WorldRender, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Continents" : "Countries";
                         });

}  // namespace
