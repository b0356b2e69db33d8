// The logo panel: the choice of visual, the colour image centred or cut to
// its middle, the masked bitmap, and callbacks that outlive the panel.
#include <gtest/gtest.h>

#include <Xm/Xm.h>

#include <cstdlib>
#include <map>
#include <string>

#include "lib/ovk/logo/OvkVrlLogo.h"
#include "lib/ovk/logo/OvkVrlLogoImages.h"
#include "tests/lib/ovk/OvkTestSupport.h"

using namespace ovktest;

namespace {

// Has bits set above the lowest 24, so it cannot be mistaken for a 0xRRGGBB colour.
constexpr unsigned long kTransparent = ~0UL;

// The colour image's pixel (x, y) as 0xRRGGBB, or kTransparent.
unsigned long imageColor(int x, int y)
{
    static std::map<char, unsigned long> colors = [] {
        std::map<char, unsigned long> m;
        for (int i = 1; i <= 13; ++i) {
            std::string line = ovkLogoXpm[i];
            std::string value = line.substr(line.find(" c ") + 3);
            m[line[0]] = value == "None" ? kTransparent : std::strtoul(value.c_str() + 1, nullptr, 16);
        }
        return m;
    }();
    // The pixel rows follow the header and the 13 colour lines, hence 14; each pixel is one
    // character.
    return colors[ovkLogoXpm[14 + y][x]];
}

// A row takes 8 bytes, and the lowest bit of a byte is its leftmost pixel. Pixel (10, 2) is bit 2
// of byte 2 * 8 + 1 = 17.
bool bitSet(int x, int y) { return ovkLogoBits[y * 8 + x / 8] & (1 << (x % 8)); }

// A logo filling a harness window of size x size.
struct LogoWindow {
    Harness harness;
    OvkVrlLogo* logo;
    explicit LogoWindow(int size) : harness("logoWindow", size, size)
    {
        logo = new OvkVrlLogo("logo", harness.form());
        // Attached on all four sides, the panel takes the form's size, on which the offsets in the
        // tests rely.
        XtVaSetValues(logo->baseWidget(), XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment,
                      XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                      XmATTACH_FORM, nullptr);
        logo->show();
        harness.show(logo->baseWidget());
    }
    // The body runs before the members are destroyed, so the logo goes while its window still
    // exists.
    ~LogoWindow() { delete logo; }
    Widget area() const { return logo->baseWidget(); }
    int width() const
    {
        Dimension w = 0;
        XtVaGetValues(area(), XmNwidth, &w, nullptr);
        return w;
    }
};

unsigned long backgroundOf(Widget w)
{
    Pixel p = 0;
    XtVaGetValues(w, XmNbackground, &p, nullptr);
    return rgbOf(w, p);
}

}  // namespace

TEST(OvkVrlLogo, ChoosesTheTrueColorDepth)
{
    struct Case {
        std::vector<int> offered;
        int chosen;
    };
    // 24 wins over 32 in either order, and 30 is taken where 48 is on offer too. The result 0
    // means that no offered depth will do, as with 4 alone or an empty list.
    const Case cases[] = {
        {{24, 32}, 24}, {{32, 24}, 24}, {{32}, 32}, {{}, 0}, {{8}, 8},
        {{4}, 0},       {{8, 16}, 16},  {{12, 30, 48}, 30},
    };
    for (const Case& c : cases) EXPECT_EQ(OvkVrlLogo::chooseDepth(c.offered), c.chosen);
    // The result lies as far from the first value as the second does, on the other side: 2 * 100 -
    // 90 = 110. It is held to 16 bits, so 70000 becomes 65535 and -3000 becomes 0.
    EXPECT_EQ(OvkVrlLogo::complementingColorComponent(100, 90), 110);
    EXPECT_EQ(OvkVrlLogo::complementingColorComponent(65000, 60000), 65535);
    EXPECT_EQ(OvkVrlLogo::complementingColorComponent(1000, 5000), 0);
}

TEST(OvkVrlLogo, ColourImageIsCentredOrCutToItsMiddle)
{
    // The choice of visual is shared by all panels and outlives them, so it is reset before the
    // first panel is made.
    OvkVrlLogo::resetVisualChoice(False);
    for (int size : {100, 40}) {
        SCOPED_TRACE(size);
        LogoWindow w(size);
        ASSERT_TRUE(OvkVrlLogo::usesTrueColor());
        EXPECT_EQ(OvkVrlLogo::logoDepth(), 24);  // the fixture offers 24 and 32
        ASSERT_EQ(w.width(), size);
        const int offset = (size - kOvkLogoSize) / 2;
        unsigned long background = backgroundOf(w.area());
        EXPECT_EQ(background, backgroundOf(w.harness.form()));
        int checked = 0;
        for (int y = 0; y < size; y += 3) {
            for (int x = 0; x < size; x += 3) {
                // In a window smaller than the image the offset is negative, so x = 0 already
                // falls inside the image and its edges are cut off.
                int ix = x - offset, iy = y - offset;
                bool inside = ix >= 0 && iy >= 0 && ix < kOvkLogoSize && iy < kOvkLogoSize;
                unsigned long expected = inside ? imageColor(ix, iy) : kTransparent;
                if (expected == kTransparent) expected = background;
                ASSERT_EQ(pixelAt(w.area(), x, y), expected) << x << "," << y;
                ++checked;
            }
        }
        // Guards against loops that compare nothing. Steps of 3 give 34 * 34 = 1156 points at size
        // 100 and 14 * 14 = 196 at size 40.
        EXPECT_GT(checked, 100);
    }
}

TEST(OvkVrlLogo, ForcedBitmapIsDrawnInTheForegroundThroughItsMask)
{
    OvkVrlLogo::resetVisualChoice(True);
    LogoWindow w(80);
    EXPECT_FALSE(OvkVrlLogo::usesTrueColor());
    Pixel foreground = 0;
    XtVaGetValues(w.area(), XmNforeground, &foreground, nullptr);
    unsigned long ink = rgbOf(w.area(), foreground), paper = backgroundOf(w.area());
    // With equal colours the comparison below would pass even on an empty panel.
    ASSERT_NE(ink, paper);
    const int offset = (80 - kOvkLogoSize) / 2;
    for (int y = 0; y < kOvkLogoSize; y += 2) {
        for (int x = 0; x < kOvkLogoSize; x += 2) {
            ASSERT_EQ(pixelAt(w.area(), x + offset, y + offset), bitSet(x, y) ? ink : paper)
                << x << "," << y;
        }
    }
    // The forced bitmap would otherwise carry over to panels made later in this process.
    OvkVrlLogo::resetVisualChoice(False);
}

TEST(OvkVrlLogo, CallbacksAfterThePanelDiedDoNothing)
{
    Harness h("deadLogoWindow", 64, 64);
    OvkVrlLogo* logo = new OvkVrlLogo("logo", h.form());
    Widget area = logo->baseWidget();
    EXPECT_STREQ(logo->className(), "OvkVrlLogo");
    delete logo;
    // The panel's address is now just a number to the callbacks; they must not read through it.
    // There is nothing to compare afterwards: returning without a crash is the result.
    OvkVrlLogoUI::redrawLogoCallback(area, logo, nullptr);
    OvkVrlLogoUI::resizeLogoCallback(area, logo, nullptr);
}
