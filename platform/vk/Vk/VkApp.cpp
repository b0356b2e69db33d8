/*
 * Opens the X display, creates an unmapped application shell and runs the Xt event loop for a list
 * of registered windows. The loop looks at _quit only between events, so quitYourself, terminate
 * and the loss of the last window set that flag and then call wakeLoop. The busy state is a stack:
 * busy pushes a message and a parent, notBusy pops them, and progressing rewrites the top. The
 * cursor follows the busy count, while the dialog follows the innermost level that has a text.
 */
#include "Vk/VkApp.h"

#include <X11/Shell.h>
#include <X11/cursorfont.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Vk/VkBusyDialog.h"
#include "Vk/VkDefaultResources.h"
#include "Vk/VkLocale.h"
#include "Vk/VkSimpleWindow.h"
#include "platform/base/FatalAssert.h"

VkApp* theApplication = nullptr;

VkApp::VkApp(const char* appClassName, int* argc, char** argv, XrmOptionDescRec* options,
             int numOptions)
    : VkComponent("application"),
      _appName(nullptr),
      _appClassName(strdup(appClassName ? appClassName : "VkApp")),
      _versionString(nullptr),
      _display(nullptr),
      _appContext(nullptr),
      _argc(0),
      _argv(nullptr),
      _running(False),
      _quit(False),
      _exitStatus(0),
      _busyCount(0),
      _busyCursor(None),
      _busyDialog(nullptr),
      _ownBusyDialog(False),
      _aboutDialog(nullptr)
{
    // The destructor sets the pointer back to null, so another application object may be made only
    // after this one is gone.
    FATAL_ASSERT(theApplication == nullptr);
    theApplication = this;
    int dummyArgc = 0;
    if (!argc) argc = &dummyArgc;
    XtToolkitInitialize();
    _appContext = XtCreateApplicationContext();
    // Opening the display sets LC_CTYPE (a UTF-8 one) and nothing else.
    VkInstallLanguageProc(_appContext);
    _display = XtOpenDisplay(_appContext, nullptr, nullptr, _appClassName, options,
                             static_cast<Cardinal>(numOptions), argc, argv);
    if (!_display) {
        // Callers get no failed object to check: without a display the process ends here.
        std::fprintf(stderr, "%s: cannot open display \"%s\"\n",
                     argv && *argc > 0 && argv[0] ? argv[0] : _appClassName,
                     XDisplayName(nullptr));
        std::exit(1);
    }
    String appName = nullptr;
    String appClass = nullptr;
    XtGetApplicationNameAndClass(_display, &appName, &appClass);
    _appName = strdup(appName ? appName : "vkapp");
    // The base class was given the placeholder "application", because the real name is known only
    // once the display is open.
    free(_name);
    _name = strdup(_appName);
    // Taken only now, after XtOpenDisplay has removed the options it recognised. The vector itself
    // is not copied, so it must outlive this object.
    _argc = *argc;
    _argv = argv;

    // Our look (fonts, help pane labels) sits below the application defaults.
    VkMergeDefaultResources(_display);

    // The shell stays unmapped, but realizing it creates the window that wakeLoop needs as its
    // target.
    _baseWidget = XtVaAppCreateShell(_appName, _appClassName, applicationShellWidgetClass,
                                     _display, XmNmappedWhenManaged, False, XmNwidth, 1,
                                     XmNheight, 1, nullptr);
    XtRealizeWidget(_baseWidget);
    installDestroyHandler();
}

VkApp::~VkApp()
{
    // Deleting a window can shorten _windows through unregisterWindow, so the loop walks a copy,
    // newest window first.
    std::vector<VkSimpleWindow*> windows = _windows;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) delete *it;
    // A dialog handed in through setBusyDialog belongs to the caller and is left alone.
    if (_ownBusyDialog) delete _busyDialog;
    _busyDialog = nullptr;
    if (_busyCursor != None) XFreeCursor(_display, _busyCursor);
    if (_baseWidget) {
        removeDestroyHandler();
        XtDestroyWidget(_baseWidget);
        _baseWidget = nullptr;
    }
    free(_appName);
    free(_appClassName);
    free(_versionString);
    theApplication = nullptr;
}

const char* VkApp::className() { return "VkApp"; }

void VkApp::run()
{
    _running = True;
    // _quit is never reset, so a quit asked for before run, or a second run after quitting,
    // returns without handling an event.
    while (!_quit) {
        XEvent event;
        XtAppNextEvent(_appContext, &event);
        if (!XtDispatchEvent(&event)) handleRawEvent(&event);
    }
    _running = False;
}

void VkApp::quitYourself()
{
    std::vector<VkSimpleWindow*> windows = _windows;
    // Every window is asked before the first is deleted, so a single refusal ends the attempt with
    // none deleted by it.
    for (VkSimpleWindow* w : windows) {
        if (!w->okToQuit()) return;
    }
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        // Deleting one window may take others with it, so a pointer from the copy is used only
        // while it is still registered.
        if (std::find(_windows.begin(), _windows.end(), *it) != _windows.end()) delete *it;
    }
    _quit = True;
    wakeLoop();
}

void VkApp::terminate(int status)
{
    _exitStatus = status;
    // Unlike quitYourself, this neither asks nor deletes the windows.
    _quit = True;
    wakeLoop();
}

void VkApp::wakeLoop()
{
    // The loop waits for X events only; a quit asked for from a timer or an
    // input callback must not wait for the next one to arrive.
    if (!_running || !_baseWidget || !XtIsRealized(_baseWidget)) return;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = XtWindow(_baseWidget);
    ev.xclient.message_type = XInternAtom(_display, "_VK_WAKE", False);
    ev.xclient.format = 32;
    // With an empty event mask the server delivers the event to the client that created the
    // window, so the message comes back to this program's own queue.
    XSendEvent(_display, XtWindow(_baseWidget), False, NoEventMask, &ev);
    XFlush(_display);
}

void VkApp::handleRawEvent(XEvent*) {}

void VkApp::registerWindow(VkSimpleWindow* w) { _windows.push_back(w); }

void VkApp::unregisterWindow(VkSimpleWindow* w)
{
    auto it = std::find(_windows.begin(), _windows.end(), w);
    if (it != _windows.end()) _windows.erase(it);
    // Closing the last window ends a running application.
    if (_windows.empty() && _running) {
        // quitYourself also passes through here when it deletes the last window of a running
        // application; setting the flag twice does no harm.
        _quit = True;
        wakeLoop();
    }
}

void VkApp::showBusyCursor(Boolean on)
{
    // Created on first use and then kept until the destructor frees it.
    if (on && _busyCursor == None) _busyCursor = XCreateFontCursor(_display, XC_watch);
    for (VkSimpleWindow* w : _windows) {
        Widget shell = w->baseWidget();
        // An unrealized shell has no X window to carry a cursor.
        if (!shell || !XtIsRealized(shell)) continue;
        if (on) {
            XDefineCursor(_display, XtWindow(shell), _busyCursor);
        } else {
            XUndefineCursor(_display, XtWindow(shell));
        }
    }
    XFlush(_display);
}

void VkApp::setBusyDialog(VkBusyDialog* dialog)
{
    if (_ownBusyDialog) delete _busyDialog;
    // A null dialog is allowed: the next message then makes showBusyMessage create its own.
    _busyDialog = dialog;
    _ownBusyDialog = False;
}

void VkApp::busy(const char* msg, VkSimpleWindow* parent)
{
    // Only the step from 0 to 1 changes the cursor. Each level pushes an entry, even without a
    // message, so that notBusy can pop exactly one.
    if (++_busyCount == 1) showBusyCursor(True);
    _busyMessages.push_back(msg ? msg : "");
    _busyParents.push_back(parent);
    if (msg && *msg) showBusyMessage(msg, parent);
}

void VkApp::showBusyMessage(const char* msg, VkSimpleWindow* parent)
{
    if (!_busyDialog) {
        _busyDialog = new VkBusyDialog("busyDialog");
        _ownBusyDialog = True;
    }
    _busyDialog->post(msg, parent);
    // The program is at work and not back in its event loop, so pending exposures are handled here
    // to get the dialog drawn.
    XmUpdateDisplay(_baseWidget);
}

void VkApp::notBusy()
{
    if (_busyCount == 0) return;
    --_busyCount;
    if (!_busyMessages.empty()) {
        _busyMessages.pop_back();
        _busyParents.pop_back();
    }
    if (_busyCount == 0) {
        showBusyCursor(False);
        if (_busyDialog) _busyDialog->unpost();
        return;
    }
    // An inner busy level ended: the text of the nearest outer one that had
    // a text shows again.
    for (size_t i = _busyMessages.size(); i-- > 0;) {
        // After busy("Load"), busy() and busy("Parse"), one notBusy leaves "Load" and ""; the
        // empty entry is skipped and "Load" is posted again.
        if (!_busyMessages[i].empty()) {
            // Nothing is posted again if the dialog's last message is already this text, as when
            // the level that ended had none of its own.
            if (_busyDialog && (!_busyDialog->lastMessage() || _busyMessages[i] != _busyDialog->lastMessage())) {
                showBusyMessage(_busyMessages[i].c_str(), _busyParents[i]);
            }
            return;
        }
    }
    // No remaining level has a text, so the dialog goes, but the cursor stays because the count is
    // still above 0.
    if (_busyDialog) _busyDialog->unpost();
}

void VkApp::progressing(const char* msg)
{
    if (msg && *msg && _busyCount > 0) {
        // This overwrites the text of the innermost level only, so the outer texts are still there
        // when that level ends. Outside the busy state the message is ignored.
        _busyMessages.back() = msg;
        showBusyMessage(msg, _busyParents.back());
    }
    XmUpdateDisplay(_baseWidget);
}

void VkApp::setVersionString(const char* text)
{
    free(_versionString);
    _versionString = text ? strdup(text) : nullptr;
}
