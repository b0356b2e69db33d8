// The components' interface tables use the UI class library's record.
#ifndef LIB_OVK_MISC_OVKINTERFACEENTRY_H
#define LIB_OVK_MISC_OVKINTERFACEENTRY_H

#include "Vk/VkInterfaceEntry.h"

using OvkInterfaceEntry = VkInterfaceEntry;

#endif
