/*
 * Drives Motif windows with faked pointer and key input and reads their pixels back. The helpers
 * share the display of the one application, which is created on first use. Input goes to the
 * server through XTest and comes back as ordinary X events, so a helper has to run the event loop
 * before its effect can be seen. Gadgets have no window of their own, so positions, colours and
 * pixels are worked out through their parent.
 */
#include "tests/lib/ovk/OvkTestSupport.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/keysym.h>
#include <X11/Shell.h>
#include <Xm/Form.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

#include "Vk/VkMsgApp.h"
#include "Vk/VkSimpleWindow.h"
#include "tests/platform/vk/VkTestSupport.h"

namespace ovktest {

namespace {
// Resources every component test may use; written before the display opens.
const char* const kResources =
    "OvkTest*basicBackground: #336699\n"
    "OvkTest*readOnlyBackground: #E0E0E0\n"
    "OvkTest*boldLabelFont: vkBold\n"
    "OvkTest*monoPanel*coloredTransport: False\n"
    "OvkTest*overridden*ovkFilterButton.labelString: Run filter\n"
    "OvkTest*ovkNoManual: No manual here\n";

Display* display() { return app()->display(); }
}  // namespace

VkMsgApp* app()
{
    // The local static makes the application once; later calls return the same pointer.
    static VkMsgApp* application = makeTestApp("OvkTest", kResources);
    return application;
}

bool runUntil(const std::function<bool()>& pred, int timeoutMs)
{
    return runAppUntil(app(), pred, timeoutMs);
}

void runFor(int ms)
{
    // The predicate never holds, so the loop runs for the whole time.
    runUntil([] { return false; }, ms);
}

void settle()
{
    // The round trip comes first: after it, events caused by earlier requests are in the queue,
    // and the loop below can drain them. Only X events count there, so a repeating timer does not
    // prolong the wait.
    XSync(display(), False);
    runUntil([] { return !(XtAppPending(app()->appContext()) & XtIMXEvent); });
}

Harness::Harness(const char* name, int width, int height)
{
    // The application must exist, with its display open, before a window can be made.
    app();
    // The right half of the screen, clear of the other display tests' windows.
    Arg args[4];
    XtSetArg(args[0], XmNx, 640);
    XtSetArg(args[1], XmNy, 40);
    XtSetArg(args[2], XmNwidth, width);
    XtSetArg(args[3], XmNheight, height);
    _window = new VkSimpleWindow(name, args, 4);
    _form = XmCreateForm(_window->mainWindowWidget(), const_cast<char*>("harnessForm"), nullptr, 0);
    _window->addView(_form);
}

Harness::~Harness() { delete _window; }

void Harness::show(Widget w)
{
    Widget shell = _window->baseWidget();
    // Realized only once, so show can be called again on the same harness.
    if (!XtIsRealized(shell)) realizeOffScreen(shell);
    _window->show();
    Widget target = w ? w : _form;
    // The wait must precede the focus request, since XSetInputFocus raises BadMatch for a window
    // that is not viewable.
    runUntil([&] { return ovktest::isViewable(_form) && ovktest::isViewable(target); });
    // Nothing manages the windows of the test server: the keyboard goes to
    // this window because the test says so.
    XSetInputFocus(display(), XtWindow(shell), RevertToPointerRoot, CurrentTime);
    XSync(display(), False);
    runFor(50);
}

// The leading :: selects the global helper; without it this function would call itself.
bool isViewable(Widget w) { return ::isViewable(w); }

namespace {
// The window that shows w and w's origin in it.
Window windowOf(Widget w, int* ox, int* oy)
{
    *ox = *oy = 0;
    // A widget has its own window, so the origin stays (0, 0). A gadget draws in its parent's: for
    // one at (10, 4), its pixel (2, 3) is pixel (12, 7) of the parent's window.
    if (XtIsWidget(w)) return XtWindow(w);
    Position x = 0, y = 0;
    XtVaGetValues(w, XmNx, &x, XmNy, &y, nullptr);
    *ox = x;
    *oy = y;
    return XtWindow(XtParent(w));
}

void sizeOf(Widget w, int* width, int* height)
{
    // XtVaGetValues writes through these addresses, so the variables must have the resource's own
    // type, Dimension, and not int.
    Dimension dw = 0, dh = 0;
    XtVaGetValues(w, XmNwidth, &dw, XmNheight, &dh, nullptr);
    *width = dw;
    *height = dh;
}
}  // namespace

void pointerTo(Widget w, int x, int y)
{
    pointerToRaw(w, x, y);
    // Whatever the machine's load, the move has been handled on return.
    settle();
}

void pointerToRaw(Widget w, int x, int y)
{
    // Windows of other tests on the shared server may have come on top.
    Widget shell = w;
    while (shell && !XtIsShell(shell)) shell = XtParent(shell);
    // Override shells, such as those of pop-up menus, are left where they are in the stack.
    if (shell && XtIsRealized(shell) && !XtIsOverrideShell(shell)) {
        XRaiseWindow(display(), XtWindow(shell));
    }
    int width = 0, height = 0, ox = 0, oy = 0;
    sizeOf(w, &width, &height);
    Widget holder = XtIsWidget(w) ? w : XtParent(w);
    windowOf(w, &ox, &oy);
    // A negative coordinate means the middle: in a widget of 100 by 30 the defaults give (50, 15).
    if (x < 0) x = width / 2;
    if (y < 0) y = height / 2;
    Position rx = 0, ry = 0;
    XtTranslateCoords(holder, static_cast<Position>(ox + x), static_cast<Position>(oy + y), &rx, &ry);
    XTestFakeMotionEvent(display(), -1, rx, ry, CurrentTime);
    // Sends the request without handling any event; pointerTo adds that step.
    XFlush(display());
}

void pointerButton(unsigned button, bool press)
{
    XTestFakeButtonEvent(display(), button, press ? True : False, CurrentTime);
    settle();
}

void clickWidget(Widget w, unsigned button)
{
    // The pointer must be over w before the press, because the server delivers the button event to
    // the window under it.
    pointerTo(w);
    runFor(20);
    pointerButton(button, true);
    runFor(20);
    pointerButton(button, false);
    runFor(20);
}

void typeKey(unsigned long keysym)
{
    Display* dpy = display();
    KeyCode code = XKeysymToKeycode(dpy, keysym);
    // A keysym that no key of the keyboard produces is skipped silently.
    if (!code) return;
    // Shift is needed when the key's unshifted symbol is another one: 'a' is typed plainly, while
    // 'A' shares its key and needs Shift held around the press and release.
    bool shift = XkbKeycodeToKeysym(dpy, code, 0, 0) != keysym;
    KeyCode shiftCode = XKeysymToKeycode(dpy, XK_Shift_L);
    if (shift) XTestFakeKeyEvent(dpy, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(dpy, shiftCode, False, CurrentTime);
    XFlush(dpy);
    // A short pause, not a settle: a caller that needs the result must wait for it to show.
    runFor(5);
}

void typeText(const char* text)
{
    // Latin-1 characters equal their keysyms; the cast keeps codes above 127 from turning
    // negative.
    for (const char* p = text; *p; ++p) typeKey(static_cast<unsigned char>(*p));
    runFor(30);
}

void chooseOption(Widget optionMenu, Widget item)
{
    // An option menu pops up with its current item over the button: press,
    // drag to the item and release there, later than a click would.
    Widget button = XmOptionButtonGadget(optionMenu);
    pointerTo(button);
    runFor(100);
    pointerButton(1, true);
    // The item has no place on the screen until the menu is posted, so the drag waits for it.
    runUntil([&] { return ovktest::isViewable(item); }, 5000);
    runFor(30);
    pointerTo(item);
    // XtDisplayOfObject also accepts a gadget, which XtDisplay does not.
    runFor(XtGetMultiClickTime(XtDisplayOfObject(item)) + 100);
    pointerButton(1, false);
    runUntil([&] { return !ovktest::isViewable(item); }, 5000);
    runFor(30);
}

unsigned long rgbOf(Widget w, unsigned long pixel)
{
    Widget holder = XtIsWidget(w) ? w : XtParent(w);
    Colormap cmap = 0;
    XtVaGetValues(holder, XmNcolormap, &cmap, nullptr);
    XColor c{};
    c.pixel = pixel;
    XQueryColor(XtDisplay(holder), cmap, &c);
    // X colour components have 16 bits and the high byte is kept: 0x3333, 0x6666 and 0x9999 give
    // 0x336699.
    return (static_cast<unsigned long>(c.red >> 8) << 16) |
           (static_cast<unsigned long>(c.green >> 8) << 8) | (c.blue >> 8);
}

unsigned long pixelAt(Widget w, int x, int y)
{
    int ox = 0, oy = 0;
    Window win = windowOf(w, &ox, &oy);
    XSync(display(), False);
    XImage* image = XGetImage(display(), win, ox + x, oy + y, 1, 1, AllPlanes, ZPixmap);
    // Lies outside 0xRRGGBB, so a failed read equals no real colour.
    if (!image) return ~0UL;
    unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return rgbOf(w, pixel);
}

int countColor(Widget w, unsigned long rgb)
{
    int ox = 0, oy = 0, width = 0, height = 0;
    Window win = windowOf(w, &ox, &oy);
    sizeOf(w, &width, &height);
    XSync(display(), False);
    XImage* image = XGetImage(display(), win, ox, oy, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    // Tells a failed read from a count of zero.
    if (!image) return -1;
    std::map<unsigned long, unsigned long> known;
    int n = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            auto it = known.find(pixel);
            // Looking up a colour costs a round trip to the server, so it is done once per
            // distinct pixel value: 5000 pixels in three values need three queries.
            if (it == known.end()) it = known.emplace(pixel, rgbOf(w, pixel)).first;
            if (it->second == rgb) ++n;
        }
    }
    XDestroyImage(image);
    return n;
}

std::string compoundText(Widget w, const char* resource) { return ::compoundText(w, resource); }

std::string fieldText(Widget textField)
{
    char* text = XmTextFieldGetString(textField);
    // The text is copied before the Motif string is freed; XtFree accepts null.
    std::string result = text ? text : "";
    XtFree(text);
    return result;
}

std::string makeTempDir()
{
    // A writable array, because mkdtemp replaces the X characters in place. The folder is not
    // removed here.
    char dir[] = "/tmp/ovktestXXXXXX";
    if (!mkdtemp(dir)) std::abort();
    return dir;
}

}  // namespace ovktest
