/*
 * Holds what preference items share: build gets the widgets from the subclass's createItem and
 * keeps the result as base widget, and the label is an owned heap copy.
 */
#include "Vk/VkPrefItem.h"

#include <cstdlib>
#include <cstring>

VkPrefItem::VkPrefItem(const char* name) : VkComponent(name), _label(strdup(name ? name : "")) {}

VkPrefItem::~VkPrefItem() { free(_label); }

const char* VkPrefItem::className() { return "VkPrefItem"; }

void VkPrefItem::build(Widget parent)
{
    if (_baseWidget || !parent) return;
    // If createItem returns null the base widget stays null, and a later build tries again.
    _baseWidget = createItem(parent);
    if (_baseWidget) installDestroyHandler();
}

Boolean VkPrefItem::changed() { return False; }

void VkPrefItem::setLabel(const char* label)
{
    free(_label);
    _label = strdup(label ? label : "");
}
