// The locate highlight on the Motif binding: motion over a region redraws it
// highlighted in the front buffer of the window under the pointer and
// reports it once; moving off, leaving the window or a normal redraw clears
// it; the application can highlight paths in a given render area.
#include <gtest/gtest.h>

#include "lib/dg/nodes/DgLocateHighlight.h"
#include "tests/platform/soxt/SoXtTestSupport.h"

#include <Inventor/SoPickedPoint.h>
#include <Inventor/Xt/SoXt.h>
#include <Inventor/Xt/SoXtRenderArea.h>
#include <Inventor/Xt/viewers/SoXtExaminerViewer.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoNodeSensor.h>

#include <memory>

using namespace soxttest;

namespace {

// Two unit cubes, red at x = -1 and green at x = 1, seen head-on by an
// orthographic camera of height 4 in a 200 x 200 window: the red one covers
// pixels 25..75, the green one 125..175, both rows 75..125.
struct HighlightScene {
    // The scene holds one reference to the root; the pointers below are borrowed and live only as
    // long as the root keeps its children.
    SoSeparator* root;
    DgLocateHighlight* highlight;
    SoCube* red;
    SoCube* green;
    SoEventCallback* after;
    int motionsSeenAfter = 0;
    int highlights = 0;
    int unhighlights = 0;
    // These two steer the highlight callback: whether it offers the picked path for highlighting,
    // and what it returns. Tests set them before sending motion.
    bool appendPath = true;
    int result = 1;
    // The tail node of the last pick, or null when the callback was called without a picked point.
    SoNode* lastPicked = nullptr;

    HighlightScene()
    {
        root = new SoSeparator;
        root->ref();
        root->addChild(frontCamera(4));
        root->addChild(new SoDirectionalLight);
        highlight = new DgLocateHighlight;
        root->addChild(highlight);
        red = addCube(-1, SbColor(0.6f, 0, 0));
        green = addCube(1, SbColor(0, 0.6f, 0));
        // This node comes after the highlight in traversal order. Inventor stops traversing once
        // an event is handled, so the counter rises only for motion that the highlight let
        // through.
        after = new SoEventCallback;
        after->addEventCallback(SoLocation2Event::getClassTypeId(),
                                [](void* d, SoEventCallback*) {
                                    static_cast<HighlightScene*>(d)->motionsSeenAfter++;
                                },
                                this);
        root->addChild(after);
        // The scene is passed as user data because the callbacks are plain function pointers, so
        // their lambdas cannot capture anything.
        highlight->setHighlightCallback(
            [](void* d, const SoPickedPoint* pp, SoPathList& paths) {
                auto* s = static_cast<HighlightScene*>(d);
                s->highlights++;
                s->lastPicked = pp ? pp->getPath()->getTail() : nullptr;
                if (s->appendPath && pp)
                    paths.append(pp->getPath());
                return s->result;
            },
            this);
        highlight->setUnhighlightCallback(
            [](void* d, const SoPath*, const SoPathList&) {
                static_cast<HighlightScene*>(d)->unhighlights++;
                return 1;
            },
            this);
    }
    ~HighlightScene() { root->unref(); }
    // Translation and material must precede the cube to affect it, and the separator keeps them
    // from reaching the next cube. The group goes under the highlight node rather than the root,
    // which makes it a candidate for highlighting.
    SoCube* addCube(float x, const SbColor& color)
    {
        auto* sep = new SoSeparator;
        auto* move = new SoTranslation;
        move->translation.setValue(x, 0, 0);
        sep->addChild(move);
        auto* material = new SoMaterial;
        material->diffuseColor = color;
        sep->addChild(material);
        auto* cube = new SoCube;
        cube->width = cube->height = cube->depth = 1;
        sep->addChild(cube);
        highlight->addChild(sep);
        return cube;
    }
    // The search action owns the path it found and ends with this function, hence the copy. The
    // copy carries no reference yet, so the caller has to hold it; the result is null when the
    // node is not in the scene.
    SoPath* pathTo(SoNode* node)
    {
        SoSearchAction search;
        search.setNode(node);
        search.apply(root);
        return search.getPath() ? search.getPath()->copy() : nullptr;
    }
};

// The emissive grey of the highlight lifts the channels the material lacks.
bool isHighlighted(const SbColor& c) { return c[0] > 0.2f && c[1] > 0.2f && c[2] > 0.2f; }
// The plain tests want the other two channels below 0.1, while a highlighted pixel has all three
// above 0.2, so no pixel can pass as both.
bool isPlainRed(const SbColor& c) { return c[0] > 0.3f && c[1] < 0.1f && c[2] < 0.1f; }
bool isPlainGreen(const SbColor& c) { return c[1] > 0.3f && c[0] < 0.1f && c[2] < 0.1f; }

// A top-level shell with one render area showing the given scene. When the constructor returns,
// the first frame has been drawn and pending events are handled, so tests can read pixels at once.
struct Window2 {
    Widget shell;
    SoXtRenderArea* area;
    Window2(int x, int y, SoNode* scene)
    {
        shell = makeShell("highlightTest", x, y, 200, 200);
        area = new SoXtRenderArea(shell);
        area->setSize(SbVec2s(200, 200));
        area->setSceneGraph(scene);
        area->show();
        realize(shell);
        // Waiting for the first render is not enough: a redraw still queued would later count as a
        // normal redraw and wipe a highlight in the middle of a test.
        pumpUntil([&] { return area->getRenderCount() > 0; });
        pumpIdle();
    }
    ~Window2()
    {
        // The render area goes before the shell whose widgets it uses. Pumping afterwards lets the
        // pending X events of the destroyed widgets run out before the next test.
        delete area;
        XtDestroyWidget(shell);
        pumpIdle();
    }
    // Motion is sent to the GL window and crossings to its parent. Both are looked up on every
    // call, because the area can switch to another widget.
    Window win() const { return area->getNormalWindow(); }
    Window parentWindow() const { return XtWindow(XtParent(area->getNormalWidget())); }
};

// Crossings are sent by the tests; the highlight reacts as they arrive.
void cross(Window window, bool enter)
{
    sendCrossing(window, enter);
    pumpIdle();
}

struct LocateHighlightTest : ::testing::Test {
    static void SetUpTestSuite()
    {
        // Inventor has to be initialised before the type system can be asked. The class is
        // registered only if nothing has done so yet, since registration must happen once.
        initOnce();
        if (DgLocateHighlight::getClassTypeId() == SoType::badType())
            DgLocateHighlight::initClass();
    }
    void SetUp() override
    {
        // Enter and leave are sent by the tests; the real pointer stays away.
        Display* dpy = SoXt::getDisplay();
        // Position (5, 1000) on the root window is outside the test windows, which start at x 640
        // and y 420 and are at most 300 pixels wide and high.
        XWarpPointer(dpy, None, DefaultRootWindow(dpy), 0, 0, 0, 0, 5, 1000);
        XSync(dpy, False);
    }
    void move(const Window2& w, int x, int y)
    {
        // Pumping to idle means that the highlight has reacted by the time this returns, so tests
        // can check right away.
        sendMotion(w.win(), x, y);
        pumpIdle();
    }
};

} // namespace

TEST_F(LocateHighlightTest, RegistersUnderGroupAndSharesItsFieldData)
{
    SoType type = SoType::fromName("DgLocateHighlight");
    ASSERT_FALSE(type.isBad());
    EXPECT_EQ(type.getParent(), SoType::fromName("Group"));
    // Creating the node through its type checks that registration supplied a working constructor,
    // not just a name.
    auto* a = static_cast<DgLocateHighlight*>(type.createInstance());
    ASSERT_NE(a, nullptr);
    a->ref();
    auto* b = new DgLocateHighlight;
    b->ref();
    EXPECT_EQ(a->getTypeId(), DgLocateHighlight::getClassTypeId());
    const SoFieldContainer* fa = a;
    const SoFieldContainer* fb = b;
    // The field data belongs to the class, so two instances must return the same pointer. The next
    // line accepts null as meaning no fields.
    EXPECT_EQ(fa->getFieldData(), fb->getFieldData());
    EXPECT_EQ(fa->getFieldData() ? fa->getFieldData()->getNumFields() : 0, 0);
    EXPECT_TRUE(a->isOverride());
    a->unref();
    b->unref();
}

TEST_F(LocateHighlightTest, MotionHighlightsOnceAndMovingOffClears)
{
    HighlightScene scene;
    Window2 w(640, 420, scene.root);
    // Tracking begins with the first render: no crossing or motion has been sent yet, and the
    // window is already counted and its widget current.
    EXPECT_EQ(scene.highlight->getNumTrackedWindows(), 1);
    EXPECT_EQ(DgLocateHighlight::getCurrentWidget(), w.area->getNormalWidget());
    ASSERT_TRUE(isPlainRed(readPixel(w.win(), 50, 100)));

    // With 200 pixels for 4 units, x -1 falls on pixel (-1 + 2) * 50 = 50, the middle of the red
    // cube; likewise pixel 150 is the middle of the green one.
    move(w, 50, 100);
    EXPECT_EQ(scene.highlights, 1);
    EXPECT_EQ(scene.lastPicked, scene.red);
    EXPECT_TRUE(scene.highlight->isHighlighted());
    EXPECT_TRUE(isHighlighted(readPixel(w.win(), 50, 100)));
    EXPECT_TRUE(isPlainGreen(readPixel(w.win(), 150, 100)));

    // Within the same region: nothing is redrawn or reported again.
    unsigned long renders = w.area->getRenderCount();
    move(w, 60, 90);
    EXPECT_EQ(scene.highlights, 1);
    EXPECT_EQ(scene.unhighlights, 0);
    // The highlight is drawn straight into the window, so the area's own render count must not
    // move, neither here nor after the regions are cleared further down.
    EXPECT_EQ(w.area->getRenderCount(), renders);

    // Onto the other region: the first is repainted plainly.
    move(w, 150, 100);
    // Moving from one region to the other reports both the end of the old highlight and the start
    // of the new one.
    EXPECT_EQ(scene.unhighlights, 1);
    EXPECT_EQ(scene.highlights, 2);
    EXPECT_EQ(scene.lastPicked, scene.green);
    EXPECT_TRUE(isPlainRed(readPixel(w.win(), 50, 100)));
    EXPECT_TRUE(isHighlighted(readPixel(w.win(), 150, 100)));

    // Off every region.
    move(w, 100, 190);
    EXPECT_EQ(scene.unhighlights, 2);
    EXPECT_FALSE(scene.highlight->isHighlighted());
    EXPECT_TRUE(isPlainGreen(readPixel(w.win(), 150, 100)));
    EXPECT_EQ(w.area->getRenderCount(), renders);
}

TEST_F(LocateHighlightTest, TheCallbackDecidesWhatIsHighlightedAndWhetherTheEventIsHandled)
{
    // Whether a path is appended decides about the highlight, and the return value decides about
    // the event: with 1 the motion is handled and does not reach the node after the highlight.
    struct Case {
        bool append;
        int result;
        bool highlighted;
        bool seenAfter;
    } cases[] = {{false, 0, false, true}, {true, 0, true, true}, {true, 1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "append " << c.append << " result " << c.result);
        // Scene and window are new in each case, so the counters start at zero and no highlight
        // carries over.
        HighlightScene scene;
        scene.appendPath = c.append;
        scene.result = c.result;
        Window2 w(640, 420, scene.root);
        move(w, 50, 100);
        EXPECT_EQ(scene.highlights, 1);
        EXPECT_EQ(static_cast<bool>(scene.highlight->isHighlighted()), c.highlighted);
        EXPECT_EQ(isHighlighted(readPixel(w.win(), 50, 100)), c.highlighted);
        EXPECT_EQ(scene.motionsSeenAfter > 0, c.seenAfter);
        if (!c.highlighted) {
            // Nothing highlighted: the next motion tries again.
            move(w, 52, 100);
            EXPECT_EQ(scene.highlights, 2);
        }
    }
}

TEST_F(LocateHighlightTest, NormalRedrawForgetsTheHighlightOnce)
{
    HighlightScene scene;
    Window2 w(640, 420, scene.root);
    move(w, 50, 100);
    ASSERT_TRUE(scene.highlight->isHighlighted());
    // A direct render stands for any ordinary redraw. It paints the scene plainly, so the node has
    // to forget its highlight and report that once; the second render has nothing left to report.
    w.area->render();
    EXPECT_EQ(scene.unhighlights, 1);
    EXPECT_FALSE(scene.highlight->isHighlighted());
    EXPECT_TRUE(isPlainRed(readPixel(w.win(), 50, 100)));
    w.area->render();
    EXPECT_EQ(scene.unhighlights, 1);
    // The same region highlights again on the next motion.
    move(w, 51, 100);
    EXPECT_EQ(scene.highlights, 2);
    EXPECT_TRUE(isHighlighted(readPixel(w.win(), 50, 100)));
}

TEST_F(LocateHighlightTest, LeavingTheParentWindowRemovesTheHighlight)
{
    HighlightScene scene;
    Window2 w(640, 420, scene.root);
    move(w, 150, 100);
    ASSERT_TRUE(isHighlighted(readPixel(w.win(), 150, 100)));
    // The leave goes to the parent of the GL widget, which is the window whose crossings the
    // highlight watches.
    cross(w.parentWindow(), false);
    EXPECT_EQ(scene.unhighlights, 1);
    EXPECT_FALSE(scene.highlight->isHighlighted());
    EXPECT_TRUE(isPlainGreen(readPixel(w.win(), 150, 100)));
    // A second leave has nothing to remove.
    cross(w.parentWindow(), false);
    EXPECT_EQ(scene.unhighlights, 1);
}

TEST_F(LocateHighlightTest, ApplicationHighlightsPathsInARenderArea)
{
    HighlightScene scene;
    Window2 w(640, 420, scene.root);
    SoPathList paths;
    // The path arrives without a reference and the list takes one, so it stays valid for the call
    // and is freed with the list.
    paths.append(scene.pathTo(scene.green));
    scene.highlight->highlight(&paths, w.area);
    EXPECT_TRUE(scene.highlight->isHighlighted());
    EXPECT_TRUE(isHighlighted(readPixel(w.win(), 150, 100)));
    EXPECT_TRUE(isPlainRed(readPixel(w.win(), 50, 100)));
    // Highlighting by the application does not go through the callback, so nothing is counted
    // until the pointer picks something itself.
    EXPECT_EQ(scene.highlights, 0);

    // A pick elsewhere takes over without a crash and repaints the green one.
    move(w, 50, 100);
    EXPECT_EQ(scene.highlights, 1);
    EXPECT_TRUE(isPlainGreen(readPixel(w.win(), 150, 100)));
    EXPECT_TRUE(isHighlighted(readPixel(w.win(), 50, 100)));

    scene.highlight->unhighlight(w.area);
    EXPECT_FALSE(scene.highlight->isHighlighted());
    EXPECT_EQ(scene.highlight->getNumHighlightPaths(), 0);
    EXPECT_TRUE(isPlainRed(readPixel(w.win(), 50, 100)));
    // Leaving afterwards is harmless.
    cross(w.parentWindow(), false);
    move(w, 100, 190);
    // Still zero at the end: neither the pick that replaced the application's highlight nor the
    // explicit unhighlight calls the callback, and the leave and motion after them find nothing to
    // remove.
    EXPECT_EQ(scene.unhighlights, 0);
}

TEST_F(LocateHighlightTest, TwoWindowsDrawOnlyIntoTheOneUnderThePointer)
{
    HighlightScene scene;
    Window2 a(640, 420, scene.root);
    // The first window ends at x 840, so the two do not overlap and the pixels of both can be
    // read.
    Window2 b(860, 420, scene.root);
    EXPECT_EQ(scene.highlight->getNumTrackedWindows(), 2);
    // The enter makes this window's widget the current one; drawing follows the current widget,
    // not the window that rendered last.
    cross(b.parentWindow(), true);
    EXPECT_EQ(DgLocateHighlight::getCurrentWidget(), b.area->getNormalWidget());
    move(b, 50, 100);
    EXPECT_TRUE(isHighlighted(readPixel(b.win(), 50, 100)));
    EXPECT_TRUE(isPlainRed(readPixel(a.win(), 50, 100)));
    cross(b.parentWindow(), false);
    // Leaving repaints the highlighted window plainly before the other one is entered.
    EXPECT_TRUE(isPlainRed(readPixel(b.win(), 50, 100)));

    cross(a.parentWindow(), true);
    EXPECT_EQ(DgLocateHighlight::getCurrentWidget(), a.area->getNormalWidget());
    move(a, 150, 100);
    EXPECT_TRUE(isHighlighted(readPixel(a.win(), 150, 100)));
    EXPECT_TRUE(isPlainGreen(readPixel(b.win(), 150, 100)));
}

TEST_F(LocateHighlightTest, SingleBufferedWidgetIsTrackedAndDrawnInto)
{
    HighlightScene scene;
    Window2 w(640, 420, scene.root);
    w.area->setDoubleBuffer(FALSE);
    unsigned long renders = w.area->getRenderCount();
    // Switching the buffering brings in another widget, which has to render once before it is
    // tracked.
    ASSERT_TRUE(pumpUntil([&] { return w.area->getRenderCount() > renders; }));
    ASSERT_TRUE(pumpIdle());
    // One area, but two tracked widgets: the single-buffered one is counted beside the
    // double-buffered one. It becomes current only with the enter below.
    EXPECT_EQ(scene.highlight->getNumTrackedWindows(), 2);
    cross(w.parentWindow(), true);
    EXPECT_EQ(DgLocateHighlight::getCurrentWidget(), w.area->getSingleBufferWidget());
    move(w, 50, 100);
    EXPECT_TRUE(isHighlighted(readPixel(w.win(), 50, 100)));
}

TEST_F(LocateHighlightTest, DestroyingATrackedWidgetStopsTrackingIt)
{
    HighlightScene scene;
    auto a = std::make_unique<Window2>(640, 420, scene.root);
    {
        // The inner scope ends this window's life while the other one keeps showing the same
        // scene.
        Window2 b(860, 420, scene.root);
        cross(b.parentWindow(), true);
        EXPECT_EQ(scene.highlight->getNumTrackedWindows(), 2);
        EXPECT_EQ(DgLocateHighlight::getCurrentWidget(), b.area->getNormalWidget());
    }
    EXPECT_EQ(scene.highlight->getNumTrackedWindows(), 1);
    // The current widget becomes null rather than falling back to the surviving window.
    EXPECT_EQ(DgLocateHighlight::getCurrentWidget(), nullptr);
    // No current widget: motion highlights nothing until the pointer enters.
    move(*a, 50, 100);
    EXPECT_EQ(scene.highlights, 0);
    cross(a->parentWindow(), true);
    move(*a, 50, 100);
    EXPECT_EQ(scene.highlights, 1);
    EXPECT_TRUE(isHighlighted(readPixel(a->win(), 50, 100)));
}

TEST_F(LocateHighlightTest, RealPointerEnteringMovingAndLeavingTheWindow)
{
    HighlightScene scene;
    Window2 w(640, 420, scene.root);
    Display* dpy = SoXt::getDisplay();
    // Into the red cube: the parent sees the enter, the GL window the motion.
    XWarpPointer(dpy, None, w.win(), 0, 0, 0, 0, 50, 100);
    XSync(dpy, False);
    // These events come from the X server rather than from the test, so their arrival has to be
    // awaited; pumping to idle then shows that the callback ran once and not again.
    ASSERT_TRUE(pumpUntil([&] { return scene.highlights > 0; }));
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(scene.highlights, 1);
    EXPECT_EQ(DgLocateHighlight::getCurrentWidget(), w.area->getNormalWidget());
    EXPECT_TRUE(isHighlighted(readPixel(w.win(), 50, 100)));
    // Out of the window altogether: the leave removes the highlight.
    XWarpPointer(dpy, None, DefaultRootWindow(dpy), 0, 0, 0, 0, 5, 1000);
    XSync(dpy, False);
    ASSERT_TRUE(pumpUntil([&] { return scene.unhighlights > 0; }));
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(scene.unhighlights, 1);
    EXPECT_TRUE(isPlainRed(readPixel(w.win(), 50, 100)));
}

TEST_F(LocateHighlightTest, ASceneDroppedFromTheRenderAreaIsReleasedThoughHighlighted)
{
    // The remembered pick path and the highlighted paths run from the scene's
    // root through the highlight node itself.
    auto* scene = new HighlightScene;
    // The flags are declared before the sensors, so they are still there whenever a delete
    // callback writes to them.
    bool rootDeleted = false, highlightDeleted = false;
    SoNodeSensor rootWatch, highlightWatch;
    auto onDelete = [](void* flag, SoSensor*) { *static_cast<bool*>(flag) = true; };
    rootWatch.setDeleteCallback(onDelete, &rootDeleted);
    rootWatch.attach(scene->root);
    highlightWatch.setDeleteCallback(onDelete, &highlightDeleted);
    highlightWatch.attach(scene->highlight);
    Window2 w(640, 420, scene->root);
    move(w, 50, 100);
    ASSERT_TRUE(scene->highlight->isHighlighted());
    // The area gives up its reference here and the scene's own goes with the delete. If the node
    // still held its pick path or highlighted paths, they would keep the root alive and neither
    // sensor would fire.
    w.area->setSceneGraph(nullptr);
    delete scene;  // the application's own reference
    EXPECT_TRUE(rootDeleted);
    EXPECT_TRUE(highlightDeleted);
    // The window is still there, so its widget stays current although the node that highlighted in
    // it is gone.
    EXPECT_EQ(DgLocateHighlight::getCurrentWidget(), w.area->getNormalWidget());
    // The area goes on without it.
    ASSERT_TRUE(pumpIdle());
    // There is nothing to compare afterwards; the motion just has to pass through an area without
    // a scene.
    move(w, 52, 100);
}

TEST_F(LocateHighlightTest, HighlightInARenderAreaWithoutAWindowIsABrokenPrecondition)
{
    // In this style googletest runs the test again from the start in a new process, instead of
    // continuing in a fork that would share the open X connection.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The shell is never realized, so the area has no window and the highlight finds no tracked
    // entry for it, which trips the assertion on the index.
    EXPECT_DEATH(
        {
            HighlightScene scene;
            Widget shell = makeShell("unrealized", 0, 0, 50, 50);
            SoXtRenderArea area(shell);
            SoPathList paths;
            scene.highlight->highlight(&paths, &area);
        },
        "Assertion failed: index >= 0");
}

TEST_F(LocateHighlightTest, WorksInsideAnExaminerViewerInPickMode)
{
    // As the map viewer uses it: the scene under the highlight node in an
    // examiner viewer with decoration, viewing off.
    HighlightScene scene;
    scene.root->removeChild(0); // the viewer brings its camera and head light
    Widget shell = makeShell("highlightViewer", 640, 420, 300, 300);
    auto* viewer = new SoXtExaminerViewer(shell, "highlightExaminer", TRUE,
                                          SoXtFullViewer::BUILD_DECORATION, SoXtViewer::BROWSER);
    viewer->setSize(SbVec2s(300, 300));
    viewer->setSceneGraph(scene.root);
    viewer->setDrawToFrontBufferEnable(FALSE);
    // With viewing off the viewer hands events to the scene; with it on, as at the end of the
    // test, it keeps them for moving the camera.
    viewer->setViewing(FALSE);
    viewer->show();
    realize(shell);
    ASSERT_TRUE(pumpUntil([&] { return viewer->getRenderCount() > 0; }));
    ASSERT_TRUE(pumpIdle());
    Window win = viewer->getNormalWindow();
    // The decoration takes part of the 300 x 300 pixels, so the size of the GL window has to be
    // asked for.
    SbVec2s size = viewer->getGlxSize();
    // Find a pixel of the red cube on the middle row.
    int redX = -1;
    // The viewer's own camera decides where the cube appears, so the row is scanned from the left
    // in steps of 3 up to the first plain red pixel. That one is near the cube's left edge, and
    // the motion goes 3 pixels further to be well inside.
    for (int x = 0; x < size[0] && redX < 0; x += 3)
        if (isPlainRed(readPixel(win, x, size[1] / 2)))
            redX = x;
    ASSERT_GE(redX, 0);
    sendMotion(win, redX + 3, size[1] / 2);
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(scene.highlights, 1);
    EXPECT_EQ(scene.lastPicked, scene.red);
    EXPECT_TRUE(isHighlighted(readPixel(win, redX + 3, size[1] / 2)));
    // Viewing on: motion turns the camera, the scene sees no motion.
    viewer->setViewing(TRUE);
    sendMotion(win, redX + 4, size[1] / 2);
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(scene.highlights, 1);
    // The viewer is deleted ahead of the shell it was built in, as with the render area above.
    delete viewer;
    XtDestroyWidget(shell);
    pumpIdle();
}

