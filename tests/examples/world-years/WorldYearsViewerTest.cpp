// The world-years example as its README tells a newcomer to use it: a
// path dragged across the year grid, then Play on the transport panel. The
// year runs from 1955 to 2005, and the map follows: the heights (the
// population read back) and the colours (life expectancy, greener with
// the years).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <Inventor/Xt/viewers/SoXtExaminerViewer.h>
#include <Xm/Xm.h>

#include "lib/dv/exps/DvMessage.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/ovk/transport/AvTransport.h"
#include "lib/ovk/twoslider/OvkComplexTwoSliderForm.h"
#include "lib/ovk/twoslider/OvkSliderPath.h"
#include "terrov/app/AppHolder.h"
#include "terrov/viewer/TerrovViewer.h"
#include "terrov/viewer/TerrovViewerForm.h"
#include "tests/examples/world/WorldExample.h"
#include "tests/platform/vk/VkTestSupport.h"
#include "tests/terrov/support/TerrovTestSupport.h"

using namespace terrovtest;

namespace {

const char kFolder[] = ORELANE_SOURCE_DIR "/examples/world-years";

// The figures of one country in countries-years.data: population,
// life-years and fertility weight per year, one after the other.
std::vector<double> figuresOf(const std::string& code)
{
    std::ifstream in(std::string(kFolder) + "/countries-years.data");
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
        if (f.size() != 36 || f[0] != code) continue;
        std::vector<double> out;
        for (size_t i = 3; i < 36; i++) out.push_back(std::atof(f[i].c_str()));
        return out;
    }
    return {};
}

// Opens the example in its folder, as its README says.
AppHolder* openYears() { return openInFolder(kFolder, "world-years.terrov"); }

std::string trimmed(std::string text)
{
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

// Pixels of the map whose green clearly exceeds their red (long lives),
// and those whose red clearly exceeds their green (short ones).
struct Shades {
    int green = 0;
    int red = 0;
};

Shades shadesOf(SoXtExaminerViewer* viewer)
{
    Widget area = viewer->getRenderAreaWidget();
    Dimension width = 0, height = 0;
    XtVaGetValues(area, XmNwidth, &width, XmNheight, &height, nullptr);
    Shades s;
    XImage* image = XGetImage(XtDisplay(area), XtWindow(area), 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) return s;
    for (int y = 0; y < int(height); y++)
        for (int x = 0; x < int(width); x++) {
            const unsigned long p = XGetPixel(image, int(x), int(y));
            const int r = red(p), g = green(p);
            if (g > r + 40) s.green++;
            if (r > g + 40) s.red++;
        }
    XDestroyImage(image);
    return s;
}

// The population the map shows for a country now.
double shownPopulation(TerrovViewer* viewer, const std::string& code)
{
    DvTable* shown = viewer->interpolatedDataTable();
    const int row = worldFindRow(shown, shown->findColumnIndex(DvName("code"), 1), code);
    if (row < 0) return -1;
    return worldCellNumber(shown, shown->findColumnIndex(DvName("population"), 1), unsigned(row));
}

}  // namespace

TEST(WorldYearsViewer, PlayRunsTheYearsThroughAndTheMapFollows)
{
    const std::vector<double> china = figuresOf("156");
    ASSERT_EQ(china.size(), 33u);
    AppHolder* holder = openYears();
    ASSERT_TRUE(holder);
    TerrovViewer* viewer = viewerOf(holder);
    ASSERT_TRUE(viewer);
    SoXtExaminerViewer* ex = viewer->examinerViewer();
    ASSERT_TRUE(waitForFrame(ex, 0));
    // The map's pixels are read back: no other window may come over them.
    keepOffScreen(holder->baseWidget());
    ex->scheduleRedraw();
    ASSERT_TRUE(waitForNextFrame(ex));
    OvkComplexTwoSliderForm* sliders = viewer->form()->sliderForm();
    ASSERT_TRUE(sliders->isShown());
    EXPECT_EQ(trimmed(ovktest::fieldText(sliders->valueField(1))), "year: 1955");
    EXPECT_DOUBLE_EQ(shownPopulation(viewer, "156"), china[0]);
    const Shades start = shadesOf(ex);

    // A path across the grid with button 1, from the first year to the last.
    Widget grid = sliders->glWidget();
    Dimension width = 0, height = 0;
    XtVaGetValues(grid, XmNwidth, &width, XmNheight, &height, nullptr);
    ovktest::pointerTo(grid, 1, height / 2);
    ovktest::pointerButton(1, true);
    for (int x = 10; x < int(width); x += 10) ovktest::pointerTo(grid, x, height / 2);
    ovktest::pointerTo(grid, int(width) - 1, height / 2);
    ovktest::pointerButton(1, false);
    ASSERT_TRUE(ovktest::runUntil([&] { return sliders->path().numPoints() == 11; }))
        << sliders->path().numPoints();

    // Drawing left the sliders at the path's end; Play starts from its
    // beginning. The years go by, one after the other, to 2005.
    const double drawnTo = viewer->positionA();
    ovktest::clickWidget(sliders->transport()->buttonWidget(AvTransport::PlayForward));
    ASSERT_TRUE(ovktest::runUntil([&] { return sliders->path().isRunning(); }));
    std::vector<double> positions;
    ASSERT_TRUE(ovktest::runUntil(
        [&] {
            const double now = viewer->positionA();
            if ((positions.empty() && now != drawnTo) || (!positions.empty() && positions.back() != now))
                positions.push_back(now);
            return !sliders->path().isRunning();
        },
        60000));
    ASSERT_FALSE(positions.empty());
    EXPECT_LT(positions.front(), 1.0);
    EXPECT_GT(positions.size(), 3u);
    for (size_t i = 1; i < positions.size(); i++) EXPECT_GE(positions[i], positions[i - 1]);
    EXPECT_DOUBLE_EQ(viewer->positionA(), 10.0);
    EXPECT_EQ(trimmed(ovktest::fieldText(sliders->valueField(1))), "year: 2005");

    // China's block stands for its 2005 population; the map is greener.
    EXPECT_DOUBLE_EQ(shownPopulation(viewer, "156"), china[10]);
    // Its message: the rates of 2005 from the weights.
    DvTable* snapshot = viewer->snapshotDataTable();
    const int row = worldFindRow(snapshot, snapshot->findColumnIndex(DvName("code"), 1), "156");
    ASSERT_GE(row, 0);
    char expected[200];
    std::snprintf(expected, sizeof expected,
                  "population %.0f\nlife expectancy %.1f years, %.2f babies per woman", china[10],
                  china[21] / china[10], china[32] / china[10]);
    EXPECT_EQ(viewer->settings().getMessage()->getMessage(snapshot, unsigned(row)), expected);
    ASSERT_TRUE(waitForFrame(ex, ex->getRenderCount() - 1));
    const Shades end = shadesOf(ex);
    EXPECT_GT(end.green, 2 * start.green) << start.green << " " << end.green;
    EXPECT_LT(2 * end.red, start.red) << start.red << " " << end.red;
    delete holder;
}
