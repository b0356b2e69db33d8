/*
 * Adds a manual item to a window's Help pane and opens the guide when the item is chosen.
 * ovkAddManualHelp only installs an event handler; on the first structure event the handler adds
 * the item and removes itself. The item's callback checks both paths, then starts the viewer or
 * posts an error. The window must live until that first event, as the handler holds a bare pointer
 * to it.
 */
#include "lib/ovk/misc/OvkManualHelp.h"

#include <unistd.h>

#include <string>

#include "Vk/VkErrorDialog.h"
#include "Vk/VkGuard.h"
#include "Vk/VkHelpPane.h"
#include "Vk/VkMenuBar.h"
#include "Vk/VkWindow.h"
#include "lib/ovk/misc/OvkCommand.h"
#include "platform/base/FatalAssert.h"

namespace {

std::string& viewerPath()
{
    // The string is not deleted, so the reference stays valid until the process ends;
    // ovkSetManualPaths assigns through it.
    static std::string* path = new std::string("/usr/sbin/lectrix");
    return *path;
}

std::string& guidePath()
{
    static std::string* path =
        new std::string("/usr/share/Lectrix/library/VRL_bookshelves/VRL_EndUser/books/Orelane_UG");
    return *path;
}

void manualCallback(Widget, XtPointer, XtPointer)
{
    vkGuard("ovkManualButton", [] {
        if (access(viewerPath().c_str(), X_OK) == 0 && access(guidePath().c_str(), R_OK) == 0) {
            // In the background: the windows stay usable while the book is open.
            ovkExecuteCommand("lectrix -v Orelane_UG");
        } else {
            getTheErrorDialog()->post("ovkNoManual");
        }
    });
}

void addManualItem(Widget w, XtPointer clientData, XEvent*, Boolean* continueToDispatch)
{
    VkWindow* window = static_cast<VkWindow*>(clientData);
    VkMenuBar* menuBar = window->hasMenuBar() ? window->menu() : nullptr;
    FATAL_ASSERT(menuBar);
    VkHelpPane* helpMenu = menuBar->helpPane();
    FATAL_ASSERT(helpMenu);
    helpMenu->addAction("ovkManualButton", manualCallback, nullptr);
    *continueToDispatch = False;
    // Removal needs the same mask, function and client data as the registration. Left in place,
    // the handler would add another item at the next structure event.
    XtRemoveEventHandler(w, StructureNotifyMask, False, addManualItem, clientData);
}

}  // namespace

void ovkAddManualHelp(VkWindow* window)
{
    FATAL_ASSERT(window);
    XtAddEventHandler(window->baseWidget(), StructureNotifyMask, False, addManualItem, window);
}

void ovkSetManualPaths(const char* viewer, const char* guide)
{
    if (viewer) viewerPath() = viewer;
    if (guide) guidePath() = guide;
}
