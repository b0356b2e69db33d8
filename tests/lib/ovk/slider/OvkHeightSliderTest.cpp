// The height slider dragged with the real pointer: the square law, the
// label's text and the two named callbacks.
#include <gtest/gtest.h>

#include <Xm/Scale.h>

#include <string>
#include <vector>

#include "lib/ovk/selection/OvkLabelText.h"
#include "lib/ovk/slider/OvkHeightSlider.h"
#include "tests/lib/ovk/OvkTestSupport.h"

using namespace ovktest;

namespace {

// Keeps the multipliers that arrive, one list for each callback. The call data points to a float,
// which is copied during the call.
class Receiver : public VkCallbackObject {
public:
    void dragged(VkCallbackObject*, void*, void* callData)
    {
        drags.push_back(*static_cast<float*>(callData));
    }
    void changed(VkCallbackObject*, void*, void* callData)
    {
        changes.push_back(*static_cast<float*>(callData));
    }
    std::vector<float> drags, changes;
};

// Connects a slider to a receiver and moves it with pointer events. A test compares three views of
// one drag: the scale's own value, the multipliers the receiver got and the label's text.
class HeightSliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A tall window stretches the scale (its vertical spring) so that
        // every value has a few pixels.
        harness = new Harness("heightWindow", 80, 560);
        slider = new OvkHeightSlider("heightAdjustControl", harness->form());
        XtVaSetValues(slider->baseWidget(), XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment,
                      XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                      XmATTACH_FORM, nullptr);
        // The cast turns a Receiver method into the base class's method type, so the object passed
        // beside it has to be a Receiver.
        slider->addCallback(OvkHeightSlider::dragCallback, &receiver,
                            static_cast<VkCallbackMethod>(&Receiver::dragged));
        slider->addCallback(OvkHeightSlider::valueChangedCallback, &receiver,
                            static_cast<VkCallbackMethod>(&Receiver::changed));
        slider->show();
        harness->show(slider->baseWidget());
        // The scale's inner scroll bar is what the pointer has to hit. Without it every drag would
        // work on a null widget, so the setup stops here.
        trough = XtNameToWidget(slider->scaleWidget(), "Scrollbar");
        ASSERT_NE(trough, nullptr);
    }
    void TearDown() override
    {
        delete slider;
        delete harness;
    }
    int value()
    {
        int v = 0;
        XmScaleGetValue(slider->scaleWidget(), &v);
        return v;
    }
    std::string label() { return fieldText(slider->labelText()->baseWidget()); }
    // Moves the held pointer until the scale shows target (values fall
    // from the top of the trough down).
    void dragTo(int target)
    {
        Dimension height = 0;
        XtVaGetValues(trough, XmNheight, &height, nullptr);
        // A binary search over the height. With a height of 401 the first try is y = 200; if the
        // scale then shows 50 and the target is 31, the pointer must go further down and low
        // becomes 201. If no position shows the target the search just ends, so callers check
        // value() themselves.
        int low = 0, high = height - 1;
        while (low <= high) {
            int y = (low + high) / 2;
            pointerTo(trough, -1, y);
            // The scale must have handled the motion before its value can steer the next step.
            settle();
            if (value() == target) return;
            if (value() > target) {
                low = y + 1;
            } else {
                high = y - 1;
            }
        }
    }
    // A real drag: button 2 grabs the slider where the pointer is.
    void drag(std::initializer_list<int> targets)
    {
        pointerTo(trough, -1, 5);
        settle();
        pointerButton(2, true);
        settle();
        for (int target : targets) dragTo(target);
        pointerButton(2, false);
        // The final callback comes only after the release. The short extra run gives a surplus one
        // time to arrive, so that a count of exactly one means something.
        runUntil([&] { return !receiver.changes.empty(); }, 3000);
        runFor(50);
    }

    Harness* harness = nullptr;
    OvkHeightSlider* slider = nullptr;
    // Held by value, so it outlives the slider, which TearDown deletes.
    Receiver receiver;
    Widget trough = nullptr;
};

}  // namespace

TEST_F(HeightSliderTest, DragsFollowTheSquareLawAndTheLabelRules)
{
    EXPECT_EQ(value(), 10);
    EXPECT_EQ(label(), "1.0");
    EXPECT_FLOAT_EQ(slider->multiplier(), 1.0f);
    struct Case {
        int scale;
        float multiplier;
        const char* label;
    };
    // The multiplier is the square of a tenth of the scale value: 31 gives 3.1 * 3.1 = 9.61. From
    // 10 on the label drops the decimal and is padded to three characters, so 32 gives 10.24 and "
    // 10".
    for (Case c : {Case{1, 0.01f, "0.0"}, Case{10, 1.0f, "1.0"}, Case{31, 9.61f, "9.6"},
                   Case{32, 10.24f, " 10"}, Case{100, 100.0f, "100"}}) {
        SCOPED_TRACE(c.scale);
        receiver.drags.clear();
        receiver.changes.clear();
        // The detour by 50 makes the slider travel whatever value the previous case left, so there
        // are drag callbacks to look at.
        drag({c.scale == 50 ? 60 : 50, c.scale});
        ASSERT_EQ(value(), c.scale);
        ASSERT_FALSE(receiver.drags.empty());
        EXPECT_FLOAT_EQ(receiver.drags.back(), c.multiplier);
        ASSERT_EQ(receiver.changes.size(), 1u);
        EXPECT_FLOAT_EQ(receiver.changes.back(), c.multiplier);
        EXPECT_FLOAT_EQ(slider->multiplier(), c.multiplier);
        EXPECT_EQ(label(), c.label);
    }
}

TEST_F(HeightSliderTest, SetMultiplierMovesTheScaleSilently)
{
    // The scale takes whole steps: the root of 2 is 1.414, so it stands at 14, while the label
    // keeps the 2.0 that was set. Dragging back to 14 later yields 1.4 * 1.4 = 1.96 instead.
    slider->setMultiplier(2.0f);
    EXPECT_EQ(value(), 14);
    EXPECT_EQ(label(), "2.0");
    EXPECT_TRUE(receiver.drags.empty());
    EXPECT_TRUE(receiver.changes.empty());
    drag({30, 14});
    ASSERT_FALSE(receiver.drags.empty());
    EXPECT_FLOAT_EQ(receiver.drags.back(), 1.96f);
    ASSERT_EQ(receiver.changes.size(), 1u);
    EXPECT_FLOAT_EQ(receiver.changes.back(), 1.96f);

    // Beyond the scale: the multiplier and label stay, the scale stops at its ends.
    slider->setMultiplier(150.0f);
    // The root of 150 would ask for about 122, past the upper end of 100.
    EXPECT_EQ(value(), 100);
    EXPECT_EQ(label(), "150");
    EXPECT_FLOAT_EQ(slider->multiplier(), 150.0f);
    slider->setMultiplier(0.0f);
    EXPECT_EQ(value(), 1);
    EXPECT_EQ(label(), "0.0");
}

TEST(OvkHeightSlider, LabelTexts)
{
    struct Case {
        float multiplier;
        const char* text;
    };
    // The format follows the value before rounding: 9.96 is below 10, keeps its decimal and
    // becomes the four characters "10.0". Three characters are a minimum width, not a limit, as
    // 1234 shows.
    for (Case c : {Case{0.01f, "0.0"}, Case{9.61f, "9.6"}, Case{9.96f, "10.0"}, Case{10.24f, " 10"},
                   Case{99.4f, " 99"}, Case{99.6f, "100"}, Case{1234.0f, "1234"}}) {
        char text[32];
        OvkHeightSlider::formatMultiplier(c.multiplier, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.multiplier;
    }
}
