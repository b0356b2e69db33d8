/*
 * Drives a SoXt program from inside a test: it starts the toolkit, makes shells, runs the Xt loop
 * by hand and reads back the pixels that result. Input is built as X events and sent through the
 * server, so a test sends, then pumps the loop, then checks. pumpIdle is pumpUntil with a
 * condition of its own, and drag pumps after every event it sends. Button, motion and key events
 * take their times from one shared counter, which keeps them ordered however fast they are sent.
 */
#include "tests/platform/soxt/SoXtTestSupport.h"

#include <Inventor/SoDB.h>
#include <Inventor/Xt/SoXt.h>
#include <Inventor/sensors/SoSensorManager.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
#include <Xm/PushB.h>
#include <Xm/Xm.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace soxttest {

Widget initOnce()
{
    static Widget top = SoXt::init("soxtTest", "SoXtTest");
    return top;
}

Widget makeShell(const char* name, int x, int y, int width, int height)
{
    // The display passed below exists once SoXt is initialised, so a test may make a shell as its
    // very first step.
    initOnce();
    return XtVaAppCreateShell(name, "SoXtTest", topLevelShellWidgetClass, SoXt::getDisplay(),
                              XtNx, x, XtNy, y, XtNwidth, width, XtNheight, height, nullptr);
}

void realize(Widget shell)
{
    // The X window comes into being here; before this XtWindow has nothing to redirect. On a
    // server without Composite the shell is still realized, as an ordinary window.
    XtRealizeWidget(shell);
    int event = 0, error = 0;
    if (XCompositeQueryExtension(SoXt::getDisplay(), &event, &error))
        XCompositeRedirectWindow(SoXt::getDisplay(), XtWindow(shell), CompositeRedirectAutomatic);
}

bool pumpIdle(int ms)
{
    XtAppContext app = SoXt::getAppContext();
    return pumpUntil(
        [app] {
            // The sync has to come first: it brings in the events caused by earlier requests,
            // which XtAppPending then sees. Without it, answers still on their way would pass for
            // idleness.
            XSync(SoXt::getDisplay(), False);
            return !XtAppPending(app) && !SoDB::getSensorManager()->isDelaySensorPending();
        },
        ms);
}

bool pumpUntil(const std::function<bool()>& pred, int ms)
{
    XtAppContext app = SoXt::getAppContext();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        XSync(SoXt::getDisplay(), False);
        // An animated scene keeps work pending: look after every piece.
        while (XtAppPending(app) && std::chrono::steady_clock::now() < deadline) {
            // XtAppProcessEvent blocks when there is nothing to do, so it is called just after
            // XtAppPending has reported work.
            XtAppProcessEvent(app, XtIMAll);
            if (pred())
                return true;
        }
        // Covers the round in which nothing was pending; it also means pred is tested at least
        // once, even with ms of 0.
        if (pred())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return pred();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

namespace {
// Splits a pixel by the image's own masks, so the depth of the visual does not matter. With a
// green mask of 0xff00 and the pixel 0x123456, the shift is 8, the mask becomes 0xff and the
// channel is 0x34 / 0xff, about 0.2. An empty mask gives 0 instead of a division by zero.
SbColor pixelColor(XImage* image, int x, int y)
{
    unsigned long p = XGetPixel(image, x, y);
    auto channel = [p](unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            shift++;
        }
        return mask ? static_cast<float>((p >> shift) & mask) / static_cast<float>(mask) : 0.f;
    };
    return SbColor(channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask));
}
}

int countPixels(Window window, int x, int y, int width, int height, const SbColor& color, float tol)
{
    Display* dpy = SoXt::getDisplay();
    XSync(dpy, False);
    XImage* image = XGetImage(dpy, window, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    // -1 keeps a failed read apart from a rectangle without a matching pixel, which gives 0.
    if (!image)
        return -1;
    int n = 0;
    for (int j = 0; j < height; j++)
        for (int i = 0; i < width; i++)
            if (near(pixelColor(image, i, j), color, tol))
                n++;
    XDestroyImage(image);
    return n;
}

SbColor readPixel(Window window, int x, int y)
{
    Display* dpy = SoXt::getDisplay();
    XSync(dpy, False);
    XImage* image = XGetImage(dpy, window, x, y, 1, 1, AllPlanes, ZPixmap);
    // Lies outside the 0 to 1 range of real colours, so near with its default tolerance matches it
    // with none of them.
    if (!image)
        return SbColor(-1, -1, -1);
    SbColor c = pixelColor(image, 0, 0);
    XDestroyImage(image);
    return c;
}

bool near(const SbColor& a, const SbColor& b, float tol)
{
    for (int i = 0; i < 3; i++)
        if (std::fabs(a[i] - b[i]) > tol)
            return false;
    return true;
}

namespace {
// Writes through the button view, whose fields up to state are laid out as in a motion event. The
// event must come zeroed, since x_root and y_root are not set here.
void fillCommon(XEvent& ev, Window window, int x, int y, unsigned int state)
{
    Display* dpy = SoXt::getDisplay();
    ev.xany.display = dpy;
    ev.xany.window = window;
    ev.xany.send_event = True;
    ev.xbutton.root = DefaultRootWindow(dpy);
    ev.xbutton.subwindow = None;
    ev.xbutton.time = CurrentTime;
    ev.xbutton.x = x;
    ev.xbutton.y = y;
    ev.xbutton.state = state;
    ev.xbutton.same_screen = True;
}
unsigned long s_time = 1000;
}

void sendButton(Window window, int button, bool press, int x, int y, unsigned int state)
{
    XEvent ev{};
    ev.type = press ? ButtonPress : ButtonRelease;
    fillCommon(ev, window, x, y, state);
    ev.xbutton.button = button;
    ev.xbutton.time = s_time += 10;
    // Propagation is off: the event reaches clients that selected this mask on the window itself,
    // and does not climb to a parent.
    XSendEvent(SoXt::getDisplay(), window, False, press ? ButtonPressMask : ButtonReleaseMask, &ev);
    XFlush(SoXt::getDisplay());
}

void sendMotion(Window window, int x, int y, unsigned int state)
{
    XEvent ev{};
    ev.type = MotionNotify;
    fillCommon(ev, window, x, y, state);
    ev.xmotion.is_hint = NotifyNormal;
    ev.xmotion.time = s_time += 10;
    XSendEvent(SoXt::getDisplay(), window, False, PointerMotionMask, &ev);
    XFlush(SoXt::getDisplay());
}

void sendCrossing(Window window, bool enter)
{
    XEvent ev{};
    ev.type = enter ? EnterNotify : LeaveNotify;
    // Crossing events start with the same fields as button events; the
    // crossing's own ones are set after.
    fillCommon(ev, window, 0, 0, 0);
    ev.xcrossing.mode = NotifyNormal;
    ev.xcrossing.detail = NotifyVirtual;
    ev.xcrossing.same_screen = True;
    XSendEvent(SoXt::getDisplay(), window, False, enter ? EnterWindowMask : LeaveWindowMask, &ev);
    XFlush(SoXt::getDisplay());
}

void sendKey(Window window, unsigned long keysym, unsigned int state)
{
    Display* dpy = SoXt::getDisplay();
    for (bool press : {true, false}) {
        XEvent ev{};
        ev.type = press ? KeyPress : KeyRelease;
        ev.xkey.display = dpy;
        ev.xkey.window = window;
        ev.xkey.send_event = True;
        ev.xkey.root = DefaultRootWindow(dpy);
        ev.xkey.time = s_time += 10;
        ev.xkey.x = ev.xkey.y = 5;
        ev.xkey.state = state;
        // A keycode names a key, not a shifted symbol: for a capital letter the caller has to pass
        // ShiftMask in state.
        ev.xkey.keycode = XKeysymToKeycode(dpy, keysym);
        ev.xkey.same_screen = True;
        XSendEvent(dpy, window, False, press ? KeyPressMask : KeyReleaseMask, &ev);
    }
    XFlush(dpy);
}

void drag(Window window, int button, int x0, int y0, int x1, int y1, int steps, unsigned int state)
{
    // The press goes out without this bit and the motions and release with it, because X reports
    // the buttons as they were just before the event.
    unsigned int mask = button == 1 ? Button1Mask : button == 2 ? Button2Mask : Button3Mask;
    sendButton(window, button, true, x0, y0, state);
    pumpIdle();
    for (int i = 1; i <= steps; i++) {
        // Multiplying before dividing makes the last step land exactly on the end: from 10 to 30
        // in 8 steps, i = 1 gives 12 and i = 8 gives 30.
        int x = x0 + (x1 - x0) * i / steps;
        int y = y0 + (y1 - y0) * i / steps;
        sendMotion(window, x, y, state | mask);
        pumpIdle();
    }
    // Still for a while before the release, so the trackball does not spin.
    s_time += 500;
    sendButton(window, button, false, x1, y1, state | mask);
    pumpIdle();
}

SoOrthographicCamera* frontCamera(float height)
{
    auto* camera = new SoOrthographicCamera;
    camera->position.setValue(0, 0, 5);
    camera->height = height;
    return camera;
}

void activate(Widget pushButton)
{
    // The event member stays null, so a callback run this way must not read it.
    XmPushButtonCallbackStruct cbs{};
    cbs.reason = XmCR_ACTIVATE;
    cbs.click_count = 1;
    XtCallCallbacks(pushButton, XmNactivateCallback, &cbs);
}

} // namespace soxttest
