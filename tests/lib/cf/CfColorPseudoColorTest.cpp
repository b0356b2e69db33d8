// Colour allocation that fails: on a true-colour screen it never does, so
// this test runs its own X server with an 8-bit PseudoColor screen and
// fills the colour map.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Vk/VkApp.h"
#include "Vk/VkWarningDialog.h"
#include "lib/cf/CfColor.h"
#include "tests/support/PrivateXServer.h"

namespace {

::testing::Environment* const server = ::testing::AddGlobalTestEnvironment(new PrivateXServer("320x240x8"));

TEST(CfColorPseudoColor, FullColourMapGivesBlackAndWhiteAndWarnsOnce)
{
    static char arg0[] = "cfcolortest";
    static char* argv[] = {arg0, nullptr};
    static int argc = 1;
    new VkApp("CfColorTest", &argc, argv);
    Display* d = theApplication->display();
    ASSERT_EQ(DefaultVisual(d, DefaultScreen(d))->c_class, PseudoColor);
    const unsigned long black = BlackPixel(d, DefaultScreen(d));
    const unsigned long white = WhitePixel(d, DefaultScreen(d));
    VkWarningDialog* dialog = getTheWarningDialog();

    // 512 distinct colours for 256 cells.
    int i = 0;
    auto nextColor = [&i] {
        int packed = ((i & 7) * 36) << 16 | (((i >> 3) & 7) * 36) << 8 | ((i >> 6) & 7) * 36;
        i++;
        return packed;
    };
    unsigned long pixel = 0;
    while (i < 512 && CfColor::convertIntToPixel(nextColor(), pixel)) {
    }
    ASSERT_LT(i, 512) << "the colour map never filled";
    EXPECT_EQ(pixel, black);
    ASSERT_TRUE(dialog->isPosted());
    EXPECT_STREQ(dialog->lastMessage(), "cfOutOfColors");
    dialog->unpost();

    // A second failure in a row posts nothing.
    XColor next;
    CfColor::convertIntToXColor(nextColor(), next);
    unsigned long background = 1, foreground = 1;
    EXPECT_FALSE(CfColor::convertXColorToBackgroundAndForeground(next, background, foreground));
    EXPECT_EQ(background, black);
    EXPECT_EQ(foreground, white);
    EXPECT_FALSE(CfColor::convertFloatsToPixel(0.1f, 0.2f, 0.3f, pixel));
    EXPECT_EQ(pixel, black);
    EXPECT_FALSE(dialog->isPosted());
}

}  // namespace
