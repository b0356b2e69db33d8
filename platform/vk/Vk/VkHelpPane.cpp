/*
 * Fills a submenu with the standard help entries and answers each through a static callback. Most
 * of them post a fixed key through VkHelpMsg; context help first lets the user point at a widget,
 * and product information prefers the application's own about dialog.
 */
#include "Vk/VkHelpPane.h"

#include <X11/cursorfont.h>
#include <Xm/Xm.h>

#include "Vk/VkApp.h"
#include "Vk/VkHelp.h"
#include "Vk/VkInfoDialog.h"

VkHelpPane::VkHelpPane(const char* name) : VkSubMenu(name) {}

const char* VkHelpPane::className() { return "VkHelpPane"; }

void VkHelpPane::build(Widget parentMenuWidget)
{
    // The entries are added on a build that finds the pane empty. A later build keeps the existing
    // ones instead of doubling them, and a pane given items beforehand gets none of these.
    bool first = _items.empty();
    VkSubMenu::build(parentMenuWidget);
    if (!first) return;
    addAction("clickForHelp", clickForHelpCallback, this);
    addAction("overview", overviewCallback, this);
    addAction("index", indexCallback, this);
    addAction("keysAndShortcuts", keysCallback, this);
    addSeparator();
    addAction("productInfo", productInfoCallback, this);
}

void VkHelpPane::clickForHelpCallback(Widget w, XtPointer, XtPointer)
{
    // Let the user pick a widget; the help key is the name of the nearest
    // widget (from the picked one up) that has a help text.
    Widget shell = w;
    while (shell && !XtIsShell(shell)) shell = XtParent(shell);
    while (shell && XtParent(shell) && !XtIsTopLevelShell(shell)) shell = XtParent(shell);
    // The climb above goes from the menu's own shell to the top-level window, so the whole window
    // can be picked from rather than just the menu.
    if (!shell) return;
    Cursor cursor = XCreateFontCursor(XtDisplay(shell), XC_question_arrow);
    // Runs its own event loop until the user clicks, and gives null when the click hits no widget
    // of this program.
    Widget picked = XmTrackingLocate(shell, cursor, False);
    XFreeCursor(XtDisplay(shell), cursor);
    if (!picked) return;
    VkHelpAnswerForWidget(picked);
}

void VkHelpPane::overviewCallback(Widget, XtPointer, XtPointer) { VkHelpMsg("overview"); }

void VkHelpPane::indexCallback(Widget, XtPointer, XtPointer) { VkHelpMsg("index"); }

void VkHelpPane::keysCallback(Widget, XtPointer, XtPointer) { VkHelpMsg("keysAndShortcuts"); }

void VkHelpPane::productInfoCallback(Widget, XtPointer, XtPointer)
{
    if (!theApplication) return;
    if (VkDialogManager* about = theApplication->aboutDialog()) {
        about->post();
        return;
    }
    const char* text = theApplication->versionString();
    getTheInfoDialog()->setTitle("productInfoTitle");
    getTheInfoDialog()->postText(text ? text : theApplication->name());
    // The information dialog is shared, so the title is taken off again and does not carry over to
    // the next user.
    getTheInfoDialog()->setTitle(nullptr);
}
