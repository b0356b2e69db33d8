// State pictures made from one XPM image with its "background" symbol bound
// to the button's colours.
#include <gtest/gtest.h>

#include <X11/Shell.h>
#include <X11/Xutil.h>
#include <Xm/PushB.h>
#include <Xm/ToggleB.h>

#include <vector>

#include "Vk/VkMsgApp.h"
#include "VkTestSupport.h"
#include "Vr/VrToggleButton.h"
#include "kinetrope/widgets/HighlightingPixmap.h"

namespace {

// Checks how one XPM image yields several pixmaps, each with the image's background symbol
// replaced by a colour. The first test creates pixmaps for chosen background values and reads
// their pixels back; the second lets VkSetHighlightingPixmap install them on a push button and a
// toggle, then compares the pixmap ids held in the widgets' resources. The two images differ only
// in the symbol, which isolates its effect.
const char* const kWithSymbol[] = {"3 2 2 1", "  s background c #999999", ". c #FF0000", " . ",
                                   ". ."};
const char* const kWithoutSymbol[] = {"3 2 2 1", "  c #999999", ". c #FF0000", " . ", ". ."};

// The pixels of a pixmap, row by row.
std::vector<unsigned long> pixelsOf(Display* display, Pixmap p, unsigned w, unsigned h)
{
    // AllPlanes with ZPixmap gives XGetPixel whole pixel values. The rectangle must lie inside the
    // pixmap, or the server answers with an error.
    XImage* image = XGetImage(display, p, 0, 0, w, h, AllPlanes, ZPixmap);
    std::vector<unsigned long> pixels;
    for (unsigned y = 0; y < h; ++y) {
        for (unsigned x = 0; x < w; ++x)
            pixels.push_back(XGetPixel(image, static_cast<int>(x), static_cast<int>(y)));
    }
    XDestroyImage(image);
    return pixels;
}

// The shell is not realized, since the tests read only pixmaps and resources. Destroying it takes
// its children along, including the toggle one test adds.
class HighlightingPixmapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        display = testApp()->display();
        shell = XtVaAppCreateShell("pixmaps", "VkTest", topLevelShellWidgetClass, display, nullptr);
        button = XtVaCreateManagedWidget("button", xmPushButtonWidgetClass, shell, nullptr);
    }
    void TearDown() override { XtDestroyWidget(shell); }
    Display* display = nullptr;
    Widget shell = nullptr;
    Widget button = nullptr;
};

TEST_F(HighlightingPixmapTest, BackgroundSymbolTakesThePixel)
{
    Pixel red = 0xFF0000;  // the default visual is 24-bit true colour
    for (Pixel bg : {Pixel(0x102030), Pixel(0x405060)}) {
        Pixmap p = VkCreatePixmapWithBG(button, kWithSymbol, bg);
        ASSERT_NE(p, None);
        // A blank stands for the symbol and a dot for red, so the rows " . " and ". ." read as bg,
        // red, bg and red, bg, red.
        EXPECT_EQ(pixelsOf(display, p, 3, 2),
                  (std::vector<unsigned long>{bg, red, bg, red, bg, red}));
        XFreePixmap(display, p);
    }
    // Without the symbol the colours stand as written: all pictures alike.
    std::vector<unsigned long> first;
    for (Pixel bg : {Pixel(0x102030), Pixel(0x405060), Pixel(0)}) {
        Pixmap p = VkCreatePixmapWithBG(button, kWithoutSymbol, bg);
        ASSERT_NE(p, None);
        std::vector<unsigned long> pixels = pixelsOf(display, p, 3, 2);
        // The first pass supplies the reference, so the real comparisons are those of the second
        // and third backgrounds.
        if (first.empty()) first = pixels;
        EXPECT_EQ(pixels, first);
        XFreePixmap(display, p);
    }
    EXPECT_EQ(first[0], 0x999999u);
    // The header announces nine colours, but the next string is no colour definition, so creation
    // must answer None.
    const char* const broken[] = {"3 2 9 1", "garbage"};
    EXPECT_EQ(VkCreatePixmapWithBG(button, broken, 0), None);
}

TEST_F(HighlightingPixmapTest, KindChoosesWhichPicturesAreSet)
{
    // Returns label, arm, select, locate and the highlight flag, at indices 0 to 4. A resource the
    // widget's class lacks is not asked for and stays 0.
    auto pictures = [&](Widget w) {
        Pixmap label = 0, arm = 0, select = 0, locate = 0;
        Boolean highlight = False;
        XtVaGetValues(w, XmNlabelPixmap, &label, nullptr);
        if (XtIsSubclass(w, xmPushButtonWidgetClass)) XtVaGetValues(w, XmNarmPixmap, &arm, nullptr);
        if (XtIsSubclass(w, xmToggleButtonWidgetClass)) {
            XtVaGetValues(w, XmNselectPixmap, &select, XmNlocatePixmap, &locate,
                          XmNpixmapLocateHighlight, &highlight, nullptr);
        }
        return std::vector<unsigned long>{label, arm, select, locate,
                                          static_cast<unsigned long>(highlight)};
    };
    std::vector<unsigned long> before = pictures(button);
    VkSetHighlightingPixmap(button, kWithSymbol, "someOtherPixmap");
    EXPECT_EQ(pictures(button), before) << "a kind naming neither picture changes nothing";

    VkSetHighlightingPixmap(button, kWithSymbol, nullptr);
    std::vector<unsigned long> after = pictures(button);
    EXPECT_NE(after[0], before[0]);
    EXPECT_NE(after[0], static_cast<unsigned long>(XmUNSPECIFIED_PIXMAP));
    EXPECT_NE(after[1], after[0]) << "the arm picture is its own";

    Widget toggle = VrCreateToggleButton(shell, "toggle", nullptr, 0);
    std::vector<unsigned long> toggleBefore = pictures(toggle);
    VkSetHighlightingPixmap(toggle, kWithSymbol, XmNlabelPixmap);
    std::vector<unsigned long> labelled = pictures(toggle);
    EXPECT_NE(labelled[0], toggleBefore[0]);
    EXPECT_NE(labelled[3], labelled[0]) << "the locate picture is on the locate colour";
    EXPECT_EQ(labelled[4], 1u);
    // The label was set just before, so this call has a label picture it must leave alone.
    VkSetHighlightingPixmap(toggle, kWithSymbol, XmNselectPixmap);
    std::vector<unsigned long> selected = pictures(toggle);
    EXPECT_EQ(selected[0], labelled[0]) << "the label stays";
    EXPECT_NE(selected[2], labelled[2]);
    EXPECT_NE(selected[2], labelled[0]) << "a picture of its own";
}

}  // namespace
