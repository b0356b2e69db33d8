/*
 * Creates a Motif separator as a menu entry; positionArgs fills at most one argument, and without
 * it the line goes last.
 */
#include "Vk/VkMenuSeparator.h"

#include <Xm/Separator.h>

VkMenuSeparator::VkMenuSeparator(const char* name) : VkMenuItem(name) {}

const char* VkMenuSeparator::className() { return "VkMenuSeparator"; }

VkMenuItemType VkMenuSeparator::menuType() { return SEPARATOR; }

void VkMenuSeparator::build(Widget parentMenuWidget)
{
    Arg args[2];
    Cardinal n = positionArgs(args);
    _baseWidget = XmCreateSeparator(parentMenuWidget, _name, args, n);
    XtManageChild(_baseWidget);
    installDestroyHandler();
}
