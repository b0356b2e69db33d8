// The components on an 8-bit PseudoColor screen of this test's own server,
// whose colour map is filled first: the transport icons fall back to black
// and white, a legend marks colours it cannot show, and the logo (on the
// screen's 8-bit TrueColor visual) dithers a background it cannot match.
#include <gtest/gtest.h>

#include <Xm/ToggleB.h>
#include <Xm/Xm.h>

#include <vector>

#include "Vk/VkMsgApp.h"
#include "Vk/VkWarningDialog.h"
#include "lib/cf/CfColorList.h"
#include "lib/ovk/legends/OvkColorLegend.h"
#include "lib/ovk/logo/OvkVrlLogo.h"
#include "lib/ovk/transport/AvTransport.h"
#include "tests/lib/ovk/OvkTestSupport.h"
#include "tests/support/PrivateXServer.h"

using namespace ovktest;
using B = AvTransport::AvTransportButtons;

namespace {

::testing::Environment* const server =
    ::testing::AddGlobalTestEnvironment(new PrivateXServer("1280x1024x8"));

// Takes every free cell of the default colour map (for the process's life).
void fillColormap()
{
    Display* dpy = app()->display();
    ASSERT_EQ(DefaultVisual(dpy, DefaultScreen(dpy))->c_class, PseudoColor);
    Colormap cmap = DefaultColormap(dpy, DefaultScreen(dpy));
    unsigned long pixel = 0;
    int taken = 0;
    while (XAllocColorCells(dpy, cmap, False, nullptr, 0, &pixel, 1)) ++taken;
    ASSERT_LT(taken, 256);
}

class Receiver : public VkCallbackObject {
public:
    void any(VkCallbackObject*, void*, void*) { ++calls; }
    int calls = 0;
};

unsigned long labelPixel(Widget w, int x, int y)
{
    Pixmap p = 0;
    XtVaGetValues(w, XmNlabelPixmap, &p, nullptr);
    XImage* image = XGetImage(XtDisplay(w), p, x, y, 1, 1, AllPlanes, ZPixmap);
    unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return rgbOf(w, pixel);
}

}  // namespace

TEST(OvkPseudoColor, FullColourMapGivesBlackAndWhiteIconsAndBracketedLegendEntries)
{
    app();
    Harness h("pseudoColorWindow", 420, 120);
    fillColormap();

    Receiver r;
    auto m = static_cast<VkCallbackMethod>(&Receiver::any);
    AvTransport* transport = new AvTransport("transport", h.form(), &r, nullptr, m, m, m);
    transport->show();
    h.show(transport->baseWidget());
    Widget play = transport->buttonWidget(B::PlayForward);
    Widget record = transport->buttonWidget(B::Record);
    Widget stop = transport->buttonWidget(B::Stop);
    // Fill pixels: #8A8A8A and #FF0000 lie above the threshold, #00FF00
    // and #4040A6 below; the dark shadow #333333 is black.
    EXPECT_EQ(labelPixel(play, 3, 5), 0xFFFFFFUL);
    EXPECT_EQ(labelPixel(play, 9, 5), 0x000000UL);
    EXPECT_EQ(labelPixel(stop, 4, 4), 0x000000UL);  // stop starts pressed
    clickWidget(play);
    ASSERT_TRUE(runUntil([&] { return transport->getPlayState(); }));
    EXPECT_EQ(labelPixel(play, 3, 5), 0x000000UL);
    EXPECT_EQ(labelPixel(stop, 4, 4), 0xFFFFFFUL);
    clickWidget(record);
    ASSERT_TRUE(runUntil([&] { return transport->getRecordState(); }));
    EXPECT_EQ(labelPixel(record, 6, 6), 0xFFFFFFUL);
    runFor(100);
    EXPECT_GT(countColor(play, 0xFFFFFF), 10);  // released again: a white fill on screen
    delete transport;

    OvkColorLegend* legend = new OvkColorLegend("legend", h.form());
    CfColorList* colors = new CfColorList(3);
    colors->ref();
    for (int c : {0x123456, 0x654321, 0x0F0F0F}) colors->addColor(c);
    const char* texts[] = {"one", "two"};
    legend->setLegend("Full map", colors, texts, 2);
    EXPECT_EQ(compoundText(legend->labelWidget(0), XmNlabelString), "[one]");
    EXPECT_EQ(compoundText(legend->labelWidget(1), XmNlabelString), "[two]");
    EXPECT_TRUE(getTheWarningDialog()->isPosted());  // "cfOutOfColors", once
    getTheWarningDialog()->unpost();
    colors->unref();
    delete legend;
}

TEST(OvkPseudoColor, LogoDithersABackgroundItsVisualCannotMatch)
{
    app();
    Harness h("pseudoLogoWindow", 100, 100);
    OvkVrlLogo::resetVisualChoice(False);
    OvkVrlLogo* logo = new OvkVrlLogo("logo", h.form());
    XtVaSetValues(logo->baseWidget(), XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment,
                  XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                  XmATTACH_FORM, nullptr);
    logo->show();
    h.show(logo->baseWidget());
    ASSERT_TRUE(OvkVrlLogo::usesTrueColor());
    EXPECT_EQ(OvkVrlLogo::logoDepth(), 8);
    Pixmap stipple = XmUNSPECIFIED_PIXMAP;
    XtVaGetValues(logo->baseWidget(), XmNbackgroundPixmap, &stipple, nullptr);
    ASSERT_NE(stipple, XmUNSPECIFIED_PIXMAP);
    // Outside the image: two colours alternating like a chess board, on
    // either side of the form's background in every component.
    Widget area = logo->baseWidget();
    unsigned long a = pixelAt(area, 2, 2), b = pixelAt(area, 3, 2);
    EXPECT_NE(a, b);
    EXPECT_EQ(pixelAt(area, 3, 3), a);
    EXPECT_EQ(pixelAt(area, 2, 3), b);
    Pixel formPixel = 0;
    XtVaGetValues(h.form(), XmNbackground, &formPixel, nullptr);
    unsigned long form = rgbOf(h.form(), formPixel);
    for (int shift : {16, 8, 0}) {
        int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF, want = (form >> shift) & 0xFF;
        EXPECT_TRUE((ca <= want && want <= cb) || (cb <= want && want <= ca))
            << shift << ": " << ca << " " << want << " " << cb;
    }
    delete logo;
}
