// The render area draws a Coin scene into its GL window, redraws when a field
// changes (Coin's sensors run from the Xt loop), follows resizes, hands input
// to the scene and draws the overlay over the main image.
#include <gtest/gtest.h>

#include "tests/platform/soxt/SoXtTestSupport.h"

#include <Inventor/SoPickedPoint.h>
#include <Inventor/Xt/SoXt.h>
#include <Inventor/Xt/SoXtRenderArea.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoColorIndex.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/engines/SoElapsedTime.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/sensors/SoSensorManager.h>
#include <X11/keysym.h>
#include <X11/StringDefs.h>

#include <vector>

using namespace soxttest;

namespace {

// An unlit scene seen by an orthographic camera of height 4: the cube of
// size 2 covers the middle half of the window.
struct Scene {
    SoSeparator* root;
    SoBaseColor* color;
    SoCube* cube;
    Scene()
    {
        root = new SoSeparator;
        root->ref();
        // The camera and the state nodes come before the cube because they affect what is
        // traversed after them. The order also fixes the positions: camera 0, light model 1,
        // colour 2, cube 3.
        root->addChild(frontCamera(4));
        auto* model = new SoLightModel;
        model->model = SoLightModel::BASE_COLOR;
        root->addChild(model);
        color = new SoBaseColor;
        color->rgb.setValue(1, 0, 0);
        root->addChild(color);
        cube = new SoCube;
        root->addChild(cube);
    }
    ~Scene() { root->unref(); }
};

// An overlay of one square of the given size at a place, in colour index 1.
SoSeparator* overlaySquare(float size, const SbVec3f& at)
{
    // Returned without a reference, so whoever takes it first becomes its owner.
    auto* overlay = new SoSeparator;
    overlay->addChild(frontCamera(4));
    auto* index = new SoColorIndex;
    index->index = 1;
    overlay->addChild(index);
    auto* move = new SoTranslation;
    move->translation.setValue(at);
    overlay->addChild(move);
    auto* square = new SoCube;
    // The depth is left at the cube's default of 2, so the shape reaches one unit in front of and
    // behind the given place.
    square->width = size;
    square->height = size;
    overlay->addChild(square);
    return overlay;
}

// SetUp builds the area but does not show it. A test first gives it a scene and then calls
// showAndWait, so that the first frame already has something to draw. In the 200 by 200 window one
// world unit of the scene's camera is 50 pixels, and the cube covers 50 to 150 both ways.
struct RenderAreaTest : ::testing::Test {
    Widget shell = nullptr;
    SoXtRenderArea* area = nullptr;
    void SetUp() override
    {
        shell = makeShell("renderAreaTest", 620, 40, 200, 200);
        area = new SoXtRenderArea(shell);
        area->setSize(SbVec2s(200, 200));
        // Blue occurs nowhere in the test scenes, so a blue pixel is plain background.
        area->setBackgroundColor(SbColor(0, 0, 1));
    }
    void TearDown() override
    {
        // The area is deleted while its parent shell still exists, and the pump clears the events
        // left over from both.
        delete area;
        XtDestroyWidget(shell);
        pumpIdle();
    }
    // Returns with at least one frame drawn and the loop idle. Tests that compare render counts
    // depend on this: a late exposure would otherwise look like a redraw they had caused.
    void showAndWait()
    {
        area->show();
        realize(shell);
        ASSERT_TRUE(pumpUntil([&] { return area->getRenderCount() > 0; }));
        // Exposures of the mapping may bring more renders: let them pass.
        ASSERT_TRUE(pumpIdle());
    }
    Window win() { return area->getNormalWindow(); }
};

} // namespace

TEST_F(RenderAreaTest, DrawsTheSceneAndRedrawsWhenAFieldChanges)
{
    Scene scene;
    area->setSceneGraph(scene.root);
    showAndWait();
    EXPECT_TRUE(near(readPixel(win(), 100, 100), SbColor(1, 0, 0)));
    EXPECT_TRUE(near(readPixel(win(), 5, 5), SbColor(0, 0, 1)));

    // Taken before the change, so that the wait below can't be satisfied by a frame that is
    // already drawn.
    unsigned long before = area->getRenderCount();
    scene.color->rgb.setValue(0, 1, 0);
    ASSERT_TRUE(pumpUntil([&] { return area->getRenderCount() > before; }));
    EXPECT_TRUE(near(readPixel(win(), 100, 100), SbColor(0, 1, 0)));

    // Nothing changes: the loop falls quiet with no sensor time-out armed,
    // and nothing redraws.
    ASSERT_TRUE(pumpUntil([] { return !SoXt::isSensorTimeOutArmed(); }));
    unsigned long settled = area->getRenderCount();
    ASSERT_TRUE(pumpIdle());
    // The count is compared across a further idle pump: a scene that keeps scheduling itself would
    // show up as a higher number.
    EXPECT_EQ(area->getRenderCount(), settled);
}

TEST_F(RenderAreaTest, ASceneManagerOfTheApplicationShowsItsScene)
{
    Scene scene;
    auto* manager = new SoSceneManager;  // the render area takes it over
    manager->setSceneGraph(scene.root);
    area->setSceneManager(manager);
    EXPECT_EQ(area->getSceneManager(), manager);
    // The area reports the manager's scene although setSceneGraph was not called on the area
    // itself.
    EXPECT_EQ(area->getSceneGraph(), scene.root);
    showAndWait();
    EXPECT_TRUE(near(readPixel(win(), 100, 100), SbColor(1, 0, 0)));
    area->setSceneGraph(nullptr);
    EXPECT_EQ(area->getSceneGraph(), nullptr);
}

TEST_F(RenderAreaTest, FollowsAResizeOfItsWindow)
{
    Scene scene;
    area->setSceneGraph(scene.root);
    showAndWait();
    // The shell is resized, not the area, so the new size has to travel down through the widgets.
    XtVaSetValues(shell, XtNwidth, 300, XtNheight, 120, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return area->getViewportRegion().getWindowSize() == SbVec2s(300, 120); }));
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(area->getGlxSize(), SbVec2s(300, 120));
    // The orthographic view keeps the height: the cube is 60 pixels tall,
    // centred in the wider window.
    EXPECT_TRUE(near(readPixel(win(), 150, 60), SbColor(1, 0, 0)));
    EXPECT_TRUE(near(readPixel(win(), 150, 10), SbColor(0, 0, 1)));
    // At 30 pixels per unit the cube spans 120 to 180 across. Had the view been stretched to the
    // wider window it would span 75 to 225 and colour this pixel red.
    EXPECT_TRUE(near(readPixel(win(), 100, 60), SbColor(0, 0, 1)));
}

TEST_F(RenderAreaTest, AutoRedrawOffWaitsForAnExplicitRender)
{
    Scene scene;
    area->setSceneGraph(scene.root);
    showAndWait();
    area->setAutoRedraw(FALSE);
    unsigned long before = area->getRenderCount();
    scene.color->rgb.setValue(1, 1, 0);
    ASSERT_TRUE(pumpIdle());
    // The field has changed and the loop has run, yet no frame may have been drawn.
    EXPECT_EQ(area->getRenderCount(), before);
    // Draws before it returns, so the pixel can be read with no wait.
    area->render();
    EXPECT_TRUE(near(readPixel(win(), 100, 100), SbColor(1, 1, 0)));
    area->setAutoRedraw(TRUE);
}

TEST_F(RenderAreaTest, ButtonEventsReachAnEventCallbackWithThePickedNode)
{
    Scene scene;
    auto* callback = new SoEventCallback;
    // Filled by the callback through its data pointer and read by the test between the events it
    // sends.
    struct Seen {
        int presses = 0;
        SoNode* picked = nullptr;
        SbVec2s position;
    } seen;
    callback->addEventCallback(
        SoMouseButtonEvent::getClassTypeId(),
        [](void* data, SoEventCallback* cb) {
            auto* s = static_cast<Seen*>(data);
            const SoEvent* ev = cb->getEvent();
            if (!SO_MOUSE_PRESS_EVENT(ev, BUTTON1))
                return;
            s->presses++;
            s->position = ev->getPosition();
            // No picked point means that the pointer was over empty space, and the node is then
            // recorded as null.
            const SoPickedPoint* pp = cb->getPickedPoint();
            s->picked = pp ? pp->getPath()->getTail() : nullptr;
            cb->setHandled();
        },
        &seen);
    scene.root->insertChild(callback, 0);
    area->setSceneGraph(scene.root);
    showAndWait();

    sendButton(win(), 1, true, 100, 100);
    sendButton(win(), 1, false, 100, 100);
    ASSERT_TRUE(pumpUntil([&] { return seen.presses == 1; }));
    EXPECT_EQ(seen.picked, scene.cube);
    // X counts rows from the top and Inventor from the bottom: in a window 200 high, row 100
    // becomes 200 - 1 - 100 = 99.
    EXPECT_EQ(seen.position, SbVec2s(100, 99));

    // Pixel 10, 10 is outside the cube, so the press is delivered but nothing is picked.
    sendButton(win(), 1, true, 10, 10);
    ASSERT_TRUE(pumpUntil([&] { return seen.presses == 2; }));
    EXPECT_EQ(seen.picked, nullptr);

    // A ray pick at a pixel finds the node drawn there.
    SoRayPickAction pick(area->getViewportRegion());
    // Given in Inventor's coordinates from the lower left. Both numbers lie within 50 to 150, so
    // the ray meets the cube.
    pick.setPoint(SbVec2s(120, 80));
    pick.apply(scene.root);
    ASSERT_NE(pick.getPickedPoint(), nullptr);
    EXPECT_EQ(pick.getPickedPoint()->getPath()->getTail(), scene.cube);
}

TEST_F(RenderAreaTest, OverlayIsDrawnOverTheSceneInItsColourMapColour)
{
    Scene scene;
    area->setSceneGraph(scene.root);
    // A small square in front of the right edge of the cube, behind it in
    // depth.
    area->setOverlaySceneGraph(overlaySquare(0.5f, SbVec3f(1, 0, -3)));
    SbColor white(1, 1, 1);
    area->setOverlayColorMap(1, 1, &white);
    showAndWait();
    ASSERT_TRUE(pumpIdle());
    // Over the cube's edge (x = 1 world unit = pixel 150) despite being behind it.
    EXPECT_TRUE(near(readPixel(win(), 150, 100), white));
    // Away from the square both the cube and the background must show through: the overlay may not
    // blank the image under it.
    EXPECT_TRUE(near(readPixel(win(), 100, 100), SbColor(1, 0, 0)));
    EXPECT_TRUE(near(readPixel(win(), 5, 5), SbColor(0, 0, 1)));
}

namespace {

void recordOverlayOnly(void* user, SoAction* action)
{
    // A callback node is called for other actions too, such as picking or bounding boxes. Counting
    // those would mix in answers given outside a frame.
    if (action->isOfType(SoGLRenderAction::getClassTypeId()))
        static_cast<std::vector<bool>*>(user)->push_back(SoXtRenderArea::isOverlayOnlyRedraw());
}

}  // namespace

// The overlay's unlit drawing must not leave lighting off for the next
// frame of a lit scene: every frame shows the cube as shaded as the first.
TEST_F(RenderAreaTest, ALitSceneStaysLitUnderAnUnlitOverlay)
{
    auto* root = new SoSeparator;
    root->ref();
    root->addChild(frontCamera(4));
    auto* light = new SoDirectionalLight;
    // The front face looks along +z, so its share of the light is cos 45 = 0.707.
    light->direction.setValue(0, -1, -1);  // 45 degrees off the cube's front
    root->addChild(light);
    auto* color = new SoBaseColor;
    color->rgb.setValue(1, 0, 0);
    root->addChild(color);
    root->addChild(new SoCube);
    area->setSceneGraph(root);
    // The square covers about pixel 94 to 106, so the probe at 60, 60 is on the cube but clear of
    // the overlay.
    area->setOverlaySceneGraph(overlaySquare(0.25f, SbVec3f(0, 0, 0)));
    SbColor white(1, 1, 1);
    area->setOverlayColorMap(1, 1, &white);
    showAndWait();
    // The diffuse 0.707 and the default ambient of 0.2 * 0.2 = 0.04 make 0.75 in red, and the
    // ambient alone gives the 0.04 in green and blue. Unlit drawing would give a full red of 1, 0,
    // 0 instead.
    const SbColor shaded(0.75f, 0.04f, 0.04f);
    EXPECT_TRUE(near(readPixel(win(), 60, 60), shaded));
    // State left behind by the overlay shows in the following frame at the earliest, so several
    // frames are forced and each is checked.
    for (int frame = 0; frame < 3; frame++) {
        unsigned long before = area->getRenderCount();
        area->scheduleRedraw();
        ASSERT_TRUE(pumpUntil([&] { return area->getRenderCount() > before; }));
        ASSERT_TRUE(pumpIdle());
        SbColor seen = readPixel(win(), 60, 60);
        EXPECT_TRUE(near(seen, shaded)) << frame << ": " << seen[0] << " " << seen[1] << " " << seen[2];
    }
    EXPECT_TRUE(near(readPixel(win(), 100, 100), white));
    root->unref();
}

// A change of the overlay alone draws a frame in which the scene's nodes
// are told that the normal image stays as it was.
TEST_F(RenderAreaTest, OverlayChangesDrawFramesMarkedOverlayOnly)
{
    Scene scene;
    std::vector<bool> renders;
    auto* probe = new SoCallback;
    probe->setCallback(recordOverlayOnly, &renders);
    scene.root->insertChild(probe, 0);
    scene.root->renderCaching = SoSeparator::OFF;  // the probe sees every frame
    area->setSceneGraph(scene.root);
    showAndWait();
    ASSERT_FALSE(renders.empty());
    // The first frames draw the scene itself and must not carry the mark.
    EXPECT_FALSE(renders.back());

    SoSeparator* overlay = overlaySquare(0.25f, SbVec3f(0, 0, 0));
    area->setOverlaySceneGraph(overlay);
    SbColor white(1, 1, 1);
    area->setOverlayColorMap(1, 1, &white);
    // Setting the scene and setting the colour map may each cause a frame, so the wait is for the
    // finished picture and not for a number of renders.
    ASSERT_TRUE(pumpUntil([&] { return near(readPixel(win(), 100, 100), white); }));
    EXPECT_TRUE(renders.back());
    EXPECT_TRUE(near(readPixel(win(), 60, 60), SbColor(1, 0, 0)));

    // Emptied so that the last entry is sure to come from a frame drawn after the colour change.
    renders.clear();
    scene.color->rgb.setValue(0, 1, 0);
    ASSERT_TRUE(pumpUntil([&] { return near(readPixel(win(), 60, 60), SbColor(0, 1, 0)); }));
    ASSERT_FALSE(renders.empty());
    EXPECT_FALSE(renders.back());
    // Outside a frame the mark must be down again, or a later reader would take an ordinary redraw
    // for an overlay one.
    EXPECT_FALSE(SoXtRenderArea::isOverlayOnlyRedraw());
}

TEST_F(RenderAreaTest, SingleBufferedWidgetHasItsOwnWindowAndContext)
{
    Scene scene;
    area->setSceneGraph(scene.root);
    showAndWait();
    // Kept from the double buffered state to show that the switch brings another window and
    // another context, not the same ones reconfigured.
    Window doubleWindow = area->getNormalWindow();
    GLXContext doubleContext = area->getNormalContext();
    EXPECT_EQ(area->getNormalWidget(), area->getDoubleBufferWidget());
    area->setDoubleBuffer(FALSE);
    unsigned long before = area->getRenderCount();
    // The single buffered widget may get its context a little later, so the wait asks for a
    // context as well as for a new frame.
    ASSERT_TRUE(pumpUntil([&] { return area->getRenderCount() > before && area->getNormalContext(); }));
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(area->getNormalWidget(), area->getSingleBufferWidget());
    EXPECT_NE(area->getNormalWindow(), doubleWindow);
    EXPECT_NE(area->getNormalContext(), doubleContext);
    EXPECT_TRUE(near(readPixel(win(), 100, 100), SbColor(1, 0, 0)));
    area->setDoubleBuffer(TRUE);
}

TEST_F(RenderAreaTest, StaticSceneLeavesNoWorkArmedAndAnimationRunsTheRealTimeSensor)
{
    Scene scene;
    area->setSceneGraph(scene.root);
    showAndWait();
    // Idle: no Xt time-out for Coin, no timer or delay sensor due.
    EXPECT_TRUE(pumpUntil([] { return !SoXt::isSensorTimeOutArmed(); }));
    SbTime due;
    // The call wants a variable for the due time. Its value is of no interest here.
    EXPECT_FALSE(SoDB::getSensorManager()->isTimerSensorPending(due));
    EXPECT_FALSE(SoDB::getSensorManager()->isDelaySensorPending());

    // An engine reading the real time animates the scene.
    auto* spin = new SoRotationXYZ;
    spin->axis = SoRotationXYZ::Z;
    // Position 3 is where the cube was, so the rotation comes just before it and turns it. Farther
    // back it would have no effect on the cube.
    scene.root->insertChild(spin, 3);
    auto* clock = new SoElapsedTime;
    spin->angle.connectFrom(&clock->timeOut);
    unsigned long before = area->getRenderCount();
    // At least three more frames are asked for: a single one could come from inserting the node,
    // while a running clock keeps producing them.
    EXPECT_TRUE(pumpUntil([&] { return area->getRenderCount() > before + 2; }));
    EXPECT_TRUE(SoXt::isSensorTimeOutArmed());

    // Gone again: back to idle.
    spin->angle.disconnect();
    scene.root->removeChild(spin);
    EXPECT_TRUE(pumpUntil([] { return !SoXt::isSensorTimeOutArmed(); }));
    unsigned long settled = area->getRenderCount();
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(area->getRenderCount(), settled);
}

TEST_F(RenderAreaTest, KeysReachTheSceneAsKeyboardEvents)
{
    Scene scene;
    auto* callback = new SoEventCallback;
    int keys = 0;
    callback->addEventCallback(
        SoKeyboardEvent::getClassTypeId(),
        [](void* data, SoEventCallback* cb) {
            // The macro matches the key, not the character, so the lower case a sent below arrives
            // as A. Releases don't match, which keeps the count at 1 for a full keystroke.
            if (SO_KEY_PRESS_EVENT(cb->getEvent(), A))
                ++*static_cast<int*>(data);
        },
        &keys);
    scene.root->insertChild(callback, 0);
    area->setSceneGraph(scene.root);
    showAndWait();
    sendKey(win(), XK_a);
    ASSERT_TRUE(pumpUntil([&] { return keys == 1; }));
}

// Uses no fixture, since the point is an area that gets no shell from outside. It therefore has to
// start the toolkit itself.
TEST(RenderAreaOwnShell, WithoutAParentItBuildsAndShowsItsOwnShell)
{
    initOnce();
    Scene scene;
    auto* area = new SoXtRenderArea(nullptr, "ownShellArea");
    EXPECT_TRUE(area->isTopLevelShell());
    Widget shell = area->getShellWidget();
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(XtIsShell(shell));
    // The component can be found again from its widget, which code that only has the widget
    // depends on.
    EXPECT_EQ(SoXtComponent::getComponent(area->getWidget()), area);
    area->setTitle("Own shell");
    EXPECT_STREQ(area->getTitle(), "Own shell");
    area->setSize(SbVec2s(120, 90));
    area->setSceneGraph(scene.root);
    realize(shell);
    area->show();
    ASSERT_TRUE(pumpUntil([&] { return area->getRenderCount() > 0; }));
    EXPECT_TRUE(area->isVisible());
    // The middle of the 120 by 90 window set above, where the cube must be.
    EXPECT_TRUE(near(readPixel(area->getNormalWindow(), 60, 45), SbColor(1, 0, 0)));
    area->hide();
    EXPECT_TRUE(pumpUntil([&] { return !area->isVisible(); }));
    // The area is deleted before the local scene releases its root at the end of the test.
    delete area;
    pumpIdle();
}
