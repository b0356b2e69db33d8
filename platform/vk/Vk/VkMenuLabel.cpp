/*
 * Creates a Motif label as a menu entry, placed through positionArgs and managed at once; it has
 * no callback to run.
 */
#include "Vk/VkMenuLabel.h"

#include <Xm/Label.h>

VkMenuLabel::VkMenuLabel(const char* name) : VkMenuItem(name) {}

const char* VkMenuLabel::className() { return "VkMenuLabel"; }

VkMenuItemType VkMenuLabel::menuType() { return LABEL; }

void VkMenuLabel::build(Widget parentMenuWidget)
{
    Arg args[2];
    Cardinal n = positionArgs(args);
    _baseWidget = XmCreateLabel(parentMenuWidget, _name, args, n);
    XtManageChild(_baseWidget);
    installDestroyHandler();
}
