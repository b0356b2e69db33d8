// The application: the X connection, the application shell, the windows, the
// busy state and the event loop. One per process, reachable as theApplication.
#ifndef VK_VKAPP_H
#define VK_VKAPP_H

#include <X11/Intrinsic.h>

#include <string>
#include <vector>

#include "Vk/VkComponent.h"

class VkSimpleWindow;
class VkBusyDialog;
class VkDialogManager;

//! The process's application object.
class VkApp : public VkComponent {
public:
    //! Opens the display with the X class name and the command line (the
    //! toolkit removes its own options from argc/argv).
    VkApp(const char* appClassName, int* argc, char** argv, XrmOptionDescRec* options = nullptr,
          int numOptions = 0);
    ~VkApp() override;

    const char* className() override;
    //! Runs the event loop until the application quits.
    virtual void run();
    //! Asks every window whether it may quit; when all agree, deletes them and ends the loop.
    virtual void quitYourself();
    //! Ends the event loop (after the current event).
    void terminate(int status = 0);
    //! Handles an event that no widget took.
    virtual void handleRawEvent(XEvent* event);

    //! Enters (or nests) the busy state; a message shows in the busy dialog.
    virtual void busy(const char* msg = nullptr, VkSimpleWindow* parent = nullptr);
    //! Leaves one level of the busy state; nothing below level 0.
    virtual void notBusy();
    //! Keeps the display alive during long work; a message replaces the busy text.
    virtual void progressing(const char* msg = nullptr);
    //! Current busy level (0 when not busy).
    int busyCount() const { return _busyCount; }
    //! Replaces the dialog shown while busy with a message (not owned).
    void setBusyDialog(VkBusyDialog* dialog);

    //! The version text shown by the Help menu's product information.
    void setVersionString(const char* text);
    //! The version text, or NULL.
    const char* versionString() const { return _versionString; }

    //! The dialog the Help pane's product information posts (not owned);
    //! NULL: an information box with the version text.
    void setAboutDialog(VkDialogManager* dialog) { _aboutDialog = dialog; }
    //! The application's about dialog, or NULL.
    VkDialogManager* aboutDialog() const { return _aboutDialog; }

    //! Application name (argv[0] without its directory, or -name).
    const char* name() const { return _appName; }
    //! X application class.
    const char* applicationClassName() const { return _appClassName; }
    //! The X display.
    Display* display() const { return _display; }
    //! The toolkit application context.
    XtAppContext appContext() const { return _appContext; }
    //! Remaining command-line arguments.
    int argc() const { return _argc; }
    //! Argument i of the remaining command line.
    char* argv(int i) const { return i >= 0 && i < _argc ? _argv[i] : nullptr; }
    //! Whether the event loop runs.
    Boolean isRunning() const { return _running; }
    //! Whether quitting has been asked and granted.
    Boolean quitRequested() const { return _quit; }
    //! Exit status given to terminate.
    int exitStatus() const { return _exitStatus; }
    //! The top-level windows, in creation order.
    const std::vector<VkSimpleWindow*>& windows() const { return _windows; }

    //! Called by a window as it is made.
    void registerWindow(VkSimpleWindow* w);
    //! Called by a window as it is deleted; the last one ends a running loop.
    void unregisterWindow(VkSimpleWindow* w);

private:
    void showBusyCursor(Boolean on);
    void showBusyMessage(const char* msg, VkSimpleWindow* parent);
    void wakeLoop();

    char* _appName;
    char* _appClassName;
    char* _versionString;
    Display* _display;
    XtAppContext _appContext;
    int _argc;
    char** _argv;
    Boolean _running;
    Boolean _quit;
    int _exitStatus;
    int _busyCount;
    Cursor _busyCursor;
    VkBusyDialog* _busyDialog;
    Boolean _ownBusyDialog;
    VkDialogManager* _aboutDialog;
    std::vector<VkSimpleWindow*> _windows;
    std::vector<std::string> _busyMessages;  // one per busy level ("" for none)
    std::vector<VkSimpleWindow*> _busyParents;
};

//! The process's application object (NULL before it is made).
extern VkApp* theApplication;

#endif
