// Components, windows and resources: liveness, destroy handler, the
// after-realize hook, default resources, quitting, window-manager hints and
// resource conversion.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/MwmUtil.h>
#include <Xm/RowColumn.h>

#include <string>

#include "Vk/VkConfigureWM.h"
#include "Vk/VkMsgApp.h"
#include "Vk/VkResource.h"
#include "Vk/VkSimpleWindow.h"
#include "VkTestSupport.h"

namespace {

// A component with two labels that get the same built-in default text. The test application's
// resources override one of them, which shows which source wins.
class LabelComponent : public VkComponent {
public:
    LabelComponent(const char* name, Widget parent) : VkComponent(name)
    {
        static const String defaults[] = {
            const_cast<String>("*plainLabel.labelString:  Default text"),
            const_cast<String>("*overriddenLabel.labelString:  Default text"),
            nullptr,
        };
        // Has to come before the labels are created, since a widget reads its resources at
        // creation.
        setDefaultResources(parent, defaults);
        _baseWidget = XmCreateRowColumn(parent, _name, nullptr, 0);
        plain = XmCreateLabel(_baseWidget, const_cast<char*>("plainLabel"), nullptr, 0);
        overridden = XmCreateLabel(_baseWidget, const_cast<char*>("overriddenLabel"), nullptr, 0);
        XtManageChild(plain);
        XtManageChild(overridden);
        // Comes after _baseWidget is set, as that is the widget whose destruction is to be
        // noticed.
        installDestroyHandler();
    }
    const char* className() override { return "LabelComponent"; }
    void afterRealizeHook() override { ++hookCalls; }
    void widgetDestroyed() override
    {
        // Counts first, then hands on to the base class, whose own handling of the destroyed
        // widget must still run.
        ++destroyedCalls;
        VkComponent::widgetDestroyed();
    }

    Widget plain = nullptr;
    Widget overridden = nullptr;
    int hookCalls = 0;
    int destroyedCalls = 0;
};

// Refuses to quit until a test sets allow, so agreement is always a deliberate step.
class RefusingWindow : public VkSimpleWindow {
public:
    using VkSimpleWindow::VkSimpleWindow;
    Boolean okToQuit() override { return allow; }
    void afterRealizeHook() override { ++hookCalls; }
    bool allow = false;
    int hookCalls = 0;
};

TEST(VkComponent, LivesUntilDeletedAndSurvivesItsWidgetBeingDestroyed)
{
    testApp();
    VkSimpleWindow window("componentWindow");
    auto* c = new LabelComponent("labelComp", window.mainWindowWidget());
    window.addView(c);
    EXPECT_TRUE(VkComponent::isComponent(c));
    EXPECT_STREQ(c->className(), "LabelComponent");
    EXPECT_EQ(static_cast<Widget>(*c), c->baseWidget());
    window.show();
    // The hook is awaited by running the loop, as it need not have run by the time show() returns.
    ASSERT_TRUE(runUntil([&] { return c->hookCalls == 1; }));
    EXPECT_EQ(window.viewWidget(), c->baseWidget());
    // Application defaults given for the same widget win over a component's own.
    EXPECT_EQ(compoundText(c->plain, XmNlabelString), "Default text");
    EXPECT_EQ(compoundText(c->overridden, XmNlabelString), "From app defaults");

    c->hide();
    EXPECT_FALSE(c->isShown());
    c->show();
    EXPECT_TRUE(c->isShown());
    // Outside event dispatch Xt destroys a widget before this call returns, so the results can be
    // checked at once without running the loop.
    XtDestroyWidget(c->baseWidget());
    EXPECT_EQ(c->destroyedCalls, 1);
    EXPECT_EQ(c->baseWidget(), nullptr);
    // Lets leftover work run with the widget gone, then checks that the hook was not called a
    // second time.
    ASSERT_TRUE(runIdle());
    EXPECT_EQ(c->hookCalls, 1);
    delete c;
    EXPECT_FALSE(VkComponent::isComponent(c));
}

TEST(VkSimpleWindow, TitleHookAndQuitFollowTheWindows)
{
    VkApp* app = testApp();
    auto* a = new RefusingWindow("windowA");
    auto* b = new RefusingWindow("windowB");
    // This title is also the name of a resource, whose value is shown in its place. The other
    // window's title has no such resource and is used as it stands.
    a->setTitle("testTitle");
    EXPECT_STREQ(a->getTitle(), "Title From Resources");
    b->setTitle("Plain title");
    EXPECT_STREQ(b->getTitle(), "Plain title");
    a->show();
    a->hide();
    a->show();
    // Shown twice but realized once, so the hook has run a single time.
    EXPECT_EQ(a->hookCalls, 1);
    EXPECT_TRUE(a->visible());
    ASSERT_EQ(app->windows().size(), 2u);

    // b agrees and a does not: one refusal must keep both windows, including the one that was
    // willing. Once both agree the application's list is empty, and a and b are not touched again.
    b->allow = true;
    app->quitYourself();  // a refuses: nothing happens
    EXPECT_EQ(app->windows().size(), 2u);
    EXPECT_FALSE(app->quitRequested());
    a->allow = true;
    app->quitYourself();
    EXPECT_TRUE(app->windows().empty());
    EXPECT_TRUE(app->quitRequested());
    app->run();  // returns at once: quitting was granted
}

// What a window manager sends when the user closes a window.
void sendWmDelete(Widget shell)
{
    Display* dpy = XtDisplay(shell);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = XtWindow(shell);
    ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers to the client that created the window, which is
    // how such protocol messages arrive.
    XSendEvent(dpy, XtWindow(shell), False, NoEventMask, &ev);
    XFlush(dpy);
}

class CountingWindow : public RefusingWindow {
public:
    using RefusingWindow::RefusingWindow;
    // Writes through the pointer without a check, so a test has to set deleted before the window
    // can go.
    ~CountingWindow() override { *deleted = true; }
    bool* deleted = nullptr;
};

TEST(VkSimpleWindow, WindowManagerDeleteClosesOnlyAWindowThatAgrees)
{
    testApp();
    bool deleted = false;
    auto* w = new CountingWindow("closingWindow");
    w->deleted = &deleted;
    w->show();
    ASSERT_TRUE(runUntil([&] { return isViewable(w->baseWidget()); }));
    sendWmDelete(w->baseWidget());
    // The message has to be handled before its lack of effect means anything; checking straight
    // away would pass in any case.
    ASSERT_TRUE(runIdle());
    EXPECT_FALSE(deleted);  // okToQuit said no
    w->allow = true;
    sendWmDelete(w->baseWidget());
    // The window deletes itself on this path, so w is not used or deleted from here on.
    EXPECT_TRUE(runUntil([&] { return deleted; }));
}

void terminateFromTimer(XtPointer, XtIntervalId*) { testApp()->terminate(3); }

TEST(VkApp, TerminateFromATimerEndsTheLoopWithoutWaitingForAnEvent)
{
    VkApp* app = testApp();
    // The application object is shared by the tests of a process. If an earlier one was granted
    // its quit, run() would return at once and the timer would prove nothing.
    if (app->quitRequested()) GTEST_SKIP() << "quitting was already granted in this process";
    XtAppAddTimeOut(app->appContext(), 50, terminateFromTimer, nullptr);
    app->run();
    EXPECT_TRUE(app->quitRequested());
    EXPECT_EQ(app->exitStatus(), 3);
}

TEST(VkConfigureWM, WritesTheMotifHints)
{
    testApp();
    VkSimpleWindow window("hintWindow");
    // Called before show(), so the hints are in place when the window manager first sees the
    // window.
    VkConfigureWM(&window, False, True, True, True, True, True, True);
    window.show();
    ASSERT_TRUE(runUntil([&] { return isViewable(window.baseWidget()); }));
    Display* dpy = XtDisplay(window.baseWidget());
    Atom hints = XInternAtom(dpy, "_MOTIF_WM_HINTS", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    // Asks for the five fields of the Motif hints. Xlib hands back items of format 32 as longs,
    // even where a long has 64 bits, hence the cast below. Index 1 holds the functions and index 2
    // the decorations, so at least 3 items must be there before they are read.
    ASSERT_EQ(XGetWindowProperty(dpy, XtWindow(window.baseWidget()), hints, 0, 5, False,
                                 AnyPropertyType, &type, &format, &n, &after, &data),
              Success);
    ASSERT_GE(n, 3u);
    long* v = reinterpret_cast<long*>(data);
    EXPECT_EQ(v[1], MWM_FUNC_RESIZE | MWM_FUNC_MOVE | MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE | MWM_FUNC_CLOSE);
    EXPECT_EQ(v[2], MWM_DECOR_BORDER | MWM_DECOR_RESIZEH | MWM_DECOR_TITLE | MWM_DECOR_MENU |
                        MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE);
    XFree(data);
}

TEST(VkGetResource, ConvertsResourcesAndDefaults)
{
    VkApp* app = testApp();
    EXPECT_STREQ(VkGetResource("configPath", "ConfigPath"), "/a:/b");
    EXPECT_EQ(VkGetResource("gfxPath", "GfxPath"), nullptr);

    Widget shell = app->baseWidget();
    // The converted pixel comes back inside the pointer itself, not behind it, and so do the
    // integers and Booleans below.
    Pixel red = reinterpret_cast<Pixel>(VkGetResource(shell, "testPixel", "TestPixel", XmRPixel, "Black"));
    Pixel black = reinterpret_cast<Pixel>(VkGetResource(shell, "unsetPixel", "UnsetPixel", XmRPixel, "Black"));
    XColor c;
    c.pixel = red;
    // A pixel value means nothing without its colormap, so the server is asked for the components,
    // which run up to 0xffff.
    XQueryColor(app->display(), DefaultColormap(app->display(), DefaultScreen(app->display())), &c);
    EXPECT_EQ(c.red, 0xffff);
    EXPECT_EQ(c.green, 0);
    EXPECT_EQ(black, BlackPixel(app->display(), DefaultScreen(app->display())));

    EXPECT_EQ(reinterpret_cast<long>(VkGetResource(shell, "testInt", "TestInt", XmRInt, "0")), 42);
    // A Boolean is narrower than a pointer: going through long and then cutting down to Boolean
    // compares just the part that holds it.
    EXPECT_EQ(static_cast<Boolean>(reinterpret_cast<long>(
                  VkGetResource(shell, "testBool", "TestBool", XmRBoolean, "True"))),
              False);
    EXPECT_EQ(static_cast<Boolean>(reinterpret_cast<long>(
                  VkGetResource(shell, "unsetBool", "UnsetBool", XmRBoolean, "True"))),
              True);
    // A float is taken out by VkResourceToFloat, since the integer casts used above would not give
    // back its value.
    EXPECT_FLOAT_EQ(VkResourceToFloat(VkGetResource(shell, "testFloat", "TestFloat", XmRFloat, "0")), 2.5f);
    // The default is text and is converted like a value that was found, so "17" comes back as 17.
    // Without a default the result is null.
    EXPECT_EQ(reinterpret_cast<long>(VkGetResource(shell, "unsetInt", "UnsetInt", XmRInt, "17")), 17);
    EXPECT_EQ(VkGetResource(shell, "unsetInt", "UnsetInt", XmRInt, nullptr), nullptr);
    EXPECT_STREQ(static_cast<char*>(VkGetResource(shell, "configPath", "ConfigPath", XmRString, nullptr)), "/a:/b");

    // Font lists convert from core font names (the components' bold label font).
    XmFontList fixed = static_cast<XmFontList>(VkGetResource(shell, "boldLabelFont", "BoldLabelFont", XmRFontList, "fixed"));
    EXPECT_NE(fixed, nullptr);

    // Resources of a widget are found along its path.
    VkSimpleWindow window("resWindow");
    Widget form = XmCreateForm(window.mainWindowWidget(), const_cast<char*>("resForm"), nullptr, 0);
    // spacing is found for the form inside this window. testInt, which gave 42 for the application
    // shell, is not handed down to the form, so its default of 0 is returned.
    EXPECT_EQ(reinterpret_cast<long>(VkGetResource(form, "spacing", "Spacing", XmRInt, "0")), 7);
    EXPECT_EQ(reinterpret_cast<long>(VkGetResource(form, "testInt", "TestInt", XmRInt, "0")), 0);
}

}  // namespace
