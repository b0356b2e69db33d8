/*
 * Builds a pulldown pane and the cascade button that opens it, then builds the entries already
 * held in _items inside the pane. Button and pane are separate widgets: show() and hide() manage
 * only the button, and the destructor has the pane destroyed.
 */
#include "Vk/VkSubMenu.h"

#include <Xm/CascadeB.h>
#include <Xm/RowColumn.h>

#include <string>

VkSubMenu::VkSubMenu(const char* name) : VkMenu(name) {}

VkSubMenu::~VkSubMenu() { destroyMenuWidget(); }

const char* VkSubMenu::className() { return "VkSubMenu"; }

VkMenuItemType VkSubMenu::menuType() { return radioBehavior() ? RADIOSUBMENU : SUBMENU; }

void VkSubMenu::build(Widget parentMenuWidget)
{
    std::string paneName = std::string(_name) + "Pane";
    Arg paneArgs[2];
    Cardinal np = 0;
    if (radioBehavior()) {
        XtSetArg(paneArgs[np], XmNradioBehavior, True);
        ++np;
        XtSetArg(paneArgs[np], XmNradioAlwaysOne, True);
        ++np;
    }
    _menuWidget = XmCreatePulldownMenu(parentMenuWidget, const_cast<char*>(paneName.c_str()),
                                       paneArgs, np);
    trackMenuWidget();
    Arg args[3];
    Cardinal n = positionArgs(args);
    // The button needs the pane's widget id, so the pane is created first. The array has three
    // slots, so positionArgs may fill at most two.
    XtSetArg(args[n], XmNsubMenuId, _menuWidget);
    ++n;
    _baseWidget = XmCreateCascadeButton(parentMenuWidget, _name, args, n);
    if (!_active) XtSetSensitive(_baseWidget, False);
    XtManageChild(_baseWidget);
    installDestroyHandler();
    for (VkMenuItem* item : _items) {
        if (!item->baseWidget()) item->build(_menuWidget);
    }
}

void VkSubMenu::show()
{
    if (_baseWidget) XtManageChild(_baseWidget);
}

void VkSubMenu::hide()
{
    if (_baseWidget) XtUnmanageChild(_baseWidget);
}

void VkSubMenu::showTearOff(Boolean show)
{
    // Before build() there is no pane and the call has no effect.
    if (_menuWidget) {
        XtVaSetValues(_menuWidget, XmNtearOffModel, show ? XmTEAR_OFF_ENABLED : XmTEAR_OFF_DISABLED,
                      nullptr);
    }
}
