// The viewer window as a person uses it: its widgets, the Adjust menu's
// toggles by clicks, the height slider dragged with the pointer, the help
// button, and the window's resources.
#include <gtest/gtest.h>

#include <X11/Xresource.h>
#include <Xm/Scale.h>

#include <cmath>
#include <Vk/VkInfoDialog.h>
#include <Vk/VkMsgApp.h>
#include <Vk/VkResource.h>

#include "lib/dg/nodes/DgGeography.h"
#include "lib/ovk/slider/OvkHeightSlider.h"
#include "lib/ovk/twoslider/OvkComplexTwoSliderForm.h"
#include "lib/version/Version.h"
#include "terrov/app/AppHolderForm.h"
#include "terrov/viewer/TerrovViewerForm.h"
#include "tests/terrov/viewer/ViewerTestFixture.h"

using namespace terrovtest;

namespace {

// Drives a real viewer window through its menus, slider and buttons, then checks widget state,
// scene nodes and pixels read from the screen. Clicks and drags take effect only when the event
// loop runs, so the tests wait for a condition instead of checking at once. Where a new picture
// matters, the render count is taken before the action and the wait is for a frame after it. Menu
// toggles start from a known state, and a second click brings that state back. This view text
// gives the map heights, a red to blue colour scale from 0 to 10 and a title.
const char* kView =
    "height h;\ncolor c, colors \"red\" \"blue\", scale 0 10;\ntitle \"squares\";";

Dimension widthOf(Widget w)
{
    // XtVaGetValues writes through the address it is given, so the variable must have the
    // resource's own type, Dimension, and not int.
    Dimension width = 0;
    XtVaGetValues(w, XmNwidth, &width, nullptr);
    return width;
}

Dimension heightOf(Widget w)
{
    Dimension height = 0;
    XtVaGetValues(w, XmNheight, &height, nullptr);
    return height;
}

// Pixels of the map that are not background.
int mapPixels(SoXtExaminerViewer* viewer)
{
    Widget area = viewer->getRenderAreaWidget();
    // Counts the whole area less its pure black pixels, so a map pixel that is exactly black would
    // count as background.
    return int(widthOf(area)) * int(heightOf(area)) - ovktest::countColor(area, 0x000000);
}

void putResource(const char* line)
{
    XrmDatabase db = XrmGetDatabase(ovktest::app()->display());
    // Changes the display's database in place, so the value stays for later tests in the same
    // process. Putting the same name again replaces the value.
    XrmPutLineResource(&db, line);
}

}  // namespace

TEST_F(ViewerTest, WindowHasItsNamedWidgets)
{
    ASSERT_TRUE(open(GridMap(), kView));
    Widget form = _viewer->baseWidget();
    EXPECT_STREQ(XtName(form), "terrovViewerForm");
    // Without a leading asterisk each name must be a direct child of the form; the dot in the last
    // one steps one level further down.
    for (const char* name : {"selectionInfo", "vrlLogo", "sliderMainForm", "geoLegendRC",
                             "terrovFrame", "sliderMainForm.ovkAnimationPanel"})
        EXPECT_TRUE(XtNameToWidget(form, name)) << name;
    Widget logo = XtNameToWidget(form, "vrlLogo");
    EXPECT_EQ(widthOf(logo), 68);
    EXPECT_EQ(heightOf(logo), 68);
    EXPECT_EQ(widthOf(XtNameToWidget(form, "sliderMainForm")), 294);
    EXPECT_STREQ(XtName(ex()->getWidget()), "terrovExaminerViewer");
    EXPECT_TRUE(_viewer->heightSlider());
    EXPECT_STREQ(_viewer->heightSlider()->name(), "heightAdjustControl");
    // The viewer covers the window's logo form.
    EXPECT_EQ(XtParent(form), _holder->form()->baseWidget());
    EXPECT_STREQ(_holder->getTitle(), (std::string(getVersionString()) + ": test").c_str());
    EXPECT_EQ(_viewer->pointerIsOverStr(), "Pointer is over:  ");
    // Without sliders their menu items are off and the frame reaches the
    // right edge.
    EXPECT_FALSE(XtIsSensitive(menuItemWidget(_holder, "showVerticalSlidersButton")));
    EXPECT_FALSE(XtIsSensitive(menuItemWidget(_holder, "trackPane")));
    Widget frame = _viewer->form()->frame();
    Position x;
    XtVaGetValues(frame, XmNx, &x, nullptr);
    // XmNx counts from the parent's left edge, so x plus the width is the frame's right edge.
    EXPECT_EQ(x + widthOf(frame), widthOf(form));
}

TEST_F(ViewerTest, DecorationToggleHidesAndShowsTheTrims)
{
    ASSERT_TRUE(open(GridMap(), kView));
    Widget trim = ex()->getRightTrimForm();
    ASSERT_TRUE(XtIsManaged(trim));
    chooseMenuItem(_holder, "adjustPane", "showWindowDecorationButton");
    // The trim is only unmanaged, not destroyed, so the same pointer can be checked again after
    // the second click.
    EXPECT_TRUE(ovktest::runUntil([&] { return !XtIsManaged(trim); }));
    EXPECT_FALSE(ex()->isDecoration());
    chooseMenuItem(_holder, "adjustPane", "showWindowDecorationButton");
    EXPECT_TRUE(ovktest::runUntil([&] { return XtIsManaged(trim) && ex()->isDecoration(); }));
}

TEST_F(ViewerTest, RandomColoursToggleRebuildsTheMap)
{
    GridMap map;
    // Both regions have value 0, the red end of the scale, so they start with the same colour.
    map.c = {0, 0};
    ASSERT_TRUE(open(map, "color c, colors \"red\" \"blue\", scale 0 10;"));
    const unsigned long before = mapPixel(ex(), 0.3, 0.5);
    EXPECT_GT(red(before), 100);
    EXPECT_EQ(mapPixel(ex(), 0.7, 0.5), before);
    // Held, so that the new node cannot take the old one's address.
    SoNode* node = _viewer->geographyNode();
    node->ref();
    unsigned long frames = ex()->getRenderCount();
    chooseMenuItem(_holder, "adjustPane", "useRandomColorsButton");
    const bool rebuilt = ovktest::runUntil([&] { return _viewer->geographyNode() != node; });
    node->unref();
    // Checked after the unref, because a failed ASSERT leaves the test at once and would keep the
    // node alive.
    ASSERT_TRUE(rebuilt);
    ASSERT_TRUE(waitForFrame(ex(), frames));
    // Two random colours: the regions no longer match, or leave red.
    EXPECT_EQ(_viewer->useRandomColorsFlag(), 1);
    const unsigned long left = mapPixel(ex(), 0.3, 0.5), right = mapPixel(ex(), 0.7, 0.5);
    // Two random colours may happen to be equal, so it is enough that the left one is no longer
    // the old red. The check fails only if both regions still show exactly that red.
    EXPECT_TRUE(left != right || left != before) << std::hex << left << " " << right;
    frames = ex()->getRenderCount();
    chooseMenuItem(_holder, "adjustPane", "useRandomColorsButton");
    ASSERT_TRUE(ovktest::runUntil([&] { return _viewer->useRandomColorsFlag() == 0; }));
    ASSERT_TRUE(waitForFrame(ex(), frames));
    EXPECT_EQ(mapPixel(ex(), 0.3, 0.5), before);
}

TEST_F(ViewerTest, DraggingTheHeightSliderScalesTheBlocks)
{
    GridMap map;
    map.h = {1, 2};
    ASSERT_TRUE(open(map, kView));
    DgGeography* node = static_cast<DgGeography*>(_viewer->geographyNode());
    EXPECT_FLOAT_EQ(node->getHeightScale(), 1.0f);
    EXPECT_FLOAT_EQ(_viewer->heightSlider()->multiplier(), 1.0f);
    // The area at scale 1, to compare with the area after the drag.
    const int before = mapPixels(ex());

    // Button 2 in the scale's trough drags the slider to the pointer.
    Widget scrollBar = XtNameToWidget(_viewer->heightSlider()->scaleWidget(), "Scrollbar");
    ASSERT_TRUE(scrollBar);
    const int x = widthOf(scrollBar) / 2;
    const unsigned long frames = ex()->getRenderCount();
    // The pauses let each step be handled before the next: the pointer must be over the scroll bar
    // when the button goes down, and must move while it is held.
    ovktest::pointerTo(scrollBar, x, heightOf(scrollBar) / 2);
    ovktest::runFor(30);
    ovktest::pointerButton(2, true);
    ovktest::runFor(30);
    // Three pixels from the top is close to the slider's upper end, so the multiplier must end
    // well above its starting value of 1.
    ovktest::pointerTo(scrollBar, x, 3);
    ovktest::runFor(30);
    ovktest::pointerButton(2, false);
    ASSERT_TRUE(waitForFrame(ex(), frames));
    const float multiplier = _viewer->heightSlider()->multiplier();
    EXPECT_GT(multiplier, 10.0f);
    // Read through the old pointer: the drag changes the scale of the existing node instead of
    // building a new map.
    EXPECT_FLOAT_EQ(node->getHeightScale(), multiplier);
    EXPECT_GT(mapPixels(ex()), before + 500);

    // A rebuild sets the slider back to the node's scale.
    node->ref();  // its address stays its own
    chooseMenuItem(_holder, "adjustPane", "useRandomColorsButton");
    const bool rebuilt = ovktest::runUntil([&] { return _viewer->geographyNode() != node; });
    node->unref();
    ASSERT_TRUE(rebuilt);
    EXPECT_FLOAT_EQ(_viewer->heightSlider()->multiplier(), 1.0f);
}

TEST_F(ViewerTest, HelpButtonPostsTheViewersHelp)
{
    ASSERT_TRUE(open(GridMap(), kView));
    WidgetList children;
    XtVaGetValues(ex()->getButtonForm(), XmNchildren, &children, nullptr);
    // Picks the help button by its place as the third child of the button form, so this depends on
    // the order of the buttons.
    ovktest::clickWidget(children[2]);
    VkInfoDialog* dialog = getTheInfoDialog();
    ASSERT_TRUE(ovktest::runUntil([&] { return dialog->isPosted(); }));
    // Both texts are looked up by their message keys, so rewording the resources does not break
    // the test.
    EXPECT_STREQ(dialog->lastMessage(), VkGetMessageText("viewer*helpText"));
    EXPECT_STREQ(dialog->lastTitle(), VkGetMessageText("Help_popup*title"));
    // The dialog is shared by the whole application, so it must not stay posted for later tests.
    dialog->unpost();
}

TEST_F(ViewerTest, NullColourComesFromItsResource)
{
    GridMap map;
    map.c = {0, NAN};  // region 1 has no colour value
    // Must be put before the map is opened, since the viewer built there picks the colour up.
    putResource("*nullColor: #00FF00");
    const bool shown = open(map, "color c, colors \"red\" \"blue\", scale 0 10;");
    // Replaced before the ASSERT, so that green does not reach later tests even if opening failed.
    // The second half of this test also needs this value.
    putResource("*nullColor: not a colour");
    ASSERT_TRUE(shown);
    // The full channel FF is 255 and is divided by 256, so it gives about 0.996 and not 1.
    EXPECT_FLOAT_EQ(_viewer->nullColor()[1], 255 / 256.0f);
    const unsigned long right = mapPixel(ex(), 0.7, 0.5);
    EXPECT_GT(green(right), 100);
    EXPECT_LT(red(right), 30);

    // A colour that does not convert gives the default.
    delete _holder;
    // Cleared so that the fixture does not keep a pointer to the deleted holder while a new viewer
    // is opened.
    _holder = nullptr;
    ASSERT_TRUE(open(map, "color c, colors \"red\" \"blue\", scale 0 10;"));
    for (int i = 0; i < 3; i++) EXPECT_FLOAT_EQ(_viewer->nullColor()[i], 0.01f);
}

TEST_F(ViewerTest, ExposuresWhileBusyRepaintOnceAfterwards)
{
    ASSERT_TRUE(open(GridMap(), kView));
    // Lets frames still due from opening be drawn, so that the count taken below stands still.
    ovktest::runFor(300);
    VkMsgApp* app = ovktest::app();
    Display* display = app->display();
    // The drawing area in use: the managed child of the render area.
    WidgetList children;
    Cardinal n = 0;
    XtVaGetValues(ex()->getRenderAreaWidget(), XmNchildren, &children, XmNnumChildren, &n, nullptr);
    Window window = 0;
    for (Cardinal i = 0; i < n; i++)
        if (XtIsManaged(children[i])) window = XtWindow(children[i]);
    ASSERT_TRUE(window);
    // Busy calls are counted, so the test compares with the level it found instead of assuming
    // zero.
    const int level = app->busyCount();
    const unsigned long frames = ex()->getRenderCount();
    app->busy(nullptr);
    // Three exposures while busy: each is handled, none draws the map.
    for (int i = 0; i < 3; i++) {
        // Zero width and height reach to the window's far edges, and True asks the server for
        // Expose events.
        XClearArea(display, window, 0, 0, 0, 0, True);
        // Waits until the server has handled the request, so its exposure is queued before
        // XmUpdateDisplay deals with pending ones.
        XSync(display, False);
        XmUpdateDisplay(_holder->baseWidget());
    }
    EXPECT_EQ(ex()->getRenderCount(), frames);
    app->notBusy();
    ASSERT_EQ(app->busyCount(), level);
    // Once the loop runs again, one frame.
    ASSERT_TRUE(waitForFrame(ex(), frames));
    // Gives a wrong second frame time to appear before the count is checked.
    ovktest::runFor(300);
    EXPECT_EQ(ex()->getRenderCount(), frames + 1);
}

TEST_F(ViewerTest, SliderTogglesByClicks)
{
    // A slider over a key of three positions.
    _map.reset(new MapDir(GridMap()));
    // Neither h nor c is indexed by M, so the key gives the slider its positions while the data
    // stays one value per region.
    const std::string config = _map->write(
        "slider.terrov", "input {\n    file \"" + _map->dir() +
                             "/regions.data\";\n    key int M {1, 2, 3};\n    string name;\n"
                             "    double h;\n    double c;\n}\nview map {\n    map objects \"" +
                             _map->dir() + "/map.hierarchy\";\n    slider M;\n"
                             "    color c, colors \"red\" \"blue\", scale 0 10;\n}\n");
    _holder = newHolder();
    ASSERT_TRUE(_holder->parseFile(config.c_str()));
    _viewer = viewerOf(_holder);
    ASSERT_TRUE(_viewer && waitForFrame(ex(), 0));
    OvkComplexTwoSliderForm* sliders = _viewer->form()->sliderForm();
    Widget form = _viewer->baseWidget();
    Widget frame = _viewer->form()->frame();
    // Asks for the position and width on each call, as the layout changes between the checks.
    auto frameRight = [&] {
        Position x;
        XtVaGetValues(frame, XmNx, &x, nullptr);
        return int(x) + int(widthOf(frame));
    };
    EXPECT_EQ(_viewer->showVerticalSlidersFlag(), 1);
    EXPECT_TRUE(XtIsSensitive(menuItemWidget(_holder, "trackPane")));
    // The slider form takes its room on the right, so the frame must end more than 200 pixels
    // short of the edge.
    EXPECT_LT(frameRight(), int(widthOf(form)) - 200);

    // Vertical sliders off: the frame reaches the right edge; on again.
    chooseMenuItem(_holder, "adjustPane", "showVerticalSlidersButton");
    ASSERT_TRUE(ovktest::runUntil([&] { return frameRight() == int(widthOf(form)); }));
    EXPECT_FALSE(sliders->isShown());
    chooseMenuItem(_holder, "adjustPane", "showVerticalSlidersButton");
    ASSERT_TRUE(ovktest::runUntil([&] { return frameRight() < int(widthOf(form)) - 200; }));
    EXPECT_TRUE(sliders->isShown());

    // Data points and synchronisation reach the slider form.
    const Boolean points = sliders->showsDataPoints();
    chooseMenuItem(_holder, "adjustPane", "showDiscretePointsButton");
    EXPECT_TRUE(ovktest::runUntil([&] { return sliders->showsDataPoints() != points; }));
    EXPECT_FALSE(sliders->syncEnabled());
    chooseMenuItem(_holder, "trackPane", "syncTerrovSlidersButton");
    EXPECT_TRUE(ovktest::runUntil([&] { return sliders->syncEnabled(); }));
    chooseMenuItem(_holder, "trackPane", "syncTerrovSlidersButton");
    EXPECT_TRUE(ovktest::runUntil([&] { return !sliders->syncEnabled(); }));
}
