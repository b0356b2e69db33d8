// The extension widgets on a real display: spring box geometry, a drawing
// area in a visual of its own, locate pixels and the stipples.
#include <gtest/gtest.h>

#include <X11/Shell.h>
#include <X11/Xutil.h>
#include <Xm/Label.h>
#include <Xm/Scale.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <chrono>

#include <utility>
#include <vector>

#include <X11/extensions/XTest.h>

#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/SelectioB.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <fstream>
#include <string>

#include "Vr/VrDial.h"
#include "Vr/VrEnhancedFileSelection.h"
#include "Vr/VrHistoryList.h"
#include "Vr/VrLocate.h"
#include "Vr/VrToggleButton.h"
#include "Vr/VrSpringBox.h"
#include "Vr/VrVisualDrawingArea.h"

namespace {

// Shares one application context and display connection between the tests, and gives each test a
// shell of its own. A test creates its widgets under the shell, realizes it, and calls settle()
// after each change that needs the server's answer before it looks at geometry, pixels or
// callbacks.
class VrWidgetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // XtOpenDisplay takes the argument count and array for parsing and may change both, so
        // they are real variables ending in a null pointer.
        static char arg0[] = "vrtest";
        static char* argv[] = {arg0, nullptr};
        int argc = 1;
        XtToolkitInitialize();
        app = XtCreateApplicationContext();
        // The null display name makes Xt take the display from the environment, so these tests
        // need a running X server.
        display = XtOpenDisplay(app, nullptr, "vrtest", "VrTest", nullptr, 0, &argc, argv);
        ASSERT_NE(display, nullptr);
    }
    void SetUp() override
    {
        // The shell is left unrealized: the tests add their children first, so that its first size
        // comes from theirs.
        shell = XtVaAppCreateShell("vrtest", "VrTest", topLevelShellWidgetClass, display, nullptr);
    }
    void TearDown() override { XtDestroyWidget(shell); }

    // Runs the loop until the server has answered every request and nothing
    // is left to dispatch (a loaded machine only makes this take longer).
    void settle()
    {
        // The limit is only there to end a test whose events keep causing new ones. It is looked
        // at once per round, between the sync and the dispatching.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            // XSync sends what is buffered and waits until the server has handled it, so the
            // events it causes are already queued when XtAppPending looks. Handlers may send new
            // requests, hence another round after each dispatch.
            XSync(display, False);
            if (!XtAppPending(app)) return;
            // A fatal assertion returns only from settle(), not from the test that called it; the
            // test goes on with its own checks.
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "events never stop arriving";
            while (XtAppPending(app)) XtAppProcessEvent(app, XtIMAll);
        }
    }
    // XtVaGetValues writes through untyped pointers, so the variables must have exactly the
    // resources' types: Position for x and y, Dimension for the sizes.
    static void geometry(Widget w, Position* x, Position* y, Dimension* width, Dimension* height)
    {
        XtVaGetValues(w, XmNx, x, XmNy, y, XmNwidth, width, XmNheight, height, nullptr);
    }

    static XtAppContext app;
    static Display* display;
    Widget shell = nullptr;
};

XtAppContext VrWidgetTest::app = nullptr;
Display* VrWidgetTest::display = nullptr;

// Checks on real widgets what the VrSpringLayout tests check as arithmetic: a growing scale above
// a label of fixed size.
TEST_F(VrWidgetTest, SpringBoxStretchesAndCentresByItsSprings)
{
    Widget box = XtVaCreateManagedWidget("heightSlider", vrSpringBoxWidgetClass, shell,
                                         XmNorientation, XmVERTICAL, XmNminSpacing, 2, nullptr);
    // The spring resources are set on the child but read by the box. Only the vertical spring has
    // weight along the box's axis, so the scale takes the spare height; equal left and right
    // springs centre it across.
    Widget scale = XtVaCreateManagedWidget(
        "scale", xmScaleWidgetClass, box, XmNorientation, XmVERTICAL, XmNscaleWidth, 20,
        XmNscaleHeight, 130, XmNleftSpring, 50, XmNrightSpring, 50, XmNtopSpring, 0,
        XmNbottomSpring, 0, XmNverticalSpring, 100, XmNhorizontalSpring, 0, nullptr);
    Widget label = XtVaCreateManagedWidget(
        "label", xmLabelWidgetClass, box, XmNleftSpring, 50, XmNrightSpring, 50, XmNtopSpring, -1,
        XmNbottomSpring, -1, XmNverticalSpring, -1, XmNhorizontalSpring, -1, nullptr);
    XtRealizeWidget(shell);
    settle();
    Position sx, sy, lx, ly;
    Dimension sw, sh, lw, lh, bw, bh;
    geometry(scale, &sx, &sy, &sw, &sh);
    geometry(label, &lx, &ly, &lw, &lh);
    // At its preferred size the box stacks the two with 2 pixels between.
    EXPECT_EQ(sy, 0);
    EXPECT_EQ(ly, sy + sh + 2);

    // The size is set on the shell, which hands it on to the box. The box's size is asserted
    // first, because the expected values below are worked out from 200 by 400.
    XtVaSetValues(shell, XmNwidth, 200, XmNheight, 400, nullptr);
    settle();
    XtVaGetValues(box, XmNwidth, &bw, XmNheight, &bh, nullptr);
    ASSERT_EQ(bw, 200);
    ASSERT_EQ(bh, 400);
    Dimension sh2, lh2;
    geometry(scale, &sx, &sy, &sw, &sh2);
    geometry(label, &lx, &ly, &lw, &lh2);
    // With a scale of 130 and a label of 24, for example, the preferred height is 130 + 24 + 2 =
    // 156. The 244 spare pixels make the scale 374 high, and the label runs from 376 to 400.
    EXPECT_EQ(sh2, sh + (400 - (sh + lh + 2)));  // the scale takes all the height
    EXPECT_EQ(lh2, lh);
    EXPECT_EQ(ly + lh2, 400);
    // Halving an odd width or an odd remainder loses half a pixel, hence the tolerance of 1.
    EXPECT_NEAR(sx + sw / 2, 100, 1);  // both centred across
    EXPECT_NEAR(lx + lw / 2, 100, 1);

    // Changing the orientation must lay the existing children out anew: the scale now starts at
    // the left edge and the label lies beyond its right edge.
    XtVaSetValues(box, XmNorientation, XmHORIZONTAL, nullptr);
    settle();
    geometry(scale, &sx, &sy, &sw, &sh);
    geometry(label, &lx, &ly, &lw, &lh);
    EXPECT_EQ(sx, 0);
    EXPECT_GT(lx, sx + static_cast<Position>(sw));
}

TEST_F(VrWidgetTest, VisualDrawingAreaUsesItsOwnVisualAndColormap)
{
    XVisualInfo tmpl{};
    tmpl.screen = DefaultScreen(display);
    tmpl.c_class = TrueColor;
    int n = 0;
    XVisualInfo* infos = XGetVisualInfo(display, VisualScreenMask | VisualClassMask, &tmpl, &n);
    ASSERT_GT(n, 0);
    XVisualInfo* chosen = &infos[0];
    // Takes the last TrueColor visual that is not the default one. Where the server has no other,
    // the first entry stays chosen and the test still runs, though it then tells less.
    for (int i = 0; i < n; ++i) {
        if (infos[i].visual != DefaultVisual(display, DefaultScreen(display))) chosen = &infos[i];
    }
    // A window whose visual differs from its parent's cannot inherit the parent's colormap; the
    // server would refuse it with BadMatch. The map is therefore made for the chosen visual.
    Colormap cmap = XCreateColormap(display, RootWindow(display, DefaultScreen(display)),
                                    chosen->visual, AllocNone);
    XColor red{};
    red.red = 0xffff;
    red.flags = DoRed | DoGreen | DoBlue;
    ASSERT_TRUE(XAllocColor(display, cmap, &red));
    // Visual, colormap and depth have to belong together, and red.pixel has its meaning only in
    // this colormap.
    Widget area = XtVaCreateManagedWidget(
        "logo", vrVisualDrawingAreaWidgetClass, shell, XmNwidth, 64, XmNheight, 64, XmNvisual,
        chosen->visual, XmNcolormap, cmap, XmNdepth, chosen->depth, XmNbackground, red.pixel,
        XmNinstallColormap, True, XmNditherBackground, True, nullptr);
    XtRealizeWidget(shell);
    settle();
    XWindowAttributes attrs;
    // Asks the server about the window itself, since the resources would only tell what was
    // requested.
    XGetWindowAttributes(display, XtWindow(area), &attrs);
    EXPECT_EQ(XVisualIDFromVisual(attrs.visual), chosen->visualid);
    EXPECT_EQ(attrs.colormap, cmap);
    EXPECT_EQ(attrs.depth, chosen->depth);
    Window* windows = nullptr;
    int count = 0;
    // The list is a property on the shell's window, from which a window manager learns whose
    // colormaps to install. The area must come first in it to have precedence.
    ASSERT_TRUE(XGetWMColormapWindows(display, XtWindow(shell), &windows, &count));
    ASSERT_GE(count, 1);
    EXPECT_EQ(windows[0], XtWindow(area));
    XFree(windows);
    Boolean dither = False;
    XtVaGetValues(area, XmNditherBackground, &dither, nullptr);
    EXPECT_TRUE(dither);
    // The background is drawn in the area's own visual.
    XClearWindow(display, XtWindow(area));
    XImage* image = XGetImage(display, XtWindow(area), 32, 32, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    // Pure red sets all bits of the red mask and none of the green. The pixel is read back after
    // the clear, so it shows the window's background and not something drawn earlier.
    EXPECT_EQ(XGetPixel(image, 0, 0) & chosen->red_mask, chosen->red_mask);
    EXPECT_EQ(XGetPixel(image, 0, 0) & chosen->green_mask, 0u);
    XDestroyImage(image);
    // chosen points into this array, so it is freed only after the last use of its masks.
    XFree(infos);
}

// Checks the highlight colour derived from a background, then the pixels of a named stipple.
TEST_F(VrWidgetTest, LocatePixelIsALighterBackgroundAndStipplesAlternate)
{
    XtRealizeWidget(shell);
    Colormap cmap = DefaultColormap(display, DefaultScreen(display));
    XColor grey{};
    grey.red = grey.green = grey.blue = 0x8000;
    grey.flags = DoRed | DoGreen | DoBlue;
    ASSERT_TRUE(XAllocColor(display, cmap, &grey));
    Pixel locate = VrGetLocatePixel(shell, grey.pixel);
    // Asking again for the same background has to give the same pixel.
    EXPECT_EQ(VrGetLocatePixel(shell, grey.pixel), locate);
    XColor got{};
    got.pixel = locate;
    XQueryColor(display, cmap, &got);
    EXPECT_GT(got.red, grey.red);
    // The highlight lies three tenths of the way from the background to white: 32768 + 32767 * 3 /
    // 10 = 42598. The margin of 512 allows for a display that rounds colours, being about two
    // steps of an 8-bit channel (257 each).
    EXPECT_NEAR(got.red, 0x8000 + (0xffff - 0x8000) * 3 / 10, 0x200);
    EXPECT_EQ(got.red, got.blue);

    Screen* screen = DefaultScreenOfDisplay(display);
    Pixel fg = BlackPixelOfScreen(screen), bg = WhitePixelOfScreen(screen);
    Pixmap stipple = VrGetStipplePixmap(screen, "50_foreground", fg, bg, DefaultDepthOfScreen(screen));
    ASSERT_NE(stipple, XmUNSPECIFIED_PIXMAP);
    XImage* image = XGetImage(display, stipple, 0, 0, 4, 4, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    // In a checkerboard each pixel equals its diagonal neighbour and differs from the one beside
    // it. The remainder by 4 wraps round the edge, so the seam between repeated tiles is checked
    // too.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(XGetPixel(image, x, y), XGetPixel(image, (x + 1) % 4, (y + 1) % 4));
            EXPECT_NE(XGetPixel(image, x, y), XGetPixel(image, (x + 1) % 4, y));
        }
    }
    XDestroyImage(image);
    // Given back through Motif's pixmap cache, not with XFreePixmap.
    XmDestroyPixmap(screen, stipple);
    EXPECT_EQ(VrGetStipplePixmap(screen, "no_such_image", fg, bg, DefaultDepthOfScreen(screen)),
              XmUNSPECIFIED_PIXMAP);
}

// Serves both dial callbacks: the client data is the test's log, and the reason stored with each
// value tells a drag from the final change.
void recordDial(Widget, XtPointer clientData, XtPointer callData)
{
    auto* log = static_cast<std::vector<std::pair<int, int>>*>(clientData);
    auto* cbs = static_cast<VrDialCallbackStruct*>(callData);
    log->push_back({cbs->reason, cbs->value});
}

TEST_F(VrWidgetTest, DialTurnsToWhereButtonOneDragsIt)
{
    // Highlight and shadow are 0, so the 80 by 80 dial turns about (40, 40). The range and sweep
    // are the volume knob's of the VrDial test.
    Widget d = XtVaCreateManagedWidget("volumeDial", vrDialWidgetClass, shell, XmNwidth, 80,
                                       XmNheight, 80, XmNminimum, 270, XmNmaximum, 360,
                                       XmNvalue, 300, XmNstartAngle, 225, XmNangleRange, 270,
                                       XmNdialMarkers, 2, XmNmarkerLength, 2, XmNdialVisual, 0,
                                       XmNhighlightThickness, 0, XmNshadowThickness, 0, nullptr);
    std::vector<std::pair<int, int>> log;
    XtAddCallback(d, XmNdragCallback, recordDial, &log);
    XtAddCallback(d, XmNvalueChangedCallback, recordDial, &log);
    XtVaSetValues(d, XmNvalue, 999, nullptr);  // clamped to the maximum
    int value = 0;
    XtVaGetValues(d, XmNvalue, &value, nullptr);
    EXPECT_EQ(value, 360);
    XtRealizeWidget(shell);
    settle();
    Position rx, ry;
    // Faked pointer events take root window coordinates, so the dial's centre is translated first.
    XtTranslateCoords(d, 40, 40, &rx, &ry);
    // Up is 90 degrees: (225 - 90) / 270 is half the sweep, and 270 + 90 / 2 = 315. Left is 180
    // degrees: 45 / 270 is a sixth, and 270 + 90 / 6 = 285.
    XTestFakeMotionEvent(display, -1, rx, ry - 30, CurrentTime);  // straight up
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeMotionEvent(display, -1, rx - 30, ry, CurrentTime);  // to the left
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    settle();
    // At least a drag for the press, a drag for the motion and the change at the release. The
    // first entry being the press also shows that setting XmNvalue above called no callback.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], std::make_pair(static_cast<int>(XmCR_DRAG), 315));
    EXPECT_EQ(log.back(), std::make_pair(static_cast<int>(XmCR_VALUE_CHANGED), 285));
    XtVaGetValues(d, XmNvalue, &value, nullptr);
    EXPECT_EQ(value, 285);
    // The pointer is drawn: the knob is not one colour.
    XImage* image = XGetImage(display, XtWindow(d), 0, 0, 80, 80, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    // At 285 the dial points left, so a spot 20 pixels right of the centre lies off the pointer.
    unsigned long centre = XGetPixel(image, 40, 40), side = XGetPixel(image, 60, 40);
    EXPECT_NE(centre, side);
    XDestroyImage(image);
}

// Makes a 16 by 16 pixmap of one named colour. The window only tells the server which screen it is
// for; the depth must be that of the widget that will show it. The caller owns the pixmap and
// frees it.
Pixmap solid(Display* dpy, Window w, const char* colour, int depth)
{
    Colormap cmap = DefaultColormap(dpy, DefaultScreen(dpy));
    XColor c, exact;
    XAllocNamedColor(dpy, cmap, colour, &c, &exact);
    Pixmap p = XCreatePixmap(dpy, w, 16, 16, static_cast<unsigned>(depth));
    GC gc = XCreateGC(dpy, p, 0, nullptr);
    XSetForeground(dpy, gc, c.pixel);
    XFillRectangle(dpy, p, gc, 0, 0, 16, 16);
    XFreeGC(dpy, gc);
    return p;
}

TEST_F(VrWidgetTest, ToggleShowsItsLocatePixmapsWhileThePointerIsOverIt)
{
    // Moves the pointer away before the shell appears, so that the button does not start out
    // highlighted.
    XTestFakeMotionEvent(display, -1, 1000, 1000, CurrentTime);
    int depth = DefaultDepth(display, DefaultScreen(display));
    Window root = DefaultRootWindow(display);
    Pixmap released = solid(display, root, "red", depth), pressed = solid(display, root, "blue", depth);
    Pixmap locate = solid(display, root, "green", depth), locateArm = solid(display, root, "yellow", depth);
    Pixmap later = solid(display, root, "white", depth);
    Widget t = XtVaCreateManagedWidget(
        "tool", vrToggleButtonWidgetClass, shell, XmNlabelType, XmPIXMAP, XmNlabelPixmap, released,
        XmNselectPixmap, pressed, XmNindicatorOn, False, XmNlocatePixmap, locate,
        XmNlocateArmPixmap, locateArm, XmNpixmapLocateHighlight, True, XmNwidth, 30,
        XmNheight, 30, nullptr);
    XtRealizeWidget(shell);
    settle();
    // Reads XmNlabelPixmap back from the widget. The highlight works by exchanging this very
    // resource, so its value tells which picture is on show.
    auto shown = [&] {
        Pixmap p = 0;
        XtVaGetValues(t, XmNlabelPixmap, &p, nullptr);
        return p;
    };
    EXPECT_EQ(shown(), released);
    Position rx, ry;
    XtTranslateCoords(t, 15, 15, &rx, &ry);
    XTestFakeMotionEvent(display, -1, rx, ry, CurrentTime);
    settle();
    EXPECT_EQ(shown(), locate);
    XImage* image = XGetImage(display, XtWindow(t), 15, 15, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    // The resource alone does not prove a redraw, so the middle pixel is read from the window and
    // turned back into a colour: green without red is the locate pixmap.
    XColor c;
    c.pixel = XGetPixel(image, 0, 0);
    XQueryColor(display, DefaultColormap(display, DefaultScreen(display)), &c);
    EXPECT_EQ(c.green, 0xffff);
    EXPECT_EQ(c.red, 0);
    XDestroyImage(image);
    // The owner changes its pixmap meanwhile: shown after the pointer leaves.
    XtVaSetValues(t, XmNlabelPixmap, later, nullptr);
    // While the highlight is on, a new label pixmap is kept for later and does not replace the
    // picture shown. On leaving, the new one must appear and not the one saved on entering.
    EXPECT_EQ(shown(), locate);
    XTestFakeMotionEvent(display, -1, 1000, 1000, CurrentTime);
    settle();
    EXPECT_EQ(shown(), later);
    Pixmap select = 0;
    XtVaGetValues(t, XmNselectPixmap, &select, nullptr);
    // The highlight must leave the owner's select pixmap as it was set.
    EXPECT_EQ(select, pressed);
    // The button goes before the pixmaps it refers to.
    XtDestroyWidget(t);
    for (Pixmap p : {released, pressed, locate, locateArm, later}) XFreePixmap(display, p);
}

// Copies the strings out of the widget's array, so that tests can compare whole lists and later
// changes to the history do not touch the result.
std::vector<std::string> historyItems(Widget list)
{
    String* items = nullptr;
    int count = 0;
    XtVaGetValues(list, XmNhistoryListItems, &items, XmNhistoryListItemCount, &count, nullptr);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.emplace_back(items[i]);
    return out;
}

// XmDIALOG_LIST is the box's list of files; directories have a list of their own and are not
// counted.
int listedFiles(Widget fsb)
{
    int n = 0;
    XtVaGetValues(XmFileSelectionBoxGetChild(fsb, XmDIALOG_LIST), XmNitemCount, &n, nullptr);
    return n;
}

TEST_F(VrWidgetTest, EnhancedFileSelectionKeepsHistoryHidesDotFilesAndCompletes)
{
    char dir[] = "/tmp/vrfsbXXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    std::string d = dir;
    // Three names end in .mov, one of them hidden, and one does not, so that the pattern and the
    // hidden-file mask each change the count.
    for (const char* f : {"/clip.mov", "/credits.mov", "/.hidden.mov", "/notes.txt"}) std::ofstream(d + f) << "x";

    Widget plain = XmCreateFileSelectionDialog(shell, const_cast<char*>("plain"), nullptr, 0);
    // An ordinary Motif dialog has no finder and answers null.
    EXPECT_EQ(VrFileSelectionBoxGetFinder(plain), nullptr);
    Widget fsb = VrCreateEnhancedFileSelectionDialog(shell, "openFileDialog", nullptr, 0);
    Widget finder = VrFileSelectionBoxGetFinder(fsb);
    ASSERT_NE(finder, nullptr);
    Widget history = VrFinderGetHistoryList(finder);
    ASSERT_NE(history, nullptr);

    VrFinderAddHistoryItem(finder, "/usr/movies");
    VrFinderAddHistoryItem(finder, "/tmp");
    VrFinderAddHistoryItem(finder, "/usr/movies");  // moves to the top, once
    EXPECT_EQ(historyItems(history), (std::vector<std::string>{"/usr/movies", "/tmp"}));
    int shown = 0;
    XtVaGetValues(history, XmNitemCount, &shown, nullptr);
    EXPECT_EQ(shown, 2);
    String set[] = {const_cast<String>("/a"), const_cast<String>("/b"), const_cast<String>("/c")};
    // Setting the resource replaces the whole history and keeps the order given.
    XtVaSetValues(history, XmNhistoryListItems, set, XmNhistoryListItemCount, 3, nullptr);
    EXPECT_EQ(historyItems(history), (std::vector<std::string>{"/a", "/b", "/c"}));
    VrFinderClearHistory(finder);
    EXPECT_TRUE(historyItems(history).empty());

    VrFinderGoTo(finder, dir);
    // Going to a folder enters it in the history, which was emptied just before.
    EXPECT_EQ(historyItems(history), std::vector<std::string>{d});
    XmString all = XmStringCreateLocalized(const_cast<char*>("*"));
    XtVaSetValues(fsb, XmNpattern, all, nullptr);
    XmStringFree(all);
    XmFileSelectionDoSearch(fsb, nullptr);
    // The pattern "*" lets the hidden file through as well, so all four are listed until the mask
    // drops it.
    EXPECT_EQ(listedFiles(fsb), 4);
    VrFileSelectionBoxSetFileTypeMask(fsb, VR_FSB_HIDE_HIDDEN);
    // The list follows the new mask at once; the test asks for no search in between.
    EXPECT_EQ(listedFiles(fsb), 3);
    EXPECT_EQ(VrFileSelectionBoxGetFileTypeMask(fsb), VR_FSB_HIDE_HIDDEN);
    VrFileSelectionBoxSetFileTypeMask(fsb, 0);
    EXPECT_EQ(listedFiles(fsb), 4);

    // File-name completion against the box's directory.
    Widget text = XmFileSelectionBoxGetChild(fsb, XmDIALOG_TEXT);
    XmTextFieldSetString(text, const_cast<char*>((d + "/cl").c_str()));
    String exact[] = {const_cast<String>("exact")};
    // Calls the text field's action directly, as a key binding would. "exact" asks for completion
    // only to a single match, which "cl" has here.
    XtCallActionProc(text, "AttemptCompletion", nullptr, exact, 1);
    char* got = XmTextFieldGetString(text);
    EXPECT_EQ(std::string(got), d + "/clip.mov");
    XtFree(got);

    // The Filter button opens the filter dialog; its OK applies the pattern.
    XtManageChild(fsb);
    XmPushButtonCallbackStruct press{};
    press.reason = XmCR_ACTIVATE;
    press.click_count = 1;
    // Runs the button's callbacks without a pointer event, so nothing depends on where the dialog
    // is on the screen.
    XtCallCallbacks(XmFileSelectionBoxGetChild(fsb, XmDIALOG_APPLY_BUTTON), XmNactivateCallback, &press);
    Widget filter = VrFileSelectionBoxGetFilterDialog(fsb);
    ASSERT_TRUE(XtIsManaged(filter));
    XmTextFieldSetString(XmSelectionBoxGetChild(filter, XmDIALOG_TEXT), const_cast<char*>("*.mov"));
    // The last argument keeps the toggle's own callbacks from running, so the dialog has to read
    // the toggle's state when OK is given.
    XmToggleButtonSetState(XtNameToWidget(filter, "showHiddenFiles"), False, False);
    XmSelectionBoxCallbackStruct cbs{};
    cbs.reason = XmCR_OK;
    XtCallCallbacks(filter, XmNokCallback, &cbs);
    EXPECT_FALSE(XtIsManaged(filter));
    EXPECT_EQ(listedFiles(fsb), 2);  // clip.mov and credits.mov
    EXPECT_EQ(VrFileSelectionBoxGetFileTypeMask(fsb), VR_FSB_HIDE_HIDDEN);

    // The folder must be empty before rmdir can remove it.
    for (const char* f : {"/clip.mov", "/credits.mov", "/.hidden.mov", "/notes.txt"}) unlink((d + f).c_str());
    rmdir(dir);
}

}  // namespace
