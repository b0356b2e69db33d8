/*
 * Creates a popup shell under the application's base widget, puts a Motif main window in it and
 * keeps itself registered with theApplication until destruction. The shell stays unrealized until
 * the first show(), which realizes it, runs the realize hook and then maps it; open() takes the
 * same path. Close and quit requests from the window manager reach two static callbacks, which
 * hand them to virtual handlers, so a subclass can change the response.
 */
#include "Vk/VkSimpleWindow.h"

#include <X11/Shell.h>
#include <Xm/MainW.h>
#include <Xm/Protocols.h>
#include <Xm/Xm.h>

#include <cstdlib>
#include <cstring>

#include "Vk/VkApp.h"
#include "Vk/VkGuard.h"
#include "Vk/VkResource.h"
#include "Vk/VkShellTitle.h"
#include "platform/base/FatalAssert.h"

VkSimpleWindow::VkSimpleWindow(const char* name, ArgList args, Cardinal argCount)
    : VkComponent(name),
      _mainWindowWidget(nullptr),
      _viewWidget(nullptr),
      _title(nullptr),
      _visible(False)
{
    FATAL_ASSERT(theApplication);
    _baseWidget = XtCreatePopupShell(_name, topLevelShellWidgetClass,
                                     theApplication->baseWidget(), args, argCount);
    // Motif would otherwise destroy the shell itself on a close request; here
    // handleWmDeleteMessage() decides.
    XtVaSetValues(_baseWidget, XmNdeleteResponse, XmDO_NOTHING, nullptr);
    Display* dpy = XtDisplay(_baseWidget);
    Atom deleteAtom = XmInternAtom(dpy, const_cast<char*>("WM_DELETE_WINDOW"), False);
    Atom quitAtom = XmInternAtom(dpy, const_cast<char*>("WM_QUIT_APP"), False);
    XmAddWMProtocolCallback(_baseWidget, deleteAtom, wmDeleteCallback, this);
    XmAddWMProtocolCallback(_baseWidget, quitAtom, wmQuitCallback, this);
    _mainWindowWidget = XmCreateMainWindow(_baseWidget, const_cast<char*>("mainWindow"), nullptr, 0);
    XtManageChild(_mainWindowWidget);
    installDestroyHandler();
    theApplication->registerWindow(this);
}

VkSimpleWindow::~VkSimpleWindow()
{
    if (theApplication) theApplication->unregisterWindow(this);
    free(_title);
}

const char* VkSimpleWindow::className() { return "VkSimpleWindow"; }

void VkSimpleWindow::show()
{
    if (!_baseWidget) return;
    if (!XtIsRealized(_baseWidget)) {
        XtRealizeWidget(_baseWidget);
        runAfterRealizeHook();
        // Busy windows show the busy cursor from the start.
        if (theApplication && theApplication->busyCount() > 0) {
            theApplication->busy();
            theApplication->notBusy();
        }
    }
    XtPopup(_baseWidget, XtGrabNone);
    _visible = True;
}

void VkSimpleWindow::hide()
{
    if (!_baseWidget) return;
    XtPopdown(_baseWidget);
    _visible = False;
}

void VkSimpleWindow::open()
{
    if (!_baseWidget) return;
    // Clears the state iconify() leaves on an unrealized shell, which would otherwise make show()
    // bring up an icon.
    XtVaSetValues(_baseWidget, XmNiconic, False, nullptr);
    show();
}

void VkSimpleWindow::raise()
{
    if (_baseWidget && XtIsRealized(_baseWidget)) XRaiseWindow(XtDisplay(_baseWidget), XtWindow(_baseWidget));
}

void VkSimpleWindow::iconify()
{
    if (!_baseWidget) return;
    if (XtIsRealized(_baseWidget)) {
        XIconifyWindow(XtDisplay(_baseWidget), XtWindow(_baseWidget),
                       XScreenNumberOfScreen(XtScreen(_baseWidget)));
    } else {
        // There is no X window to iconify yet, so the request is stored as the shell's initial
        // state and takes effect when it is first mapped.
        XtVaSetValues(_baseWidget, XmNiconic, True, nullptr);
    }
}

void VkSimpleWindow::handleWmDeleteMessage()
{
    // After this call the object may be gone; a caller must not touch it again.
    if (okToQuit()) delete this;
}

void VkSimpleWindow::handleWmQuitMessage()
{
    if (theApplication) theApplication->quitYourself();
}

void VkSimpleWindow::afterRealizeHook() {}

void VkSimpleWindow::addView(Widget w)
{
    _viewWidget = w;
    if (w) {
        XtVaSetValues(_mainWindowWidget, XmNworkWindow, w, nullptr);
        if (!XtIsManaged(w)) XtManageChild(w);
    }
}

void VkSimpleWindow::addView(VkComponent* component)
{
    if (!component) return;
    addView(component->baseWidget());
}

void VkSimpleWindow::removeView()
{
    if (_viewWidget && _mainWindowWidget) {
        XtVaSetValues(_mainWindowWidget, XmNworkWindow, nullptr, nullptr);
    }
    _viewWidget = nullptr;
}

void VkSimpleWindow::setTitle(const char* key)
{
    // A key without resource text becomes the title itself, and NULL gives an empty title. The
    // window keeps its own strdup copy, released by the next call or the destructor.
    const char* text = VkGetMessageText(key);
    if (!text) text = key ? key : "";
    free(_title);
    _title = strdup(text);
    VkSetShellTitle(_baseWidget, _title);
}

void VkSimpleWindow::setIconName(const char* key)
{
    const char* text = VkGetMessageText(key);
    if (!text) text = key ? key : "";
    VkSetShellIconName(_baseWidget, text);
}

void VkSimpleWindow::wmDeleteCallback(Widget, XtPointer clientData, XtPointer)
{
    VkSimpleWindow* w = static_cast<VkSimpleWindow*>(clientData);
    vkGuard("handleWmDeleteMessage", [w] {
        // The check comes before the virtual call because clientData is a raw pointer kept by the
        // shell. Nothing uses w afterwards, since the handler may delete it.
        if (isComponent(w)) w->handleWmDeleteMessage();
    });
}

void VkSimpleWindow::wmQuitCallback(Widget, XtPointer clientData, XtPointer)
{
    VkSimpleWindow* w = static_cast<VkSimpleWindow*>(clientData);
    vkGuard("handleWmQuitMessage", [w] {
        if (isComponent(w)) w->handleWmQuitMessage();
    });
}
