/*
 * Builds a push button for a menu entry and routes its activation to the stored Xt callback. build
 * gives the object itself to the widget as client data, and activateCallback turns that back into
 * the caller's function and data.
 */
#include "Vk/VkMenuAction.h"

#include <Xm/PushB.h>

#include "Vk/VkGuard.h"

VkMenuAction::VkMenuAction(const char* name, XtCallbackProc func, XtPointer clientData)
    : VkMenuItem(name), _func(func), _clientData(clientData)
{
}

const char* VkMenuAction::className() { return "VkMenuAction"; }

VkMenuItemType VkMenuAction::menuType() { return ACTION; }

void VkMenuAction::build(Widget parentMenuWidget)
{
    Arg args[2];
    Cardinal n = positionArgs(args);
    _baseWidget = XmCreatePushButton(parentMenuWidget, _name, args, n);
    XtAddCallback(_baseWidget, XmNactivateCallback, activateCallback, this);
    // deactivate may have been called before the widget existed, so the stored state is applied
    // here.
    if (!_active) XtSetSensitive(_baseWidget, False);
    XtManageChild(_baseWidget);
    installDestroyHandler();
}

void VkMenuAction::activateCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    VkMenuAction* item = static_cast<VkMenuAction*>(clientData);
    // An entry made without a function is valid; choosing it does nothing.
    if (!isComponent(item) || !item->_func) return;
    XtCallbackProc func = item->_func;
    XtPointer data = item->_clientData;
    // The callback may delete the item: nothing of it is used afterwards.
    vkGuard("menu callback", [&] { func(w, data, callData); });
}
