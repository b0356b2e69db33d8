// The grid's pixels read back: summary colours at the grid points, the
// one-dimension strip, the data-point markers switched by a real click, and
// the path, travelled path and position marker colours.
#include <gtest/gtest.h>

#include <Xm/ToggleB.h>

#include <cmath>
#include <vector>

#include "lib/ovk/transport/AvTransport.h"
#include "lib/ovk/twoslider/OvkComplexTwoSliderForm.h"
#include "tests/lib/ovk/OvkTestSupport.h"
#include "tests/lib/ovk/twoslider/TwoSliderTestSupport.h"

using namespace ovktest;

namespace {

// The two differ by 0.3 in green and in blue, about 76 of 255 steps, so the tolerance of 4 in
// colorNear cannot take one for the other.
const unsigned long kPathColor = packColor(0.0f, 0.7f, 0.7f);
const unsigned long kTravelledColor = packColor(0.0f, 0.4f, 0.4f);

// The colour the grid shows for weight w between the two packed colours
// (each 8-bit component read as c / 256).
unsigned long blend(float w, int low, int high)
{
    // Shifts 16, 8 and 0 pick red, green and blue. Halfway between 0x0000FF and 0xFF8000, green is
    // 0.5 * 128 / 256 = 0.25, and red and blue are both about 0.498.
    auto c = [&](int shift) {
        float l = ((low >> shift) & 0xFF) / 256.0f, h = ((high >> shift) & 0xFF) / 256.0f;
        return w * h + (1.0f - w) * l;
    };
    return packColor(c(16), c(8), c(0));
}

// Whether some pixel within radius of (x, y) has the colour.
bool colorNear(const SliderWindow& w, int x, int y, unsigned long rgb, int radius = 2)
{
    // Scans a square of (2 * radius + 1) pixels a side, 25 pixels by default, so a thin line drawn
    // a pixel or two off the computed spot is still found. A false result means that none of them
    // matched.
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (nearColor(w.gridPixel(x + dx, y + dy), rgb, 4)) return true;
        }
    }
    return false;
}

// Dimension is an unsigned short; both factors are promoted to int, so the product does not wrap
// at 65536.
int areaPixels(const SliderWindow& w)
{
    Dimension width = 0, height = 0;
    XtVaGetValues(w.glWidget(), XmNwidth, &width, XmNheight, &height, nullptr);
    return width * height;
}

}  // namespace

TEST(TwoSliderDraw, GridColoursFollowTheWeightsOfTheSummaryValues)
{
    // Every channel differs between the two ends, red and green rising while blue falls, so a
    // swapped channel or a reversed weight shows up.
    const int low = 0x0000FF, high = 0xFF8000;
    SliderWindow w(2, {3, 3});
    w.form()->setSummDataColors(low, high);
    // The markers are black and sit on the grid points, just where the colours are sampled below.
    w.form()->setShowDiscreteDataPoints(False);
    // Point (i, j) is entry i x 3 + j; sums above 2^32, the smallest one
    // showing the low colour.
    std::vector<double> values;
    for (int k = 0; k < 9; ++k) values.push_back(7.6e9 + k * 1e8);
    w.form()->setSummData(values.data(), "Sum Heights:");
    w.show();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(testing::Message() << i << "," << j);
            int x = 0, y = 0;
            w.gridToPixel(static_cast<float>(i), static_cast<float>(j), &x, &y);
            // The values rise in equal steps, so the weight is the entry's index over the 8 steps:
            // point (1, 2) is entry 5, value 8.1e9, weight 0.625.
            float weight = (i * 3 + j) / 8.0f;
            EXPECT_TRUE(nearColor(w.gridPixel(x, y), blend(weight, low, high), 6))
                << std::hex << w.gridPixel(x, y) << " " << blend(weight, low, high);
        }
    }
    // Halfway between two points, halfway between their colours.
    int x = 0, y = 0;
    w.gridToPixel(1.0f, 1.5f, &x, &y);
    EXPECT_TRUE(nearColor(w.gridPixel(x, y), blend(4.5f / 8.0f, low, high), 8));
}

TEST(TwoSliderDraw, EqualValuesShowTheLowColourEverywhere)
{
    SliderWindow w(2, {4, 6});
    w.form()->setSummDataColors(0x204060, 0xFF0000);
    w.form()->setShowDiscreteDataPoints(False);
    // Smallest and largest are the same here, so there is no range to scale by; weight 0 is
    // expected on every pixel, matched exactly by the count.
    const std::vector<double> values(24, 42.0);
    w.form()->setSummData(values.data(), "Sum Heights:");
    w.show();
    EXPECT_EQ(countColor(w.glWidget(), blend(0.0f, 0x204060, 0xFF0000)), areaPixels(w));

    // New data and colours show at once.
    w.form()->setSummDataColors(0x000000, 0xFFFFFF);
    // The window is already up, so the grid has to redraw by itself. In a 4 x 6 grid point (3, 5)
    // is entry 3 * 6 + 5 = 23, the largest, and (0, 0) is the smallest.
    std::vector<double> rising;
    for (int k = 0; k < 24; ++k) rising.push_back(k);
    w.form()->setSummData(rising.data(), "Sum Heights:");
    int x = 0, y = 0;
    w.gridToPixel(3.0f, 5.0f, &x, &y);
    EXPECT_TRUE(nearColor(w.gridPixel(x, y), blend(1.0f, 0x000000, 0xFFFFFF)));
    w.gridToPixel(0.0f, 0.0f, &x, &y);
    EXPECT_TRUE(nearColor(w.gridPixel(x, y), 0x000000));
}

TEST(TwoSliderDraw, OneDimensionIsAStripAcrossTheWholeHeight)
{
    const int low = 0x000000, high = 0xFFFFFF;
    SliderWindow w(1, {5});
    w.form()->setSummDataColors(low, high);
    w.form()->setShowDiscreteDataPoints(False);
    const double values[] = {0, 1, 2, 3, 4};
    w.form()->setSummData(values, "Sum Heights:");
    w.show();
    Dimension height = 0;
    XtVaGetValues(w.glWidget(), XmNheight, &height, nullptr);
    ASSERT_EQ(height, 30);
    for (int i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        int x = 0, y = 0;
        w.gridToPixel(static_cast<float>(i), 0.0f, &x, &y);
        // Top, middle and bottom row of the 30 checked above: the colour may vary along the strip
        // but not across it.
        for (int row : {0, 15, 29}) {
            EXPECT_TRUE(nearColor(w.gridPixel(x, row), blend(i / 4.0f, low, high), 6));
        }
    }
}

TEST(TwoSliderDraw, DataPointsComeAndGoWithAClickOnTheirToggle)
{
    SliderWindow w(2, {5, 5});
    // With both ends white the values leave no trace, so the black pixels counted are the markers
    // alone.
    w.form()->setSummDataColors(0xFFFFFF, 0xFFFFFF);
    const std::vector<double> values(25, 1.0);
    w.form()->setSummData(values.data(), "Sum Heights:");
    w.show();
    Widget toggle = w.form()->dataPointsToggle();
    int shown = countColor(w.glWidget(), 0x000000);
    // 25 markers of about 3 x 3 pixels (those on the edges cut).
    EXPECT_GT(shown, 25 * 2);
    EXPECT_LT(shown, 25 * 16);
    clickWidget(toggle);
    // The click takes effect only once the event loop has handled it, so the form's state is
    // awaited before the pixels are counted.
    ASSERT_TRUE(runUntil([&] { return !w.form()->showsDataPoints(); }, 3000));
    EXPECT_FALSE(XmToggleButtonGetState(toggle));
    EXPECT_EQ(countColor(w.glWidget(), 0x000000), 0);
    clickWidget(toggle);
    ASSERT_TRUE(runUntil([&] { return w.form()->showsDataPoints(); }, 3000));
    EXPECT_EQ(countColor(w.glWidget(), 0x000000), shown);
    // The markers sit on the grid points.
    int x = 0, y = 0;
    w.gridToPixel(2.0f, 2.0f, &x, &y);
    EXPECT_EQ(w.gridPixel(x, y), 0x000000u);
    // The middle of a cell, as far as possible from the four markers around it.
    w.gridToPixel(2.5f, 2.5f, &x, &y);
    EXPECT_TRUE(nearColor(w.gridPixel(x, y), 0xFFFFFF));
}

TEST(TwoSliderDraw, PathTravelledPathAndPositionHaveTheirColours)
{
    SliderWindow w(2, {21, 21});
    w.form()->setSummDataColors(0xFFFFFF, 0xFFFFFF);
    w.form()->setShowDiscreteDataPoints(False);
    const std::vector<double> values(21 * 21, 1.0);
    w.form()->setSummData(values.data(), "Sum Heights:");
    w.show();
    // Grid columns 2 to 18 inclusive make the 17 points, and the position is left on the last one.
    w.dragPath({{{2, 10}}, {{18, 10}}});
    ASSERT_EQ(w.form()->path().numPoints(), 17);
    // The checks at x.5 fall on the line between two points, clear of the pluses; those at y 10.3
    // fall off the line, on the upright stroke of a plus.
    auto at = [&](float gx, float gy, unsigned long rgb) {
        int x = 0, y = 0;
        w.gridToPixel(gx, gy, &x, &y);
        return colorNear(w, x, y, rgb);
    };
    EXPECT_TRUE(at(10.5f, 10.0f, kPathColor));
    EXPECT_TRUE(at(2.0f, 10.3f, kPathColor));       // the first point's plus
    EXPECT_TRUE(at(18.0f, 10.3f, kTravelledColor));  // the position's plus
    // Although the position is at the end, the way to it keeps the plain path colour: drawing a
    // path does not count as travelling it.
    EXPECT_FALSE(at(10.5f, 10.0f, kTravelledColor));

    // Three points along, then playing slowly: the way behind is travelled.
    AvTransport* transport = w.form()->transport();
    // Back to the first point, then three steps: point 3 lies at grid column 2 + 3 = 5, so column
    // 3.5 is behind the position and 12.5 well ahead.
    clickWidget(transport->buttonWidget(AvTransport::FastReverse));
    for (int k = 0; k < 3; ++k) {
        clickWidget(transport->buttonWidget(AvTransport::ForwardOne));
    }
    ASSERT_TRUE(runUntil([&] { return w.form()->path().currentPoint() == 3; }, 3000));
    Widget speed = XtNameToWidget(w.form()->speedScale(), "Scrollbar");
    // Button 2 makes a Motif scroll bar jump to the pointer, here near its left end. At this low
    // speed the position cannot get near column 12.5 in the 200 ms of play below.
    pointerTo(speed, 6, -1);
    runFor(30);
    pointerButton(2, true);
    runFor(30);
    pointerButton(2, false);
    ASSERT_TRUE(runUntil([&] { return w.form()->path().speed() <= 2; }, 3000));
    clickWidget(transport->buttonWidget(AvTransport::PlayForward));
    ASSERT_TRUE(runUntil([&] { return w.form()->path().isRunning(); }, 3000));
    runFor(200);
    EXPECT_TRUE(at(3.5f, 10.0f, kTravelledColor));
    // The first point's plus, in the path colour before, has changed along with the line behind
    // the position.
    EXPECT_TRUE(at(2.0f, 10.3f, kTravelledColor));
    EXPECT_TRUE(at(12.5f, 10.0f, kPathColor));
    EXPECT_FALSE(at(12.5f, 10.0f, kTravelledColor));
    w.form()->okToQuit();
}
