// The three-button transport on a display, clicked through XTest.
#include <gtest/gtest.h>

#include <X11/Shell.h>
#include <X11/Xutil.h>
#include <Xm/ToggleB.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TransportLog.h"
#include "Vk/VkMsgApp.h"
#include "VkTestSupport.h"
#include "kinetrope/transport/ThreeButtonTransport.h"
#include "kinetrope/transport/TransportPixmaps.h"

namespace {

// Drives a real transport widget and checks three things: which toggles are set, what is announced
// and which pixels are drawn. State changes enter either through the notice callbacks, called
// directly, or through synthetic clicks that travel by way of the X server and so need the event
// loop to run before anything is checked. Announcements collect in a log that the tests clear
// between steps. The picture test compares window contents with the XPM data the buttons are drawn
// from.
constexpr unsigned long kButtonBackground = 0x204060;
constexpr unsigned long kFillColor = 0x8A8A8A;

// Pixels of one colour that a symbol letter marks in XPM data.
int countInXpm(const char* const* xpm, char letter)
{
    int width = 0, height = 0, colours = 0;
    std::sscanf(xpm[0], "%d %d %d", &width, &height, &colours);
    int n = 0;
    for (int row = 0; row < height; ++row) {
        // Pixel rows follow the header and the colour lines: with 2 colours, row 0 is string 3.
        // Starting there keeps letters in the colour lines out of the count, which assumes one
        // character per pixel.
        for (const char* p = xpm[1 + colours + row]; *p; ++p) n += *p == letter;
    }
    return n;
}

int countInWindow(Widget w, unsigned long pixel, bool* sawBackground)
{
    // These must be Dimension, not int, because the toolkit writes a value of the resource's own
    // size through the pointer.
    Dimension width = 0, height = 0;
    XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, nullptr);
    // Reading a window's contents needs it viewable, which the fixture waits for before a test
    // starts.
    XImage* image = XGetImage(XtDisplay(w), XtWindow(w), 0, 0, width, height, AllPlanes, ZPixmap);
    int n = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            n += p == pixel;
            // The flag is only ever raised here, so the caller must start it at false.
            if (p == kButtonBackground) *sawBackground = true;
        }
    }
    XDestroyImage(image);
    return n;
}

class ThreeButtonTransportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Display* display = testApp()->display();
        XrmDatabase db = XtDatabase(display);
        // Widgets read their resources when created, so this line has to come before the transport
        // is made. The pattern matches the name given to the transport, and the colour equals
        // kButtonBackground.
        XrmPutLineResource(&db, "*threebutton*background: #204060");
        shell =
            XtVaAppCreateShell("transport", "VkTest", topLevelShellWidgetClass, display, nullptr);
        transport = std::make_unique<ThreeButtonTransport>("threebutton", shell);
        XtRealizeWidget(shell);
        ASSERT_TRUE(runUntil([&] { return isViewable(transport->playButton()); }));
        ASSERT_TRUE(runIdle());
        // Watching starts last, so the log holds nothing from construction.
        log.watch(*transport);
    }
    void TearDown() override
    {
        // The transport goes while its parent shell still exists; the idle run afterwards handles
        // the events that the destruction leaves.
        transport.reset();
        XtDestroyWidget(shell);
        runIdle();
    }
    bool isSet(Widget w) { return XmToggleButtonGetState(w); }

    Widget shell = nullptr;
    std::unique_ptr<ThreeButtonTransport> transport;
    TransportLog log;
};

TEST_F(ThreeButtonTransportTest, StartsStoppedAndFollowsPlaybackNotices)
{
    EXPECT_TRUE(isSet(transport->stopButton()));
    EXPECT_FALSE(isSet(transport->playButton()));
    EXPECT_FALSE(isSet(transport->rtzButton()));
    transport->beginPlaying_CB(nullptr, nullptr, nullptr);
    EXPECT_TRUE(isSet(transport->playButton()));
    EXPECT_FALSE(isSet(transport->stopButton()));
    transport->stopPlaying_CB(nullptr, nullptr, nullptr);
    EXPECT_FALSE(isSet(transport->playButton()));
    EXPECT_TRUE(isSet(transport->stopButton()));
    EXPECT_TRUE(log.seen.empty()) << "notices announce nothing";
}

TEST_F(ThreeButtonTransportTest, ClicksAnnounceWhatTheUserAsked)
{
    clickWidget(transport->playButton());
    ASSERT_TRUE(runUntil([&] { return !log.seen.empty(); }));
    EXPECT_EQ(log.seen, (std::vector<std::string>{"begin 1.000000"}));
    EXPECT_TRUE(isSet(transport->playButton()));

    // Play on a set play button: stays set, says nothing.
    log.seen.clear();
    // A plain toggle would flip to unset on a second click, so the transport has to keep it set.
    // With no announcement to wait for, the test runs the loop until idle.
    clickWidget(transport->playButton());
    ASSERT_TRUE(runIdle());
    EXPECT_TRUE(isSet(transport->playButton()));
    EXPECT_TRUE(log.seen.empty());

    // Return to zero: a push button that stops and goes to 0.
    MediaTime_CBStruct at{1200, 600, false};
    // Places the transport at 1200/600, or 2 s, so that going to zero is a real move.
    transport->newCurrentTime_CB(nullptr, nullptr, &at);
    clickWidget(transport->rtzButton());
    ASSERT_TRUE(runUntil([&] { return log.seen.size() >= 2; }));
    // The wait ends at two entries; idling afterwards lets a surplus third one arrive and fail the
    // exact comparison.
    ASSERT_TRUE(runIdle());
    EXPECT_EQ(log.seen, (std::vector<std::string>{"stop", "time 0/1"}));
    EXPECT_FALSE(isSet(transport->rtzButton()));

    // Stop on a set stop button: stays set, says nothing.
    transport->stopPlaying_CB(nullptr, nullptr, nullptr);
    log.seen.clear();
    clickWidget(transport->stopButton());
    ASSERT_TRUE(runIdle());
    EXPECT_TRUE(isSet(transport->stopButton()));
    EXPECT_TRUE(log.seen.empty());
}

TEST_F(ThreeButtonTransportTest, PicturesShowTheFillOnTheButtonBackground)
{
    struct {
        Widget button;
        const char* const* xpm;
    } buttons[] = {{transport->rtzButton(), rtzPixmap},
                   {transport->stopButton(), stopPixmap},
                   {transport->playButton(), playPixmap}};
    for (const auto& b : buttons) {
        bool sawBackground = false;
        // The count is exact, so a clipped picture or fill colour drawn elsewhere in the button
        // fails too.
        EXPECT_EQ(countInWindow(b.button, kFillColor, &sawBackground), countInXpm(b.xpm, '.'))
            << XtName(b.button);
        EXPECT_TRUE(sawBackground) << XtName(b.button);
        Dimension width = 0, height = 0;
        XtVaGetValues(b.button, XmNwidth, &width, XmNheight, &height, nullptr);
        EXPECT_EQ(width, 30);
        EXPECT_EQ(height, 30);
    }
}

}  // namespace
