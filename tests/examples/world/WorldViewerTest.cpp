// The world example in the viewer, as a user opens it in its folder: the
// title, the configured legends, coloured land and the background at sea.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include <Inventor/Xt/viewers/SoXtExaminerViewer.h>
#include <Inventor/nodes/SoText2.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>

#include "lib/dv/exps/DvMessage.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/ovk/legends/OvkColorLegend.h"
#include "lib/ovk/legends/OvkLabelLegend.h"
#include "lib/ovk/selection/OvkSelectionView.h"
#include "lib/version/Version.h"
#include "terrov/app/AppHolder.h"
#include "terrov/viewer/TerrovViewer.h"
#include "terrov/viewer/TerrovViewerForm.h"
#include "tests/examples/world/WorldExample.h"
#include "tests/platform/vk/VkTestSupport.h"
#include "tests/terrov/support/TerrovTestSupport.h"

using namespace terrovtest;

namespace {

// Pixels of a 7 x 7 patch around a fraction of the map that are not the
// black background.
int landAround(SoXtExaminerViewer* viewer, double fx, double fy)
{
    Widget area = viewer->getRenderAreaWidget();
    Dimension width = 0, height = 0;
    XtVaGetValues(area, XmNwidth, &width, XmNheight, &height, nullptr);
    int land = 0;
    for (int dx = -3; dx <= 3; dx++)
        for (int dy = -3; dy <= 3; dy++)
            if (ovktest::pixelAt(area, int(fx * width) + dx, int(fy * height) + dy) != 0) land++;
    return land;
}

// Opens the example in its folder, as its README says.
AppHolder* openWorld() { return openInFolder(ORELANE_SOURCE_DIR "/examples/world", "world.terrov"); }

// The holder's viewer once it has drawn its first frame, or null.
TerrovViewer* shownViewer(AppHolder* holder)
{
    TerrovViewer* viewer = viewerOf(holder);
    return viewer && waitForFrame(viewer->examinerViewer(), 0) ? viewer : nullptr;
}

// The objects cell of the country with that code, or null.
const void* countryCell(TerrovViewer* viewer, const char* code)
{
    DvTable* countries = viewer->unfilteredDataTable();
    const unsigned column = countries->findColumnIndex(DvName("code"), 1);
    if (column == DV_SEARCH_NO_MATCH) return nullptr;
    const int row = worldFindRow(countries, column, code);
    return row < 0 ? nullptr : countries->column(column)->datap(unsigned(row));
}

}  // namespace

TEST(WorldViewer, ShowsTheWorldWithItsLegends)
{
    AppHolder* holder = openWorld();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->getTitle(), std::string(getVersionString()) + ": world");
    TerrovViewer* viewer = shownViewer(holder);
    ASSERT_TRUE(viewer);

    ASSERT_TRUE(viewer->heightLegend());
    EXPECT_EQ(ovktest::compoundText(viewer->heightLegend()->baseWidget(), XmNlabelString),
              "population");
    OvkColorLegend* colors = viewer->colorLegend();
    ASSERT_TRUE(colors);
    ASSERT_EQ(colors->numLabels(), 7u);
    EXPECT_EQ(ovktest::compoundText(colors->labelWidget(0), XmNlabelString), "under 10");
    EXPECT_EQ(ovktest::compoundText(colors->labelWidget(6), XmNlabelString), "400 and more");
    EXPECT_STREQ(viewer->titleText()->string[0].getString(), "The world's countries");

    // The Sahara is land, the South Atlantic and the far Pacific are sea.
    SoXtExaminerViewer* ex = viewer->examinerViewer();
    EXPECT_GT(landAround(ex, 0.53, 0.42), 40);
    EXPECT_EQ(landAround(ex, 0.45, 0.56), 0);
    EXPECT_EQ(landAround(ex, 0.03, 0.5), 0);
    delete holder;
}

// Climbing to the continents, each one's message gives the rates of its
// countries' sums: people per km2 and the population-weighted life expectancy.
TEST(WorldViewer, ContinentsShowTheRatesOfTheirCountriesSums)
{
    AppHolder* holder = openWorld();
    ASSERT_TRUE(holder);
    TerrovViewer* viewer = shownViewer(holder);
    ASSERT_TRUE(viewer);
    const void* brazil = countryCell(viewer, "076");
    ASSERT_TRUE(brazil);
    viewer->drill(brazil, 0);
    ASSERT_EQ(viewer->currentLevel(), 1u);

    struct Sums {
        double population = 0, area = 0, lifeYears = 0, lifePopulation = 0;
    };
    std::map<std::string, Sums> sums;
    DvTable* data = readWorldData();
    for (unsigned r = 0; r < data->nRows(); r++) {
        Sums& sum = sums[worldCellText(data, kWorldContinent, r)];
        auto add = [&](double& to, int column) {
            const double value = worldCellNumber(data, unsigned(column), r);
            if (!std::isnan(value)) to += value;
        };
        add(sum.population, kWorldPopulation);
        add(sum.area, kWorldArea);
        add(sum.lifeYears, kWorldLifeYears);
        add(sum.lifePopulation, kWorldLifePopulation);
    }
    data->unref();

    DvTable* continents = viewer->activeDataTable();
    for (const char* continent : {"South_America", "Africa", "Europe", "Oceania"}) {
        SCOPED_TRACE(continent);
        const int row = worldFindRow(continents, kWorldCode, continent);
        ASSERT_GE(row, 0);
        const Sums& sum = sums.at(continent);
        char expected[200];
        std::snprintf(expected, sizeof expected,
                      "population %.0f, %.1f people per km2\nlife expectancy %.1f years",
                      sum.population, sum.population / sum.area,
                      sum.lifeYears / sum.lifePopulation);
        EXPECT_EQ(viewer->settings().getMessage()->getMessage(continents, unsigned(row)), expected);
    }
    // The figures the reader checked by hand.
    const Sums& america = sums.at("South_America");
    EXPECT_NEAR(america.population / america.area, 23.8, 0.05);
    EXPECT_NEAR(america.lifeYears / america.lifePopulation, 67.5, 0.05);
    delete holder;
}

// The data are UTF-8: a selected country's name shows whole in the
// selection view, drawn glyph for glyph as a name of plain letters is.
TEST(WorldViewer, SelectedNamesOutsideAsciiShowWhole)
{
    AppHolder* holder = openWorld();
    ASSERT_TRUE(holder);
    TerrovViewer* viewer = shownViewer(holder);
    ASSERT_TRUE(viewer);
    // A window of another test's program may come over ours: the field's
    // pixels are read off screen.
    keepOffScreen(holder->baseWidget());
    const void* ivory = countryCell(viewer, "384");
    ASSERT_TRUE(ivory);
    viewer->updateSelection(ivory);
    Widget name = viewer->form()->selectionView()->nameWidget();
    const std::string shown = ovktest::fieldText(name);
    EXPECT_EQ(shown, "C\xC3\xB4te d'Ivoire");

    // The insertion cursor shows where the field has the focus (wherever
    // the pointer was left): off, so that only the letters make ink.
    XtVaSetValues(name, XmNcursorPositionVisible, False, nullptr);
    // The same field with o for \xC3\xB4: ink in the same columns (ô drawn,
    // as wide as o), and more above the letters' middle (the circumflex).
    Dimension height = 0;
    XtVaGetValues(name, XmNheight, &height, nullptr);
    // Inside the focus highlight and the shadow.
    const int kInside = 6;
    const int rows = int(height) / 2 - kInside;
    std::string accented;
    int accentedTop = 0;
    ASSERT_TRUE(ovktest::runUntil([&] {
        accented = inkColumns(name, kInside);
        accentedTop = inkInRows(name, kInside, rows, kInside);
        return accented.find('#') != std::string::npos;
    }));
    XmTextFieldSetString(name, const_cast<char*>("Cote d'Ivoire"));
    std::string plain;
    EXPECT_TRUE(ovktest::runUntil([&] { return (plain = inkColumns(name, kInside)) == accented; }))
        << accented << "\n"
        << plain;
    EXPECT_GT(accentedTop, inkInRows(name, kInside, rows, kInside));
    delete holder;
}
