/*
 * Adds a menu bar to the simple window, created by the first call to menu(). The pane functions
 * all go through menu(), so adding a pane also creates the bar, and the variants with a
 * description fill the new pane afterwards.
 */
#include "Vk/VkWindow.h"

#include <Xm/MainW.h>

#include "Vk/VkHelpPane.h"
#include "Vk/VkMenuBar.h"
#include "Vk/VkRadioSubMenu.h"

VkWindow::VkWindow(const char* name, ArgList args, Cardinal argCount)
    : VkSimpleWindow(name, args, argCount), _menuBar(nullptr)
{
}

VkWindow::~VkWindow()
{
    // Runs before the base class destructor, while the window part that holds the bar still
    // exists.
    delete _menuBar;
    _menuBar = nullptr;
}

const char* VkWindow::className() { return "VkWindow"; }

VkMenuBar* VkWindow::menu()
{
    if (!_menuBar) {
        _menuBar = new VkMenuBar(_mainWindowWidget, "menuBar", True);
        XtVaSetValues(_mainWindowWidget, XmNmenuBar, _menuBar->baseWidget(), nullptr);
    }
    return _menuBar;
}

// New panes go before the Help pane, which stays last.
static int panePosition(VkMenuBar* bar)
{
    // With Help at position 2, a new pane is inserted at 2 and Help moves to 3.
    return bar->helpPane() ? bar->getItemPosition(bar->helpPane()) : -1;
}

VkSubMenu* VkWindow::addMenuPane(const char* name)
{
    VkMenuBar* bar = menu();
    return bar->addSubmenu(name, panePosition(bar));
}

VkSubMenu* VkWindow::addMenuPane(const char* name, VkMenuDesc* desc)
{
    VkSubMenu* pane = addMenuPane(name);
    pane->addMenuEntries(desc);
    return pane;
}

VkRadioSubMenu* VkWindow::addRadioMenuPane(const char* name)
{
    VkMenuBar* bar = menu();
    return bar->addRadioSubmenu(name, panePosition(bar));
}

VkRadioSubMenu* VkWindow::addRadioMenuPane(const char* name, VkMenuDesc* desc)
{
    VkRadioSubMenu* pane = addRadioMenuPane(name);
    pane->addMenuEntries(desc);
    return pane;
}
