// A separator line between menu entries.
#ifndef VK_VKMENUSEPARATOR_H
#define VK_VKMENUSEPARATOR_H

#include "Vk/VkMenuItem.h"

//! Separator entry.
class VkMenuSeparator : public VkMenuItem {
public:
    explicit VkMenuSeparator(const char* name = "separator");
    const char* className() override;
    VkMenuItemType menuType() override;
    void build(Widget parentMenuWidget) override;
};

#endif
