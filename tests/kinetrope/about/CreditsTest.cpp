// The credits view and the about box on a display: what the scroll shows
// step by step, its restart, and its timer's life with the dialog.
#include <gtest/gtest.h>

#include <X11/Shell.h>
#include <X11/Xutil.h>
#include <Xm/MessageB.h>

#include <GL/gl.h>

#include <memory>
#include <vector>
#include <string>

#include "Vk/VkApp.h"
#include "Vk/VkMsgApp.h"
#include "VkTestSupport.h"
#include "kinetrope/about/AboutDialog.h"
#include "kinetrope/about/Credits.h"

namespace {

// Lit pixels in the window of w.
int litPixels(Widget w)
{
    Dimension width = 0, height = 0;
    XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, nullptr);
    glFinish();
    XSync(XtDisplay(w), False);
    XImage* image = XGetImage(XtDisplay(w), XtWindow(w), 0, 0, width, height, AllPlanes, ZPixmap);
    int n = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) n += (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
    }
    XDestroyImage(image);
    return n;
}

class CreditsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Display* display = testApp()->display();
        // Away from the corner where the other display tests put their windows.
        shell = XtVaAppCreateShell("credits", "VkTest", topLevelShellWidgetClass, display, XmNx,
                                   800, XmNy, 600, nullptr);
        credits = std::make_unique<Credits>("credits", shell);
        for (int i = 1; i <= 17; ++i) credits->add(("line " + std::to_string(i)).c_str());
        XtVaSetValues(credits->baseWidget(), XmNwidth, 350, XmNheight, 300, nullptr);
        credits->show();
        realizeOffScreen(shell);
        ASSERT_TRUE(runUntil([&] { return isViewable(credits->glWidget()); }));
        // The first expose starts the scroll; the view has its full size.
        ASSERT_TRUE(runUntil([&] {
            Dimension w = 0, h = 0;
            XtVaGetValues(credits->glWidget(), XmNwidth, &w, XmNheight, &h, nullptr);
            return AboutWorkProdId != 0 && w == 350 && h == 300;
        }));
        ASSERT_TRUE(runIdle());
    }
    void TearDown() override
    {
        credits.reset();
        XtDestroyWidget(shell);
        runIdle();
    }
    Widget shell = nullptr;
    std::unique_ptr<Credits> credits;
};

TEST_F(CreditsTest, FirstLineEntersAtStep23AndTheScrollRestartsAt675)
{
    stopCreditsScroll();
    credits->draw();
    stopCreditsScroll();
    for (int step = 1; step <= 22; ++step) credits->credits_CB();
    EXPECT_EQ(litPixels(credits->glWidget()), 0) << "a line showed before its baseline entered";
    credits->credits_CB();
    EXPECT_GT(litPixels(credits->glWidget()), 0) << "step 23 shows the first line";

    for (int step = 24; step <= 675; ++step) credits->credits_CB();
    EXPECT_EQ(credits->scrollPosition(), 675);
    // The step at position 675 puts the last baseline at 301, past the top.
    credits->credits_CB();
    EXPECT_EQ(credits->scrollPosition(), 0);
}

TEST_F(CreditsTest, ExposesRestartThePositionWithoutASecondTimer)
{
    ASSERT_TRUE(runUntil([&] { return credits->scrollPosition() >= 3; }));
    XtIntervalId running = AboutWorkProdId;
    for (int i = 0; i < 3; ++i) {
        credits->draw();
        EXPECT_EQ(credits->scrollPosition(), 0);
        EXPECT_EQ(AboutWorkProdId, running);
    }
    // Still one step per tick: the timer of the next step replaces this one.
    ASSERT_TRUE(runUntil([&] { return credits->scrollPosition() >= 1; }));
    EXPECT_NE(AboutWorkProdId, 0u);
}

TEST(CreditsLines, HoldsAtMostThirtyLines)
{
    Credits credits("unbuilt");
    for (int i = 0; i < 31; ++i) credits.add("x");
    EXPECT_EQ(credits.lineCount(), Credits::kMaxLines);
}

// The builder's entry points: a view made shown, which scrolls once its
// window shows, and a table with no settings.
TEST(CreditsBuilder, CreateShowsAScrollingViewAndTheInterfaceOffersNothing)
{
    Widget shell = XtVaAppCreateShell("builder", "VkTest", topLevelShellWidgetClass,
                                      testApp()->display(), XmNx, 800, XmNy, 600, nullptr);
    std::unique_ptr<Credits> credits(Credits::CreateCredits("credits", shell));
    ASSERT_NE(credits, nullptr);
    EXPECT_STREQ(credits->className(), "Credits");
    EXPECT_TRUE(XtIsManaged(credits->baseWidget()));
    credits->add("line");
    XtVaSetValues(credits->baseWidget(), XmNwidth, 350, XmNheight, 300, nullptr);
    realizeOffScreen(shell);
    EXPECT_TRUE(runUntil([&] { return AboutWorkProdId != 0 && credits->scrollPosition() >= 2; }));
    credits.reset();
    stopCreditsScroll();
    XtDestroyWidget(shell);
    runIdle();

    const VkInterfaceEntry* table = Credits::RegisterCreditsInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[0].resourceName, nullptr);
}

TEST(AboutDialogTest, PostShowsTheTitledCreditsAndClosingStopsThem)
{
    testApp();
    AboutDialog about("AboutDialog");
    // Both buttons close it; the second post shows the same credits again.
    const struct {
        unsigned char button;
    } closes[] = {{XmDIALOG_OK_BUTTON}, {XmDIALOG_CANCEL_BUTTON}};
    for (const auto& c : closes) {
        Widget dialog = about.post();
        ASSERT_NE(dialog, nullptr);
        String title = nullptr;
        XtVaGetValues(XtParent(dialog), XmNtitle, &title, nullptr);
        EXPECT_STREQ(title, "Kinetrope Information");
        ASSERT_NE(about.credits(), nullptr);
        EXPECT_EQ(about.credits()->lineCount(), 17);
        // Each post starts the scroll again through the view's expose.
        ASSERT_TRUE(runUntil([&] {
            return AboutWorkProdId != 0 && about.credits()->scrollPosition() >= 2;
        }));
        XtCallCallbacks(XmMessageBoxGetChild(dialog, c.button), XmNactivateCallback, nullptr);
        ASSERT_TRUE(runUntil([] { return AboutWorkProdId == 0; }));
        ASSERT_TRUE(runIdle());
        EXPECT_EQ(AboutWorkProdId, 0u) << "a late expose started the closed box again";
    }
}

}  // namespace
