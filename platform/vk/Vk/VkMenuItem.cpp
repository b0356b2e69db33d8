/*
 * Holds what menu entries share: the link to the parent menu, the wanted position and the
 * selectable state. Position and state can be set before the widget exists, for subclasses to read
 * in build.
 */
#include "Vk/VkMenuItem.h"

#include <Xm/Xm.h>

#include "Vk/VkMenu.h"

VkMenuItem::VkMenuItem(const char* name)
    : VkComponent(name), _parentMenu(nullptr), _position(-1), _active(True)
{
}

VkMenuItem::~VkMenuItem()
{
    if (_parentMenu) _parentMenu->forgetItem(this);
}

const char* VkMenuItem::className() { return "VkMenuItem"; }

void VkMenuItem::activate()
{
    _active = True;
    if (_baseWidget) XtSetSensitive(_baseWidget, True);
}

void VkMenuItem::deactivate()
{
    _active = False;
    if (_baseWidget) XtSetSensitive(_baseWidget, False);
}

void VkMenuItem::setLabel(const char* text)
{
    if (!_baseWidget || !text) return;
    XmString s = XmStringCreateLocalized(const_cast<char*>(text));
    XtVaSetValues(_baseWidget, XmNlabelString, s, nullptr);
    // Motif keeps its own copy of the label, so this one is freed here.
    XmStringFree(s);
}

Cardinal VkMenuItem::positionArgs(Arg* args)
{
    Cardinal n = 0;
    // Position 2 fills one slot and returns 1; position -1 returns 0, which leaves Motif to
    // append. The caller's array needs room for one argument.
    if (_position >= 0) {
        XtSetArg(args[n], XmNpositionIndex, static_cast<short>(_position));
        ++n;
    }
    return n;
}
