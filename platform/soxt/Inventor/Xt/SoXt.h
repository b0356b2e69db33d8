// The binding's entry point: toolkit start-up, the event loop and the bridge
// that runs Coin's sensor queues from Xt.
#ifndef SOXT_H
#define SOXT_H

#include <Inventor/SbBasic.h>
#include <Inventor/SbLinear.h>
#include <X11/Intrinsic.h>

class SoXt {
public:
    //! Opens the display, makes a top-level shell and initialises Coin; returns the shell.
    static Widget init(const char* appName, const char* className = "Inventor");
    //! Initialises Coin and the binding on the application's existing top-level widget.
    static void init(Widget topLevelWidget);
    //! Dispatches Xt events (and so Coin's sensors) forever.
    static void mainLoop();
    //! Waits for the next X event, running timers and sensors meanwhile.
    static void nextEvent(XtAppContext context, XEvent* event);
    //! Dispatches one event to its widget.
    static Boolean dispatchEvent(XEvent* event);
    //! Runs whatever Xt input, timers and sensors are pending now, without blocking.
    static void processPending();

    //! Whether the binding has an Xt time-out armed for Coin's sensors (idle: none).
    static SbBool isSensorTimeOutArmed();

    //! The application context, display and top-level widget given to init.
    static XtAppContext getAppContext();
    static Display* getDisplay();
    static Widget getTopLevelWidget();

    //! Manages a widget, or pops up and raises it when it is a shell.
    static void show(Widget widget);
    //! Unmanages a widget, or pops down a shell.
    static void hide(Widget widget);
    //! Whether the widget is a shell widget.
    static SbBool isTopLevelShell(Widget widget);
    //! The nearest shell at or above the widget.
    static Widget getShellWidget(Widget widget);
    //! Sets or gets a widget's size (a shell's size for a shell).
    static void setWidgetSize(Widget widget, const SbVec2s& size);
    static SbVec2s getWidgetSize(Widget widget);
    //! Shows a modal-free error dialog with a title and text.
    static void createSimpleErrorDialog(Widget parent, char* title, char* str1, char* str2 = nullptr);

private:
    static void commonInit();
    static void sensorQueueChanged(void* data);
    static void sensorTimeout(XtPointer data, XtIntervalId* id);
};

#endif
