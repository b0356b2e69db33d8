// The examiner viewer in a Motif window: draws its scene, moves the camera
// by drags (rotate, pan, dolly), view all, seek, draw styles, viewing mode,
// decoration, the help button and its widget path, and trim areas that take
// a component.
#include <gtest/gtest.h>

#include "tests/platform/soxt/SoXtTestSupport.h"

#include <Inventor/SoPickedPoint.h>
#include <Inventor/Xt/SoXt.h>
#include <Inventor/Xt/viewers/SoXtExaminerViewer.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoColorIndex.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoText2.h>
#include <X11/StringDefs.h>
#include <X11/keysym.h>
#include <Xm/Form.h>
#include <Xm/PushB.h>
#include <Xm/Scale.h>

#include <cstring>

using namespace soxttest;

namespace {

// Both colours sit at the extremes of the channels, so a probed pixel belongs clearly to the cube
// or to the empty background.
const SbColor kRed(1, 0, 0), kBlack(0, 0, 0);

// Each test gets its own shell, viewer and scene, built in SetUp and taken down in TearDown. The
// scene is one red unlit cube of the default size 2 at the origin, so a red centre pixel means the
// camera still sees it and a black one means it doesn't, or that its faces are not filled.
struct ExaminerTest : ::testing::Test {
    Widget shell = nullptr;
    SoXtExaminerViewer* viewer = nullptr;
    SoSeparator* root = nullptr;
    SoCube* cube = nullptr;
    SoEventCallback* events = nullptr;
    // Presses of button 1 that got past the viewer into the scene graph. The callback in SetUp
    // counts them through a pointer to this member.
    int scenePresses = 0;

    void SetUp() override
    {
        shell = makeShell("examinerTest", 60, 300, 400, 400);
        viewer = new SoXtExaminerViewer(shell, "testExaminerViewer", TRUE,
                                        SoXtFullViewer::BUILD_DECORATION, SoXtViewer::BROWSER);
        // DecorationOffGivesTheRenderAreaTheWholeWindow compares against this size, so the two
        // must change together.
        viewer->setSize(SbVec2s(400, 400));
        // With animation on, a drag released in motion could leave the camera spinning, and tests
        // that compare the camera after a drag would then read a moving value. The flick test
        // turns it on for itself.
        viewer->setAnimationEnabled(FALSE);
        root = new SoSeparator;
        // The fixture's own reference keeps the graph alive while tests put another scene in the
        // viewer or wrap this one in a selection.
        root->ref();
        events = new SoEventCallback;
        events->addEventCallback(SoMouseButtonEvent::getClassTypeId(),
                                 [](void* data, SoEventCallback* cb) {
                                     // Releases and other buttons are filtered out here. The event
                                     // is not marked as handled, so counting it doesn't stop its
                                     // traversal.
                                     if (SO_MOUSE_PRESS_EVENT(cb->getEvent(), BUTTON1))
                                         ++*static_cast<int*>(data);
                                 },
                                 &scenePresses);
        root->addChild(events);
        auto* model = new SoLightModel;
        // Unlit drawing gives the cube exactly its base colour, whatever light shines on it and
        // however a test turns the camera. Pixel checks can then compare with plain red.
        model->model = SoLightModel::BASE_COLOR;
        root->addChild(model);
        auto* color = new SoBaseColor;
        color->rgb.setValue(kRed);
        root->addChild(color);
        cube = new SoCube;
        root->addChild(cube);
        viewer->setSceneGraph(root);
        viewer->show();
        realize(shell);
        // Tests derive their pixel positions from the GL size, so a first render alone is not
        // enough: with a width of 0 every position would collapse to the corner. A fatal failure
        // here makes gtest skip the test body, while TearDown still runs.
        ASSERT_TRUE(pumpUntil([&] { return viewer->getRenderCount() > 0 && viewer->getGlxSize()[0] > 0; }));
        ASSERT_TRUE(pumpIdle());
    }
    void TearDown() override
    {
        // The viewer goes before the shell that holds its widgets, and the scene is released in
        // between. The last pump lets the events of the destruction pass before the next test
        // opens its shell.
        delete viewer;
        root->unref();
        XtDestroyWidget(shell);
        pumpIdle();
    }
    // Asked of the viewer at each call rather than stored, because a change of buffering can put
    // another window in its place.
    Window win() { return viewer->getNormalWindow(); }
    SbVec2s size() { return viewer->getGlxSize(); }
    // Halves the GL size, not the 400 by 400 of the whole viewer, since the decoration takes part
    // of that.
    SbColor centre() { return readPixel(win(), size()[0] / 2, size()[1] / 2); }
    // Waits for the redraws that a change schedules.
    void settle() { ASSERT_TRUE(pumpIdle()); }
};

// Counts managed and unmanaged children alike, so a widget that is merely hidden still counts.
int childCount(Widget w)
{
    // Xt writes the value through the pointer in the resource's own type, so this has to be a
    // Cardinal and not an int. It stays 0 if the widget has no such resource.
    Cardinal n = 0;
    XtVaGetValues(w, XtNnumChildren, &n, nullptr);
    return static_cast<int>(n);
}

// Gives the child at a position in creation order as Xt lists it, or null when the position is
// past the end. The widget itself must not be null, so a nested call relies on the inner position
// being there.
Widget child(Widget w, int i)
{
    // Xt hands out a pointer to the parent's own array: it must not be freed, and it may go stale
    // once children are added or removed.
    WidgetList list = nullptr;
    Cardinal n = 0;
    XtVaGetValues(w, XtNchildren, &list, XtNnumChildren, &n, nullptr);
    return i < static_cast<int>(n) ? list[i] : nullptr;
}

} // namespace

TEST_F(ExaminerTest, DrawsItsSceneAndHasTheDecorationWidgetPath)
{
    EXPECT_NE(viewer->getCamera(), nullptr);
    EXPECT_TRUE(near(centre(), kRed));
    // A pixel close to the corner lies outside the cube and shows the background.
    EXPECT_TRUE(near(readPixel(win(), 3, 3), kBlack));

    // The widget path to the help button that applications rely on.
    Widget base = viewer->getWidget();
    // Positions and counts are both fixed here because other tests, like applications, reach the
    // buttons by number: 3, then 1, then 2 is the help button and 3, 1, 7 the camera button. One
    // widget created earlier in any of these parents would shift the path.
    ASSERT_EQ(childCount(base), 4);
    Widget rightTrim = child(base, 3);
    EXPECT_STREQ(XtName(rightTrim), "rightTrimForm");
    ASSERT_EQ(childCount(rightTrim), 2);
    Widget buttons = child(rightTrim, 1);
    EXPECT_STREQ(XtName(buttons), "buttonForm");
    ASSERT_EQ(childCount(buttons), 8);
    EXPECT_STREQ(XtName(child(buttons, 2)), "help");
    EXPECT_TRUE(XtIsSubclass(child(buttons, 2), xmPushButtonWidgetClass));
}

TEST_F(ExaminerTest, TrimAreaTakesAComponentAndTheCountsStillHold)
{
    // A component: a form holding a vertical scale, as a height slider is.
    Widget parent = viewer->getAppPushButtonParent();
    ASSERT_NE(parent, nullptr);
    // Created unmanaged, filled with its scale and managed last, so that the parent lays the form
    // out once with its contents known.
    Widget form = XtVaCreateWidget("heightAdjustControl", xmFormWidgetClass, parent, nullptr);
    Widget scale = XtVaCreateManagedWidget("scale", xmScaleWidgetClass, form, XmNorientation,
                                           XmVERTICAL, XmNheight, 120, XmNtopAttachment,
                                           XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                                           nullptr);
    XtManageChild(form);
    ASSERT_TRUE(pumpIdle());
    XWindowAttributes attrs;
    // The scale has an X window once it is realized, which the pump above has given time for.
    // IsViewable also demands that every ancestor is mapped, so a form left unmanaged would fail
    // the next check.
    ASSERT_TRUE(XGetWindowAttributes(SoXt::getDisplay(), XtWindow(scale), &attrs));
    EXPECT_EQ(attrs.map_state, IsViewable);
    // Leaves 20 pixels of slack below the 120 asked for, as the layout may trim the height a
    // little, yet catches a scale squeezed flat.
    EXPECT_GE(attrs.height, 100);

    Widget base = viewer->getWidget();
    // The new form must hang under none of the three widgets counted here: as a direct child of
    // one, it would raise that count and could shift the path to the help button.
    EXPECT_EQ(childCount(base), 4);
    EXPECT_EQ(childCount(child(base, 3)), 2);
    EXPECT_EQ(childCount(child(child(base, 3), 1)), 8);
    // The scene is still drawn beside it.
    EXPECT_TRUE(near(centre(), kRed));
}

TEST_F(ExaminerTest, HelpButtonCallbackCanBeReplaced)
{
    Widget help = child(child(child(viewer->getWidget(), 3), 1), 2);
    ASSERT_NE(help, nullptr);
    // The viewer has installed a callback of its own. Without this check the removal below would
    // prove nothing.
    EXPECT_EQ(XtHasCallbacks(help, XmNactivateCallback), XtCallbackHasSome);
    // Clears the viewer's callback first, so that the activation reaches the replacement alone, as
    // an application with its own help would want.
    XtRemoveAllCallbacks(help, XmNactivateCallback);
    int calls = 0;
    XtAddCallback(help, XmNactivateCallback,
                  [](Widget, XtPointer data, XtPointer) { ++*static_cast<int*>(data); }, &calls);
    activate(help);
    EXPECT_EQ(calls, 1);
}

TEST_F(ExaminerTest, DefaultHelpButtonOpensTheHelpCard)
{
    Widget help = child(child(child(viewer->getWidget(), 3), 1), 2);
    activate(help);
    Widget card = nullptr;
    // The lookup runs again on each turn of the loop until the card exists, and the assignment
    // inside the condition keeps the widget for the next wait. The asterisk matches the name at
    // any depth below the base widget.
    ASSERT_TRUE(pumpUntil([&] { return (card = XtNameToWidget(viewer->getWidget(), "*viewerHelp")); }));
    // Existing is not yet showing: the card counts as open once it is managed.
    EXPECT_TRUE(pumpUntil([&] { return XtIsManaged(card); }));
}

TEST_F(ExaminerTest, DragWithButtonOneRotatesTheCamera)
{
    SbRotation before = viewer->getCamera()->orientation.getValue();
    // The cube is centred on the origin, so the length of this position is the camera's distance
    // from it.
    SbVec3f focal = viewer->getCamera()->position.getValue();
    // A purely horizontal drag over a quarter of the width, for which pi / 4 or 45 degrees is
    // expected. A 360 pixel wide area, for example, would see a drag from 180 to 270.
    drag(win(), 1, size()[0] / 2, size()[1] / 2, size()[0] / 2 + size()[0] / 4, size()[1] / 2);
    settle();
    SbRotation after = viewer->getCamera()->orientation.getValue();
    SbVec3f axis;
    float angle = 0;
    (before.inverse() * after).getValue(axis, angle);
    // A quarter window to the right turns the scene a quarter turn about the up axis.
    EXPECT_NEAR(angle, M_PI / 4, 0.05);
    // The same turn can be written about +y or about -y with the angle's sign swapped, so the
    // direction of the axis is left open.
    EXPECT_NEAR(std::fabs(axis[1]), 1.0, 0.01);
    // The camera turned about the focal point: same distance from the cube.
    EXPECT_NEAR(viewer->getCamera()->position.getValue().length(), focal.length(), 1e-3);
    EXPECT_TRUE(near(centre(), kRed));
    // The release ended the interaction, and with animation off no spin follows it.
    EXPECT_FALSE(viewer->isInteractive());
}

TEST_F(ExaminerTest, DragWithButtonTwoPansAndCtrlButtonTwoDollies)
{
    int w = size()[0], h = size()[1];
    // Pan the cube to the right by a quarter window: its old left edge area
    // right of centre is now covered, the left of the window is empty.
    drag(win(), 2, w / 2, h / 2, w / 2 + w / 4, h / 2);
    settle();
    EXPECT_TRUE(near(readPixel(win(), w / 2 + w / 4, h / 2), kRed));
    EXPECT_TRUE(near(readPixel(win(), w / 8, h / 2), kBlack));

    float focal = viewer->getCamera()->focalDistance.getValue();
    // X counts y downwards, so h / 2 - 50 is a drag up the window. Control turns the same button
    // from panning to dollying.
    drag(win(), 2, w / 2, h / 2, w / 2, h / 2 - 50, 8, ControlMask);
    settle();
    // The dolly has to be a marked one: from a focal distance of 5 it must end below 4.
    EXPECT_LT(viewer->getCamera()->focalDistance.getValue(), focal * 0.8f);
}

TEST_F(ExaminerTest, ViewAllBringsTheSceneBack)
{
    SoCamera* camera = viewer->getCamera();
    // Far enough to the side that the cube leaves the view, which the black centre confirms before
    // viewAll is tried.
    camera->position.setValue(100, 0, 5);
    settle();
    EXPECT_TRUE(near(centre(), kBlack));
    viewer->viewAll();
    settle();
    EXPECT_TRUE(near(centre(), kRed));
    // Home is where the viewer started.
    camera->position.setValue(100, 0, 5);
    viewer->resetToHomePosition();
    settle();
    EXPECT_TRUE(near(centre(), kRed));
}

TEST_F(ExaminerTest, SeekTurnsTowardsThePickedPoint)
{
    // A seek time of 0 makes the camera jump, so its final place can be read as soon as the loop
    // is idle. The animated case has its own test.
    viewer->setSeekTime(0);
    int w = size()[0], h = size()[1];
    SoCamera* camera = viewer->getCamera();
    float focal = camera->focalDistance.getValue();

    // A seek at empty space changes nothing and ends seek mode.
    SbVec3f position = camera->position.getValue();
    viewer->setSeekMode(TRUE);
    // Two pixels from the corner there is only background, so the pick finds no point to seek to.
    sendButton(win(), 1, true, 2, 2);
    ASSERT_TRUE(pumpIdle());
    // Exact equality is right here: a seek that misses must not write to the camera at all, not
    // even a nearly equal position.
    EXPECT_EQ(camera->position.getValue(), position);
    EXPECT_FALSE(viewer->isSeekMode());

    // A point on the cube right of centre becomes the centre of the view.
    int px = w / 2 + w / 10;
    viewer->setSeekMode(TRUE);
    sendButton(win(), 1, true, px, h / 2);
    sendButton(win(), 1, false, px, h / 2);
    settle();
    EXPECT_FALSE(viewer->isSeekMode());
    EXPECT_LT(camera->focalDistance.getValue(), focal);
    SbVec3f dir;
    // A camera without rotation looks along -z. Turning that vector by the orientation gives the
    // direction of view, and a positive x means the camera now looks to the right, where the
    // picked point was.
    camera->orientation.getValue().multVec(SbVec3f(0, 0, -1), dir);
    EXPECT_GT(dir[0], 0.01f);
    EXPECT_TRUE(near(centre(), kRed));

}

TEST_F(ExaminerTest, StillAndInteractiveDrawStyles)
{
    // The still style applies while nothing moves, so it shows without any input.
    viewer->setDrawStyle(SoXtViewer::STILL, SoXtViewer::VIEW_LINE);
    settle();
    EXPECT_EQ(viewer->getDrawStyle(SoXtViewer::STILL), SoXtViewer::VIEW_LINE);
    // Wire frame: the inside of the face is empty.
    EXPECT_TRUE(near(centre(), kBlack));
    viewer->setDrawStyle(SoXtViewer::STILL, SoXtViewer::VIEW_AS_IS);
    settle();
    EXPECT_TRUE(near(centre(), kRed));

    // Takes effect during an interaction only. The still style stays as-is, which lets the pixel
    // at the centre tell which of the two is in use.
    viewer->setDrawStyle(SoXtViewer::INTERACTIVE, SoXtViewer::VIEW_POINT);
    int starts = 0, finishes = 0;
    viewer->addStartCallback([](void* d, SoXtViewer*) { ++*static_cast<int*>(d); }, &starts);
    viewer->addFinishCallback([](void* d, SoXtViewer*) { ++*static_cast<int*>(d); }, &finishes);
    int w = size()[0], h = size()[1];
    sendButton(win(), 2, true, w / 2, h / 2);
    // One pixel of movement is enough to pan while leaving the cube over the centre. The black
    // read below therefore comes from drawing points, not from the cube having moved away.
    sendMotion(win(), w / 2 + 1, h / 2, Button2Mask);
    settle();
    // Read with the button still down. The release that follows must bring the filled cube back.
    EXPECT_TRUE(viewer->isInteractive());
    EXPECT_TRUE(near(centre(), kBlack));
    sendButton(win(), 2, false, w / 2 + 1, h / 2, Button2Mask);
    settle();
    EXPECT_FALSE(viewer->isInteractive());
    EXPECT_TRUE(near(centre(), kRed));
    // A whole drag, however many motions it has, reports one start and one finish.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(finishes, 1);
}

TEST_F(ExaminerTest, ViewingOffSendsEventsToTheScene)
{
    int w = size()[0], h = size()[1];
    ASSERT_TRUE(viewer->isViewing());
    sendButton(win(), 1, true, w / 2, h / 2);
    sendButton(win(), 1, false, w / 2, h / 2);
    ASSERT_TRUE(pumpIdle());
    // While viewing, the click belongs to the viewer and must not reach the scene.
    EXPECT_EQ(scenePresses, 0);

    viewer->setViewing(FALSE);
    SbRotation before = viewer->getCamera()->orientation.getValue();
    // The same kind of drag that rotates the camera in viewing mode. Now its press goes to the
    // scene and the orientation must stay exactly equal.
    drag(win(), 1, w / 2, h / 2, w / 2 + 60, h / 2);
    EXPECT_EQ(scenePresses, 1);
    EXPECT_TRUE(viewer->getCamera()->orientation.getValue() == before);

    // Esc switches viewing back on.
    sendKey(win(), XK_Escape);
    EXPECT_TRUE(pumpUntil([&] { return viewer->isViewing(); }));
}

TEST_F(ExaminerTest, DecorationOffGivesTheRenderAreaTheWholeWindow)
{
    SbVec2s decorated = size();
    viewer->setDecoration(FALSE);
    ASSERT_TRUE(pumpUntil([&] { return size()[0] > decorated[0]; }));
    EXPECT_FALSE(viewer->isDecoration());
    // The full size given in SetUp: nothing is left over for trim on either axis.
    EXPECT_EQ(size(), SbVec2s(400, 400));
    // The trims are put out of sight but not destroyed, so the path by position keeps working with
    // the decoration off.
    EXPECT_EQ(childCount(viewer->getWidget()), 4);
    settle();
    EXPECT_TRUE(near(centre(), kRed));
    viewer->setDecoration(TRUE);
    ASSERT_TRUE(pumpUntil([&] { return size() == decorated; }));
}

TEST_F(ExaminerTest, FlickKeepsSpinningUntilStopped)
{
    viewer->setAnimationEnabled(TRUE);
    int w = size()[0], h = size()[1];
    sendButton(win(), 1, true, w / 2, h / 2);
    ASSERT_TRUE(pumpIdle());
    // The loop is pumped after each motion so that the viewer handles them one by one. Four steps
    // of 10 pixels end at w / 2 + 40, which is also where the button is released.
    for (int i = 1; i <= 4; i++) {
        sendMotion(win(), w / 2 + 10 * i, h / 2, Button1Mask);
        ASSERT_TRUE(pumpIdle());
    }
    // Released 10 ms (in event time) after moving: a flick.
    sendButton(win(), 1, false, w / 2 + 40, h / 2, Button1Mask);
    ASSERT_TRUE(pumpIdle());
    ASSERT_TRUE(viewer->isAnimating());
    // A spin counts as an interaction although no button is down any more.
    EXPECT_TRUE(viewer->isInteractive());
    SbRotation a = viewer->getCamera()->orientation.getValue();
    // No input is sent from here on, so a changed orientation can come from the spin alone.
    EXPECT_TRUE(pumpUntil([&] { return !(viewer->getCamera()->orientation.getValue() == a); }));
    viewer->stopAnimating();
    EXPECT_FALSE(viewer->isAnimating());
    EXPECT_FALSE(viewer->isInteractive());
    // Nothing is left to turn the camera: the loop falls quiet.
    SbRotation b = viewer->getCamera()->orientation.getValue();
    EXPECT_TRUE(pumpUntil([] { return !SoXt::isSensorTimeOutArmed(); }));
    EXPECT_TRUE(viewer->getCamera()->orientation.getValue() == b);

    // Held still before the release (by the server's clock): no flick,
    // however late the client gets to the events.
    drag(win(), 1, w / 2, h / 2, w / 2 + 40, h / 2);
    EXPECT_FALSE(viewer->isAnimating());
    EXPECT_FALSE(viewer->isInteractive());
}

TEST_F(ExaminerTest, AnimatedSeekArrivesAndEndsTheInteraction)
{
    viewer->setSeekTime(0.2f);
    int w = size()[0], h = size()[1];
    float focal = viewer->getCamera()->focalDistance.getValue();
    // Seen as the seek starts, however long the machine takes to get there.
    struct Seen {
        bool seekingAtStart = false;
        int finishes = 0;
    } seen;
    viewer->addStartCallback(
        [](void* d, SoXtViewer* v) { static_cast<Seen*>(d)->seekingAtStart = v->isSeekMode(); }, &seen);
    viewer->addFinishCallback([](void* d, SoXtViewer*) { static_cast<Seen*>(d)->finishes++; }, &seen);
    viewer->setSeekMode(TRUE);
    // The press alone begins the seek. No release is needed.
    sendButton(win(), 1, true, w / 2, h / 2);
    ASSERT_TRUE(pumpUntil([&] { return !viewer->isSeekMode(); }));
    EXPECT_TRUE(seen.seekingAtStart);
    EXPECT_EQ(seen.finishes, 1);
    EXPECT_FALSE(viewer->isInteractive());
    // Half way to the picked point on the front face (one unit before the centre).
    EXPECT_NEAR(viewer->getCamera()->focalDistance.getValue(), (focal - 1.f) * 0.5f, 0.05f);
}

namespace {
// A render action of the application's own, counting the scenes it draws.
struct CountingRenderAction : SoGLRenderAction {
    int applied = 0;
    // The 1 by 1 viewport is a mere start value. The test checks that the viewer puts its own size
    // in its place.
    CountingRenderAction() : SoGLRenderAction(SbViewportRegion(1, 1)) {}
    // Counts, then leaves the drawing to the base class. Applying the action to a path or a path
    // list goes through other overloads and is not counted.
    void apply(SoNode* node) override
    {
        applied++;
        SoGLRenderAction::apply(node);
    }
    using SoGLRenderAction::apply;
};
} // namespace

TEST_F(ExaminerTest, UsesTheApplicationsRenderActionAndRedrawsOnSelection)
{
    auto* selection = new SoSelection;
    selection->ref();
    // The fixture's root becomes a child, so cube lies below the selection and can be selected
    // through it.
    selection->addChild(root);
    viewer->setSceneGraph(selection);
    auto* action = new CountingRenderAction;
    viewer->setGLRenderAction(action);
    viewer->redrawOnSelectionChange(selection);
    settle();
    EXPECT_EQ(viewer->getGLRenderAction(), action);
    EXPECT_GT(action->applied, 0);
    // Drawn through the application's action, in the viewer's viewport.
    EXPECT_EQ(action->getViewportRegion().getWindowSize(), size());
    EXPECT_TRUE(near(centre(), kRed));

    int before = action->applied;
    // Selecting changes no field of the cube, so the further render has to come from the selection
    // watch set up above.
    selection->select(cube);
    settle();
    EXPECT_GT(action->applied, before);

    // Undone step by step: the viewer first stops watching the selection and gets the old scene
    // back, and only then does the test drop its reference.
    viewer->redrawOnSelectionChange(nullptr);
    viewer->setSceneGraph(root);
    selection->unref();
    // The action belongs to the test. The viewer must have let go of it before the delete below,
    // or its next redraw would use a dead object.
    viewer->setGLRenderAction(nullptr);
    EXPECT_NE(viewer->getGLRenderAction(), action);
    delete action;
    settle();
    EXPECT_TRUE(near(centre(), kRed));
}

TEST_F(ExaminerTest, OverlayTextInColourIndexOneIsDrawnWhiteOverTheScene)
{
    // The map viewer's in-scene message: orthographic camera, colour index 1,
    // a text line near the top, over a white overlay colour map.
    auto* overlay = new SoSeparator;
    auto* camera = frontCamera(10);
    camera->nearDistance = 1;
    camera->farDistance = 10;
    overlay->addChild(camera);
    auto* index = new SoColorIndex;
    index->index = 1;
    overlay->addChild(index);
    auto* move = new SoTranslation;
    move->translation.setValue(0, 0, 0);
    overlay->addChild(move);
    auto* font = new SoFont;
    font->name = "Helvetica";
    font->size = 14;
    overlay->addChild(font);
    auto* text = new SoText2;
    text->string = "MMMMMMMM";
    text->justification = SoText2::CENTER;
    overlay->addChild(text);
    const SbColor white(1, 1, 1);
    // One entry starting at index 1, which is the index the text is drawn in.
    viewer->setOverlayColorMap(1, 1, &white);
    viewer->setOverlaySceneGraph(overlay);
    settle();
    // The text sits over the red cube in the middle of the window.
    int w = size()[0], h = size()[1];
    // The baseline runs through the middle of the window, so most of the 80 by 18 box lies above
    // it. Glyph shapes differ between fonts, hence a count of more than 20 among its 1440 pixels
    // instead of fixed positions.
    EXPECT_GT(countPixels(win(), w / 2 - 40, h / 2 - 14, 80, 18, white), 20);
    viewer->setOverlaySceneGraph(nullptr);
    settle();
    EXPECT_TRUE(near(centre(), kRed));
}

TEST_F(ExaminerTest, PopupMenuItemsActOnTheViewer)
{
    viewer->setPopupMenuEnabled(TRUE);
    // The dot asks for a direct child of popupMenu, while the asterisk finds the menu at any
    // depth.
    Widget viewing = XtNameToWidget(viewer->getWidget(), "*popupMenu.Viewing");
    Widget decoration = XtNameToWidget(viewer->getWidget(), "*popupMenu.Decoration");
    ASSERT_NE(viewing, nullptr);
    ASSERT_NE(decoration, nullptr);
    // The states are checked without a pump in between, so the item must have acted by the time
    // activate returns.
    activate(viewing);
    EXPECT_FALSE(viewer->isViewing());
    activate(viewing);
    EXPECT_TRUE(viewer->isViewing());
    activate(decoration);
    EXPECT_FALSE(viewer->isDecoration());
    // The pop-up is no child of the base form: the counts hold.
    EXPECT_EQ(childCount(viewer->getWidget()), 4);
}

TEST_F(ExaminerTest, ThumbWheelsTurnAndDollyTheCamera)
{
    Widget bottomTrim = viewer->getBottomTrimForm();
    Widget rightTrim = viewer->getRightTrimForm();
    // Without an asterisk the name has to be that of a direct child of the trim form.
    Widget bottomWheel = XtNameToWidget(bottomTrim, "bottomWheel");
    Widget rightWheel = XtNameToWidget(rightTrim, "rightWheel");
    ASSERT_NE(bottomWheel, nullptr);
    ASSERT_NE(rightWheel, nullptr);
    SbRotation before = viewer->getCamera()->orientation.getValue();
    // The events go to the wheel's own window, so the coordinates count from the wheel's corner.
    drag(XtWindow(bottomWheel), 1, 10, 9, 60, 9);
    settle();
    SbVec3f axis;
    float angle = 0;
    (before.inverse() * viewer->getCamera()->orientation.getValue()).getValue(axis, angle);
    EXPECT_NEAR(angle, 1.0, 0.05); // 50 pixels at 0.02 radians each
    EXPECT_NEAR(std::fabs(axis[1]), 1.0, 0.01);
    EXPECT_FALSE(viewer->isInteractive());

    float focal = viewer->getCamera()->focalDistance.getValue();
    drag(XtWindow(rightWheel), 1, 9, 60, 9, 30);
    settle();
    // Asks for a change of distance but leaves open whether turning the wheel up moves nearer or
    // farther.
    EXPECT_NE(viewer->getCamera()->focalDistance.getValue(), focal);
}

TEST_F(ExaminerTest, InteractiveBufferingSwitchesToDoubleWhileMoving)
{
    viewer->setBufferingType(SoXtViewer::BUFFER_INTERACTIVE);
    // At rest this mode is single buffered. The press below, not a motion, is what switches it.
    EXPECT_FALSE(viewer->isDoubleBuffer());
    settle();
    EXPECT_TRUE(near(centre(), kRed));
    int w = size()[0], h = size()[1];
    sendButton(win(), 2, true, w / 2, h / 2);
    EXPECT_TRUE(pumpUntil([&] { return viewer->isDoubleBuffer(); }));
    // The release goes to the window in use now, which need not be the one that got the press.
    sendButton(viewer->getNormalWindow(), 2, false, w / 2, h / 2, Button2Mask);
    EXPECT_TRUE(pumpUntil([&] { return !viewer->isDoubleBuffer(); }));
    viewer->setBufferingType(SoXtViewer::BUFFER_DOUBLE);
    EXPECT_TRUE(viewer->isDoubleBuffer());
}

TEST_F(ExaminerTest, CameraButtonSwitchesBetweenPerspectiveAndOrthographic)
{
    Widget camera = child(child(child(viewer->getWidget(), 3), 1), 7);
    ASSERT_NE(camera, nullptr);
    EXPECT_STREQ(XtName(camera), "camera");
    ASSERT_TRUE(viewer->getCamera()->isOfType(SoPerspectiveCamera::getClassTypeId()));
    activate(camera);
    settle();
    // A node's type is fixed, so switching means that another camera node takes over. That is why
    // the viewer is asked for its camera anew after each press.
    EXPECT_TRUE(viewer->getCamera()->isOfType(SoOrthographicCamera::getClassTypeId()));
    EXPECT_TRUE(near(centre(), kRed));
    activate(camera);
    settle();
    EXPECT_TRUE(viewer->getCamera()->isOfType(SoPerspectiveCamera::getClassTypeId()));
    EXPECT_TRUE(near(centre(), kRed));
}

TEST_F(ExaminerTest, KeysOfTheViewer)
{
    // Alt held in pick mode views until it is released.
    viewer->setViewing(FALSE);
    Display* dpy = SoXt::getDisplay();
    // Built by hand because the press and the release of Alt must be sent apart, with a check in
    // between while the key is still down.
    XEvent ev{};
    ev.type = KeyPress;
    ev.xkey.display = dpy;
    ev.xkey.window = win();
    ev.xkey.send_event = True;
    ev.xkey.root = DefaultRootWindow(dpy);
    ev.xkey.keycode = XKeysymToKeycode(dpy, XK_Alt_L);
    ev.xkey.same_screen = True;
    XSendEvent(dpy, win(), False, KeyPressMask, &ev);
    EXPECT_TRUE(pumpUntil([&] { return viewer->isViewing(); }));
    // The same event goes out again with another type, since window, key and root stay as they
    // were.
    ev.type = KeyRelease;
    XSendEvent(dpy, win(), False, KeyReleaseMask, &ev);
    EXPECT_TRUE(pumpUntil([&] { return !viewer->isViewing(); }));

    // While viewing: arrows move the view, Home goes back, s starts a seek.
    viewer->setViewing(TRUE);
    // Nothing has moved the camera yet, so its present position is also the home position.
    SbVec3f home = viewer->getCamera()->position.getValue();
    sendKey(win(), XK_Left);
    EXPECT_TRUE(pumpUntil([&] { return viewer->getCamera()->position.getValue()[0] > home[0]; }));
    sendKey(win(), XK_Home);
    EXPECT_TRUE(pumpUntil([&] { return viewer->getCamera()->position.getValue().equals(home, 1e-5f); }));
    sendKey(win(), XK_s);
    EXPECT_TRUE(pumpUntil([&] { return viewer->isSeekMode(); }));
}

TEST_F(ExaminerTest, HiddenLineHidesTheEdgesBehindFaces)
{
    // A small green cube straight behind the red one.
    auto* behind = new SoSeparator;
    auto* move = new SoTranslation;
    // The red cube ends at z = -1 and the small one spans -4.25 to -3.75, so seen from the front
    // it lies wholly behind the red face.
    move->translation.setValue(0, 0, -4);
    behind->addChild(move);
    auto* green = new SoBaseColor;
    green->rgb.setValue(0, 1, 0);
    behind->addChild(green);
    auto* small = new SoCube;
    small->width = small->height = small->depth = 0.5f;
    behind->addChild(small);
    root->addChild(behind);
    viewer->viewAll();
    int w = size()[0], h = size()[1];
    // Counts pixels of a colour in the middle half of the window in each direction, where both
    // cubes are expected.
    auto count = [&](const SbColor& c) { return countPixels(win(), w / 4, h / 4, w / 2, h / 2, c); };
    viewer->setDrawStyle(SoXtViewer::STILL, SoXtViewer::VIEW_LINE);
    settle();
    // Plain wire frame has no faces to hide anything, so the green edges show through. This proves
    // that they are in view before the next style must hide them.
    EXPECT_GT(count(SbColor(0, 1, 0)), 0);
    viewer->setDrawStyle(SoXtViewer::STILL, SoXtViewer::VIEW_HIDDEN_LINE);
    settle();
    EXPECT_EQ(count(SbColor(0, 1, 0)), 0);
    // The red edges must survive, or an empty picture would pass for a hidden one.
    EXPECT_GT(count(kRed), 0);
    EXPECT_TRUE(near(centre(), kBlack));
    // Two passes per frame, and still no redraw loop: the loop falls quiet.
    unsigned long settled = viewer->getRenderCount();
    EXPECT_TRUE(pumpUntil([] { return !SoXt::isSensorTimeOutArmed(); }));
    EXPECT_EQ(viewer->getRenderCount(), settled);
}
