/*
 * Builds a toggle button on top of the action entry, reusing its stored function and
 * activateCallback, here attached to the value-changed callback. _state carries the setting until
 * a widget exists; from then on the widget is the authority and getState copies its value back.
 */
#include "Vk/VkMenuToggle.h"

#include <Xm/ToggleB.h>

VkMenuToggle::VkMenuToggle(const char* name, XtCallbackProc func, XtPointer clientData,
                           int initialState)
    : VkMenuAction(name, func, clientData), _state(initialState > 0 ? True : False)
{
}

const char* VkMenuToggle::className() { return "VkMenuToggle"; }

VkMenuItemType VkMenuToggle::menuType() { return TOGGLE; }

void VkMenuToggle::build(Widget parentMenuWidget)
{
    Arg args[4];
    Cardinal n = positionArgs(args);
    XtSetArg(args[n], XmNset, _state ? XmSET : XmUNSET);
    ++n;
    XtSetArg(args[n], XmNvisibleWhenOff, True);
    ++n;
    _baseWidget = XmCreateToggleButton(parentMenuWidget, _name, args, n);
    XtAddCallback(_baseWidget, XmNvalueChangedCallback, activateCallback, this);
    if (!_active) XtSetSensitive(_baseWidget, False);
    XtManageChild(_baseWidget);
    installDestroyHandler();
}

void VkMenuToggle::setVisualState(Boolean state)
{
    _state = state;
    // The last argument, False, keeps Motif from running the value-changed callback.
    if (_baseWidget) XmToggleButtonSetState(_baseWidget, state, False);
}

void VkMenuToggle::setStateAndNotify(Boolean state)
{
    _state = state;
    if (_baseWidget) XmToggleButtonSetState(_baseWidget, state, True);
}

Boolean VkMenuToggle::getState()
{
    // A click changes the widget but not _state, so the stored value may be stale until this read.
    if (_baseWidget) _state = XmToggleButtonGetState(_baseWidget);
    return _state;
}
