// The File menu of a top-level window.
#include <Vk/VkApp.h>
#include <Vk/VkErrorDialog.h>
#include <Vk/VkFileSelectionDialog.h>
#include <Vk/VkGuard.h>

#include <string>

#include "lib/dv/misc/DvError.h"
#include "platform/base/FatalAssert.h"
#include "terrov/app/AppHolder.h"
#include "terrov/app/InterfaceTrap.h"
#include "terrov/app/WindowApp.h"

// Returns null when the user cancels. The name belongs to the shared dialog, so callers copy it
// before doing anything that could post the dialog again.
const char* AppHolder::askForFile()
{
    VkFileSelectionDialog* dialog = getTheFileSelectionDialog();
    dialog->setFilterPattern("*.terrov");
    if (dialog->postAndWait(nullptr, this) != VkDialogManager::OK) return nullptr;
    return dialog->fileName();
}

void AppHolder::openFile(Widget, XtPointer)
{
    const char* chosen = askForFile();
    if (!chosen) return;
    const std::string file = chosen;
    theApplication->busy();
    parseFile(file.c_str());
    theApplication->notBusy();
}

void AppHolder::OpenOtherWindow(Widget, XtPointer)
{
    const char* chosen = askForFile();
    if (!chosen) return;
    const std::string file = chosen;
    theApplication->busy();
    // The file goes into a new window, shown before parsing starts, so the map in this one stays
    // as it is.
    AppHolder* other = new AppHolder("appHolder");
    other->show();
    other->parseFile(file.c_str());
    theApplication->notBusy();
}

void AppHolder::reopen(Widget, XtPointer)
{
    if (!_lastFileParsed) {
        getTheErrorDialog()->post("noReopen", this);
        return;
    }
    // Copied first, so the name stays valid even if parseFile replaces _lastFileParsed.
    const std::string file = *_lastFileParsed;
    parseFile(file.c_str());
}

// Builds a second window from the viewer in memory, without reading the file again. The new window
// is the holder given to the trap, so errors of the build appear over it.
void AppHolder::CopyOtherWindow(Widget, XtPointer)
{
    if (!_child) {
        getTheErrorDialog()->post("noCopy", this);
        return;
    }
    // Set only after the test for an empty window, so the early return leaves the busy count
    // balanced.
    theApplication->busy();
    AppHolder* other = new AppHolder("appHolder");
    other->show();
    // The copy's build asks questions and reports errors like a load; a
    // Cancel abandons the copy, not the process.
    InterfaceTrap::run(other, [&] { _child->copy(other); });
    // No file was parsed into the new window, so it has no name yet. It gets its own copy of this
    // window's name, which lets Reopen work there after this window is closed.
    FATAL_ASSERT(!other->_lastFileParsed);
    if (_lastFileParsed) {
        other->_lastFileParsed.reset(new std::string(*_lastFileParsed));
        std::string name = titleName(_lastFileParsed->c_str());
        if (!name.empty()) other->setBasicTitle(name.c_str());
    }
    theApplication->notBusy();
}

void AppHolder::close(Widget, XtPointer)
{
    // Nothing may use the window after the delete; closeCallback returns without touching it
    // again.
    if (okToQuit()) delete this;
}

void AppHolder::quit(Widget, XtPointer)
{
    // ViewKit asks the windows' okToQuit first, and one refusal keeps the application running.
    theApplication->quitYourself();
}

// The toolkit's entries: client data is the window.
void AppHolder::openFileCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    // Xt passes clientData as an untyped pointer, so the callback must be registered with an
    // AppHolder pointer, not one to a base class.
    vkGuard("openFile", [&] { static_cast<AppHolder*>(clientData)->openFile(w, callData); });
}

void AppHolder::OpenOtherWindowCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    vkGuard("OpenOtherWindow",
            [&] { static_cast<AppHolder*>(clientData)->OpenOtherWindow(w, callData); });
}

void AppHolder::reopenCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    vkGuard("reopen", [&] { static_cast<AppHolder*>(clientData)->reopen(w, callData); });
}

void AppHolder::CopyOtherWindowCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    vkGuard("CopyOtherWindow",
            [&] { static_cast<AppHolder*>(clientData)->CopyOtherWindow(w, callData); });
}

void AppHolder::closeCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    vkGuard("close", [&] { static_cast<AppHolder*>(clientData)->close(w, callData); });
}

void AppHolder::quitCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    vkGuard("quit", [&] { static_cast<AppHolder*>(clientData)->quit(w, callData); });
}
