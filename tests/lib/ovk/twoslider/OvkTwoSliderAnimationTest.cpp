// As a person uses it: a path dragged over the grid with button 1, played,
// stopped and jumped with real clicks on the transport; the animation runs
// on the form's timer from the toolkit loop.
#include <gtest/gtest.h>

#include <Xm/Scale.h>

#include <cmath>

#include "lib/ovk/transport/AvTransport.h"
#include "lib/ovk/twoslider/OvkComplexTwoSliderForm.h"
#include "tests/lib/ovk/OvkTestSupport.h"
#include "tests/lib/ovk/twoslider/TwoSliderTestSupport.h"

using namespace ovktest;

namespace {

int scaleValue(Widget scale)
{
    int v = 0;
    XmScaleGetValue(scale, &v);
    return v;
}

class TwoSliderAnimation : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = new SliderWindow(2, {11, 11});
        r.listen(w->form());
        w->show();
        transport = w->form()->transport();
        // The fastest speed: a drag of the speed scale to its right end.
        Widget speed = XtNameToWidget(w->form()->speedScale(), "Scrollbar");
        Dimension width = 0;
        XtVaGetValues(speed, XmNwidth, &width, nullptr);
        pointerTo(speed, width - 6, -1);
        runFor(30);
        pointerButton(2, true);
        runFor(30);
        pointerButton(2, false);
        ASSERT_TRUE(runUntil([&] { return w->form()->path().speed() >= 99; }, 3000));
    }
    void TearDown() override { delete w; }
    void click(AvTransport::AvTransportButtons button) { clickWidget(transport->buttonWidget(button)); }
    const OvkSliderPath& path() const { return w->form()->path(); }

    SliderWindow* w = nullptr;
    SliderReceiver r;
    AvTransport* transport = nullptr;
};

}  // namespace

TEST_F(TwoSliderAnimation, PlayMovesTheSlidersAlongTheDrawnPathToItsEnd)
{
    w->dragPath({{{0, 0}}, {{4, 2}}, {{10, 5}}});
    ASSERT_GE(path().numPoints(), 11);
    ASSERT_EQ(path().x(path().numPoints() - 1), 10.0f);
    r.records1.clear();
    click(AvTransport::PlayForward);
    ASSERT_TRUE(runUntil([&] { return path().isRunning(); }, 3000));
    ASSERT_TRUE(runUntil([&] { return !path().isRunning(); }, 20000));
    EXPECT_TRUE(transport->getStopState());
    EXPECT_FALSE(transport->getPlayState());

    // Announced in path order: each position lies on the path, no further
    // back than the one before, and the last is its end.
    ASSERT_GT(r.records1.size(), 5u);
    for (size_t i = 1; i < r.records1.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(r.records1[i][0], r.records1[i - 1][0]);
        EXPECT_GE(r.records1[i][2], r.records1[i - 1][2]);
    }
    EXPECT_EQ(r.records1.back()[0], 1.0f);
    EXPECT_EQ(r.records1.back()[2], 0.5f);
    EXPECT_EQ(scaleValue(w->form()->sliderScale(1)), 1000);
    EXPECT_EQ(scaleValue(w->form()->sliderScale(2)), 500);
    EXPECT_EQ(scaleValue(w->form()->pathScale()), 1000);
}

TEST_F(TwoSliderAnimation, StopEndsOnAPathPointAndFastForwardJumpsToTheEnd)
{
    w->dragPath({{{0, 5}}, {{10, 5}}});
    ASSERT_EQ(path().numPoints(), 11);
    // Slower, so that Stop comes while the position is between points.
    Widget speed = XtNameToWidget(w->form()->speedScale(), "Scrollbar");
    pointerTo(speed, 50, -1);
    runFor(30);
    pointerButton(2, true);
    runFor(30);
    pointerButton(2, false);
    ASSERT_TRUE(runUntil([&] { return path().speed() < 30; }, 3000));

    click(AvTransport::PlayForward);
    ASSERT_TRUE(runUntil([&] { return path().lastX() > 3.2f; }, 20000));
    click(AvTransport::Stop);
    ASSERT_TRUE(runUntil([&] { return !path().isRunning(); }, 10000));
    EXPECT_EQ(path().lastX(), std::round(path().lastX()));
    EXPECT_EQ(path().lastY(), 5.0f);
    EXPECT_LT(path().lastX(), 10.0f);
    EXPECT_TRUE(transport->getStopState());
    EXPECT_EQ(r.records1.back()[0], path().lastX() / 10.0f);

    click(AvTransport::FastForward);
    ASSERT_TRUE(runUntil([&] { return path().lastX() == 10.0f; }, 3000));
    EXPECT_EQ(path().currentPoint(), 10);
    EXPECT_FALSE(path().isRunning());
    EXPECT_TRUE(transport->getStopState());
    EXPECT_EQ(r.records1.back()[0], 1.0f);
    EXPECT_EQ(scaleValue(w->form()->pathScale()), 1000);
    EXPECT_EQ(scaleValue(w->form()->sliderScale(1)), 1000);
}

TEST_F(TwoSliderAnimation, ScaleMovesExtendAPathThatEndsAtTheCurrentPoint)
{
    w->dragPath({{{2, 2}}, {{4, 2}}});
    ASSERT_EQ(path().numPoints(), 3);
    // Dragging scale 1 back toward the start draws the path on to the
    // grid point where it is released.
    Widget trough = XtNameToWidget(w->form()->sliderScale(1), "Scrollbar");
    Dimension width = 0;
    XtVaGetValues(trough, XmNwidth, &width, nullptr);
    pointerTo(trough, width / 4, -1);
    runFor(30);
    pointerButton(2, true);
    runFor(50);
    pointerButton(2, false);
    ASSERT_TRUE(runUntil([&] { return path().numPoints() > 3; }, 3000));
    runFor(100);
    int released = scaleValue(w->form()->sliderScale(1));
    EXPECT_EQ(released % 100, 0);
    EXPECT_LT(released, 400);
    EXPECT_EQ(path().x(path().numPoints() - 1), released / 100);
    EXPECT_EQ(path().y(path().numPoints() - 1), 2.0f);
}
