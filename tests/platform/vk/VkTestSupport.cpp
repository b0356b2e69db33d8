/*
 * Gives the display tests an application with known resources, a way to pump its events, synthetic
 * clicks, and readers for what widgets show. runUntil and runIdle both work on the single
 * application that testApp keeps, and both end in the loop of runAppUntil. Clicks and drawing go
 * through the X server, so a test has to pump events after causing something and before checking
 * it. The pixel readers need a viewable window, which isViewable can confirm first.
 */
#include "VkTestSupport.h"

#include <X11/extensions/XTest.h>
#include <X11/extensions/Xcomposite.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "Vk/VkMsgApp.h"

namespace {
// Resources every display test may use; written before the display opens.
const char* const kResources =
    "VkTest*testMessage: The text of testMessage\n"
    "VkTest*testTitle: Title From Resources\n"
    "VkTest.testPixel: #ff0000\n"
    "VkTest.testInt: 42\n"
    "VkTest.testBool: false\n"
    "VkTest.testFloat: 2.5\n"
    "VkTest.testBadInt: 12abc\n"
    "VkTest.configPath: /a:/b\n"
    "VkTest*resForm.spacing: 7\n"
    "VkTest*testHelp.helpText: Help for the test key.\n"
    "VkTest.noHelpAvailable: Nothing about %s here.\n"
    "VkTest*overriddenLabel.labelString: From app defaults\n"
    "VkTest*filePane.labelString: File\n"
    "VkTest*openButton.labelString: Open...\n"
    "VkTest*adjustPane.labelString: Adjust\n"
    "VkTest*enhancedDialog.useEnhancedFSB: True\n";
}  // namespace

// The resources reach the application through a temporary file named by XENVIRONMENT, which Xt
// reads while setting up the display. The variable must therefore be set before the constructor
// runs, and the file can go once it returns. The variable itself stays set.
VkMsgApp* makeTestApp(const char* className, const char* resources)
{
    char dir[] = "/tmp/vktestXXXXXX";
    if (!mkdtemp(dir)) std::abort();
    std::string file = std::string(dir) + "/" + className;
    std::ofstream(file) << resources;
    setenv("XENVIRONMENT", file.c_str(), 1);
    // Static, so the argument strings and count outlive this call along with the application.
    static char arg0[] = "vktest";
    static char* argv[] = {arg0, nullptr};
    static int argc = 1;
    VkMsgApp* app = new VkMsgApp(className, &argc, argv);
    unlink(file.c_str());
    rmdir(dir);
    return app;
}

VkMsgApp* testApp()
{
    // Initialized on the first call only and never deleted, so each later call returns the same
    // application.
    static VkMsgApp* app = makeTestApp("VkTest", kResources);
    return app;
}

bool runAppUntil(VkMsgApp* app, const std::function<bool()>& pred, int timeoutMs)
{
    XtAppContext ctx = app->appContext();
    auto start = std::chrono::steady_clock::now();
    while (!pred()) {
        auto elapsed = std::chrono::steady_clock::now() - start;
        if (std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() > timeoutMs) {
            // One last look, so that an event handled just before the deadline still counts.
            return pred();
        }
        XFlush(app->display());
        // XtAppProcessEvent blocks when nothing is waiting, which would keep the deadline from
        // being checked; an idle loop sleeps a millisecond instead.
        if (XtAppPending(ctx)) {
            XtAppProcessEvent(ctx, XtIMAll);
        } else {
            usleep(1000);
        }
    }
    return true;
}

bool runUntil(const std::function<bool()>& pred, int timeoutMs)
{
    return runAppUntil(testApp(), pred, timeoutMs);
}

bool runIdle(int timeoutMs)
{
    Display* display = testApp()->display();
    XtAppContext ctx = testApp()->appContext();
    return runUntil(
        [&] {
            // The round trip brings in the events caused by earlier requests, so the pending check
            // below sees them; False keeps them queued. If handling one issues new requests, the
            // next pass syncs again.
            XSync(display, False);
            return XtAppPending(ctx) == 0;
        },
        timeoutMs);
}

bool isViewable(Widget w)
{
    if (!w) return false;
    // Gadgets have no window: their parent's tells.
    if (!XtIsWidget(w)) return XtIsManaged(w) && isViewable(XtParent(w));
    // An unrealized widget has no window to ask about.
    if (!XtIsRealized(w)) return false;
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(XtDisplay(w), XtWindow(w), &attrs)) return false;
    // IsViewable also requires every ancestor to be mapped, but a window covered by another still
    // passes.
    return attrs.map_state == IsViewable;
}

void realizeOffScreen(Widget shell)
{
    XtRealizeWidget(shell);
    keepOffScreen(shell);
}

void keepOffScreen(Widget shell)
{
    // The extension query fills these in, though only its yes or no matters here. Without the
    // extension the shell is left as it is. The redirect needs an existing window, so the shell
    // must be realized first.
    int event = 0, error = 0;
    if (XCompositeQueryExtension(XtDisplay(shell), &event, &error))
        XCompositeRedirectWindow(XtDisplay(shell), XtWindow(shell), CompositeRedirectAutomatic);
}

void clickWidget(Widget w, unsigned button)
{
    Display* dpy = XtDisplayOfObject(w);
    Dimension width = 0, height = 0;
    Position gx = 0, gy = 0;
    XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, nullptr);
    Widget holder = w;
    // A gadget's position is relative to its parent, whose window it draws in. At x 10 and width
    // 40 its middle is 10 + 20 = 30 in the parent; a widget keeps gx at 0 and uses 20 in its own
    // window.
    if (!XtIsWidget(w)) {
        XtVaGetValues(w, XmNx, &gx, XmNy, &gy, nullptr);
        holder = XtParent(w);
    }
    Position x = 0, y = 0;
    XtTranslateCoords(holder, static_cast<Position>(gx + width / 2),
                      static_cast<Position>(gy + height / 2), &x, &y);
    // Screen -1 means the one the pointer is on, and CurrentTime asks for no delay. The call
    // returns before the widget has seen the click, so the caller must process events.
    XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(dpy, button, True, CurrentTime);
    XTestFakeButtonEvent(dpy, button, False, CurrentTime);
    XFlush(dpy);
}

namespace {

// w's pixels and background; null when they cannot be read.
XImage* imageOf(Widget w, Pixel* background, int* width, int* height)
{
    Dimension wide = 0, high = 0;
    XtVaGetValues(w, XmNwidth, &wide, XmNheight, &high, XmNbackground, background, nullptr);
    *width = wide;
    *height = high;
    // The caller owns the image and must destroy it.
    return XGetImage(XtDisplay(w), XtWindow(w), 0, 0, wide, high, AllPlanes, ZPixmap);
}

}  // namespace

std::string inkColumns(Widget w, int margin)
{
    Pixel background = 0;
    int width = 0, height = 0;
    XImage* image = imageOf(w, &background, &width, &height);
    std::string columns;
    if (!image) return columns;
    // A width of 10 with margin 4 gives columns 4 and 5, hence two characters. An image that
    // cannot be read gives an empty string. The inner loop stops at the first differing pixel.
    for (int x = margin; x < width - margin; x++) {
        bool ink = false;
        for (int y = margin; y < height - margin && !ink; y++) ink = XGetPixel(image, x, y) != background;
        columns += ink ? '#' : '.';
    }
    XDestroyImage(image);
    return columns;
}

int inkInRows(Widget w, int top, int rows, int margin)
{
    Pixel background = 0;
    int width = 0, height = 0;
    XImage* image = imageOf(w, &background, &width, &height);
    // -1 tells an unreadable window from one without ink, which gives 0.
    if (!image) return -1;
    int ink = 0;
    // Rows beyond the bottom edge are left out; each differing pixel adds one.
    for (int y = top; y < top + rows && y < height; y++)
        for (int x = margin; x < width - margin; x++) ink += XGetPixel(image, x, y) != background;
    XDestroyImage(image);
    return ink;
}

std::string compoundText(Widget w, const char* resource)
{
    XmString s = nullptr;
    XtVaGetValues(w, resource, &s, nullptr);
    if (!s) return std::string();
    // Separators come back as new-lines.
    XmString separator = XmStringSeparatorCreate();
    Arg args[3];
    // The mapping is used in reverse here: unparsing turns each separator component into the
    // pattern, a new-line.
    XtSetArg(args[0], XmNincludeStatus, XmINSERT);
    XtSetArg(args[1], XmNsubstitute, separator);
    XtSetArg(args[2], XmNpattern, "\n");
    XmParseMapping mapping = XmParseMappingCreate(args, 3);
    XmStringFree(separator);
    char* text = static_cast<char*>(
        XmStringUnparse(s, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, &mapping, 1, XmOUTPUT_ALL));
    XmParseMappingFree(mapping);
    XmStringFree(s);
    // Copied into a std::string so that the Motif buffer can be freed; a null result becomes an
    // empty string.
    std::string result = text ? text : "";
    XtFree(text);
    return result;
}
