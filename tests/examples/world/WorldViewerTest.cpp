// The world example in the viewer, as a user opens it in its folder: the
// title, the configured legends, coloured land and the background at sea.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include <Inventor/Xt/viewers/SoXtExaminerViewer.h>
#include <Inventor/nodes/SoText2.h>
#include <Xm/Xm.h>

#include "lib/ovk/legends/OvkColorLegend.h"
#include "lib/ovk/legends/OvkLabelLegend.h"
#include "lib/version/Version.h"
#include "terrov/app/AppHolder.h"
#include "terrov/viewer/TerrovViewer.h"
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

}  // namespace

TEST(WorldViewer, ShowsTheWorldWithItsLegends)
{
    char* old = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(ORELANE_SOURCE_DIR "/examples/world"), 0);
    AppHolder* holder = newHolder();
    const bool shown = holder->parseFile("world.terrov");
    ASSERT_EQ(chdir(old), 0);
    std::free(old);
    ASSERT_TRUE(shown);
    EXPECT_EQ(holder->getTitle(), std::string(getVersionString()) + ": world");
    TerrovViewer* viewer = viewerOf(holder);
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(waitForFrame(viewer->examinerViewer(), 0));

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
