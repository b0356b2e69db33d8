// A preference item listing other items one above the other.
#ifndef VK_VKPREFLIST_H
#define VK_VKPREFLIST_H

#include "Vk/VkPrefGroup.h"

//! A vertical list of preference items.
class VkPrefList : public VkPrefGroup {
public:
    explicit VkPrefList(const char* name);
    const char* className() override;
};

#endif
