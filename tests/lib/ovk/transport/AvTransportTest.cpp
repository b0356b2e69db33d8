// The transport panel driven by the real pointer: button order, policies,
// momentary and repeating buttons, and the icons' pixels.
#include <gtest/gtest.h>

#include <Xm/ToggleB.h>

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Vr/VrLocate.h"
#include "lib/ovk/transport/AvTransport.h"
#include "tests/lib/ovk/OvkTestSupport.h"

using namespace ovktest;
using B = AvTransport::AvTransportButtons;

namespace {

// Receives every button's callback and notes which, when and with what.
class Recorder : public VkCallbackObject {
public:
    struct Call {
        B button;
        // The pointer's own value is the datum, 1 or 0 for Record, so it is converted to a number
        // and not followed.
        intptr_t callData;
        // A steady clock never jumps, so the gaps between calls can be measured even if the system
        // time is changed.
        std::chrono::steady_clock::time_point when;
    };
    // One method is made for each button, because the arguments of a callback do not name the
    // button. A method connected to the wrong button therefore shows up as a wrong entry in the
    // list.
    template <B button>
    void on(VkCallbackObject*, void*, void* callData)
    {
        calls.push_back({button, reinterpret_cast<intptr_t>(callData),
                         std::chrono::steady_clock::now()});
    }
    // Drops times and data, so that one comparison checks which buttons fired, how often and in
    // what order.
    std::vector<B> buttons() const
    {
        std::vector<B> result;
        for (const Call& c : calls) result.push_back(c.button);
        return result;
    }
    std::vector<Call> calls;
};

template <B button>
VkCallbackMethod method()
{
    // The panel calls through the base class's method type; the object registered with it must
    // therefore be a Recorder.
    return static_cast<VkCallbackMethod>(&Recorder::on<button>);
}

// Gives the panel a callback for all twelve buttons. The methods have one common type, so the
// compiler would not notice two that are swapped; their order here is that of the constructor's
// parameters, not that of the buttons on the screen.
AvTransport* fullPanel(const char* name, Widget parent, Recorder* r)
{
    return new AvTransport(name, parent, r, nullptr, method<B::PlayForward>(), method<B::Stop>(),
                           method<B::Record>(), method<B::GotoBeginning>(), method<B::GotoEnd>(),
                           method<B::BackOne>(), method<B::ForwardOne>(),
                           method<B::FastReverse>(), method<B::FastForward>(),
                           method<B::BackMarker>(), method<B::ForwardMarker>(),
                           method<B::PlayReverse>());
}

// The buttons that stay down after a click. The other six spring back and are left out of every
// comparison of pressed buttons.
const B kLatching[] = {B::Stop, B::Record, B::PlayForward, B::PlayReverse, B::FastForward,
                       B::FastReverse};

std::set<B> pressedButtons(AvTransport* t)
{
    std::set<B> result;
    for (B b : kLatching) {
        // A panel may have been built without some of the buttons, for which buttonWidget returns
        // null.
        Widget w = t->buttonWidget(b);
        if (w && XmToggleButtonGetState(w)) result.insert(b);
    }
    return result;
}

Position xOf(Widget w)
{
    Position x = 0;
    XtVaGetValues(w, XmNx, &x, nullptr);
    return x;
}

// Each test starts with a full panel on the screen, Stop pressed and nothing recorded. The pattern
// is to arrange a state without callbacks, click with the pointer, run the event loop and compare
// the recorded calls with the toggles' states.
class AvTransportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness = new Harness("transportWindow", 420, 60);
        panel = fullPanel("transport", harness->form(), &recorder);
        panel->show();
        harness->show(panel->baseWidget());
    }
    void TearDown() override
    {
        // The panel's widgets live in the harness's form, so the panel goes first.
        delete panel;
        delete harness;
    }
    // Presses a latching button without callbacks.
    void press(B b)
    {
        // The second argument asks for the callback; False keeps the recorder empty while a state
        // is being set up.
        switch (b) {
        case B::Stop: panel->setStopState(True, False); break;
        case B::Record: panel->setRecordState(True, False); break;
        case B::PlayForward: panel->setPlayState(True, False); break;
        case B::PlayReverse: panel->setPlayReverseState(True, False); break;
        case B::FastForward: panel->setFastForwardState(True, False); break;
        case B::FastReverse: panel->setFastReverseState(True, False); break;
        default: FAIL() << "not a latching button";
        }
    }
    // Leaves exactly these latching buttons pressed.
    void arrange(const std::set<B>& pressed)
    {
        // Under the exclusive policy the first press releases whatever was down before; under the
        // independent one the others are then added without releasing anything. For Record and
        // PlayForward, one of them is pressed alone and the other joins it. The set must not be
        // empty, as its first element is used. The policy is left independent, so a test has to
        // set its own afterwards.
        panel->setTransportPolicy(AvTransport::AvPolicyExclusive);
        press(*pressed.begin());
        panel->setTransportPolicy(AvTransport::AvPolicyIndependent);
        for (B b : pressed) press(b);
        ASSERT_EQ(pressedButtons(panel), pressed);
    }
    // Clicks a button and lets the panel react.
    void click(B b)
    {
        clickWidget(panel->buttonWidget(b));
        runFor(50);
    }

    Harness* harness = nullptr;
    Recorder recorder;
    AvTransport* panel = nullptr;
};

}  // namespace

TEST_F(AvTransportTest, ButtonsStandInTheirOrderWithStopPressed)
{
    EXPECT_STREQ(panel->className(), "AvTransport");
    EXPECT_STREQ(XtName(panel->baseWidget()), "transportForm");
    // From left to right; the loop demands that each button's x is greater than the one before.
    const B order[] = {B::GotoBeginning, B::FastReverse, B::BackMarker, B::BackOne,
                       B::ForwardOne,    B::ForwardMarker, B::FastForward, B::GotoEnd,
                       B::Stop,          B::PlayReverse,   B::PlayForward, B::Record};
    // Below any valid position, so a first button at x = 0 passes.
    Position previous = -1;
    for (B b : order) {
        Widget w = panel->buttonWidget(b);
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(XtName(w), "tool");
        Dimension width = 0, height = 0;
        XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, nullptr);
        EXPECT_EQ(width, 30);
        EXPECT_EQ(height, 30);
        EXPECT_GT(xOf(w), previous) << b;
        previous = xOf(w);
    }
    EXPECT_EQ(pressedButtons(panel), std::set<B>{B::Stop});
    EXPECT_TRUE(panel->getStopState());
    EXPECT_EQ(panel->transportPolicy(), AvTransport::AvPolicyExclusive);
    // Stop is down from the start, but that initial press must not be reported as if the user had
    // made it.
    EXPECT_TRUE(recorder.calls.empty());
}

TEST(AvTransport, ButtonsAddedToAnEmptyPanelFollowTheCallOrder)
{
    Harness h("emptyTransportWindow", 200, 60);
    Recorder r;
    // Without any methods the panel starts empty; each addCallbackFunction below creates a button.
    AvTransport* t = new AvTransport("emptyTransport", h.form(), &r, nullptr, nullptr);
    for (B b : kLatching) EXPECT_EQ(t->buttonWidget(b), nullptr);
    // The calls deliberately run against the usual order, in which Stop stands before Record and
    // GotoEnd before both. The positions must follow the calls.
    t->addCallbackFunction(B::Record, method<B::Record>(), &r, nullptr);
    t->addCallbackFunction(B::GotoEnd, method<B::GotoEnd>(), &r, nullptr);
    t->addCallbackFunction(B::Stop, method<B::Stop>(), &r, nullptr);
    t->show();
    h.show(t->baseWidget());
    EXPECT_LT(xOf(t->buttonWidget(B::Record)), xOf(t->buttonWidget(B::GotoEnd)));
    EXPECT_LT(xOf(t->buttonWidget(B::GotoEnd)), xOf(t->buttonWidget(B::Stop)));
    // Stop comes up pressed even when it is the last button to be added.
    EXPECT_EQ(pressedButtons(t), std::set<B>{B::Stop});
    clickWidget(t->buttonWidget(B::GotoEnd));
    EXPECT_TRUE(runUntil([&] { return r.calls.size() == 1; }));
    EXPECT_EQ(r.buttons(), std::vector<B>{B::GotoEnd});
    delete t;
}

TEST(AvTransportDeathTest, UnknownButtonNumberIsABrokenInvariant)
{
    Harness h("badTransportWindow", 200, 60);
    Recorder r;
    AvTransport t("badTransport", h.form(), &r, nullptr, nullptr);
    // The panel knows twelve buttons and 12 is none of them; the cast is needed to get such a
    // number past the type. The statement dies in a child process, so this panel lives on and is
    // destroyed before the harness, which was declared earlier.
    EXPECT_DEATH(t.addCallbackFunction(static_cast<B>(12), method<B::Stop>(), &r, nullptr),
                 "FALSE");
}

TEST_F(AvTransportTest, PoliciesDecideWhatAClickReleases)
{
    struct Case {
        AvTransport::AvTransportPolicy policy;
        std::set<B> before;
        B clicked;
        std::set<B> after;
        std::vector<B> fired;
        intptr_t recordCallData;  // of the record call, when there is one
    };
    using P = AvTransport::AvTransportPolicy;
    // Under the record-plays policy a click on Record from Stop presses PlayForward as well, yet
    // only Record's callback fires, with 1. A second click on Record lets it go with 0 and leaves
    // PlayForward down. FastForward releases Record along with the button that was running. Under
    // the exclusive policy a click on the pressed button changes nothing and fires nothing.
    const Case cases[] = {
        {P::AvPolicyExclusive, {B::PlayForward}, B::FastForward, {B::FastForward}, {B::FastForward}, 0},
        {P::AvPolicyExclusive, {B::Stop}, B::Record, {B::Record}, {B::Record}, 1},
        {P::AvPolicyExclusive, {B::Record}, B::PlayReverse, {B::PlayReverse}, {B::PlayReverse}, 0},
        {P::AvPolicyExclusive, {B::Stop}, B::Stop, {B::Stop}, {}, 0},  // a second click
        {P::AvPolicyRecordPlays, {B::Stop}, B::Record, {B::Record, B::PlayForward}, {B::Record}, 1},
        {P::AvPolicyRecordPlays, {B::Record, B::PlayForward}, B::Record, {B::PlayForward}, {B::Record}, 0},
        {P::AvPolicyRecordPlays, {B::Record}, B::PlayForward, {B::Record, B::PlayForward}, {B::PlayForward}, 0},
        {P::AvPolicyRecordPlays, {B::Record, B::PlayForward}, B::Stop, {B::Stop}, {B::Stop}, 0},
        {P::AvPolicyRecordPlays, {B::Record, B::FastReverse}, B::FastForward, {B::FastForward}, {B::FastForward}, 0},
        {P::AvPolicyIndependent, {B::Stop}, B::PlayForward, {B::Stop, B::PlayForward}, {B::PlayForward}, 0},
        {P::AvPolicyIndependent, {B::Stop}, B::Record, {B::Stop, B::Record}, {B::Record}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "policy " << c.policy << ", clicked " << c.clicked);
        arrange(c.before);
        recorder.calls.clear();
        // Set only now, because arrange switches policies itself and ends with the independent
        // one.
        panel->setTransportPolicy(c.policy);
        click(c.clicked);
        // The result is not checked, as the comparison below shows more on a failure. Where no
        // call is expected this returns at once, and the 50 ms that follow are what would reveal
        // an unwanted one.
        runUntil([&] { return recorder.calls.size() >= c.fired.size(); }, 3000);
        runFor(50);
        EXPECT_EQ(recorder.buttons(), c.fired);
        EXPECT_EQ(pressedButtons(panel), c.after);
        for (const Recorder::Call& call : recorder.calls) {
            if (call.button == B::Record) {
                EXPECT_EQ(call.callData, c.recordCallData);
            }
        }
    }
}

TEST_F(AvTransportTest, MomentaryAndStepButtonsFireOnceAndStayReleased)
{
    for (B b : {B::GotoBeginning, B::GotoEnd, B::ForwardMarker, B::BackMarker, B::ForwardOne,
                B::BackOne}) {
        SCOPED_TRACE(b);
        recorder.calls.clear();
        click(b);
        EXPECT_TRUE(runUntil([&] { return !recorder.calls.empty(); }, 3000));
        // Time for a second call to turn up. ForwardOne and BackOne repeat while held, so a short
        // click on them has to end before the first repeat.
        runFor(100);
        EXPECT_EQ(recorder.buttons(), std::vector<B>{b});
        EXPECT_FALSE(XmToggleButtonGetState(panel->buttonWidget(b)));
    }
    EXPECT_EQ(pressedButtons(panel), std::set<B>{B::Stop});
    // The state operations fire only when asked to.
    recorder.calls.clear();
    panel->setGotoEndState(True, False);
    panel->setForwardOneState(True, True);
    // Read without running the event loop, so the callback is made inside the call that sets the
    // state. A call for GotoEnd would stand first in the list.
    EXPECT_EQ(recorder.buttons(), std::vector<B>{B::ForwardOne});
}

TEST_F(AvTransportTest, HeldStepButtonRepeatsAfterHalfASecondThenEveryFiftyMilliseconds)
{
    pointerTo(panel->buttonWidget(B::BackOne));
    runFor(30);
    // Taken before the button goes down, so the time to the first call includes the delivery of
    // the event.
    auto pressed = std::chrono::steady_clock::now();
    pointerButton(1, true);
    // Eight calls are one at the press, one after half a second and six quick repeats, at least
    // about 800 ms in all. The test must stop if they don't come, because the calls are then read
    // by index.
    ASSERT_TRUE(runUntil([&] { return recorder.calls.size() >= 8; }, 10000));
    pointerButton(1, false);
    // Lets the release arrive and counts a call that was still under way. The 300 ms after it
    // would hold about six more repeats if the timer were still running.
    runFor(100);
    size_t atRelease = recorder.calls.size();
    runFor(300);
    EXPECT_EQ(recorder.calls.size(), atRelease);  // nothing after the release

    using ms = std::chrono::milliseconds;
    auto since = [](auto a, auto b) { return std::chrono::duration_cast<ms>(b - a).count(); };
    const auto& calls = recorder.calls;
    for (const auto& c : calls) EXPECT_EQ(c.button, B::BackOne);
    // The limit lies below the 500 ms delay, so a first call that came only with the repeat would
    // fail.
    EXPECT_LT(since(pressed, calls[0].when), 400);      // at the press
    // Then after 500 ms (the toolkit's timer may come a millisecond early
    // by this clock).
    EXPECT_GE(since(calls[0].when, calls[1].when), 495);
    long total = 0;
    // Starts at 2, because the gap between calls 0 and 1 is the long delay. That leaves size - 2
    // gaps, the divisor of the average below; with eight calls or more it is at least six.
    for (size_t i = 2; i < calls.size(); ++i) {
        long gap = since(calls[i - 1].when, calls[i].when);
        EXPECT_GE(gap, 45);
        total += gap;
    }
    // About every 50 ms (a loaded machine may stretch single gaps).
    EXPECT_LT(total / static_cast<long>(calls.size() - 2), 150);

    // A disarm without a pending repeat says so.
    testing::internal::CaptureStderr();
    // Runs the disarm callbacks directly, with no press before them and so no timer to cancel. The
    // messages are compared in full and in the order of the two calls.
    XtCallCallbacks(panel->buttonWidget(B::BackOne), XmNdisarmCallback, nullptr);
    XtCallCallbacks(panel->buttonWidget(B::ForwardOne), XmNdisarmCallback, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: in backOneHandleAutoRepeat\nERROR: in forwardOneHandleAutoRepeat\n");
}

namespace {

// The colour of a button's pixmap resource at (x, y).
unsigned long pixmapPixel(Widget w, const char* resource, int x, int y)
{
    Pixmap p = 0;
    XtVaGetValues(w, resource, &p, nullptr);
    // Fetches just one pixel, which is why it is then read at (0, 0). The point must lie inside
    // the pixmap, otherwise the X server answers with an error.
    XImage* image = XGetImage(XtDisplay(w), p, x, y, 1, 1, AllPlanes, ZPixmap);
    unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return rgbOf(w, pixel);
}

// Expected as RGB, like the results of rgbOf and countColor. It also fills the insensitive image
// between the background dots.
constexpr unsigned long kReleasedFill = 0x8A8A8A;

}  // namespace

TEST_F(AvTransportTest, PressedButtonsShowTheirColours)
{
    struct Case {
        B button;
        unsigned long pressedFill;
    };
    // The order matters: PlayForward and Record release Stop before its turn comes, so its
    // released look can be tested too, and the click on Stop releases Record for the last check.
    for (Case c : {Case{B::PlayForward, 0x00FF00}, Case{B::Record, 0xFF0000}, Case{B::Stop, 0x4040A6},
                   Case{B::FastForward, 0x00FF00}}) {
        SCOPED_TRACE(c.button);
        Widget w = panel->buttonWidget(c.button);
        if (c.button != B::Stop || !panel->getStopState()) {
            EXPECT_GT(countColor(w, kReleasedFill), 10);
            EXPECT_EQ(countColor(w, c.pressedFill), 0);
        }
        click(c.button);
        // The redraw follows the click with a delay, so the colour is waited for. More than ten
        // pixels are enough, which leaves the exact shape of the icon open.
        ASSERT_TRUE(runUntil([&] { return countColor(w, c.pressedFill) > 10; }, 3000));
        EXPECT_EQ(countColor(w, kReleasedFill), 0);
    }
    // Released again by another button: the released fill is back.
    EXPECT_TRUE(runUntil([&] { return countColor(panel->buttonWidget(B::Record), kReleasedFill) > 10; }, 3000));
}

TEST(AvTransport, WithoutColouredTransportPressedLooksReleased)
{
    Harness h("monoTransportWindow", 200, 60);
    Recorder r;
    AvTransport* t = new AvTransport("monoPanel", h.form(), &r, nullptr, method<B::PlayForward>(),
                                     method<B::Stop>());
    t->show();
    h.show(t->baseWidget());
    Widget play = t->buttonWidget(B::PlayForward), stop = t->buttonWidget(B::Stop);
    // The state is asked for directly, since here the colours don't tell a pressed button from a
    // released one.
    EXPECT_TRUE(t->getStopState());
    EXPECT_GT(countColor(stop, kReleasedFill), 10);
    EXPECT_EQ(countColor(stop, 0x4040A6), 0);
    clickWidget(play);
    ASSERT_TRUE(runUntil([&] { return t->getPlayState(); }));
    // The picture is expected not to change, so there is nothing to wait for; the pause gives a
    // wrong colour time to appear.
    runFor(100);
    EXPECT_GT(countColor(play, kReleasedFill), 10);
    EXPECT_EQ(countColor(play, 0x00FF00), 0);
    delete t;
}

TEST_F(AvTransportTest, InsensitiveImageIsStippledAndThePointerShowsTheLocateImage)
{
    Widget play = panel->buttonWidget(B::PlayForward);
    Pixel background = 0;
    XtVaGetValues(play, XmNbackground, &background, nullptr);
    unsigned long backgroundRgb = rgbOf(play, background);
    // Play is 10 x 11: every even row and column is the background; the
    // fill shows through on odd ones.
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 10; ++x) {
            if (x % 2 == 0 || y % 2 == 0) {
                EXPECT_EQ(pixmapPixel(play, XmNlabelInsensitivePixmap, x, y), backgroundRgb)
                    << x << "," << y;
            }
        }
    }
    // Both coordinates are odd and the point lies within the shape, so the fill must show.
    EXPECT_EQ(pixmapPixel(play, XmNlabelInsensitivePixmap, 3, 5), kReleasedFill);
    // Counted while the button is still enabled, as the measure for the two checks that follow:
    // fewer pixels when stippled, but not none, and exactly this number once enabled again.
    int sensitiveFill = countColor(play, kReleasedFill);
    panel->setPlayEnabled(False);
    ASSERT_TRUE(runUntil([&] {
        int n = countColor(play, kReleasedFill);
        return n > 0 && n < sensitiveFill;
    }, 3000));
    // Enabling the whole panel must also bring back a button that was disabled on its own.
    panel->setEnabled(True);
    ASSERT_TRUE(runUntil([&] { return countColor(play, kReleasedFill) == sensitiveFill; }, 3000));

    unsigned long locate = rgbOf(play, VrGetLocatePixel(play, background));
    // If the two colours were the same, counting pixels could not show that the image changed.
    ASSERT_NE(locate, backgroundRgb);
    // The locate colour may already occur in the normal image, so the test looks for a clear rise
    // over this count and, once the pointer has moved to another button, for a return to exactly
    // the same number.
    int before = countColor(play, locate);
    pointerTo(play);
    EXPECT_TRUE(runUntil([&] { return countColor(play, locate) > before + 20; }, 3000));
    pointerTo(panel->buttonWidget(B::Record));
    EXPECT_TRUE(runUntil([&] { return countColor(play, locate) == before; }, 3000));
}
