/*
 * A VkPrefGroup fixed to vertical layout, with its behaviour inherited unchanged.
 */
#include "Vk/VkPrefList.h"

VkPrefList::VkPrefList(const char* name) : VkPrefGroup(name, False) {}

const char* VkPrefList::className() { return "VkPrefList"; }
