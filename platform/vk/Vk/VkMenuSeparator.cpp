#include "Vk/VkMenuSeparator.h"

#include <Xm/Separator.h>

VkMenuSeparator::VkMenuSeparator(const char* name) : VkMenuItem(name) {}

const char* VkMenuSeparator::className() { return "VkMenuSeparator"; }

VkMenuItemType VkMenuSeparator::menuType() { return SEPARATOR; }

void VkMenuSeparator::build(Widget parentMenuWidget)
{
    _baseWidget = createEntryWidget(parentMenuWidget, XmCreateSeparator);
    XtManageChild(_baseWidget);
    installDestroyHandler();
}
