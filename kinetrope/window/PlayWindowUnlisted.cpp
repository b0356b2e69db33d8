// The window's commands that no menu offers, and their toolkit callbacks.
#include "Vk/VkGuard.h"
#include "kinetrope/window/Play.h"
#include "kinetrope/window/PlayWindow.h"

void PlayWindow::newFile(Widget, XtPointer) {}

// The window must have been created with new, and a caller may not touch it once this returns.
void PlayWindow::close(Widget, XtPointer) { delete this; }

void PlayWindow::externalControl(Widget w, XtPointer callData) { _play->externalControl(w, callData); }

void PlayWindow::debugStructure() { _play->debugStructure(); }

void PlayWindow::newFileCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    vkGuard("newFile", [&] { static_cast<PlayWindow*>(clientData)->newFile(w, callData); });
}

void PlayWindow::closeCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    // The client data dangles once close returns, so nothing after the call may use it.
    vkGuard("close", [&] { static_cast<PlayWindow*>(clientData)->close(w, callData); });
}

void PlayWindow::externalControlCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    vkGuard("externalControl", [&] { static_cast<PlayWindow*>(clientData)->externalControl(w, callData); });
}

void PlayWindow::debugStructureCallback(Widget, XtPointer clientData, XtPointer)
{
    // The method takes no arguments, so widget and call data go unnamed; the window still comes
    // from the client data.
    vkGuard("debugStructure", [&] { static_cast<PlayWindow*>(clientData)->debugStructure(); });
}
