#include "Vk/VkMenuLabel.h"

#include <Xm/Label.h>

VkMenuLabel::VkMenuLabel(const char* name) : VkMenuItem(name) {}

const char* VkMenuLabel::className() { return "VkMenuLabel"; }

VkMenuItemType VkMenuLabel::menuType() { return LABEL; }

void VkMenuLabel::build(Widget parentMenuWidget)
{
    _baseWidget = createEntryWidget(parentMenuWidget, XmCreateLabel);
    XtManageChild(_baseWidget);
    installDestroyHandler();
}
