// The landscape as a person uses it, in the examiner viewer: a dolly drag
// with the real pointer brings the next level out of its parents, and a
// click on a block picks it with a detail naming its table.
#include <gtest/gtest.h>

#include "tests/platform/soxt/SoXtTestSupport.h"

#include <Inventor/SbViewVolume.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/Xt/SoXt.h>
#include <Inventor/Xt/viewers/SoXtExaminerViewer.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <vector>

#include "lib/dg/misc/DgInit.h"
#include "lib/dg/misc/DgNewHierarchyDetail.h"
#include "lib/dg/nodes/DgArtificialPerspective.h"
#include "lib/dg/nodes/DgGraphBase.h"
#include "lib/dg/nodes/DgLOD.h"
#include "lib/dg/nodes/DgNewHierarchy.h"
#include "lib/dv/hierarchy/DvHierarchy.h"
#include "tests/lib/dg/support/DgTestHierarchy.h"

using namespace soxttest;

namespace {

// What a press in picking mode hit.
struct Picked {
    // Counts a press even when it hits nothing, so a test can wait on it and only then judge table
    // and type, which keep their null and -1 after a miss.
    int presses = 0;
    const DvHierarchyTable* table = nullptr;
    int type = -1;
    DgNewHierarchy* land = nullptr;
    // Runs with the Picked given at registration as data. The detail is asked for at the landscape
    // node, so a press on anything else yields no detail of this type and leaves table and type as
    // they were.
    static void pressed(void* data, SoEventCallback* cb)
    {
        if (!SO_MOUSE_PRESS_EVENT(cb->getEvent(), BUTTON1)) return;
        Picked* p = static_cast<Picked*>(data);
        p->presses++;
        const SoPickedPoint* point = cb->getPickedPoint();
        const auto* detail = point ? dynamic_cast<const DgNewHierarchyDetail*>(point->getDetail(p->land)) : nullptr;
        if (!detail) return;
        p->table = detail->getHierarchyTable();
        p->type = detail->getPickType();
    }
};

struct LandscapeViewerTest : ::testing::Test {
    Widget shell = nullptr;
    SoXtExaminerViewer* viewer = nullptr;
    SoSeparator* root = nullptr;
    DgNewHierarchy* land = nullptr;
    DvHierarchy* h = nullptr;
    Picked picked;

    // Runs once before the first SetUp, so that the node types are registered by the time SetUp
    // creates them.
    static void SetUpTestSuite()
    {
        initOnce();
        DgInit::init();
    }
    void SetUp() override
    {
        DgTestHierarchySpec spec;
        spec.branching = 3;
        spec.levels = 2;
        h = dgTestHierarchy(spec);
        // The test's own reference, given back in TearDown, keeps the hierarchy and the tables
        // compared with picks alive throughout.
        h->ref();
        shell = makeShell("landscapeTest", 40, 40, 400, 400);
        // The decoration takes part of the 400 by 400, so the tests measure the drawing area with
        // size() instead of assuming it.
        viewer = new SoXtExaminerViewer(shell, "landscapeViewer", TRUE, SoXtFullViewer::BUILD_DECORATION,
                                        SoXtViewer::BROWSER);
        viewer->setSize(SbVec2s(400, 400));
        viewer->setAnimationEnabled(FALSE);
        root = new SoSeparator;
        root->ref();
        SoPerspectiveCamera* camera = new SoPerspectiveCamera;
        // Automatic clipping is turned off below, so this value stays. The camera starts about
        // 17.7 from the point it looks at, beyond Inventor's default far distance of 10.
        camera->farDistance = 500.0f;
        root->addChild(camera);
        SoEventCallback* events = new SoEventCallback;
        events->addEventCallback(SoMouseButtonEvent::getClassTypeId(), Picked::pressed, &picked);
        root->addChild(events);
        SoLightModel* model = new SoLightModel;
        // Unlit colours do not change with the viewing angle, so screenshots differ by what is
        // drawn where and not by shading.
        model->model = SoLightModel::BASE_COLOR;
        root->addChild(model);
        root->addChild(new DgLOD);
        land = new DgNewHierarchy;
        DgGraphBase* graphic = new DgGraphBase;
        graphic->heights = 0;
        graphic->colors = 1;
        graphic->margin = 2.0f;
        land->rootTemplate = graphic;
        land->hierarchy.setValue(h);
        land->maxDepth = 1;
        land->labelLODThreshold = 0.0f;  // no labels
        // The same camera stands in the scene graph and is moved by the viewer, so a dolly can
        // change the landscape's visible depth.
        land->setCamera(camera);
        root->addChild(land);
        picked.land = land;
        viewer->setSceneGraph(root);
        viewer->setAutoClipping(FALSE);
        viewer->show();
        realize(shell);
        // Fake pointer events go to whichever window lies under the pointer, so another window on
        // top would swallow them.
        XRaiseWindow(SoXt::getDisplay(), XtWindow(shell));
        // From above the front, far enough for one level below the root.
        camera->position.setValue(0.0f, 12.0f, 9.0f);
        camera->pointAt(SbVec3f(0.0f, 0.0f, -4.0f));
        // pointAt only turns the camera. The focal distance is set separately because the examiner
        // viewer places its centre of interest by it.
        camera->focalDistance = 14.0f;
        // Sizes and pixels mean nothing before the first rendering, and pixelOf divides by the
        // height.
        ASSERT_TRUE(pumpUntil([&] { return viewer->getRenderCount() > 0 && viewer->getGlxSize()[0] > 0; }));
        ASSERT_TRUE(pumpIdle());
    }
    void TearDown() override
    {
        // The viewer goes first, while its scene and parent shell still exist, and the hierarchy
        // after the scene that shows it.
        delete viewer;
        root->unref();
        h->unref();
        XtDestroyWidget(shell);
        pumpIdle();
    }
    Window win() { return viewer->getNormalWindow(); }
    SbVec2s size() { return viewer->getGlxSize(); }
    // The real pointer moved to (x, y) of the window.
    void pointerTo(int x, int y)
    {
        Display* dpy = SoXt::getDisplay();
        int rx, ry;
        Window child;
        // XTest moves the pointer in root window coordinates, so the window position is translated
        // first; -1 stands for the screen the pointer is on.
        XTranslateCoordinates(dpy, win(), DefaultRootWindow(dpy), x, y, &rx, &ry, &child);
        XTestFakeMotionEvent(dpy, -1, rx, ry, CurrentTime);
        XSync(dpy, False);
        pumpIdle();
    }
    void button(int which, bool press)
    {
        // The event carries no position: it acts where pointerTo last left the pointer.
        XTestFakeButtonEvent(SoXt::getDisplay(), unsigned(which), press, CurrentTime);
        XSync(SoXt::getDisplay(), False);
        pumpIdle();
    }
    void control(bool press)
    {
        Display* dpy = SoXt::getDisplay();
        // Nothing is pumped here, as the X server writes the modifier state into each later button
        // and motion event.
        XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, XK_Control_L), press, CurrentTime);
        XSync(dpy, False);
    }
    std::vector<SbColor> screenshot()
    {
        std::vector<SbColor> pixels;
        // One sample every 8 pixels, row by row, so two shots of the same window size match index
        // by index. A window of 400 by 400 would give 50 x 50 = 2500 samples.
        for (int y = 0; y < size()[1]; y += 8)
            for (int x = 0; x < size()[0]; x += 8) pixels.push_back(readPixel(win(), x, y));
        return pixels;
    }
    // The window pixel (from the top left) a world point falls on.
    SbVec2s pixelOf(const SbVec3f& world)
    {
        SbVec3f screen;
        // The projection runs from 0 to 1 with y upwards, while window pixels count downwards,
        // hence 1 - y. In a 400 by 400 window (0.5, 0.75) becomes pixel (200, 100).
        viewer->getCamera()->getViewVolume(float(size()[0]) / float(size()[1])).projectToScreen(world, screen);
        return SbVec2s(short(screen[0] * size()[0]), short((1.0f - screen[1]) * size()[1]));
    }
};

TEST_F(LandscapeViewerTest, DollyBringsTheNextLevelOutAndAClickPicksABlock)
{
    Display* dpy = SoXt::getDisplay();
    // The four results are not needed, so presses serves as the sink for them all and is set back
    // to 0 before it counts anything.
    if (!XTestQueryExtension(dpy, &picked.presses, &picked.presses, &picked.presses, &picked.presses))
        GTEST_SKIP() << "no XTest on this display";
    picked.presses = 0;
    const float before = land->getVisibleDepth();
    const std::vector<SbColor> far = screenshot();
    const float z = viewer->getCamera()->position.getValue()[2];

    // Ctrl with the middle button dragged up dollies in.
    const int w = size()[0], hgt = size()[1];
    pointerTo(w / 2, hgt / 2);
    // Ctrl goes down before the button and up after it, since the middle button alone would pan
    // instead of dolly.
    control(true);
    button(2, true);
    // Ten steps of 12 pixels, each handled before the next, end 120 pixels above the centre; from
    // y 200 that is y 80.
    for (int i = 1; i <= 10; i++) pointerTo(w / 2, hgt / 2 - 12 * i);
    button(2, false);
    control(false);
    ASSERT_TRUE(pumpIdle());
    // The camera starts at z 9, so it must get below 8 before the depth is compared.
    ASSERT_TRUE(pumpUntil([&] { return viewer->getCamera()->position.getValue()[2] < z - 1.0f; }));
    ASSERT_TRUE(pumpIdle());
    EXPECT_GT(land->getVisibleDepth(), before);
    const std::vector<SbColor> nearer = screenshot();
    int differ = 0;
    for (size_t i = 0; i < far.size(); i++) differ += near(far[i], nearer[i]) ? 0 : 1;
    EXPECT_GT(differ, 20);

    // In picking mode a click on a block of the first level names its table.
    viewer->setViewing(FALSE);
    ASSERT_TRUE(pumpIdle());
    DvHierarchyTable* node = h->getRoot()->child(1);
    // Read after the dolly has settled, because the x position of a table depends on the visible
    // depth.
    const float d = land->getVisibleDepth();
    const SbVec3f top(land->getXpos(node, d), 1.0f, land->getZPosition(1));
    const SbVec2s at = pixelOf(top);
    // A point outside the window would send the click to some other window.
    ASSERT_TRUE(at[0] > 0 && at[0] < size()[0] && at[1] > 0 && at[1] < size()[1]);
    pointerTo(at[0], at[1]);
    button(1, true);
    button(1, false);
    // Waits for the press and not for a hit, so a miss shows up in the two comparisons below.
    ASSERT_TRUE(pumpUntil([&] { return picked.presses > 0; }));
    EXPECT_EQ(picked.type, DgNewHierarchyDetail::TABLE_PICK);
    EXPECT_EQ(picked.table, node);
}

}  // namespace
