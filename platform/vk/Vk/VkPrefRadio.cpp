#include "Vk/VkPrefRadio.h"

#include <Xm/RowColumn.h>

#include "Vk/VkPrefToggle.h"

VkPrefRadio::VkPrefRadio(const char* name, Boolean horizontal) : VkPrefGroup(name, horizontal) {}

const char* VkPrefRadio::className() { return "VkPrefRadio"; }

void VkPrefRadio::addItem(VkPrefToggle* toggle) { VkPrefGroup::addItem(toggle); }

void VkPrefRadio::configure(Widget rowColumn)
{
    XtVaSetValues(rowColumn, XmNradioBehavior, True, XmNradioAlwaysOne, True, nullptr);
}
