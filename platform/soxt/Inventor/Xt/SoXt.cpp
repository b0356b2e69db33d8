/*
 * Runs Coin inside an Xt application. Initialisation records the shell, display and application
 * context, sets Coin up and hooks its sensor manager. From then on a queue change adjusts a single
 * Xt time-out; when that fires, the sensors run and the next time-out is armed. The event loop
 * therefore drives both input and sensors, and it needs init to have run first. The state lives in
 * file-level statics without a lock. The widget helpers cover showing, hiding, sizing and a simple
 * error dialog.
 */
#include "Inventor/Xt/SoXt.h"

#include "Inventor/Xt/SoXtOverlayRenderAction.h"

#include <Inventor/SbTime.h>
#include <Inventor/SoDB.h>
#include <Inventor/fields/SoField.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/sensors/SoSensorManager.h>
#include <Xm/MessageB.h>
#include <Xm/Xm.h>

#include <X11/Shell.h>
#include <X11/StringDefs.h>

#include <algorithm>
#include <cstdio>

namespace {
XtAppContext s_appContext = nullptr;
Display* s_display = nullptr;
Widget s_topLevel = nullptr;
bool s_initialised = false;
// The one Xt time-out that runs Coin's sensor queues; 0 when none is armed.
XtIntervalId s_sensorTimer = 0;
// Due time of the armed time-out; meaningful only while s_sensorTimer is not 0.
SbTime s_sensorDue;
// Coin starts its 12 Hz real-time sensor whether or not anything reads the
// "realTime" field; it runs here only while something is connected to it.
bool s_realTimeSensorOn = true;
// Set while the real-time sensor is being switched, since that changes a sensor queue and can call
// sensorQueueChanged again.
bool s_inQueueChange = false;

void updateRealTimeSensor()
{
    SoField* realTime = SoDB::getGlobalField("realTime");
    if (!realTime)
        return;
    SoFieldList connections;
    bool wanted = realTime->getForwardConnections(connections) > 0;
    // Acts only on a change of state, so ordinary queue changes do not switch the sensor again.
    if (wanted != s_realTimeSensorOn) {
        s_realTimeSensorOn = wanted;
        SoDB::enableRealTimeSensor(wanted);
    }
}
}

// Only the first call opens the application; later ones return the existing top-level widget and
// ignore both names.
Widget SoXt::init(const char* appName, const char* className)
{
    if (s_topLevel)
        return s_topLevel;
    // Xt wants a writable argument vector, so the name is copied, cut to 255 characters; static
    // storage keeps it valid after the return.
    static char name[256];
    std::snprintf(name, sizeof name, "%s", appName ? appName : "inventor");
    static char* argv[] = {name, nullptr};
    int argc = 1;
    XtAppContext context = nullptr;
    Widget shell = XtOpenApplication(&context, className, nullptr, 0, &argc, argv, nullptr,
                                     applicationShellWidgetClass, nullptr, 0);
    init(shell);
    return shell;
}

void SoXt::init(Widget topLevelWidget)
{
    if (s_initialised)
        return;
    // These must be set before commonInit, because sensorQueueChanged does nothing without an
    // application context and the first time-out would not be armed.
    s_topLevel = topLevelWidget;
    s_display = XtDisplay(topLevelWidget);
    s_appContext = XtWidgetToApplicationContext(topLevelWidget);
    commonInit();
}

void SoXt::commonInit()
{
    s_initialised = true;
    // Coin must know its classes before any node exists.
    SoDB::init();
    SoNodeKit::init();
    SoInteraction::init();
    SoXtOverlayRenderAction::initClass();
    SoDB::getSensorManager()->setChangedCallback(sensorQueueChanged, nullptr);
    // Called once by hand to pick up sensors queued before the callback was installed.
    sensorQueueChanged(nullptr);
}

// Called by Coin whenever a sensor queue changes: arm one time-out for the
// earliest work (now for delay sensors, the first timer's due time
// otherwise), so an idle scene costs nothing.
void SoXt::sensorQueueChanged(void*)
{
    if (!s_appContext || s_inQueueChange)
        return;
    s_inQueueChange = true;
    updateRealTimeSensor();
    s_inQueueChange = false;
    SoSensorManager* sm = SoDB::getSensorManager();
    SbTime now = SbTime::getTimeOfDay();
    SbTime due;
    bool pending = false;
    if (sm->isDelaySensorPending()) {
        due = now;
        pending = true;
    }
    SbTime timerDue;
    if (sm->isTimerSensorPending(timerDue)) {
        if (!pending || timerDue < due)
            due = timerDue;
        pending = true;
    }
    if (!pending) {
        if (s_sensorTimer) {
            XtRemoveTimeOut(s_sensorTimer);
            s_sensorTimer = 0;
        }
        return;
    }
    if (s_sensorTimer) {
        // An earlier time-out is good enough, as it rearms itself on firing. Armed for 10.0 s, it
        // stays for work due at 10.5 but is replaced for work due at 9.8.
        if (s_sensorDue <= due)
            return;
        XtRemoveTimeOut(s_sensorTimer);
        s_sensorTimer = 0;
    }
    double ms = (due - now).getValue() * 1000.0;
    // Rounds to the nearest millisecond, 16.6 becoming 17. Overdue work gets 0, since a negative
    // value cannot be converted to an unsigned interval.
    unsigned long interval = ms <= 0.0 ? 0 : static_cast<unsigned long>(ms + 0.5);
    s_sensorDue = due;
    s_sensorTimer = XtAppAddTimeOut(s_appContext, interval, sensorTimeout, nullptr);
}

void SoXt::sensorTimeout(XtPointer, XtIntervalId*)
{
    // Xt has already dropped the fired time-out. Clearing the id first lets a queue change during
    // processing arm a new one instead of removing a dead one.
    s_sensorTimer = 0;
    SoSensorManager* sm = SoDB::getSensorManager();
    sm->processTimerQueue();
    // TRUE reports the application as idle, so idle-only sensors get their turn as well.
    sm->processDelayQueue(TRUE);
    sensorQueueChanged(nullptr);
}

void SoXt::mainLoop()
{
    XEvent event;
    for (;;) {
        nextEvent(s_appContext, &event);
        dispatchEvent(&event);
    }
}

void SoXt::nextEvent(XtAppContext context, XEvent* event)
{
    // Xt services time-outs while it waits for an X event, so sensors run even without input.
    XtAppNextEvent(context, event);
}

Boolean SoXt::dispatchEvent(XEvent* event)
{
    return XtDispatchEvent(event);
}

void SoXt::processPending()
{
    if (!s_appContext)
        return;
    // Waits until the server has handled all requests sent so far, so the events they cause are
    // queued before the loop looks; False keeps queued events.
    XSync(s_display, False);
    while (XtAppPending(s_appContext))
        XtAppProcessEvent(s_appContext, XtIMAll);
}

SbBool SoXt::isSensorTimeOutArmed()
{
    return s_sensorTimer != 0;
}

XtAppContext SoXt::getAppContext() { return s_appContext; }
Display* SoXt::getDisplay() { return s_display; }
Widget SoXt::getTopLevelWidget() { return s_topLevel; }

// True for popup shells too, not just the application's main one; null gives false.
SbBool SoXt::isTopLevelShell(Widget widget)
{
    return widget && XtIsShell(widget);
}

// The search starts at the widget itself, so a shell is its own answer; null comes back when no
// shell is found.
Widget SoXt::getShellWidget(Widget widget)
{
    while (widget && !XtIsShell(widget))
        widget = XtParent(widget);
    return widget;
}

void SoXt::show(Widget widget)
{
    if (!widget)
        return;
    if (XtIsShell(widget)) {
        if (!XtIsRealized(widget))
            XtRealizeWidget(widget);
        // A shell with a parent is a popup and goes through Xt's popup list; one without is mapped
        // directly. Both have been realized above, as raising needs a window.
        if (XtParent(widget))
            XtPopup(widget, XtGrabNone);
        else
            XtMapWidget(widget);
        XRaiseWindow(XtDisplay(widget), XtWindow(widget));
    } else {
        XtManageChild(widget);
    }
}

void SoXt::hide(Widget widget)
{
    if (!widget)
        return;
    if (XtIsShell(widget)) {
        // Mirrors show; a parentless shell not yet realized has no window to unmap.
        if (XtParent(widget))
            XtPopdown(widget);
        else if (XtIsRealized(widget))
            XtUnmapWidget(widget);
    } else {
        XtUnmanageChild(widget);
    }
}

void SoXt::setWidgetSize(Widget widget, const SbVec2s& size)
{
    if (!widget)
        return;
    // X does not allow zero-sized windows, and a negative short would turn into a huge unsigned
    // Dimension; a size of (0, 300) becomes 1 by 300.
    XtVaSetValues(widget, XtNwidth, static_cast<Dimension>(std::max<short>(size[0], 1)),
                  XtNheight, static_cast<Dimension>(std::max<short>(size[1], 1)), nullptr);
}

SbVec2s SoXt::getWidgetSize(Widget widget)
{
    Dimension w = 0, h = 0;
    if (widget)
        XtVaGetValues(widget, XtNwidth, &w, XtNheight, &h, nullptr);
    return SbVec2s(static_cast<short>(w), static_cast<short>(h));
}

// Without a parent the dialog hangs off the top-level widget, and without that either, nothing is
// shown. The call returns at once and does not wait for the answer.
void SoXt::createSimpleErrorDialog(Widget parent, char* title, char* str1, char* str2)
{
    if (!parent)
        parent = s_topLevel;
    if (!parent)
        return;
    Widget dialog = XmCreateErrorDialog(parent, const_cast<char*>("Error Dialog"), nullptr, 0);
    XtUnmanageChild(XmMessageBoxGetChild(dialog, XmDIALOG_CANCEL_BUTTON));
    XtUnmanageChild(XmMessageBoxGetChild(dialog, XmDIALOG_HELP_BUTTON));
    XmString text = XmStringGenerate(str1 ? str1 : const_cast<char*>(""), XmFONTLIST_DEFAULT_TAG,
                                     XmCHARSET_TEXT, nullptr);
    if (str2) {
        XmString sep = XmStringSeparatorCreate();
        XmString second = XmStringGenerate(str2, XmFONTLIST_DEFAULT_TAG, XmCHARSET_TEXT, nullptr);
        // Concatenation makes a new string each time, so the parts are freed and only the final
        // result survives as text.
        XmString a = XmStringConcat(text, sep);
        XmString b = XmStringConcat(a, second);
        XmStringFree(text);
        XmStringFree(sep);
        XmStringFree(second);
        XmStringFree(a);
        text = b;
    }
    XtVaSetValues(dialog, XmNmessageString, text, nullptr);
    // The message box keeps its own copy of the string.
    XmStringFree(text);
    // The created widget is the message box; its parent is the dialog shell, which carries the
    // title and is what the OK callback destroys, box included.
    XtVaSetValues(XtParent(dialog), XmNtitle, title ? title : "Error", nullptr);
    XtAddCallback(dialog, XmNokCallback,
                  [](Widget w, XtPointer, XtPointer) { XtDestroyWidget(XtParent(w)); }, nullptr);
    // Managing the child of a dialog shell is what pops it up.
    XtManageChild(dialog);
}
