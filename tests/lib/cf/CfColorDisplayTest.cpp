// Colours on a display: X colour names, allocated pixels, foregrounds that
// read on a background, and the out-of-colours warning posted once.
#include <gtest/gtest.h>

#include "Vk/VkApp.h"
#include "Vk/VkWarningDialog.h"
#include "lib/cf/CfColor.h"
#include "lib/cf/CfColorList.h"

namespace {

// The tests share one application: the first suite set-up creates it, nothing here deletes it, and
// each test reaches the display through theApplication.
class CfColorDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // These are static because the application receives argc by address and argv as a pointer,
        // and it lives on after this function returns.
        static char arg0[] = "cfcolortest";
        static char* argv[] = {arg0, nullptr};
        static int argc = 1;
        if (!theApplication) new VkApp("CfColorTest", &argc, argv);
    }
    // The colour a pixel shows, packed.
    static int shown(unsigned long pixel)
    {
        Display* d = theApplication->display();
        XColor x{};
        x.pixel = pixel;
        // The server fills in red, green and blue for the pixel set above, so the result is what
        // the colour map really holds, not what was asked for.
        XQueryColor(d, DefaultColormap(d, DefaultScreen(d)), &x);
        int packed;
        CfColor::convertXColorToInt(x, packed);
        return packed;
    }
    static unsigned long black()
    {
        Display* d = theApplication->display();
        return BlackPixel(d, DefaultScreen(d));
    }
};

TEST_F(CfColorDisplay, NamesParse)
{
    const struct {
        const char* name;
        int packed;
    } cases[] = {{"red", 0xFF0000}, {"#123456", 0x123456}, {"rgb:80/40/20", 0x804020}, {"Navy", 0x000080}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A value no colour can have, so the check below fails if the call reports success without
        // writing.
        int packed = -1;
        EXPECT_TRUE(CfColor::convertStringToInt(c.name, packed));
        EXPECT_EQ(packed, c.packed);
    }
    float r, g, b;
    ASSERT_TRUE(CfColor::convertStringToFloats("white", r, g, b));
    // Float components are the 16-bit X component divided by 65536, so full intensity (65535)
    // comes out just below 1.
    EXPECT_EQ(r, 65535 / 65536.0f);
    EXPECT_EQ(b, 65535 / 65536.0f);
    int packed = 7;
    // A name that does not parse must leave the output as it was, here 7.
    EXPECT_FALSE(CfColor::convertStringToInt("no such colour", packed));
    EXPECT_EQ(packed, 7);
    EXPECT_FALSE(CfColor::convertStringToFloats("", r, g, b));
}

TEST_F(CfColorDisplay, PixelsShowTheirColour)
{
    unsigned long pixel = 0;
    ASSERT_TRUE(CfColor::convertIntToPixel(0x123456, pixel));
    EXPECT_EQ(shown(pixel), 0x123456);
    ASSERT_TRUE(CfColor::convertFloatsToPixel(0.5f, 0.25f, 0.0f, pixel));
    // 0.5 becomes 0x8000 of 65536 and 0.25 becomes 0x4000; packing keeps the high bytes, 0x80 and
    // 0x40.
    EXPECT_EQ(shown(pixel), 0x804000);
    ASSERT_TRUE(CfColor::convertStringToPixel("blue", pixel));
    EXPECT_EQ(shown(pixel), 0x0000FF);

    CfColorList* list = new CfColorList(0);
    list->ref();
    EXPECT_EQ(list->addColor("green"), 0u);
    EXPECT_EQ(list->findColor("green", 0), 0u);
    // Equal means equal components: "#00ff00" is 0xff00 where green is 0xffff.
    EXPECT_EQ(list->findColor("#00ff00", 0), CfColorList::NOT_FOUND);
    // With 1 as the second argument a colour that is not found is added, so the answer is the next
    // free index, 1 after green at 0.
    EXPECT_EQ(list->findColor("#00ff00", 1), 1u);
    ASSERT_TRUE(list->getColor(0, pixel));
    EXPECT_EQ(shown(pixel), 0x00FF00);
    list->unref();
}

TEST_F(CfColorDisplay, ForegroundsReadOnTheirBackground)
{
    CfColorList* list = new CfColorList(0);
    list->ref();
    list->addColor("navy");
    list->addColor("yellow");
    unsigned long background = 0, foreground = 0;
    ASSERT_TRUE(list->getColorAndForeground(0, background, foreground));
    EXPECT_EQ(shown(background), 0x000080);
    // White goes with the dark navy; the bright yellow below gets black.
    EXPECT_EQ(shown(foreground), 0xFFFFFF);
    ASSERT_TRUE(list->getColorAndForeground(1, background, foreground));
    EXPECT_EQ(shown(background), 0xFFFF00);
    EXPECT_EQ(shown(foreground), 0x000000);
    list->unref();
}

// Depends on no earlier pixel conversion having failed in this process. The failing names in
// NamesParse go through the packed and float conversions, and the other tests convert only colours
// that succeed.
TEST_F(CfColorDisplay, OutOfColoursIsPostedOncePerProcess)
{
    VkWarningDialog* dialog = getTheWarningDialog();
    unsigned long pixel = 1;
    EXPECT_FALSE(CfColor::convertStringToPixel("no such colour", pixel));
    EXPECT_EQ(pixel, black());
    ASSERT_TRUE(dialog->isPosted());
    EXPECT_STREQ(dialog->lastMessage(), "cfOutOfColors");
    // Taken down here so that isPosted() at the end tells whether the second failure posted it
    // again.
    dialog->unpost();
    // Reset, so that the next check cannot pass on the value the first failure left behind.
    pixel = 1;
    EXPECT_FALSE(CfColor::convertStringToPixel("nor this one", pixel));
    EXPECT_EQ(pixel, black());
    EXPECT_FALSE(dialog->isPosted());
}

}  // namespace
